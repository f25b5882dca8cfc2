#include "DragAndDropListBox.h"
#include "Dpi.h"
#include "DragListProbe.h"
#include "ItemTransfer.h"
#include <algorithm>

IMPLEMENT_DYNAMIC(CDragAndDropListBox, CListBox)

namespace
{
    // The system's own timer message, which the list box's drag-select scrolls and selects on.
    const UINT WM_SYSTIMER = 0x0118;
}

BEGIN_MESSAGE_MAP(CDragAndDropListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_CAPTURECHANGED()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_SYSKEYDOWN()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_CHAR()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CDragAndDropListBox::CDragAndDropListBox()
    : m_scroller(*this), m_marker(*this, m_callOuts), m_cursor(*this), m_partners(*this), m_topLevelWatch(*this), m_bMovingItem(FALSE),
      m_nOtherEdits(0), m_bProbed(FALSE), m_bOtherDragger(FALSE)
{
}

CDragAndDropListBox::~CDragAndDropListBox()
{
    // A parent's handler may free the object from inside one of its notifications.
    m_callOuts.EndAll();
    // The window may outlive the object: nothing is repainted through it from here.
    m_target.Leave();
    m_partners.LeaveAll();
}

BOOL CDragAndDropListBox::AddPartner(CDragAndDropListBox& other, BOOL bBothWays)
{
    ASSERT(&other != this);
    return m_partners.Add(other.m_partners, bBothWays);
}

void CDragAndDropListBox::RemovePartner(CDragAndDropListBox& other)
{
    m_partners.Remove(other.m_partners);
}

// ---------------------------------------------------------------------------------------------
// Style policy

BOOL CDragAndDropListBox::CanReorderStyle(DWORD dwStyle)
{
    // A sorted list puts a moved item back in its sorted place; a list without items of its own
    // (LBS_NODATA) has nothing to move. A multi-column list lays its items out in columns side
    // by side, which the drop positions and the vertical auto-scroll do not follow. A list of
    // several selections moves them together; an owner-drawn list without strings moves its
    // items' data.
    return (dwStyle & (LBS_SORT | LBS_NODATA | LBS_MULTICOLUMN)) == 0;
}

BOOL CDragAndDropListBox::CanReorder() const
{
    // Read at every press: the style may have changed since the control was attached.
    return CanReorderStyle(static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)));
}

void CDragAndDropListBox::PreSubclassWindow()
{
    // Attaching the control to a list it cannot reorder is a programmer error; the list then
    // stays a plain list box (CanReorderStyle), with no drag and no keyboard move.
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongPtrA(m_hWnd, GWL_STYLE));
    ASSERT((dwStyle & LBS_SORT) == 0);
    ASSERT((dwStyle & LBS_NODATA) == 0);
    ASSERT((dwStyle & LBS_MULTICOLUMN) == 0);
    (void)dwStyle;
    // A new window: whether another mechanism drags it is found at its first press.
    m_bProbed = FALSE;
    m_bOtherDragger = FALSE;
    CListBox::PreSubclassWindow();
}

BOOL CDragAndDropListBox::CanTakeItems() const
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd) || !CanReorder())
        return FALSE;
    // A disabled window takes no input, nor do the windows in it (a dialog under a modal one):
    // the same rule for a drop, a key and auto-scroll.
    for (HWND hWnd = m_hWnd; hWnd != NULL; hWnd = ::GetAncestor(hWnd, GA_PARENT))
    {
        if (!::IsWindowEnabled(hWnd))
            return FALSE;
        if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return TRUE;
}

CDragAndDropListBox::CGestureCallOut::CGestureCallOut(CDragAndDropListBox& list)
    : m_callOut(list.m_callOuts, list), m_list(list), m_nSerial(list.m_gesture.Serial())
{
}

BOOL CDragAndDropListBox::CGestureCallOut::IsAlive() const
{
    return m_callOut.IsAlive();
}

BOOL CDragAndDropListBox::CGestureCallOut::Holds() const
{
    // The object is read only while the call out says it exists.
    return m_callOut.IsAlive() && m_list.m_gesture.Serial() == m_nSerial;
}

void CDragAndDropListBox::CGestureCallOut::Renew()
{
    m_nSerial = m_list.m_gesture.Serial();
}

// ---------------------------------------------------------------------------------------------
// The press

int CDragAndDropListBox::GetDragIndex() const
{
    const CGesture::EState state = m_gesture.State();
    return state != CGesture::stateIdle && state != CGesture::stateKeyMove ? m_gesture.PressedItem() : -1;
}

void CDragAndDropListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    PressItem(nFlags, point, FALSE);
}

void CDragAndDropListBox::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A press soon after a click, on the same item or not: users click an item, then press it
    // again to drag it. It presses the item as any press does; a list the control cannot reorder
    // gets it as it came.
    if (!CanReorder())
    {
        Default();
        return;
    }
    PressItem(nFlags, point, TRUE);
}

void CDragAndDropListBox::PressItem(UINT nFlags, CPoint point, BOOL bDoubleClick)
{
    m_gesture.SetLeftButtonOwned(FALSE);
    // A gesture whose button-up never came ends here, before the list box takes the capture anew.
    if (m_gesture.State() != CGesture::stateIdle && !EndGesture(DDLR_CAPTURELOST, endRepaint))
        return;

    BOOL bOutside = FALSE;
    const int nIndex = IndexFromPoint(point, bOutside);
    const BOOL bOnItem = nIndex >= 0 && !bOutside;
    CCallOut callOut(m_callOuts, *this);
    // Edits of the items by the parent's handlers of what the press sets off (the selection's
    // change, the double-click, the focus's arrival): the item pressed may be gone, or another
    // may stand under the pointer. A press that changed the items is the list box's alone.
    const UINT nEdits = m_nOtherEdits;
    // The press of a list that the platform's drag list drags is the drag list's, whole.
    if (CanReorder() && !m_bOtherDragger && ItemTransfer::IsMultipleSelection(m_hWnd) && bOnItem &&
        (nFlags & (MK_CONTROL | MK_SHIFT)) == 0 && GetSel(nIndex) > 0)
    {
        // A press on a selected item of a list of several selections may be the start of a drag
        // of all of them: the list box, which would collapse the selection at once, sees it only
        // if the button comes up inside the drag rectangle, as the click (or double-click) it
        // then is.
        m_scroller.Stop();
        // The list box's own tracking of an earlier press whose button-up never came ends
        // first, as that button-up would have ended it, announcing the selection it made.
        if (::GetCapture() == m_hWnd)
        {
            DefWindowProc(WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
            if (!callOut.IsAlive())
                return;
        }
        if (m_nOtherEdits == nEdits && m_gesture.State() == CGesture::stateIdle && GetSel(nIndex) > 0)
        {
            ::SetFocus(m_hWnd);
            if (!callOut.IsAlive() || ::GetFocus() != m_hWnd || m_gesture.State() != CGesture::stateIdle)
                return;
            // cppcheck-suppress knownConditionTrueFalse ; the handlers of the focus's arrival may edit the list
            if (m_nOtherEdits == nEdits)
            {
                SetCapture();
                m_gesture.Press(nIndex, point, TRUE, bDoubleClick);
                return;
            }
        }
        // That tracking left the item unselected, or the items changed: the press is the list
        // box's, as any other (and, the items changed, the list box's alone).
    }

    // The list box selects, takes the focus and the capture, and starts its own tracking. A
    // double-click is handed on as the press it also is, then as itself, for the list box's
    // LBN_DBLCLK: some list boxes do nothing else with it.
    const LPARAM lParam = MAKELPARAM(point.x, point.y);
    // Nothing under the control but the list box's own procedure: no drag list either.
    if (!m_bProbed && m_pfnSuper == reinterpret_cast<WNDPROC>(m_bUnicode ? ::GetClassLongPtrW(m_hWnd, GCLP_WNDPROC)
                                                                          : ::GetClassLongPtrA(m_hWnd, GCLP_WNDPROC)))
        m_bProbed = TRUE;
    if (!m_bProbed && CanReorder())
    {
        // The first press of the window tells whether the platform's drag list, under the
        // control, drags the list too: it asks the parent as the press reaches it.
        CDragListProbe probe(m_hWnd);
        DefWindowProc(WM_LBUTTONDOWN, nFlags, lParam);
        if (!callOut.IsAlive())
            return;
        m_bProbed = TRUE;
        m_bOtherDragger = probe.IsDragList();
    }
    else
    {
        DefWindowProc(WM_LBUTTONDOWN, nFlags, lParam);
    }
    if (bDoubleClick && callOut.IsAlive())
    {
        const UINT nEditsBefore = m_nOtherEdits;
        DefWindowProc(WM_LBUTTONDBLCLK, nFlags, lParam);
        // The double-click's handler changed the items (a file dialog's list goes into the
        // folder): the list box, which treats a double-click as no press of its own, would not
        // be tracking one, nor announce a selection when the button comes up. Nor is it now:
        // its tracking of the press handed on ends without the button-up, which is the
        // control's.
        // cppcheck-suppress knownConditionTrueFalse ; the handler of LBN_DBLCLK may edit the list
        if (callOut.IsAlive() && m_nOtherEdits != nEditsBefore && ::GetCapture() == m_hWnd)
        {
            m_gesture.SetLeftButtonOwned(TRUE);
            ::ReleaseCapture();
        }
    }
    if (!callOut.IsAlive())
        return;

    m_scroller.Stop();
    // Without the focus (a handler of its arrival moved it on) Esc could not end a drag. Without
    // the capture the button is up already: a modal loop run from a notification (a message box
    // on LBN_DBLCLK) took its button-up, and a press lives only while its button is down. A
    // nested press sent by a handler is the gesture now.
    if (!CanReorder() || m_bOtherDragger || ::GetFocus() != m_hWnd || ::GetCapture() != m_hWnd ||
        m_nOtherEdits != nEdits || m_gesture.State() != CGesture::stateIdle)
        return;
    // The pressed item is the one the list box took the press for, even where it has scrolled
    // since to bring it into view (a press on a list scrolled past its last page).
    const int nPressed = nIndex;
    if (!bOnItem)
        return;
    if (ItemTransfer::IsMultipleSelection(m_hWnd))
    {
        // What the press left selected is dragged, if the pressed item is among it.
        if (GetSel(nPressed) > 0)
            m_gesture.Press(nPressed, point, FALSE, FALSE);
        return;
    }
    m_gesture.Press(nPressed, point, FALSE, FALSE);
    SetCurSel(nPressed);
}

BOOL CDragAndDropListBox::GiveBackPress(UINT nFlags)
{
    // The list box takes the capture for its own tracking, or, for a click, lets it go at the
    // button-up that follows.
    const BOOL bDoubleClick = m_gesture.IsWithheldDoubleClick();
    const CPoint ptPress = m_gesture.PressPoint();
    m_gesture.End();
    if (GetCapture() == this)
        ::ReleaseCapture();
    CCallOut callOut(m_callOuts, *this);
    const LPARAM lParamPress = MAKELPARAM(ptPress.x, ptPress.y);
    DefWindowProc(WM_LBUTTONDOWN, nFlags | MK_LBUTTON, lParamPress);
    if (bDoubleClick && callOut.IsAlive())
        DefWindowProc(WM_LBUTTONDBLCLK, nFlags | MK_LBUTTON, lParamPress);
    return callOut.IsAlive();
}

int CDragAndDropListBox::IndexFromPoint(CPoint point, BOOL& bOutside) const
{
    // LB_ITEMFROMPOINT gives the index's low 16 bits only. The item it names lies within a page
    // of the top item, which supplies the rest.
    const int nLow = static_cast<int>(ItemFromPoint(point, bOutside));
    const int nTopIndex = GetTopIndex();
    return nTopIndex + static_cast<short>(static_cast<WORD>(nLow - nTopIndex));
}

// ---------------------------------------------------------------------------------------------
// The drag

void CDragAndDropListBox::OnMouseMove(UINT nFlags, CPoint point)
{
    const CGesture::EState state = m_gesture.State();
    if ((nFlags & MK_LBUTTON) == 0)
    {
        // The button is up although no button-up came: a press or a drag under way is over.
        if (m_gesture.IsPressHeld() && !EndGesture(DDLR_CAPTURELOST, endRepaint))
            return;
        if (state != CGesture::stateDragging)
            Default();
        return;
    }
    switch (state)
    {
    case CGesture::stateDragging:
        TrackDropPosition(point);
        return;
    case CGesture::statePressed:
        // A press lasts as long as its button, and the list box holds the capture from its own
        // button-down to the button-up. Without it the button went down somewhere else.
        if (GetCapture() != this)
        {
            if (EndGesture(0, 0))
                Default();
            return;
        }
        break;
    case CGesture::statePressWithheld:
        break;
    default:
        // No press of the control's: the list box's own handling, drag-select included.
        Default();
        return;
    }
    // Inside the drag rectangle the gesture is still a click, however the hand shakes. The list
    // box does not see these moves either, so its selection stays on the pressed item.
    if (!m_gesture.IsBeyondDragRect(point, Dpi::DragSize(m_hWnd)))
        return;
    if (StartDrag(nFlags))
        TrackDropPosition(point);
}

BOOL CDragAndDropListBox::ReadSelectedBlock()
{
    if (!ItemTransfer::IsMultipleSelection(m_hWnd))
    {
        m_gesture.ReadData(*this);
        return TRUE;
    }
    const int nSelected = GetSelCount();
    CFixedArray<int> selected;
    if (nSelected < 1 || !selected.SetSize(nSelected) || GetSelItems(nSelected, selected.GetData()) != nSelected)
        return FALSE;
    // LB_GETSELITEMS answers in list order.
    for (int i = 0; i < nSelected; ++i)
    {
        if (selected[i] == m_gesture.PressedItem())
            return m_gesture.SetBlock(*this, selected.GetData(), nSelected);
    }
    return FALSE;
}

BOOL CDragAndDropListBox::StartDrag(UINT nFlags)
{
    // The parent may keep the items where they are: the gesture then stays the list box's own,
    // as on a list the control cannot reorder.
    const BOOL bWithheld = m_gesture.State() == CGesture::statePressWithheld;
    CGestureCallOut callOut(*this);
    const BOOL bBlock = ReadSelectedBlock();
    // The items as asked about: the news of a drag the question let begin and that ended in it.
    CGesture::CCopy asked;
    m_gesture.CopyItems(*this, asked);
    const BOOL bMayDrag = bBlock && CanBeginDrag(asked.items, 0);
    if (!callOut.IsAlive())
        return FALSE;
    if (!callOut.Holds())
    {
        // The handler ended the press (its item deleted, the list refilled, the focus or the
        // capture taken) or began another. A drag it let begin is told of its end all the same.
        if (bMayDrag && m_gesture.LastEndReason() != 0)
        {
            OnDragCancelled(asked.items, m_gesture.LastEndReason());
            // cppcheck-suppress identicalConditionAfterEarlyExit ; the parent's handler of the news may end the object
            if (!callOut.IsAlive())
                return FALSE;
        }
        Default();
        return FALSE;
    }
    if (bMayDrag && (GetCapture() != this || !m_gesture.Holds(*this)))
    {
        // Allowed, but the handler took the capture away or changed the items: the drag ends
        // before it begins, and is told of.
        m_gesture.Allow();
        EndGesture(GetCapture() != this ? DDLR_CAPTURELOST : DDLR_ITEMGONE, 0);
        return FALSE;
    }
    if (!bMayDrag)
    {
        if (bWithheld)
        {
            // The list box has not seen the press yet: it gets it now, and its tracking.
            if (!GiveBackPress(nFlags))
                return FALSE;
        }
        else if (!EndGesture(0, 0))
        {
            return FALSE;
        }
        Default();
        return FALSE;
    }

    // Allowed: from here on the gesture ends in news. The list box's own drag-select, started by
    // the press, would move the selection and scroll the list on a timer of its own, away from
    // the drop marker. It ends as a click ends, at the pressed item: the list box lets the
    // capture go and announces the selection the press made. A press it never saw has nothing
    // to end.
    m_gesture.Allow();
    callOut.Renew();
    CRect rectItem;
    if (!bWithheld && GetItemRect(m_gesture.PressedItem(), rectItem) != LB_ERR)
    {
        DefWindowProc(WM_LBUTTONUP, 0, MAKELPARAM(rectItem.left, rectItem.top + rectItem.Height() / 2));
        if (!callOut.Holds())
            return FALSE;
    }
    else if (bWithheld)
    {
        // The press the list box never saw would have made the pressed item caret and anchor,
        // whatever the drag then does; it keeps the selection.
        ItemTransfer::SetCaretAndAnchor(m_hWnd, m_gesture.PressedItem());
        if (!callOut.Holds())
            return FALSE;
    }
    // The parent's handler of that announcement may have disabled or hidden the list, or taken
    // the capture.
    const HWND hCapture = ::GetCapture();
    if (!::IsWindowEnabled(m_hWnd) || !::IsWindowVisible(m_hWnd) || (hCapture != NULL && hCapture != m_hWnd))
    {
        EndGesture(DDLR_CAPTURELOST, 0);
        return FALSE;
    }

    SetCapture();
    // The drag starts over the pressed item, wherever this first move went.
    m_gesture.Capture();
    m_cursor.Forget();
    callOut.Renew();
    m_topLevelWatch.Start();
    ShowDragMarker();
    return callOut.Holds();
}

void CDragAndDropListBox::ShowDragMarker()
{
    // No marker stands where the drop would move nothing, nor where the parent refused it.
    const int nCount = GetCount();
    if (m_gesture.HasPlace() && !m_gesture.IsNoMove(m_gesture.DropIndex(), nCount) && m_gesture.IsDropAllowed(nCount))
        m_marker.Show(m_gesture.DropIndex());
    else
        m_marker.Hide();
}

BOOL CDragAndDropListBox::SetDragDropIndex(int nDropIndex)
{
    m_gesture.SetDropIndex(nDropIndex);
    if (!m_gesture.IsNoMove(nDropIndex, GetCount()) && !m_gesture.IsDropAnswered())
    {
        // Asked once per place, before the marker shows it.
        CGestureCallOut callOut(*this);
        const BOOL bAllowed = CanDrop(m_gesture.Items(*this), nDropIndex, 0);
        if (!callOut.Holds())
            return FALSE;
        // The handler may have moved the drag on (an edit it made, a nested move).
        if (m_gesture.DropIndex() == nDropIndex && m_gesture.HasPlace())
            m_gesture.SetDropAnswer(bAllowed);
        else if (!m_gesture.IsDropAnswered())
            return SetDragDropIndex(m_gesture.DropIndex());
    }
    CGestureCallOut callOut(*this);
    ShowDragMarker();
    return callOut.Holds();
}

void CDragAndDropListBox::MoveDropMarker(int nDropIndex)
{
    if (m_gesture.IsDragging())
        SetDragDropIndex(nDropIndex);
    else if (m_gesture.HoldsItems())
        m_gesture.SetDropIndex(nDropIndex);
}

void CDragAndDropListBox::TrackDropPosition(CPoint point)
{
    if (!m_gesture.IsDragging())
        return;

    // The list box no longer tracks the pointer: from here on the drag is the control's alone.
    CRect rectClient;
    GetClientRect(rectClient);
    // Over a partner, or beyond its top or bottom edge, the marker stands there alone, and the
    // partner scrolls instead of this list. A release beyond its edge cancels, as beyond this
    // list's own.
    const BOOL bInside = rectClient.PtInRect(point);
    CDropPartner* pTarget = bInside ? NULL : m_partners.PartnerAt(point);
    const BOOL bBeyondEdge = !bInside && pTarget == NULL && (pTarget = m_partners.PartnerBeyondEdge(point)) != NULL;
    {
        // The partner asks its parent about the place under the pointer.
        CGestureCallOut callOut(*this);
        const CDraggedItems items = m_gesture.Items(*this);
        const BOOL bDrops = m_partners.SetDropTarget(pTarget, &items, point, bBeyondEdge);
        if (!callOut.Holds())
            return;
        if (m_partners.DropTarget() != NULL)
        {
            // The drop is the partner's: this list shows no marker and asks nothing, until the
            // pointer comes back.
            m_scroller.Stop();
            m_gesture.ClearPlace();
            m_marker.Hide();
            if (!callOut.Holds())
                return;
            m_cursor.Show(bDrops);
            return;
        }
    }

    BOOL bOutside = FALSE;
    int nIndex = IndexFromPoint(point, bOutside);
    int nStepNow = 0;
    if (bOutside)
    {
        if (bInside)
        {
            // The empty area below the last item: the end position.
            m_scroller.Stop();
            nIndex = -1;
            bOutside = FALSE;
        }
        else
        {
            nStepNow = m_scroller.Aim(point, rectClient);
            // The list scrolls from the edge the pointer is beyond: the place is the gap there
            // before any step, and the marker moves with each step, wherever the pointer left the
            // list.
            const int nDirection = m_scroller.Direction();
            nIndex = nDirection != 0 ? EdgePlace(nDirection, rectClient) : nIndex;
            if (nDirection != 0 && (nIndex != m_gesture.DropIndex() || !m_gesture.HasPlace()) && !SetDragDropIndex(nIndex))
                return;
        }
    }
    else
    {
        m_scroller.Stop();
        if (IsEndTarget(point, nIndex, rectClient))
            nIndex = -1;
    }
    CGestureCallOut callOut(*this);
    // The marker says what the pointer says: solid over the list, dotted where a release cancels.
    m_marker.SetDrops(bInside);
    if (!callOut.Holds())
        return;
    if (nStepNow != 0)
    {
        ScrollStep(nStepNow, 1);
        // cppcheck-suppress identicalConditionAfterEarlyExit ; a scroll step asks the parent, whose handler may end the gesture
        if (!callOut.Holds())
            return;
    }
    // A new place, or one the parent has not been asked about yet (where the drag began, or
    // where it had none while over a partner) and where a drop would move something.
    const BOOL bUnasked = !m_gesture.IsNoMove(nIndex, GetCount()) && !m_gesture.IsDropAnswered();
    if (!bOutside && (nIndex != m_gesture.DropIndex() || !m_gesture.HasPlace() || bUnasked) && !SetDragDropIndex(nIndex))
        return;
    m_cursor.Show(bInside && m_gesture.IsDropAllowed(GetCount()));
}

int CDragAndDropListBox::EdgePlace(int nDirection, const CRect& rectClient) const
{
    // Above: in front of the top item. Below: in front of the item in the bottom row, whose top
    // edge is still in view, or the end where the last item ends above it.
    if (nDirection < 0)
        return GetTopIndex();
    const int nCount = GetCount();
    CRect rectLast;
    if (nCount == 0 || GetItemRect(nCount - 1, rectLast) == LB_ERR || rectLast.bottom < rectClient.bottom)
        return -1;
    // The list box counts a row of a partly shown item as outside: the index is what counts.
    BOOL bOutside = FALSE;
    const int nIndex = IndexFromPoint(CPoint(rectClient.left, rectClient.bottom - 1), bOutside);
    return std::min(std::max(nIndex, 0), nCount - 1);
}

BOOL CDragAndDropListBox::IsEndTarget(CPoint point, int nIndex, const CRect& rectClient)
{
    // Scrolled to its end, the list leaves under its last item a strip too thin to aim at (it
    // may have none at all): there the lower half of the last item names the end position too.
    // Every other item keeps its whole height, the last one its upper half.
    if (nIndex != GetCount() - 1)
        return FALSE;
    CRect rectLast;
    if (GetItemRect(nIndex, rectLast) == LB_ERR)
        return FALSE;
    const int nHeight = rectLast.Height();
    const BOOL bScrolledToEnd =
        rectLast.bottom <= rectClient.bottom && rectClient.bottom - rectLast.bottom < nHeight;
    return bScrolledToEnd && point.y >= rectLast.top + nHeight / 2;
}

BOOL CDragAndDropListBox::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // A drag shows its own pointer, set as the pointer moves.
    if (m_gesture.IsDragging())
        return TRUE;
    return CListBox::OnSetCursor(pWnd, nHitTest, message);
}

void CDragAndDropListBox::FollowPointer()
{
    if (!m_gesture.IsDragging())
        return;
    CPoint point;
    if (!::GetCursorPos(&point) || !::ScreenToClient(m_hWnd, &point))
        return;
    TrackDropPosition(point);
}

BOOL CDragAndDropListBox::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // The wheel scrolls during a drag too; the drop position then follows the still pointer.
    // (The control's own scroll steps set the top index directly and come by neither path.)
    CCallOut callOut(m_callOuts, *this);
    const BOOL bResult = CListBox::OnMouseWheel(nFlags, zDelta, pt);
    if (callOut.IsAlive())
        FollowPointer();
    return bResult;
}

void CDragAndDropListBox::OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
{
    CCallOut callOut(m_callOuts, *this);
    CListBox::OnVScroll(nSBCode, nPos, pScrollBar);
    if (callOut.IsAlive())
        FollowPointer();
}

// ---------------------------------------------------------------------------------------------
// The release and the end of a gesture

void CDragAndDropListBox::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    switch (m_gesture.State())
    {
    case CGesture::stateDragging:
        // This button-up is the control's: the list box's own tracking ended when the drag began.
        ReleaseDrag(point);
        return;
    case CGesture::statePressWithheld:
        // A press kept from the list box comes up inside the drag rectangle: a click, which the
        // list box now gets whole (it collapses the selection to the pressed item).
        if (!GiveBackPress(0))
            return;
        break;
    case CGesture::statePressed:
        // A press ends with its button.
        if (!EndGesture(0, 0))
            return;
        break;
    default:
        if (m_gesture.IsLeftButtonOwned())
        {
            m_gesture.SetLeftButtonOwned(FALSE);
            return;
        }
        break;
    }
    Default();
}

void CDragAndDropListBox::ReleaseDrag(CPoint point)
{
    m_scroller.Stop();
    // Released first, so that the capture change the release causes is not taken for a loss.
    m_gesture.Release();
    CGestureCallOut callOut(*this);
    ::ReleaseCapture();
    m_cursor.Restore();
    if (!callOut.Holds())
        return;

    CRect rectClient;
    GetClientRect(rectClient);
    const BOOL bInside = rectClient.PtInRect(point);
    // A release over a partner drops there, at the place under the pointer, or where that place
    // has moved with the partner's edits since.
    CDropPartner* pPartner = bInside ? NULL : m_partners.PartnerAt(point);
    const BOOL bOverPartner = pPartner != NULL;
    CPartnerHandle target = {};
    int nTarget = -1;
    BOOL bGive = FALSE;
    if (pPartner != NULL)
    {
        target = m_partners.HandleOf(*pPartner);
        const CDraggedItems items = m_gesture.Items(*this);
        nTarget = pPartner->DropPositionAt(items, m_partners.PointIn(*pPartner, point));
        // The partner has answered for this place already, unless the pointer came straight to it.
        bGive = pPartner->AllowsDrop(items, nTarget, 0);
        if (!callOut.Holds())
            return;
    }
    // The partner's marker goes: its paint may run its parent's code too.
    m_partners.SetDropTarget(NULL);
    if (!callOut.Holds())
        return;
    // Whatever those questions and paints ran, the items are still this gesture's (edits of the
    // list moved their indexes along) and the partner must still be there.
    if (!m_gesture.Holds(*this))
    {
        EndGesture(DDLR_ITEMGONE, endRepaint);
        return;
    }
    if (bGive && m_partners.Resolve(target) == NULL)
        bGive = FALSE;

    CGesture::CCopy copy;
    m_gesture.CopyItems(*this, copy);
    if (bInside && m_gesture.IsDropAllowed(GetCount()))
    {
        // The drag is over before the items move: the move's paint shows no marker, and the
        // parent's handler finds the control at rest.
        const int nDropIndex = m_gesture.DropIndex();
        const BOOL bNoMove = m_gesture.IsNoMove(nDropIndex, GetCount());
        if (EndGesture(0, 0))
            DropItems(copy.items, nDropIndex, bNoMove);
        return;
    }
    if (bGive)
    {
        if (EndGesture(0, endRepaint))
            GiveItems(copy.items, target, nTarget, 0);
        return;
    }
    EndGesture(bInside || bOverPartner ? DDLR_REFUSED : DDLR_OUTSIDE, endRepaint);
}

void CDragAndDropListBox::DropItems(const CDraggedItems& items, int nDropIndex, BOOL bNoMove)
{
    CCallOut callOut(m_callOuts, *this);
    const int nCount = GetCount();
    const BOOL bNamesPlace = nDropIndex == -1 || (nDropIndex >= 0 && nDropIndex < nCount);
    int nNew = LB_ERR;
    UINT uReason = DDLR_INPLACE;
    if (items.nCount == 0 || !bNamesPlace || items.nItem < 0 || items.nItem >= nCount)
    {
        uReason = DDLR_FAILED;
    }
    else if (!bNoMove)
    {
        nNew = MoveItems(items, nDropIndex);
        if (!callOut.IsAlive())
            return;
        if (nNew == LB_ERR)
            uReason = DDLR_FAILED;
    }
    // A single item dropped in front of the next one lands where it was: nothing moved.
    const BOOL bMoved = nNew != LB_ERR && (items.nCount > 1 || nNew != items.nItem);
    if (bMoved)
        OnItemsMoved(items, nNew, 0);
    else
        OnDragCancelled(items, uReason);
    if (callOut.IsAlive())
        NotifySelChange();
}

BOOL CDragAndDropListBox::EndGesture(UINT uReason, UINT uHow)
{
    CGestureCallOut callOut(*this);
    // A partner's marker goes first: its paint may run the partner's parent's code.
    m_partners.SetDropTarget(NULL);
    if (!callOut.IsAlive())
        return FALSE;
    if (!callOut.Holds())
        return TRUE;   // that code ended the gesture, and its end told what there was to tell

    const CGesture::EState state = m_gesture.State();
    const BOOL bTell = m_gesture.IsAllowed() && uReason != 0;
    // The capture the control took itself, for a press it kept from the list box or for a drag;
    // the list box's own tracking lets go of its own.
    const BOOL bOwnCapture = state == CGesture::statePressWithheld || state == CGesture::stateDragging;
    // A marker may stand on the list, or a partner's drag may have left one there.
    const BOOL bRepaint = (uHow & endRepaint) != 0 && (state == CGesture::stateDragging || state == CGesture::stateDropping);
    CGesture::CCopy copy;
    if (bTell)
        m_gesture.CopyItems(*this, copy);

    // The scroller and the marker serve a partner's drag over this list too, which goes on.
    if (!m_target.IsActive())
    {
        m_scroller.Stop();
        m_marker.Forget();
    }
    m_topLevelWatch.Stop();
    m_gesture.End(uReason);
    if (bOwnCapture && (uHow & endKeepCapture) == 0 && GetCapture() == this)
        ::ReleaseCapture();
    m_cursor.Restore();
    if (bRepaint && callOut.IsAlive())
    {
        // Repainting the list takes the drop marker away.
        InvalidateRect(NULL, TRUE);
        UpdateWindow();
    }
    if (!callOut.IsAlive())
        return FALSE;
    if (!bTell)
        return TRUE;
    OnDragCancelled(copy.items, uReason);
    return callOut.IsAlive();
}

// ---------------------------------------------------------------------------------------------
// The right button, the capture, the focus, the keys

void CDragAndDropListBox::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!m_gesture.IsDragging())
    {
        CListBox::OnRButtonDown(nFlags, point);
        return;
    }
    // The right button cancels a drag, as Esc does. Its button-up is part of that cancel: the
    // capture stays until it comes, and it gets no default processing, which would raise the
    // context menu.
    m_gesture.SetRightButtonOwned(TRUE);
    EndGesture(DDLR_RBUTTON, endRepaint | endKeepCapture);
}

void CDragAndDropListBox::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!m_gesture.IsRightButtonOwned())
    {
        CListBox::OnRButtonUp(nFlags, point);
        return;
    }
    m_gesture.SetRightButtonOwned(FALSE);
    // Unless a new press has given the capture to the list box's own tracking since.
    if (m_gesture.State() == CGesture::stateIdle && GetCapture() == this)
        ::ReleaseCapture();
}

void CDragAndDropListBox::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    if (m_gesture.IsRightButtonOwned())
        return;
    CListBox::OnContextMenu(pWnd, pos);
}

void CDragAndDropListBox::OnCaptureChanged(CWnd* pWnd)
{
    if (pWnd != this)
    {
        // The right button's up will not come here now.
        m_gesture.SetRightButtonOwned(FALSE);
        switch (m_gesture.State())
        {
        case CGesture::stateDragging:
            // Another window took the capture, or somebody else released it: the button-up will
            // not come here, so the drag ends as a release outside the list would end it.
            if (!EndGesture(DDLR_CAPTURELOST, endRepaint))
                return;
            break;
        case CGesture::statePressed:
        case CGesture::statePressWithheld:
            // The list box's own tracking of a press (or the control's hold of a press kept from
            // it) has lost its capture: a modal loop took the button-up, or another window the
            // capture. So has the press.
            if (!EndGesture(0, 0))
                return;
            break;
        default:
            // Taking over, the list box lets its capture go; dropping, the drag let it go itself.
            break;
        }
    }
    Default();
}

void CDragAndDropListBox::OnKillFocus(CWnd* /*pNewWnd*/)
{
    // Without the focus Esc could no longer reach the drag: losing it ends the press or the drag.
    // (A release or a key move under way finishes what it does.)
    if (m_gesture.IsPressHeld() && !EndGesture(DDLR_FOCUSLOST, endRepaint))
        return;
    Default();
}

UINT CDragAndDropListBox::OnGetDlgCode()
{
    UINT nCode = static_cast<UINT>(Default());
    // During a drag Esc belongs to the list, which cancels the drag; otherwise the dialog
    // manager turns it into IDCANCEL as usual.
    const MSG* pMsg = reinterpret_cast<const MSG*>(GetCurrentMessage()->lParam);
    if (m_gesture.IsDragging() && pMsg != NULL && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        nCode |= DLGC_WANTMESSAGE;
    return nCode;
}

void CDragAndDropListBox::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar == VK_ESCAPE && m_gesture.IsDragging())
    {
        EndGesture(DDLR_ESCAPE, endRepaint);
        return;
    }
    // From the press on an item to the end of its drag no key moves the selection or scrolls:
    // selection and label stay on the dragged item.
    if (IsPickHeld())
        return;
    Default();
}

void CDragAndDropListBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // From the press on an item to the end of its drag, typing does not jump to another item.
    if (IsPickHeld())
        return;
    CListBox::OnChar(nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------------------------------------
// Auto-scroll

void CDragAndDropListBox::OnTimer(UINT_PTR nIDEvent)
{
    const int nSteps = m_scroller.StepsDue(nIDEvent);
    if (nSteps > 0)
    {
        // A new drop position is asked about: the parent's code runs.
        CCallOut callOut(m_callOuts, *this);
        ScrollStep(m_scroller.Direction(), nSteps);
        if (!callOut.IsAlive())
            return;
    }
    Default();
}

void CDragAndDropListBox::ScrollStep(int nDirection, int nSteps)
{
    // A tick that outlived its drag steps nothing; nor does one of a partner that cannot take
    // the item any more (disabled, hidden) or is empty.
    const int nCount = GetCount();
    CDraggedItems items;
    const BOOL bTarget = m_target.IsActive() && CanTakeItems() && PartnerDragItems(items);
    if (!m_gesture.IsDragging() && !bTarget)
    {
        // Nor does a later one: the timer stops here, not at the pointer's next move.
        m_scroller.Stop();
        return;
    }
    if (nSteps <= 0 || nCount <= 0)
        return;

    // Once the list has stopped at its end the marker can still reach the first item or the end.
    if (bTarget)
    {
        const int nDropIndex = CAutoScroller::WalkDropIndex(m_target.DropIndex(), nDirection, nSteps, nCount);
        if (nDropIndex != m_target.DropIndex())
        {
            m_target.SetDropIndex(nDropIndex);
            CCallOut callOut(m_callOuts, *this);
            if (!AnswerPartnerDrop(items) || !callOut.IsAlive() || !m_target.IsActive())
                return;
        }
    }
    else
    {
        const int nDropIndex = CAutoScroller::WalkDropIndex(m_gesture.DropIndex(), nDirection, nSteps, nCount);
        if (nDropIndex != m_gesture.DropIndex() && !SetDragDropIndex(nDropIndex))
            return;
    }
    m_scroller.ScrollBy(nDirection, nSteps);
    // Items of their own heights bring another number of rows into view than they take out:
    // the place goes to the edge again. (Items of one height keep it there by the walk.)
    if (!bTarget && m_gesture.IsDragging() && (::GetWindowLongPtr(m_hWnd, GWL_STYLE) & LBS_OWNERDRAWVARIABLE) != 0)
    {
        CRect rectClient;
        GetClientRect(rectClient);
        const int nEdge = EdgePlace(nDirection, rectClient);
        if (nEdge != m_gesture.DropIndex())
            SetDragDropIndex(nEdge);
    }
}

// ---------------------------------------------------------------------------------------------
// The window: its end, its paint, edits by others

void CDragAndDropListBox::OnDestroy()
{
    // The window's timers and capture go with it; the object is left idle for a new window.
    // Whatever called out to the parent, whose handler destroys the window, must not go on. The
    // window's end is the drag's news: nothing more is told to a parent that is ending it.
    m_callOuts.EndAll();
    if (m_gesture.IsDragging())
        m_cursor.Restore();
    m_cursor.Forget();
    m_partners.SetDropTarget(NULL);
    m_partners.ForgetAsDropTarget();
    m_target.Leave();
    m_scroller.Stop();
    m_topLevelWatch.Stop();
    m_marker.Forget();
    m_gesture.End();
    m_gesture.SetRightButtonOwned(FALSE);
    Default();
}

LRESULT CDragAndDropListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    m_marker.FollowMessage(message);
    switch (message)
    {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_ADDFILE:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_DIR:
    case LB_SETCOUNT:
    case LB_SETITEMDATA:
        // Whoever sends them, during a gesture or a partner's drag over this list: the parent,
        // its timer, its handler of a notification. The control's own edits of a move are the
        // drop itself.
        if (m_bMovingItem)
            break;
        if (message != LB_SETITEMDATA)
            ++m_nOtherEdits;
        if (m_gesture.HoldsItems() || m_target.IsActive())
        {
            // The list box tells the parent of deleted items with data (WM_DELETEITEM) and, owner
            // drawn, measures new ones: the parent's code runs inside.
            CCallOut callOut(m_callOuts, *this);
            const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
            if (callOut.IsAlive())
                FollowItemsChange(message, wParam, lParam, lResult);
            return lResult;
        }
        break;
    case WM_SYSTIMER:
        // Quirk: Wine's list box goes on with its drag-select after it has lost the capture
        // (another window took it, or somebody let it go), moving its selection on this timer
        // unannounced. Without the capture there is no press to track: no tick reaches it.
        if (::GetCapture() != m_hWnd)
            return 0;
        break;
    case WM_WINDOWPOSCHANGED:
        // Hidden, the list can show no drag: it ends as a lost capture ends it. (Wine lets the
        // capture go by itself then; that is not to be relied on.)
        if (m_gesture.IsDragging() && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0 &&
            !EndGesture(DDLR_CAPTURELOST, endRepaint))
            return 0;   // the parent's handler of the news ended the object: nothing more of it
        break;
    }

    // The list box paints a changed selection, caret or focus straight onto the screen, outside
    // WM_PAINT, and so over a marker standing there: the marker goes back on top. Keys and the
    // focus make the list box notify the parent, whose handler may end the window or the object.
    switch (message)
    {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case LB_SETCURSEL:
    case LB_SETSEL:
    case LB_SETCARETINDEX:
    case LB_SELITEMRANGE:
    case LB_SELITEMRANGEEX:
    {
        CCallOut callOut(m_callOuts, *this);
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (callOut.IsAlive())
            m_marker.Repaint();
        return lResult;
    }
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CDragAndDropListBox::FollowItemsChange(UINT message, WPARAM wParam, LPARAM lParam, LRESULT lResult)
{
    if (m_target.IsActive())
    {
        FollowTargetEdit(message, wParam, lResult);
        return;
    }
    switch (m_gesture.FollowEdit(message, wParam, lParam, lResult, GetCount()))
    {
    case CGesture::editNone:
        return;
    case CGesture::editEnds:
        // An item of the gesture is gone, or every item: it ends as a release outside would.
        EndGesture(DDLR_ITEMGONE, endRepaint);
        return;
    case CGesture::editFollowed:
        break;
    }
    if (!m_gesture.IsAllowed())
        return;
    // The list box has moved rows under the marker: the list is painted afresh without it, then
    // the marker goes to its place, asked about again. (Taking over, the list box, which is
    // ending its tracking, does not repaint the rows it moved.)
    m_marker.Forget();
    CGestureCallOut callOut(*this);
    InvalidateRect(NULL, TRUE);
    UpdateWindow();
    if (callOut.Holds() && m_gesture.IsDragging() && m_gesture.HasPlace())
        SetDragDropIndex(m_gesture.DropIndex());
}

void CDragAndDropListBox::OnPaint()
{
    // The list box paints first (into the DC a WM_PAINT may carry), the marker goes on top.
    const HDC hDCGiven = reinterpret_cast<HDC>(GetCurrentMessage()->wParam);
    CCallOut callOut(m_callOuts, *this);
    Default();
    if (!callOut.IsAlive())
        return;
    if (hDCGiven != NULL)
    {
        m_marker.Paint(hDCGiven);
    }
    else if (m_marker.IsWanted())
    {
        // A window DC is dear under Wine: taken only for a marker to draw.
        CClientDC dc(this);
        m_marker.Paint(dc);
    }
}

// ---------------------------------------------------------------------------------------------
// Moving items

int CDragAndDropListBox::MoveItems(const CDraggedItems& items, int nTo)
{
    // An owner-drawn list measures the new items and tells of the deleted ones: the parent's
    // code runs inside.
    CCallOut callOut(m_callOuts, *this);
    m_bMovingItem = TRUE;
    const int nNew = ItemTransfer::MoveItems(*this, items.pnItems, items.nCount, nTo, items.nItem);
    if (callOut.IsAlive())
        m_bMovingItem = FALSE;
    return nNew;
}

void CDragAndDropListBox::GiveItems(const CDraggedItems& items, const CPartnerHandle& target, int nTo, UINT uFlags)
{
    // The partner may have gone during the questions or the paints before.
    CDropPartner* pTarget = m_partners.Resolve(target);
    if (pTarget == NULL)
    {
        if ((uFlags & DDLF_KEYBOARD) == 0)
            OnDragCancelled(items, DDLR_FAILED);
        return;
    }
    // Inserting may run the parent's code (an owner-drawn list measures the item), as may the
    // selection, the deletion and the notifications. Either list may end at any of them.
    CCallOut callOut(m_callOuts, *this);
    CListBox& list = pTarget->PartnerList();
    CCallOut targetCallOut(pTarget->PartnerCallOuts(), list);
    const int nNew = ItemTransfer::GiveItems(*this, callOut, items.pnItems, items.nCount, items.nItem, list, targetCallOut, nTo);
    if (nNew == LB_ERR)
    {
        // A drag that gave nothing ends with nothing moved.
        if (callOut.IsAlive() && targetCallOut.IsAlive() && (uFlags & DDLF_KEYBOARD) == 0)
            OnDragCancelled(items, DDLR_FAILED);
        return;
    }
    const UINT nEdits = m_nOtherEdits;
    // Both lists changed: the one that took the items tells its parent first. Its object is
    // reached again through the table: a handler of the insertion may have freed it.
    pTarget = targetCallOut.IsAlive() ? m_partners.Resolve(target) : NULL;
    if (pTarget != NULL)
        pTarget->AnnounceTakenItems(items, nNew, uFlags);
    if (!callOut.IsAlive())
        return;
    // The news names the items by their places in this list as it was: if the parent has edited
    // the list since (a handler of the partner's news refilled it), those places name other items
    // now, and only the selection change is told.
    // cppcheck-suppress knownConditionTrueFalse ; the parent's handlers of the partner's news may edit this list
    if (m_nOtherEdits == nEdits)
    {
        OnItemsGiven(items, targetCallOut.IsAlive() ? &list : NULL, nNew, uFlags);
        // cppcheck-suppress identicalConditionAfterEarlyExit ; the parent's handler of the news may end the object
        if (!callOut.IsAlive())
            return;
    }
    NotifySelChange();
}
