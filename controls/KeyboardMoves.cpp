// CDragAndDropListBox, the keyboard's moves: Alt+Up and Alt+Down move the selected items within
// the list, Alt+Left and Alt+Right give them to the partner on that side. Each is a gesture of
// its own (KeyMove), asks the parent the questions a drag asks, moves only if the same items
// still stand in the same places afterwards, and leaves the system no menu mode.
#include "DragAndDropListBox.h"
#include "ItemTransfer.h"

void CDragAndDropListBox::OnSysKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT nFlags)
{
    // With the button held on the list (a press, or the list box's own drag-select, whose timer
    // would move the selection on right after the move), or another gesture under way, no key
    // moves items.
    const BOOL bBusy = m_gesture.State() != CGesture::stateIdle || ::GetCapture() == m_hWnd;
    // Alt+Left and Alt+Right give the selected items to the partner on that side; without one
    // they stay the list box's.
    if ((nChar == VK_LEFT || nChar == VK_RIGHT) && (nFlags & KF_ALTDOWN) != 0 && CanReorder() && !bBusy &&
        GiveSelectedItems(nChar == VK_LEFT ? -1 : +1))
        return;
    // Alt+Up and Alt+Down: the list box gives them no meaning of its own.
    if ((nChar == VK_UP || nChar == VK_DOWN) && (nFlags & KF_ALTDOWN) != 0 && CanReorder())
    {
        LetSystemSeeKey();
        if (!bBusy)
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

namespace
{
    // The selected items, ascending, and the one the caret names among them (in a list of one
    // selection, the selected one). FALSE if none is selected.
    BOOL ReadSelection(const CListBox& list, CFixedArray<int>& block, int& nItem)
    {
        if (!ItemTransfer::IsMultipleSelection(list.m_hWnd))
        {
            const int nSel = list.GetCurSel();
            if (nSel == LB_ERR || !block.SetSize(1))
                return FALSE;
            block[0] = nItem = nSel;
            return TRUE;
        }
        const int nSelected = list.GetSelCount();
        if (nSelected < 1 || !block.SetSize(nSelected) || list.GetSelItems(nSelected, block.GetData()) != nSelected)
            return FALSE;
        const int nCaret = list.GetCaretIndex();
        nItem = block[0];
        for (int i = 0; i < nSelected; ++i)
        {
            if (block[i] == nCaret)
                nItem = nCaret;
        }
        return TRUE;
    }

    BOOL SameIndexes(const CDraggedItems& a, const int* pnIndexes, int nCount, int nItem)
    {
        if (a.nCount != nCount || a.nItem != nItem)
            return FALSE;
        for (int i = 0; i < nCount; ++i)
        {
            if (a.pnItems[i] != pnIndexes[i])
                return FALSE;
        }
        return TRUE;
    }
}

int CDragAndDropListBox::PlaceBehindSelection(const CListBox& list)
{
    int nLast = LB_ERR;
    if (!ItemTransfer::IsMultipleSelection(list.m_hWnd))
    {
        nLast = list.GetCurSel();
    }
    else
    {
        CFixedArray<int> selected;
        const int nSelected = list.GetSelCount();
        if (nSelected > 0 && selected.SetSize(nSelected) && list.GetSelItems(nSelected, selected.GetData()) == nSelected)
            nLast = selected[nSelected - 1];
    }
    return nLast != LB_ERR && nLast + 1 < list.GetCount() ? nLast + 1 : -1;
}

BOOL CDragAndDropListBox::StartKeyMove()
{
    CFixedArray<int> block;
    int nItem = -1;
    return ReadSelection(*this, block, nItem) && m_gesture.StartKeyMove(*this, block.GetData(), block.GetSize(), nItem);
}

BOOL CDragAndDropListBox::IsKeyMoveCurrent(const CGestureCallOut& callOut, const CDraggedItems& asked)
{
    // The parent's handlers of the questions may have changed the selection or the items: the
    // keys move what was asked about, the same items in the same places, or nothing.
    if (!callOut.Holds() || !m_gesture.Holds(*this) ||
        !SameIndexes(m_gesture.Items(*this), asked.pnItems, asked.nCount, asked.nItem))
        return FALSE;
    CFixedArray<int> now;
    int nItem = -1;
    return ReadSelection(*this, now, nItem) && SameIndexes(asked, now.GetData(), now.GetSize(), nItem);
}

void CDragAndDropListBox::MoveSelectedItems(int nDirection)
{
    if (!StartKeyMove())
        return;
    CGesture::CCopy asked;
    m_gesture.CopyItems(*this, asked);
    const CDraggedItems& items = asked.items;
    // As a block: gathered in front of the item before the first, or behind the one after the
    // last. One item moves one place; at either end nothing moves.
    const int nFirst = items.pnItems[0];
    const int nLast = items.pnItems[items.nCount - 1];
    const int nCount = GetCount();
    if ((nDirection < 0 && nFirst == 0) || (nDirection > 0 && nLast == nCount - 1))
    {
        EndGesture(0, 0);
        return;
    }
    const int nInFrontOf = nDirection < 0 ? nFirst - 1 : (nLast + 2 < nCount ? nLast + 2 : -1);
    CGestureCallOut callOut(*this);
    const BOOL bAllowed = AllowsKeyboardMove(items, NULL, nInFrontOf);
    if (!callOut.IsAlive())
        return;
    const BOOL bCurrent = IsKeyMoveCurrent(callOut, items);
    if ((callOut.Holds() && !EndGesture(0, 0)) || !bAllowed || !bCurrent)
        return;
    const int nNew = MoveItems(items, nInFrontOf);
    // cppcheck-suppress identicalConditionAfterEarlyExit ; the move's insertions and deletions may run the parent's code
    if (nNew == LB_ERR || !callOut.IsAlive())
        return;
    OnItemsMoved(items, nNew, DDLF_KEYBOARD);
    // cppcheck-suppress identicalConditionAfterEarlyExit ; the parent's handler of the news may end the object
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

BOOL CDragAndDropListBox::GiveSelectedItems(int nSide)
{
    CDropPartner* pPartner = m_partners.PartnerOnSide(nSide);
    if (pPartner == NULL || !StartKeyMove())
        return FALSE;
    LetSystemSeeKey();
    const CPartnerHandle target = m_partners.HandleOf(*pPartner);
    // Behind the partner's selection (its last selected item in a list of several), or at its
    // end: the partner selects what it takes, so that items carried one after another keep
    // their order there.
    const int nTo = PlaceBehindSelection(pPartner->PartnerList());
    CGesture::CCopy asked;
    m_gesture.CopyItems(*this, asked);
    CGestureCallOut callOut(*this);
    const BOOL bAllowed = AllowsKeyboardMove(asked.items, &target, nTo);
    if (!callOut.IsAlive())
        return TRUE;
    const BOOL bCurrent = IsKeyMoveCurrent(callOut, asked.items);
    if ((callOut.Holds() && !EndGesture(0, 0)) || !bAllowed || !bCurrent)
        return TRUE;
    GiveItems(asked.items, target, nTo, DDLF_KEYBOARD);
    return TRUE;
}

BOOL CDragAndDropListBox::AllowsKeyboardMove(const CDraggedItems& items, const CPartnerHandle* pTarget, int nTo)
{
    // The same questions a drag asks: may the items move, and may they go there.
    CCallOut callOut(m_callOuts, *this);
    if (!CanBeginDrag(items, DDLF_KEYBOARD) || !callOut.IsAlive())
        return FALSE;
    if (pTarget == NULL)
        return CanDrop(items, nTo, DDLF_KEYBOARD) && callOut.IsAlive();
    // The partner may have gone with the first question.
    CDropPartner* pPartner = m_partners.Resolve(*pTarget);
    return pPartner != NULL && pPartner->AllowsDrop(items, nTo, DDLF_KEYBOARD) && callOut.IsAlive();
}
