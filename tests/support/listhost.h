// A real dialog from the program's own template, with a CDragAndDropListBox attached to its
// list box exactly as the program attaches it, a recorder under the control (it sees what the
// control hands to the list box's own procedure) and a record of every WM_COMMAND the dialog
// receives. Created modeless, so a test pumps the queue itself.
#pragma once
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "resource.h"
#include "testing.h"
#include <gtest/gtest.h>
#include <functional>

// Opens the control's state to the tests; no behaviour of its own.
class CInspectableListBox : public CDragAndDropListBox
{
public:
    int DragIndex() const { return GetDragIndex(); }
    int DropIndex() const { return GetDropIndex(); }
    BOOL Captured() const { return IsDragCaptured(); }
    int ScrollInterval() const { return GetScrollInterval(); }
    void MoveMarker(int nDropIndex) { MoveDropMarker(nDropIndex); }
};

struct Command
{
    WPARAM wParam;
    LPARAM lParam;
    int nCurSel;   // the list's selection when the command arrived
};

class CListHostDlg : public CDialog
{
public:
    CListHostDlg() : CDialog(IDD_MAIN_DIALOG) {}

    CInspectableListBox m_wndList;
    testing_support::MessageRecorder recorder;
    std::vector<Command> commands;
    // A parent handler of the test's own: runs for each command once it is recorded, inside the
    // dialog's handling of it.
    std::function<void(WPARAM, LPARAM)> onCommand;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        recorder.Install(::GetDlgItem(m_hWnd, IDC_ITEM_LIST));
        DDX_Control(pDX, IDC_ITEM_LIST, m_wndList);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        const int nCurSel = static_cast<int>(::SendMessageA(m_wndList.m_hWnd, LB_GETCURSEL, 0, 0));
        commands.push_back(Command{ wParam, lParam, nCurSel });
        if (onCommand)
            onCommand(wParam, lParam);
        return CDialog::OnCommand(wParam, lParam);
    }
};

class ListFixture : public ::testing::Test
{
protected:
    // The program's list: fifty items "Item 1".."Item 50", each with item data 1000 + its number.
    void SetUp() override { Open(50); }

    void TearDown() override
    {
        if (dlg.m_hWnd != NULL)
            dlg.DestroyWindow();
        testing_support::PumpMessages();
    }

    void Open(int nItems)
    {
        // The real pointer stays away from the dialog: its moves would reach the list as input.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
        hList = dlg.m_wndList.m_hWnd;
        ASSERT_NE(hList, static_cast<HWND>(NULL));
        for (int n = 1; n <= nItems; ++n)
        {
            CString strItem;
            strItem.Format(_T("Item %d"), n);
            const int nIndex = dlg.m_wndList.AddString(strItem);
            dlg.m_wndList.SetItemData(nIndex, 1000 + static_cast<DWORD_PTR>(n));
        }
        ::SetForegroundWindow(dlg.m_hWnd);
        ::UpdateWindow(dlg.m_hWnd);
        testing_support::PumpMessages(50);
        dlg.recorder.Clear();
        dlg.commands.clear();
    }

    void ClearList()
    {
        dlg.m_wndList.ResetContent();
        testing_support::PumpMessages();
    }

    // Mouse input to the list in its client coordinates, each followed by pumping the queue.
    void Down(POINT pt) { Send(WM_LBUTTONDOWN, MK_LBUTTON, pt); }
    void Move(POINT pt, UINT nFlags = MK_LBUTTON) { Send(WM_MOUSEMOVE, nFlags, pt); }
    void Up(POINT pt) { Send(WM_LBUTTONUP, 0, pt); }
    void Send(UINT nMsg, UINT nFlags, POINT pt)
    {
        testing_support::SendMouse(hList, nMsg, nFlags, pt);
        testing_support::PumpMessages();
    }

    POINT OnItem(int nIndex) const { return testing_support::PointInItem(hList, nIndex); }
    // Beside pt by one pixel more than the system's drag metric: out of the rectangle around a
    // press at pt, so a move there with the button held starts the drag.
    static POINT PastDragThreshold(POINT pt)
    {
        pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
        return pt;
    }
    RECT Client() const
    {
        RECT rect;
        ::GetClientRect(hList, &rect);
        return rect;
    }
    // A point in the empty area below the last item (the list must be short enough to have one).
    POINT BelowLastItem() const
    {
        const RECT rectLast = testing_support::ItemRect(hList, Count() - 1);
        POINT pt = { 20, rectLast.bottom + 3 };
        return pt;
    }

    int Count() const { return static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0)); }
    int CurSel() const { return static_cast<int>(::SendMessageA(hList, LB_GETCURSEL, 0, 0)); }
    int TopIndex() const { return static_cast<int>(::SendMessageA(hList, LB_GETTOPINDEX, 0, 0)); }
    void SetTopIndex(int nTop)
    {
        ::SendMessageA(hList, LB_SETTOPINDEX, static_cast<WPARAM>(nTop), 0);
        ::UpdateWindow(hList);
        testing_support::PumpMessages();
    }
    testing_support::tstring Label() const
    {
        return testing_support::WindowText(::GetDlgItem(dlg.m_hWnd, IDC_SELECTED_ITEM));
    }

    // The LBN_SELCHANGE notifications from the list that reached the dialog.
    std::vector<Command> SelChangeCommands() const
    {
        std::vector<Command> selChanges;
        for (const Command& command : dlg.commands)
        {
            if (LOWORD(command.wParam) == IDC_ITEM_LIST && HIWORD(command.wParam) == LBN_SELCHANGE)
                selChanges.push_back(command);
        }
        return selChanges;
    }
    int SelChanges() const { return static_cast<int>(SelChangeCommands().size()); }

    // The names in order, "Item 7" read as 7, with the item data checked against the text.
    std::vector<int> Order() const
    {
        std::vector<int> order;
        for (const testing_support::ListItem& item : testing_support::ReadList(hList))
        {
            const int n = _ttoi(item.text.c_str() + 5);
            EXPECT_EQ(item.data, static_cast<DWORD_PTR>(1000 + n)) << item.text << " lost its data";
            order.push_back(n);
        }
        return order;
    }

    static std::vector<int> Identity(int nItems)
    {
        std::vector<int> order;
        for (int n = 1; n <= nItems; ++n)
            order.push_back(n);
        return order;
    }

    CListHostDlg dlg;
    HWND hList = NULL;
};
