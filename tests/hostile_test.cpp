// Hostile input: thousands of events in random order thrown at the real list box, its
// invariants checked after every one of them. Presses, releases and moves inside, outside and
// beside the list, timer ticks of every id sent directly, the capture stolen or released by
// others, the focus moved away and back, Esc, the list disabled, scrolled by its scroll bar or the
// keyboard in the middle of a drag, and the queue pumped for short random intervals so that real
// timer ticks arrive in between. Some runs make the list box fail insertions at random.
//
// The host acts too: items inserted, added and deleted, the list emptied and refilled, in the
// middle of picks and drags; parent handlers of the next LBN_SELCHANGE that move the focus,
// disable the list, refill it, end or destroy the dialog (which then comes back new); and
// double-clicks made with real input, a click and a press within the double-click time, dragged.
//
// Each run is seeded; a failure prints the seed, the event index and the events that led up to it.
// Replay one seed with MARLOWICK_SEED=<seed> and --gtest_filter=<the run's name>. Real timer ticks
// are not under the seed's control, so a replay takes the same events but not always the same
// ticks in between.
#include "freshpaint.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    const COLORREF crBlack = RGB(0, 0, 0);

    // Bounds of the whole program: events per run, and wall-clock time for all runs together
    // (the short sequences at the end take a few seconds more).
    const int kEventsPerRun = 2500;
    const DWORD kTotalBudgetMs = 55000;
    const int kRuns = 8;
    // The pixels are read every so many events, and whenever a drag has just ended.
    const int kPixelEvery = 2;
    const size_t kHistory = 40;

    struct RunConfig
    {
        const char* name;
        unsigned seed;
        int nItems;          // 50: the program's list, scrollable; 6: a short list with room below it
        bool bFailInserts;   // the list box fails some LB_INSERTSTRING (LB_ERR, LB_ERRSPACE)
    };

    // For GoogleTest's report of a failed run.
    void PrintTo(const RunConfig& config, std::ostream* os)
    {
        *os << config.name << " (seed " << config.seed << ", " << config.nItems << " items"
            << (config.bFailInserts ? ", failing insertions)" : ")");
    }

    // MARLOWICK_SEED replaces the seed of every run; pick the run with --gtest_filter.
    unsigned SeedOf(const RunConfig& config)
    {
        const char* pszSeed = std::getenv("MARLOWICK_SEED");
        if (pszSeed != NULL && *pszSeed != '\0')
            return static_cast<unsigned>(std::strtoul(pszSeed, NULL, 0));
        return config.seed;
    }

    DWORD ProgramStart()
    {
        static const DWORD dwStart = ::GetTickCount();
        return dwStart;
    }

    std::string Describe(POINT pt)
    {
        std::ostringstream os;
        os << "(" << pt.x << "," << pt.y << ")";
        return os.str();
    }

    enum class Kind
    {
        Down, DblClk, Up, Move, Timer, Pump, StealCapture, ReleaseCapture, FocusAway, FocusBack,
        Escape, Disable, Enable, VScroll, Key, AltKey, CancelMode,
        Insert, Add, Delete, Reset, SetCount, ArmHandler, RealDoubleClick
    };

    // What the parent's handler of the next LBN_SELCHANGE does.
    enum class Handler { FocusAway, Disable, Refill, EndDialog, DestroyDialog, Count };

    const char* HandlerName(WPARAM nHandler)
    {
        static const char* const names[] = { "moves the focus", "disables the list", "refills the list",
                                             "ends the dialog", "destroys the dialog" };
        return nHandler < static_cast<WPARAM>(Handler::Count) ? names[nHandler] : "?";
    }

    struct Event
    {
        Kind kind = Kind::Pump;
        POINT pt = { 0, 0 };
        POINT ptTo = { 0, 0 };   // RealDoubleClick: where the drag goes
        const char* where = "";
        UINT nFlags = 0;
        WPARAM wParam = 0;
        DWORD dwMs = 0;
    };

    const char* ScrollName(WORD nCode)
    {
        switch (nCode)
        {
        case SB_LINEUP: return "SB_LINEUP";
        case SB_LINEDOWN: return "SB_LINEDOWN";
        case SB_PAGEUP: return "SB_PAGEUP";
        case SB_PAGEDOWN: return "SB_PAGEDOWN";
        case SB_THUMBPOSITION: return "SB_THUMBPOSITION";
        case SB_THUMBTRACK: return "SB_THUMBTRACK";
        case SB_TOP: return "SB_TOP";
        case SB_BOTTOM: return "SB_BOTTOM";
        case SB_ENDSCROLL: return "SB_ENDSCROLL";
        }
        return "SB_?";
    }

    const char* KeyName(WPARAM vk)
    {
        switch (vk)
        {
        case VK_DOWN: return "VK_DOWN";
        case VK_UP: return "VK_UP";
        case VK_NEXT: return "VK_NEXT";
        case VK_PRIOR: return "VK_PRIOR";
        case VK_HOME: return "VK_HOME";
        case VK_END: return "VK_END";
        }
        return "VK_?";
    }

    std::string Describe(const Event& e)
    {
        std::ostringstream os;
        switch (e.kind)
        {
        case Kind::Down: os << "WM_LBUTTONDOWN " << Describe(e.pt) << " " << e.where; break;
        case Kind::DblClk: os << "WM_LBUTTONDBLCLK " << Describe(e.pt) << " " << e.where; break;
        case Kind::Up: os << "WM_LBUTTONUP " << Describe(e.pt) << " " << e.where; break;
        case Kind::Move:
            os << "WM_MOUSEMOVE " << ((e.nFlags & MK_LBUTTON) ? "MK_LBUTTON " : "no button ")
               << Describe(e.pt) << " " << e.where;
            break;
        case Kind::Timer: os << "WM_TIMER id " << e.wParam << " sent"; break;
        case Kind::Pump: os << "pump " << e.dwMs << " ms"; break;
        case Kind::StealCapture: os << "SetCapture(OK button)"; break;
        case Kind::ReleaseCapture: os << "ReleaseCapture()"; break;
        case Kind::FocusAway: os << "SetFocus(OK button)"; break;
        case Kind::FocusBack: os << "SetFocus(list)"; break;
        case Kind::Escape: os << "post VK_ESCAPE to the list"; break;
        case Kind::Disable: os << "EnableWindow(list, FALSE)"; break;
        case Kind::Enable: os << "EnableWindow(list, TRUE)"; break;
        case Kind::VScroll:
            os << "WM_VSCROLL " << ScrollName(LOWORD(e.wParam)) << " pos " << HIWORD(e.wParam);
            break;
        case Kind::Key: os << "post WM_KEYDOWN " << KeyName(e.wParam) << " to the list"; break;
        case Kind::AltKey: os << "WM_SYSKEYDOWN Alt+" << KeyName(e.wParam) << " sent"; break;
        case Kind::CancelMode: os << "WM_CANCELMODE sent"; break;
        case Kind::Insert: os << "LB_INSERTSTRING at " << static_cast<int>(e.wParam) << " sent"; break;
        case Kind::Add: os << "LB_ADDSTRING sent"; break;
        case Kind::Delete: os << "LB_DELETESTRING " << e.wParam << " sent"; break;
        case Kind::Reset: os << "LB_RESETCONTENT and a refill sent"; break;
        case Kind::SetCount: os << "LB_SETCOUNT sent"; break;
        case Kind::ArmHandler: os << "the parent's next LBN_SELCHANGE handler " << HandlerName(e.wParam); break;
        case Kind::RealDoubleClick:
            os << "real click and press " << Describe(e.pt) << ", drag to " << Describe(e.ptTo) << ", release";
            break;
        }
        return os.str();
    }

    struct Stats
    {
        int nEvents = 0;
        int nDrags = 0;            // drags that took the capture
        int nDrops = 0;            // releases inside during a drag
        int nMoves = 0;            // drops that moved an item
        int nKeyMoves = 0;         // Alt+Up and Alt+Down that moved an item
        int nFailedInserts = 0;    // insertions the list box was made to fail
        int nReleasesOutside = 0;
        int nOtherEndings = 0;     // Esc, focus, capture, disabling, ...
        int nScrollArms = 0;       // moves that armed an auto-scroll timer
        int nRealTicks = 0;        // WM_TIMER 100/101 from the running timers
        int nReshows = 0;          // the dialog was hidden (Esc without a drag) and shown again
        int nPixelChecks = 0;
        int nIdlePumps = 0;        // pumps and stray ticks at rest, which must leave the list as it was
        int nEdits = 0;            // items inserted, added, deleted, lists refilled by the host
        int nHandlerActs = 0;      // parent handlers that acted
        int nRecreated = 0;        // the dialog destroyed by a handler and made anew
        int nRealDoubleClicks = 0; // double-clicks from real input that began a drag
        std::map<WPARAM, int> otherTimers;   // other WM_TIMER ids that reached the list box
    };
}

class HostileRun : public ListFixture, public ::testing::WithParamInterface<RunConfig>
{
protected:
    void SetUp() override
    {
        ProgramStart();
        Open(GetParam().nItems);
        hOK = ::GetDlgItem(dlg.m_hWnd, IDOK);
        ASSERT_NE(hOK, static_cast<HWND>(NULL));

        const RECT rect = Client();
        nWidth = rect.right;
        nHeight = rect.bottom;
        nItemHeight = static_cast<int>(::SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(nItemHeight, 0);
        // The list's geometry as it stands now; the short list never scrolls, so its last item
        // stays where it is.
        nLastBottom = ItemRect(hList, Count() - 1).bottom;
        bShort = nLastBottom < nHeight - 2;
        if (GetParam().nItems < 50)
        {
            ASSERT_TRUE(bShort) << "the short list leaves no room below its last item";
        }
        expected = Identity(GetParam().nItems);
        nNextId = GetParam().nItems + 1;
        dlg.onCommand = [this](WPARAM wParam, LPARAM) { OnParentCommand(wParam); };

        // The checks read the list thousands of times. Through the window's procedure every read
        // passes the control and the recorder, each costing a round trip to the window server
        // under Wine; the list box class's own procedure answers the same questions directly.
        WNDCLASSA wc = {};
        ASSERT_TRUE(::GetClassInfoA(NULL, "LISTBOX", &wc));
        pfnListBox = wc.lpfnWndProc;
        std::vector<ListItem> direct;
        ReadItems(direct);
        ASSERT_EQ(direct, ReadList(hList));
        ASSERT_EQ(Ask(LB_GETTOPINDEX), TopIndex());
    }

    LRESULT Ask(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::CallWindowProcA(pfnListBox, hList, nMsg, wParam, lParam);
    }

    void ReadItems(std::vector<ListItem>& items) const
    {
        items.clear();
        const int nCount = static_cast<int>(Ask(LB_GETCOUNT));
        for (int i = 0; i < nCount; ++i)
        {
            char sz[64] = "";
            const LRESULT nLength = Ask(LB_GETTEXTLEN, static_cast<WPARAM>(i));
            if (nLength >= 0 && nLength < static_cast<LRESULT>(sizeof(sz)))
                Ask(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
            else
                lstrcpyA(sz, "<too long>");
            items.push_back(ListItem{ sz, static_cast<DWORD_PTR>(Ask(LB_GETITEMDATA, static_cast<WPARAM>(i))) });
        }
    }

    int Sel() const { return static_cast<int>(Ask(LB_GETCURSEL)); }
    int Top() const { return static_cast<int>(Ask(LB_GETTOPINDEX)); }

    void TearDown() override
    {
        dlg.recorder.filter = nullptr;
        dlg.onCommand = nullptr;
        if (dlg.m_hWnd != NULL)
            ::EnableWindow(hList, TRUE);
        ListFixture::TearDown();
    }

    unsigned Rand(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(rng() % n); }
    int Range(int lo, int hi) { return lo + static_cast<int>(Rand(static_cast<unsigned>(hi - lo + 1))); }
    bool Chance(unsigned nPercent) { return Rand(100) < nPercent; }

    // A point in the list's client coordinates; what it was aimed at goes to where.
    POINT RandomPoint(const char*& where)
    {
        const int nItemsBottom = bShort ? nLastBottom : nHeight;
        const int x = Range(1, nWidth - 2);
        const int y = Range(0, nHeight - 1);
        const unsigned r = Rand(100);
        if (r < 50)
        {
            where = "on an item";
            return POINT{ x, Range(0, nItemsBottom - 1) };
        }
        if (r < 54)
        {
            // Exactly on an item's top edge: where the drop markers go.
            where = "on an item's top edge";
            const int nRows = std::max(nItemsBottom / nItemHeight, 1);
            return POINT{ x, Range(0, nRows - 1) * nItemHeight };
        }
        if (r < 60 && bShort)
        {
            where = "below the last item";
            return POINT{ x, Range(nLastBottom, nHeight - 1) };
        }
        if (r < 64)
        {
            where = "on the row y = height";
            return POINT{ x, nHeight };
        }
        if (r < 66)
        {
            where = "on the first or last row";
            return POINT{ x, Chance(50) ? 0 : nHeight - 1 };
        }
        if (r < 71)
        {
            where = "above";
            return POINT{ x, -Range(1, 3 * nItemHeight) };
        }
        if (r < 76)
        {
            where = "below";
            return POINT{ x, nHeight + Range(1, 3 * nItemHeight) };
        }
        if (r < 80)
        {
            where = Chance(50) ? "far above" : "far below";
            const int d = Range(4 * nItemHeight, 3000);
            return POINT{ x, where[4] == 'a' ? -d : nHeight + d };
        }
        if (r < 86)
        {
            where = Chance(50) ? "left" : "right";
            const int d = Range(0, 40);
            return POINT{ where[0] == 'l' ? -1 - d : nWidth + d, y };
        }
        if (r < 93)
        {
            where = "a corner";
            const int dx = Range(0, 40);
            const int dy = Range(1, 3 * nItemHeight);
            return POINT{ Chance(50) ? -1 - dx : nWidth + dx, Chance(50) ? -dy : nHeight + dy };
        }
        where = "far away";
        return POINT{ Chance(50) ? -Range(500, 3000) : nWidth + Range(500, 3000),
                      Chance(50) ? -Range(0, 3000) : Range(0, 3000) };
    }

    // A point on an item or, in the short list, below the last one: where a drag goes on.
    POINT PointInside(const char*& where)
    {
        const int nItemsBottom = bShort ? nLastBottom : nHeight;
        if (bShort && Chance(25))
        {
            where = "below the last item";
            return POINT{ Range(1, nWidth - 2), Range(nLastBottom, nHeight - 1) };
        }
        where = "on an item";
        return POINT{ Range(1, nWidth - 2), Range(0, nItemsBottom - 1) };
    }

    Event RandomEvent()
    {
        Event e;
        // Left to chance alone most presses would be followed by something else than a move, and
        // most drags would end otherwise than by a release inside: now and then the gesture goes on.
        if (Dragging() && dlg.m_wndList.ScrollInterval() != 0 && Chance(25))
        {
            // Let the scroll timer tick now and then.
            e.kind = Kind::Pump;
            e.dwMs = Rand(31);
            return e;
        }
        const bool bPicked = dlg.m_wndList.DragIndex() != -1;
        if (bPicked && Chance(dlg.m_wndList.Captured() ? 30 : 40))
        {
            e.kind = dlg.m_wndList.Captured() && Chance(35) ? Kind::Up : Kind::Move;
            e.nFlags = e.kind == Kind::Move ? MK_LBUTTON : 0;
            e.pt = Chance(80) ? PointInside(e.where) : RandomPoint(e.where);
            return e;
        }

        unsigned r = Rand(1000);
        const auto take = [&r](unsigned nWeight) {
            if (r < nWeight)
                return true;
            r -= nWeight;
            return false;
        };
        if (take(120))
        {
            e.kind = Kind::Down;
            e.pt = RandomPoint(e.where);
        }
        else if (take(10))
        {
            e.kind = Kind::DblClk;
            e.pt = RandomPoint(e.where);
        }
        else if (take(90))
        {
            e.kind = Kind::Up;
            e.pt = RandomPoint(e.where);
        }
        else if (take(330))
        {
            e.kind = Kind::Move;
            e.nFlags = Chance(85) ? MK_LBUTTON : 0;
            e.pt = RandomPoint(e.where);
        }
        else if (take(50))
        {
            static const WPARAM ids[] = { IDT_SCROLL_DOWN, IDT_SCROLL_UP, 0, 1, 555 };
            e.kind = Kind::Timer;
            e.wParam = ids[Rand(5)];
        }
        else if (take(60))
        {
            e.kind = Kind::Pump;
            e.dwMs = Rand(31);
        }
        else if (take(20))
            e.kind = Kind::StealCapture;
        else if (take(20))
            e.kind = Kind::ReleaseCapture;
        else if (take(20))
            e.kind = Kind::FocusAway;
        else if (take(20))
            e.kind = Kind::FocusBack;
        else if (take(20))
            e.kind = Kind::Escape;
        else if (take(10))
            e.kind = Kind::Disable;
        else if (take(25))
            e.kind = Kind::Enable;
        else if (take(60))
        {
            static const WORD codes[] = { SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
                                          SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM,
                                          SB_ENDSCROLL };
            e.kind = Kind::VScroll;
            e.wParam = MAKEWPARAM(codes[Rand(9)], static_cast<WORD>(Range(0, GetParam().nItems)));
        }
        else if (take(45))
        {
            static const WPARAM keys[] = { VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END };
            e.kind = Kind::Key;
            e.wParam = keys[Rand(6)];
        }
        else if (take(30))
        {
            e.kind = Kind::AltKey;
            e.wParam = Chance(50) ? VK_UP : VK_DOWN;
        }
        else if (take(20))
        {
            // Edits keep the list within a few items of its first length.
            const int nCount = static_cast<int>(Ask(LB_GETCOUNT));
            const int nSlack = bShort ? 2 : 5;
            const unsigned k = Rand(20);
            if (k < 7 && nCount < GetParam().nItems + nSlack)
            {
                e.kind = Kind::Insert;
                e.wParam = static_cast<WPARAM>(Range(-1, nCount));
            }
            else if (k < 10 && nCount < GetParam().nItems + nSlack)
                e.kind = Kind::Add;
            else if (k < 17 && nCount > GetParam().nItems - nSlack)
            {
                e.kind = Kind::Delete;
                e.wParam = static_cast<WPARAM>(Range(0, nCount - 1));
            }
            else if (k < 19)
                e.kind = Kind::Reset;
            else
                e.kind = Kind::SetCount;
        }
        else if (take(15))
        {
            e.kind = Kind::ArmHandler;
            e.wParam = Rand(static_cast<unsigned>(Handler::Count));
        }
        else if (take(8))
        {
            e.kind = Kind::RealDoubleClick;
            e.where = "on an item";
            e.pt = PointInside(e.where);
            const char* pszTo = "";
            e.ptTo = Chance(80) ? PointInside(pszTo) : RandomPoint(pszTo);
            // Real input may land a pixel off: the release is clearly inside or outside.
            if (e.ptTo.x >= -3 && e.ptTo.x <= nWidth + 2 && e.ptTo.y >= -3 && e.ptTo.y <= nHeight + 2)
            {
                e.ptTo.x = std::min(std::max(static_cast<int>(e.ptTo.x), 3), nWidth - 4);
                e.ptTo.y = std::min(std::max(static_cast<int>(e.ptTo.y), 3), nHeight - 4);
            }
        }
        else
            e.kind = Kind::CancelMode;
        return e;
    }

    // The parent's handler of every command: acts once on the LBN_SELCHANGE it was armed for.
    void OnParentCommand(WPARAM wParam)
    {
        if (nArmed == -1 || LOWORD(wParam) != IDC_ITEM_LIST || HIWORD(wParam) != LBN_SELCHANGE)
            return;
        const Handler handler = static_cast<Handler>(nArmed);
        nArmed = -1;
        bActed = true;
        ++stats.nHandlerActs;
        switch (handler)
        {
        case Handler::FocusAway: ::SetFocus(hOK); break;
        case Handler::Disable: ::EnableWindow(hList, FALSE); break;
        case Handler::Refill: Refill(); break;
        case Handler::EndDialog: dlg.EndDialog(IDOK); break;
        case Handler::DestroyDialog: dlg.DestroyWindow(); break;
        case Handler::Count: break;
        }
    }

    // The list emptied and filled with new items, through the list's window as a parent does.
    void Refill()
    {
        ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
        refilled.clear();
        for (int n = 0; n < GetParam().nItems; ++n)
        {
            const int nId = nNextId++;
            const LRESULT nIndex = ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Name(nId).c_str()));
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + nId);
            refilled.push_back(nId);
        }
        bRefilled = true;
        ++stats.nEdits;
    }

    static std::string Name(int nId) { return "Item " + std::to_string(nId); }

    // The list's geometry after its length changed: where the empty area below the last item is.
    void Measure()
    {
        RECT rectLast = { 0, 0, 0, 0 };
        const LRESULT nCount = Ask(LB_GETCOUNT);
        if (nCount > 0 && Ask(LB_GETITEMRECT, static_cast<WPARAM>(nCount - 1), reinterpret_cast<LPARAM>(&rectLast)) != LB_ERR)
            nLastBottom = rectLast.bottom;
        else
            nLastBottom = 0;
        bShort = nLastBottom > 0 && nLastBottom < nHeight - 2;
    }

    // Real input, as the X server delivers it: the pointer to a point of the list, the left button.
    void RealPointer(POINT ptClient) { RealPointerTo(hList, ptClient, 10); }

    // The control's state and the list's, in one line for the history.
    std::string State() const
    {
        std::ostringstream os;
        os << "captured " << dlg.m_wndList.Captured() << " drag " << dlg.m_wndList.DragIndex()
           << " drop " << dlg.m_wndList.DropIndex() << " interval " << dlg.m_wndList.ScrollInterval()
           << " top " << Top() << " sel " << Sel() << " capture "
           << (::GetCapture() == hList ? "list" : ::GetCapture() == hOK ? "OK" : ::GetCapture() == NULL ? "none" : "other")
           << " focus " << (::GetFocus() == hList ? "list" : ::GetFocus() == hOK ? "OK" : ::GetFocus() == NULL ? "none" : "other")
           << (::IsWindowEnabled(hList) ? "" : " disabled") << (bHeld ? " held" : "");
        return os.str();
    }

    bool Dragging() const { return dlg.m_wndList.Captured() && dlg.m_wndList.DragIndex() != -1; }

    int LBNSelChanges(size_t nFrom) const
    {
        int n = 0;
        for (size_t i = nFrom; i < dlg.commands.size(); ++i)
        {
            const Command& c = dlg.commands[i];
            n += LOWORD(c.wParam) == IDC_ITEM_LIST && HIWORD(c.wParam) == LBN_SELCHANGE;
        }
        return n;
    }

    // The LBN_SELCHANGE sent since command nFrom: exactly nExpected of them (-1: none or one),
    // the last one naming the selection as it now stands, as the list box's own does.
    void CheckAnnouncement(size_t nFrom, int nExpected, std::ostringstream& why) const
    {
        const int n = LBNSelChanges(nFrom);
        if (nExpected >= 0 ? n != nExpected : n > 1)
            why << n << " LBN_SELCHANGE sent, not " << (nExpected >= 0 ? std::to_string(nExpected) : "at most one") << "; ";
        for (size_t i = dlg.commands.size(); n > 0 && i-- > nFrom;)
        {
            const Command& c = dlg.commands[i];
            if (LOWORD(c.wParam) != IDC_ITEM_LIST || HIWORD(c.wParam) != LBN_SELCHANGE)
                continue;
            if (c.lParam != reinterpret_cast<LPARAM>(hList))
                why << "an LBN_SELCHANGE that does not name the list; ";
            if (c.nCurSel != Sel())
                why << "LBN_SELCHANGE announced the selection " << c.nCurSel << ", which is now " << Sel() << "; ";
            break;
        }
    }

    // Follows the parent's knowledge of the selection through the commands that came in.
    void ScanCommands()
    {
        for (; nScanned < dlg.commands.size(); ++nScanned)
        {
            const Command& c = dlg.commands[nScanned];
            if (LOWORD(c.wParam) == IDC_ITEM_LIST && HIWORD(c.wParam) == LBN_SELCHANGE)
            {
                bHeard = true;
                nHeardSel = c.nCurSel;
            }
        }
    }

    bool CancelledSince(size_t nFrom) const
    {
        for (size_t i = nFrom; i < dlg.commands.size(); ++i)
        {
            if (LOWORD(dlg.commands[i].wParam) == IDCANCEL)
                return true;
        }
        return false;
    }

    // Sends or posts the event and pumps what it left in the queue. Checks that belong to the
    // event itself (a drop moves the item it should, an interruption ends the drag) add to
    // violations.
    void Play(const Event& e)
    {
        bool bWasDragging = Dragging();
        int nDrag = dlg.m_wndList.DragIndex();
        int nDrop = dlg.m_wndList.DropIndex();
        const bool bListHadFocus = ::GetFocus() == hList;
        size_t nCommands = dlg.commands.size();
        const int nFailedBefore = nFailedInserts;
        Kind kind = e.kind;
        POINT ptEvent = e.pt;
        bActed = false;
        bRefilled = false;
        // At rest: the button up and no drag. A list at rest changes only when it is told to;
        // pumping the queue, or a tick of a timer that is not the control's, tells it nothing.
        const bool bWasIdle = !bHeld && !dlg.m_wndList.Captured();
        const int nTopBefore = Top();
        const int nSelBefore = Sel();
        std::ostringstream why;

        switch (e.kind)
        {
        case Kind::Down:
            bHeld = true;
            SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, e.pt);
            break;
        case Kind::DblClk:
            bHeld = true;
            SendMouse(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, e.pt);
            break;
        case Kind::Up:
            bHeld = false;
            SendMouse(hList, WM_LBUTTONUP, 0, e.pt);
            break;
        case Kind::Move:
            SendMouse(hList, WM_MOUSEMOVE, e.nFlags, e.pt);
            break;
        case Kind::Timer:
            bSendingTimer = true;
            ::SendMessageA(hList, WM_TIMER, e.wParam, 0);
            bSendingTimer = false;
            break;
        case Kind::Pump:
            break;
        case Kind::StealCapture:
            ::SetCapture(hOK);
            break;
        case Kind::ReleaseCapture:
            ::ReleaseCapture();
            break;
        case Kind::FocusAway:
            ::SetFocus(hOK);
            break;
        case Kind::FocusBack:
            ::SetFocus(hList);
            break;
        case Kind::Escape:
            ::PostMessageA(hList, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            ::PostMessageA(hList, WM_KEYUP, VK_ESCAPE, 0xC0010001);
            break;
        case Kind::Disable:
            ::EnableWindow(hList, FALSE);
            break;
        case Kind::Enable:
            ::EnableWindow(hList, TRUE);
            break;
        case Kind::VScroll:
            ::SendMessageA(hList, WM_VSCROLL, e.wParam, 0);
            break;
        case Kind::Key:
            ::PostMessageA(hList, WM_KEYDOWN, e.wParam, 0x00010001);
            ::PostMessageA(hList, WM_KEYUP, e.wParam, 0xC0010001);
            break;
        case Kind::AltKey:
            // Alt held, an extended key: as the keyboard makes Alt+Up and Alt+Down.
            ::SendMessageA(hList, WM_SYSKEYDOWN, e.wParam, 0x21480001);
            ::SendMessageA(hList, WM_SYSKEYUP, e.wParam, 0xE1480001);
            break;
        case Kind::CancelMode:
            ::SendMessageA(hList, WM_CANCELMODE, 0, 0);
            break;
        case Kind::Insert:
        case Kind::Add:
        {
            // Deliberate: the new item goes where the list box says it went.
            const int nId = nNextId++;
            const LRESULT nIndex = e.kind == Kind::Add
                ? ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Name(nId).c_str()))
                : ::SendMessageA(hList, LB_INSERTSTRING, e.wParam, reinterpret_cast<LPARAM>(Name(nId).c_str()));
            if (nIndex >= 0 && nIndex <= static_cast<LRESULT>(expected.size()))
            {
                ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + nId);
                expected.insert(expected.begin() + nIndex, nId);
                ++stats.nEdits;
            }
            Measure();
            break;
        }
        case Kind::Delete:
            if (::SendMessageA(hList, LB_DELETESTRING, e.wParam, 0) != LB_ERR &&
                e.wParam < expected.size())
            {
                expected.erase(expected.begin() + static_cast<ptrdiff_t>(e.wParam));
                ++stats.nEdits;
            }
            Measure();
            break;
        case Kind::Reset:
            Refill();
            break;
        case Kind::SetCount:
            // A list with data of its own refuses a count; nothing changes.
            ::SendMessageA(hList, LB_SETCOUNT, 3, 0);
            break;
        case Kind::ArmHandler:
            nArmed = static_cast<int>(e.wParam);
            break;
        case Kind::RealDoubleClick:
        {
            // Only into a dialog that is shown, and with no other window holding the capture.
            const HWND hCapture = ::GetCapture();
            if (!::IsWindowVisible(dlg.m_hWnd) || (hCapture != NULL && hCapture != hList))
                break;
            ::SetForegroundWindow(dlg.m_hWnd);
            RealPointer(e.pt);
            RealButton(MOUSEEVENTF_LEFTDOWN, 10);
            RealButton(MOUSEEVENTF_LEFTUP, 10);
            RealButton(MOUSEEVENTF_LEFTDOWN, 10);
            bHeld = true;
            bRealButtonDown = true;
            if (!::IsWindow(hList))
                break;
            RealPointer(POINT{ (e.pt.x + e.ptTo.x) / 2, (e.pt.y + e.ptTo.y) / 2 });
            if (!::IsWindow(hList))
                break;
            RealPointer(e.ptTo);
            // The release below is the drag's end: the checks of a release follow, with the drag
            // as the release found it (a late move of the real pointer may still come first).
            nCommands = dlg.commands.size();
            kind = Kind::Up;
            ptEvent = e.ptTo;
            nReleasedDrag = -2;
            RealButton(MOUSEEVENTF_LEFTUP, 10);
            bHeld = false;
            bRealButtonDown = false;
            bWasDragging = nReleasedDrag != -2;
            nDrag = nReleasedDrag;
            nDrop = nReleasedDrop;
            stats.nRealDoubleClicks += bWasDragging;
            stats.nDrags += bWasDragging;
            break;
        }
        }
        if (e.kind == Kind::RealDoubleClick)
        {
            // However the gesture ended, the button comes up and the pointer leaves the dialog,
            // so that nothing of it reaches the list later (or the next test program's).
            if (bRealButtonDown)
                RealButton(MOUSEEVENTF_LEFTUP, 10);
            bRealButtonDown = false;
            ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        }
        PumpMessages(e.dwMs);

        if (!::IsWindow(hList))
        {
            // A handler destroyed the dialog: it comes back new, with a list of its own.
            ++stats.nRecreated;
            Open(GetParam().nItems);
            hOK = ::GetDlgItem(dlg.m_hWnd, IDOK);
            expected = Identity(GetParam().nItems);
            nNextId = GetParam().nItems + 1;
            Measure();
            bHeld = false;
            bHeard = false;
            nScanned = 0;
            nIntervalBefore = 0;
            return;
        }
        if (bRefilled)
        {
            // The refill was the event's last change of the items, the drop's own move included.
            expected = refilled;
            Measure();
        }
        const bool bEdit = e.kind == Kind::Insert || e.kind == Kind::Add || e.kind == Kind::Delete ||
                           e.kind == Kind::Reset || e.kind == Kind::SetCount;
        if (bEdit && !Dragging())
        {
            // This list box repaints no row when an item above its top row comes or goes,
            // though every row in view moves: the parent repaints it. During a drag the control
            // repaints it itself, which the pixel check sees.
            ::InvalidateRect(hList, NULL, TRUE);
            ::UpdateWindow(hList);
        }
        if (bActed || bEdit)
        {
            // The parent changed the list, or its handler the selection the parent last heard
            // of: the parent knows, and what it heard before counts no more.
            bHeard = false;
            nScanned = dlg.commands.size();
        }

        const bool bDialogClosed = !::IsWindowVisible(dlg.m_hWnd);
        if (bDialogClosed)
        {
            // Esc without a drag: the dialog manager made it IDCANCEL, and a modeless dialog
            // only hides on EndDialog. Fine; it comes back for the next event.
            ++stats.nReshows;
            ::ShowWindow(dlg.m_hWnd, SW_SHOW);
            ::SetForegroundWindow(dlg.m_hWnd);
            PumpMessages();
        }

        if (e.kind == Kind::AltKey && nDrag == -1 && !bRefilled)
        {
            // Deliberate: with nothing picked, Alt+Up and Alt+Down move the selected item one
            // place, if there is a place to go and the list box takes the copy.
            const int nTo = nSelBefore + (e.wParam == VK_UP ? -1 : +1);
            const bool bFailed = nFailedInserts != nFailedBefore;
            if (nSelBefore != LB_ERR && nTo >= 0 && nTo < static_cast<int>(expected.size()) && !bFailed)
            {
                std::swap(expected[static_cast<size_t>(nSelBefore)], expected[static_cast<size_t>(nTo)]);
                ++stats.nKeyMoves;
                if (Sel() != nTo && !bActed)
                    why << "after Alt+" << KeyName(e.wParam) << " the selection is " << Sel() << ", not " << nTo << "; ";
            }
            if (nSelBefore != LB_ERR && nTo >= 0 && nTo < static_cast<int>(expected.size()) && !bActed)
                CheckAnnouncement(nCommands, bFailed ? 0 : 1, why);
        }

        const bool bStray = e.kind == Kind::Timer && e.wParam != IDT_SCROLL_DOWN && e.wParam != IDT_SCROLL_UP;
        if ((e.kind == Kind::Pump || bStray) && bWasIdle && !dlg.m_wndList.Captured())
        {
            ++stats.nIdlePumps;
            if (Top() != nTopBefore || Sel() != nSelBefore)
            {
                why << "the list at rest changed by itself: top " << nTopBefore
                    << " -> " << Top() << ", selection " << nSelBefore << " -> " << Sel() << "; ";
            }
        }

        if (!bWasDragging && Dragging() && e.kind != Kind::RealDoubleClick)
            ++stats.nDrags;
        if (Dragging() && dlg.m_wndList.ScrollInterval() != 0 && nIntervalBefore == 0)
            ++stats.nScrollArms;
        nIntervalBefore = Dragging() ? dlg.m_wndList.ScrollInterval() : 0;

        if (!bWasDragging)
        {
            const std::string strWhy = why.str();
            if (!strWhy.empty())
                violations.push_back(strWhy);
            return;
        }

        // What this event must have done to the drag under way.
        const RECT rectClient = Client();
        switch (kind)
        {
        case Kind::Up:
            if (dlg.m_wndList.Captured())
                why << "the release did not end the drag; ";
            if (::PtInRect(&rectClient, ptEvent) && bRefilled)
            {
                // The drop moved an item, then the handler of its notification refilled the list.
                ++stats.nDrops;
            }
            else if (::PtInRect(&rectClient, ptEvent))
            {
                ++stats.nDrops;
                const bool bFailed = nFailedInserts != nFailedBefore;
                if (nDrop != nDrag && !bFailed)
                {
                    // Deliberate: the item goes in front of item nDrop, or to the end.
                    const int nItem = expected[static_cast<size_t>(nDrag)];
                    expected.erase(expected.begin() + nDrag);
                    const int nNew = nDrop == -1 ? static_cast<int>(expected.size())
                                                 : nDrop > nDrag ? nDrop - 1 : nDrop;
                    expected.insert(expected.begin() + nNew, nItem);
                    ++stats.nMoves;
                    if (Sel() != nNew)
                        why << "after the drop of " << nDrag << " in front of " << nDrop
                            << " the selection is " << Sel() << ", not " << nNew << "; ";
                }
                if (!bActed)
                    CheckAnnouncement(nCommands, 1, why);
            }
            else
            {
                // Nothing moves. The list box may announce the selection the press made, once.
                ++stats.nReleasesOutside;
                if (!bActed)
                    CheckAnnouncement(nCommands, -1, why);
            }
            break;
        case Kind::StealCapture:
        case Kind::ReleaseCapture:
            if (dlg.m_wndList.Captured())
                why << "the drag survived the loss of the capture; ";
            break;
        case Kind::FocusAway:
            if (bListHadFocus && dlg.m_wndList.Captured())
                why << "the drag survived the loss of the focus; ";
            break;
        case Kind::Escape:
            if (dlg.m_wndList.Captured())
                why << "Esc did not cancel the drag; ";
            if (CancelledSince(nCommands) || bDialogClosed)
                why << "Esc during a drag reached the dialog (IDCANCEL); ";
            break;
        default:
            break;
        }
        if (bWasDragging && !dlg.m_wndList.Captured() && kind != Kind::Up)
            ++stats.nOtherEndings;
        const std::string strWhy = why.str();
        if (!strWhy.empty())
            violations.push_back(strWhy);
    }

    // The invariants that hold after every event, whatever it was.
    void Verify(bool bPixels)
    {
        const int nItems = static_cast<int>(expected.size());
        std::ostringstream why;

        // The items: the same (text, data) pairs, each text with its own data, in the order the
        // drops, the moves and the host's edits made.
        ReadItems(items);
        if (static_cast<int>(items.size()) != nItems)
            why << "the list holds " << items.size() << " items, not " << nItems << "; ";
        std::vector<int> order;
        for (const ListItem& item : items)
        {
            int n = -1;
            if (item.text.compare(0, 5, "Item ") == 0)
                n = std::atoi(item.text.c_str() + 5);
            if (n < 1 || n >= nNextId || item.text != Name(n))
                why << "a stranger in the list: \"" << item.text << "\"; ";
            else if (item.data != static_cast<DWORD_PTR>(1000 + n))
                why << "\"" << item.text << "\" carries the data " << item.data << "; ";
            order.push_back(n);
        }
        std::vector<int> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        std::vector<int> sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        if (sorted != sortedExpected)
            why << "items lost or doubled; ";
        else if (order != expected)
            why << "the order is not the one the drops and Alt key moves made; ";

        const int nSel = Sel();
        if (nSel != LB_ERR && (nSel < 0 || nSel >= nItems))
            why << "the selection " << nSel << " names no item; ";

        const CInspectableListBox& list = dlg.m_wndList;
        if (list.Captured())
        {
            if (list.DragIndex() < 0 || list.DragIndex() >= nItems)
                why << "dragging item " << list.DragIndex() << "; ";
            if (list.DropIndex() < -1 || list.DropIndex() >= nItems)
                why << "the drop index " << list.DropIndex() << " names no place; ";
            if (::GetCapture() != hList)
                why << "a drag without the capture; ";
        }
        else
        {
            if (list.ScrollInterval() != 0)
                why << "a scroll interval of " << list.ScrollInterval() << " ms without a drag; ";
            // The list box's own tracking keeps the capture from a press to its release; nothing
            // else may leave it with the list.
            if (::GetCapture() == hList && !bHeld)
                why << "the list keeps the capture with the button up; ";
        }

        // At rest the parent knows the selection: the last LBN_SELCHANGE it received names it.
        ScanCommands();
        if (!bHeld && !list.Captured() && list.DragIndex() == -1 && bHeard && nHeardSel != nSel)
            why << "at rest the list selects " << nSel << ", the parent last heard of " << nHeardSel << "; ";

        for (const std::string& tick : staleTicks)
            why << tick;
        staleTicks.clear();

        if (bPixels && ::IsWindowVisible(dlg.m_hWnd))
        {
            ++stats.nPixelChecks;
            // Every pixel the list box's own fresh paint, but the marker's rows, which are black.
            why << DifferencesFromFreshPaint(hList, list, dlg.recorder, crBlack);
        }

        const std::string strWhy = why.str();
        if (!strWhy.empty())
            violations.push_back(strWhy);
    }

    void InstallFilter()
    {
        failRng.seed(SeedOf(GetParam()) ^ 0x5bd1e995u);
        const bool bFail = GetParam().bFailInserts;
        dlg.recorder.filter = [this, bFail](UINT nMsg, WPARAM wParam, LPARAM, LRESULT* pResult) {
            if (nMsg == WM_TIMER && !bSendingTimer)
            {
                if (wParam == IDT_SCROLL_DOWN || wParam == IDT_SCROLL_UP)
                {
                    ++stats.nRealTicks;
                    // The control has handled the tick already: it came from a timer that
                    // should not run.
                    if (!dlg.m_wndList.Captured() || dlg.m_wndList.ScrollInterval() == 0)
                    {
                        std::ostringstream os;
                        os << "a tick of timer " << wParam << " with "
                           << (dlg.m_wndList.Captured() ? "no scroll interval" : "no drag") << "; ";
                        staleTicks.push_back(os.str());
                    }
                }
                else
                {
                    ++stats.otherTimers[wParam];
                }
            }
            // A drag lets the capture go at its release, before it drops: the drag it drops.
            if (nMsg == WM_CAPTURECHANGED && dlg.m_wndList.DragIndex() != -1 && !dlg.m_wndList.Captured())
            {
                nReleasedDrag = dlg.m_wndList.DragIndex();
                nReleasedDrop = dlg.m_wndList.DropIndex();
            }
            if (nMsg == LB_INSERTSTRING && bFail && failRng() % 100 < 40)
            {
                *pResult = failRng() % 2 ? LB_ERR : LB_ERRSPACE;
                ++nFailedInserts;
                ++stats.nFailedInserts;
                return true;
            }
            return false;
        };
    }

    void Run()
    {
        const unsigned seed = SeedOf(GetParam());
        rng.seed(seed);
        InstallFilter();

        // This run's share of the time that is left for the runs that have not started; a replay
        // of one seed may take all of it, so as to reach the event that failed.
        static int s_nRunsStarted = 0;
        const DWORD dwElapsed = ::GetTickCount() - ProgramStart();
        const DWORD dwLeft = dwElapsed < kTotalBudgetMs ? kTotalBudgetMs - dwElapsed : 0;
        const char* pszReplay = std::getenv("MARLOWICK_SEED");
        const bool bReplay = pszReplay != NULL && *pszReplay != '\0';
        const DWORD dwBudget = bReplay ? dwLeft : dwLeft / static_cast<DWORD>(std::max(kRuns - s_nRunsStarted, 1));
        ++s_nRunsStarted;
        const DWORD dwStart = ::GetTickCount();

        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string strReplay = "MARLOWICK_SEED=" + std::to_string(seed) + " hostile_tests.exe --gtest_filter=" +
                                      std::string(pInfo->test_suite_name()) + "." + pInfo->name();

        std::deque<std::string> history;
        bool bPixelsDue = false;
        int nEvent = 0;
        for (; nEvent < kEventsPerRun; ++nEvent)
        {
            if (::GetTickCount() - dwStart > dwBudget)
                break;
            const Event e = RandomEvent();
            const bool bWasCaptured = dlg.m_wndList.Captured();
            Play(e);
            // A drag that has just ended must have taken its marker with it.
            bPixelsDue = bPixelsDue || (bWasCaptured && !dlg.m_wndList.Captured());
            const bool bPixels = bPixelsDue || nEvent % kPixelEvery == 0;
            Verify(bPixels);
            if (bPixels)
                bPixelsDue = false;
            dlg.recorder.Clear();

            history.push_back("#" + std::to_string(nEvent) + " " + Describe(e) + "  ->  " + State());
            if (history.size() > kHistory)
                history.pop_front();

            if (!violations.empty())
            {
                std::ostringstream os;
                os << "seed " << seed << ", event #" << nEvent << ": ";
                for (const std::string& v : violations)
                    os << v;
                os << "\nreplay: " << strReplay << "\nthe last " << history.size() << " events:\n";
                for (const std::string& h : history)
                    os << "  " << h << "\n";
                ADD_FAILURE() << os.str();
                break;
            }
        }
        stats.nEvents = nEvent;

        // Nothing must outlast the run: no drag, no timer, no capture once the button is up.
        if (violations.empty())
        {
            // A handler still armed would act on the release below, outside any event's account.
            nArmed = -1;
            SendMouse(hList, WM_LBUTTONUP, 0, POINT{ nWidth + 50, nHeight / 2 });
            bHeld = false;
            ::EnableWindow(hList, TRUE);
            PumpMessages(300);
            Verify(true);
            const int nTop = Top();
            const int nSel = Sel();
            PumpMessages(300);
            if (Top() != nTop || Sel() != nSel)
            {
                std::ostringstream os;
                os << "the list at rest changed by itself: top " << nTop << " -> " << Top() << ", selection "
                   << nSel << " -> " << Sel() << "; ";
                violations.push_back(os.str());
            }
            Verify(true);
            for (const std::string& v : violations)
                ADD_FAILURE() << "seed " << seed << ", after the last event: " << v << "\nreplay: " << strReplay;
        }

        std::ostringstream os;
        os << "seed " << seed << ": " << stats.nEvents << " events in " << (::GetTickCount() - dwStart)
           << " ms; drags " << stats.nDrags << ", drops " << stats.nDrops << " (moves " << stats.nMoves
           << ", failed insertions " << stats.nFailedInserts << "), Alt key moves " << stats.nKeyMoves << ", releases outside " << stats.nReleasesOutside
           << ", other endings " << stats.nOtherEndings << ", auto-scrolls " << stats.nScrollArms
           << ", timer ticks " << stats.nRealTicks << ", dialog re-shown " << stats.nReshows
           << ", pixel checks " << stats.nPixelChecks << ", checks at rest " << stats.nIdlePumps
           << ", host edits " << stats.nEdits << ", handlers acting " << stats.nHandlerActs
           << ", dialog made anew " << stats.nRecreated << ", real double-click drags " << stats.nRealDoubleClicks;
        for (const auto& other : stats.otherTimers)
            os << ", list box timer " << other.first << " x" << other.second;
        std::printf("[ hostile  ] %s\n", os.str().c_str());
        RecordProperty("seed", std::to_string(seed));

        // The run exercised what it is for; a failure above has stopped it early.
        if (violations.empty() && stats.nEvents >= 500)
        {
            EXPECT_GT(stats.nDrags, 0);
            EXPECT_GT(stats.nDrops, 0);
            EXPECT_GT(stats.nScrollArms, 0);
        }
    }

    HWND hOK = NULL;
    WNDPROC pfnListBox = NULL;
    int nWidth = 0;
    int nHeight = 0;
    int nItemHeight = 0;
    int nLastBottom = 0;
    bool bShort = false;

    std::mt19937 rng;
    std::mt19937 failRng;
    std::vector<int> expected;      // the order the drops so far must have made
    std::vector<int> refilled;      // the items of the last refill
    int nNextId = 0;                // the next new item is "Item <nNextId>"
    int nArmed = -1;                // the Handler the parent's next LBN_SELCHANGE runs; -1: none
    bool bActed = false;            // a parent handler acted during this event
    bool bRefilled = false;         // the list was refilled during this event
    bool bRealButtonDown = false;   // the real left button is down
    int nReleasedDrag = -2;         // the drag as its release found it; -2: no drag released
    int nReleasedDrop = -1;
    bool bHeld = false;             // the button is down: pressed on the list and not released
    bool bSendingTimer = false;
    int nFailedInserts = 0;
    int nIntervalBefore = 0;
    size_t nScanned = 0;            // commands looked at so far
    bool bHeard = false;            // the parent has received an LBN_SELCHANGE
    int nHeardSel = LB_ERR;         // the selection the last one announced
    std::vector<std::string> violations;
    std::vector<std::string> staleTicks;
    std::vector<ListItem> items;
    Stats stats;
};

TEST_P(HostileRun, InvariantsHoldAfterEveryEvent)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileRun, ::testing::Values(
    RunConfig{ "Long_1", 20260101u, 50, false },
    RunConfig{ "Short_2", 7771u, 6, false },
    RunConfig{ "Long_3", 424242u, 50, false },
    RunConfig{ "Short_4", 31337u, 6, false },
    RunConfig{ "Long_1_FailingInserts", 20260101u, 50, true },
    RunConfig{ "Short_2_FailingInserts", 7771u, 6, true },
    RunConfig{ "Long_3_FailingInserts", 424242u, 50, true },
    RunConfig{ "Short_4_FailingInserts", 31337u, 6, true }),
    [](const ::testing::TestParamInfo<RunConfig>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Short sequences the random runs found, each on its own

class HostileSequence : public ListFixture
{
protected:
    // After the button has come up: the list stays as it is while the queue is pumped.
    void ExpectAtRest()
    {
        const int nTop = TopIndex();
        const int nSel = CurSel();
        PumpMessages(400);
        EXPECT_EQ(TopIndex(), nTop) << "the list scrolls by itself with the button up";
        EXPECT_EQ(CurSel(), nSel) << "the selection wanders with the button up";
        EXPECT_FALSE(dlg.m_wndList.Captured());
        EXPECT_NE(::GetCapture(), hList);
    }

    // The selection named by the last LBN_SELCHANGE the dialog received; LB_ERR if none came.
    int HeardSel() const
    {
        const std::vector<Command> selChanges = SelChangeCommands();
        return selChanges.empty() ? LB_ERR : selChanges.back().nCurSel;
    }
};

// A move that reports the button up while the drag holds the capture must not reach the list
// box's own handling: its drag-select would follow the pointer and, beyond the edge, scroll the
// list on a timer of its own, which no button-up would ever stop once the drag has ended.
TEST_F(HostileSequence, MoveWithoutTheButtonDuringADragStartsNoScrollingOfTheListBoxsOwn)
{
    Down(OnItem(2));
    Move(OnItem(2));
    Move(OnItem(5));
    ASSERT_TRUE(dlg.m_wndList.Captured());
    Move(POINT{ 30, Client().bottom + 30 }, 0);
    EXPECT_EQ(CurSel(), 2) << "the list box's drag-select followed the pointer during the drag";
    Move(OnItem(5));
    Up(OnItem(5));
    ExpectAtRest();
}

// A press that picks nothing starts the list box's own drag-select; above the list it scrolls
// up on a timer of its own. That press never gets its release: a press on an item picks it and
// is dragged and dropped. Nothing of the first press's scrolling may outlive the drop.
TEST_F(HostileSequence, PressWithoutReleaseThenADropLeavesNoScrollingBehind)
{
    SetTopIndex(20);
    Down(POINT{ 30, -20 });
    Move(POINT{ 30, -20 });
    ASSERT_EQ(dlg.m_wndList.DragIndex(), -1);
    Down(OnItem(25));
    Move(OnItem(25));
    Move(OnItem(28));
    Up(OnItem(28));
    ExpectAtRest();
}

// Dragged beside the list and given up there, with Esc or because another window takes the
// capture: the button then comes up over the dialog, not the list. The press selected the dragged
// item; the parent must have heard of it, or its label keeps showing the item selected before.
TEST_F(HostileSequence, DragGivenUpBesideTheListLeavesTheParentKnowingTheSelection)
{
    HWND hOK = ::GetDlgItem(dlg.m_hWnd, IDOK);
    for (bool bEscape : { true, false })
    {
        SCOPED_TRACE(bEscape ? "Esc" : "capture taken by another window");
        SetTopIndex(0);
        Down(OnItem(1));
        Up(OnItem(1));
        ASSERT_EQ(HeardSel(), 1);

        Down(OnItem(5));
        Move(OnItem(5));
        Move(POINT{ Client().right + 30, 40 });
        ASSERT_TRUE(dlg.m_wndList.Captured());
        if (bEscape)
        {
            ::PostMessageA(hList, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            ::PostMessageA(hList, WM_KEYUP, VK_ESCAPE, 0xC0010001);
        }
        else
        {
            ::SetCapture(hOK);
        }
        PumpMessages();
        // The button comes up over the other window, which then lets the capture go.
        ::ReleaseCapture();
        PumpMessages();

        ASSERT_FALSE(dlg.m_wndList.Captured());
        ASSERT_TRUE(::IsWindowVisible(dlg.m_hWnd));
        EXPECT_EQ(Order(), Identity(50));
        EXPECT_EQ(HeardSel(), CurSel()) << "the parent was not told of the selection the press made";
    }
}
