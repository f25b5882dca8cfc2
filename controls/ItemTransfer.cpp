#include "ItemTransfer.h"
#include <algorithm>

namespace ItemTransfer
{

BOOL CopyItem(const CListBox& list, int nIndex, CItemCopy& item)
{
    // The text goes through the list's own character set, whatever the program's: a Unicode
    // list read through the ANSI code page would come back with what the code page cannot hold
    // replaced.
    const HWND hWnd = list.m_hWnd;
    item.bUnicode = ::IsWindowUnicode(hWnd);
    const int nLength = static_cast<int>(item.bUnicode ? ::SendMessageW(hWnd, LB_GETTEXTLEN, nIndex, 0)
                                                       : ::SendMessageA(hWnd, LB_GETTEXTLEN, nIndex, 0));
    if (nLength == LB_ERR)
        return FALSE;
    item.lParamText = item.bUnicode ? reinterpret_cast<LPARAM>(item.strTextW.GetBufferSetLength(nLength))
                                    : reinterpret_cast<LPARAM>(item.strTextA.GetBufferSetLength(nLength));
    if ((item.bUnicode ? ::SendMessageW(hWnd, LB_GETTEXT, nIndex, item.lParamText)
                       : ::SendMessageA(hWnd, LB_GETTEXT, nIndex, item.lParamText)) == LB_ERR)
        return FALSE;
    item.dwItemData = list.GetItemData(nIndex);
    return TRUE;
}

int InsertCopy(CListBox& list, CItemCopy& item, int nTo)
{
    // The text goes in as it was read: the system converts it only if this list's character
    // set differs from the list it came from.
    const HWND hWnd = list.m_hWnd;
    int nNew = static_cast<int>(item.bUnicode ? ::SendMessageW(hWnd, LB_INSERTSTRING, nTo, item.lParamText)
                                              : ::SendMessageA(hWnd, LB_INSERTSTRING, nTo, item.lParamText));
    if (nNew >= 0 && list.SetItemData(nNew, item.dwItemData) == LB_ERR)
    {
        list.DeleteString(static_cast<UINT>(nNew));
        nNew = LB_ERR;
    }
    return nNew < 0 ? LB_ERR : nNew;
}

namespace
{
    // The rows an item covers in the list's client area now; empty if the index names no item.
    CRect ItemRows(const CListBox& list, int nIndex)
    {
        CRect rectItem;
        if (nIndex < 0 || list.GetItemRect(nIndex, rectItem) == LB_ERR)
            return CRect();
        return rectItem;
    }

    BOOL SameScrollBar(const SCROLLINFO& a, const SCROLLINFO& b)
    {
        return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
    }

    // The list box paints the rows of rectRows again, straight into its client area: WM_PRINTCLIENT
    // runs the paint its WM_PAINT runs, of the list's current state, into the DC it is given.
    void PaintRows(CListBox& list, const CRect& rectRows)
    {
        CClientDC dc(&list);
        ::IntersectClipRect(dc, rectRows.left, rectRows.top, rectRows.right, rectRows.bottom);
        list.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    }
}

int MoveItem(CListBox& list, CCallOut& alive, int nFrom, int nTo)
{
    // Read first: a failure here leaves the list as it was.
    CItemCopy item;
    if (!CopyItem(list, nFrom, item))
        return LB_ERR;

    // What the move changes on the screen, with the top index kept: the rows from the old place to
    // the new one, both included (the place in front of an item is its top edge, the end the list's
    // bottom edge: a drop marker stood there), and the rows of the selection and the caret. An
    // insertion or a deletion above the top row shifts the rows in view: then all of them.
    const HWND hWnd = list.m_hWnd;
    const int nTopIndex = list.GetTopIndex();
    CRect rectClient;
    list.GetClientRect(rectClient);
    CRect rectChanged = rectClient;
    if (nFrom >= nTopIndex && (nTo == -1 || nTo >= nTopIndex))
    {
        rectChanged = ItemRows(list, std::min(nFrom, nTo == -1 ? nFrom : nTo));
        if (nTo == -1)
            rectChanged.bottom = rectClient.bottom;
        else
            ::UnionRect(rectChanged, rectChanged, ItemRows(list, std::max(nFrom, nTo)));
        ::UnionRect(rectChanged, rectChanged, ItemRows(list, list.GetCurSel()));
        ::UnionRect(rectChanged, rectChanged,
                    ItemRows(list, static_cast<int>(list.SendMessage(LB_GETCARETINDEX))));
        ::IntersectRect(rectChanged, rectChanged, rectClient);
    }
    // A paint the list box still owes (its update region) would be lost with the window's redraw
    // switch: then all rows are painted.
    BOOL bOwed = ::GetUpdateRect(hWnd, NULL, FALSE);
    SCROLLINFO scrollBefore = {};
    scrollBefore.cbSize = sizeof(SCROLLINFO);
    scrollBefore.fMask = SIF_ALL;
    ::GetScrollInfo(hWnd, SB_VERT, &scrollBefore);

    list.SendMessage(WM_SETREDRAW, FALSE);

    // The copy goes in before the original comes out, in both directions.
    int nNew = InsertCopy(list, item, nTo);
    if (!alive.IsAlive())
        return LB_ERR;
    // Had the list box moved its top row meanwhile, it would have scrolled the rows in view.
    BOOL bShifted = list.GetTopIndex() != nTopIndex;
    if (nNew >= 0)
    {
        const int nOld = nNew <= nFrom ? nFrom + 1 : nFrom;
        // The copy carries the data now.
        list.SetItemData(nOld, 0);
        list.DeleteString(static_cast<UINT>(nOld));
        if (!alive.IsAlive())
            return LB_ERR;
        bShifted = bShifted || list.GetTopIndex() != nTopIndex;
        if (nOld < nNew)
            --nNew;
        list.SetCurSel(nNew);
    }
    else
    {
        nNew = LB_ERR;
    }
    list.SetTopIndex(nTopIndex);
    bOwed = bOwed || ::GetUpdateRect(hWnd, NULL, FALSE);
    if (bShifted || bOwed)
        rectChanged = rectClient;
    // The validation below needs rows to act on: with none changed in view, the top row.
    if (rectChanged.IsRectEmpty())
        rectChanged = CRect(rectClient.left, rectClient.top, rectClient.right, rectClient.top + 1);

    // The list box's redraw comes back on with its window not drawn for that moment (the window's
    // own redraw switch, WS_VISIBLE): the list box then redraws its scroll bar, which costs about
    // ten list repaints here, for a count and a top that are as before. The list box's own redraw
    // switch kept it from painting during the move; the window's alone would not keep it from
    // updating the scroll bar twice.
    const BOOL bShown = (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_VISIBLE) != 0;
    if (bShown)
        ::DefWindowProc(hWnd, WM_SETREDRAW, FALSE, 0);
    list.SendMessage(WM_SETREDRAW, TRUE);
    if (bShown)
        ::DefWindowProc(hWnd, WM_SETREDRAW, TRUE, 0);
    SCROLLINFO scrollAfter = scrollBefore;
    ::GetScrollInfo(hWnd, SB_VERT, &scrollAfter);
    if (bShown && list.GetTopIndex() == nTopIndex && SameScrollBar(scrollBefore, scrollAfter))
    {
        // The frame on the screen is right as it stands: no WM_NCPAINT for the window shown again.
        // The changed rows are painted once, now.
        ::RedrawWindow(hWnd, rectChanged, NULL, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
        PaintRows(list, rectChanged);
    }
    else
    {
        ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    }
    // An owner-drawn list's paint runs the parent's WM_DRAWITEM.
    if (!alive.IsAlive())
        return LB_ERR;

    // Screen readers read the list again when its children are reordered.
    if (nNew != LB_ERR && nNew != nFrom)
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, list.m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    return nNew;
}

int GiveItem(CListBox& from, CCallOut& fromAlive, int nFrom, CListBox& to, CCallOut& toAlive, int nTo)
{
    CItemCopy item;
    if (!CopyItem(from, nFrom, item))
        return LB_ERR;
    // The partner may have lost items since its marker was placed.
    if (nTo < -1 || nTo >= to.GetCount())
        nTo = -1;

    const auto bothAlive = [&]() { return fromAlive.IsAlive() && toAlive.IsAlive(); };
    const int nNew = InsertCopy(to, item, nTo);
    if (nNew == LB_ERR || !bothAlive())
        return LB_ERR;
    to.SetCurSel(nNew);
    if (!bothAlive())
        return LB_ERR;
    // The copy carries the data now.
    from.SetItemData(nFrom, 0);
    // The list box repaints only the rows from the deleted one down, not the item its caret
    // moves to nor the rows an item above the top shifts: the list paints itself anew, once.
    from.SendMessage(WM_SETREDRAW, FALSE);
    from.DeleteString(static_cast<UINT>(nFrom));
    if (fromAlive.IsAlive())
    {
        from.SendMessage(WM_SETREDRAW, TRUE);
        from.InvalidateRect(NULL, TRUE);
        from.UpdateWindow();
    }
    if (!bothAlive())
        return LB_ERR;

    // Screen readers read both lists again.
    ::NotifyWinEvent(EVENT_OBJECT_REORDER, to.m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    ::NotifyWinEvent(EVENT_OBJECT_REORDER, from.m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    return nNew;
}

}
