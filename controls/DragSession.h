// CDragSession: the state of one press-and-drag on a list, from the press on an item to its end.
// It owns the press point, the picked item, the drop position, whether the drag holds the mouse
// capture, and whether a right press cancelled it; Reset() is the one way back to rest. It also
// follows the host's edits of the items (insertions and deletions anywhere in the list), so that
// the pick and the drop position stay on the same items. Plain state and arithmetic: it sends
// nothing to any window.
//
// Owned by CDragAndDropListBox, which alone changes it.
#pragma once
#include "afxwin.h"

class CDragSession
{
public:
    CDragSession();

    // A press on item nIndex at ptPress: the item is picked, no drag yet.
    void Pick(int nIndex, CPoint ptPress);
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
};
