// The list as a hand uses it, with real input (SendInput) on the real dialog and the real message
// loop pumped: a shaky click stays a click, the pointer tells a drop from a cancel, the drop
// position follows a list scrolled under a still pointer, the keyboard keeps still during a
// drag, the right button cancels it, the end position has a target of its own; and auto-scroll
// keeps its bands' rates beyond the platform's timer floor.
#include "listhost.h"
#include <algorithm>
#include <cstdlib>

using namespace testing_support;

namespace
{
    const COLORREF crBlack = RGB(0, 0, 0);

    HCURSOR SystemCursor(LPCSTR lpszName) { return ::LoadCursorA(NULL, lpszName); }

    // The DPI the session was started with (the DPI run says which); 96 otherwise.
    int SessionDpi()
    {
        const char* pszDpi = std::getenv("MARLOWICK_DPI");
        return pszDpi != NULL && *pszDpi != '\0' ? std::atoi(pszDpi) : 96;
    }

    // The system's drag rectangle keeps its apparent size: at 192 DPI twice its pixels at 96.
    int DragMetricAtSessionDpi(int nIndex) { return ::MulDiv(::GetSystemMetrics(nIndex), SessionDpi(), 96); }

    // Where the last mouse move that the thread's loop took from its queue happened (screen).
    POINT g_ptLastMove = { -1, -1 };

    LRESULT CALLBACK RecordMoves(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && pMsg->message == WM_MOUSEMOVE)
            g_ptLastMove = pMsg->pt;
        return ::CallNextHookEx(NULL, nCode, wParam, lParam);
    }
}

// A dialog in the foreground and a pointer driven through the platform's input queue.
class RealInputFixture : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, RecordMoves, NULL, ::GetCurrentThreadId());
        ::SetForegroundWindow(dlg.m_hWnd);
        ::SetActiveWindow(dlg.m_hWnd);
        PumpMessages(50);
    }

    void TearDown() override
    {
        // A failed case must not leave a button down for the next one.
        if (m_bLeftDown)
            LeftUp();
        if (m_bRightDown)
            RightUp();
        ::UnhookWindowsHookEx(m_hHook);
        ListFixture::TearDown();
    }

    // Puts the pointer at a client point of the list, as a real move of the mouse.
    void PointerTo(POINT ptClient)
    {
        POINT pt = ptClient;
        ::ClientToScreen(hList, &pt);
        const int cxScreen = ::GetSystemMetrics(SM_CXSCREEN);
        const int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
        INPUT input = At(pt);
        // A retry comes by a pixel on the side it came from, so that it crosses no edge.
        INPUT detour = input;
        if (m_ptLast.x != pt.x)
            detour.mi.dx += (m_ptLast.x > pt.x ? 1 : -1) * 65536 / cxScreen;
        else if (m_ptLast.y != pt.y)
            detour.mi.dy += (m_ptLast.y > pt.y ? 1 : -1) * 65536 / cyScreen;
        m_ptLast = pt;
        const auto arrived = [&] {
            POINT ptNow;
            ::GetCursorPos(&ptNow);
            return ptNow.x == pt.x && ptNow.y == pt.y && g_ptLastMove.x == pt.x && g_ptLastMove.y == pt.y;
        };
        // Under Wine the X server echoes each move of the pointer, and a late echo can put an
        // earlier position back for a moment: the pointer must have arrived, the window must
        // have seen it arrive, and both must have stayed so.
        for (int nTry = 0; nTry < 5; ++nTry)
        {
            if (nTry > 0)
                Input(detour);
            Input(input);
            PumpUntil(arrived, 300);
            PumpMessages(40);
            if (arrived())
                break;
        }
        ASSERT_TRUE(arrived()) << "the pointer did not reach " << pt.x << "," << pt.y;
    }

    void LeftDown()
    {
        // Never a double-click: that is another gesture.
        const DWORD dwSince = ::GetTickCount() - m_dwLastDown;
        const DWORD dwWait = ::GetDoubleClickTime() + 100;
        if (dwSince < dwWait)
            PumpMessages(dwWait - dwSince);
        Button(MOUSEEVENTF_LEFTDOWN);
        m_bLeftDown = true;
        m_dwLastDown = ::GetTickCount();
    }
    void LeftUp() { Button(MOUSEEVENTF_LEFTUP); m_bLeftDown = false; }
    void RightDown() { Button(MOUSEEVENTF_RIGHTDOWN); m_bRightDown = true; }
    void RightUp() { Button(MOUSEEVENTF_RIGHTUP); m_bRightDown = false; }
    void Wheel(int nNotches)
    {
        INPUT input = At(m_ptLast);
        input.mi.mouseData = static_cast<DWORD>(nNotches) * WHEEL_DELTA;   // negative: towards the user
        input.mi.dwFlags |= MOUSEEVENTF_WHEEL;
        Input(input);
    }

    // Press on item nFrom, leave the drag rectangle, go to item nOnto: a drag under way.
    void StartDrag(int nFrom, int nOnto)
    {
        ASSERT_NO_FATAL_FAILURE(PointerTo(OnItem(nFrom)));
        LeftDown();
        ASSERT_NO_FATAL_FAILURE(PointerTo(PastDragThreshold(OnItem(nFrom))));
        ASSERT_NO_FATAL_FAILURE(PointerTo(OnItem(nOnto)));
        ASSERT_TRUE(dlg.m_wndList.Captured());
        ASSERT_EQ(dlg.m_wndList.DropIndex(), nOnto);
    }

    // The drop position a release at the pointer would give, read from the list itself.
    int ItemUnderPointer() const
    {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hList, &pt);
        const LRESULT lResult = ::SendMessageA(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
        return HIWORD(lResult) == 0 ? static_cast<int>(LOWORD(lResult)) : -1;
    }

    // The rows of the list that are black across the middle of its width: the drop marker.
    std::vector<int> MarkerRows() const { return CaptureClient(hList).RowsOf(crBlack, 80, 200); }

    // The selection the parent saw with the last notification.
    int LastAnnounced() const
    {
        const std::vector<Command> selChanges = SelChangeCommands();
        return selChanges.empty() ? -2 : selChanges.back().nCurSel;
    }

private:
    // A move of the pointer to a screen point, as the platform's absolute coordinates give it:
    // 0 to 65535 across the screen, aimed at the pixel's middle.
    static INPUT At(POINT pt)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dx = static_cast<LONG>((pt.x * 65536LL + 32768) / ::GetSystemMetrics(SM_CXSCREEN));
        input.mi.dy = static_cast<LONG>((pt.y * 65536LL + 32768) / ::GetSystemMetrics(SM_CYSCREEN));
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        return input;
    }

    // A button goes down or up where the pointer was put last: with its position, so that a
    // late echo of an earlier move cannot place it elsewhere.
    void Button(DWORD dwFlags)
    {
        INPUT input = At(m_ptLast);
        input.mi.dwFlags |= dwFlags;
        Input(input);
    }
    void Input(INPUT& input)
    {
        ::SendInput(1, &input, sizeof(INPUT));
        PumpMessages(30);
    }

    HHOOK m_hHook = NULL;
    POINT m_ptLast = { -1, -1 };
    DWORD m_dwLastDown = 0;
    bool m_bLeftDown = false;
    bool m_bRightDown = false;
};

// ---------------------------------------------------------------------------------------------
// The drag threshold, at the DPI of the session (the DPI run takes these cases at 144 and 192)

struct ShakeCase
{
    const char* name;
    int nFrom;       // the pressed item
    int nPressY;     // where in it, from its top edge (negative: from its bottom edge)
    int nDX;         // the shake, in halves of the drag rectangle's reach from the press, SM_CXDRAG
    int nDY;         // on either side (2: its edge) ... and of SM_CYDRAG
    int nExtra;      // plus this many pixels, in the direction of the larger shake
    bool bDrags;     // the shake leaves the rectangle
};

class Shake : public RealInputFixture, public ::testing::WithParamInterface<ShakeCase>
{
};

TEST_P(Shake, InsideTheDragRectangleAClickStaysAClick)
{
    const ShakeCase& c = GetParam();
    const int nReachX = DragMetricAtSessionDpi(SM_CXDRAG);
    const int nReachY = DragMetricAtSessionDpi(SM_CYDRAG);
    const RECT rectItem = ItemRect(hList, c.nFrom);
    POINT ptPress = { rectItem.left + 20, c.nPressY >= 0 ? rectItem.top + c.nPressY : rectItem.bottom + c.nPressY };
    POINT ptShake = ptPress;
    ptShake.x += c.nDX * nReachX / 2 + (std::abs(c.nDX) >= std::abs(c.nDY) ? (c.nDX > 0 ? c.nExtra : -c.nExtra) : 0);
    ptShake.y += c.nDY * nReachY / 2 + (std::abs(c.nDY) > std::abs(c.nDX) ? (c.nDY > 0 ? c.nExtra : -c.nExtra) : 0);

    PointerTo(ptPress);
    LeftDown();
    PointerTo(ptShake);
    EXPECT_EQ(dlg.m_wndList.Captured(), c.bDrags ? TRUE : FALSE);
    // Below the threshold the list box keeps its own click: its selection stays on the pressed
    // item, whatever item the shake crossed into, and no marker appears.
    if (!c.bDrags)
    {
        EXPECT_EQ(CurSel(), c.nFrom);
        EXPECT_TRUE(MarkerRows().empty());
        EXPECT_EQ(::GetCursor(), SystemCursor(IDC_ARROW));
    }
    PointerTo(ptPress);
    LeftUp();

    // Back at the press point: a drag drops the item where it was, a click moves nothing.
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_EQ(CurSel(), c.nFrom);
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
    EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
    EXPECT_EQ(LastAnnounced(), c.nFrom);
}

INSTANTIATE_TEST_SUITE_P(Clicks, Shake, ::testing::Values(
    // One pixel up across the item's top edge, or down across its bottom edge.
    ShakeCase{ "UpAcrossTheTopEdge", 6, 0, 0, -1, 1, false },
    ShakeCase{ "DownAcrossTheBottomEdge", 6, -1, 0, 1, 1, false },
    // To the rectangle's edges, still inside.
    ShakeCase{ "ToTheTopEdge", 6, 1, 0, -2, 0, false },
    ShakeCase{ "ToTheRightEdge", 6, 5, 2, 0, 0, false },
    ShakeCase{ "ToTheCorner", 6, 1, -2, -2, 0, false },
    // One pixel past them: a drag.
    ShakeCase{ "PastTheRightEdge", 6, 5, 2, 0, 1, true },
    ShakeCase{ "PastTheBottomEdge", 6, 2, 0, 2, 1, true }),
    [](const ::testing::TestParamInfo<ShakeCase>& p) { return std::string(p.param.name); });

TEST_F(RealInputFixture, AShakeThatCrossesIntoTheItemAboveThenDragsCarriesThePressedItem)
{
    const RECT rectItem = ItemRect(hList, 6);
    const POINT ptPress = { rectItem.left + 20, rectItem.top };
    PointerTo(ptPress);
    LeftDown();
    PointerTo(POINT{ ptPress.x, ptPress.y - 1 });   // on item 5, inside the rectangle
    PointerTo(OnItem(2));
    EXPECT_TRUE(dlg.m_wndList.Captured());
    EXPECT_EQ(dlg.m_wndList.DragIndex(), 6);
    EXPECT_EQ(CurSel(), 6);
    LeftUp();
    std::vector<int> expected = Identity(50);
    expected.erase(expected.begin() + 6);
    expected.insert(expected.begin() + 2, 7);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(LastAnnounced(), 2);
}

// ---------------------------------------------------------------------------------------------
// The pointer

TEST_F(RealInputFixture, PointerShowsWhereAReleaseDropsAndWhereItCancels)
{
    const RECT rect = Client();
    ASSERT_NO_FATAL_FAILURE(StartDrag(3, 6));
    struct
    {
        const char* name;
        POINT pt;
        LPCSTR lpszCursor;
    } const places[] = {
        { "over an item", OnItem(8), IDC_ARROW },
        { "below the list (auto-scroll)", POINT{ 30, rect.bottom + 3 }, IDC_NO },
        { "back over the list", OnItem(5), IDC_ARROW },
        { "above the list (auto-scroll)", POINT{ 30, -3 }, IDC_NO },
        { "left of the list", POINT{ -15, 40 }, IDC_NO },
        { "right of the list", POINT{ rect.right + 15, 40 }, IDC_NO },
        { "over an item again", OnItem(4), IDC_ARROW },
    };
    for (const auto& place : places)
    {
        PointerTo(place.pt);
        EXPECT_EQ(::GetCursor(), SystemCursor(place.lpszCursor)) << place.name;
    }
    PointerTo(POINT{ rect.right + 15, 40 });
    LeftUp();
    EXPECT_EQ(Order(), Identity(50));
    // The list box's own pointer again.
    EXPECT_EQ(::GetCursor(), SystemCursor(IDC_ARROW));
}

TEST_F(RealInputFixture, EveryEndOfADragRestoresThePointer)
{
    const RECT rect = Client();
    for (int nEnding = 0; nEnding < 3; ++nEnding)
    {
        SCOPED_TRACE(nEnding);
        SetTopIndex(0);   // where the last round's auto-scroll left it
        ASSERT_NO_FATAL_FAILURE(StartDrag(3, 6));
        PointerTo(POINT{ 30, rect.bottom + 3 });
        ASSERT_EQ(::GetCursor(), SystemCursor(IDC_NO));
        if (nEnding == 0)
        {
            RealKey(VK_ESCAPE);
        }
        else if (nEnding == 1)
        {
            RightDown();
            RightUp();
        }
        else
        {
            ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDOK));
            PumpMessages(30);
        }
        EXPECT_FALSE(dlg.m_wndList.Captured());
        EXPECT_EQ(::GetCursor(), SystemCursor(IDC_ARROW));
        LeftUp();
        ::SetFocus(hList);
        PumpMessages(30);
    }
}

// ---------------------------------------------------------------------------------------------
// The list scrolled under a still pointer

TEST_F(RealInputFixture, WheelDuringADragScrollsAndTheDropFollowsThePointer)
{
    ASSERT_NO_FATAL_FAILURE(StartDrag(2, 6));
    const int nTop = TopIndex();
    for (int nNotches : { -1, -1, +1 })
    {
        Wheel(nNotches);
        ASSERT_NE(TopIndex(), nTop) << "the wheel did not scroll the list";
        // The drop position is the one under the pointer, not the one that scrolled away.
        const int nUnder = ItemUnderPointer();
        EXPECT_EQ(dlg.m_wndList.DropIndex(), nUnder);
        // The marker stands at that item's top edge, and only there.
        const RECT rectUnder = ItemRect(hList, nUnder);
        const std::vector<int> rows = MarkerRows();
        ASSERT_FALSE(rows.empty());
        for (int nRow : rows)
            EXPECT_TRUE(nRow >= rectUnder.top - 1 && nRow <= rectUnder.top + 2) << nRow;
        EXPECT_EQ(::GetCursor(), SystemCursor(IDC_ARROW));
    }
    // A release without a move drops under the pointer.
    const int nUnder = ItemUnderPointer();
    LeftUp();
    std::vector<int> expected = Identity(50);
    expected.erase(expected.begin() + 2);
    expected.insert(expected.begin() + nUnder - 1, 3);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(LastAnnounced(), nUnder - 1);
}

// The pointer leaving the list from its middle, straight below it: while the list scrolls the
// (dotted) marker stands at the edge it scrolls from, in the bottom row, not where the pointer
// last was inside, and it goes on standing there step after step.
TEST_F(RealInputFixture, DuringAutoScrollTheMarkerStandsAtTheEdgeTheListScrollsFrom)
{
    ASSERT_NO_FATAL_FAILURE(StartDrag(3, 5));
    const RECT rect = Client();
    const int nTop = TopIndex();
    PointerTo(POINT{ 30, rect.bottom + 3 });
    for (int nCheck = 0; nCheck < 3; ++nCheck)
    {
        SCOPED_TRACE(nCheck);
        PumpMessages(200);
        ASSERT_GT(TopIndex(), nTop) << "the list did not scroll";
        // The item in the bottom row, whose top edge is still in view: the gap the pointer points to.
        const LRESULT lBottom = ::SendMessageA(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, rect.bottom - 1));
        const int nBottom = TopIndex() + static_cast<short>(LOWORD(lBottom) - TopIndex());
        EXPECT_EQ(dlg.m_wndList.DropIndex(), nBottom);
        const RECT rectBottom = ItemRect(hList, nBottom);
        // The dotted marker's rows: every other dot black, where item text has far fewer.
        const Snapshot shot = CaptureClient(hList);
        std::vector<int> rows;
        for (int y = 0; y < shot.height; ++y)
        {
            int nBlack = 0;
            for (int x = 80; x < 200 && x < shot.width; ++x)
                nBlack += shot.At(x, y) == crBlack;
            if (nBlack >= 50)
                rows.push_back(y);
        }
        ASSERT_FALSE(rows.empty()) << "no marker while the list scrolls";
        for (int nRow : rows)
            EXPECT_TRUE(nRow >= rectBottom.top - 1 && nRow <= rectBottom.top + 2) << nRow;
    }
    // Released below the list: nothing moves.
    LeftUp();
    EXPECT_EQ(Order(), Identity(50));
}

TEST_F(RealInputFixture, ScrollBarMessageDuringADragMovesTheDropWithThePointer)
{
    ASSERT_NO_FATAL_FAILURE(StartDrag(2, 6));
    ::SendMessageA(hList, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    PumpMessages(30);
    ASSERT_GT(TopIndex(), 0);
    EXPECT_EQ(dlg.m_wndList.DropIndex(), ItemUnderPointer());
    LeftUp();
}

// ---------------------------------------------------------------------------------------------
// The keyboard during a drag

struct KeyCase
{
    const char* name;
    WORD wVk;
};

class KeyDuringDrag : public RealInputFixture, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(KeyDuringDrag, MovesNeitherSelectionNorList)
{
    SetTopIndex(3);
    ASSERT_NO_FATAL_FAILURE(StartDrag(5, 8));
    RealKey(GetParam().wVk);
    EXPECT_EQ(CurSel(), 5);
    EXPECT_EQ(LastAnnounced(), 5);
    EXPECT_EQ(TopIndex(), 3);
    EXPECT_TRUE(dlg.m_wndList.Captured());
    EXPECT_EQ(dlg.m_wndList.DropIndex(), 8);
    LeftUp();
    // The drag goes on to its drop as if no key had come.
    std::vector<int> expected = Identity(50);
    expected.erase(expected.begin() + 5);
    expected.insert(expected.begin() + 7, 6);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(LastAnnounced(), 7);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyDuringDrag, ::testing::Values(
    KeyCase{ "Down", VK_DOWN }, KeyCase{ "Up", VK_UP }, KeyCase{ "PageDown", VK_NEXT },
    KeyCase{ "PageUp", VK_PRIOR }, KeyCase{ "Home", VK_HOME }, KeyCase{ "End", VK_END },
    KeyCase{ "Letter", 'I' }, KeyCase{ "Space", VK_SPACE }),
    [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// The right button

class ContextMenuFixture : public RealInputFixture
{
protected:
    void SetUp() override
    {
        RealInputFixture::SetUp();
        dialogRecorder.Install(dlg.m_hWnd);
    }
    void TearDown() override
    {
        dialogRecorder.Remove();
        RealInputFixture::TearDown();
    }
    MessageRecorder dialogRecorder;
};

TEST_F(ContextMenuFixture, ARightClickOutsideADragAsksTheParentForItsMenu)
{
    PointerTo(OnItem(4));
    RightDown();
    RightUp();
    EXPECT_GE(dialogRecorder.Count(WM_CONTEXTMENU), 1);
}

TEST_F(ContextMenuFixture, TheRightButtonCancelsADragAndOpensNoMenu)
{
    const RECT rect = Client();
    const POINT places[] = { OnItem(9), POINT{ 30, rect.bottom + 3 }, POINT{ rect.right + 15, 40 } };
    int nFrom = 1;
    for (const POINT& pt : places)
    {
        SCOPED_TRACE(pt.y);
        nFrom += 2;
        ASSERT_NO_FATAL_FAILURE(StartDrag(nFrom, 7));
        PointerTo(pt);
        dialogRecorder.Clear();
        RightDown();
        EXPECT_FALSE(dlg.m_wndList.Captured());
        EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
        EXPECT_TRUE(MarkerRows().empty());
        RightUp();
        // The left button, still held, moves and comes up: nothing follows the cancel.
        PointerTo(OnItem(9));
        EXPECT_EQ(CurSel(), nFrom);
        LeftUp();
        EXPECT_EQ(dialogRecorder.Count(WM_CONTEXTMENU), 0);
        EXPECT_EQ(Order(), Identity(50));
        EXPECT_EQ(CurSel(), nFrom);
        EXPECT_EQ(LastAnnounced(), nFrom);
        EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
        SetTopIndex(0);
    }
}

// ---------------------------------------------------------------------------------------------
// The end position

struct EndCase
{
    const char* name;
    int nItems;
    int nFrom;
    int nDropY;        // in the last item, in quarters of its height from its top
    int nDropIndex;    // expected drop position (-1: the end)
    int nExpected;     // where the item lands
};

class EndTarget : public RealInputFixture, public ::testing::WithParamInterface<EndCase>
{
protected:
    void SetUp() override
    {
        RealInputFixture::SetUp();
        if (GetParam().nItems != 50)
        {
            ClearList();
            for (int n = 1; n <= GetParam().nItems; ++n)
            {
                CString strItem;
                strItem.Format("Item %d", n);
                dlg.m_wndList.SetItemData(dlg.m_wndList.AddString(strItem), 1000 + static_cast<DWORD_PTR>(n));
            }
            PumpMessages(30);
        }
    }
};

TEST_P(EndTarget, LowerHalfOfTheLastItemNamesTheEndWhenScrolledToTheEnd)
{
    const EndCase& c = GetParam();
    SetTopIndex(c.nItems);
    const int nLast = c.nItems - 1;
    const RECT rectLast = ItemRect(hList, nLast);
    ASSERT_NO_FATAL_FAILURE(StartDrag(c.nFrom, c.nFrom - 2));
    PointerTo(POINT{ 30, rectLast.top + c.nDropY * (rectLast.bottom - rectLast.top) / 4 });
    EXPECT_EQ(dlg.m_wndList.DropIndex(), c.nDropIndex);
    if (c.nDropIndex == -1)
    {
        // The marker shows the end: on the last item's bottom edge.
        const std::vector<int> rows = MarkerRows();
        ASSERT_FALSE(rows.empty());
        for (int nRow : rows)
            EXPECT_TRUE(nRow >= rectLast.bottom - 1 && nRow <= rectLast.bottom) << nRow;
    }
    LeftUp();
    std::vector<int> expected = Identity(c.nItems);
    expected.erase(expected.begin() + c.nFrom);
    expected.insert(expected.begin() + c.nExpected, c.nFrom + 1);
    EXPECT_EQ(Order(), expected);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndTarget, ::testing::Values(
    EndCase{ "LowerHalf", 50, 44, 3, -1, 49 },
    EndCase{ "UpperHalf", 50, 44, 1, 49, 48 },
    // A short list keeps its empty area as the end's target and the whole last item as its own.
    EndCase{ "ShortListLowerHalf", 8, 4, 3, 7, 6 }),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Auto-scroll beyond the timer floor

class ScrollRateFixture : public ListFixture
{
protected:
    // A list long enough for a second of the farthest band, filled with redrawing off.
    void SetUp() override
    {
        Open(0);
        ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        for (int n = 1; n <= 1200; ++n)
            ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Far"));
        ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hList, NULL, TRUE);
        PumpMessages(30);
    }

    int Ticks() const { return dlg.recorder.Count(WM_TIMER, IDT_SCROLL_DOWN) + dlg.recorder.Count(WM_TIMER, IDT_SCROLL_UP); }
    int ItemHeight() const { return static_cast<int>(::SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0)); }
};

TEST_F(ScrollRateFixture, FarBandsStepSeveralItemsATickAndNeverOutrunTheirRate)
{
    struct
    {
        int nBand;
        int nPeriod;   // the law's period, which the platform's timers cannot honour
    } const bands[] = { { 99, 2 }, { 249, 1 } };
    for (const auto& band : bands)
    {
        SCOPED_TRACE(band.nBand);
        SetTopIndex(0);
        Down(OnItem(1));
        Move(PastDragThreshold(OnItem(1)));
        Move(OnItem(3));
        dlg.recorder.Clear();
        const DWORD dwStart = ::GetTickCount();
        Move(POINT{ 30, Client().bottom + band.nBand * ItemHeight() + 1 });
        EXPECT_EQ(dlg.m_wndList.ScrollInterval(), band.nPeriod);
        PumpMessages(400);
        const int nSteps = TopIndex();
        const DWORD dwElapsed = ::GetTickCount() - dwStart;
        const int nRate = (band.nBand + 1) * 4;
        // Several items a tick (one per tick, at best one per 10 ms, is what the floor gives) ...
        EXPECT_GT(nSteps, 2 * Ticks()) << nSteps << " steps in " << Ticks() << " ticks";
        // ... never more than the rate allows over the time that passed, the first step aside.
        EXPECT_LE(nSteps, 1 + static_cast<int>(static_cast<DWORD>(nRate) * (dwElapsed + 20) / 1000));
        // Marker and list together: the marker stands in the bottom row, the edge the list scrolls
        // from, until a slow machine's longer pumping has taken the list to its end, where the
        // marker walks on alone.
        const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
        const int nRows = (Client().bottom + ItemHeight() - 1) / ItemHeight();
        const int nLastTop = nCount - Client().bottom / ItemHeight();
        if (nSteps < nLastTop)
            EXPECT_EQ(dlg.m_wndList.DropIndex(), nSteps + nRows - 1);
        else
            EXPECT_TRUE(dlg.m_wndList.DropIndex() == -1 || dlg.m_wndList.DropIndex() >= nSteps + nRows - 1);
        Up(POINT{ Client().right + 40, 10 });
    }
}
