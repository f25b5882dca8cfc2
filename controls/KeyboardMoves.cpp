// CDragAndDropListBox, the keyboard's moves: Alt+Up and Alt+Down move the selected items within
// the list, Alt+Left and Alt+Right give them to the partner on that side. The same questions as a
// drag asks the parent first, and the keys leave the system no menu mode.
#include "DragAndDropListBox.h"
#include "ItemTransfer.h"

void CDragAndDropListBox::OnSysKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT nFlags)
{
    // With the button held on the list (a pick, or the list box's own drag-select, whose timer
    // would move the selection on right after the move) no key moves items.
    const BOOL bButtonHeld = m_drag.IsPicked() || ::GetCapture() == m_hWnd;
    // Alt+Left and Alt+Right give the selected item to the partner on that side; without one
    // they stay the list box's.
    if ((nChar == VK_LEFT || nChar == VK_RIGHT) && (nFlags & KF_ALTDOWN) != 0 && CanReorder() && !bButtonHeld)
    {
        CDropPartner* pTarget = m_partners.PartnerOnSide(nChar == VK_LEFT ? -1 : +1);
        CFixedArray<int> block;
        CDraggedItems items;
        if (pTarget != NULL && ReadKeyboardBlock(block, items))
        {
            LetSystemSeeKey();
            // In front of the partner's selection (its caret in a list of several), or at its end.
            const CListBox& target = pTarget->PartnerList();
            const int nTo = ItemTransfer::IsMultipleSelection(target.m_hWnd) ? (target.GetSelCount() > 0 ? target.GetCaretIndex() : -1)
                                                                             : target.GetCurSel();
            CCallOut callOut(m_callOuts, *this);
            CFixedArray<DWORD_PTR> data;
            ReadBlockData(items, data);
            if (AllowsKeyboardMove(items, pTarget, nTo) && callOut.IsAlive() && IsSameKeyboardBlock(items, data))
                GiveItems(items, *pTarget, nTo, DDLF_KEYBOARD);
            return;
        }
    }
    // Alt+Up and Alt+Down: the list box gives them no meaning of its own.
    if ((nChar == VK_UP || nChar == VK_DOWN) && (nFlags & KF_ALTDOWN) != 0 && CanReorder())
    {
        LetSystemSeeKey();
        if (!bButtonHeld)
            MoveSelectedItems(nChar == VK_UP ? -1 : +1);
        return;
    }
    Default();
}

void CDragAndDropListBox::LetSystemSeeKey()
{
    // The system's own processing arms the window menu when Alt goes down alone, and a release
    // of Alt while it is armed sends the top-level window SC_KEYMENU: an invisible menu mode that
    // swallows the next key. A key that goes down before Alt is released disarms it, but only
    // when the system sees it, and the arrow's own release comes too late when Alt is let go
    // first. The system's DefWindowProc, not the list box, which does nothing else with an
    // Alt+arrow.
    const MSG* pMsg = GetCurrentMessage();
    ::DefWindowProc(m_hWnd, WM_SYSKEYDOWN, pMsg->wParam, pMsg->lParam);
}

BOOL CDragAndDropListBox::ReadKeyboardBlock(CFixedArray<int>& block, CDraggedItems& items)
{
    items.pList = this;
    if (!ItemTransfer::IsMultipleSelection(m_hWnd))
    {
        const int nSel = GetCurSel();
        if (nSel == LB_ERR || !block.SetSize(1))
            return FALSE;
        block[0] = nSel;
        items.nItem = nSel;
    }
    else
    {
        const int nSelected = GetSelCount();
        if (nSelected < 1 || !block.SetSize(nSelected) || GetSelItems(nSelected, block.GetData()) != nSelected)
            return FALSE;
        // The caret names the item, if it is among them.
        const int nCaret = GetCaretIndex();
        items.nItem = block[0];
        for (int i = 0; i < nSelected; ++i)
        {
            if (block[i] == nCaret)
                items.nItem = nCaret;
        }
    }
    items.pnItems = block.GetData();
    items.nCount = block.GetSize();
    return TRUE;
}

void CDragAndDropListBox::ReadBlockData(const CDraggedItems& items, CFixedArray<DWORD_PTR>& data) const
{
    if (!data.SetSize(items.nCount))
        return;
    for (int i = 0; i < items.nCount; ++i)
        data[i] = GetItemData(items.pnItems[i]);
}

BOOL CDragAndDropListBox::IsSameKeyboardBlock(const CDraggedItems& items, const CFixedArray<DWORD_PTR>& data)
{
    // The parent's handlers of the questions may have changed the selection or the items: the
    // keys move what was asked about, the same items in the same places, or nothing.
    CFixedArray<int> now;
    CDraggedItems itemsNow;
    if (!ReadKeyboardBlock(now, itemsNow) || itemsNow.nCount != items.nCount || itemsNow.nItem != items.nItem ||
        data.GetSize() != items.nCount)
        return FALSE;
    for (int i = 0; i < items.nCount; ++i)
    {
        if (now[i] != items.pnItems[i] || GetItemData(now[i]) != data[i])
            return FALSE;
    }
    return TRUE;
}

void CDragAndDropListBox::MoveSelectedItems(int nDirection)
{
    CFixedArray<int> block;
    CDraggedItems items;
    if (!ReadKeyboardBlock(block, items))
        return;
    // As a block: gathered in front of the item before the first, or behind the one after the
    // last. One item moves one place; at either end nothing moves.
    const int nFirst = block[0];
    const int nLast = block[block.GetSize() - 1];
    const int nCount = GetCount();
    if ((nDirection < 0 && nFirst == 0) || (nDirection > 0 && nLast == nCount - 1))
        return;
    const int nInFrontOf = nDirection < 0 ? nFirst - 1 : (nLast + 2 < nCount ? nLast + 2 : -1);
    CCallOut callOut(m_callOuts, *this);
    CFixedArray<DWORD_PTR> data;
    ReadBlockData(items, data);
    if (!AllowsKeyboardMove(items, NULL, nInFrontOf) || !callOut.IsAlive() || !IsSameKeyboardBlock(items, data))
        return;
    const int nNew = MoveItems(items, nInFrontOf);
    if (nNew == LB_ERR || !callOut.IsAlive())
        return;
    OnItemsMoved(items, nNew, DDLF_KEYBOARD);
    if (!callOut.IsAlive())
        return;

    // Scroll only if the item was about to leave the client area, and only as far as it takes to
    // show it whole; items may differ in height. The item kept in view is the caret's.
    int nShown = nNew;
    for (int i = 0; i < items.nCount; ++i)
    {
        if (items.pnItems[i] == items.nItem)
            nShown = nNew + i;
    }
    CRect rectClient;
    GetClientRect(rectClient);
    CRect rectItem;
    const int nTopIndex = GetTopIndex();
    if (nShown < nTopIndex)
    {
        SetTopIndex(nShown);
    }
    else if (GetItemRect(nShown, rectItem) != LB_ERR && rectItem.bottom > rectClient.bottom)
    {
        // The lowest top index that shows the item whole; the item itself if it is taller.
        int nTop = nShown;
        int nHeight = GetItemHeight(nShown);
        while (nTop > nTopIndex && nHeight + GetItemHeight(nTop - 1) <= rectClient.Height())
            nHeight += GetItemHeight(--nTop);
        SetTopIndex(nTop);
    }

    NotifySelChange();
}

BOOL CDragAndDropListBox::AllowsKeyboardMove(const CDraggedItems& items, CDropPartner* pTarget, int nTo)
{
    // The same questions a drag asks: may the items move, and may they go there.
    CCallOut callOut(m_callOuts, *this);
    if (!CanBeginDrag(items, DDLF_KEYBOARD) || !callOut.IsAlive())
        return FALSE;
    if (pTarget == NULL)
        return CanDrop(items, nTo, DDLF_KEYBOARD) && callOut.IsAlive();
    return pTarget->AllowsDrop(items, nTo, DDLF_KEYBOARD) && callOut.IsAlive();
}
