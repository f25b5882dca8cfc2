// CDragAndDropListBox: a list box whose items the user reorders with the left mouse button.
// Press on an item to pick it up, move with the button held past the system's drag rectangle,
// release where it is to go. A drop marker, painted with the list in its text colour, two pixels
// thick at 96 DPI and scaled with the list's DPI, shows where the item will land, and the pointer
// shows whether a release drops (the arrow, over the list) or cancels (the "unavailable" pointer,
// outside it); beyond the list's top or bottom edge the list scrolls by itself, faster the
// farther the pointer is. Esc and the right button cancel a drag; the wheel scrolls during one,
// the other keys wait for its end. After each release inside the list the parent receives
// WM_COMMAND with LBN_SELCHANGE, exactly like the list box's own selection-change notification.
//
// Without a mouse: Alt+Down and Alt+Up move the selected item one place down or up, with the
// same notification. After every move the list raises EVENT_OBJECT_REORDER, so that assistive
// technology reads the list again.
//
// Attach it to a standard LISTBOX of a dialog template (single selection, not sorted, owner drawn
// only with LBS_HASSTRINGS) with DDX_Control or SubclassDlgItem. A list of another style stays a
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
#pragma once
#include "afxwin.h"

class CDragAndDropListBox : public CListBox
{
    DECLARE_DYNAMIC(CDragAndDropListBox)
public:
    CDragAndDropListBox();
    virtual ~CDragAndDropListBox();

    // Whether the control can reorder a list box of this style: single selection, not sorted,
    // items that keep their own strings (owner drawn only with LBS_HASSTRINGS, not LBS_NODATA).
    static BOOL CanReorderStyle(DWORD dwStyle);

    // Lets this list give its items to another one, by drag and drop and by Alt+Left/Right;
    // with bBothWays the other one gives to this one too. Either object may go first: each
    // forgets the other when it is destroyed. FALSE, with nothing changed, if either list has
    // nMaxPartners partners already.
    BOOL AddPartner(CDragAndDropListBox& other, BOOL bBothWays = TRUE);
    enum { nMaxPartners = 8 };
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
    // Follows the parent's changes of the items during a pick or a drag, and keeps the marker
    // on top of what the list box paints outside WM_PAINT.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pos);
    // A style the control cannot reorder is a programmer error, reported in a Debug build.
    virtual void PreSubclassWindow() override;

    // Moves the drop marker: takes it away from m_nDropIndex, stores nNewDropIndex there and
    // shows it at the new position, at once. No marker stands at the dragged item's own index.
    void UpdateDropMarker(int nNewDropIndex);
    // Invalidates the marker's rows where it stands now, if it is shown: the list box repaints
    // them itself at the next paint, which draws the marker again wherever it then belongs.
    void InvalidateDropMarker();
    // Moves the dragged item to the drop position and notifies the parent.
    void DropDraggedItem();
    // Starts, retunes or stops the scroll timers for a pointer outside the client area.
    void AutoScroll(CPoint point, CRect rectClient);

    int m_nDragIndex;        // the picked item; -1: none
    int m_nDropIndex;        // where it goes: in front of this item; -1: after the last one
    BOOL m_bCaptured;        // the drag holds the mouse capture
    int m_nScrollInterval;   // period of the running scroll timer in ms; 0: none runs

private:
    // Marks a call that may run the parent's code (a notification, or the list box's own
    // processing that sends one). The end of the window and the destructor clear m_bAlive of
    // every one under way, so that the caller can tell whether to go on even when the object
    // itself is gone by then.
    class CCallOut
    {
    public:
        explicit CCallOut(CDragAndDropListBox* pList);
        ~CCallOut();
        // The object still exists and is still attached to the same, existing window.
        BOOL IsAlive() const;

    private:
        friend class CDragAndDropListBox;
        CDragAndDropListBox* m_pList;
        HWND m_hWnd;
        BOOL m_bAlive;
        CCallOut* m_pOuter;
    };
    CCallOut* m_pCallOuts;   // the innermost call out under way; NULL: none
    BOOL m_bMovingItem;      // MoveItem's own insertion and deletion are under way
    void EndCallOuts();

    BOOL IsDragging() const { return m_nDragIndex != -1 && m_bCaptured; }
    // A press on an item whose button is still down: a drag, or a click not yet past the drag
    // rectangle (the list box's own tracking then holds the capture).
    BOOL IsPickHeld() const { return m_nDragIndex != -1 && ::GetCapture() == m_hWnd; }
    BOOL CanReorder() const;
    // A press (a button-down, or the second press of a double-click): the list box's own
    // handling, then the item under the pointer is picked.
    void PressItem(UINT nFlags, CPoint point, BOOL bDoubleClick);
    // The item under a point, for lists of any length (LB_ITEMFROMPOINT answers in 16 bits).
    int IndexFromPoint(CPoint point, BOOL& bOutside) const;
    // After the list box has handled a change of its items: the pick or the drag follows its
    // item, or ends if the item is gone.
    void FollowItemsChange(UINT message, WPARAM wParam, LRESULT lResult);
    // The first move with the button held after a press on an item: the drag takes over from
    // the list box's own tracking and takes the capture. FALSE: the parent's handler of the
    // list box's announcement ended the pick, or the window; nothing may be touched then.
    BOOL BeginDrag();
    void StopScrollTimers();
    // Ends a drag that will not be dropped: nothing moves, the marker goes, nobody is notified.
    void CancelDrag();
    // The marker's rows for a drop position, clipped to the client area; FALSE if the position
    // is out of view or names no place.
    BOOL GetDropMarkerRect(int nPosition, CRect& rectMarker) const;
    int GetDropMarkerThickness() const;
    COLORREF GetDropMarkerColor(HDC hDC) const;
    // Draws the marker at m_nDropIndex if a drag is live and the position is in view.
    void DrawDropMarker(HDC hDC);
    // One auto-scroll step: the drop marker nSteps places on, then the list nSteps items on.
    void ScrollStep(UINT_PTR nIDEvent, int nSteps = 1);
    // Whether the pointer has left the drag rectangle around the press point.
    BOOL IsBeyondDragThreshold(CPoint point) const;
    // Follows the pointer during a drag: the drop position under it, or auto-scroll outside.
    void TrackDropPosition(CPoint point);
    // With the list scrolled to its end, whether the point on item nIndex names the end position.
    BOOL IsEndTarget(CPoint point, int nIndex, const CRect& rectClient);
    // The list scrolled under a still pointer: the drop position follows the pointer at once.
    void FollowPointer();
    // The arrow where a release drops, the "unavailable" cursor where it cancels.
    void UpdateDragCursor(BOOL bDrops);
    // At the end of a drag: the pointer the list box itself shows.
    void RestoreCursor();
    // How many items the scroll tick now due is to step.
    int ScrollStepsDue();
    // Moves item nFrom (text and item data) in front of item nTo (-1: to the end) and selects
    // it; returns its new index, or LB_ERR with the list untouched if it could not be moved.
    int MoveItem(int nFrom, int nTo);
    // The keyboard move: the selected item one place up (-1) or down (+1).
    void MoveSelectedItem(int nDirection);
    // Tells the parent, as the list box itself does, that the selection may have changed.
    // FALSE: the parent's handler destroyed the window or this object.
    BOOL NotifySelChange();

    // Partners. Each partnership is known to both objects, so that either can forget the other.
    struct CPartner
    {
        CDragAndDropListBox* pList;
        BOOL bGives;   // this list gives its items to pList
    };
    CPartner* FindPartner(const CDragAndDropListBox* pList);
    void ForgetPartner(const CDragAndDropListBox* pList);
    // Forgets every partner, and every partner forgets this list.
    void LeavePartners();
    // This list is no drop target any more, without a repaint.
    void ForgetDropTarget();
    // A partner this list gives to under a client point of this list, that can take the item.
    CDragAndDropListBox* PartnerAt(CPoint point) const;
    // A partner this list gives to whose top or bottom edge a client point of this list is
    // beyond, within the partner's width, nearer than this list's own: that partner scrolls.
    CDragAndDropListBox* PartnerBeyondEdge(CPoint point) const;
    // How far a point lies above or below a client area, within its width; INT_MAX elsewhere.
    static int DistanceBeyondEdge(CPoint point, const CRect& rectClient);
    // The nearest partner this list gives to whose window lies on that side (-1 left, +1 right).
    CDragAndDropListBox* PartnerOnSide(int nSide) const;
    BOOL CanTakeItems() const;
    // The drop target of the drag: the partner under the pointer (a client point of this list)
    // shows the marker there; NULL takes it away. bBeyondEdge: the point is above or below the
    // partner, which scrolls by the same law as this list beyond its own edges.
    void SetDropTarget(CDragAndDropListBox* pTarget, CPoint point, BOOL bBeyondEdge = FALSE);
    void LeaveDropTarget();
    // A client point of this list in another list's client coordinates.
    CPoint PointIn(const CDragAndDropListBox* pOther, CPoint point) const;
    // The drop position under a client point, for a drag from a partner.
    int DropPositionAt(CPoint point);
    BOOL ShowsDropMarker() const;
    // Moves item nFrom into pTarget in front of its item nTo (-1: to the end): inserted and
    // selected there, then deleted here; a failed insertion leaves both lists as they were.
    // Then notifies both parents, the target's first.
    void GiveItem(int nFrom, CDragAndDropListBox* pTarget, int nTo);

    // An item's text, read in the list's own character set, and its data.
    struct CItemCopy
    {
        BOOL bUnicode;
        CStringW strTextW;
        CStringA strTextA;
        LPARAM lParamText;
        DWORD_PTR dwItemData;
    };
    BOOL CopyItem(int nIndex, CItemCopy& item) const;
    // Inserts the copy in front of item nTo (-1: at the end) with its data; LB_ERR, with the
    // list as it was, if it did not go in.
    int InsertCopy(CItemCopy& item, int nTo);

    // A small table of its own: the shipped program carries no std::vector.
    CPartner m_partners[nMaxPartners];
    int m_nPartners;
    CDragAndDropListBox* m_pDropTarget;   // the partner the drag is over; NULL: none
    BOOL m_bDropTarget;                   // a partner's drag shows its marker here at m_nDropIndex

    BOOL m_bMarkerShown;     // the last paint drew the drop marker at m_nDropIndex
    CPoint m_ptPress;              // where the button went down on the picked item
    BOOL m_bRButtonCancelled;      // a right press cancelled the drag; its button-up is ours
    int m_nScrollBand;             // whole item heights beyond the edge of the running scroll
    LONGLONG m_llScrollClock;      // performance counter at the last scroll step
    LONGLONG m_llScrollCredit;     // steps owed, in items times counter ticks a second
};
