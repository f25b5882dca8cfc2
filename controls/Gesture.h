// CGesture: what one press, drag or keyboard move on a list is doing, as one state, and the items
// it moves. Plain state and arithmetic: it sends nothing to any window. Owned by
// CDragAndDropListBox, which alone changes it, one transition per event; End() is the one way
// back to rest.
//
//   state          left button  mouse capture        what the gesture holds
//   Idle           any          -                    nothing
//   Pressed        down         the list box's       the pressed item and point; the list box
//                                                    tracks the press as a click
//   PressWithheld  down         the control's        the same; the list box has not seen the
//                                                    press (a selected item of a list of several)
//   TakingOver     down         changing hands       the items, allowed to move: the list box's
//                                                    tracking is being ended
//   Dragging       down         the control's        the items, the drop place, the answers
//   Dropping       up           none                 the same, while the release asks and moves
//   KeyMove        -            -                    the selected items, while a key moves them
//
// An allowed gesture (TakingOver, Dragging, Dropping) ends in exactly one piece of news to the
// parent; the others end silently. The items are a snapshot taken when the gesture starts: their
// indexes and data, kept current as the parent edits the list (FollowEdit), and checked again
// (Holds) after every call that may have run the parent's code. Serial() changes with every new
// gesture and every end: a caller that kept it across such a call knows whether it still has the
// same gesture.
#pragma once
#include "afxwin.h"
#include "DraggedItems.h"
#include "FixedArray.h"

class CGesture
{
public:
    enum EState
    {
        stateIdle,
        statePressed,
        statePressWithheld,
        stateTakingOver,
        stateDragging,
        stateDropping,
        stateKeyMove
    };

    CGesture();

    EState State() const { return m_state; }
    UINT Serial() const { return m_nSerial; }
    // A press or a drag whose left button is down.
    BOOL IsPressHeld() const
    {
        return m_state == statePressed || m_state == statePressWithheld || m_state == stateTakingOver ||
               m_state == stateDragging;
    }
    // The parent let the items move: the gesture ends in news.
    BOOL IsAllowed() const { return m_state == stateTakingOver || m_state == stateDragging || m_state == stateDropping; }
    BOOL IsDragging() const { return m_state == stateDragging; }
    // The gesture holds items, whose indexes follow the list's edits.
    BOOL HoldsItems() const { return m_state != stateIdle; }

    // Idle -> Pressed, or PressWithheld (bWithheld: the list box has not seen the press, the
    // second of a double-click if bDoubleClick): item nIndex pressed at ptPress, the block.
    void Press(int nIndex, CPoint ptPress, BOOL bWithheld, BOOL bDoubleClick);
    BOOL IsWithheldDoubleClick() const { return m_state == statePressWithheld && m_bDoubleClick; }
    CPoint PressPoint() const { return m_ptPress; }
    // Whether a point has left the system's drag rectangle: sizeDrag on either side of the press
    // point, as DragDetect has it (a move of up to SM_CXDRAG pixels stays a click).
    BOOL IsBeyondDragRect(CPoint point, SIZE sizeDrag) const;
    // The items the gesture carries, ascending, the pressed one among them, their data read from
    // `list`. FALSE, with the block as it was, if there is no memory for it.
    BOOL SetBlock(const CListBox& list, const int* pnIndexes, int nCount);
    // The block's data read again from `list` (as the gesture starts to move them).
    void ReadData(const CListBox& list);

    // Pressed or PressWithheld -> TakingOver: the parent allowed the items to move.
    void Allow() { Enter(stateTakingOver); }
    // TakingOver -> Dragging: the drag holds the capture, its drop place on the pressed item.
    void Capture();
    // Dragging -> Dropping: the button came up; the drag lets the capture go itself.
    void Release() { Enter(stateDropping); }
    // Idle -> KeyMove: the selected items `pnIndexes`, the caret's nItem among them.
    BOOL StartKeyMove(const CListBox& list, const int* pnIndexes, int nCount, int nItem);
    // Any state -> Idle, for uReason (a DDLR_ code; 0: none given, the capture taken as lost).
    void End(UINT uReason = 0);
    // Why the last gesture ended.
    UINT LastEndReason() const { return m_uLastEnd; }

    // The items as the gesture holds them now.
    CDraggedItems Items(CListBox& list) const;
    // A copy of them that outlives End(), for the news after it.
    struct CCopy
    {
        CFixedArray<int> indexes;
        CFixedArray<DWORD_PTR> data;
        CDraggedItems items;
    };
    void CopyItems(CListBox& list, CCopy& copy) const;
    // Whether `list` still holds the gesture's items where the gesture has them, with their data.
    BOOL Holds(const CListBox& list) const;
    int PressedItem() const { return m_nItem; }
    int BlockSize() const { return m_block.GetSize(); }

    // The drop place in its own list: in front of this item, -1 after the last one. A drag over
    // a partner has none here (HasPlace FALSE) until the pointer comes back.
    BOOL HasPlace() const { return m_bHasPlace; }
    int DropIndex() const { return m_nDropIndex; }
    void SetDropIndex(int nDropIndex);
    void ClearPlace();
    // Whether a drop at nDropIndex in a list of nCount items would leave every item where it is:
    // the pressed item's own place, or a block of neighbours dropped in front of one of its own
    // items or of the item after it. Such a place asks nothing and shows no marker.
    BOOL IsNoMove(int nDropIndex, int nCount) const;

    // The parent's answer for the drop place, asked once per place; any edit of the list drops it.
    BOOL IsDropAnswered() const { return m_bAnswered && m_nAnsweredDrop == m_nDropIndex; }
    void SetDropAnswer(BOOL bAllowed);
    BOOL IsDropAllowed(int nCount) const { return IsNoMove(m_nDropIndex, nCount) || (IsDropAnswered() && m_bAllowed); }

    // A right press that cancelled a drag owns its button-up, whatever the state since.
    void SetRightButtonOwned(BOOL bOwned) { m_bRButtonOwned = bOwned; }
    BOOL IsRightButtonOwned() const { return m_bRButtonOwned; }
    // A left press handed on to the list box whose tracking the control ended owns its button-up:
    // the list box, which would announce a selection at it, is not to see it.
    void SetLeftButtonOwned(BOOL bOwned) { m_bLButtonOwned = bOwned; }
    BOOL IsLeftButtonOwned() const { return m_bLButtonOwned; }

    // What an edit of the items did to the gesture.
    enum EEditResult
    {
        editNone,       // nothing that the gesture holds moved
        editFollowed,   // the indexes were moved with their items
        editEnds        // an item of the gesture is gone, or every item: the gesture must end
    };
    // After the list box handled message (an edit, or LB_SETITEMDATA) with its answer lResult,
    // nCount items now in the list.
    EEditResult FollowEdit(UINT message, WPARAM wParam, LPARAM lParam, LRESULT lResult, int nCount);

private:
    void Enter(EState state);

    EState m_state;
    UINT m_nSerial;
    CPoint m_ptPress;              // where the button went down on the pressed item
    BOOL m_bDoubleClick;           // the withheld press was the second of a double-click
    int m_nItem;                   // the pressed item (the caret's for a key move)
    CFixedArray<int> m_block;      // the items, ascending
    CFixedArray<DWORD_PTR> m_data; // their data, in the same order
    BOOL m_bHasPlace;              // a drop place in this list
    int m_nDropIndex;              // in front of this item; -1: after the last one
    BOOL m_bAnswered;              // the parent answered for m_nAnsweredDrop
    int m_nAnsweredDrop;
    BOOL m_bAllowed;               // its answer: a release there drops
    BOOL m_bRButtonOwned;          // a right press cancelled a drag; its button-up is the control's
    UINT m_uLastEnd;               // the reason the last gesture ended
    BOOL m_bLButtonOwned;          // the list box's tracking of a left press was ended; its up is the control's
};
