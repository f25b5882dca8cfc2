#include "host.h"
#include "list_ops.h"
#include "../support/output.h"
#include "../support/pump.h"
#include "resource.h"
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>

namespace bench
{
    namespace
    {
        UINT g_nDragListMsg = 0;
    }

    const char* VariantName(Variant variant)
    {
        switch (variant)
        {
        case kControl: return "control";
        case kDragList: return "draglist";
        case kNaive: return "naive";
        case kOnChange: return "onchange";
        case kFloor: return "floor";
        default: return "plain";
        }
    }

    void RegisterDragListMessage()
    {
        g_nDragListMsg = ::RegisterWindowMessageA(DRAGLISTMSGSTRING);
    }

    void CBenchDlg::DoDataExchange(CDataExchange* pDX)
    {
        if (hList != NULL)
            return;
        hList = ::GetDlgItem(m_hWnd, IDC_ITEM_LIST);
        if (m_bRecorders)
            listRecorder.Install(hList);
        switch (m_variant)
        {
        case kControl:
            DDX_Control(pDX, IDC_ITEM_LIST, m_wndList);
            break;
        case kDragList:
            ::MakeDragList(hList);
            break;
        case kNaive:
            m_naive.Attach(hList);
            break;
        case kOnChange:
            m_naive.Attach(hList, true);
            break;
        case kFloor:
            m_floor.Attach(hList);
            break;
        case kPlain:
            break;
        }
    }

    LRESULT CBenchDlg::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        // The test against 0 matters before registration: WM_NULL is message 0, and its lParam
        // would be read as a DRAGLISTINFO pointer.
        if (m_variant == kDragList && nMsg == g_nDragListMsg && g_nDragListMsg != 0)
            return OnDragList(reinterpret_cast<const DRAGLISTINFO*>(lParam));
        return CDialog::WindowProc(nMsg, wParam, lParam);
    }

    // The return value steers the drag list: nonzero lets a drag begin, and while dragging it
    // names the cursor to show.
    LRESULT CBenchDlg::OnDragList(const DRAGLISTINFO* pInfo)
    {
        switch (pInfo->uNotification)
        {
        case DL_BEGINDRAG:
            // A press outside the items gives -1, and the result 0 then refuses the drag.
            m_nDragListFrom = ::LBItemFromPt(pInfo->hWnd, pInfo->ptCursor, FALSE);
            return m_nDragListFrom >= 0;
        case DL_DRAGGING:
        {
            // TRUE lets the list scroll when the cursor is above or below it; the other two
            // lookups pass FALSE and leave the scroll position alone.
            const int nItem = ::LBItemFromPt(pInfo->hWnd, pInfo->ptCursor, TRUE);
            ::DrawInsert(m_hWnd, pInfo->hWnd, nItem);
            return nItem >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
        }
        case DL_DROPPED:
        {
            // Looked up afresh at the drop, so a release off the items gives -1 and neither moves
            // anything nor tells the parent.
            const int nItem = ::LBItemFromPt(pInfo->hWnd, pInfo->ptCursor, FALSE);
            ::DrawInsert(m_hWnd, pInfo->hWnd, -1);
            // A drop on the dragged item itself changes no order, but the parent is still notified
            // below.
            if (m_nDragListFrom >= 0 && nItem >= 0 && nItem != m_nDragListFrom)
                MoveListItem(pInfo->hWnd, m_nDragListFrom, nItem);
            if (nItem >= 0)
                NotifySelChange(pInfo->hWnd);
            m_nDragListFrom = -1;
            return 0;
        }
        case DL_CANCELDRAG:
            ::DrawInsert(m_hWnd, pInfo->hWnd, -1);
            m_nDragListFrom = -1;
            return 0;
        default:
            return 0;
        }
    }

    Host::Host(Variant variant, int nItems, int nPlace, bool bRecorders) : dlg(variant, bRecorders)
    {
        if (!dlg.Create(IDD_MAIN_DIALOG))
        {
            Note("cannot create the dialog");
            std::exit(2);
        }
        // Already set by DoDataExchange while Create ran.
        hList = dlg.hList;
        if (bRecorders)
            dlg.dialogRecorder.Install(dlg.m_hWnd);
        RECT rcDlg;
        ::GetWindowRect(dlg.m_hWnd, &rcDlg);
        // Places form a two by two grid with a gap of 4 pixels. For a 300 by 200 dialog, place 3
        // is at 304, 204, and place 4 falls back on 0, 0.
        const int cx = rcDlg.right - rcDlg.left + 4, cy = rcDlg.bottom - rcDlg.top + 4;
        ::SetWindowPos(dlg.m_hWnd, NULL, (nPlace % 2) * cx, (nPlace / 2 % 2) * cy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

        ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        ::SendMessageA(hList, LB_INITSTORAGE, static_cast<WPARAM>(nItems), static_cast<LPARAM>(nItems) * 12);
        for (int n = 1; n <= nItems; ++n)
        {
            char szItem[32];
            std::snprintf(szItem, sizeof(szItem), "Item %d", n);
            // The data goes to the index returned, which in a sorted list need not be the last
            // one.
            const LRESULT nIndex = ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szItem));
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + n);
        }
        ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hList, NULL, TRUE);
        ::ShowWindow(dlg.m_hWnd, SW_SHOW);
        Activate();
        // Time for the messages of showing and activating to be handled before a measurement
        // starts.
        PumpFor(150);
    }

    Host::~Host()
    {
        // Both hooks are global and outlive the host, so they are cleared before the destruction
        // and the last pump can call them.
        g_pumpFilter = nullptr;
        g_pumpObserver = nullptr;
        dlg.DestroyWindow();
        PumpFor(20);
    }

    void Host::Activate()
    {
        // Foreground and focus are set only where they differ, so a host already in front gets no
        // needless activation messages.
        if (::GetForegroundWindow() != dlg.m_hWnd)
            ::SetForegroundWindow(dlg.m_hWnd);
        if (::GetFocus() != hList)
            ::SetFocus(hList);
        ::UpdateWindow(dlg.m_hWnd);
        Pump();
    }

    RECT Host::ItemRect(int nIndex) const
    {
        RECT rc = { 0, 0, 0, 0 };
        ::SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc));
        return rc;
    }

    POINT Host::Top(int nIndex) const { const RECT rc = ItemRect(nIndex); return POINT{ rc.left + 10, rc.top + 2 }; }
    POINT Host::Mid(int nIndex) const { const RECT rc = ItemRect(nIndex); return POINT{ rc.left + 10, (rc.top + rc.bottom) / 2 }; }
    POINT Host::Bottom(int nIndex) const { const RECT rc = ItemRect(nIndex); return POINT{ rc.left + 10, rc.bottom - 3 }; }

    POINT Host::Start(int nIndex) const
    {
        POINT pt = Mid(nIndex);
        pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
        return pt;
    }

    POINT Host::Below(int nBand, int nOffset) const
    {
        // The client's bottom is already the first row outside. With bottom 200 and items 16 high,
        // band 2 and offset 1 give 200 + 32 + 1 = 233.
        return POINT{ 30, Client().bottom + nBand * ItemHeight() + nOffset };
    }

    RECT Host::Client() const { RECT rc; ::GetClientRect(hList, &rc); return rc; }
    int Host::ItemHeight() const { return static_cast<int>(::SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0)); }
    int Host::TopIndex() const { return static_cast<int>(::SendMessageA(hList, LB_GETTOPINDEX, 0, 0)); }
    int Host::Count() const { return static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0)); }

    void Host::SetTopIndex(int nTop)
    {
        ::SendMessageA(hList, LB_SETTOPINDEX, static_cast<WPARAM>(nTop), 0);
        ::UpdateWindow(hList);
        Pump();
    }
}
