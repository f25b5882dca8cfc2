#include "ItemTransfer.h"
#include "ListPaint.h"
#include <algorithm>

namespace ItemTransfer
{

BOOL KeepsStrings(HWND hWnd)
{
    const LONG_PTR lStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
    return (lStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (lStyle & LBS_HASSTRINGS) != 0;
}

BOOL CopyItem(const CListBox& list, int nIndex, CItemCopy& item)
{
    item.bText = KeepsStrings(list.m_hWnd);
    if (!item.bText)
    {
        // The item is its data: LB_INSERTSTRING takes it in place of a text.
        if (nIndex < 0 || nIndex >= list.GetCount())
            return FALSE;
        item.bUnicode = FALSE;
        item.dwItemData = list.GetItemData(nIndex);
        item.lParamText = static_cast<LPARAM>(item.dwItemData);
        return TRUE;
    }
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

int InsertCopy(HWND hWnd, CItemCopy& item, int nTo)
{
    // The text goes in as it was read: the system converts it only if this list's character
    // set differs from the list it came from. The window alone: measuring the item may run a
    // parent's handler that frees the control.
    // -1 (the end) goes as the list box reads it, all bits set.
    const WPARAM wTo = static_cast<WPARAM>(nTo);
    // An item that is its data goes in through the list's own character set: there is no text
    // for the system to convert.
    const BOOL bWide = item.bText ? item.bUnicode : ::IsWindowUnicode(hWnd);
    int nNew = static_cast<int>(bWide ? ::SendMessageW(hWnd, LB_INSERTSTRING, wTo, item.lParamText)
                                      : ::SendMessageA(hWnd, LB_INSERTSTRING, wTo, item.lParamText));
    if (nNew >= 0 && ::SendMessage(hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nNew), static_cast<LPARAM>(item.dwItemData)) == LB_ERR)
    {
        ::SendMessage(hWnd, LB_DELETESTRING, static_cast<WPARAM>(nNew), 0);
        nNew = LB_ERR;
    }
    return nNew < 0 ? LB_ERR : nNew;
}

namespace
{
    // The rows an item covers in the list's client area now; empty if the index names no item.
    CRect ItemRows(HWND hWnd, int nIndex)
    {
        CRect rectItem;
        if (nIndex < 0 || ::SendMessage(hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rectItem)) == LB_ERR)
            return CRect();
        return rectItem;
    }

    BOOL SameScrollBar(const SCROLLINFO& a, const SCROLLINFO& b)
    {
        return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
    }

    int TopIndex(HWND hWnd) { return static_cast<int>(::SendMessage(hWnd, LB_GETTOPINDEX, 0, 0)); }

}

BOOL IsMultipleSelection(HWND hWnd)
{
    // Asked of the list box itself: it keeps the selection model it was made with, whatever the
    // style says later. A list of one selection answers LB_GETSELCOUNT with LB_ERR.
    return ::SendMessage(hWnd, LB_GETSELCOUNT, 0, 0) != LB_ERR;
}

void SelectBlock(HWND hWnd, int nFirst, int nCount, int nCaret)
{
    if (!IsMultipleSelection(hWnd))
    {
        ::SendMessage(hWnd, LB_SETCURSEL, static_cast<WPARAM>(nFirst), 0);
        return;
    }
    ::SendMessage(hWnd, LB_SETSEL, FALSE, -1);
    for (int i = 0; i < nCount; ++i)
        ::SendMessage(hWnd, LB_SETSEL, TRUE, nFirst + i);
    // Each LB_SETSEL moves the anchor to its item: it goes back to the caret's, where a press
    // puts both, so that Shift+click and Shift+arrow extend from the item the user holds.
    SetCaretAndAnchor(hWnd, nCaret);
}

void SetCaretAndAnchor(HWND hWnd, int nIndex)
{
    ::SendMessage(hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(nIndex), FALSE);
    ::SendMessage(hWnd, LB_SETANCHORINDEX, static_cast<WPARAM>(nIndex), 0);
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
    // or LB_ERR with the list as it was. FALSE in bWindow: the window ended meanwhile.
    int InsertCopies(HWND hWnd, CFixedArray<CItemCopy>& items, int nTo, BOOL& bWindow)
    {
        int nFirst = LB_ERR;
        for (int i = 0; i < items.GetSize(); ++i)
        {
            const int nNew = InsertCopy(hWnd, items[i], nTo == -1 ? -1 : nTo + i);
            bWindow = ::IsWindow(hWnd);
            if (!bWindow)
                return LB_ERR;
            if (nNew == LB_ERR)
            {
                // The ones already in go out again, without their data: it is still the originals'.
                for (int j = i - 1; j >= 0; --j)
                {
                    ::SendMessage(hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nFirst + j), 0);
                    ::SendMessage(hWnd, LB_DELETESTRING, static_cast<WPARAM>(nFirst + j), 0);
                    bWindow = ::IsWindow(hWnd);
                    if (!bWindow)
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

namespace
{
    // The items at pnFrom (ascending) of a list whose items are their data, in front of item nTo
    // (-1: the end), by setting the data (and, items of their own heights, the heights) of every
    // item from the first place to the last; the index of the first. The rows whose height
    // changed shift those below them: then rectChanged becomes the whole client area.
    int RotateData(HWND hWnd, const int* pnFrom, int nCount, int nTo, CRect& rectChanged, const CRect& rectClient)
    {
        const int nItems = static_cast<int>(::SendMessage(hWnd, LB_GETCOUNT, 0, 0));
        const int nEnd = nTo == -1 ? nItems : nTo;
        const int nLow = std::min(pnFrom[0], nEnd);
        const int nHigh = std::max(pnFrom[nCount - 1], nEnd - 1);
        const int nSpan = nHigh - nLow + 1;
        const BOOL bVariable = (::GetWindowLongPtr(hWnd, GWL_STYLE) & LBS_OWNERDRAWVARIABLE) != 0;
        CFixedArray<int> order;   // the old index of the item that is to stand at nLow + i
        if (nSpan < 1 || !order.SetSize(nSpan))
            return LB_ERR;
        // The others of the span in their order, the block in its order where the drop puts it:
        // in front of the first other that stood at or after nEnd.
        int nOut = 0;
        int nFirst = -1;
        int nNext = 0;   // the next of the block
        for (int nOld = nLow; nOld <= nHigh + 1; ++nOld)
        {
            if (nOld == nEnd)
            {
                nFirst = nLow + nOut;
                for (int i = 0; i < nCount; ++i)
                    order[nOut++] = pnFrom[i];
            }
            if (nOld > nHigh)
                break;
            if (nNext < nCount && pnFrom[nNext] == nOld)
                ++nNext;
            else
                order[nOut++] = nOld;
        }
        if (nOut != nSpan || nFirst < 0)
            return LB_ERR;
        CFixedArray<DWORD_PTR> data;
        CFixedArray<int> heights;
        if (!data.SetSize(nSpan) || (bVariable && !heights.SetSize(nSpan)))
            return LB_ERR;
        for (int i = 0; i < nSpan; ++i)
        {
            data[i] = static_cast<DWORD_PTR>(::SendMessage(hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nLow + i), 0));
            if (bVariable)
                heights[i] = static_cast<int>(::SendMessage(hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nLow + i), 0));
        }
        BOOL bHeights = FALSE;
        for (int i = 0; i < nSpan; ++i)
        {
            const int nOld = order[i] - nLow;
            if (order[i] == nLow + i)
                continue;
            ::SendMessage(hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nLow + i), static_cast<LPARAM>(data[nOld]));
            if (bVariable && heights[nOld] != heights[i])
            {
                ::SendMessage(hWnd, LB_SETITEMHEIGHT, static_cast<WPARAM>(nLow + i), MAKELPARAM(heights[nOld], 0));
                bHeights = TRUE;
            }
        }
        if (bHeights)
            rectChanged = rectClient;
        return nFirst;
    }
}

int MoveItems(CListBox& list, const int* pnFrom, int nCount, int nTo, int nCaretFrom)
{
    // Read first: a failure here leaves the list as it was.
    CFixedArray<CItemCopy> items;
    if (nCount < 1 || !CopyItems(list, pnFrom, nCount, items))
        return LB_ERR;

    // From here on the window alone: a parent's handler of an insertion, a deletion or a paint
    // may free the control and leave its list, whose move is then finished all the same (redraw
    // back on, no item doubled).
    const HWND hWnd = list.m_hWnd;

    // What the move changes on the screen, with the top index kept: the rows from the first place
    // to the last one, all included (the place in front of an item is its top edge, the end the
    // list's bottom edge: a drop marker stood there), and the rows of the selection and the
    // caret. An insertion or a deletion above the top row shifts the rows in view: then all of them.
    const int nTopIndex = TopIndex(hWnd);
    CRect rectClient;
    ::GetClientRect(hWnd, rectClient);
    CRect rectChanged = rectClient;
    if (pnFrom[0] >= nTopIndex && (nTo == -1 || nTo >= nTopIndex))
    {
        const int nLow = nTo == -1 ? pnFrom[0] : std::min(pnFrom[0], nTo);
        const int nHigh = nTo == -1 ? pnFrom[nCount - 1] : std::max(pnFrom[nCount - 1], nTo);
        rectChanged = ItemRows(hWnd, nLow);
        if (nTo == -1)
            rectChanged.bottom = rectClient.bottom;
        else
            ::UnionRect(rectChanged, rectChanged, ItemRows(hWnd, nHigh));
        if (!IsMultipleSelection(hWnd))
            ::UnionRect(rectChanged, rectChanged, ItemRows(hWnd, static_cast<int>(::SendMessage(hWnd, LB_GETCURSEL, 0, 0))));
        ::UnionRect(rectChanged, rectChanged, ItemRows(hWnd, static_cast<int>(::SendMessage(hWnd, LB_GETCARETINDEX, 0, 0))));
        ::IntersectRect(rectChanged, rectChanged, rectClient);
    }
    // A paint the list box still owes (its update region) would be lost with the validation below:
    // then all rows are painted.
    const BOOL bOwed = ListPaint::IsPaintOwed(hWnd);
    SCROLLINFO scrollBefore = {};
    scrollBefore.cbSize = sizeof(SCROLLINFO);
    scrollBefore.fMask = SIF_ALL;
    ::GetScrollInfo(hWnd, SB_VERT, &scrollBefore);

    ListPaint::CHiddenChange change(hWnd);

    int nFirst = LB_ERR;
    BOOL bWindow = TRUE;
    if (!items[0].bText)
    {
        // Items that are their data change places by their data alone.
        nFirst = RotateData(hWnd, pnFrom, nCount, nTo, rectChanged, rectClient);
    }
    else
    {
    // The copies go in before the originals come out, in both directions.
    const int nInserted = InsertCopies(hWnd, items, nTo, bWindow);
    if (!bWindow)
        return LB_ERR;
    if (nInserted != LB_ERR)
    {
        // The originals at or after the copies moved down by nCount; the copies carry the data.
        int nBefore = 0;
        for (int i = nCount - 1; i >= 0; --i)
        {
            const int nOld = pnFrom[i] >= nInserted ? pnFrom[i] + nCount : pnFrom[i];
            if (pnFrom[i] < nInserted)
                ++nBefore;
            ::SendMessage(hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nOld), 0);
            ::SendMessage(hWnd, LB_DELETESTRING, static_cast<WPARAM>(nOld), 0);
            if (!::IsWindow(hWnd))
                return LB_ERR;
        }
        nFirst = nInserted - nBefore;
    }
    }

    // From here to the paint no parent's code runs. The list box draws a focused list's new
    // selection and caret straight onto the screen, its redraw switch off or not, and its redraw
    // coming back on redraws the scroll bar for a count and a top that are as before: neither is
    // drawn while the window is marked hidden.
    change.Hide();
    if (nFirst != LB_ERR)
    {
        int nCaret = nFirst;
        for (int i = 0; i < nCount; ++i)
        {
            if (pnFrom[i] == nCaretFrom)
                nCaret = nFirst + i;
        }
        SelectBlock(hWnd, nFirst, nCount, nCaret);
    }
    // Had the list box moved its top row meanwhile, it would have scrolled the rows in view.
    const BOOL bShifted = TopIndex(hWnd) != nTopIndex;
    ::SendMessage(hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nTopIndex), 0);
    const BOOL bShown = change.Show();
    if (bShifted || bOwed)
        rectChanged = rectClient;
    SCROLLINFO scrollAfter = scrollBefore;
    ::GetScrollInfo(hWnd, SB_VERT, &scrollAfter);
    if (bShown && TopIndex(hWnd) == nTopIndex && SameScrollBar(scrollBefore, scrollAfter))
    {
        // The frame on the screen is right as it stands, but a window made visible again owes
        // its frame a paint, which the next invalidation of the list would bring (the scroll bar
        // again, about ten list repaints): validated without it; the changed rows painted once.
        ListPaint::ValidateAndPaintRows(hWnd, rectChanged);
    }
    else
    {
        ::RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    }
    // An owner-drawn list's paint runs the parent's WM_DRAWITEM.
    if (!::IsWindow(hWnd))
        return LB_ERR;

    // Screen readers read the list again when its children are reordered.
    const BOOL bNeighbours = pnFrom[nCount - 1] - pnFrom[0] + 1 == nCount;
    if (nFirst != LB_ERR && (nFirst != pnFrom[0] || !bNeighbours))
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, hWnd, OBJID_CLIENT, CHILDID_SELF);
    return nFirst;
}

int GiveItems(CListBox& from, CCallOut& fromAlive, const int* pnFrom, int nCount, int nCaretFrom,
              CListBox& to, CCallOut& toAlive, int nTo)
{
    // An item that is its data has no text for a list that keeps strings, nor the other way round.
    CFixedArray<CItemCopy> items;
    if (nCount < 1 || KeepsStrings(from.m_hWnd) != KeepsStrings(to.m_hWnd) || !CopyItems(from, pnFrom, nCount, items))
        return LB_ERR;
    // The partner may have lost items since its marker was placed.
    if (nTo < -1 || nTo >= to.GetCount())
        nTo = -1;

    const auto bothAlive = [&]() { return fromAlive.IsAlive() && toAlive.IsAlive(); };
    // The list box does not repaint the rows that an insertion above its top row shifts, and a
    // selection it paints outside WM_PAINT is not what its WM_PAINT paints: the list that takes
    // the items paints itself anew, once, as the one that gives them does.
    const HWND hTo = to.m_hWnd;
    ::SendMessage(hTo, WM_SETREDRAW, FALSE, 0);
    BOOL bWindow = TRUE;
    const int nNew = InsertCopies(hTo, items, nTo, bWindow);
    if (nNew != LB_ERR && bothAlive())
    {
        // The caret and the anchor on the pressed item, as a drop within a list leaves them.
        int nCaret = nNew;
        for (int i = 0; i < nCount; ++i)
        {
            if (pnFrom[i] == nCaretFrom)
                nCaret = nNew + i;
        }
        SelectBlock(hTo, nNew, nCount, nCaret);
    }
    if (::IsWindow(hTo))
    {
        ::SendMessage(hTo, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hTo, NULL, TRUE);
        ::UpdateWindow(hTo);
    }
    if (nNew == LB_ERR || !bothAlive())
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
        // The item that now stands where the first given one stood is selected (or the new last
        // one), so that Alt+Right again carries the next one across, as a chooser's Add button
        // does. With redraw still off: the list box's own paint of a selection outside WM_PAINT
        // is not the one its WM_PAINT makes.
        const int nLeft = from.GetCount();
        if (nLeft > 0)
        {
            const int nNext = pnFrom[0] < nLeft ? pnFrom[0] : nLeft - 1;
            SelectBlock(from.m_hWnd, nNext, 1, nNext);
        }
        from.SendMessage(WM_SETREDRAW, TRUE);
        from.InvalidateRect(NULL, TRUE);
        from.UpdateWindow();
    }
    if (!bothAlive())
        return LB_ERR;

    // Screen readers read both lists again.
    ::NotifyWinEvent(EVENT_OBJECT_REORDER, hTo, OBJID_CLIENT, CHILDID_SELF);
    ::NotifyWinEvent(EVENT_OBJECT_REORDER, from.m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    return nNew;
}

}
