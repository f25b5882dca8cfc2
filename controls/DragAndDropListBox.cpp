#include "DragAndDropListBox.h"
#include "Dpi.h"
#include "ItemTransfer.h"
#include "resource.h"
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
    : m_scroller(*this), m_marker(*this), m_partners(*this), m_topLevelWatch(*this), m_bMovingItem(FALSE)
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
    // A sorted list puts a moved item back in its sorted place; a list with several selected
    // items would see them lost by a move of one; without strings of its own a list gives the
    // control no text to move.
    if ((dwStyle & (LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_NODATA)) != 0)
        return FALSE;
    const BOOL bOwnerDrawn = (dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    return !bOwnerDrawn || (dwStyle & LBS_HASSTRINGS) != 0;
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
    ASSERT((dwStyle & LBS_MULTIPLESEL) == 0);
    ASSERT((dwStyle & LBS_EXTENDEDSEL) == 0);
    ASSERT((dwStyle & LBS_NODATA) == 0);
    ASSERT((dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (dwStyle & LBS_HASSTRINGS) != 0);
    (void)dwStyle;
    CListBox::PreSubclassWindow();
}

BOOL CDragAndDropListBox::CanTakeItems() const
{
    return m_hWnd != NULL && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd) &&
           ::IsWindowEnabled(m_hWnd) && CanReorder();
}

// ---------------------------------------------------------------------------------------------
// Press, drag, drop

void CDragAndDropListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    PressItem(nFlags, point, FALSE);
}

void CDragAndDropListBox::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A press soon after a click, on the same item or not: users click an item, then press it
    // again to drag it. It picks the item as any press does; a list the control cannot reorder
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
    // A drag whose button-up never came ends here, before the list box takes the capture anew.
    if (IsDragging())
        CancelDrag();

    // The list box selects, takes the focus and the capture, and starts its own tracking. A
    // double-click is handed on as the press it also is, then as itself, for the list box's
    // LBN_DBLCLK: some list boxes do nothing else with it.
    CCallOut callOut(m_callOuts, *this);
    const LPARAM lParam = MAKELPARAM(point.x, point.y);
    DefWindowProc(WM_LBUTTONDOWN, nFlags, lParam);
    if (bDoubleClick && callOut.IsAlive())
        DefWindowProc(WM_LBUTTONDBLCLK, nFlags, lParam);
    // The focus the press took, or the notification, may have run the parent's code.
    if (!callOut.IsAlive())
        return;

    m_drag.Reset();
    m_scroller.Stop();
    // Without the focus (a handler of its arrival moved it on) Esc could not end a drag. Without
    // the capture the button is up already: a modal loop run from a notification (a message box
    // on LBN_DBLCLK) took its button-up, and a pick lives only while its button is down.
    if (!CanReorder() || ::GetFocus() != m_hWnd || ::GetCapture() != m_hWnd)
        return;

    BOOL bOutside = FALSE;
    const int nIndex = IndexFromPoint(point, bOutside);
    if (nIndex >= 0 && !bOutside)
    {
        m_drag.Pick(nIndex, point);
        SetCurSel(nIndex);
    }
}

int CDragAndDropListBox::IndexFromPoint(CPoint point, BOOL& bOutside) const
{
    // LB_ITEMFROMPOINT gives the index's low 16 bits only. The item it names lies within a page
    // of the top item, which supplies the rest.
    const int nLow = static_cast<int>(ItemFromPoint(point, bOutside));
    const int nTopIndex = GetTopIndex();
    return nTopIndex + static_cast<short>(static_cast<WORD>(nLow - nTopIndex));
}

void CDragAndDropListBox::OnMouseMove(UINT nFlags, CPoint point)
{
    if ((nFlags & MK_LBUTTON) == 0)
    {
        // The button is up although no button-up came: a drag under way is over.
        if (IsDragging())
            CancelDrag();
        else
            Default();
        return;
    }
    if (!m_drag.IsPicked())
    {
        // No drag: the list box's own handling, drag-select included.
        Default();
        return;
    }

    if (!m_drag.IsCaptured())
    {
        // A pick lasts as long as its press, and the list box holds the capture from its own
        // button-down to the button-up. Without it the button went down somewhere else.
        if (GetCapture() != this)
        {
            m_drag.Reset();
            Default();
            return;
        }
        // Inside the drag rectangle the gesture is still a click, however the hand shakes. The
        // list box does not see these moves either, so its selection stays on the pressed item.
        const SIZE sizeDrag = Dpi::DragSize(m_hWnd);
        if (!m_drag.IsBeyondDragRect(point, sizeDrag))
            return;
        if (!BeginDrag())
            return;
    }

    TrackDropPosition(point);
}

BOOL CDragAndDropListBox::BeginDrag()
{
    // The list box's own drag-select, started by the press, would move the selection and scroll
    // the list on a timer of its own, away from the drop marker. It ends as a click ends, at the
    // picked item: the list box lets the capture go and announces the selection the press made.
    m_drag.TakeOver();
    CRect rectItem;
    if (GetItemRect(m_drag.DragIndex(), rectItem) != LB_ERR)
    {
        CCallOut callOut(m_callOuts, *this);
        DefWindowProc(WM_LBUTTONUP, 0,
                      MAKELPARAM(rectItem.left, rectItem.top + rectItem.Height() / 2));
        if (!callOut.IsAlive())
            return FALSE;
    }
    // The parent's handler of that announcement may have ended the pick (the focus moved, the
    // list refilled, its item deleted), disabled or hidden the list, or taken the capture.
    const HWND hCapture = ::GetCapture();
    if (!m_drag.IsPicked() || !::IsWindowEnabled(m_hWnd) || !::IsWindowVisible(m_hWnd) ||
        (hCapture != NULL && hCapture != m_hWnd))
    {
        m_drag.Reset();
        return FALSE;
    }

    SetCapture();
    // The drag starts over the picked item, wherever this first move went.
    m_drag.BeginDrag();
    m_topLevelWatch.Start();
    ShowDragMarker();
    return TRUE;
}

void CDragAndDropListBox::ShowDragMarker()
{
    // No marker stands at the dragged item's own index.
    if (m_drag.DropIndex() != m_drag.DragIndex())
        m_marker.Show(m_drag.DropIndex());
    else
        m_marker.Hide();
}

void CDragAndDropListBox::MoveDropMarker(int nDropIndex)
{
    m_drag.SetDropIndex(nDropIndex);
    if (IsDragging())
        ShowDragMarker();
}

void CDragAndDropListBox::TrackDropPosition(CPoint point)
{
    if (!IsDragging())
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
    m_partners.SetDropTarget(pTarget, point, bBeyondEdge);
    if (m_partners.DropTarget() != NULL)
    {
        m_scroller.Stop();
        if (m_drag.DropIndex() != m_drag.DragIndex())
        {
            m_drag.SetDropIndex(m_drag.DragIndex());
            ShowDragMarker();
        }
        UpdateDragCursor(!bBeyondEdge);
        return;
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
        }
    }
    else
    {
        m_scroller.Stop();
        if (IsEndTarget(point, nIndex, rectClient))
            nIndex = -1;
    }
    if (nStepNow != 0)
        ScrollStep(nStepNow, 1);
    UpdateDragCursor(bInside);

    if (!bOutside && nIndex != m_drag.DropIndex())
    {
        m_drag.SetDropIndex(nIndex);
        ShowDragMarker();
    }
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

void CDragAndDropListBox::UpdateDragCursor(BOOL bDrops)
{
    // With the capture held no WM_SETCURSOR comes: the pointer is set here, on every move.
    HCURSOR hCursor = ::LoadCursor(NULL, bDrops ? IDC_ARROW : IDC_NO);
    if (::GetCursor() != hCursor)
        ::SetCursor(hCursor);
}

void CDragAndDropListBox::RestoreCursor()
{
    HCURSOR hCursor = reinterpret_cast<HCURSOR>(::GetClassLongPtr(m_hWnd, GCLP_HCURSOR));
    ::SetCursor(hCursor != NULL ? hCursor : ::LoadCursor(NULL, IDC_ARROW));
}

BOOL CDragAndDropListBox::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // A drag shows its own pointer, set as the pointer moves.
    if (IsDragging())
        return TRUE;
    return CListBox::OnSetCursor(pWnd, nHitTest, message);
}

void CDragAndDropListBox::FollowPointer()
{
    if (!IsDragging())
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
    const BOOL bResult = CListBox::OnMouseWheel(nFlags, zDelta, pt);
    FollowPointer();
    return bResult;
}

void CDragAndDropListBox::OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar)
{
    CListBox::OnVScroll(nSBCode, nPos, pScrollBar);
    FollowPointer();
}

void CDragAndDropListBox::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (!IsDragging())
    {
        // A pick ends with its press.
        m_drag.Reset();
        Default();
        return;
    }

    m_scroller.Stop();
    // Let go first, so that the capture change the release causes is not taken for a loss.
    m_drag.LetGoCapture();
    ::ReleaseCapture();
    RestoreCursor();

    CRect rectClient;
    GetClientRect(rectClient);
    const BOOL bInside = rectClient.PtInRect(point);
    // A release over a partner drops there, at the place under the pointer.
    CDropPartner* pTarget = bInside ? NULL : m_partners.PartnerAt(point);
    const int nTargetIndex = pTarget != NULL ? pTarget->DropPositionAt(m_partners.PointIn(*pTarget, point)) : -1;
    m_partners.SetDropTarget(NULL);
    if (bInside)
    {
        // Its notification may end the window or the object: nothing follows it.
        DropDraggedItem();
        return;
    }
    const int nDragIndex = m_drag.DragIndex();
    EndDrag();
    InvalidateRect(NULL, TRUE);
    UpdateWindow();
    if (pTarget != NULL)
        GiveItem(nDragIndex, *pTarget, nTargetIndex);

    // This button-up is the control's: the list box's own tracking ended when the drag began.
}

void CDragAndDropListBox::DropDraggedItem()
{
    // The drag is over before the item moves: the repaint shows no marker, and the parent's
    // handler finds the control at rest.
    const int nDragIndex = m_drag.DragIndex();
    const int nDropIndex = m_drag.DropIndex();
    EndDrag();

    CCallOut callOut(m_callOuts, *this);
    const int nCount = GetCount();
    const BOOL bNamesPlace = nDropIndex == -1 || (nDropIndex >= 0 && nDropIndex < nCount);
    if (nDragIndex != nDropIndex && nDragIndex >= 0 && nDragIndex < nCount && bNamesPlace)
        MoveItem(nDragIndex, nDropIndex);
    if (callOut.IsAlive())
        NotifySelChange();
}

void CDragAndDropListBox::EndDrag()
{
    m_topLevelWatch.Stop();
    m_drag.Reset();
    m_marker.Forget();
}

void CDragAndDropListBox::CancelDrag()
{
    m_partners.SetDropTarget(NULL);
    if (m_drag.IsCaptured())
    {
        m_scroller.Stop();
        m_drag.LetGoCapture();
        if (GetCapture() == this)
            ::ReleaseCapture();
        RestoreCursor();
        EndDrag();
        // Repainting the list takes the drop marker away.
        InvalidateRect(NULL, TRUE);
        UpdateWindow();
    }
    EndDrag();
}

// ---------------------------------------------------------------------------------------------
// The right button, the capture, the focus, the keys

void CDragAndDropListBox::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!IsDragging())
    {
        CListBox::OnRButtonDown(nFlags, point);
        return;
    }
    // The right button cancels a drag, as Esc does. Its button-up is part of that cancel: the
    // capture stays until it comes, and it gets no default processing, which would raise the
    // context menu.
    CancelDrag();
    SetCapture();
    m_drag.SetRightButtonCancel(TRUE);
}

void CDragAndDropListBox::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!m_drag.IsRightButtonCancel())
    {
        CListBox::OnRButtonUp(nFlags, point);
        return;
    }
    m_drag.SetRightButtonCancel(FALSE);
    // Unless a new press has given the capture to the list box's own tracking since.
    if (!m_drag.IsPicked() && GetCapture() == this)
        ::ReleaseCapture();
}

void CDragAndDropListBox::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    if (m_drag.IsRightButtonCancel())
        return;
    CListBox::OnContextMenu(pWnd, pos);
}

void CDragAndDropListBox::OnCaptureChanged(CWnd* pWnd)
{
    // The right button's up will not come here now.
    if (pWnd != this)
        m_drag.SetRightButtonCancel(FALSE);
    // Another window took the capture, or somebody else released it: the button-up will not
    // come here, so the drag ends as a release outside the list would end it.
    if (IsDragging() && pWnd != this)
        CancelDrag();
    // The list box's own tracking of a press has lost its capture (a modal loop took the
    // button-up, or another window the capture): so has the pick.
    else if (m_drag.IsPressTracked() && pWnd != this)
        m_drag.Reset();
    Default();
}

void CDragAndDropListBox::OnKillFocus(CWnd* /*pNewWnd*/)
{
    // Without the focus Esc could no longer reach the drag: losing it ends the drag.
    if (m_drag.IsPicked())
        CancelDrag();
    Default();
}

UINT CDragAndDropListBox::OnGetDlgCode()
{
    UINT nCode = static_cast<UINT>(Default());
    // During a drag Esc belongs to the list, which cancels the drag; otherwise the dialog
    // manager turns it into IDCANCEL as usual.
    const MSG* pMsg = reinterpret_cast<const MSG*>(GetCurrentMessage()->lParam);
    if (IsDragging() && pMsg != NULL && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE)
        nCode |= DLGC_WANTMESSAGE;
    return nCode;
}

void CDragAndDropListBox::OnKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT /*nFlags*/)
{
    if (nChar == VK_ESCAPE && IsDragging())
    {
        CancelDrag();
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

void CDragAndDropListBox::OnSysKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT nFlags)
{
    // Alt+Left and Alt+Right give the selected item to the partner on that side; without one
    // they stay the list box's.
    if ((nChar == VK_LEFT || nChar == VK_RIGHT) && (nFlags & KF_ALTDOWN) != 0 && CanReorder() &&
        !IsPickHeld())
    {
        CDropPartner* pTarget = m_partners.PartnerOnSide(nChar == VK_LEFT ? -1 : +1);
        const int nFrom = GetCurSel();
        if (pTarget != NULL && nFrom != LB_ERR)
        {
            LetSystemSeeKey();
            // In front of the partner's selection, or at its end (LB_ERR is -1).
            GiveItem(nFrom, *pTarget, pTarget->PartnerList().GetCurSel());
            return;
        }
    }
    // Alt+Up and Alt+Down: the list box gives them no meaning of its own.
    if ((nChar == VK_UP || nChar == VK_DOWN) && (nFlags & KF_ALTDOWN) != 0 && CanReorder())
    {
        LetSystemSeeKey();
        if (!IsPickHeld())
            MoveSelectedItem(nChar == VK_UP ? -1 : +1);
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

void CDragAndDropListBox::MoveSelectedItem(int nDirection)
{
    const int nFrom = GetCurSel();
    const int nTo = nFrom + nDirection;
    if (nFrom == LB_ERR || nTo < 0 || nTo >= GetCount())
        return;

    // Moving down means going in front of the item after the next one, or to the end.
    const int nInFrontOf = nDirection < 0 ? nTo : (nTo + 1 < GetCount() ? nTo + 1 : -1);
    CCallOut callOut(m_callOuts, *this);
    const int nNew = MoveItem(nFrom, nInFrontOf);
    if (nNew == LB_ERR || !callOut.IsAlive())
        return;

    // Scroll only if the item was about to leave the visible rows.
    CRect rectClient;
    GetClientRect(rectClient);
    const int nVisible = std::max(rectClient.Height() / std::max(GetItemHeight(0), 1), 1);
    const int nTopIndex = GetTopIndex();
    if (nNew < nTopIndex)
        SetTopIndex(nNew);
    else if (nNew >= nTopIndex + nVisible)
        SetTopIndex(nNew - nVisible + 1);

    NotifySelChange();
}

// ---------------------------------------------------------------------------------------------
// Auto-scroll

void CDragAndDropListBox::OnTimer(UINT_PTR nIDEvent)
{
    const int nSteps = m_scroller.StepsDue(nIDEvent);
    if (nSteps > 0)
        ScrollStep(m_scroller.Direction(), nSteps);
    Default();
}

void CDragAndDropListBox::ScrollStep(int nDirection, int nSteps)
{
    // A tick that outlived its drag steps nothing; nor does one of a partner that cannot take
    // the item any more (disabled, hidden) or is empty.
    const int nCount = GetCount();
    const BOOL bTarget = m_target.IsActive() && CanTakeItems();
    if ((!IsDragging() && !bTarget) || nSteps <= 0 || nCount <= 0)
        return;

    // Once the list has stopped at its end the marker can still reach the first item or the end.
    if (bTarget)
    {
        const int nDropIndex = CAutoScroller::WalkDropIndex(m_target.DropIndex(), nDirection, nSteps, nCount);
        if (nDropIndex != m_target.DropIndex())
        {
            m_target.SetDropIndex(nDropIndex);
            m_marker.Show(nDropIndex);
        }
    }
    else
    {
        const int nDropIndex = CAutoScroller::WalkDropIndex(m_drag.DropIndex(), nDirection, nSteps, nCount);
        if (nDropIndex != m_drag.DropIndex())
        {
            m_drag.SetDropIndex(nDropIndex);
            ShowDragMarker();
        }
    }
    m_scroller.ScrollBy(nDirection, nSteps);
}

// ---------------------------------------------------------------------------------------------
// The window: its end, its paint, edits by others

void CDragAndDropListBox::OnDestroy()
{
    // The window's timers and capture go with it; the object is left idle for a new window.
    // Whatever called out to the parent, whose handler destroys the window, must not go on.
    m_callOuts.EndAll();
    if (IsDragging())
        RestoreCursor();
    m_partners.SetDropTarget(NULL);
    m_partners.ForgetAsDropTarget();
    m_target.Leave();
    m_scroller.Stop();
    EndDrag();
    Default();
}

LRESULT CDragAndDropListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_ADDFILE:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_DIR:
    case LB_SETCOUNT:
        // Whoever sends them, during a pick or a drag: the parent, its timer, its handler of a
        // notification. The control's own edits of a move are the drop itself.
        if (m_drag.IsPicked() && !m_bMovingItem)
        {
            // The list box tells the parent of deleted items with data (WM_DELETEITEM) and, owner
            // drawn, measures new ones: the parent's code runs inside.
            CCallOut callOut(m_callOuts, *this);
            const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
            if (callOut.IsAlive())
                FollowItemsChange(message, wParam, lResult);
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
        if (IsDragging() && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW) != 0)
            CancelDrag();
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

void CDragAndDropListBox::FollowItemsChange(UINT message, WPARAM wParam, LRESULT lResult)
{
    switch (m_drag.FollowEdit(message, wParam, lResult, GetCount()))
    {
    case CDragSession::editNone:
        return;
    case CDragSession::editEnds:
        // The picked item is gone, or every item: the drag ends as a release outside would.
        CancelDrag();
        return;
    case CDragSession::editFollowed:
        break;
    }
    if (!m_drag.IsCaptured())
        return;
    // The list box has moved rows under the marker: the list is painted afresh without it, then
    // the marker goes to its place.
    m_marker.Forget();
    InvalidateRect(NULL, TRUE);
    UpdateWindow();
    ShowDragMarker();
}

void CDragAndDropListBox::OnPaint()
{
    // The list box paints first (into the DC a WM_PAINT may carry), the marker goes on top.
    const HDC hDCGiven = reinterpret_cast<HDC>(GetCurrentMessage()->wParam);
    Default();
    if (hDCGiven != NULL)
    {
        m_marker.Paint(hDCGiven);
    }
    else
    {
        CClientDC dc(this);
        m_marker.Paint(dc);
    }
}

// ---------------------------------------------------------------------------------------------
// Moving items and telling the parent

int CDragAndDropListBox::MoveItem(int nFrom, int nTo)
{
    // An owner-drawn list measures the new item and tells of the deleted one: the parent's code
    // runs inside.
    CCallOut callOut(m_callOuts, *this);
    m_bMovingItem = TRUE;
    const int nNew = ItemTransfer::MoveItem(*this, nFrom, nTo);
    if (callOut.IsAlive())
        m_bMovingItem = FALSE;
    return nNew;
}

void CDragAndDropListBox::GiveItem(int nFrom, CDropPartner& target, int nTo)
{
    // Inserting may run the parent's code (an owner-drawn list measures the item), as may the
    // selection, the deletion and the notifications. Either list may end at any of them.
    CCallOut callOut(m_callOuts, *this);
    CListBox& list = target.PartnerList();
    CCallOut targetCallOut(target.PartnerCallOuts(), list);
    const int nNew = ItemTransfer::GiveItem(*this, callOut, nFrom, list, targetCallOut, nTo);
    if (nNew == LB_ERR)
        return;
    // Both lists changed: the one that took the item tells its parent first.
    if (targetCallOut.IsAlive())
        target.AnnounceTakenItem(nNew);
    if (callOut.IsAlive())
        NotifySelChange();
}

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

// ---------------------------------------------------------------------------------------------
// This list as a partner's drop target

int CDragAndDropListBox::DropPositionAt(CPoint point)
{
    CRect rectClient;
    GetClientRect(rectClient);
    BOOL bOutside = FALSE;
    const int nIndex = IndexFromPoint(point, bOutside);
    // The empty area below the last item, or the last item's lower half scrolled to the end.
    if (bOutside || IsEndTarget(point, nIndex, rectClient))
        return -1;
    return nIndex;
}

void CDragAndDropListBox::TrackPartnerDrag(CPoint point, BOOL bBeyondEdge)
{
    CRect rectClient;
    GetClientRect(rectClient);
    // Beyond the edge the marker stays where it stood, and the scroll steps walk it on, as in a
    // single list. Come straight to the edge, the drag starts at the item along it.
    if (!bBeyondEdge || !m_target.IsActive())
    {
        const CPoint ptAt(point.x, std::min(std::max(point.y, rectClient.top), rectClient.bottom - 1));
        const int nDropIndex = DropPositionAt(ptAt);
        if (!m_target.IsActive() || nDropIndex != m_target.DropIndex())
        {
            m_target.Enter(nDropIndex);
            m_marker.Show(nDropIndex);
        }
    }
    if (!bBeyondEdge)
    {
        m_scroller.Stop();
        return;
    }
    const int nStepNow = m_scroller.Aim(point, rectClient);
    if (nStepNow != 0)
        ScrollStep(nStepNow, 1);
}

void CDragAndDropListBox::LeavePartnerDrag()
{
    // Its window may be gone by now: then there is nothing to repaint, and its timers went with it.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    {
        m_scroller.Stop();
        m_marker.Hide();
    }
    m_marker.Forget();
    m_scroller.Forget();
    m_target.Leave();
}

BOOL CDragAndDropListBox::AnnounceTakenItem(int /*nIndex*/)
{
    return NotifySelChange();
}
