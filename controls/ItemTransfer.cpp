#include "ItemTransfer.h"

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
    // The window alone: measuring the item may run a parent's handler that frees the control.
    const HWND hWnd = list.m_hWnd;
    int nNew = static_cast<int>(item.bUnicode ? ::SendMessageW(hWnd, LB_INSERTSTRING, nTo, item.lParamText)
                                              : ::SendMessageA(hWnd, LB_INSERTSTRING, nTo, item.lParamText));
    if (nNew >= 0 && ::SendMessage(hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nNew), static_cast<LPARAM>(item.dwItemData)) == LB_ERR)
    {
        ::SendMessage(hWnd, LB_DELETESTRING, static_cast<WPARAM>(nNew), 0);
        nNew = LB_ERR;
    }
    return nNew < 0 ? LB_ERR : nNew;
}

int MoveItem(CListBox& list, int nFrom, int nTo)
{
    // Read first: a failure here leaves the list as it was.
    CItemCopy item;
    if (!CopyItem(list, nFrom, item))
        return LB_ERR;

    // From here on the window alone: a parent's handler of the insertion or the deletion may
    // free the control and leave its list, whose move is then finished all the same (redraw back
    // on, no item doubled).
    const HWND hWnd = list.m_hWnd;
    ::SendMessage(hWnd, WM_SETREDRAW, FALSE, 0);
    const int nTopIndex = static_cast<int>(::SendMessage(hWnd, LB_GETTOPINDEX, 0, 0));

    // The copy goes in before the original comes out, in both directions.
    int nNew = InsertCopy(list, item, nTo);
    if (!::IsWindow(hWnd))
        return LB_ERR;
    if (nNew >= 0)
    {
        const int nOld = nNew <= nFrom ? nFrom + 1 : nFrom;
        // The copy carries the data now.
        ::SendMessage(hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nOld), 0);
        ::SendMessage(hWnd, LB_DELETESTRING, static_cast<WPARAM>(nOld), 0);
        if (!::IsWindow(hWnd))
            return LB_ERR;
        if (nOld < nNew)
            --nNew;
        ::SendMessage(hWnd, LB_SETCURSEL, static_cast<WPARAM>(nNew), 0);
    }
    else
    {
        nNew = LB_ERR;
    }

    ::SendMessage(hWnd, LB_SETTOPINDEX, static_cast<WPARAM>(nTopIndex), 0);
    ::SendMessage(hWnd, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hWnd, NULL, TRUE);
    ::UpdateWindow(hWnd);

    // Screen readers read the list again when its children are reordered.
    if (nNew != LB_ERR && nNew != nFrom)
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, hWnd, OBJID_CLIENT, CHILDID_SELF);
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
    // The list box does not repaint the rows that an insertion above its top row shifts, and a
    // selection it paints outside WM_PAINT is not what its WM_PAINT paints: the list that takes
    // the item paints itself anew, once, as the one that gives it does.
    to.SendMessage(WM_SETREDRAW, FALSE);
    const int nNew = InsertCopy(to, item, nTo);
    if (nNew != LB_ERR && bothAlive())
        to.SetCurSel(nNew);
    if (toAlive.IsAlive())
    {
        to.SendMessage(WM_SETREDRAW, TRUE);
        to.InvalidateRect(NULL, TRUE);
        to.UpdateWindow();
    }
    if (nNew == LB_ERR || !bothAlive())
        return LB_ERR;
    // The copy carries the data now.
    from.SetItemData(nFrom, 0);
    // The list box repaints only the rows from the deleted one down, not the item its caret
    // moves to nor the rows an item above the top shifts: the list paints itself anew, once.
    from.SendMessage(WM_SETREDRAW, FALSE);
    from.DeleteString(static_cast<UINT>(nFrom));
    if (fromAlive.IsAlive())
    {
        // The item that now stands where the given one stood is selected (or the new last one),
        // so that Alt+Right again carries the next one across, as a chooser's Add button does.
        // With redraw still off: the list box's own paint of a selection outside WM_PAINT is
        // not the one its WM_PAINT makes.
        const int nCount = from.GetCount();
        if (nCount > 0)
            from.SetCurSel(nFrom < nCount ? nFrom : nCount - 1);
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
