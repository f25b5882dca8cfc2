// CDragAndDropListBox: a list box whose items the user reorders with the left mouse button.
// Press on an item to pick it up, move with the button held past the system's drag rectangle,
// release where it is to go. A drop marker, painted with the list in its text colour, two pixels
// thick at 96 DPI and scaled with the list's DPI, shows where the item will land, and it and the
// pointer show whether a release drops (a solid line and the arrow, over the list) or cancels (a
// dotted line and the "unavailable" pointer, outside it); beyond the list's top or bottom edge the list scrolls by itself, faster the
// farther the pointer is. Esc and the right button cancel a drag; the wheel scrolls during one,
// the other keys wait for its end. After each release inside the list the parent receives
// WM_COMMAND with LBN_SELCHANGE, exactly like the list box's own selection-change notification.
//
// Without a mouse: Alt+Down and Alt+Up move the selected item one place down or up, with the
// same notification. After every move the list raises EVENT_OBJECT_REORDER, so that assistive
// technology reads the list again.
//
// Attach it to a standard LISTBOX of a dialog template (single selection, not sorted, one column,
// owner drawn only with LBS_HASSTRINGS) with DDX_Control or SubclassDlgItem. A list of another style stays a
// plain list box. Items the parent adds or deletes during a drag are followed: the drag keeps its
// item and its place, and ends as a release outside would if its item goes or the list is emptied.
//
// Partners: a list told of another CDragAndDropListBox (AddPartner) gives its items to it too. A
// drag over the partner shows the marker there, and a release there moves the item into it;
// beyond the partner's top or bottom edge the partner scrolls, as a single list does. Alt+Left
// and Alt+Right move the selected item to the partner on that side. The item goes into the
// partner before it leaves this list, so a failed insertion loses nothing; the partner notifies
// its parent first, then this list.
//
// Every notification may run a parent handler that does anything a dialog does, up to destroying
// the list or freeing this object: the control goes on afterwards only while its window and its
// drag are still there.
//
// The control is this class and the units it is made of, one job each (all in this folder):
//   DragSession     the press, the picked items, the drop position, the capture; one reset
//   AutoScroller    the scroll timers and the elapsed-time credit; AutoScrollLaw the rate
//   DropMarker      the marker's rows, colour, thickness; painting it and taking it away
//   ItemTransfer    moving items within a list and into a partner, text and data intact
//   PartnerLink     the partner table, where partners lie, and the drop-target role
//   CallOut         the guard around every call that may run the parent's code
//   TopLevelWatch   during a drag, the top-level window minimised or hidden
//   Dpi             the list's DPI and the system's drag rectangle at it
//   FixedArray      the storage of a block of several items
// This class routes the window's messages to them, decides what a gesture means (the style
// policy included) and holds the public interface. Its own members are defined by job too:
//   DragAndDropListBox.cpp   the message map, the press, drag and drop, the window's messages
//   KeyboardMoves.cpp        Alt+Up/Down within the list, Alt+Left/Right to a partner
//   DropTargetSide.cpp       this list under a partner's drag
//   DragListNotify.cpp       what it tells and asks its parent (DragListNotify.h)
#pragma once
#include "afxwin.h"
#include "AutoScroller.h"
#include "CallOut.h"
#include "DragListBoxIds.h"
#include "DragListNotify.h"
#include "DragSession.h"
#include "DropMarker.h"
#include "PartnerLink.h"
#include "TopLevelWatch.h"

class CDragAndDropListBox : public CListBox, private CDropPartner
{
    DECLARE_DYNAMIC(CDragAndDropListBox)
public:
    CDragAndDropListBox();
    virtual ~CDragAndDropListBox();

    // Whether the control can reorder a list box of this style: single selection, not sorted,
    // one column, items that keep their own strings (owner drawn only with LBS_HASSTRINGS, not LBS_NODATA).
    static BOOL CanReorderStyle(DWORD dwStyle);

    // Lets this list give its items to another one, by drag and drop and by Alt+Left/Right;
    // with bBothWays the other one gives to this one too. Either object may go first: each
    // forgets the other when it is destroyed. FALSE, with nothing changed, if either list has
    // nMaxPartners partners already.
    BOOL AddPartner(CDragAndDropListBox& other, BOOL bBothWays = TRUE);
    enum { nMaxPartners = CPartnerLink::nMaxPartners };
    // Ends the partnership in both directions.
    void RemovePartner(CDragAndDropListBox& other);

protected:
    DECLARE_MESSAGE_MAP()

    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    // Follows the parent's changes of the items during a pick or a drag, and keeps the marker
    // on top of what the list box paints outside WM_PAINT.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A style the control cannot reorder is a programmer error, reported in a Debug build.
    virtual void PreSubclassWindow() override;

    // What the control asks and tells while items move (DragListNotify.h). Each one, by default,
    // sends its WM_NOTIFY to the parent; a derived class may decide or listen without it. Any
    // of them may run code that ends the drag, the list or this object: the control goes on
    // only if they are still there. uFlags: DDLF_KEYBOARD for a keyboard move.
    // `items` are this list's own, or a partner's; their indexes are those before the move.
    // May these items of this list be moved at all (DDLN_BEGINDRAG)?
    virtual BOOL CanBeginDrag(const CDraggedItems& items, UINT uFlags);
    // May the items (of this list or a partner) go in front of item nTarget of this list, -1 at
    // its end (DDLN_CANDROP)?
    virtual BOOL CanDrop(const CDraggedItems& items, int nTarget, UINT uFlags);
    // The items of this list now stand from nTo on, in their order (DDLN_MOVED).
    virtual void OnItemsMoved(const CDraggedItems& items, int nTo, UINT uFlags);
    // A partner's items now stand here from nTo on (DDLN_TAKEN).
    virtual void OnItemsTaken(const CDraggedItems& items, int nTo, UINT uFlags);
    // The items of this list now stand in pTarget from nTo on (DDLN_GIVEN).
    virtual void OnItemsGiven(const CDraggedItems& items, CListBox* pTarget, int nTo, UINT uFlags);
    // A drag ended with nothing moved, for uReason, a DDLR_ code (DDLN_DRAGCANCELLED).
    virtual void OnDragCancelled(const CDraggedItems& items, UINT uReason);

    // The state of the drag, for derived classes.
    // The picked item; -1: none.
    int GetDragIndex() const { return m_drag.DragIndex(); }
    // Where the item goes: in front of this item, -1 after the last one; in a list a partner's
    // drag is over, the place shown there.
    int GetDropIndex() const { return m_target.IsActive() ? m_target.DropIndex() : m_drag.DropIndex(); }
    // The drag holds the mouse capture.
    BOOL IsDragCaptured() const { return m_drag.IsCaptured(); }
    // The period of the running scroll timer in ms; 0: none runs.
    int GetScrollInterval() const { return m_scroller.Interval(); }
    // Moves the drag's drop position, and its marker, to nDropIndex at once.
    void MoveDropMarker(int nDropIndex);

private:
    BOOL IsDragging() const { return m_drag.IsDragging(); }
    // A press on an item whose button is still down: a drag, or a click not yet past the drag
    // rectangle (the list box's own tracking then holds the capture).
    BOOL IsPickHeld() const { return m_drag.IsPicked() && ::GetCapture() == m_hWnd; }
    BOOL CanReorder() const;

    // A press (a button-down, or the second press of a double-click): the list box's own
    // handling, then the item under the pointer is picked.
    void PressItem(UINT nFlags, CPoint point, BOOL bDoubleClick);
    // The first move with the button held after a press on an item: the drag takes over from
    // the list box's own tracking and takes the capture. FALSE: the parent's handler of the
    // list box's announcement ended the pick, or the window; nothing may be touched then.
    BOOL BeginDrag();
    // Follows the pointer during a drag: the drop position under it, or auto-scroll outside.
    void TrackDropPosition(CPoint point);
    // The list scrolled under a still pointer: the drop position follows the pointer at once.
    void FollowPointer();
    // The drag's marker at its drop position; none at the dragged item's own index, nor where
    // the parent refused the item.
    void ShowDragMarker();
    // Moves the drag's drop position, asks the parent about the new place unless it answered
    // for it already, and shows the marker accordingly. FALSE: the drag or the list ended.
    BOOL SetDragDropIndex(int nDropIndex);
    // Ends a drag that will not be dropped: nothing moves, the marker goes; a drag (not a mere
    // pick) is told of with uReason unless it is 0. FALSE: the parent's handler ended the list.
    BOOL CancelDrag(UINT uReason);
    // Tells of a drag of `items` that ended with nothing moved. FALSE: the list ended.
    BOOL NotifyDragCancelled(const CDraggedItems& items, UINT uReason);
    // Sends a WM_NOTIFY of the control's to the parent about `items`, with the data of nCount
    // items of pDataList from nDataFirst on; its answer, 0 without a parent.
    LRESULT SendDragNotify(UINT nCode, const CDraggedItems& items, CListBox* pDataList, int nDataFirst,
                           HWND hwndTarget, int nTarget, UINT uFlags, UINT uReason = 0);
    // The items a press on a list of several selections drags: every selected item, which
    // must include the picked one. FALSE: no block (the picked item is not selected).
    BOOL ReadSelectedBlock();
    // Back to rest without a repaint: no pick, no drag, no marker.
    void EndDrag();
    // Moves the dragged item to the drop position and notifies the parent.
    void DropDraggedItem();
    // One auto-scroll step of whichever drop position this list shows: the position nSteps
    // places on, then the list nSteps items on.
    void ScrollStep(int nDirection, int nSteps);
    // After the list box has handled a change of its items during a pick or a drag.
    void FollowItemsChange(UINT message, WPARAM wParam, LRESULT lResult);

    // The item under a point, for lists of any length (LB_ITEMFROMPOINT answers in 16 bits).
    int IndexFromPoint(CPoint point, BOOL& bOutside) const;
    // With the list scrolled to its end, whether the point on item nIndex names the end position.
    BOOL IsEndTarget(CPoint point, int nIndex, const CRect& rectClient);
    // The arrow where a release drops, the "unavailable" cursor where it cancels.
    void UpdateDragCursor(BOOL bDrops);
    // At the end of a drag: the pointer the list box itself shows, if the drag showed another.
    void RestoreCursor();
    HCURSOR ClassCursor() const;

    // Moves the items in front of item nTo (-1: to the end), selects them and returns the new
    // index of the first; LB_ERR with the list untouched if they could not be moved.
    int MoveItems(const CDraggedItems& items, int nTo);
    // The keyboard move: the selected items one place up (-1) or down (+1).
    void MoveSelectedItems(int nDirection);
    // Moves the items into a partner in front of its item nTo (-1: to the end), then notifies
    // both parents, the partner's first.
    void GiveItems(const CDraggedItems& items, CDropPartner& target, int nTo, UINT uFlags);
    // Whether a keyboard move of the items may go in front of nTo of pTarget (NULL: this list).
    BOOL AllowsKeyboardMove(const CDraggedItems& items, CDropPartner* pTarget, int nTo);
    // The selected items, for a keyboard move; FALSE if none is.
    BOOL ReadKeyboardBlock(CFixedArray<int>& block, CDraggedItems& items);
    // The items' data, to know them again after the questions.
    void ReadBlockData(const CDraggedItems& items, CFixedArray<DWORD_PTR>& data) const;
    // Whether the selection still holds the same items in the same places.
    BOOL IsSameKeyboardBlock(const CDraggedItems& items, const CFixedArray<DWORD_PTR>& data);
    // Hands the system's own processing the Alt+arrow the control has handled: the Alt released
    // after it then counts as a key with another between, not as the window menu's key.
    void LetSystemSeeKey();
    // Tells the parent, as the list box itself does, that the selection may have changed.
    // FALSE: the parent's handler destroyed the window or this object.
    BOOL NotifySelChange();

    // What a partner's drag asks of this list.
    virtual CListBox& PartnerList() override { return *this; }
    virtual CPartnerLink& PartnerLinks() override { return m_partners; }
    virtual CCallOutChain& PartnerCallOuts() override { return m_callOuts; }
    virtual BOOL CanTakeItems() const override;
    virtual int DropPositionAt(CPoint point) override;
    virtual BOOL TrackPartnerDrag(const CDraggedItems& items, CPoint point, BOOL bBeyondEdge) override;
    virtual void LeavePartnerDrag() override;
    virtual BOOL AllowsDrop(const CDraggedItems& items, int nPosition, UINT uFlags) override;
    virtual BOOL AnnounceTakenItems(const CDraggedItems& items, int nIndex, UINT uFlags) override;
    // Asks this list's parent about a partner's items over the place the role now shows, unless
    // it answered for it; the marker accordingly. FALSE: the list ended.
    BOOL AnswerPartnerDrop();

    CCallOutChain m_callOuts;
    CDragSession m_drag;
    CAutoScroller m_scroller;
    CDropMarker m_marker;
    CPartnerLink m_partners;
    CDropTargetRole m_target;
    CTopLevelWatch m_topLevelWatch;
    BOOL m_bMovingItem;   // the control's own insertion and deletion of a move are under way
    BOOL m_bOwnCursor;    // the drag has shown a pointer other than the list box's own
    const DWORD_PTR* m_pGivenData;   // while DDLN_GIVEN is sent: the given items' data as they arrived
    UINT m_nOtherEdits;   // edits of the items by others than the control itself, counted
};
