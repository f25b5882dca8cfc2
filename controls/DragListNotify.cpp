// CDragAndDropListBox telling its parent: the WM_NOTIFY questions and news of DragListNotify.h,
// sent by the virtual functions' defaults, and LBN_SELCHANGE as the list box itself sends it.
#include "DragAndDropListBox.h"

BOOL CDragAndDropListBox::NotifySelChange()
{
    // Sent, not posted: the parent's handler has run when this returns.
    CWnd* pParent = GetParent();
    if (pParent == NULL)
        return TRUE;
    CCallOut callOut(m_callOuts, *this);
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(m_hWnd));
    return callOut.IsAlive();
}

LRESULT CDragAndDropListBox::SendDragNotify(UINT nCode, const CDraggedItems& items, HWND hwndTarget, int nTarget,
                                            UINT uFlags, UINT uReason)
{
    // Sent, not posted: the parent's handler has run when this returns.
    const HWND hParent = ::GetParent(m_hWnd);
    if (hParent == NULL)
        return 0;
    NMDRAGLISTBOX nm;
    ::ZeroMemory(&nm, sizeof(nm));
    // The items' data as the gesture moves them; zeros where it could not be read.
    CFixedArray<DWORD_PTR> zeros;
    const DWORD_PTR* pdwData = items.pdwItemData;
    if (pdwData == NULL)
    {
        if (!zeros.SetSize(items.nCount))
            return 0;
        for (int i = 0; i < items.nCount; ++i)
            zeros[i] = 0;
        pdwData = zeros.GetData();
    }
    for (int i = 0; i < items.nCount; ++i)
    {
        if (items.pnItems[i] == items.nItem)
            nm.dwItemData = pdwData[i];
    }
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = nCode;
    nm.hwndSource = items.pList != NULL ? items.pList->m_hWnd : NULL;
    nm.iItem = items.nItem;
    nm.cItems = items.nCount;
    nm.piItems = items.pnItems;
    nm.pdwItemData = pdwData;
    nm.hwndTarget = hwndTarget;
    nm.iTarget = nTarget;
    nm.uFlags = uFlags;
    nm.uReason = uReason;
    return ::SendMessage(hParent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

BOOL CDragAndDropListBox::CanBeginDrag(const CDraggedItems& items, UINT uFlags)
{
    return SendDragNotify(DDLN_BEGINDRAG, items, NULL, -1, uFlags) == 0;
}

BOOL CDragAndDropListBox::CanDrop(const CDraggedItems& items, int nTarget, UINT uFlags)
{
    return SendDragNotify(DDLN_CANDROP, items, m_hWnd, nTarget, uFlags) == 0;
}

void CDragAndDropListBox::OnItemsMoved(const CDraggedItems& items, int nTo, UINT uFlags)
{
    SendDragNotify(DDLN_MOVED, items, m_hWnd, nTo, uFlags);
}

void CDragAndDropListBox::OnItemsTaken(const CDraggedItems& items, int nTo, UINT uFlags)
{
    SendDragNotify(DDLN_TAKEN, items, m_hWnd, nTo, uFlags);
}

void CDragAndDropListBox::OnItemsGiven(const CDraggedItems& items, CListBox* pTarget, int nTo, UINT uFlags)
{
    // The items are gone from here; their data travels with them.
    SendDragNotify(DDLN_GIVEN, items, pTarget != NULL ? pTarget->m_hWnd : NULL, nTo, uFlags);
}

void CDragAndDropListBox::OnDragCancelled(const CDraggedItems& items, UINT uReason)
{
    // A deleted item's data names nothing any more: its owner may have freed what it named.
    CDraggedItems told = items;
    if (uReason == DDLR_ITEMGONE)
        told.pdwItemData = NULL;
    SendDragNotify(DDLN_DRAGCANCELLED, told, NULL, -1, 0, uReason);
}
