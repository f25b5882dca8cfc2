// CDragAndDropListBox: a list box whose items the user reorders with the mouse and the keys, and
// gives to partnered lists. How to use it, and what it tells its parent: README.md and
// DragListNotify.h. Its state, besides the list box's own:
//
//   m_gesture        the one press, drag or keyboard move under way (Gesture.h: its states and
//                    the items it moves, checked again after every call-out)
//   m_target         this list under a partner's drag: the source list, the place shown here
//   m_scroller       the scroll timers, for whichever of the two drags this list shows
//   m_marker         the drop marker, for whichever of the two drags this list shows
//   m_cursor         the pointer the drag shows, and whether the list box's is to come back
//   m_partners       the partner table; the partner this list's drag is over
//   m_topLevelWatch  during a drag, the top-level window, for its being minimised or hidden
//   m_callOuts       the calls under way that may run someone else's code (CallOut.h)
//   m_bMovingItem    the control's own insertions and deletions of a move are under way
//   m_nOtherEdits    edits of the items by anyone else, counted
//   m_bOtherDragger  the platform's drag list drags the list too (found at its first press)
//
// The units, one job each (all in this folder):
//   Gesture         the gesture's state, its items and drop place, following the list's edits
//   DraggedItems    what the virtual functions and the notifications are given
//   DropMarker      the marker's rows, colour, thickness, form; painting and taking it away
//   DragCursor      the pointer during a drag, and the list box's own back after it
//   AutoScroller    the scroll timers and the elapsed-time credit; AutoScrollLaw the rate
//   ItemTransfer    moving items within a list and into a partner, text and data intact
//   ListPaint       the platform's ways of painting a list box: rows, hidden changes
//   PartnerLink     the partner table, partners' handles and geometry, the drop-target role
//   CallOut         the guard around every call that may run the parent's code
//   TopLevelWatch   the top-level window minimised or hidden during a drag
//   Dpi             the list's DPI and the system's drag rectangle at it
//   DragListProbe   whether the platform's drag list drags the list too
//   DragListNotify  the notifications' codes and structure; DragListBoxIds the timers' ids
// This class routes the window's messages to them and decides what a gesture means (the style
// policy included). Its own members, by job:
//   DragAndDropListBox.cpp   the message map, the gesture's transitions, the window's messages
//   KeyboardMoves.cpp        Alt+Up/Down within the list, Alt+Left/Right to a partner
//   DropTargetSide.cpp       this list under a partner's drag (CDropPartner)
//   DragListNotify.cpp       the questions and news to the parent
#pragma once
#include "afxwin.h"
#include "AutoScroller.h"
#include "CallOut.h"
#include "DragListBoxIds.h"
#include "DragCursor.h"
#include "DragListNotify.h"
#include "DraggedItems.h"
#include "Gesture.h"
#include "DropMarker.h"
#include "PartnerLink.h"
#include "TopLevelWatch.h"

class CDragAndDropListBox : public CListBox, private CDropPartner
{
    DECLARE_DYNAMIC(CDragAndDropListBox)
public:
    CDragAndDropListBox();
    virtual ~CDragAndDropListBox();

    // Whether the control can reorder a list box of this style: not sorted, one column, with
    // items of its own (not LBS_NODATA); one selection or several, which then move as a block;
    // owner drawn or not, with strings or (the items being their data) without.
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
    // The pressed item of a press or a drag; -1: none.
    int GetDragIndex() const;
    // Where the items go: in front of this item, -1 after the last one; in a list a partner's
    // drag is over, the place shown there.
    int GetDropIndex() const { return m_target.IsActive() ? m_target.DropIndex() : m_gesture.DropIndex(); }
    // The drag holds the mouse capture.
    BOOL IsDragCaptured() const { return m_gesture.IsDragging(); }
    // The period of the running scroll timer in ms; 0: none runs.
    int GetScrollInterval() const { return m_scroller.Interval(); }
    // Moves the drag's drop position, and its marker, to nDropIndex at once.
    void MoveDropMarker(int nDropIndex);

private:
    // A call out on the control made during a gesture: afterwards, whether the object and its
    // window are still there (IsAlive), and whether the gesture is still the same one in the same
    // state (Holds): the parent's code may have ended it, or another begun.
    class CGestureCallOut
    {
    public:
        explicit CGestureCallOut(CDragAndDropListBox& list);
        BOOL IsAlive() const;
        BOOL Holds() const;
        // The gesture has moved on by the control's own transition: the same one from here on.
        void Renew();

    private:
        CCallOut m_callOut;
        CDragAndDropListBox& m_list;
        UINT m_nSerial;
    };

    BOOL CanReorder() const;
    // A press or a drag whose button is down, the capture still on this list.
    BOOL IsPickHeld() const { return m_gesture.IsPressHeld() && ::GetCapture() == m_hWnd; }

    // A press (a button-down, or the second press of a double-click): the list box's own
    // handling, then the item under the pointer is pressed, unless that handling changed the items.
    void PressItem(UINT nFlags, CPoint point, BOOL bDoubleClick);
    // The first move past the drag rectangle: the parent is asked, and the drag takes over from
    // the list box's own tracking. FALSE: no drag (refused, or the gesture or the list ended).
    BOOL StartDrag(UINT nFlags);
    // A press kept from the list box goes to it after all, as the press (or double-click) it was.
    // FALSE: its handling ended the object or the window.
    BOOL GiveBackPress(UINT nFlags);
    // The items a press on a list of several selections drags: every selected item, which
    // must include the pressed one. FALSE: no block (the pressed item is not selected).
    BOOL ReadSelectedBlock();
    // Follows the pointer during a drag: the drop position under it, or auto-scroll outside.
    void TrackDropPosition(CPoint point);
    // The list scrolled under a still pointer: the drop position follows the pointer at once.
    void FollowPointer();
    // The drag's marker at its drop position; none where the drop moves nothing, nor where the
    // parent refused the items.
    void ShowDragMarker();
    // Moves the drag's drop position, asks the parent about the new place unless it answered
    // for it already, and shows the marker accordingly. FALSE: the drag or the list ended.
    BOOL SetDragDropIndex(int nDropIndex);
    // The drag's button came up at point: a drop here, a give to a partner, or a cancel.
    void ReleaseDrag(CPoint point);
    // Moves the items of a drag that has ended to nDropIndex and tells the parent.
    void DropItems(const CDraggedItems& items, int nDropIndex, BOOL bNoMove);

    // How EndGesture ends a gesture.
    enum
    {
        endRepaint = 0x1,      // the list is painted anew: a marker may stand on it
        endKeepCapture = 0x2   // the capture stays, for the right button's up
    };
    // Ends the gesture, whatever its state: the timers stop, the capture it holds goes, the
    // pointer is the list box's again, a partner's marker goes, the list is painted once
    // (endRepaint), and then, for a gesture the parent had allowed and a uReason (a DDLR_ code),
    // the parent hears DDLN_DRAGCANCELLED. FALSE: the object or the window ended meanwhile.
    BOOL EndGesture(UINT uReason, UINT uHow);

    // One auto-scroll step of whichever drop position this list shows: the position nSteps
    // places on, then the list nSteps items on.
    void ScrollStep(int nDirection, int nSteps);
    // After the list box has handled an edit of its items by someone else.
    void FollowItemsChange(UINT message, WPARAM wParam, LPARAM lParam, LRESULT lResult);

    // The drop position under a client point.
    int PositionUnder(CPoint point);
    // The item under a point, for lists of any length (LB_ITEMFROMPOINT answers in 16 bits).
    int IndexFromPoint(CPoint point, BOOL& bOutside) const;
    // During auto-scroll in nDirection, the drop place at the edge the list scrolls from.
    int EdgePlace(int nDirection, const CRect& rectClient) const;
    // With the list scrolled to its end, whether the point on item nIndex names the end position.
    BOOL IsEndTarget(CPoint point, int nIndex, const CRect& rectClient);

    // Moves the items in front of item nTo (-1: to the end), selects them and returns the new
    // index of the first; LB_ERR with the list untouched if they could not be moved.
    int MoveItems(const CDraggedItems& items, int nTo);
    // The keyboard move: the selected items one place up (-1) or down (+1).
    void MoveSelectedItems(int nDirection);
    // The keyboard's give: the selected items to the partner on that side (-1 left, +1 right).
    // FALSE: there is none, or nothing is selected.
    BOOL GiveSelectedItems(int nSide);
    // Where the keyboard's give puts items in a partner: behind its selection, or at its end.
    static int PlaceBehindSelection(const CListBox& list);
    // The selected items become a keyboard move's gesture; FALSE if none is selected.
    BOOL StartKeyMove();
    // After the questions of a keyboard move: the same gesture, and the selection still holds
    // the same items in the same places.
    BOOL IsKeyMoveCurrent(const CGestureCallOut& callOut, const CDraggedItems& asked);
    // Moves the items into the partner `target` in front of its item nTo (-1: to the end), then
    // notifies both parents, the partner's first; a drag that gives nothing is told as failed.
    void GiveItems(const CDraggedItems& items, const CPartnerHandle& target, int nTo, UINT uFlags);
    // Whether a keyboard move of the items may go in front of nTo of the partner `target`, or
    // of this list if pTarget is NULL.
    BOOL AllowsKeyboardMove(const CDraggedItems& items, const CPartnerHandle* pTarget, int nTo);
    // Hands the system's own processing the Alt+arrow the control has handled: the Alt released
    // after it then counts as a key with another between, not as the window menu's key.
    void LetSystemSeeKey();
    // Tells the parent, as the list box itself does, that the selection may have changed.
    // FALSE: the parent's handler destroyed the window or this object.
    BOOL NotifySelChange();
    // Sends a WM_NOTIFY of the control's to the parent about `items`; its answer, 0 without a
    // parent.
    LRESULT SendDragNotify(UINT nCode, const CDraggedItems& items, HWND hwndTarget, int nTarget, UINT uFlags,
                           UINT uReason = 0);

    // What a partner's drag asks of this list.
    virtual CListBox& PartnerList() override { return *this; }
    virtual CPartnerLink& PartnerLinks() override { return m_partners; }
    virtual CCallOutChain& PartnerCallOuts() override { return m_callOuts; }
    virtual BOOL CanTakeItems() const override;
    virtual int DropPositionAt(const CDraggedItems& items, CPoint point) override;
    virtual BOOL TrackPartnerDrag(const CDraggedItems& items, CPoint point, BOOL bBeyondEdge) override;
    virtual void LeavePartnerDrag() override;
    virtual BOOL GetDraggedItems(CDraggedItems& items) override;
    virtual BOOL AllowsDrop(const CDraggedItems& items, int nPosition, UINT uFlags) override;
    virtual BOOL AnnounceTakenItems(const CDraggedItems& items, int nIndex, UINT uFlags) override;
    // Asks this list's parent about a partner's items over the place the role now shows, unless
    // it answered for it; the marker accordingly. FALSE: the list ended.
    BOOL AnswerPartnerDrop(const CDraggedItems& items);
    // The items of the partner's drag over this list, read from the partner now.
    BOOL PartnerDragItems(CDraggedItems& items);
    // The role's place after an edit of this list: the marker there, asked about again.
    void FollowTargetEdit(UINT message, WPARAM wParam, LRESULT lResult);

    CCallOutChain m_callOuts;
    CGesture m_gesture;
    CAutoScroller m_scroller;
    CDropMarker m_marker;
    CDragCursor m_cursor;
    CPartnerLink m_partners;
    CDropTargetRole m_target;
    CTopLevelWatch m_topLevelWatch;
    BOOL m_bMovingItem;   // the control's own insertion and deletion of a move are under way
    UINT m_nOtherEdits;   // edits of the items by others than the control itself, counted
    BOOL m_bProbed;       // the window's first press has shown whether another mechanism drags it
    BOOL m_bOtherDragger; // the platform's drag list drags it: its mouse gestures are left to it
};
