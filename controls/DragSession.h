// CDragSession: the state of one press-and-drag on a list, from the press on an item to its end.
// It owns the press point, the picked item, the drop position, whether the drag holds the mouse
// capture, and whether a right press cancelled it; Reset() is the one way back to rest. It also
// follows the host's edits of the items (insertions and deletions anywhere in the list), so that
// the pick and the drop position stay on the same items. In a multiple-selection list the drag
// carries a block: the selected items, in their list order, the picked one among them. Plain
// state and arithmetic: it sends nothing to any window.
//
// Owned by CDragAndDropListBox, which alone changes it.
#pragma once
#include "afxwin.h"
#include "FixedArray.h"

// The items of a drag (or of a keyboard move) as other lists and the parent see them: the list
// they come from, the picked item, and all of them, ascending.
struct CDraggedItems
{
    CListBox* pList;
    int nItem;
    const int* pnItems;
    int nCount;
};

class CDragSession
{
public:
    CDragSession();

    // A press on item nIndex at ptPress: the item is picked, no drag yet; it is the block.
    // bWithheld: the press was kept from the list box (on a selected item of a multiple-
    // selection list), which gets it as a click if the button comes up inside the drag rectangle.
    // bDoubleClick: the withheld press was the second of a double-click.
    void Pick(int nIndex, CPoint ptPress, BOOL bWithheld = FALSE, BOOL bDoubleClick = FALSE);
    BOOL IsPressWithheld() const { return m_bPressWithheld; }
    BOOL IsWithheldDoubleClick() const { return m_bPressWithheld && m_bDoubleClick; }
    // The items the drag carries, ascending; they must include the picked one. FALSE, with the
    // block left as it was, if there is no memory for it.
    BOOL SetBlock(const int* pnIndexes, int nCount);
    int BlockSize() const { return m_block.GetSize(); }
    const int* Block() const { return m_block.GetData(); }
    BOOL IsInBlock(int nIndex) const;
    // Whether a drop at nDropIndex in a list of nCount items would leave every item where it is:
    // a block of neighbours dropped in front of one of its own items or of the item after it.
    BOOL DropChangesNothing(int nDropIndex, int nCount) const;
    // The pick becomes a drag holding the capture; the drop position starts on the picked item.
    void BeginDrag();
    // The drag takes over from the list box's own tracking of the press (at the first move past
    // the drag rectangle): from here to Reset() the changes of capture are the drag's own.
    void TakeOver() { m_bTakenOver = TRUE; }
    // A pick that the list box's own tracking still holds, the button down: no drag has taken
    // over from it.
    BOOL IsPressTracked() const { return m_nDragIndex != -1 && !m_bTakenOver; }
    // The capture is about to be let go by the drag itself: the change of capture that follows is
    // not a loss. The pick and the drop position stay until Reset().
    void LetGoCapture() { m_bCaptured = FALSE; }
    // Back to rest: nothing picked, no drop position, no capture. The right button's pending
    // release is a separate matter (SetRightButtonCancel) and stays.
    void Reset();

    BOOL IsPicked() const { return m_nDragIndex != -1; }
    BOOL IsDragging() const { return m_nDragIndex != -1 && m_bCaptured; }
    BOOL IsCaptured() const { return m_bCaptured; }
    int DragIndex() const { return m_nDragIndex; }
    // In front of this item; -1: after the last one.
    int DropIndex() const { return m_nDropIndex; }
    void SetDropIndex(int nDropIndex) { m_nDropIndex = nDropIndex; }
    CPoint PressPoint() const { return m_ptPress; }

    // Whether a point has left the drag rectangle (sizeDrag, centred on the press point).
    BOOL IsBeyondDragRect(CPoint point, SIZE sizeDrag) const;

    // The parent's answer for the drop position: whether a release there would drop. Asked once
    // per place: the answer holds while the picked item and the drop position stay.
    BOOL IsDropAnswered() const { return m_bAnswered && m_nAnsweredDrag == m_nDragIndex && m_nAnsweredDrop == m_nDropIndex; }
    void SetDropAnswer(BOOL bAllowed);
    // A drop position where the item already stands needs no answer: nothing would move.
    BOOL IsDropAllowed(int nCount) const { return IsNoMove(m_nDropIndex, nCount) || (IsDropAnswered() && m_bAllowed); }
    // A drop position that asks nothing and shows no marker: the picked item's own place, or, for
    // a block of several, a place where the drop would leave every item where it is.
    BOOL IsNoMove(int nDropIndex, int nCount) const
    {
        return m_block.GetSize() <= 1 ? nDropIndex == m_nDragIndex : DropChangesNothing(nDropIndex, nCount);
    }
    // The dragged items of this list, their indexes copied into `block`, which outlives a
    // Reset(): for the news that follow a drag's end. No items if there is no memory for them.
    CDraggedItems CopyItems(CListBox& list, CFixedArray<int>& block) const;
    // The dragged items of this list.
    CDraggedItems Items(CListBox& list) const
    {
        const CDraggedItems items = { &list, m_nDragIndex, m_block.GetData(), m_block.GetSize() };
        return items;
    }

    // A right press that cancelled the drag owns its button-up.
    void SetRightButtonCancel(BOOL bCancel) { m_bRButtonCancelled = bCancel; }
    BOOL IsRightButtonCancel() const { return m_bRButtonCancelled; }

    // What an edit of the items did to the session.
    enum EEditResult
    {
        editNone,       // nothing that the session tracks moved
        editFollowed,   // the indexes were moved with their items
        editEnds        // the picked item is gone, or every item: the session must end
    };
    // After the list box handled message (an LB_ edit) with its answer lResult, nCount items
    // now in the list.
    EEditResult FollowEdit(UINT message, WPARAM wParam, LRESULT lResult, int nCount);

private:
    int m_nDragIndex;           // the picked item; -1: none
    int m_nDropIndex;           // where it goes: in front of this item; -1: after the last one
    BOOL m_bCaptured;           // the drag holds the mouse capture
    BOOL m_bTakenOver;          // a drag has taken over from the list box's tracking of the press
    CPoint m_ptPress;           // where the button went down on the picked item
    BOOL m_bRButtonCancelled;   // a right press cancelled the drag; its button-up is the control's
    BOOL m_bPressWithheld;      // the list box has not seen the press
    BOOL m_bDoubleClick;        // which was the second of a double-click
    CFixedArray<int> m_block;   // the dragged items, ascending
    BOOL m_bAnswered;           // the parent answered for m_nAnsweredDrop of m_nAnsweredDrag
    int m_nAnsweredDrag;
    int m_nAnsweredDrop;
    BOOL m_bAllowed;            // its answer: a release there drops
};
