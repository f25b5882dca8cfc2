// Lists of several selections (LBS_EXTENDEDSEL) under real pointer and keyboard input: Ctrl and
// Shift selections dragged as a block up, down, to the end and into a partner, a click on a
// selected item, Alt moves of a block, a failed insertion mid-block, edits during a block drag.
// The parent keeps its model from the notifications alone; it must equal the lists throughout.
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "freshpaint.h"
#include "notifyrecord.h"
#include "multiselect_test_resource.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using namespace testing_support;

namespace
{
    // The two lists under the names the tests use.
    class CMultiHostDlg : public CTwoListNotifyDlg
    {
    public:
        CMultiHostDlg() : CTwoListNotifyDlg(IDD_MULTISELECT_DIALOG, IDC_EXTENDED_LEFT, IDC_EXTENDED_RIGHT) {}

        CInspectableListBox& m_wndLeft = m_wndFirst;
        CInspectableListBox& m_wndRight = m_wndSecond;
        MessageRecorder& leftRecorder = firstRecorder;
        MessageRecorder& rightRecorder = secondRecorder;
    };

    // A key held down or let go, as the keyboard does it.
    void RealKeyState(WORD wVk, bool bUp)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = wVk;
        input.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        ::SendInput(1, &input, sizeof(INPUT));
        PumpMessages(20);
    }
}

class MultiFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(dlg.Create(IDD_MULTISELECT_DIALOG));
        hLeft = dlg.m_wndLeft.m_hWnd;
        hRight = dlg.m_wndRight.m_hWnd;
        dlg.m_wndLeft.AddPartner(dlg.m_wndRight);
        Fill(hLeft, 12, 100);
        Fill(hRight, 4, 200);
        dlg.Track(hLeft);
        dlg.Track(hRight);
        ::SetForegroundWindow(dlg.m_hWnd);
        ::UpdateWindow(dlg.m_hWnd);
        PumpMessages(50);
        dlg.events.clear();
    }

    void TearDown() override
    {
        RealButton(MOUSEEVENTF_LEFTUP, 0);
        RealKeyState(VK_CONTROL, true);
        RealKeyState(VK_SHIFT, true);
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        if (dlg.m_hWnd != NULL)
            dlg.DestroyWindow();
        PumpMessages();
    }

    // Items numbered nBase + 1 ... nBase + n, text and data alike.
    static void Fill(HWND hList, int nItems, int nBase)
    {
        for (int n = 1; n <= nItems; ++n)
        {
            TCHAR sz[16];
            wsprintf(sz, _T("%d"), nBase + n);
            const int nIndex = static_cast<int>(::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sz)));
            ::SendMessage(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(nBase) + n);
        }
    }

    // A click on an item, with Ctrl or Shift if asked. A plain click is real input. Under Wine
    // the mouse messages of real input carry the X server's modifier state, which keys sent
    // with SendInput do not change (GetKeyState says Ctrl is down, the button-down's MK_CONTROL
    // is missing): a modified click goes as the messages the system would send, with the keys
    // held for GetKeyState too. The end-to-end test makes Ctrl-clicks with the X server's own
    // input.
    void Click(HWND hList, int nItem, WORD wModifier = 0)
    {
        const POINT pt = PointInItem(hList, nItem);
        if (wModifier == 0)
        {
            PointerTo(hList, pt);
            RealButton(MOUSEEVENTF_LEFTDOWN, 20);
            RealButton(MOUSEEVENTF_LEFTUP, 30);
            return;
        }
        RealKeyState(wModifier, false);
        const UINT nKey = wModifier == VK_CONTROL ? MK_CONTROL : MK_SHIFT;
        SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON | nKey, pt);
        PumpMessages();
        SendMouse(hList, WM_LBUTTONUP, nKey, pt);
        PumpMessages(20);
        RealKeyState(wModifier, true);
    }
    // Selects exactly these items with Ctrl-clicks, the first a plain click.
    void Select(HWND hList, const std::vector<int>& items)
    {
        Click(hList, items[0]);
        for (size_t i = 1; i < items.size(); ++i)
            Click(hList, items[i], VK_CONTROL);
        ASSERT_EQ(Selected(hList), items);
    }
    // A real drag from item nFrom of hFrom onto the upper part of item nOnto of hOnto (-1: the
    // empty area below its last item).
    void Drag(HWND hFrom, int nFrom, HWND hOnto, int nOnto, bool bRelease = true)
    {
        POINT pt = PointInItem(hFrom, nFrom);
        PointerTo(hFrom, pt);
        RealButton(MOUSEEVENTF_LEFTDOWN, 20);
        pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
        RealPointerTo(hFrom, pt, 20);
        POINT ptOnto = { 20, 0 };
        if (nOnto >= 0)
        {
            ptOnto = PointInItem(hOnto, nOnto);
        }
        else
        {
            const RECT rectLast = ItemRect(hOnto, Count(hOnto) - 1);
            ptOnto.y = rectLast.bottom + 4;
        }
        RealPointerTo(hOnto, ptOnto, 30);
        RealPointerTo(hOnto, ptOnto, 40);
        if (bRelease)
            RealButton(MOUSEEVENTF_LEFTUP, 60);
    }

    // The real pointer moved to a client point, and there before anything else happens (a
    // button pressed too soon lands on the previous point, and may make a double-click of the
    // click before).
    static void PointerTo(HWND hList, POINT ptClient) { PointerSettledAt(hList, ptClient); }
    static int Count(HWND hList) { return static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0)); }
    static int Caret(HWND hList) { return static_cast<int>(::SendMessage(hList, LB_GETCARETINDEX, 0, 0)); }
    static std::vector<int> Selected(HWND hList)
    {
        std::vector<int> items;
        for (int i = 0; i < Count(hList); ++i)
        {
            if (::SendMessage(hList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                items.push_back(i);
        }
        return items;
    }
    static std::vector<int> Numbers(HWND hList)
    {
        std::vector<int> numbers;
        for (const ListItem& item : ReadList(hList))
        {
            EXPECT_EQ(item.text, Text(item.data)) << "text and data parted";
            numbers.push_back(static_cast<int>(item.data));
        }
        return numbers;
    }
    static tstring Text(DWORD_PTR n)
    {
        TCHAR sz[16];
        wsprintf(sz, _T("%d"), static_cast<int>(n));
        return sz;
    }
    // The order after moving the items at `from` (ascending) in front of `onto` (-1: the end),
    // gaps closed.
    static std::vector<int> Moved(std::vector<int> order, const std::vector<int>& from, int onto)
    {
        std::vector<int> block;
        block.reserve(from.size());
        for (int i : from)
            block.push_back(order[static_cast<size_t>(i)]);
        // In front of one of the block's own items: in front of the next item that stays.
        while (onto >= 0 && std::find(from.begin(), from.end(), onto) != from.end())
            onto = onto + 1 < static_cast<int>(order.size()) ? onto + 1 : -1;
        const int nOntoValue = onto >= 0 ? order[static_cast<size_t>(onto)] : -1;
        for (auto it = from.rbegin(); it != from.rend(); ++it)
            order.erase(order.begin() + *it);
        auto at = nOntoValue < 0 ? order.end() : std::find(order.begin(), order.end(), nOntoValue);
        order.insert(at, block.begin(), block.end());
        return order;
    }
    static std::vector<int> Range(int nFirst, int nCount)
    {
        std::vector<int> items;
        items.reserve(static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i)
            items.push_back(nFirst + i);
        return items;
    }
    void ExpectModel() const
    {
        EXPECT_EQ(dlg.model.at(hLeft), DataOf(hLeft)) << "the parent's model of the left list";
        EXPECT_EQ(dlg.model.at(hRight), DataOf(hRight)) << "the parent's model of the right list";
    }
    void ExpectAtRest() const
    {
        EXPECT_NE(::GetCapture(), hLeft);
        EXPECT_FALSE(dlg.m_wndLeft.Captured());
        EXPECT_EQ(dlg.m_wndLeft.DragIndex(), -1);
        const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
        EXPECT_EQ(DifferencesFromFreshPaint(hLeft, RECT{}, dlg.leftRecorder, crText, "at rest"), "");
        EXPECT_EQ(DifferencesFromFreshPaint(hRight, RECT{}, dlg.rightRecorder, crText, "at rest"), "");
    }
    const Event* Find(UINT nCode, HWND hwndFrom) const
    {
        for (const Event& event : dlg.events)
        {
            if (event.nCode == nCode && event.hwndFrom == hwndFrom)
                return &event;
        }
        return nullptr;
    }

    CMultiHostDlg dlg;
    HWND hLeft = NULL;
    HWND hRight = NULL;
};

// Block drops within the list: the selection, in list order, lands in front of the item under
// the marker with the gaps closed, stays selected, the caret on the pressed item.
struct BlockCase
{
    const char* name;
    std::vector<int> selected;   // chosen with Ctrl-clicks (or a Shift range, bShift)
    bool bShift;
    int nPressed;                // the selected item the drag starts on
    int nOnto;                   // the item the release is over; -1: below the last one
};

class BlockTable : public MultiFixture, public ::testing::WithParamInterface<BlockCase>
{
};

TEST_P(BlockTable, TheBlockLandsInOrderSelected)
{
    const BlockCase& c = GetParam();
    const std::vector<int> before = Numbers(hLeft);
    if (c.bShift)
    {
        Click(hLeft, c.selected.front());
        Click(hLeft, c.selected.back(), VK_SHIFT);
        ASSERT_EQ(Selected(hLeft), c.selected);
    }
    else
    {
        Select(hLeft, c.selected);
    }
    dlg.events.clear();
    Drag(hLeft, c.nPressed, hLeft, c.nOnto);

    const std::vector<int> expected = Moved(before, c.selected, c.nOnto);
    ASSERT_EQ(Numbers(hLeft), expected) << c.name;
    // Selected, in one run, where they went; the caret on the pressed one.
    std::vector<int> positions;
    for (int i : c.selected)
        positions.push_back(static_cast<int>(std::find(expected.begin(), expected.end(), before[static_cast<size_t>(i)]) - expected.begin()));
    EXPECT_EQ(Selected(hLeft), positions) << c.name;
    const int nPressedAt = static_cast<int>(std::find(expected.begin(), expected.end(), before[static_cast<size_t>(c.nPressed)]) - expected.begin());
    EXPECT_EQ(Caret(hLeft), nPressedAt);
    const Event* pMoved = Find(DDLN_MOVED, hLeft);
    ASSERT_NE(pMoved, nullptr);
    EXPECT_EQ(pMoved->nm.cItems, static_cast<int>(c.selected.size()));
    EXPECT_EQ(pMoved->items, c.selected);
    EXPECT_EQ(pMoved->nm.iItem, c.nPressed);
    EXPECT_EQ(pMoved->nm.iTarget, positions.front());
    ExpectModel();
    ExpectAtRest();
}

INSTANTIATE_TEST_SUITE_P(Blocks, BlockTable, ::testing::Values(
    BlockCase{ "Ctrl, scattered, down", { 1, 3, 5 }, false, 3, 9 },
    BlockCase{ "Ctrl, scattered, up to the top", { 4, 7, 8 }, false, 7, 0 },
    BlockCase{ "Ctrl, scattered, to the end", { 0, 2, 6 }, false, 2, -1 },
    BlockCase{ "Shift, a run, down", { 2, 3, 4 }, true, 2, 8 },
    BlockCase{ "Shift, a run, up", { 6, 7, 8, 9 }, true, 9, 1 },
    BlockCase{ "scattered, dropped on one of its own", { 1, 4, 6 }, false, 1, 4 }),
    [](const ::testing::TestParamInfo<BlockCase>& p) { return "Case" + std::to_string(p.index); });

TEST_F(MultiFixture, ADropThatChangesNothingMovesNothing)
{
    // A run of neighbours, dropped in front of one of its own or of the item after it.
    const std::vector<int> before = Numbers(hLeft);
    for (int nOnto : { 3, 4, 6 })
    {
        Click(hLeft, 3);
        Click(hLeft, 5, VK_SHIFT);
        dlg.events.clear();
        Drag(hLeft, 4, hLeft, nOnto, false);
        EXPECT_EQ(DifferencesFromFreshPaint(hLeft, RECT{}, dlg.leftRecorder, ::GetSysColor(COLOR_WINDOWTEXT), "no-move place"), "")
            << "a marker where nothing would move, over " << nOnto;
        RealButton(MOUSEEVENTF_LEFTUP, 60);
        EXPECT_EQ(Numbers(hLeft), before) << nOnto;
        EXPECT_EQ(Selected(hLeft), (std::vector<int>{ 3, 4, 5 }));
        ASSERT_NE(Find(DDLN_DRAGCANCELLED, hLeft), nullptr);
        EXPECT_EQ(Find(DDLN_DRAGCANCELLED, hLeft)->nm.uReason, static_cast<UINT>(DDLR_INPLACE));
        EXPECT_EQ(Find(DDLN_MOVED, hLeft), nullptr);
    }
    ExpectModel();
}

TEST_F(MultiFixture, AClickOnASelectedItemCollapsesTheSelection)
{
    Select(hLeft, { 2, 5, 7 });
    // The press alone keeps the selection: it may become a drag of all three.
    PointerTo(hLeft, PointInItem(hLeft, 5));
    RealButton(MOUSEEVENTF_LEFTDOWN, 30);
    EXPECT_EQ(Selected(hLeft), (std::vector<int>{ 2, 5, 7 }));
    // Up inside the drag rectangle: the click it is.
    RealButton(MOUSEEVENTF_LEFTUP, 40);
    EXPECT_EQ(Selected(hLeft), (std::vector<int>{ 5 }));
    EXPECT_EQ(Caret(hLeft), 5);
    EXPECT_EQ(Numbers(hLeft), Range(101, 12));
    ExpectAtRest();
}

TEST_F(MultiFixture, AltUpAndDownMoveTheBlock)
{
    Select(hLeft, { 2, 3, 5 });
    RealKey(VK_DOWN, true);
    // Gathered behind the item after the last: 1 2 5 7 3 4 6 8 ... (numbers 101 + index)
    std::vector<int> expected = Moved(Range(101, 12), { 2, 3, 5 }, 7);
    EXPECT_EQ(Numbers(hLeft), expected);
    EXPECT_EQ(Selected(hLeft), (std::vector<int>{ 4, 5, 6 }));
    RealKey(VK_UP, true);
    expected = Moved(expected, { 4, 5, 6 }, 3);
    EXPECT_EQ(Numbers(hLeft), expected);
    EXPECT_EQ(Selected(hLeft), (std::vector<int>{ 3, 4, 5 }));
    // At the top nothing moves.
    Click(hLeft, 0);
    Click(hLeft, 1, VK_SHIFT);
    const std::vector<int> atTop = Numbers(hLeft);
    dlg.events.clear();
    RealKey(VK_UP, true);
    EXPECT_EQ(Numbers(hLeft), atTop);
    EXPECT_EQ(Find(DDLN_MOVED, hLeft), nullptr);
    ExpectModel();
}

TEST_F(MultiFixture, ABlockGoesIntoThePartnerInOrderSelected)
{
    // The acceptance gesture: three columns chosen with Ctrl-clicks, dragged to the other list.
    Select(hLeft, { 1, 4, 9 });
    dlg.events.clear();
    Drag(hLeft, 4, hRight, 2);
    EXPECT_EQ(Numbers(hRight), (std::vector<int>{ 201, 202, 102, 105, 110, 203, 204 }));
    EXPECT_EQ(Selected(hRight), (std::vector<int>{ 2, 3, 4 }));
    EXPECT_EQ(Numbers(hLeft), (std::vector<int>{ 101, 103, 104, 106, 107, 108, 109, 111, 112 }));
    const Event* pTaken = Find(DDLN_TAKEN, hRight);
    ASSERT_NE(pTaken, nullptr);
    EXPECT_EQ(pTaken->nm.cItems, 3);
    EXPECT_EQ(pTaken->items, (std::vector<int>{ 1, 4, 9 }));
    EXPECT_EQ(pTaken->data, (std::vector<DWORD_PTR>{ 102, 105, 110 }));
    ExpectModel();
    ExpectAtRest();

    // Alt+Left gives the new block back, in front of the left list's caret.
    ::SetFocus(hRight);
    PumpMessages();
    RealKey(VK_LEFT, true);
    EXPECT_EQ(Numbers(hRight), (std::vector<int>{ 201, 202, 203, 204 }));
    EXPECT_EQ(Count(hLeft), 12);
    ExpectModel();
}

TEST_F(MultiFixture, AFailedInsertionMidBlockLeavesBothListsAsTheyWere)
{
    // The partner takes the first item of the block, then refuses room for the second.
    int nInserts = 0;
    dlg.rightRecorder.filter = [&](UINT nMsg, WPARAM, LPARAM, LRESULT* pResult) {
        if (nMsg != LB_INSERTSTRING || ++nInserts != 2)
            return false;
        *pResult = LB_ERRSPACE;
        return true;
    };
    Select(hLeft, { 0, 3, 6 });
    const std::vector<int> left = Numbers(hLeft);
    const std::vector<int> right = Numbers(hRight);
    dlg.events.clear();
    Drag(hLeft, 3, hRight, 1);
    EXPECT_EQ(Numbers(hLeft), left);
    EXPECT_EQ(Numbers(hRight), right);
    EXPECT_EQ(Selected(hLeft), (std::vector<int>{ 0, 3, 6 }));
    ASSERT_NE(Find(DDLN_DRAGCANCELLED, hLeft), nullptr);
    EXPECT_EQ(Find(DDLN_DRAGCANCELLED, hLeft)->nm.uReason, static_cast<UINT>(DDLR_FAILED));
    EXPECT_EQ(Find(DDLN_TAKEN, hRight), nullptr);
    ExpectModel();
    ExpectAtRest();
}

TEST_F(MultiFixture, EditsDuringABlockDragFollowEveryItemOrEndIt)
{
    // An item inserted above the block: the block and the place stay the same items.
    Select(hLeft, { 3, 5 });
    Drag(hLeft, 5, hLeft, 9, false);
    ASSERT_TRUE(dlg.m_wndLeft.Captured());
    ::SendMessage(hLeft, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(_T("100")));
    ::SendMessage(hLeft, LB_SETITEMDATA, 0, 100);
    dlg.Track(hLeft);
    PumpMessages(20);
    RealButton(MOUSEEVENTF_LEFTUP, 60);
    std::vector<int> expected = Range(101, 12);
    expected = Moved(expected, { 3, 5 }, 9);
    expected.insert(expected.begin(), 100);
    EXPECT_EQ(Numbers(hLeft), expected);
    ExpectModel();

    // One of the block deleted: the drag ends as a release outside would.
    Select(hLeft, { 2, 4 });
    Drag(hLeft, 2, hLeft, 8, false);
    ASSERT_TRUE(dlg.m_wndLeft.Captured());
    ::SendMessage(hLeft, LB_DELETESTRING, 4, 0);
    dlg.Track(hLeft);
    PumpMessages(20);
    EXPECT_FALSE(dlg.m_wndLeft.Captured());
    const std::vector<int> afterDelete = Numbers(hLeft);
    RealButton(MOUSEEVENTF_LEFTUP, 60);
    EXPECT_EQ(Numbers(hLeft), afterDelete);
    ExpectModel();
    ExpectAtRest();
}
