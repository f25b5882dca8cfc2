// Drag and drop on the real list box: the order, the selection, the top index and the item data
// after each gesture, the notifications the parent receives, and the drop marker in pixels.
#include "listhost.h"
#include "MarlowickDlg.h"
#include "pixels.h"
#include <algorithm>

using namespace testing_support;

namespace
{
    const COLORREF crBlack = RGB(0, 0, 0);

    // The order 1..nItems with the item at index nFrom moved to index nTo.
    std::vector<int> Moved(int nItems, int nFrom, int nTo)
    {
        std::vector<int> order;
        for (int n = 1; n <= nItems; ++n)
            order.push_back(n);
        const int nItem = order[static_cast<size_t>(nFrom)];
        order.erase(order.begin() + nFrom);
        order.insert(order.begin() + nTo, nItem);
        return order;
    }

    const int kEnd = -1;   // the drop target "empty area below the last item"

    // The list's whole window as it stands on the screen: the client area, the border and the
    // scroll bar.
    std::vector<DWORD> CaptureWindow(HWND hWnd)
    {
        RECT rect;
        ::GetWindowRect(hWnd, &rect);
        HDC hdc = ::GetWindowDC(hWnd);
        std::vector<DWORD> pixels = CapturePixels(hdc, 0, 0, rect.right - rect.left, rect.bottom - rect.top);
        ::ReleaseDC(hWnd, hdc);
        return pixels;
    }

    // How many of the window's pixels as captured differ from a fresh paint of all of it, frame
    // included.
    int DifferencesFromFreshWindow(HWND hWnd, const std::vector<DWORD>& shown)
    {
        ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        const std::vector<DWORD> fresh = CaptureWindow(hWnd);
        if (shown.size() != fresh.size())
            return -1;
        int nDiffer = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            nDiffer += shown[i] != fresh[i];
        return nDiffer;
    }

    // The same for the window as it stands.
    int DifferencesFromFreshWindow(HWND hWnd) { return DifferencesFromFreshWindow(hWnd, CaptureWindow(hWnd)); }
}

class ShortListFixture : public ListFixture
{
protected:
    void SetUp() override { Open(8); }
};

// ---------------------------------------------------------------------------------------------
// Where a drop puts the item

struct DropCase
{
    const char* name;
    int nItems;      // 50: the program's list; 8: a short list with empty space below it
    int nTop;        // top index asked for before the drag (the list keeps its last page)
    int nFrom;       // the dragged item
    int nOnto;       // the item whose top edge is the drop position, or kEnd
    int nExpected;   // the moved item's index afterwards
};

class DropTable : public ListFixture, public ::testing::WithParamInterface<DropCase>
{
protected:
    void SetUp() override { Open(GetParam().nItems); }
};

TEST_P(DropTable, MovesTheItemWithItsDataKeepsTopIndexAndNotifiesOnce)
{
    const DropCase& c = GetParam();
    SetTopIndex(c.nTop);
    const int nTop = TopIndex();

    const POINT ptTarget = c.nOnto == kEnd ? BelowLastItem() : OnItem(c.nOnto);
    Down(OnItem(c.nFrom));
    Move(PastDragThreshold(OnItem(c.nFrom)));
    // The drag takes over from the list box's own tracking, which ends as a click would end:
    // it announces the selection the press made.
    ASSERT_EQ(SelChanges(), 1);
    EXPECT_EQ(SelChangeCommands()[0].nCurSel, c.nFrom);
    dlg.commands.clear();
    Move(ptTarget);
    // The list box's own drag-select does not follow the pointer during the drag.
    EXPECT_EQ(CurSel(), c.nFrom);
    dlg.recorder.Clear();
    Up(ptTarget);

    // On the screen the list, its border and its scroll bar are what a fresh paint of them is,
    // with the marker gone; the scroll bar, with the count and the top as they were, was not
    // painted again.
    EXPECT_EQ(dlg.recorder.Count(WM_NCPAINT), 0);
    const std::vector<DWORD> shown = CaptureWindow(hList);
    // Nor is the frame owed a paint, which the list's next invalidation would bring.
    dlg.recorder.Clear();
    ::InvalidateRect(hList, NULL, TRUE);
    ::UpdateWindow(hList);
    EXPECT_EQ(dlg.recorder.Count(WM_NCPAINT), 0) << "the drop left the frame's paint owed";
    EXPECT_EQ(DifferencesFromFreshWindow(hList, shown), 0);
    EXPECT_EQ(Order(), Moved(c.nItems, c.nFrom, c.nExpected));
    EXPECT_EQ(CurSel(), c.nExpected);
    EXPECT_EQ(TopIndex(), nTop);
    // One notification at the release, in the form of the list box's own; sent, not posted,
    // so the parent saw the item already selected at its new place.
    const std::vector<Command> selChanges = SelChangeCommands();
    ASSERT_EQ(selChanges.size(), 1u);
    EXPECT_EQ(selChanges[0].wParam, MAKEWPARAM(IDC_ITEM_LIST, LBN_SELCHANGE));
    EXPECT_EQ(selChanges[0].lParam, reinterpret_cast<LPARAM>(hList));
    EXPECT_EQ(selChanges[0].nCurSel, c.nExpected);
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
    EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
    EXPECT_EQ(dlg.m_wndList.DropIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropTable, ::testing::Values(
    DropCase{ "Down", 50, 0, 1, 4, 3 },
    DropCase{ "Up", 50, 0, 6, 2, 2 },
    DropCase{ "OwnIndex", 50, 0, 5, 5, 5 },
    DropCase{ "OwnIndexPlusOne", 50, 0, 5, 6, 5 },
    DropCase{ "OntoTheNextButOne", 50, 0, 5, 7, 6 },
    DropCase{ "FirstToTheTopOfTheLast", 8, 0, 0, 7, 6 },
    DropCase{ "LastToTheTopOfTheFirst", 8, 0, 7, 0, 0 },
    DropCase{ "FirstToTheEnd", 8, 0, 0, kEnd, 7 },
    DropCase{ "MiddleToTheEnd", 8, 0, 3, kEnd, 7 },
    DropCase{ "LastToTheEnd", 8, 0, 7, kEnd, 7 },
    DropCase{ "ScrolledDown", 50, 20, 22, 27, 26 },
    DropCase{ "ScrolledUp", 50, 20, 30, 21, 21 },
    DropCase{ "LastPageToTheTopOfItsFirst", 50, 49, 49, 36, 36 }),
    [](const ::testing::TestParamInfo<DropCase>& p) { return std::string(p.param.name); });

TEST_F(ListFixture, DropAtOwnIndexRepaintsNothingButStillNotifies)
{
    Down(OnItem(5));
    Move(OnItem(5));
    dlg.recorder.Clear();
    dlg.commands.clear();
    Up(OnItem(5));
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_EQ(CurSel(), 5);
    EXPECT_EQ(dlg.recorder.Count(WM_PAINT), 0);
    EXPECT_EQ(dlg.recorder.Count(LB_INSERTSTRING), 0);
    EXPECT_EQ(dlg.recorder.Count(LB_DELETESTRING), 0);
    EXPECT_EQ(SelChanges(), 1);
}

TEST_F(ListFixture, DropRunsWithRedrawOffAndRepaintsOnce)
{
    Down(OnItem(2));
    Move(OnItem(2));
    Move(OnItem(9));
    dlg.recorder.Clear();
    Up(OnItem(9));
    EXPECT_EQ(dlg.recorder.Count(WM_SETREDRAW, FALSE), 1);
    EXPECT_EQ(dlg.recorder.Count(WM_SETREDRAW, TRUE), 1);
    // Once: by its WM_PAINT, or by its WM_PRINTCLIENT of the rows that changed.
    EXPECT_EQ(dlg.recorder.Count(WM_PAINT) + dlg.recorder.Count(WM_PRINTCLIENT), 1);
    EXPECT_EQ(dlg.recorder.Count(LB_INSERTSTRING), 1);
    EXPECT_EQ(dlg.recorder.Count(LB_DELETESTRING), 1);
    // The copy goes in before the original comes out.
    const auto firstOf = [&](UINT nMsg) {
        return std::find_if(dlg.recorder.messages.begin(), dlg.recorder.messages.end(),
                            [&](const MSG& msg) { return msg.message == nMsg; });
    };
    EXPECT_LT(firstOf(LB_INSERTSTRING), firstOf(LB_DELETESTRING));
}

// Drops whose item or place is out of view above the top row: auto-scroll took the dragged item
// away, or the scroll bar scrolled the list under the drag (the drop goes where the marker was
// last placed). The rows in view shift while the item moves: all of them are painted afresh.
struct OutOfViewDrop
{
    const char* name;
    int nFrom;
    int nOnto;          // the item the pointer goes onto before the list scrolls away
    bool bAutoScroll;   // auto-scroll down, then back onto a row in view; else SB_PAGEDOWN twice
};

static void PrintTo(const OutOfViewDrop& c, std::ostream* os) { *os << c.name; }

class OutOfViewDrops : public ListFixture, public ::testing::WithParamInterface<OutOfViewDrop>
{
};

TEST_P(OutOfViewDrops, PaintTheListAfresh)
{
    const OutOfViewDrop& c = GetParam();
    Down(OnItem(c.nFrom));
    Move(OnItem(c.nFrom));
    Move(OnItem(c.nOnto));
    if (c.bAutoScroll)
    {
        Move(POINT{ 30, Client().bottom + 3 });
        for (int i = 0; i < 6; ++i)
        {
            ::SendMessageA(hList, WM_TIMER, IDT_SCROLL_DOWN, 0);
            PumpMessages();
        }
        Move(OnItem(TopIndex() + 3));
    }
    else
    {
        ::SendMessageA(hList, WM_VSCROLL, SB_PAGEDOWN, 0);
        ::SendMessageA(hList, WM_VSCROLL, SB_PAGEDOWN, 0);
        PumpMessages();
    }
    const int nTop = TopIndex();
    const int nDrop = dlg.m_wndList.DropIndex();
    ASSERT_GT(nTop, c.nFrom);
    ASSERT_TRUE(dlg.m_wndList.Captured());
    Up(OnItem(nTop + 3));
    const int nExpected = nDrop == kEnd ? 49 : nDrop > c.nFrom ? nDrop - 1 : nDrop;
    EXPECT_EQ(Order(), Moved(50, c.nFrom, nExpected));
    EXPECT_EQ(CurSel(), nExpected);
    EXPECT_EQ(TopIndex(), nTop);
    EXPECT_EQ(DifferencesFromFreshWindow(hList), 0);
}

INSTANTIATE_TEST_SUITE_P(Drops, OutOfViewDrops, ::testing::Values(
    OutOfViewDrop{ "FromAboveTheTopIntoView", 2, 5, true },
    OutOfViewDrop{ "BothAboveTheTopDown", 4, 9, false },
    OutOfViewDrop{ "BothAboveTheTopUp", 9, 4, false },
    OutOfViewDrop{ "BothAboveTheTopToTheFirst", 5, 0, false }),
    [](const ::testing::TestParamInfo<OutOfViewDrop>& p) { return std::string(p.param.name); });

// A paint the list box still owes when the drop comes (rows uncovered, not yet repainted) is made.
TEST_F(ListFixture, DropKeepsAPaintTheListStillOwes)
{
    Down(OnItem(2));
    Move(OnItem(2));
    Move(OnItem(5));
    // Rows far from the move spoilt and invalidated, with no pumping before the release.
    RECT rectOwed = ItemRect(hList, 12);
    rectOwed.bottom = ItemRect(hList, 13).bottom;
    HDC hdc = ::GetDC(hList);
    HBRUSH hbr = ::CreateSolidBrush(RGB(255, 0, 0));
    ::FillRect(hdc, &rectOwed, hbr);
    ::DeleteObject(hbr);
    ::ReleaseDC(hList, hdc);
    ::InvalidateRect(hList, &rectOwed, TRUE);
    testing_support::SendMouse(hList, WM_LBUTTONUP, 0, OnItem(5));
    PumpMessages();
    EXPECT_EQ(Order(), Moved(50, 2, 4));
    EXPECT_EQ(DifferencesFromFreshWindow(hList), 0);
}

// ---------------------------------------------------------------------------------------------
// Gestures that move nothing

TEST_F(ListFixture, ReleaseOutsideMovesNothingAndRepaints)
{
    const RECT rect = Client();
    const POINT ptOutside[] = { { rect.right + 30, 40 }, { -30, 40 } };
    for (const POINT& pt : ptOutside)
    {
        Down(OnItem(3));
        Move(OnItem(3));
        Move(OnItem(8));
        dlg.recorder.Clear();
        dlg.commands.clear();
        Up(pt);
        EXPECT_EQ(Order(), Identity(50));
        EXPECT_EQ(SelChanges(), 0);
        EXPECT_GE(dlg.recorder.Count(WM_PAINT), 1);
        EXPECT_TRUE(CaptureClient(hList).RowsOf(crBlack, 80, 200).empty()) << "marker left behind";
        EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
        EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
        EXPECT_FALSE(dlg.m_wndList.Captured());
    }
}

TEST_F(ListFixture, ClickWithoutMoveSelectsAndMovesNothing)
{
    dlg.recorder.Clear();
    Down(OnItem(7));
    Up(OnItem(7));
    EXPECT_EQ(CurSel(), 7);
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_EQ(dlg.recorder.Count(LB_INSERTSTRING), 0);
    // Only the list box's own selection change, as a plain list box sends it.
    EXPECT_EQ(SelChanges(), 1);
    EXPECT_FALSE(dlg.m_wndList.Captured());
    // The pick ended with the press: a later move with the button held starts nothing.
    Move(OnItem(2));
    EXPECT_FALSE(dlg.m_wndList.Captured());
    EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
}

TEST_F(ShortListFixture, PressBelowTheLastItemPicksNothing)
{
    dlg.recorder.Clear();
    Down(BelowLastItem());
    EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
    EXPECT_EQ(dlg.recorder.Count(LB_SETCURSEL), 0);
    const Snapshot before = CaptureClient(hList);
    // With the button held and nothing picked, nothing happens: no capture, no marker.
    Move(OnItem(2));
    Move(OnItem(4));
    EXPECT_FALSE(dlg.m_wndList.Captured());
    EXPECT_TRUE(CaptureClient(hList).RowsOf(crBlack, 80, 150).empty());
    Up(OnItem(4));
    EXPECT_EQ(Order(), Identity(8));
    EXPECT_EQ(dlg.recorder.Count(LB_INSERTSTRING), 0);
    (void)before;
}

TEST_F(ListFixture, MoveWithButtonHeldAfterAPressElsewhereStartsNoDrag)
{
    Down(OnItem(4));
    // The press ends somewhere else: another window takes the capture, the button comes up there.
    HWND hOK = ::GetDlgItem(dlg.m_hWnd, IDOK);
    ::SetCapture(hOK);
    ::ReleaseCapture();
    PumpMessages();
    Move(OnItem(9));
    EXPECT_FALSE(dlg.m_wndList.Captured());
    EXPECT_NE(::GetCapture(), hList);
    Up(OnItem(9));
    EXPECT_EQ(Order(), Identity(50));
}

// ---------------------------------------------------------------------------------------------
// Drags that end without their button-up

struct Interruption
{
    const char* name;
    bool bBeforeFirstMove;   // also try it between the press and the first move
    bool bListNotifies;      // the list box's own handling announces its selection
    std::function<void(CListHostDlg&, HWND)> act;
};

class InterruptedDrag : public ListFixture, public ::testing::WithParamInterface<Interruption>
{
};

TEST_P(InterruptedDrag, EndsCleanlyWithNothingMoved)
{
    for (bool bMoved : { true, false })
    {
        if (!bMoved && !GetParam().bBeforeFirstMove)
            continue;
        SCOPED_TRACE(bMoved ? "during a drag" : "after a press without a move");
        Down(OnItem(3));
        if (bMoved)
        {
            Move(OnItem(3));
            Move(OnItem(8));
            ASSERT_TRUE(dlg.m_wndList.Captured());
        }
        dlg.commands.clear();
        GetParam().act(dlg, hList);
        PumpMessages();

        EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd)) << "the dialog closed";
        EXPECT_NE(::GetCapture(), hList);
        if (bMoved)
        {
            // The control announces nothing; the list box's own focus handling may.
            if (!GetParam().bListNotifies)
            {
                EXPECT_EQ(SelChanges(), 0);
            }
            EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
            EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
            EXPECT_TRUE(CaptureClient(hList).RowsOf(crBlack, 80, 200).empty()) << "marker left behind";
        }

        // More moves with the button held, and the button-up that finally comes, move nothing.
        Move(OnItem(10));
        EXPECT_FALSE(dlg.m_wndList.Captured());
        EXPECT_TRUE(CaptureClient(hList).RowsOf(crBlack, 80, 200).empty());
        Up(OnItem(10));
        EXPECT_EQ(Order(), Identity(50));
        EXPECT_FALSE(dlg.m_wndList.Captured());
        EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, InterruptedDrag, ::testing::Values(
    Interruption{ "CaptureStolen", true, false, [](CListHostDlg& d, HWND) { ::SetCapture(::GetDlgItem(d.m_hWnd, IDOK)); } },
    Interruption{ "CaptureReleasedByOthers", true, false, [](CListHostDlg&, HWND) { ::ReleaseCapture(); } },
    Interruption{ "Escape", false, false, [](CListHostDlg&, HWND h) {
        ::PostMessageA(h, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        ::PostMessageA(h, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u));
    } },
    Interruption{ "FocusLost", true, true, [](CListHostDlg& d, HWND) { ::SetFocus(::GetDlgItem(d.m_hWnd, IDOK)); } }),
    [](const ::testing::TestParamInfo<Interruption>& p) { return std::string(p.param.name); });

TEST_F(ListFixture, EscapeWithoutADragStillClosesTheDialog)
{
    ::SetFocus(hList);
    ::PostMessageA(hList, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PumpMessages();
    const bool bCancelled = std::any_of(dlg.commands.begin(), dlg.commands.end(),
                                        [](const Command& c) { return LOWORD(c.wParam) == IDCANCEL; });
    EXPECT_TRUE(bCancelled);
}

TEST_F(ListFixture, OwnReleaseAtTheDropIsNotALostCapture)
{
    // The control's own ReleaseCapture in the button-up must not cancel the drop it is making.
    Down(OnItem(0));
    Move(OnItem(0));
    Move(OnItem(3));
    dlg.commands.clear();
    Up(OnItem(3));
    EXPECT_EQ(Order(), Moved(50, 0, 2));
    EXPECT_EQ(SelChanges(), 1);
}

// ---------------------------------------------------------------------------------------------
// A failing insertion loses nothing

TEST_F(ListFixture, FailedInsertionLeavesTheListAsItWas)
{
    for (LRESULT lFailure : { static_cast<LRESULT>(LB_ERR), static_cast<LRESULT>(LB_ERRSPACE) })
    {
        dlg.recorder.filter = [lFailure](UINT nMsg, WPARAM, LPARAM, LRESULT* pResult) {
            if (nMsg != LB_INSERTSTRING)
                return false;
            *pResult = lFailure;
            return true;
        };
        const std::pair<int, int> drags[] = { { 2, 9 }, { 9, 2 } };
        for (const auto& drag : drags)
        {
            SCOPED_TRACE(drag.first);
            Down(OnItem(drag.first));
            Move(PastDragThreshold(OnItem(drag.first)));
            dlg.commands.clear();
            Move(OnItem(drag.second));
            Up(OnItem(drag.second));
            EXPECT_EQ(Order(), Identity(50));
            EXPECT_EQ(Count(), 50);
            EXPECT_EQ(CurSel(), drag.first);
            EXPECT_TRUE(CaptureClient(hList).RowsOf(crBlack, 80, 200).empty());
            EXPECT_EQ(SelChanges(), 1);
        }
    }
    dlg.recorder.filter = nullptr;
}

// ---------------------------------------------------------------------------------------------
// The drop marker in pixels

class MarkerFixture : public ShortListFixture
{
protected:
    // The black rows in the middle of the list's width, away from the item texts.
    std::vector<int> BlackRows() const
    {
        const RECT rect = Client();
        return CaptureClient(hList).RowsOf(crBlack, rect.right / 2, rect.right - 4);
    }
    std::vector<int> Rows(int y0, int y1) const
    {
        std::vector<int> rows;
        for (int y = y0; y <= y1; ++y)
            rows.push_back(y);
        return rows;
    }
};

TEST_F(MarkerFixture, StandsAtTheTopOfTheItemUnderThePointerAndMovesWithIt)
{
    Down(OnItem(1));
    Move(OnItem(1));
    EXPECT_TRUE(BlackRows().empty()) << "a marker at the dragged item's own index";

    Move(OnItem(4));
    const RECT rect4 = ItemRect(hList, 4);
    // Two pixels wide, drawn at r.top + 1: rows r.top and r.top + 1.
    EXPECT_EQ(BlackRows(), Rows(rect4.top, rect4.top + 1));

    Move(OnItem(6));
    const RECT rect6 = ItemRect(hList, 6);
    EXPECT_EQ(BlackRows(), Rows(rect6.top, rect6.top + 1)) << "the old marker was not erased";

    Move(BelowLastItem());
    const RECT rectLast = ItemRect(hList, 7);
    // The end position: on the last item's bottom edge.
    EXPECT_EQ(BlackRows(), Rows(rectLast.bottom - 1, rectLast.bottom));

    Move(OnItem(1));
    EXPECT_TRUE(BlackRows().empty());

    Move(OnItem(3));
    Up(POINT{ Client().right + 20, 10 });
    EXPECT_TRUE(BlackRows().empty()) << "a cancelled drag left its marker";
}

TEST_F(MarkerFixture, MovesWithinOneDropPositionDrawNothing)
{
    Down(OnItem(1));
    Move(OnItem(1));
    Move(OnItem(4));
    const RECT rect4 = ItemRect(hList, 4);
    dlg.recorder.Clear();
    for (int y = rect4.top; y < rect4.bottom; y += 3)
        Move(POINT{ 30, y });
    EXPECT_EQ(dlg.recorder.Count(LB_GETITEMRECT), 0) << "the marker was redrawn";
    EXPECT_EQ(BlackRows(), Rows(rect4.top, rect4.top + 1));
    Up(OnItem(4));
}

TEST_F(ListFixture, NoMarkerForAPositionOutOfView)
{
    Down(OnItem(2));
    Move(OnItem(2));
    const Snapshot before = CaptureClient(hList);
    // Item 40 is below the visible rows, and with fifty items the end position is too.
    dlg.m_wndList.MoveMarker(40);
    EXPECT_EQ(CaptureClient(hList).Differences(before), 0);
    dlg.m_wndList.MoveMarker(-1);
    EXPECT_EQ(CaptureClient(hList).Differences(before), 0);
    // Scrolled above the top.
    Move(OnItem(5));
    SetTopIndex(10);
    const Snapshot scrolled = CaptureClient(hList);
    dlg.m_wndList.MoveMarker(3);
    EXPECT_EQ(CaptureClient(hList).Differences(scrolled), 0);
    Up(POINT{ -20, 10 });
}

// ---------------------------------------------------------------------------------------------
// In the program's own dialog

TEST(MainDialog, LabelShowsTheDroppedItem)
{
    CMarlowickDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
    HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_ITEM_LIST);
    HWND hLabel = ::GetDlgItem(dlg.m_hWnd, IDC_SELECTED_ITEM);
    PumpMessages(50);
    EXPECT_EQ(WindowText(hLabel), _T("None"));

    SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hList, 6));
    SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hList, 6));
    SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hList, 11));
    SendMouse(hList, WM_LBUTTONUP, 0, PointInItem(hList, 11));
    PumpMessages();

    EXPECT_EQ(WindowText(hLabel), _T("Item 7"));
    const std::vector<tstring> texts = ReadTexts(hList);
    ASSERT_EQ(texts.size(), 50u);
    EXPECT_EQ(texts[10], _T("Item 7"));
    EXPECT_EQ(texts[11], _T("Item 12"));

    // A drag released outside moves nothing, and the label still follows the selection.
    SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hList, 2));
    SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hList, 2));
    SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hList, 8));
    SendMouse(hList, WM_LBUTTONUP, 0, POINT{ -40, 30 });
    PumpMessages();
    EXPECT_EQ(ReadTexts(hList), texts);
    EXPECT_EQ(WindowText(hLabel), _T("Item 3"));
    dlg.DestroyWindow();
}

// The program's manifest makes the list common controls 6's, a Unicode window: an item longer
// than the system's conversion buffer (600 and 5000 characters) reaches the label whole.
TEST(MainDialog, LabelShowsALongSelectedItemWhole)
{
    CMarlowickDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
    HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_ITEM_LIST);
    HWND hLabel = ::GetDlgItem(dlg.m_hWnd, IDC_SELECTED_ITEM);
    ASSERT_TRUE(::IsWindowUnicode(hList));
    PumpMessages(50);
    for (int nLength : { 600, 5000 })
    {
        CString strItem;
        std::wstring expected;
        for (int i = 0; i < nLength; ++i)
        {
            const TCHAR ch = static_cast<TCHAR>(i % 10 == 9 ? _T(' ') : _T('a') + i % 26);
            strItem += ch;
            expected += static_cast<wchar_t>(ch);
        }
        const LPCTSTR lpszItem = strItem;
        ASSERT_EQ(::SendMessage(hList, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)), 0);
        ::SendMessage(hList, LB_SETTOPINDEX, 0, 0);
        SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hList, 0));
        SendMouse(hList, WM_LBUTTONUP, 0, PointInItem(hList, 0));
        PumpMessages();
        ASSERT_EQ(::SendMessage(hList, LB_GETCURSEL, 0, 0), 0);

        std::wstring label(static_cast<size_t>(::GetWindowTextLengthW(hLabel)) + 1, L'\0');
        label.resize(static_cast<size_t>(::GetWindowTextW(hLabel, &label[0], static_cast<int>(label.size()))));
        EXPECT_EQ(label.size(), static_cast<size_t>(nLength));
        EXPECT_TRUE(label == expected) << "the label shows another text for the " << nLength << "-character item";
    }
    dlg.DestroyWindow();
}

// The control, attached by DDX_Control, leaves the caller's last error as the list box itself
// leaves it: the same messages to a list box of the same kind that nothing attached.
TEST(MainDialog, MessagesToTheListLeaveTheLastErrorAsAPlainListBoxDoes)
{
    CMarlowickDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
    const HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_ITEM_LIST);
    const HWND hPlain = ::CreateWindowEx(0, _T("LISTBOX"), NULL, WS_CHILD | LBS_NOTIFY, 0, 0, 60, 60,
                                         dlg.m_hWnd, NULL, ::GetModuleHandle(NULL), NULL);
    ASSERT_NE(hPlain, static_cast<HWND>(NULL));
    ::SendMessage(hPlain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(_T("Item")));
    const DWORD kCallersError = 0xDEADBEEF;
    auto errorAfter = [&](HWND hWnd, UINT nMsg, WPARAM wParam) {
        ::SetLastError(kCallersError);
        ::SendMessage(hWnd, nMsg, wParam, 0);
        return ::GetLastError();
    };
    EXPECT_EQ(errorAfter(hPlain, LB_GETCOUNT, 0), kCallersError);
    // LB_SETCOUNT: refused, the list keeps its own items.
    const struct { UINT nMsg; WPARAM wParam; } messages[] = {
        { LB_GETCOUNT, 0 }, { LB_GETCURSEL, 0 }, { WM_GETDLGCODE, 0 }, { LB_SETCOUNT, 10 } };
    for (const auto& m : messages)
    {
        EXPECT_EQ(errorAfter(hList, m.nMsg, m.wParam), errorAfter(hPlain, m.nMsg, m.wParam))
            << "message 0x" << std::hex << m.nMsg;
    }
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// Presses that come differently

TEST_F(ListFixture, APressDuringADragEndsTheOldDragFirst)
{
    Down(OnItem(2));
    Move(OnItem(2));
    Move(OnItem(6));
    Move(POINT{ 30, Client().bottom + 20 });   // the scroll timer runs
    ASSERT_NE(dlg.m_wndList.ScrollInterval(), 0);
    // A press with no button-up before it: the old drag is over, nothing moved.
    Down(OnItem(9));
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_EQ(dlg.m_wndList.DragIndex(), 9);
    EXPECT_FALSE(dlg.m_wndList.Captured());
    dlg.recorder.Clear();
    PumpMessages(400);
    EXPECT_EQ(dlg.recorder.Count(WM_TIMER, IDT_SCROLL_DOWN), 0);
    EXPECT_TRUE(CaptureClient(hList).RowsOf(crBlack, 80, 200).empty());
    // And the new press drags as usual.
    Move(OnItem(9));
    Move(OnItem(11));
    Up(OnItem(11));
    EXPECT_EQ(Order()[10], 10);
}
