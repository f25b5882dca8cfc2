// The drop marker in pixels, on the real list box: after every event of a drag the whole list
// equals a fresh paint of the same list in the same state by the list box itself, except the
// marker's own rows, which hold the marker's colour: a solid line where a release would drop, a
// dotted one where it would cancel (the pointer beyond the list's edges). Run over a white list, a
// parent's coloured brush, a dark scheme, the selection and the focus under the marker, the last
// item dragged, auto-scroll both ways, the pointer above, below and beside the list and back, and
// a list disabled mid-drag. At the DPI the session gives (96 in
// `make test`'s own session, 144 and 192 in the DPI run): the dialog scales with its font, the
// marker has the scaled thickness at the right rows, and a drag lands where the marker shows.
#include "freshpaint.h"
#include <cstdlib>
#include <memory>
#include <sstream>

using namespace testing_support;

namespace
{
    // The DPI the session was started with (the DPI run says which); 96 otherwise.
    int SessionDpi()
    {
        const char* pszDpi = std::getenv("MARLOWICK_DPI");
        return pszDpi != NULL && *pszDpi != '\0' ? std::atoi(pszDpi) : 96;
    }

    enum class Scheme { Standard, ParentBrush, Dark };

    // The dark scheme: light text on a black window, as the high-contrast schemes have it.
    const int kDarkElements[] = { COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_HIGHLIGHT, COLOR_HIGHLIGHTTEXT };
    const COLORREF kDarkColors[] = { RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 128, 255), RGB(0, 0, 0) };
    // The parent's WM_CTLCOLORLISTBOX answer: a pale yellow brush, dark blue text.
    const COLORREF crParentBack = RGB(255, 244, 200);
    const COLORREF crParentText = RGB(0, 0, 128);

    // Sets system colours for the session and puts the old ones back, whatever the test does.
    class CSysColorsScope
    {
    public:
        CSysColorsScope(const int* pElements, const COLORREF* pColors, int nCount)
            : m_elements(pElements, pElements + nCount)
        {
            for (int nElement : m_elements)
                m_saved.push_back(::GetSysColor(nElement));
            ::SetSysColors(nCount, pElements, pColors);
        }
        ~CSysColorsScope()
        {
            ::SetSysColors(static_cast<int>(m_elements.size()), m_elements.data(), m_saved.data());
        }
        CSysColorsScope(const CSysColorsScope&) = delete;
        CSysColorsScope& operator=(const CSysColorsScope&) = delete;

    private:
        std::vector<int> m_elements;
        std::vector<COLORREF> m_saved;
    };

    enum class Do
    {
        Press,          // button down on item n
        MoveOnto,       // move with the button held onto item n (its upper half)
        MoveOntoRow,    // onto the item n rows below the top row
        MoveBelowLast,  // onto the empty area below the last item: the end position
        MoveAbove,      // a few pixels above the list: auto-scroll up
        MoveBelow,      // a few pixels below the list: auto-scroll down
        MoveBeside,     // right of the list, halfway down: no scroll, a release there cancels
        Tick,           // the scroll timer n ticks (sent directly)
        Key,            // a key pressed on the list (posted, as the keyboard does)
        Disable,        // the list disabled
        ReleaseOutside, // button up beside the list: the drag is cancelled
        ReleaseOnto     // button up on item n: a drop
    };

    struct Step
    {
        Do what;
        int n;
    };

    struct MarkerCase
    {
        const char* name;
        Scheme scheme;
        int nItems;
        int nTop;
        std::vector<Step> steps;
    };

    void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

    const char* Name(Do what)
    {
        static const char* const names[] = { "Press", "MoveOnto", "MoveOntoRow", "MoveBelowLast", "MoveAbove",
                                             "MoveBelow", "MoveBeside", "Tick", "Key", "Disable",
                                             "ReleaseOutside", "ReleaseOnto" };
        return names[static_cast<int>(what)];
    }
}

class MarkerFixtureBase : public ListFixture
{
protected:
    void SetUp() override {}

    void OpenWith(Scheme scheme, int nItems)
    {
        m_scheme = scheme;
        if (scheme == Scheme::Dark)
            m_pColors.reset(new CSysColorsScope(kDarkElements, kDarkColors, 4));
        if (scheme == Scheme::ParentBrush)
            m_hbrParent = ::CreateSolidBrush(crParentBack);
        Open(nItems);
        if (scheme == Scheme::ParentBrush)
        {
            // Under the dialog's own procedure, as a dialog with OnCtlColor answers.
            m_parentHook.filter = [this](UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
                if (nMsg != WM_CTLCOLORLISTBOX || reinterpret_cast<HWND>(lParam) != hList)
                    return false;
                ::SetTextColor(reinterpret_cast<HDC>(wParam), crParentText);
                ::SetBkColor(reinterpret_cast<HDC>(wParam), crParentBack);
                *pResult = reinterpret_cast<LRESULT>(m_hbrParent);
                return true;
            };
            m_parentHook.Install(dlg.m_hWnd);
            ::InvalidateRect(hList, NULL, TRUE);
            ::UpdateWindow(hList);
        }
    }

    void TearDown() override
    {
        m_parentHook.Remove();
        ListFixture::TearDown();
        m_pColors.reset();
        if (m_hbrParent != NULL)
            ::DeleteObject(m_hbrParent);
        m_hbrParent = NULL;
    }

    COLORREF MarkerColor() const
    {
        switch (m_scheme)
        {
        case Scheme::ParentBrush: return crParentText;
        case Scheme::Dark: return kDarkColors[1];
        case Scheme::Standard: break;
        }
        return RGB(0, 0, 0);
    }

    // After an event: the list on the screen is the list box's own fresh paint and the marker,
    // solid where the pointer now stands over the list (a release there drops), dotted beyond its
    // edges (a release there cancels); the pointer says the same.
    void ExpectFreshPaint(const std::string& strAfter)
    {
        const RECT rectClient = Client();
        const MarkerForm form = ::PtInRect(&rectClient, m_ptPointer) ? MarkerForm::Solid : MarkerForm::Dotted;
        EXPECT_EQ(DifferencesFromFreshPaint(hList, dlg.m_wndList, dlg.recorder, MarkerColor(), form), "")
            << "after " << strAfter << " (top " << TopIndex() << ", selection " << CurSel() << ")";
        if (dlg.m_wndList.Captured())
        {
            EXPECT_TRUE(FormOfPointer() == form) << "after " << strAfter << ": the pointer and the marker disagree";
        }
    }

    void Play(const Step& step)
    {
        const int nBelowList = Client().bottom + 3;
        switch (step.what)
        {
        case Do::Press: Down(m_ptPointer = OnItem(step.n)); break;
        case Do::MoveOnto: Move(m_ptPointer = TopHalf(step.n)); break;
        case Do::MoveOntoRow: Move(m_ptPointer = TopHalf(TopIndex() + step.n)); break;
        case Do::MoveBelowLast: Move(m_ptPointer = BelowLastItem()); break;
        case Do::MoveAbove: Move(m_ptPointer = POINT{ 30, -3 }); break;
        case Do::MoveBelow: Move(m_ptPointer = POINT{ 30, nBelowList }); break;
        case Do::MoveBeside: Move(m_ptPointer = POINT{ Client().right + 8, Client().bottom / 2 }); break;
        case Do::Tick:
            ::SendMessageA(hList, WM_TIMER, static_cast<WPARAM>(step.n), 0);
            PumpMessages();
            break;
        case Do::Key:
            ::PostMessageA(hList, WM_KEYDOWN, static_cast<WPARAM>(step.n), 0x00010001);
            ::PostMessageA(hList, WM_KEYUP, static_cast<WPARAM>(step.n), static_cast<LPARAM>(0xC0010001u));
            PumpMessages();
            break;
        case Do::Disable:
            ::EnableWindow(hList, FALSE);
            PumpMessages();
            break;
        case Do::ReleaseOutside: Up(POINT{ Client().right + 30, 10 }); break;
        case Do::ReleaseOnto: Up(TopHalf(step.n)); break;
        }
    }

    // A point in the upper half of an item: a drop there goes in front of it.
    POINT TopHalf(int nIndex) const
    {
        const RECT rect = ItemRect(hList, nIndex);
        return POINT{ rect.left + 20, rect.top + (rect.bottom - rect.top) / 3 };
    }

    Scheme m_scheme = Scheme::Standard;
    POINT m_ptPointer = { 0, 0 };   // where the last press or move put the pointer
    std::unique_ptr<CSysColorsScope> m_pColors;
    HBRUSH m_hbrParent = NULL;
    MessageRecorder m_parentHook;
};

class MarkerPixels : public MarkerFixtureBase, public ::testing::WithParamInterface<MarkerCase>
{
};

TEST_P(MarkerPixels, EveryPixelIsTheListsOwnPaintOrTheMarker)
{
    const MarkerCase& c = GetParam();
    OpenWith(c.scheme, c.nItems);
    if (c.scheme == Scheme::Standard)
    {
        ASSERT_EQ(::GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0)) << "not the standard scheme";
    }
    SetTopIndex(c.nTop);
    ExpectFreshPaint("opening");
    for (size_t i = 0; i < c.steps.size(); ++i)
    {
        Play(c.steps[i]);
        std::ostringstream os;
        os << "step " << i + 1 << " " << Name(c.steps[i].what) << " " << c.steps[i].n;
        ExpectFreshPaint(os.str());
    }
    EXPECT_FALSE(dlg.m_wndList.Captured());
}

// One drag over every kind of position: its neighbours, a far item, the end position, back.
#define MARKER_SWEEP(first) \
    Step{ Do::Press, first }, Step{ Do::MoveOnto, first }, Step{ Do::MoveOnto, (first) + 1 }, \
    Step{ Do::MoveOnto, 4 }, Step{ Do::MoveOnto, 6 }, Step{ Do::MoveBelowLast, 0 }, \
    Step{ Do::MoveOnto, 0 }, Step{ Do::MoveOnto, first }, Step{ Do::MoveOnto, 3 }

INSTANTIATE_TEST_SUITE_P(Cases, MarkerPixels, ::testing::Values(
    MarkerCase{ "WhiteList", Scheme::Standard, 8, 0,
                { MARKER_SWEEP(1), Step{ Do::ReleaseOutside, 0 } } },
    MarkerCase{ "ParentBrush", Scheme::ParentBrush, 8, 0,
                { MARKER_SWEEP(1), Step{ Do::ReleaseOutside, 0 }, MARKER_SWEEP(2), Step{ Do::ReleaseOnto, 5 } } },
    MarkerCase{ "DarkScheme", Scheme::Dark, 8, 0,
                { MARKER_SWEEP(1), Step{ Do::ReleaseOutside, 0 }, MARKER_SWEEP(2), Step{ Do::ReleaseOnto, 5 } } },
    // The selection (with the focus rectangle) moved under the marker during the drag, by the
    // keyboard: the list box's LB_SETCURSEL would not do, it paints no focus rectangle on the
    // item it selects, although its own repaint then draws one.
    MarkerCase{ "SelectedItemUnderTheMarker", Scheme::Standard, 8, 0,
                { Step{ Do::Press, 1 }, Step{ Do::MoveOnto, 1 }, Step{ Do::MoveOnto, 4 },
                  Step{ Do::Key, VK_DOWN }, Step{ Do::Key, VK_DOWN }, Step{ Do::Key, VK_DOWN },
                  Step{ Do::MoveOnto, 5 }, Step{ Do::MoveOnto, 4 }, Step{ Do::Key, VK_END },
                  Step{ Do::MoveBelowLast, 0 }, Step{ Do::MoveOnto, 6 }, Step{ Do::MoveBelowLast, 0 },
                  Step{ Do::ReleaseOutside, 0 } } },
    MarkerCase{ "SelectedItemUnderTheMarkerDark", Scheme::Dark, 8, 0,
                { Step{ Do::Press, 1 }, Step{ Do::MoveOnto, 1 }, Step{ Do::MoveOnto, 4 },
                  Step{ Do::Key, VK_DOWN }, Step{ Do::Key, VK_DOWN }, Step{ Do::Key, VK_DOWN },
                  Step{ Do::MoveOnto, 5 }, Step{ Do::Key, VK_END }, Step{ Do::MoveBelowLast, 0 },
                  Step{ Do::MoveOnto, 2 }, Step{ Do::ReleaseOutside, 0 } } },
    // The dragged item is the last one, selected and with the focus rectangle.
    MarkerCase{ "LastItemDragged", Scheme::Standard, 8, 0,
                { Step{ Do::Press, 7 }, Step{ Do::MoveOnto, 7 }, Step{ Do::MoveBelowLast, 0 },
                  Step{ Do::MoveOnto, 3 }, Step{ Do::MoveBelowLast, 0 }, Step{ Do::MoveOnto, 7 },
                  Step{ Do::MoveBelowLast, 0 }, Step{ Do::ReleaseOnto, 2 } } },
    // The arrow keys move the selection and the focus onto the marker's item and past it.
    MarkerCase{ "KeyboardOntoTheMarker", Scheme::Standard, 8, 0,
                { Step{ Do::Press, 1 }, Step{ Do::MoveOnto, 1 }, Step{ Do::MoveOnto, 4 },
                  Step{ Do::Key, VK_DOWN }, Step{ Do::Key, VK_DOWN }, Step{ Do::Key, VK_DOWN },
                  Step{ Do::Key, VK_DOWN }, Step{ Do::Key, VK_UP }, Step{ Do::MoveOnto, 5 },
                  Step{ Do::Key, VK_UP }, Step{ Do::ReleaseOutside, 0 } } },
    // From the top row upward: each step brings the marker's row into view.
    MarkerCase{ "AutoScrollUpward", Scheme::Standard, 50, 20,
                { Step{ Do::Press, 22 }, Step{ Do::MoveOnto, 22 }, Step{ Do::MoveOntoRow, 0 },
                  Step{ Do::MoveAbove, 0 }, Step{ Do::Tick, IDT_SCROLL_UP }, Step{ Do::Tick, IDT_SCROLL_UP },
                  Step{ Do::Tick, IDT_SCROLL_UP }, Step{ Do::MoveOntoRow, 1 }, Step{ Do::MoveAbove, 0 },
                  Step{ Do::Tick, IDT_SCROLL_UP }, Step{ Do::ReleaseOutside, 0 } } },
    MarkerCase{ "AutoScrollDownwardDark", Scheme::Dark, 50, 0,
                { Step{ Do::Press, 2 }, Step{ Do::MoveOnto, 2 }, Step{ Do::MoveOntoRow, 5 },
                  Step{ Do::MoveBelow, 0 }, Step{ Do::Tick, IDT_SCROLL_DOWN }, Step{ Do::Tick, IDT_SCROLL_DOWN },
                  Step{ Do::MoveAbove, 0 }, Step{ Do::Tick, IDT_SCROLL_UP }, Step{ Do::ReleaseOutside, 0 } } },
    // Beyond the edges a release cancels: the marker is dotted below, above and beside the list,
    // rides dotted with each scroll step, and is solid again as soon as the pointer is back.
    MarkerCase{ "DottedWhereAReleaseCancels", Scheme::Standard, 50, 10,
                { Step{ Do::Press, 12 }, Step{ Do::MoveOnto, 12 }, Step{ Do::MoveOnto, 15 }, Step{ Do::MoveBelow, 0 },
                  Step{ Do::Tick, IDT_SCROLL_DOWN }, Step{ Do::Tick, IDT_SCROLL_DOWN }, Step{ Do::MoveBeside, 0 },
                  Step{ Do::MoveOntoRow, 4 }, Step{ Do::MoveAbove, 0 }, Step{ Do::Tick, IDT_SCROLL_UP },
                  Step{ Do::MoveOntoRow, 2 }, Step{ Do::MoveBeside, 0 }, Step{ Do::MoveOntoRow, 6 },
                  Step{ Do::MoveBelow, 0 }, Step{ Do::ReleaseOutside, 0 } } },
    // A list too short to scroll: below its last item the end position is solid, below the list
    // itself it is dotted.
    MarkerCase{ "DottedBelowAShortList", Scheme::ParentBrush, 8, 0,
                { Step{ Do::Press, 1 }, Step{ Do::MoveOnto, 1 }, Step{ Do::MoveOnto, 4 }, Step{ Do::MoveBelowLast, 0 },
                  Step{ Do::MoveBelow, 0 }, Step{ Do::MoveBelowLast, 0 }, Step{ Do::MoveBeside, 0 },
                  Step{ Do::MoveOnto, 6 }, Step{ Do::MoveAbove, 0 }, Step{ Do::Tick, IDT_SCROLL_UP },
                  Step{ Do::MoveOnto, 3 }, Step{ Do::ReleaseOnto, 3 } } },
    MarkerCase{ "DottedDuringAutoScrollDark", Scheme::Dark, 50, 0,
                { Step{ Do::Press, 2 }, Step{ Do::MoveOnto, 2 }, Step{ Do::MoveOntoRow, 5 }, Step{ Do::MoveBelow, 0 },
                  Step{ Do::Tick, IDT_SCROLL_DOWN }, Step{ Do::Tick, IDT_SCROLL_DOWN }, Step{ Do::Tick, IDT_SCROLL_DOWN },
                  Step{ Do::MoveOntoRow, 3 }, Step{ Do::MoveBeside, 0 }, Step{ Do::MoveOntoRow, 1 },
                  Step{ Do::ReleaseOutside, 0 } } },
    // Disabled mid-drag: whatever the drag does then, the list looks as a disabled list does.
    MarkerCase{ "DisabledDuringADrag", Scheme::ParentBrush, 8, 0,
                { Step{ Do::Press, 1 }, Step{ Do::MoveOnto, 1 }, Step{ Do::MoveOnto, 4 },
                  Step{ Do::Disable, 0 }, Step{ Do::MoveOnto, 6 }, Step{ Do::ReleaseOutside, 0 } } }),
    [](const ::testing::TestParamInfo<MarkerCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// At the session's DPI

class MarkerDpi : public MarkerFixtureBase
{
protected:
    void SetUp() override { OpenWith(Scheme::Standard, 8); }

    // The rows from y0 to y1 inclusive.
    static std::vector<int> Rows(int y0, int y1)
    {
        std::vector<int> rows;
        for (int y = y0; y <= y1; ++y)
            rows.push_back(y);
        return rows;
    }
    std::vector<int> BlackRows() const
    {
        const RECT rect = Client();
        return CaptureClient(hList).RowsOf(RGB(0, 0, 0), 0, rect.right);
    }
};

TEST_F(MarkerDpi, TheSessionHasTheDpiAskedFor)
{
    EXPECT_EQ(ListDpi(hList), SessionDpi());
}

TEST_F(MarkerDpi, TheDialogScalesWithItsFont)
{
    const int nDpi = SessionDpi();
    // The template's font, 8 points, in pixels at this DPI.
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(dlg.m_hWnd, WM_GETFONT, 0, 0));
    ASSERT_NE(hFont, static_cast<HFONT>(NULL));
    LOGFONTA lf = {};
    ASSERT_NE(::GetObjectA(hFont, sizeof(lf), &lf), 0);
    EXPECT_EQ(-lf.lfHeight, ::MulDiv(8, nDpi, 72)) << "the dialog's font is not 8 points at " << nDpi << " DPI";

    // The list's rectangle is the template's 7, 7, 241 x 132 dialog units in that font.
    // (Position and size are converted each on its own, as the dialog manager does.)
    RECT rectUnits = { 7, 7, 241, 132 };
    ASSERT_TRUE(::MapDialogRect(dlg.m_hWnd, &rectUnits));
    RECT rectList;
    ::GetWindowRect(hList, &rectList);
    ::MapWindowPoints(NULL, dlg.m_hWnd, reinterpret_cast<POINT*>(&rectList), 2);
    EXPECT_EQ(rectList.left, rectUnits.left);
    EXPECT_EQ(rectList.top, rectUnits.top);
    EXPECT_EQ(rectList.right - rectList.left, rectUnits.right);
    EXPECT_EQ(rectList.bottom - rectList.top, rectUnits.bottom);
    // Dialog units grow with the DPI: the list is about dpi / 96 times its 96-DPI width (358 + 2 px).
    const int nWidth = rectList.right - rectList.left;
    EXPECT_NEAR(nWidth, ::MulDiv(362, nDpi, 96), ::MulDiv(362, nDpi, 96) / 10.0);

    // The rows follow the font: as high as its lines.
    HDC hDC = ::GetDC(hList);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hList, hDC);
    const int nItemHeight = static_cast<int>(::SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(nItemHeight, tm.tmHeight);
    EXPECT_NEAR(nItemHeight, ::MulDiv(13, nDpi, 96), ::MulDiv(2, nDpi, 96));
}

TEST_F(MarkerDpi, TheMarkerHasTheScaledThicknessAtTheRightRows)
{
    const int t = MarkerThickness(SessionDpi());
    Down(OnItem(1));
    Move(OnItem(1));
    Move(TopHalf(4));
    const RECT rect4 = ItemRect(hList, 4);
    // An item's marker: its top t rows.
    EXPECT_EQ(BlackRows(), Rows(rect4.top, rect4.top + t - 1));

    Move(BelowLastItem());
    const RECT rectLast = ItemRect(hList, Count() - 1);
    // The end position: centred on the last item's bottom edge.
    EXPECT_EQ(BlackRows(), Rows(rectLast.bottom - t / 2, rectLast.bottom - t / 2 + t - 1));
    Up(POINT{ Client().right + 30, 10 });
    EXPECT_TRUE(BlackRows().empty());
}

TEST_F(MarkerDpi, ADragLandsWhereTheMarkerShows)
{
    // Item 2 dragged down, then Item 7 dragged up, each released where the marker is seen.
    const int drags[][2] = { { 1, 5 }, { 6, 2 } };
    for (const auto& drag : drags)
    {
        std::vector<std::string> texts = ReadTexts(hList);
        Down(OnItem(drag[0]));
        Move(OnItem(drag[0]));
        const POINT pt = TopHalf(drag[1]);
        Move(pt);
        const std::vector<int> rows = BlackRows();
        ASSERT_FALSE(rows.empty()) << "no marker shown";
        // The item whose top row the marker covers.
        int nShown = -1;
        for (int i = 0; i < Count(); ++i)
        {
            if (ItemRect(hList, i).top == rows.front())
                nShown = i;
        }
        ASSERT_NE(nShown, -1) << "the marker at row " << rows.front() << " is at no item's top";
        Up(pt);
        const std::string moved = texts[static_cast<size_t>(drag[0])];
        texts.erase(texts.begin() + drag[0]);
        texts.insert(texts.begin() + (nShown > drag[0] ? nShown - 1 : nShown), moved);
        EXPECT_EQ(ReadTexts(hList), texts) << "dropped elsewhere than in front of the item the marker showed ("
                                          << nShown << ")";
    }
}

// ---------------------------------------------------------------------------------------------
// The application manifest (the test programs carry the program's own resources)

namespace
{
    std::string ManifestText()
    {
        HRSRC hRes = ::FindResourceA(NULL, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
        if (hRes == NULL)
            return std::string();
        HGLOBAL hData = ::LoadResource(NULL, hRes);
        const char* pText = static_cast<const char*>(::LockResource(hData));
        return pText == NULL ? std::string() : std::string(pText, ::SizeofResource(NULL, hRes));
    }

    template <typename Fn>
    Fn Lookup(const char* pszModule, const char* pszName)
    {
        // Loaded by name, as the program's own imports are: through the activation context.
        HMODULE hModule = ::LoadLibraryA(pszModule);
        return hModule == NULL ? NULL : reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(hModule, pszName)));
    }
}

TEST(Manifest, NamesCommonControls6DpiAwarenessTheSystemsAndTheExecutionLevel)
{
    const std::string text = ManifestText();
    ASSERT_FALSE(text.empty()) << "no RT_MANIFEST resource 1";
    for (const char* pszPart : { "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                                 "publicKeyToken=\"6595b64144ccf1df\"",
                                 "<requestedExecutionLevel level=\"asInvoker\"",
                                 ">PerMonitorV2, System</dpiAwareness>", ">true</dpiAware>",
                                 "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",    // Windows 7
                                 "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",    // 8
                                 "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",    // 8.1
                                 "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" })  // 10 and 11
    {
        EXPECT_NE(text.find(pszPart), std::string::npos) << "the manifest lacks " << pszPart;
    }
}

TEST(Manifest, TheLoaderAppliedIt)
{
    // The process's activation context sends comctl32.dll to the Common Controls 6 assembly.
    ACTCTX_SECTION_KEYED_DATA data = {};
    data.cbSize = sizeof(data);
    ASSERT_TRUE(::FindActCtxSectionStringA(0, NULL, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, "comctl32.dll", &data))
        << "comctl32.dll is not redirected by the activation context";
    HMODULE hComCtl = ::LoadLibraryA("comctl32.dll");
    ASSERT_NE(hComCtl, static_cast<HMODULE>(NULL));
    char szPath[MAX_PATH] = "";
    ::GetModuleFileNameA(hComCtl, szPath, MAX_PATH);
    ::FreeLibrary(hComCtl);
    CharLowerA(szPath);
    EXPECT_NE(std::string(szPath).find("microsoft.windows.common-controls_6595b64144ccf1df_6."), std::string::npos)
        << "comctl32 loaded from " << szPath;

    // DPI aware: the platform scales nothing behind the program's back.
    typedef BOOL(WINAPI * PFNISPROCESSDPIAWARE)();
    PFNISPROCESSDPIAWARE pfnIsProcessDPIAware = Lookup<PFNISPROCESSDPIAWARE>("user32.dll", "IsProcessDPIAware");
    ASSERT_NE(pfnIsProcessDPIAware, static_cast<PFNISPROCESSDPIAWARE>(NULL));
    EXPECT_TRUE(pfnIsProcessDPIAware());
}
