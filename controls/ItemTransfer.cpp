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
    const WPARAM wIndex = static_cast<WPARAM>(nIndex);
    const int nLength = static_cast<int>(item.bUnicode ? ::SendMessageW(hWnd, LB_GETTEXTLEN, wIndex, 0)
                                                       : ::SendMessageA(hWnd, LB_GETTEXTLEN, wIndex, 0));
    if (nLength == LB_ERR)
        return FALSE;
    item.lParamText = item.bUnicode ? reinterpret_cast<LPARAM>(item.strTextW.GetBufferSetLength(nLength))
                                    : reinterpret_cast<LPARAM>(item.strTextA.GetBufferSetLength(nLength));
    if ((item.bUnicode ? ::SendMessageW(hWnd, LB_GETTEXT, wIndex, item.lParamText)
                       : ::SendMessageA(hWnd, LB_GETTEXT, wIndex, item.lParamText)) == LB_ERR)
        return FALSE;
    item.dwItemData = list.GetItemData(nIndex);
    return TRUE;
}

int InsertCopy(CListBox& list, CItemCopy& item, int nTo)
{
    // The text goes in as it was read: the system converts it only if this list's character
    // set differs from the list it came from.
    const HWND hWnd = list.m_hWnd;
    // -1 (the end) goes as the list box reads it, all bits set.
    const WPARAM wTo = static_cast<WPARAM>(nTo);
    int nNew = static_cast<int>(item.bUnicode ? ::SendMessageW(hWnd, LB_INSERTSTRING, wTo, item.lParamText)
                                              : ::SendMessageA(hWnd, LB_INSERTSTRING, wTo, item.lParamText));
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

BOOL IsMultipleSelection(const CListBox& list)
{
    // Asked of the list box itself: it keeps the selection model it was made with, whatever the
    // style says later. A list of one selection answers LB_GETSELCOUNT with LB_ERR.
    return list.GetSelCount() != LB_ERR;
}

void SelectBlock(CListBox& list, int nFirst, int nCount, int nCaret)
{
    if (!IsMultipleSelection(list))
    {
        list.SetCurSel(nFirst);
        return;
    }
    list.SetSel(-1, FALSE);
    for (int i = 0; i < nCount; ++i)
        list.SetSel(nFirst + i, TRUE);
    list.SetCaretIndex(nCaret, FALSE);
}

namespace
{
    // Copies of the items at pnFrom, read before anything changes.
    BOOL CopyItems(const CListBox& list, const int* pnFrom, int nCount, CFixedArray<CItemCopy>& items)
    {
        if (!items.SetSize(nCount))
            return FALSE;
        for (int i = 0; i < nCount; ++i)
        {
            if (!CopyItem(list, pnFrom[i], items[i]))
                return FALSE;
        }
        return TRUE;
    }

    // Inserts the copies in order in front of item nTo (-1: at the end); the index of the first,
    // or LB_ERR with the list as it was. FALSE in bAlive: the list ended meanwhile.
    int InsertCopies(CListBox& list, CCallOut& alive, CFixedArray<CItemCopy>& items, int nTo, BOOL& bAlive)
    {
        int nFirst = LB_ERR;
        for (int i = 0; i < items.GetSize(); ++i)
        {
            const int nNew = InsertCopy(list, items[i], nTo == -1 ? -1 : nTo + i);
            bAlive = alive.IsAlive();
            if (!bAlive)
                return LB_ERR;
            if (nNew == LB_ERR)
            {
                // The ones already in go out again, without their data: it is still the originals'.
                for (int j = i - 1; j >= 0; --j)
                {
                    list.SetItemData(nFirst + j, 0);
                    list.DeleteString(static_cast<UINT>(nFirst + j));
                    bAlive = alive.IsAlive();
                    if (!bAlive)
                        return LB_ERR;
                }
                return LB_ERR;
            }
            if (i == 0)
                nFirst = nNew;
        }
        return nFirst;
    }
}

int MoveItems(CListBox& list, CCallOut& alive, const int* pnFrom, int nCount, int nTo, int nCaretFrom)
{
    // Read first: a failure here leaves the list as it was.
    CFixedArray<CItemCopy> items;
    if (nCount < 1 || !CopyItems(list, pnFrom, nCount, items))
        return LB_ERR;

    // What the move changes on the screen, with the top index kept: the rows from the first place
    // to the last one, all included (the place in front of an item is its top edge, the end the
    // list's bottom edge: a drop marker stood there), and the rows of the selection and the
    // caret. An insertion or a deletion above the top row shifts the rows in view: then all of them.
    const HWND hWnd = list.m_hWnd;
    const int nTopIndex = list.GetTopIndex();
    CRect rectClient;
    list.GetClientRect(rectClient);
    CRect rectChanged = rectClient;
    if (pnFrom[0] >= nTopIndex && (nTo == -1 || nTo >= nTopIndex))
    {
        const int nLow = nTo == -1 ? pnFrom[0] : std::min(pnFrom[0], nTo);
        const int nHigh = nTo == -1 ? pnFrom[nCount - 1] : std::max(pnFrom[nCount - 1], nTo);
        rectChanged = ItemRows(list, nLow);
        if (nTo == -1)
            rectChanged.bottom = rectClient.bottom;
        else
            ::UnionRect(rectChanged, rectChanged, ItemRows(list, nHigh));
        if (!IsMultipleSelection(list))
            ::UnionRect(rectChanged, rectChanged, ItemRows(list, list.GetCurSel()));
        ::UnionRect(rectChanged, rectChanged, ItemRows(list, list.GetCaretIndex()));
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

    // The copies go in before the originals come out, in both directions.
    BOOL bAlive = TRUE;
    const int nInserted = InsertCopies(list, alive, items, nTo, bAlive);
    if (!bAlive)
        return LB_ERR;
    int nFirst = LB_ERR;
    if (nInserted != LB_ERR)
    {
        // The originals at or after the copies moved down by nCount; the copies carry the data.
        int nBefore = 0;
        for (int i = nCount - 1; i >= 0; --i)
        {
            const int nOld = pnFrom[i] >= nInserted ? pnFrom[i] + nCount : pnFrom[i];
            if (pnFrom[i] < nInserted)
                ++nBefore;
            list.SetItemData(nOld, 0);
            list.DeleteString(static_cast<UINT>(nOld));
            if (!alive.IsAlive())
                return LB_ERR;
        }
        nFirst = nInserted - nBefore;
        int nCaret = nFirst;
        for (int i = 0; i < nCount; ++i)
        {
            if (pnFrom[i] == nCaretFrom)
                nCaret = nFirst + i;
        }
        SelectBlock(list, nFirst, nCount, nCaret);
    }
    // Had the list box moved its top row meanwhile, it would have scrolled the rows in view.
    const BOOL bShifted = list.GetTopIndex() != nTopIndex;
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
    const BOOL bNeighbours = pnFrom[nCount - 1] - pnFrom[0] + 1 == nCount;
    if (nFirst != LB_ERR && (nFirst != pnFrom[0] || !bNeighbours))
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, list.m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    return nFirst;
}

int GiveItems(CListBox& from, CCallOut& fromAlive, const int* pnFrom, int nCount,
              CListBox& to, CCallOut& toAlive, int nTo)
{
    CFixedArray<CItemCopy> items;
    if (nCount < 1 || !CopyItems(from, pnFrom, nCount, items))
        return LB_ERR;
    // The partner may have lost items since its marker was placed.
    if (nTo < -1 || nTo >= to.GetCount())
        nTo = -1;

    const auto bothAlive = [&]() { return fromAlive.IsAlive() && toAlive.IsAlive(); };
    BOOL bAlive = TRUE;
    const int nNew = InsertCopies(to, toAlive, items, nTo, bAlive);
    if (nNew == LB_ERR || !bothAlive())
        return LB_ERR;
    SelectBlock(to, nNew, nCount, nNew);
    if (!bothAlive())
        return LB_ERR;
    // Items inserted above the top row move every row in view without a repaint, and the
    // selection then scrolls those stale rows: the list that took them paints itself anew too.
    to.InvalidateRect(NULL, TRUE);
    to.UpdateWindow();
    if (!bothAlive())
        return LB_ERR;
    // The list box repaints only the rows from the deleted one down, not the item its caret
    // moves to nor the rows an item above the top shifts: the list paints itself anew, once.
    from.SendMessage(WM_SETREDRAW, FALSE);
    for (int i = nCount - 1; i >= 0 && fromAlive.IsAlive(); --i)
    {
        // The copy carries the data now.
        from.SetItemData(pnFrom[i], 0);
        from.DeleteString(static_cast<UINT>(pnFrom[i]));
    }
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
