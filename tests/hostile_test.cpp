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
// Further runs throw the same events at two partnered lists side by side, with Alt+Left and
// Alt+Right, drags over the partner and back, and releases over it (see the section at the end).
//
// Each run is seeded; a failure prints the seed, the event index and the events that led up to it.
// Replay one seed with MARLOWICK_SEED=<seed> and --gtest_filter=<the run's name>. Real timer ticks
// are not under the seed's control, so a replay takes the same events but not always the same
// ticks in between.
#include "freshpaint.h"
#include "hostile_test_resource.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <iterator>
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
    bool Replaying()
    {
        const char* pszSeed = std::getenv("MARLOWICK_SEED");
        return pszSeed != NULL && *pszSeed != '\0';
    }

    unsigned SeedOf(unsigned nSeed)
    {
        return Replaying() ? static_cast<unsigned>(std::strtoul(std::getenv("MARLOWICK_SEED"), NULL, 0)) : nSeed;
    }

    DWORD ProgramStart()
    {
        static const DWORD dwStart = ::GetTickCount();
        return dwStart;
    }

    // A run's share of the time that is left of dwTotal since dwSince for the nRuns - nStarted
    // runs that have not started; a replay of one seed may take all of it, so as to reach the
    // event that failed.
    DWORD ShareOfBudget(DWORD dwSince, DWORD dwTotal, int nRuns, int& nStarted)
    {
        const DWORD dwElapsed = ::GetTickCount() - dwSince;
        const DWORD dwLeft = dwElapsed < dwTotal ? dwTotal - dwElapsed : 0;
        const DWORD dwShare = Replaying() ? dwLeft : dwLeft / static_cast<DWORD>(std::max(nRuns - nStarted, 1));
        ++nStarted;
        return dwShare;
    }

    // How to replay the running test with its seed.
    std::string ReplayCommand(unsigned seed)
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        return "MARLOWICK_SEED=" + std::to_string(seed) + " hostile_tests.exe --gtest_filter=" +
               std::string(pInfo->test_suite_name()) + "." + pInfo->name();
    }

    // The report of a run stopped by a violation: the seed, the event, what went wrong, how to
    // replay it and the events that led up to it.
    std::string FailureReport(unsigned seed, int nEvent, const std::vector<std::string>& violations,
                              const std::string& strReplay, const std::deque<std::string>& history)
    {
        std::ostringstream os;
        os << "seed " << seed << ", event #" << nEvent << ": ";
        for (const std::string& v : violations)
            os << v;
        os << "\nreplay: " << strReplay << "\nthe last " << history.size() << " events:\n";
        for (const std::string& h : history)
            os << "  " << h << "\n";
        return os.str();
    }

    // Where a list's items end, for aiming points at it.
    struct ListGeometry
    {
        int nWidth;
        int nHeight;
        int nItemHeight;
        int nLastBottom;   // the last item's bottom edge; 0 if the list is empty
        bool bShort;       // there is room below the last item
    };

    // The seeded random choices of a run, and the points it aims at a list.
    class Dice
    {
    public:
        unsigned Rand(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(rng() % n); }
        int Range(int lo, int hi) { return lo + static_cast<int>(Rand(static_cast<unsigned>(hi - lo + 1))); }
        bool Chance(unsigned nPercent) { return Rand(100) < nPercent; }

        // A point in the list's client coordinates; what it was aimed at goes to where.
        POINT RandomPoint(const ListGeometry& g, const char*& where)
        {
            const int nWidth = g.nWidth;
            const int nHeight = g.nHeight;
            const int nItemHeight = g.nItemHeight;
            const int nLastBottom = g.nLastBottom;
            const bool bShort = g.bShort;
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

        // A point on an item or, in a short list, below the last one: where a drag goes on.
        POINT PointInside(const ListGeometry& g, const char*& where)
        {
            const int nWidth = g.nWidth;
            const int nHeight = g.nHeight;
            const int nLastBottom = g.nLastBottom;
            const bool bShort = g.bShort;
            const int nItemsBottom = bShort ? nLastBottom : nHeight;
            if (bShort && Chance(25))
            {
                where = "below the last item";
                return POINT{ Range(1, nWidth - 2), Range(nLastBottom, nHeight - 1) };
            }
            where = "on an item";
            return POINT{ Range(1, nWidth - 2), Range(0, nItemsBottom - 1) };
        }

        std::mt19937 rng;
    };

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
        Insert, Add, Delete, Reset, SetCount, ArmHandler, RealDoubleClick,
        // Thrown at partnered lists only.
        Hide, Show, Repartner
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
        int nList = 0;           // partnered lists: the list it acts on, or whose client coordinates pt
                                 // are in (0 left, 1 right, 2 the dialog)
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
        case VK_LEFT: return "VK_LEFT";
        case VK_RIGHT: return "VK_RIGHT";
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
        case Kind::Hide: os << "ShowWindow(list, SW_HIDE)"; break;
        case Kind::Show: os << "ShowWindow(list, SW_SHOW)"; break;
        case Kind::Repartner:
        {
            static const char* const changes[] = { "RemovePartner", "left AddPartner(right, one way)",
                                                   "right AddPartner(left, one way)", "AddPartner both ways" };
            os << changes[e.wParam % 4];
            break;
        }
        }
        return os.str();
    }

    // The events that go to one list as they stand, alike in every run; others do nothing here.
    // bSendingTimer is set while a WM_TIMER of the run's own is in the list's hands.
    void PlayOnList(const Event& e, HWND hList, HWND hOK, bool& bSendingTimer)
    {
        switch (e.kind)
        {
        case Kind::Timer:
            bSendingTimer = true;
            ::SendMessageA(hList, WM_TIMER, e.wParam, 0);
            bSendingTimer = false;
            break;
        case Kind::StealCapture: ::SetCapture(hOK); break;
        case Kind::ReleaseCapture: ::ReleaseCapture(); break;
        case Kind::FocusAway: ::SetFocus(hOK); break;
        case Kind::FocusBack: ::SetFocus(hList); break;
        case Kind::Disable: ::EnableWindow(hList, FALSE); break;
        case Kind::Enable: ::EnableWindow(hList, TRUE); break;
        case Kind::Hide: ::ShowWindow(hList, SW_HIDE); break;
        case Kind::Show: ::ShowWindow(hList, SW_SHOW); break;
        case Kind::VScroll: ::SendMessageA(hList, WM_VSCROLL, e.wParam, 0); break;
        case Kind::CancelMode: ::SendMessageA(hList, WM_CANCELMODE, 0, 0); break;
        default: break;
        }
    }

    // Whether the dialog heard IDCANCEL since the nFrom-th command.
    bool CancelledSince(const std::vector<Command>& commands, size_t nFrom)
    {
        for (size_t i = nFrom; i < commands.size(); ++i)
        {
            if (LOWORD(commands[i].wParam) == IDCANCEL)
                return true;
        }
        return false;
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

class HostileRun : public ListFixture, public ::testing::WithParamInterface<RunConfig>, protected Dice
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

    ListGeometry Geometry() const { return ListGeometry{ nWidth, nHeight, nItemHeight, nLastBottom, bShort }; }
    POINT RandomPoint(const char*& where) { return Dice::RandomPoint(Geometry(), where); }
    POINT PointInside(const char*& where) { return Dice::PointInside(Geometry(), where); }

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
        case Kind::Escape:
            ::PostMessageA(hList, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            ::PostMessageA(hList, WM_KEYUP, VK_ESCAPE, 0xC0010001);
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
        default:
            PlayOnList(e, hList, hOK, bSendingTimer);
            break;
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
            if (CancelledSince(dlg.commands, nCommands) || bDialogClosed)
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
            why << DifferencesFromFreshPaint(hList, list, dlg.recorder, crBlack, FormOfPointer());
        }

        const std::string strWhy = why.str();
        if (!strWhy.empty())
            violations.push_back(strWhy);
    }

    void InstallFilter()
    {
        failRng.seed(SeedOf(GetParam().seed) ^ 0x5bd1e995u);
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
        const unsigned seed = SeedOf(GetParam().seed);
        rng.seed(seed);
        InstallFilter();

        static int s_nRunsStarted = 0;
        const DWORD dwBudget = ShareOfBudget(ProgramStart(), kTotalBudgetMs, kRuns, s_nRunsStarted);
        const DWORD dwStart = ::GetTickCount();
        const std::string strReplay = ReplayCommand(seed);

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
                ADD_FAILURE() << FailureReport(seed, nEvent, violations, strReplay, history);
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

// ---------------------------------------------------------------------------------------------
// Two partnered lists side by side: the same events thrown at both of them and at the dialog
// between them, with Alt+Left and Alt+Right, drags that go over the partner and come back,
// releases over it and pointers beyond its top and bottom edges. Mouse input goes where the
// system sends it: to the window holding the capture, else to the window under the pointer.
// Whatever happens, the items across both lists stay the ones the drops, the transfers and the
// host's own edits made, and no capture, timer or marker outlasts its drag.

namespace
{
    const int kPartnerEventsPerRun = 2000;
    const DWORD kPartnerBudgetMs = 44000;
    const int kPartnerRuns = 4;

    enum class Partnership
    {
        BothWays,
        LeftGivesOnly,   // the right list gives nothing back
        Changing         // both ways at first; removed and added again, either way, in between
    };

    struct PartnerConfig
    {
        const char* name;
        unsigned seed;
        int nLeft;    // items of the left list at the start
        int nRight;
        Partnership partnership;
        bool bFailInserts;   // both list boxes fail some LB_INSERTSTRING
    };

    void PrintTo(const PartnerConfig& config, std::ostream* os)
    {
        static const char* const partnerships[] = { "both ways", "left to right only", "changing" };
        *os << config.name << " (seed " << config.seed << ", " << config.nLeft << " + " << config.nRight
            << " items, " << partnerships[static_cast<int>(config.partnership)]
            << (config.bFailInserts ? ", failing insertions)" : ")");
    }

    const char* const kListName[] = { "left", "right", "dialog" };

    // A dialog with two lists like the program's, each with a recorder under its control, and a
    // record of every command; nCurSel is the selection of the list that sent it.
    class CPartnerHostDlg : public CDialog
    {
    public:
        CPartnerHostDlg() : CDialog(IDD_PARTNER_DIALOG) {}

        CInspectableListBox lists[2];
        MessageRecorder recorders[2];
        std::vector<Command> commands;
        std::function<void(WPARAM, LPARAM)> onCommand;

    protected:
        void DoDataExchange(CDataExchange* pDX) override
        {
            recorders[0].Install(::GetDlgItem(m_hWnd, IDC_LEFT_LIST));
            recorders[1].Install(::GetDlgItem(m_hWnd, IDC_RIGHT_LIST));
            DDX_Control(pDX, IDC_LEFT_LIST, lists[0]);
            DDX_Control(pDX, IDC_RIGHT_LIST, lists[1]);
        }

        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            int nCurSel = LB_ERR;
            for (const CInspectableListBox& list : lists)
            {
                if (list.m_hWnd != NULL && reinterpret_cast<LPARAM>(list.m_hWnd) == lParam)
                    nCurSel = static_cast<int>(::SendMessageA(list.m_hWnd, LB_GETCURSEL, 0, 0));
            }
            commands.push_back(Command{ wParam, lParam, nCurSel });
            if (onCommand)
                onCommand(wParam, lParam);
            return CDialog::OnCommand(wParam, lParam);
        }
    };

    // What the parent's handler of the next LBN_SELCHANGE does, to the list that sent it or to
    // the other one.
    enum class PartnerHandler { FocusAway, Disable, Hide, Refill, EndDialog, DestroyDialog, Unpartner, Count };

    const char* PartnerHandlerName(WPARAM nHandler)
    {
        static const char* const names[] = { "moves the focus", "disables", "hides", "refills", "ends the dialog",
                                             "destroys the dialog", "ends the partnership" };
        return nHandler < static_cast<WPARAM>(PartnerHandler::Count) ? names[nHandler] : "?";
    }

    struct PartnerStats
    {
        int nEvents = 0;
        int nDrags = 0;             // drags that took the capture
        int nOverPartner = 0;       // moves of a drag that ended over the partner's client area
        int nBackFromPartner = 0;   // drags that went over the partner and came back over their own list
        int nDrops = 0;             // releases over the dragged item's own list
        int nMoves = 0;             // of them, drops that moved an item
        int nTransfers = 0;         // releases over the partner that carried the item there
        int nKeyTransfers = 0;      // Alt+Left and Alt+Right that carried an item
        int nKeyMoves = 0;          // Alt+Up and Alt+Down that moved an item
        int nFailedInserts = 0;
        int nCancels = 0;           // releases over neither list
        int nOtherEndings = 0;      // Esc, focus, capture, ...
        int nScrollArms = 0;
        int nRealTicks = 0;
        int nReshows = 0;
        int nPixelChecks = 0;
        int nIdlePumps = 0;
        int nEdits = 0;
        int nHandlerActs = 0;
        int nRecreated = 0;
        int nRepartners = 0;
        std::map<WPARAM, int> otherTimers;
    };
}

class PartnerRun : public ::testing::TestWithParam<PartnerConfig>, protected Dice
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        ASSERT_TRUE(::GetClassInfoA(NULL, "LISTBOX", &wc));
        pfnListBox = wc.lpfnWndProc;
        Open();
        dlg.onCommand = [this](WPARAM wParam, LPARAM lParam) { OnParentCommand(wParam, lParam); };
    }

    void TearDown() override
    {
        for (MessageRecorder& recorder : dlg.recorders)
            recorder.filter = nullptr;
        dlg.onCommand = nullptr;
        if (dlg.m_hWnd != NULL)
            dlg.DestroyWindow();
        PumpMessages();
    }

    // The dialog made (anew), both lists filled with new items and partnered as the run says.
    void Open()
    {
        // The real pointer stays away from the dialog: its moves would reach the lists as input.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(dlg.Create(IDD_PARTNER_DIALOG));
        hOK = ::GetDlgItem(dlg.m_hWnd, IDOK);
        ASSERT_NE(hOK, static_cast<HWND>(NULL));
        for (int i = 0; i < 2; ++i)
        {
            hLists[i] = dlg.lists[i].m_hWnd;
            ASSERT_NE(hLists[i], static_cast<HWND>(NULL));
            expected[i].clear();
            for (int n = 0; n < InitialCount(i); ++n)
                expected[i].push_back(AddItem(i));
        }
        dlg.lists[0].RemovePartner(dlg.lists[1]);
        const bool bOneWay = GetParam().partnership == Partnership::LeftGivesOnly;
        ASSERT_TRUE(dlg.lists[0].AddPartner(dlg.lists[1], bOneWay ? FALSE : TRUE));
        gives[0] = true;
        gives[1] = !bOneWay;
        ::SetForegroundWindow(dlg.m_hWnd);
        ::UpdateWindow(dlg.m_hWnd);
        PumpMessages(50);
        for (int i = 0; i < 2; ++i)
        {
            dlg.recorders[i].Clear();
            Measure(i);
            bHeard[i] = false;
        }
        dlg.commands.clear();
        nScanned = 0;
        bHeld = false;
        bWasOverPartner = false;
    }

    int InitialCount(int i) const { return i == 0 ? GetParam().nLeft : GetParam().nRight; }

    // A new item at the end of list i, through its window as a parent adds one; its id.
    int AddItem(int i)
    {
        const int nId = nNextId++;
        const LRESULT nIndex = ::SendMessageA(hLists[i], LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Name(nId).c_str()));
        ::SendMessageA(hLists[i], LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + nId);
        return nId;
    }

    static std::string Name(int nId) { return "Item " + std::to_string(nId); }

    void Refill(int i)
    {
        ::SendMessageA(hLists[i], LB_RESETCONTENT, 0, 0);
        refilled[i].clear();
        for (int n = 0; n < InitialCount(i); ++n)
            refilled[i].push_back(AddItem(i));
        bRefilled[i] = true;
        ++stats.nEdits;
    }

    LRESULT Ask(int i, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::CallWindowProcA(pfnListBox, hLists[i], nMsg, wParam, lParam);
    }
    int Sel(int i) const { return static_cast<int>(Ask(i, LB_GETCURSEL)); }
    int Top(int i) const { return static_cast<int>(Ask(i, LB_GETTOPINDEX)); }
    int Count(int i) const { return static_cast<int>(Ask(i, LB_GETCOUNT)); }

    // The ids of list i's items in order; the names and data checked on the way.
    std::vector<int> ReadIds(int i, std::ostringstream& why) const
    {
        std::vector<int> ids;
        const int nCount = Count(i);
        for (int n = 0; n < nCount; ++n)
        {
            char sz[64] = "";
            const LRESULT nLength = Ask(i, LB_GETTEXTLEN, static_cast<WPARAM>(n));
            if (nLength >= 0 && nLength < static_cast<LRESULT>(sizeof(sz)))
                Ask(i, LB_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(sz));
            const std::string text = sz;
            const DWORD_PTR data = static_cast<DWORD_PTR>(Ask(i, LB_GETITEMDATA, static_cast<WPARAM>(n)));
            const int nId = text.compare(0, 5, "Item ") == 0 ? std::atoi(text.c_str() + 5) : -1;
            if (nId < 1 || nId >= nNextId || text != Name(nId))
                why << "a stranger in the " << kListName[i] << " list: \"" << text << "\"; ";
            else if (data != static_cast<DWORD_PTR>(1000 + nId))
                why << "\"" << text << "\" in the " << kListName[i] << " list carries the data " << data << "; ";
            ids.push_back(nId);
        }
        return ids;
    }

    void Measure(int i)
    {
        RECT rect;
        ::GetClientRect(hLists[i], &rect);
        ListGeometry& g = geometry[i];
        g.nWidth = rect.right;
        g.nHeight = rect.bottom;
        g.nItemHeight = std::max(static_cast<int>(Ask(i, LB_GETITEMHEIGHT)), 1);
        RECT rectLast = { 0, 0, 0, 0 };
        const int nCount = Count(i);
        g.nLastBottom = nCount > 0 && Ask(i, LB_GETITEMRECT, static_cast<WPARAM>(nCount - 1),
                                          reinterpret_cast<LPARAM>(&rectLast)) != LB_ERR ? rectLast.bottom : 0;
        g.bShort = g.nLastBottom > 0 && g.nLastBottom < g.nHeight - 2;
    }

    int ListOf(HWND hWnd) const
    {
        return hWnd == NULL ? -1 : hWnd == hLists[0] ? 0 : hWnd == hLists[1] ? 1 : -1;
    }
    // The list whose drag holds the capture; -1: none.
    int Dragger() const
    {
        for (int i = 0; i < 2; ++i)
        {
            if (dlg.lists[i].Captured() && dlg.lists[i].DragIndex() != -1)
                return i;
        }
        return -1;
    }
    bool AnyPick() const { return dlg.lists[0].DragIndex() != -1 || dlg.lists[1].DragIndex() != -1; }
    bool AnyCaptured() const { return dlg.lists[0].Captured() || dlg.lists[1].Captured(); }

    HWND Window(int nList) const { return nList < 2 ? hLists[nList] : dlg.m_hWnd; }
    RECT WindowRectInDialog(int i) const
    {
        RECT rect;
        ::GetWindowRect(hLists[i], &rect);
        ::MapWindowPoints(NULL, dlg.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    bool InClient(int i, POINT pt) const
    {
        RECT rect;
        ::GetClientRect(hLists[i], &rect);
        return ::PtInRect(&rect, pt) != FALSE;
    }
    // Whether list i takes an item from its partner now.
    bool Takes(int i) const { return ::IsWindowVisible(hLists[i]) && ::IsWindowEnabled(hLists[i]); }

    // Where a mouse message at a screen point goes: the window holding the capture, else the
    // window of the dialog under the point; NULL for a point over no window of the dialog.
    HWND Route(POINT ptScreen) const
    {
        const HWND hCapture = ::GetCapture();
        if (hCapture != NULL)
            return hCapture;
        const HWND hUnder = ::WindowFromPoint(ptScreen);
        return hUnder == dlg.m_hWnd || ::IsChild(dlg.m_hWnd, hUnder) ? hUnder : NULL;
    }
    // Keys go to the list with the focus, if one has it.
    HWND KeyTarget(int nList) const
    {
        const HWND hFocus = ::GetFocus();
        return ListOf(hFocus) != -1 ? hFocus : hLists[nList % 2];
    }

    std::string WindowName(HWND hWnd) const
    {
        if (hWnd == NULL)
            return "none";
        if (ListOf(hWnd) != -1)
            return kListName[ListOf(hWnd)];
        return hWnd == hOK ? "OK" : hWnd == dlg.m_hWnd ? "dialog" : "other";
    }

    // A point just beyond list i's top or bottom edge, within its width.
    POINT BeyondEdge(int i, const char*& where)
    {
        const ListGeometry& g = geometry[i];
        const int x = Range(1, g.nWidth - 2);
        if (Chance(50))
        {
            where = "just above the top edge";
            return POINT{ x, -Range(1, 2 * g.nItemHeight) };
        }
        where = "just below the bottom edge";
        return POINT{ x, g.nHeight + Range(0, 2 * g.nItemHeight) };
    }

    // A point for a mouse message: on or around either list, beyond their edges, or in the gap
    // between them.
    void AimMouse(Event& e)
    {
        const unsigned r = Rand(100);
        if (r < 8)
        {
            const RECT rectLeft = WindowRectInDialog(0);
            const RECT rectRight = WindowRectInDialog(1);
            e.nList = 2;
            e.where = "between the lists";
            e.pt = POINT{ Range(rectLeft.right, rectRight.left - 1), Range(rectLeft.top - 10, rectLeft.bottom + 10) };
        }
        else if (r < 20)
        {
            e.nList = static_cast<int>(Rand(2));
            e.pt = BeyondEdge(e.nList, e.where);
        }
        else
        {
            e.nList = static_cast<int>(Rand(2));
            e.pt = RandomPoint(geometry[e.nList], e.where);
        }
    }

    Event RandomEvent()
    {
        Event e;
        const int nDragger = Dragger();
        if (nDragger != -1 && dlg.lists[nDragger].ScrollInterval() != 0 && Chance(25))
        {
            e.kind = Kind::Pump;
            e.dwMs = Rand(31);
            return e;
        }
        // A gesture under way goes on now and then: over its own list, over the partner, beyond
        // the partner's edges, anywhere.
        const int nPicker = dlg.lists[0].DragIndex() != -1 ? 0 : dlg.lists[1].DragIndex() != -1 ? 1 : -1;
        if (nPicker != -1 && Chance(dlg.lists[nPicker].Captured() ? 50 : 40))
        {
            e.kind = dlg.lists[nPicker].Captured() && Chance(35) ? Kind::Up : Kind::Move;
            e.nFlags = e.kind == Kind::Move ? MK_LBUTTON : 0;
            // Releases go over the partner more often than moves do.
            const unsigned r = Rand(100);
            if (r < (e.kind == Kind::Up ? 25u : 40u))
            {
                e.nList = nPicker;
                e.pt = PointInside(geometry[nPicker], e.where);
            }
            else if (r < 75)
            {
                e.nList = 1 - nPicker;
                e.pt = PointInside(geometry[1 - nPicker], e.where);
            }
            else if (r < 85)
            {
                e.nList = 1 - nPicker;
                e.pt = BeyondEdge(1 - nPicker, e.where);
            }
            else
            {
                AimMouse(e);
            }
            return e;
        }

        e.nList = static_cast<int>(Rand(2));
        unsigned r = Rand(1000);
        const auto take = [&r](unsigned nWeight) {
            if (r < nWeight)
                return true;
            r -= nWeight;
            return false;
        };
        if (take(140))
        {
            // Most presses aim at an item, to pick it.
            e.kind = Kind::Down;
            if (Chance(60))
                e.pt = PointInside(geometry[e.nList], e.where);
            else
                AimMouse(e);
        }
        else if (take(10))
        {
            e.kind = Kind::DblClk;
            AimMouse(e);
        }
        else if (take(70))
        {
            e.kind = Kind::Up;
            AimMouse(e);
        }
        else if (take(250))
        {
            e.kind = Kind::Move;
            e.nFlags = Chance(85) ? MK_LBUTTON : 0;
            AimMouse(e);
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
        else if (take(25))
            e.kind = Kind::FocusBack;
        else if (take(20))
            e.kind = Kind::Escape;
        else if (take(10))
            e.kind = Kind::Disable;
        else if (take(25))
            e.kind = Kind::Enable;
        else if (take(8))
            e.kind = Kind::Hide;
        else if (take(25))
            e.kind = Kind::Show;
        else if (take(50))
        {
            static const WORD codes[] = { SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN,
                                          SB_THUMBPOSITION, SB_THUMBTRACK, SB_TOP, SB_BOTTOM,
                                          SB_ENDSCROLL };
            e.kind = Kind::VScroll;
            e.wParam = MAKEWPARAM(codes[Rand(9)], static_cast<WORD>(Range(0, Count(e.nList))));
        }
        else if (take(40))
        {
            static const WPARAM keys[] = { VK_DOWN, VK_UP, VK_NEXT, VK_PRIOR, VK_HOME, VK_END };
            e.kind = Kind::Key;
            e.wParam = keys[Rand(6)];
        }
        else if (take(25))
        {
            e.kind = Kind::AltKey;
            e.wParam = Chance(50) ? VK_UP : VK_DOWN;
        }
        else if (take(45))
        {
            e.kind = Kind::AltKey;
            e.wParam = Chance(50) ? VK_LEFT : VK_RIGHT;
        }
        else if (take(30))
        {
            // Edits keep each list within a few items of its first length.
            const int nCount = Count(e.nList);
            const int nItems = InitialCount(e.nList);
            const unsigned k = Rand(20);
            if (k < 7 && nCount < nItems + 5)
            {
                e.kind = Kind::Insert;
                e.wParam = static_cast<WPARAM>(Range(-1, nCount));
            }
            else if (k < 10 && nCount < nItems + 5)
                e.kind = Kind::Add;
            else if (k < 17 && nCount > 0 && nCount > nItems - 5)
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
            const unsigned nHandlers = static_cast<unsigned>(PartnerHandler::Count) -
                                       (GetParam().partnership == Partnership::Changing ? 0 : 1);
            e.wParam = Rand(nHandlers);
        }
        else if (take(15) && GetParam().partnership == Partnership::Changing)
        {
            e.kind = Kind::Repartner;
            e.wParam = Rand(4);
        }
        else
            e.kind = Kind::CancelMode;
        return e;
    }

    std::string Describe(const Event& e) const
    {
        std::ostringstream os;
        switch (e.kind)
        {
        case Kind::Down:
        case Kind::DblClk:
        case Kind::Up:
        case Kind::Move:
            os << ::Describe(e) << " of the " << kListName[e.nList];
            break;
        case Kind::Pump:
        case Kind::StealCapture:
        case Kind::ReleaseCapture:
        case Kind::FocusAway:
        case Kind::Repartner:
            os << ::Describe(e);
            break;
        case Kind::ArmHandler:
            os << "the parent's next LBN_SELCHANGE handler " << PartnerHandlerName(e.wParam)
               << (e.nList == 0 ? " (the list that sends it)" : " (the other list)");
            break;
        default:
            os << "[" << kListName[e.nList] << "] " << ::Describe(e);
            break;
        }
        return os.str();
    }

    // The parent's handler of every command: acts once on the LBN_SELCHANGE it was armed for.
    void OnParentCommand(WPARAM wParam, LPARAM lParam)
    {
        const int nFrom = ListOf(reinterpret_cast<HWND>(lParam));
        if (nArmed == -1 || HIWORD(wParam) != LBN_SELCHANGE || nFrom == -1)
            return;
        const PartnerHandler handler = static_cast<PartnerHandler>(nArmed);
        const int nOn = nArmedOn == 0 ? nFrom : 1 - nFrom;
        nArmed = -1;
        bActed = true;
        ++stats.nHandlerActs;
        switch (handler)
        {
        case PartnerHandler::FocusAway: ::SetFocus(hOK); break;
        case PartnerHandler::Disable: ::EnableWindow(hLists[nOn], FALSE); break;
        case PartnerHandler::Hide: ::ShowWindow(hLists[nOn], SW_HIDE); break;
        case PartnerHandler::Refill: Refill(nOn); break;
        case PartnerHandler::EndDialog: dlg.EndDialog(IDOK); break;
        case PartnerHandler::DestroyDialog: dlg.DestroyWindow(); break;
        case PartnerHandler::Unpartner:
            dlg.lists[nOn].RemovePartner(dlg.lists[1 - nOn]);
            gives[0] = gives[1] = false;
            break;
        case PartnerHandler::Count: break;
        }
    }

    void InstallFilters()
    {
        failRng.seed(SeedOf(GetParam().seed) ^ 0x5bd1e995u);
        const bool bFail = GetParam().bFailInserts;
        for (int i = 0; i < 2; ++i)
        {
            dlg.recorders[i].filter = [this, i, bFail](UINT nMsg, WPARAM wParam, LPARAM, LRESULT* pResult) {
                if (nMsg == WM_TIMER && !bSendingTimer)
                {
                    if (wParam == IDT_SCROLL_DOWN || wParam == IDT_SCROLL_UP)
                    {
                        ++stats.nRealTicks;
                        // The control has handled the tick already: with no drag under way,
                        // it came from a timer that should not run.
                        if (Dragger() == -1)
                        {
                            std::ostringstream os;
                            os << "a tick of timer " << wParam << " on the " << kListName[i] << " list with no drag; ";
                            staleTicks.push_back(os.str());
                        }
                    }
                    else
                    {
                        ++stats.otherTimers[wParam];
                    }
                }
                // A drag lets the capture go at its release, before it drops: the drag it drops.
                if (nMsg == WM_CAPTURECHANGED && dlg.lists[i].DragIndex() != -1 && !dlg.lists[i].Captured())
                {
                    nReleasedDrag[i] = dlg.lists[i].DragIndex();
                    nReleasedDrop[i] = dlg.lists[i].DropIndex();
                }
                if (nMsg == LB_INSERTSTRING && bFail && failRng() % 100 < 40)
                {
                    *pResult = failRng() % 2 ? LB_ERR : LB_ERRSPACE;
                    ++nFailedInserts[i];
                    ++stats.nFailedInserts;
                    return true;
                }
                return false;
            };
        }
    }

    // The LBN_SELCHANGE senders since command nFrom (0 left, 1 right), in order.
    std::vector<int> SelChangeSenders(size_t nFrom) const
    {
        std::vector<int> senders;
        for (size_t n = nFrom; n < dlg.commands.size(); ++n)
        {
            const Command& c = dlg.commands[n];
            const int nList = ListOf(reinterpret_cast<HWND>(c.lParam));
            if (HIWORD(c.wParam) == LBN_SELCHANGE && nList != -1)
                senders.push_back(nList);
        }
        return senders;
    }

    static std::string Names(const std::vector<int>& senders)
    {
        std::string names = "[";
        for (size_t n = 0; n < senders.size(); ++n)
            names += std::string(n ? ", " : "") + kListName[senders[n]];
        return names + "]";
    }

    // The LBN_SELCHANGE sent since command nFrom: exactly these senders in this order, each
    // naming the selection its list has now.
    void CheckAnnouncements(size_t nFrom, const std::vector<int>& want, const char* pszWhat, std::ostringstream& why) const
    {
        const std::vector<int> senders = SelChangeSenders(nFrom);
        if (senders != want)
            why << pszWhat << ": LBN_SELCHANGE from " << Names(senders) << ", not " << Names(want) << "; ";
        for (size_t n = nFrom; n < dlg.commands.size(); ++n)
        {
            const Command& c = dlg.commands[n];
            const int nList = ListOf(reinterpret_cast<HWND>(c.lParam));
            if (HIWORD(c.wParam) == LBN_SELCHANGE && nList != -1 && c.nCurSel != Sel(nList))
                why << pszWhat << ": the " << kListName[nList] << " list announced the selection " << c.nCurSel
                    << ", which is now " << Sel(nList) << "; ";
        }
    }

    void ScanCommands()
    {
        for (; nScanned < dlg.commands.size(); ++nScanned)
        {
            const Command& c = dlg.commands[nScanned];
            const int nList = ListOf(reinterpret_cast<HWND>(c.lParam));
            if (HIWORD(c.wParam) == LBN_SELCHANGE && nList != -1)
            {
                bHeard[nList] = true;
                nHeardSel[nList] = c.nCurSel;
            }
        }
    }

    std::string State() const
    {
        std::ostringstream os;
        for (int i = 0; i < 2; ++i)
        {
            const CInspectableListBox& list = dlg.lists[i];
            os << kListName[i] << ": captured " << list.Captured() << " drag " << list.DragIndex() << " drop "
               << list.DropIndex() << " interval " << list.ScrollInterval() << " top " << Top(i) << " sel " << Sel(i)
               << " count " << Count(i) << (::IsWindowEnabled(hLists[i]) ? "" : " disabled")
               << (::IsWindowVisible(hLists[i]) ? "" : " hidden") << (gives[i] ? " gives" : "") << "; ";
        }
        os << "capture " << WindowName(::GetCapture()) << " focus " << WindowName(::GetFocus()) << (bHeld ? " held" : "");
        return os.str();
    }

    // Sends or posts the event where it goes and pumps what it left in the queue; then checks
    // what belongs to the event itself: what it did to the items of both lists, to the drag
    // under way, to the notifications.
    void Play(const Event& e)
    {
        const int nDragger = Dragger();
        const HWND hFocusBefore = ::GetFocus();
        const HWND hCaptureBefore = ::GetCapture();
        const size_t nCommands = dlg.commands.size();
        int anFailedBefore[2];
        int anSelBefore[2];
        int anTopBefore[2];
        int anPickBefore[2];
        // The partnership and whether each list takes items, as the event finds them: a handler
        // may change both in the middle of it.
        bool abGave[2];
        bool abTook[2];
        for (int i = 0; i < 2; ++i)
        {
            abGave[i] = gives[i];
            abTook[i] = Takes(i);
            anFailedBefore[i] = nFailedInserts[i];
            anSelBefore[i] = Sel(i);
            anTopBefore[i] = Top(i);
            anPickBefore[i] = dlg.lists[i].DragIndex();
            bRefilled[i] = false;
            nReleasedDrag[i] = -2;
        }
        const bool bWasIdle = !bHeld && !AnyCaptured() && !AnyPick();
        bActed = false;
        strRoute.clear();
        std::ostringstream why;

        // The predicted items: the host's edits of this event go in as the list box answers them.
        std::vector<int> predicted[2] = { expected[0], expected[1] };
        HWND hTo = NULL;
        POINT ptTo = { 0, 0 };
        bool bOverPartner = false;   // a release of the drag over the partner's client area, which takes items
        int nAim = -1;               // the partner's item under that release, read before it
        bool bAimOutside = true;
        int nKeyList = -1;

        switch (e.kind)
        {
        case Kind::Down:
        case Kind::DblClk:
        case Kind::Up:
        case Kind::Move:
        {
            POINT ptScreen = e.pt;
            ::ClientToScreen(Window(e.nList), &ptScreen);
            hTo = Route(ptScreen);
            if (e.kind == Kind::Up && nDragger != -1)
            {
                const int nT = 1 - nDragger;
                POINT ptPartner = ptScreen;
                ::ScreenToClient(hLists[nT], &ptPartner);
                bOverPartner = abGave[nDragger] && abTook[nT] && ::WindowFromPoint(ptScreen) == hLists[nT] &&
                               InClient(nT, ptPartner);
                const LRESULT lAim = Ask(nT, LB_ITEMFROMPOINT, 0, MAKELPARAM(ptPartner.x, ptPartner.y));
                nAim = static_cast<int>(LOWORD(lAim));
                bAimOutside = HIWORD(lAim) != 0 || Count(nT) == 0;
            }
            if (e.kind == Kind::Down || e.kind == Kind::DblClk)
                bHeld = true;
            if (e.kind == Kind::Up)
                bHeld = false;
            if (hTo != NULL)
            {
                ptTo = ptScreen;
                ::ScreenToClient(hTo, &ptTo);
                static const UINT messages[] = { WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_MOUSEMOVE };
                const UINT nMsg = messages[e.kind == Kind::Down ? 0 : e.kind == Kind::DblClk ? 1 : e.kind == Kind::Up ? 2 : 3];
                const UINT nFlags = e.kind == Kind::Up ? 0 : e.kind == Kind::Move ? e.nFlags : MK_LBUTTON;
                SendMouse(hTo, nMsg, nFlags, ptTo);
                // The button comes up over another window that holds the capture: it lets it go.
                if (e.kind == Kind::Up && ListOf(hTo) == -1 && ::GetCapture() == hTo)
                    ::ReleaseCapture();
            }
            strRoute = " to " + WindowName(hTo) + (hTo != NULL ? " " + ::Describe(ptTo) : std::string());
            break;
        }
        case Kind::Escape:
        {
            const HWND hKey = KeyTarget(e.nList);
            ::PostMessageA(hKey, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            ::PostMessageA(hKey, WM_KEYUP, VK_ESCAPE, 0xC0010001);
            nKeyList = ListOf(hKey);
            strRoute = " to " + WindowName(hKey);
            break;
        }
        case Kind::Key:
        {
            const HWND hKey = KeyTarget(e.nList);
            ::PostMessageA(hKey, WM_KEYDOWN, e.wParam, 0x00010001);
            ::PostMessageA(hKey, WM_KEYUP, e.wParam, 0xC0010001);
            strRoute = " to " + WindowName(hKey);
            break;
        }
        case Kind::AltKey:
        {
            // Alt held, an extended key: as the keyboard makes Alt+arrow.
            const HWND hKey = KeyTarget(e.nList);
            nKeyList = ListOf(hKey);
            ::SendMessageA(hKey, WM_SYSKEYDOWN, e.wParam, 0x21480001);
            ::SendMessageA(hKey, WM_SYSKEYUP, e.wParam, 0xE1480001);
            strRoute = " to " + WindowName(hKey);
            break;
        }
        case Kind::Insert:
        case Kind::Add:
        {
            const int nId = nNextId++;
            const LRESULT nIndex = e.kind == Kind::Add
                ? ::SendMessageA(hLists[e.nList], LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Name(nId).c_str()))
                : ::SendMessageA(hLists[e.nList], LB_INSERTSTRING, e.wParam, reinterpret_cast<LPARAM>(Name(nId).c_str()));
            std::vector<int>& list = predicted[e.nList];
            if (nIndex >= 0 && nIndex <= static_cast<LRESULT>(list.size()))
            {
                ::SendMessageA(hLists[e.nList], LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + nId);
                list.insert(list.begin() + nIndex, nId);
                ++stats.nEdits;
            }
            break;
        }
        case Kind::Delete:
        {
            std::vector<int>& list = predicted[e.nList];
            if (::SendMessageA(hLists[e.nList], LB_DELETESTRING, e.wParam, 0) != LB_ERR && e.wParam < list.size())
            {
                list.erase(list.begin() + static_cast<ptrdiff_t>(e.wParam));
                ++stats.nEdits;
            }
            break;
        }
        case Kind::Reset:
            Refill(e.nList);
            break;
        case Kind::SetCount:
            ::SendMessageA(hLists[e.nList], LB_SETCOUNT, 3, 0);
            break;
        case Kind::ArmHandler:
            nArmed = static_cast<int>(e.wParam);
            nArmedOn = e.nList;
            break;
        case Kind::Repartner:
        {
            CInspectableListBox& left = dlg.lists[0];
            CInspectableListBox& right = dlg.lists[1];
            switch (e.wParam)
            {
            case 0:
                dlg.lists[e.nList].RemovePartner(dlg.lists[1 - e.nList]);
                gives[0] = gives[1] = false;
                break;
            case 1:
                EXPECT_TRUE(left.AddPartner(right, FALSE));
                gives[0] = true;
                break;
            case 2:
                EXPECT_TRUE(right.AddPartner(left, FALSE));
                gives[1] = true;
                break;
            default:
                EXPECT_TRUE(left.AddPartner(right, TRUE));
                gives[0] = gives[1] = true;
                break;
            }
            ++stats.nRepartners;
            break;
        }
        case Kind::RealDoubleClick:
            break;
        default:
            PlayOnList(e, hLists[e.nList], hOK, bSendingTimer);
            break;
        }
        PumpMessages(e.dwMs);

        if (!::IsWindow(hLists[0]))
        {
            // A handler destroyed the dialog: it comes back new, with lists of its own.
            ++stats.nRecreated;
            Open();
            return;
        }

        const bool bEdit = e.kind == Kind::Insert || e.kind == Kind::Add || e.kind == Kind::Delete ||
                           e.kind == Kind::Reset || e.kind == Kind::SetCount;
        if (bEdit && !dlg.lists[e.nList].Captured())
        {
            // The parent repaints a list it edited (a list box repaints no row when an item
            // above its top row comes or goes); during its own drag the control does.
            ::InvalidateRect(hLists[e.nList], NULL, TRUE);
            ::UpdateWindow(hLists[e.nList]);
        }
        if (bActed || bEdit)
        {
            // The parent changed a list, or its handler the selection it last heard of.
            bHeard[0] = bHeard[1] = false;
            nScanned = dlg.commands.size();
        }
        const int nTracking = ListOf(hCaptureBefore);
        if (nTracking != -1 && nTracking != nDragger && ::GetCapture() != hCaptureBefore &&
            !(e.kind == Kind::Up && hTo == hCaptureBefore))
        {
            // The list box's own tracking of a press lost its capture to somebody else: the list
            // box announces the press's selection at its button-up only, which now goes
            // elsewhere. That is the list box's way with or without the control.
            bHeard[nTracking] = false;
        }
        const bool bDialogClosed = !::IsWindowVisible(dlg.m_hWnd);
        if (bDialogClosed)
        {
            // Esc without a drag, Enter, or a click on OK: a modeless dialog only hides. It comes
            // back for the next event.
            ++stats.nReshows;
            ::ShowWindow(dlg.m_hWnd, SW_SHOW);
            ::SetForegroundWindow(dlg.m_hWnd);
            PumpMessages();
        }

        // What the event must have done to the items.
        const bool bReleased = e.kind == Kind::Up && nDragger != -1 && hTo == hLists[nDragger] &&
                               nReleasedDrag[nDragger] != -2;
        if (bReleased && InClient(nDragger, ptTo))
        {
            // A release over its own list: the single list's drop.
            const int nS = nDragger;
            const int nD = nReleasedDrag[nS];
            const int nP = nReleasedDrop[nS];
            ++stats.nDrops;
            if (nD != nP && nFailedInserts[nS] == anFailedBefore[nS] && nD >= 0 &&
                nD < static_cast<int>(predicted[nS].size()))
            {
                std::vector<int>& list = predicted[nS];
                const int nItem = list[static_cast<size_t>(nD)];
                list.erase(list.begin() + nD);
                const int nNew = nP == -1 ? static_cast<int>(list.size()) : nP > nD ? nP - 1 : nP;
                list.insert(list.begin() + nNew, nItem);
                ++stats.nMoves;
                if (!bActed && Sel(nS) != nNew)
                    why << "after the drop of " << nD << " in front of " << nP << " the selection is " << Sel(nS)
                        << ", not " << nNew << "; ";
            }
            if (!bActed)
                CheckAnnouncements(nCommands, std::vector<int>{ nS }, "the drop", why);
        }
        else if (bReleased && bOverPartner)
        {
            // A release over the partner: the item goes there, in front of the item under the
            // pointer or at the end, unless the partner's list box refuses it.
            const int nS = nDragger;
            const int nT = 1 - nS;
            const int nD = nReleasedDrag[nS];
            const bool bFailed = nFailedInserts[nT] != anFailedBefore[nT];
            if (!bFailed && nD >= 0 && nD < static_cast<int>(predicted[nS].size()))
            {
                const int nItem = predicted[nS][static_cast<size_t>(nD)];
                predicted[nS].erase(predicted[nS].begin() + nD);
                ++stats.nTransfers;
                if (!bRefilled[nT])
                {
                    const int nCountBefore = static_cast<int>(predicted[nT].size());
                    std::ostringstream ignored;
                    const std::vector<int> now = ReadIds(nT, ignored);
                    const auto it = std::find(now.begin(), now.end(), nItem);
                    const int nAt = it == now.end() ? -1 : static_cast<int>(it - now.begin());
                    const bool bAimed = bAimOutside ? nAt == nCountBefore
                                                    : nAt == nAim || (nAim == nCountBefore - 1 && nAt == nCountBefore);
                    if (nAt == -1 || nAt > nCountBefore)
                        why << Name(nItem) << " did not arrive in the " << kListName[nT] << " list; ";
                    else
                        predicted[nT].insert(predicted[nT].begin() + nAt, nItem);
                    if (nAt != -1 && !bAimed)
                        why << Name(nItem) << " went to " << nAt << " in the " << kListName[nT] << " list, the pointer was on "
                            << (bAimOutside ? std::string("no item") : "item " + std::to_string(nAim)) << "; ";
                    if (nAt != -1 && !bActed && Sel(nT) != nAt)
                        why << "after the transfer the " << kListName[nT] << " list selects " << Sel(nT) << ", not " << nAt << "; ";
                }
                if (!bActed)
                    CheckAnnouncements(nCommands, std::vector<int>{ nT, nS }, "the transfer", why);
            }
            else if (!bActed)
            {
                CheckAnnouncements(nCommands, std::vector<int>{}, "the refused transfer", why);
            }
        }
        else if (bReleased)
        {
            // Over neither list: the drag is cancelled; nothing moves, the partner says nothing.
            ++stats.nCancels;
            const std::vector<int> senders = SelChangeSenders(nCommands);
            if (!bActed && (senders.size() > 1 || std::count(senders.begin(), senders.end(), 1 - nDragger) != 0))
                why << "the cancelled drag: LBN_SELCHANGE from " << Names(senders) << "; ";
        }
        else if (e.kind == Kind::AltKey && nKeyList != -1 && anPickBefore[nKeyList] == -1)
        {
            const int nX = nKeyList;
            const int nFrom = anSelBefore[nX];
            if (e.wParam == VK_LEFT || e.wParam == VK_RIGHT)
            {
                // The left list's partner lies to its right, the right list's to its left.
                const int nT = 1 - nX;
                const bool bSide = (e.wParam == VK_RIGHT) == (nX == 0);
                const bool bFailed = nFailedInserts[nT] != anFailedBefore[nT];
                if (bSide && abGave[nX] && abTook[nT] && nFrom != LB_ERR && !bFailed &&
                    nFrom < static_cast<int>(predicted[nX].size()))
                {
                    const int nItem = predicted[nX][static_cast<size_t>(nFrom)];
                    predicted[nX].erase(predicted[nX].begin() + nFrom);
                    const int nAt = anSelBefore[nT] == LB_ERR ? static_cast<int>(predicted[nT].size()) : anSelBefore[nT];
                    predicted[nT].insert(predicted[nT].begin() + std::min(nAt, static_cast<int>(predicted[nT].size())), nItem);
                    ++stats.nKeyTransfers;
                    if (!bActed && !bRefilled[nT] && Sel(nT) != nAt)
                        why << "after Alt+" << KeyName(e.wParam) << " the " << kListName[nT] << " list selects " << Sel(nT)
                            << ", not " << nAt << "; ";
                    if (!bActed)
                        CheckAnnouncements(nCommands, std::vector<int>{ nT, nX }, "the transfer by key", why);
                }
                else if (!bActed)
                {
                    CheckAnnouncements(nCommands, std::vector<int>{}, "Alt+Left/Right that carries nothing", why);
                }
            }
            else
            {
                // Alt+Up and Alt+Down: the selected item one place up or down in its own list.
                const int nTo = nFrom + (e.wParam == VK_UP ? -1 : +1);
                const bool bFailed = nFailedInserts[nX] != anFailedBefore[nX];
                const bool bPlace = nFrom != LB_ERR && nTo >= 0 && nTo < static_cast<int>(predicted[nX].size());
                if (bPlace && !bFailed)
                {
                    std::swap(predicted[nX][static_cast<size_t>(nFrom)], predicted[nX][static_cast<size_t>(nTo)]);
                    ++stats.nKeyMoves;
                    if (!bActed && Sel(nX) != nTo)
                        why << "after Alt+" << KeyName(e.wParam) << " the selection is " << Sel(nX) << ", not " << nTo << "; ";
                }
                if (bPlace && !bActed)
                    CheckAnnouncements(nCommands, bFailed ? std::vector<int>{} : std::vector<int>{ nX }, "the move by key", why);
            }
        }

        // The refills were the event's last changes of their lists.
        for (int i = 0; i < 2; ++i)
        {
            if (bRefilled[i])
                predicted[i] = refilled[i];
        }
        std::vector<int> now[2];
        for (int i = 0; i < 2; ++i)
            now[i] = ReadIds(i, why);
        std::vector<int> all = now[0];
        all.insert(all.end(), now[1].begin(), now[1].end());
        std::vector<int> allPredicted = predicted[0];
        allPredicted.insert(allPredicted.end(), predicted[1].begin(), predicted[1].end());
        std::sort(all.begin(), all.end());
        std::sort(allPredicted.begin(), allPredicted.end());
        if (all != allPredicted)
        {
            why << "items lost, doubled or made up across the lists:";
            std::vector<int> lost;
            std::vector<int> extra;
            std::set_difference(allPredicted.begin(), allPredicted.end(), all.begin(), all.end(), std::back_inserter(lost));
            std::set_difference(all.begin(), all.end(), allPredicted.begin(), allPredicted.end(), std::back_inserter(extra));
            for (int nId : lost)
                why << " " << Name(nId) << " missing";
            for (int nId : extra)
                why << " " << Name(nId) << " too many";
            why << "; ";
        }
        else
        {
            for (int i = 0; i < 2; ++i)
            {
                if (now[i] != predicted[i])
                    why << "the " << kListName[i] << " list's items are not in the order the drops, transfers and edits made; ";
            }
        }
        expected[0] = predicted[0];
        expected[1] = predicted[1];
        Measure(0);
        Measure(1);

        // At rest, pumping or a stray tick changes nothing.
        const bool bStray = e.kind == Kind::Timer && e.wParam != IDT_SCROLL_DOWN && e.wParam != IDT_SCROLL_UP;
        if ((e.kind == Kind::Pump || bStray) && bWasIdle && !AnyCaptured())
        {
            ++stats.nIdlePumps;
            for (int i = 0; i < 2; ++i)
            {
                if (Top(i) != anTopBefore[i] || Sel(i) != anSelBefore[i])
                    why << "the " << kListName[i] << " list at rest changed by itself: top " << anTopBefore[i] << " -> "
                        << Top(i) << ", selection " << anSelBefore[i] << " -> " << Sel(i) << "; ";
            }
        }

        const int nDraggerNow = Dragger();
        if (nDragger == -1 && nDraggerNow != -1)
            ++stats.nDrags;
        if (nDraggerNow != -1 && dlg.lists[nDraggerNow].ScrollInterval() != 0 && nIntervalBefore == 0)
            ++stats.nScrollArms;
        nIntervalBefore = nDraggerNow != -1 ? dlg.lists[nDraggerNow].ScrollInterval() : 0;
        if (nDraggerNow == -1)
            bWasOverPartner = false;
        if (nDraggerNow != -1 && e.kind == Kind::Move && hTo == hLists[nDraggerNow])
        {
            const int nT = 1 - nDraggerNow;
            POINT ptPartner = ptTo;
            ::MapWindowPoints(hLists[nDraggerNow], hLists[nT], &ptPartner, 1);
            if (InClient(nT, ptPartner))
            {
                ++stats.nOverPartner;
                bWasOverPartner = true;
            }
            else if (bWasOverPartner && InClient(nDraggerNow, ptTo))
            {
                ++stats.nBackFromPartner;
                bWasOverPartner = false;
            }
        }
        if (e.kind == Kind::Up && ::GetCapture() != NULL)
            why << "the " << WindowName(::GetCapture()) << " window keeps the capture after the release; ";

        if (nDragger != -1)
        {
            // What the event must have done to the drag under way.
            const bool bStillDragging = dlg.lists[nDragger].Captured();
            switch (e.kind)
            {
            case Kind::Up:
                if (bStillDragging)
                    why << "the release did not end the drag; ";
                break;
            case Kind::StealCapture:
            case Kind::ReleaseCapture:
                if (bStillDragging)
                    why << "the drag survived the loss of the capture; ";
                break;
            case Kind::FocusAway:
            case Kind::FocusBack:
                if (hFocusBefore == hLists[nDragger] && ::GetFocus() != hLists[nDragger] && bStillDragging)
                    why << "the drag survived the loss of the focus; ";
                break;
            case Kind::Escape:
                if (nKeyList == nDragger && bStillDragging)
                    why << "Esc did not cancel the drag; ";
                if (nKeyList == nDragger && (CancelledSince(dlg.commands, nCommands) || bDialogClosed))
                    why << "Esc during a drag reached the dialog (IDCANCEL); ";
                break;
            default:
                break;
            }
            if (!bStillDragging && e.kind != Kind::Up)
                ++stats.nOtherEndings;
        }
        const std::string strWhy = why.str();
        if (!strWhy.empty())
            violations.push_back(strWhy);
    }

    // The invariants that hold after every event, whatever it was.
    void Verify(bool bPixels)
    {
        std::ostringstream why;
        std::vector<int> all;
        for (int i = 0; i < 2; ++i)
        {
            const std::vector<int> ids = ReadIds(i, why);
            if (ids != expected[i])
                why << "the " << kListName[i] << " list holds " << ids.size() << " items, not the "
                    << expected[i].size() << " it should in their order; ";
            all.insert(all.end(), ids.begin(), ids.end());
            const int nSel = Sel(i);
            if (nSel != LB_ERR && (nSel < 0 || nSel >= static_cast<int>(ids.size())))
                why << "the " << kListName[i] << " list's selection " << nSel << " names no item; ";
        }
        std::sort(all.begin(), all.end());
        if (std::adjacent_find(all.begin(), all.end()) != all.end())
            why << "an item in both lists, or twice in one; ";

        int nCaptured = 0;
        for (int i = 0; i < 2; ++i)
        {
            const CInspectableListBox& list = dlg.lists[i];
            const int nCount = Count(i);
            if (list.Captured())
            {
                ++nCaptured;
                if (list.DragIndex() < 0 || list.DragIndex() >= nCount)
                    why << "the " << kListName[i] << " list drags item " << list.DragIndex() << "; ";
                if (list.DropIndex() < -1 || list.DropIndex() >= nCount)
                    why << "the " << kListName[i] << " list's drop index " << list.DropIndex() << " names no place; ";
                if (::GetCapture() != hLists[i])
                    why << "the " << kListName[i] << " list drags without the capture; ";
            }
            else if (::GetCapture() == hLists[i] && !bHeld)
            {
                why << "the " << kListName[i] << " list keeps the capture with the button up; ";
            }
        }
        if (nCaptured > 1)
            why << "both lists drag; ";
        const bool bDragUnderWay = nCaptured > 0;
        if (!bDragUnderWay)
        {
            for (int i = 0; i < 2; ++i)
            {
                const CInspectableListBox& list = dlg.lists[i];
                if (list.ScrollInterval() != 0)
                    why << "the " << kListName[i] << " list has a scroll interval of " << list.ScrollInterval()
                        << " ms with no drag; ";
                if (list.DropIndex() != -1)
                    why << "the " << kListName[i] << " list has the drop index " << list.DropIndex() << " with no drag; ";
            }
        }

        // At rest the parent knows each list's selection: the last LBN_SELCHANGE it had from it.
        ScanCommands();
        if (!bHeld && !bDragUnderWay && !AnyPick())
        {
            for (int i = 0; i < 2; ++i)
            {
                if (bHeard[i] && nHeardSel[i] != Sel(i))
                    why << "at rest the " << kListName[i] << " list selects " << Sel(i) << ", the parent last heard of "
                        << nHeardSel[i] << "; ";
            }
        }

        for (const std::string& tick : staleTicks)
            why << tick;
        staleTicks.clear();

        if (bPixels && ::IsWindowVisible(dlg.m_hWnd))
        {
            // Each list as shown against its own fresh paint. The list that drags shows the
            // marker its drag names; a list that is a partner's drop target shows it at its drop
            // index (its end position, -1, is also what a list that is no target has: there the
            // fresh paint, made by the control from its own state, decides).
            bool abShows[2] = { false, false };
            for (int i = 0; i < 2; ++i)
            {
                if (!::IsWindowVisible(hLists[i]))
                    continue;
                ++stats.nPixelChecks;
                const CInspectableListBox& list = dlg.lists[i];
                std::ostringstream state;
                state << kListName[i] << " list: drop " << list.DropIndex() << ", drag " << list.DragIndex()
                      << (list.Captured() ? ", captured" : "");
                const RECT rectMarker = list.Captured() ? ExpectedMarker(hLists[i], list)
                                        : list.DropIndex() != -1 ? MarkerRectAt(hLists[i], list.DropIndex())
                                                                 : RECT{ 0, 0, 0, 0 };
                Snapshot fresh;
                const std::string strDiff = DifferencesFromFreshPaint(hLists[i], rectMarker, dlg.recorders[i], crBlack,
                                                                      state.str(), &fresh, FormOfPointer());
                if (!strDiff.empty())
                    why << "the " << kListName[i] << " list: " << strDiff;
                abShows[i] = fresh.width > 0 && !fresh.RowsOf(crBlack, 0, fresh.width).empty();
                if (abShows[i] && list.Captured() && ::IsRectEmpty(&rectMarker))
                    why << "the " << kListName[i] << " list paints a marker its own drag does not name; ";
            }
            if (abShows[0] && abShows[1])
                why << "both lists show a drop marker; ";
            if (!bDragUnderWay && (abShows[0] || abShows[1]))
                why << "the " << kListName[abShows[0] ? 0 : 1] << " list shows a drop marker with no drag; ";
        }

        const std::string strWhy = why.str();
        if (!strWhy.empty())
            violations.push_back(strWhy);
    }

    void Run()
    {
        const unsigned seed = SeedOf(GetParam().seed);
        rng.seed(seed);
        InstallFilters();

        static int s_nRunsStarted = 0;
        static const DWORD s_dwFirstStart = ::GetTickCount();
        const DWORD dwBudget = ShareOfBudget(s_dwFirstStart, kPartnerBudgetMs, kPartnerRuns, s_nRunsStarted);
        const DWORD dwStart = ::GetTickCount();
        const std::string strReplay = ReplayCommand(seed);

        std::deque<std::string> history;
        bool bPixelsDue = false;
        int nEvent = 0;
        for (; nEvent < kPartnerEventsPerRun && !HasFatalFailure(); ++nEvent)
        {
            if (::GetTickCount() - dwStart > dwBudget)
                break;
            const Event e = RandomEvent();
            const bool bWasCaptured = AnyCaptured();
            Play(e);
            bPixelsDue = bPixelsDue || (bWasCaptured && !AnyCaptured());
            const bool bPixels = bPixelsDue || nEvent % kPixelEvery == 0;
            Verify(bPixels);
            if (bPixels)
                bPixelsDue = false;
            dlg.recorders[0].Clear();
            dlg.recorders[1].Clear();

            history.push_back("#" + std::to_string(nEvent) + " " + Describe(e) + strRoute + "  ->  " + State());
            if (history.size() > kHistory)
                history.pop_front();
            if (!violations.empty())
            {
                ADD_FAILURE() << FailureReport(seed, nEvent, violations, strReplay, history);
                break;
            }
        }
        stats.nEvents = nEvent;

        // Nothing must outlast the run: no drag, no timer, no capture once the button is up.
        if (violations.empty() && !HasFatalFailure())
        {
            nArmed = -1;
            const HWND hCapture = ::GetCapture();
            if (hCapture != NULL)
                SendMouse(hCapture, WM_LBUTTONUP, 0, POINT{ -3000, -3000 });
            if (::GetCapture() != NULL && ListOf(::GetCapture()) == -1)
                ::ReleaseCapture();
            bHeld = false;
            for (int i = 0; i < 2; ++i)
            {
                ::EnableWindow(hLists[i], TRUE);
                ::ShowWindow(hLists[i], SW_SHOW);
            }
            PumpMessages(300);
            Verify(true);
            int anTop[2];
            int anSel[2];
            for (int i = 0; i < 2; ++i)
            {
                anTop[i] = Top(i);
                anSel[i] = Sel(i);
            }
            PumpMessages(300);
            for (int i = 0; i < 2; ++i)
            {
                if (Top(i) != anTop[i] || Sel(i) != anSel[i])
                {
                    std::ostringstream os;
                    os << "the " << kListName[i] << " list at rest changed by itself: top " << anTop[i] << " -> "
                       << Top(i) << ", selection " << anSel[i] << " -> " << Sel(i) << "; ";
                    violations.push_back(os.str());
                }
            }
            Verify(true);
            for (const std::string& v : violations)
                ADD_FAILURE() << "seed " << seed << ", after the last event: " << v << "\nreplay: " << strReplay;
        }

        std::ostringstream os;
        os << "seed " << seed << ": " << stats.nEvents << " events in " << (::GetTickCount() - dwStart)
           << " ms; drags " << stats.nDrags << " (over the partner " << stats.nOverPartner << " moves, back "
           << stats.nBackFromPartner << " times), drops " << stats.nDrops << " (moves " << stats.nMoves
           << "), transfers " << stats.nTransfers << ", by key " << stats.nKeyTransfers << ", Alt key moves "
           << stats.nKeyMoves << ", failed insertions " << stats.nFailedInserts << ", cancelled over neither list "
           << stats.nCancels << ", other endings " << stats.nOtherEndings << ", auto-scrolls " << stats.nScrollArms
           << ", timer ticks " << stats.nRealTicks << ", dialog re-shown " << stats.nReshows << ", pixel checks "
           << stats.nPixelChecks << ", checks at rest " << stats.nIdlePumps << ", host edits " << stats.nEdits
           << ", handlers acting " << stats.nHandlerActs << ", dialog made anew " << stats.nRecreated
           << ", partnerships changed " << stats.nRepartners;
        for (const auto& other : stats.otherTimers)
            os << ", list box timer " << other.first << " x" << other.second;
        std::printf("[ hostile  ] %s\n", os.str().c_str());
        RecordProperty("seed", std::to_string(seed));

        // The run exercised what it is for; a failure above has stopped it early.
        if (violations.empty() && stats.nEvents >= 500)
        {
            EXPECT_GT(stats.nDrags, 0);
            EXPECT_GT(stats.nOverPartner, 0);
            EXPECT_GT(stats.nTransfers + stats.nKeyTransfers, 0);
        }
    }

    CPartnerHostDlg dlg;
    HWND hLists[2] = { NULL, NULL };
    HWND hOK = NULL;
    WNDPROC pfnListBox = NULL;
    ListGeometry geometry[2] = {};
    bool gives[2] = { false, false };   // list i gives its items to the other one

    std::mt19937 failRng;
    std::vector<int> expected[2];       // the items the drops, transfers and edits so far made
    std::vector<int> refilled[2];       // the items of each list's last refill
    bool bRefilled[2] = { false, false };
    int nNextId = 1;                    // the next new item is "Item <nNextId>", in either list
    int nArmed = -1;                    // the PartnerHandler the next LBN_SELCHANGE runs; -1: none
    int nArmedOn = 0;                   // 0: it acts on the list that sent it; 1: on the other
    bool bActed = false;
    bool bHeld = false;                 // the button is down
    bool bSendingTimer = false;
    bool bWasOverPartner = false;       // the drag under way has been over the partner
    int nFailedInserts[2] = { 0, 0 };
    int nReleasedDrag[2] = { -2, -2 };  // the drag as its release found it; -2: none released
    int nReleasedDrop[2] = { -1, -1 };
    int nIntervalBefore = 0;
    size_t nScanned = 0;
    bool bHeard[2] = { false, false };
    int nHeardSel[2] = { LB_ERR, LB_ERR };
    std::string strRoute;               // where the event went, for the history
    std::vector<std::string> violations;
    std::vector<std::string> staleTicks;
    PartnerStats stats;
};

TEST_P(PartnerRun, InvariantsHoldAcrossBothListsAfterEveryEvent)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PartnerRun, ::testing::Values(
    PartnerConfig{ "BothWays_1", 20261224u, 40, 30, Partnership::BothWays, false },
    PartnerConfig{ "OneWay_2", 5150u, 8, 5, Partnership::LeftGivesOnly, false },
    PartnerConfig{ "Changing_3", 86421u, 30, 0, Partnership::Changing, false },
    PartnerConfig{ "BothWays_4_FailingInserts", 112358u, 6, 40, Partnership::BothWays, true }),
    [](const ::testing::TestParamInfo<PartnerConfig>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Short sequences over partnered lists, each on its own

class PartnerSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(dlg.Create(IDD_PARTNER_DIALOG));
        hLeft = dlg.lists[0].m_hWnd;
        hRight = dlg.lists[1].m_hWnd;
        for (int n = 1; n <= 5; ++n)
        {
            const std::string strItem = "Item " + std::to_string(n);
            ::SendMessageA(n <= 3 ? hLeft : hRight, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strItem.c_str()));
        }
        ASSERT_TRUE(dlg.lists[0].AddPartner(dlg.lists[1]));
        ::SetForegroundWindow(dlg.m_hWnd);
        ::UpdateWindow(dlg.m_hWnd);
        PumpMessages(50);
    }

    void TearDown() override
    {
        if (dlg.m_hWnd != NULL)
            dlg.DestroyWindow();
        PumpMessages();
    }

    CPartnerHostDlg dlg;
    HWND hLeft = NULL;
    HWND hRight = NULL;
};

// The list that gives away its last item, with the focus, moves its caret to the item above. Both
// lists must then look exactly as they paint themselves, the caret's focus rectangle included,
// whether the item went by Alt+Right or by a drag.
TEST_F(PartnerSequence, BothListsLookAsTheyPaintThemselvesAfterTheLastItemWentOver)
{
    for (const bool bDrag : { false, true })
    {
        SCOPED_TRACE(bDrag ? "dragged over" : "Alt+Right");
        const int nLast = static_cast<int>(::SendMessageA(hLeft, LB_GETCOUNT, 0, 0)) - 1;
        ASSERT_GE(nLast, 1);
        const int nRightCount = static_cast<int>(::SendMessageA(hRight, LB_GETCOUNT, 0, 0));
        if (bDrag)
        {
            POINT pt = PointInItem(hLeft, nLast);
            SendMouse(hLeft, WM_LBUTTONDOWN, MK_LBUTTON, pt);
            PumpMessages();
            pt.x += ::GetSystemMetrics(SM_CXDRAG);
            SendMouse(hLeft, WM_MOUSEMOVE, MK_LBUTTON, pt);
            PumpMessages();
            POINT ptOver = PointInItem(hRight, 0);
            ::MapWindowPoints(hRight, hLeft, &ptOver, 1);
            SendMouse(hLeft, WM_MOUSEMOVE, MK_LBUTTON, ptOver);
            PumpMessages();
            ASSERT_TRUE(dlg.lists[0].Captured());
            SendMouse(hLeft, WM_LBUTTONUP, 0, ptOver);
        }
        else
        {
            ::SetFocus(hLeft);
            ::SendMessageA(hLeft, LB_SETCURSEL, static_cast<WPARAM>(nLast), 0);
            ::SendMessageA(hLeft, WM_SYSKEYDOWN, VK_RIGHT, 0x214D0001);
            ::SendMessageA(hLeft, WM_SYSKEYUP, VK_RIGHT, 0xE14D0001);
        }
        PumpMessages();
        ASSERT_EQ(::SendMessageA(hRight, LB_GETCOUNT, 0, 0), nRightCount + 1) << "the item did not go over";
        ASSERT_EQ(::GetFocus(), hLeft);
        EXPECT_EQ(DifferencesFromFreshPaint(hLeft, RECT{ 0, 0, 0, 0 }, dlg.recorders[0], crBlack, "the list that gave"), "");
        EXPECT_EQ(DifferencesFromFreshPaint(hRight, RECT{ 0, 0, 0, 0 }, dlg.recorders[1], crBlack, "the list that took"), "");
    }
}
