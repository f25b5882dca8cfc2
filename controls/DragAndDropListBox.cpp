#include "DragAndDropListBox.h"
#include "resource.h"
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
    // The marker's thickness at 96 DPI; it keeps its apparent size at other DPI.
    const int nMarkerWidth = 2;
    const int nBaseDpi = 96;

    typedef UINT(WINAPI* PFNGETDPIFORWINDOW)(HWND);

    // Auto-scroll: one step every nScrollBase / (n + 1) ms, n whole item heights beyond the
    // edge. From 250 item heights on the period stays at 1 ms; 0 means "no timer runs".
    const int nScrollBase = 250;
    const int nFarthestBand = 249;
    // The rate the periods stand for: (n + 1) * 4 items a second at band n. Where a period is
    // shorter than the platform's timers deliver, the ticks step by elapsed time instead.
    const int nItemsPerSecondPerBand = 1000 / nScrollBase;
}

IMPLEMENT_DYNAMIC(CDragAndDropListBox, CListBox)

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
    : m_nDragIndex(-1), m_nDropIndex(-1), m_bCaptured(FALSE), m_nScrollInterval(0),
      m_pCallOuts(NULL), m_bMovingItem(FALSE), m_nPartners(0), m_pDropTarget(NULL), m_bDropTarget(FALSE),
      m_bMarkerShown(FALSE), m_ptPress(0, 0), m_bRButtonCancelled(FALSE), m_nScrollBand(0),
      m_llScrollClock(0), m_llScrollCredit(0)
{
}

CDragAndDropListBox::~CDragAndDropListBox()
{
    // A parent's handler may free the object from inside one of its notifications.
    EndCallOuts();
    // The window may outlive the object: nothing is repainted through it from here.
    ForgetDropTarget();
    LeavePartners();
}

BOOL CDragAndDropListBox::AddPartner(CDragAndDropListBox& other, BOOL bBothWays)
{
    ASSERT(&other != this);
    if (&other == this)
        return FALSE;
    CPartner* pMine = FindPartner(&other);
    CPartner* pTheirs = other.FindPartner(this);
    if ((pMine == NULL && m_nPartners == nMaxPartners) ||
        (pTheirs == NULL && other.m_nPartners == nMaxPartners))
        return FALSE;
    if (pMine == NULL)
    {
        pMine = &m_partners[m_nPartners++];
        pMine->pList = &other;
        pMine->bGives = FALSE;
    }
    if (pTheirs == NULL)
    {
        pTheirs = &other.m_partners[other.m_nPartners++];
        pTheirs->pList = this;
        pTheirs->bGives = FALSE;
    }
    pMine->bGives = TRUE;
    if (bBothWays)
        pTheirs->bGives = TRUE;
    return TRUE;
}

void CDragAndDropListBox::RemovePartner(CDragAndDropListBox& other)
{
    if (m_pDropTarget == &other)
        SetDropTarget(NULL, CPoint(0, 0));
    if (other.m_pDropTarget == this)
        other.SetDropTarget(NULL, CPoint(0, 0));
    ForgetPartner(&other);
    other.ForgetPartner(this);
}

void CDragAndDropListBox::ForgetPartner(const CDragAndDropListBox* pList)
{
    CPartner* pPartner = FindPartner(pList);
    if (pPartner == NULL)
        return;
    // The partners keep their order: the nearest one on a side is found by position anyway.
    for (CPartner* pNext = pPartner + 1; pNext < m_partners + m_nPartners; ++pNext)
        pNext[-1] = *pNext;
    --m_nPartners;
}

CDragAndDropListBox::CPartner* CDragAndDropListBox::FindPartner(const CDragAndDropListBox* pList)
{
    for (int i = 0; i < m_nPartners; ++i)
    {
        if (m_partners[i].pList == pList)
            return &m_partners[i];
    }
    return NULL;
}

void CDragAndDropListBox::ForgetDropTarget()
{
    // A partner's drag over this list goes on as if the pointer had left it.
    m_bDropTarget = FALSE;
    for (int i = 0; i < m_nPartners; ++i)
    {
        const CPartner& partner = m_partners[i];
        if (partner.pList->m_pDropTarget == this)
            partner.pList->m_pDropTarget = NULL;
    }
}

void CDragAndDropListBox::LeavePartners()
{
    while (m_nPartners > 0)
        RemovePartner(*m_partners[m_nPartners - 1].pList);
}

CDragAndDropListBox::CCallOut::CCallOut(CDragAndDropListBox* pList)
    : m_pList(pList), m_hWnd(pList->m_hWnd), m_bAlive(TRUE), m_pOuter(pList->m_pCallOuts)
{
    pList->m_pCallOuts = this;
}

CDragAndDropListBox::CCallOut::~CCallOut()
{
    // Call outs nest: this is the innermost one, unless the object has let go of them all.
    if (m_bAlive)
        m_pList->m_pCallOuts = m_pOuter;
}

BOOL CDragAndDropListBox::CCallOut::IsAlive() const
{
    return m_bAlive && m_pList->m_hWnd == m_hWnd && ::IsWindow(m_hWnd);
}

void CDragAndDropListBox::EndCallOuts()
{
    for (CCallOut* pCallOut = m_pCallOuts; pCallOut != NULL; pCallOut = pCallOut->m_pOuter)
        pCallOut->m_bAlive = FALSE;
    m_pCallOuts = NULL;
}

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
    CCallOut callOut(this);
    const LPARAM lParam = MAKELPARAM(point.x, point.y);
    DefWindowProc(WM_LBUTTONDOWN, nFlags, lParam);
    if (bDoubleClick && callOut.IsAlive())
        DefWindowProc(WM_LBUTTONDBLCLK, nFlags, lParam);
    // The focus the press took, or the notification, may have run the parent's code.
    if (!callOut.IsAlive())
        return;

    m_nDragIndex = -1;
    m_nDropIndex = -1;
    m_bCaptured = FALSE;
    StopScrollTimers();
    // Without the focus (a handler of its arrival moved it on) Esc could not end a drag.
    if (!CanReorder() || ::GetFocus() != m_hWnd)
        return;

    BOOL bOutside = FALSE;
    const int nIndex = IndexFromPoint(point, bOutside);
    if (nIndex >= 0 && !bOutside)
    {
        m_nDragIndex = nIndex;
        m_ptPress = point;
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
    if (m_nDragIndex == -1)
    {
        // No drag: the list box's own handling, drag-select included.
        Default();
        return;
    }

    if (!m_bCaptured)
    {
        // A pick lasts as long as its press, and the list box holds the capture from its own
        // button-down to the button-up. Without it the button went down somewhere else.
        if (GetCapture() != this)
        {
            m_nDragIndex = -1;
            Default();
            return;
        }
        // Inside the drag rectangle the gesture is still a click, however the hand shakes. The
        // list box does not see these moves either, so its selection stays on the pressed item.
        if (!IsBeyondDragThreshold(point))
            return;
        if (!BeginDrag())
            return;
    }

    TrackDropPosition(point);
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
    CDragAndDropListBox* pTarget = bInside ? NULL : PartnerAt(point);
    const BOOL bBeyondEdge = !bInside && pTarget == NULL && (pTarget = PartnerBeyondEdge(point)) != NULL;
    SetDropTarget(pTarget, point, bBeyondEdge);
    if (m_pDropTarget != NULL)
    {
        StopScrollTimers();
        if (m_nDropIndex != m_nDragIndex)
            UpdateDropMarker(m_nDragIndex);
        UpdateDragCursor(!bBeyondEdge);
        return;
    }

    BOOL bOutside = FALSE;
    int nIndex = IndexFromPoint(point, bOutside);
    if (bOutside)
    {
        if (rectClient.PtInRect(point))
        {
            // The empty area below the last item: the end position.
            StopScrollTimers();
            nIndex = -1;
            bOutside = FALSE;
        }
        else
        {
            AutoScroll(point, rectClient);
        }
    }
    else
    {
        StopScrollTimers();
        if (IsEndTarget(point, nIndex, rectClient))
            nIndex = -1;
    }
    UpdateDragCursor(rectClient.PtInRect(point));

    if (!bOutside && nIndex != m_nDropIndex)
        UpdateDropMarker(nIndex);
}

BOOL CDragAndDropListBox::IsBeyondDragThreshold(CPoint point) const
{
    // The rectangle DragDetect uses: SM_CXDRAG by SM_CYDRAG, centred on the press point.
    const int nHalfWidth = ::GetSystemMetrics(SM_CXDRAG) / 2;
    const int nHalfHeight = ::GetSystemMetrics(SM_CYDRAG) / 2;
    return std::abs(point.x - m_ptPress.x) > nHalfWidth ||
           std::abs(point.y - m_ptPress.y) > nHalfHeight;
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

void CDragAndDropListBox::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // From the press on an item to the end of its drag, typing does not jump to another item.
    if (IsPickHeld())
        return;
    CListBox::OnChar(nChar, nRepCnt, nFlags);
}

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
    m_bRButtonCancelled = TRUE;
}

void CDragAndDropListBox::OnRButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bRButtonCancelled)
    {
        CListBox::OnRButtonUp(nFlags, point);
        return;
    }
    m_bRButtonCancelled = FALSE;
    // Unless a new press has given the capture to the list box's own tracking since.
    if (m_nDragIndex == -1 && GetCapture() == this)
        ::ReleaseCapture();
}

void CDragAndDropListBox::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    if (m_bRButtonCancelled)
        return;
    CListBox::OnContextMenu(pWnd, pos);
}

BOOL CDragAndDropListBox::BeginDrag()
{
    // The list box's own drag-select, started by the press, would move the selection and scroll
    // the list on a timer of its own, away from the drop marker. It ends as a click ends, at the
    // picked item: the list box lets the capture go and announces the selection the press made.
    CRect rectItem;
    if (GetItemRect(m_nDragIndex, rectItem) != LB_ERR)
    {
        CCallOut callOut(this);
        DefWindowProc(WM_LBUTTONUP, 0,
                      MAKELPARAM(rectItem.left, rectItem.top + rectItem.Height() / 2));
        if (!callOut.IsAlive())
            return FALSE;
    }
    // The parent's handler of that announcement may have ended the pick (the focus moved, the
    // list refilled, its item deleted), disabled or hidden the list, or taken the capture.
    const HWND hCapture = ::GetCapture();
    if (m_nDragIndex == -1 || !::IsWindowEnabled(m_hWnd) || !::IsWindowVisible(m_hWnd) ||
        (hCapture != NULL && hCapture != m_hWnd))
    {
        m_nDragIndex = -1;
        return FALSE;
    }

    SetCapture();
    m_bCaptured = TRUE;
    // The drag starts over the picked item, wherever this first move went.
    UpdateDropMarker(m_nDragIndex);
    return TRUE;
}

void CDragAndDropListBox::OnLButtonUp(UINT /*nFlags*/, CPoint point)
{
    if (!IsDragging())
    {
        // A pick ends with its press.
        m_nDragIndex = -1;
        Default();
        return;
    }

    StopScrollTimers();
    // Cleared before the release, so that the capture change it causes is not taken for a loss.
    m_bCaptured = FALSE;
    ::ReleaseCapture();
    RestoreCursor();

    CRect rectClient;
    GetClientRect(rectClient);
    const BOOL bInside = rectClient.PtInRect(point);
    // A release over a partner drops there, at the place under the pointer.
    CDragAndDropListBox* pTarget = bInside ? NULL : PartnerAt(point);
    const int nTargetIndex = pTarget != NULL ? pTarget->DropPositionAt(PointIn(pTarget, point)) : -1;
    SetDropTarget(NULL, point);
    if (bInside)
    {
        // Its notification may end the window or the object: nothing follows it.
        DropDraggedItem();
        return;
    }
    const int nDragIndex = m_nDragIndex;
    m_nDragIndex = -1;
    m_nDropIndex = -1;
    InvalidateRect(NULL, TRUE);
    UpdateWindow();
    if (pTarget != NULL)
        GiveItem(nDragIndex, pTarget, nTargetIndex);

    // This button-up is the control's: the list box's own tracking ended when the drag began.
}

void CDragAndDropListBox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == IDT_SCROLL_DOWN || nIDEvent == IDT_SCROLL_UP)
        ScrollStep(nIDEvent, ScrollStepsDue());
    Default();
}

void CDragAndDropListBox::OnCaptureChanged(CWnd* pWnd)
{
    // The right button's up will not come here now.
    if (pWnd != this)
        m_bRButtonCancelled = FALSE;
    // Another window took the capture, or somebody else released it: the button-up will not
    // come here, so the drag ends as a release outside the list would end it.
    if (IsDragging() && pWnd != this)
        CancelDrag();
    Default();
}

void CDragAndDropListBox::OnKillFocus(CWnd* /*pNewWnd*/)
{
    // Without the focus Esc could no longer reach the drag: losing it ends the drag.
    if (m_nDragIndex != -1)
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

void CDragAndDropListBox::OnSysKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT nFlags)
{
    // Alt+Left and Alt+Right give the selected item to the partner on that side; without one
    // they stay the list box's.
    if ((nChar == VK_LEFT || nChar == VK_RIGHT) && (nFlags & KF_ALTDOWN) != 0 && CanReorder() &&
        m_nDragIndex == -1)
    {
        CDragAndDropListBox* pTarget = PartnerOnSide(nChar == VK_LEFT ? -1 : +1);
        const int nFrom = GetCurSel();
        if (pTarget != NULL && nFrom != LB_ERR)
        {
            // In front of the partner's selection, or at its end (LB_ERR is -1).
            GiveItem(nFrom, pTarget, pTarget->GetCurSel());
            return;
        }
    }
    // Alt+Up and Alt+Down: the list box gives them no meaning of its own.
    if ((nChar == VK_UP || nChar == VK_DOWN) && (nFlags & KF_ALTDOWN) != 0 && CanReorder())
    {
        if (m_nDragIndex == -1)
            MoveSelectedItem(nChar == VK_UP ? -1 : +1);
        return;
    }
    Default();
}

void CDragAndDropListBox::MoveSelectedItem(int nDirection)
{
    const int nFrom = GetCurSel();
    const int nTo = nFrom + nDirection;
    if (nFrom == LB_ERR || nTo < 0 || nTo >= GetCount())
        return;

    // Moving down means going in front of the item after the next one, or to the end.
    const int nInFrontOf = nDirection < 0 ? nTo : (nTo + 1 < GetCount() ? nTo + 1 : -1);
    const int nNew = MoveItem(nFrom, nInFrontOf);
    if (nNew == LB_ERR)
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

void CDragAndDropListBox::OnDestroy()
{
    // The window's timers and capture go with it; the object is left idle for a new window.
    // Whatever called out to the parent, whose handler destroys the window, must not go on.
    EndCallOuts();
    if (IsDragging())
        RestoreCursor();
    SetDropTarget(NULL, CPoint(0, 0));
    ForgetDropTarget();
    StopScrollTimers();
    m_nDragIndex = -1;
    m_nDropIndex = -1;
    m_bCaptured = FALSE;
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
        // notification. MoveItem's own edits are the drop itself.
        if (m_nDragIndex != -1 && !m_bMovingItem)
        {
            // The list box tells the parent of deleted items with data (WM_DELETEITEM) and, owner
            // drawn, measures new ones: the parent's code runs inside.
            CCallOut callOut(this);
            const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
            if (callOut.IsAlive())
                FollowItemsChange(message, wParam, lResult);
            return lResult;
        }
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
        CCallOut callOut(this);
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (callOut.IsAlive() && m_bMarkerShown)
        {
            CClientDC dc(this);
            DrawDropMarker(dc);
        }
        return lResult;
    }
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

void CDragAndDropListBox::FollowItemsChange(UINT message, WPARAM wParam, LRESULT lResult)
{
    if (m_nDragIndex == -1)
        return;
    // What the list box did: the index it inserted at or deleted (the answer, not the request).
    int nInserted = -1;
    int nDeleted = -1;
    switch (message)
    {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_ADDFILE:
        if (lResult < 0)
            return;   // LB_ERR, LB_ERRSPACE: nothing went in
        nInserted = static_cast<int>(lResult);
        break;
    case LB_DIR:
        // The names go to the end of a list that is not sorted: no index in front moves. Only
        // the end position's marker, under the last item, has moved down.
        if (lResult < 0)
            return;
        break;
    case LB_DELETESTRING:
        if (lResult == LB_ERR)
            return;
        nDeleted = static_cast<int>(wParam);
        if (nDeleted == m_nDragIndex)
        {
            // The picked item is gone: the drag ends as a release outside would.
            CancelDrag();
            return;
        }
        break;
    case LB_SETCOUNT:
        if (lResult == LB_ERR)
            return;
        CancelDrag();
        return;
    default:   // LB_RESETCONTENT: every item is gone
        CancelDrag();
        return;
    }

    int nDropIndex = m_nDropIndex;
    if (nInserted != -1)
    {
        if (nInserted <= m_nDragIndex)
            ++m_nDragIndex;
        if (nDropIndex != -1 && nInserted <= nDropIndex)
            ++nDropIndex;
    }
    if (nDeleted != -1)
    {
        if (nDeleted < m_nDragIndex)
            --m_nDragIndex;
        // The item the drop went in front of may be gone: the one after it takes its place.
        if (nDropIndex != -1 && nDeleted < nDropIndex)
            --nDropIndex;
        if (nDropIndex >= GetCount())
            nDropIndex = -1;
    }

    if (!m_bCaptured)
    {
        m_nDropIndex = nDropIndex;
        return;
    }
    // The list box has moved rows under the marker: the list is painted afresh without it (no
    // marker stands at the dragged item's own index), then the marker goes to its place.
    m_nDropIndex = m_nDragIndex;
    InvalidateRect(NULL, TRUE);
    UpdateWindow();
    UpdateDropMarker(nDropIndex);
}

void CDragAndDropListBox::StopScrollTimers()
{
    // A scroll timer runs only with m_nScrollInterval set: every move over the list would
    // otherwise pay two round trips to the window manager for nothing.
    if (m_nScrollInterval == 0)
        return;
    KillTimer(IDT_SCROLL_DOWN);
    KillTimer(IDT_SCROLL_UP);
    m_nScrollInterval = 0;
}

void CDragAndDropListBox::CancelDrag()
{
    SetDropTarget(NULL, CPoint(0, 0));
    if (m_bCaptured)
    {
        StopScrollTimers();
        m_bCaptured = FALSE;
        if (GetCapture() == this)
            ::ReleaseCapture();
        RestoreCursor();
        // Repainting the list takes the drop marker away.
        InvalidateRect(NULL, TRUE);
        UpdateWindow();
    }
    m_nDragIndex = -1;
    m_nDropIndex = -1;
}

void CDragAndDropListBox::UpdateDropMarker(int nNewDropIndex)
{
    // The list box repaints the old marker's rows exactly as it paints them anywhere (selection,
    // focus rectangle, the parent's brush, a disabled list); the paint that follows draws the
    // marker at its new place. Nothing is painted where no marker stood.
    InvalidateDropMarker();
    m_nDropIndex = nNewDropIndex;
    CRect rectMarker;
    if (ShowsDropMarker() && GetDropMarkerRect(m_nDropIndex, rectMarker))
        InvalidateRect(rectMarker, FALSE);
    UpdateWindow();
}

void CDragAndDropListBox::InvalidateDropMarker()
{
    CRect rectMarker;
    if (m_bMarkerShown && GetDropMarkerRect(m_nDropIndex, rectMarker))
        InvalidateRect(rectMarker, FALSE);
    m_bMarkerShown = FALSE;
}

void CDragAndDropListBox::OnPaint()
{
    // The list box paints first (into the DC a WM_PAINT may carry), the marker goes on top.
    const HDC hDCGiven = reinterpret_cast<HDC>(GetCurrentMessage()->wParam);
    Default();
    if (hDCGiven != NULL)
    {
        DrawDropMarker(hDCGiven);
    }
    else
    {
        CClientDC dc(this);
        DrawDropMarker(dc);
    }
}


int CDragAndDropListBox::GetDropMarkerThickness() const
{
    // The DPI the platform gives this window where it can say (per-monitor awareness); else the
    // DPI of the list's DC. GetDpiForWindow is looked up: not every system has it.
    UINT nDpi = 0;
    const HMODULE hUser = ::GetModuleHandleA("user32.dll");
    const PFNGETDPIFORWINDOW pfnGetDpiForWindow = hUser == NULL ? NULL :
        reinterpret_cast<PFNGETDPIFORWINDOW>(reinterpret_cast<void*>(::GetProcAddress(hUser, "GetDpiForWindow")));
    if (pfnGetDpiForWindow != NULL)
        nDpi = pfnGetDpiForWindow(m_hWnd);
    if (nDpi == 0)
    {
        const HDC hDC = ::GetDC(m_hWnd);
        nDpi = static_cast<UINT>(::GetDeviceCaps(hDC, LOGPIXELSY));
        ::ReleaseDC(m_hWnd, hDC);
    }
    return std::max(::MulDiv(nMarkerWidth, static_cast<int>(nDpi), nBaseDpi), 1);
}

BOOL CDragAndDropListBox::GetDropMarkerRect(int nPosition, CRect& rectMarker) const
{
    // An item's marker covers its top rows; the end position's is centred on the last item's
    // bottom edge. At 96 DPI: the item's rows top and top + 1; the last item's bottom row and the
    // row below it. A position scrolled out of view has none.
    CRect rectClient;
    GetClientRect(rectClient);
    CRect rectItem;
    CPoint ptTest;
    const int nThickness = GetDropMarkerThickness();
    int nTop = 0;
    if (nPosition == -1 && GetCount() == 0)
    {
        // An empty partner: the end position is its top edge.
        rectItem = rectClient;
        ptTest = rectClient.TopLeft();
        nTop = rectClient.top;
    }
    else if (nPosition == -1)
    {
        if (GetItemRect(GetCount() - 1, rectItem) == LB_ERR)
            return FALSE;
        ptTest = CPoint(0, rectItem.bottom);
        nTop = rectItem.bottom - nThickness / 2;
    }
    else
    {
        if (GetItemRect(nPosition, rectItem) == LB_ERR)
            return FALSE;
        ptTest = rectItem.TopLeft();
        nTop = rectItem.top;
    }
    if (!rectClient.PtInRect(ptTest))
        return FALSE;
    const CRect rectRows(rectItem.left, nTop, rectItem.right, nTop + nThickness);
    return ::IntersectRect(&rectMarker, &rectRows, &rectClient);
}

COLORREF CDragAndDropListBox::GetDropMarkerColor(HDC hDC) const
{
    // The colour the list's text is painted with: the parent may set it, as it does for the
    // list box, through WM_CTLCOLORLISTBOX; otherwise the scheme's window-text colour, black in
    // the standard scheme and light in dark high-contrast ones.
    const HWND hParent = ::GetParent(m_hWnd);
    if (hParent != NULL && ::SendMessageA(hParent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hDC),
                                          reinterpret_cast<LPARAM>(m_hWnd)) != 0)
        return ::GetTextColor(hDC);
    return ::GetSysColor(COLOR_WINDOWTEXT);
}

void CDragAndDropListBox::DrawDropMarker(HDC hDC)
{
    CRect rectMarker;
    m_bMarkerShown = ShowsDropMarker() && GetDropMarkerRect(m_nDropIndex, rectMarker);
    if (!m_bMarkerShown)
        return;
    const int nSaved = ::SaveDC(hDC);
    const COLORREF crMarker = GetDropMarkerColor(hDC);
    // A solid fill of exactly the marker's rows.
    ::SetBkColor(hDC, crMarker);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rectMarker, NULL, 0, NULL);
    ::RestoreDC(hDC, nSaved);
}

void CDragAndDropListBox::DropDraggedItem()
{
    // The drag is over before the item moves: the repaint shows no marker, and the parent's
    // handler finds the control at rest.
    const int nDragIndex = m_nDragIndex;
    const int nDropIndex = m_nDropIndex;
    m_nDragIndex = -1;
    m_nDropIndex = -1;

    const int nCount = GetCount();
    const BOOL bNamesPlace = nDropIndex == -1 || (nDropIndex >= 0 && nDropIndex < nCount);
    if (nDragIndex != nDropIndex && nDragIndex >= 0 && nDragIndex < nCount && bNamesPlace)
        MoveItem(nDragIndex, nDropIndex);
    NotifySelChange();
}

BOOL CDragAndDropListBox::NotifySelChange()
{
    // Sent, not posted: the parent's handler has run when this returns.
    CWnd* pParent = GetParent();
    if (pParent == NULL)
        return TRUE;
    CCallOut callOut(this);
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(m_hWnd));
    return callOut.IsAlive();
}

int CDragAndDropListBox::MoveItem(int nFrom, int nTo)
{
    // Read first: a failure here leaves the list as it was.
    CItemCopy item;
    if (!CopyItem(nFrom, item))
        return LB_ERR;

    m_bMovingItem = TRUE;
    SendMessage(WM_SETREDRAW, FALSE);
    const int nTopIndex = GetTopIndex();

    // The copy goes in before the original comes out, in both directions, so that a failed
    // insertion (LB_ERR, LB_ERRSPACE) loses nothing.
    int nNew = InsertCopy(item, nTo);
    if (nNew >= 0)
    {
        const int nOld = nNew <= nFrom ? nFrom + 1 : nFrom;
        // The copy carries the data now. The list box tells the parent of a deleted item's data
        // (WM_DELETEITEM), and a parent that owns it would free what the copy still holds.
        SetItemData(nOld, 0);
        DeleteString(static_cast<UINT>(nOld));
        if (nOld < nNew)
            --nNew;
        SetCurSel(nNew);
    }
    else
    {
        nNew = LB_ERR;
    }

    SetTopIndex(nTopIndex);
    SendMessage(WM_SETREDRAW, TRUE);
    m_bMovingItem = FALSE;
    InvalidateRect(NULL, TRUE);
    UpdateWindow();

    // Screen readers read the list again when its children are reordered.
    if (nNew != LB_ERR && nNew != nFrom)
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    return nNew;
}

BOOL CDragAndDropListBox::CopyItem(int nIndex, CItemCopy& item) const
{
    // The text goes through the list's own character set, whatever the program's: a Unicode
    // list read through the ANSI code page would come back with what the code page cannot hold
    // replaced.
    item.bUnicode = ::IsWindowUnicode(m_hWnd);
    const int nLength = static_cast<int>(item.bUnicode ? ::SendMessageW(m_hWnd, LB_GETTEXTLEN, nIndex, 0)
                                                       : ::SendMessageA(m_hWnd, LB_GETTEXTLEN, nIndex, 0));
    if (nLength == LB_ERR)
        return FALSE;
    item.lParamText = item.bUnicode ? reinterpret_cast<LPARAM>(item.strTextW.GetBufferSetLength(nLength))
                                    : reinterpret_cast<LPARAM>(item.strTextA.GetBufferSetLength(nLength));
    if ((item.bUnicode ? ::SendMessageW(m_hWnd, LB_GETTEXT, nIndex, item.lParamText)
                       : ::SendMessageA(m_hWnd, LB_GETTEXT, nIndex, item.lParamText)) == LB_ERR)
        return FALSE;
    item.dwItemData = GetItemData(nIndex);
    return TRUE;
}

int CDragAndDropListBox::InsertCopy(CItemCopy& item, int nTo)
{
    // The text goes in as it was read: the system converts it only if this list's character
    // set differs from the list it came from.
    int nNew = static_cast<int>(item.bUnicode ? ::SendMessageW(m_hWnd, LB_INSERTSTRING, nTo, item.lParamText)
                                              : ::SendMessageA(m_hWnd, LB_INSERTSTRING, nTo, item.lParamText));
    if (nNew >= 0 && SetItemData(nNew, item.dwItemData) == LB_ERR)
    {
        DeleteString(static_cast<UINT>(nNew));
        nNew = LB_ERR;
    }
    return nNew < 0 ? LB_ERR : nNew;
}

BOOL CDragAndDropListBox::CanTakeItems() const
{
    return m_hWnd != NULL && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd) &&
           ::IsWindowEnabled(m_hWnd) && CanReorder();
}

CDragAndDropListBox* CDragAndDropListBox::PartnerAt(CPoint point) const
{
    if (m_nPartners == 0)
        return NULL;
    // The window really under the pointer: a partner covered by another window takes nothing.
    CPoint ptScreen = point;
    ::ClientToScreen(m_hWnd, &ptScreen);
    const HWND hUnder = ::WindowFromPoint(ptScreen);
    for (int i = 0; i < m_nPartners; ++i)
    {
        const CPartner& partner = m_partners[i];
        CDragAndDropListBox* pList = partner.pList;
        if (!partner.bGives || pList->m_hWnd != hUnder || !pList->CanTakeItems())
            continue;
        CRect rectClient;
        pList->GetClientRect(rectClient);
        if (rectClient.PtInRect(PointIn(pList, point)))
            return pList;
    }
    return NULL;
}

CDragAndDropListBox* CDragAndDropListBox::PartnerBeyondEdge(CPoint point) const
{
    // Of the lists whose top or bottom edge the point is beyond, within their width, the one
    // with the nearest edge scrolls; this list itself on a tie (lists stacked one above the other
    // share the gap between them).
    CRect rectMine;
    GetClientRect(rectMine);
    int nNearest = DistanceBeyondEdge(point, rectMine);
    CDragAndDropListBox* pNearest = NULL;
    for (int i = 0; i < m_nPartners; ++i)
    {
        const CPartner& partner = m_partners[i];
        CDragAndDropListBox* pList = partner.pList;
        if (!partner.bGives || !pList->CanTakeItems())
            continue;
        CRect rectClient;
        pList->GetClientRect(rectClient);
        const int nDistance = DistanceBeyondEdge(PointIn(pList, point), rectClient);
        if (nDistance < nNearest)
        {
            pNearest = pList;
            nNearest = nDistance;
        }
    }
    return pNearest;
}

int CDragAndDropListBox::DistanceBeyondEdge(CPoint point, const CRect& rectClient)
{
    // INT_MAX: beside the list, or over it.
    if (point.x < rectClient.left || point.x >= rectClient.right)
        return INT_MAX;
    if (point.y < rectClient.top)
        return rectClient.top - point.y;
    if (point.y >= rectClient.bottom)
        return point.y - rectClient.bottom + 1;
    return INT_MAX;
}

CDragAndDropListBox* CDragAndDropListBox::PartnerOnSide(int nSide) const
{
    CRect rectMine;
    ::GetWindowRect(m_hWnd, rectMine);
    CDragAndDropListBox* pNearest = NULL;
    int nNearest = 0;
    for (int i = 0; i < m_nPartners; ++i)
    {
        const CPartner& partner = m_partners[i];
        if (!partner.bGives || !partner.pList->CanTakeItems())
            continue;
        CRect rectTheirs;
        ::GetWindowRect(partner.pList->m_hWnd, rectTheirs);
        // Centre against centre, so that lists of different widths compare fairly.
        const int nDistance = (rectTheirs.left + rectTheirs.right - rectMine.left - rectMine.right) * nSide;
        if (nDistance > 0 && (pNearest == NULL || nDistance < nNearest))
        {
            pNearest = partner.pList;
            nNearest = nDistance;
        }
    }
    return pNearest;
}

BOOL CDragAndDropListBox::ShowsDropMarker() const
{
    // No marker stands at the dragged item's own index.
    return m_bDropTarget || (IsDragging() && m_nDropIndex != m_nDragIndex);
}

CPoint CDragAndDropListBox::PointIn(const CDragAndDropListBox* pOther, CPoint point) const
{
    ::MapWindowPoints(m_hWnd, pOther->m_hWnd, &point, 1);
    return point;
}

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

void CDragAndDropListBox::SetDropTarget(CDragAndDropListBox* pTarget, CPoint point, BOOL bBeyondEdge)
{
    if (m_pDropTarget != NULL && m_pDropTarget != pTarget)
        m_pDropTarget->LeaveDropTarget();
    m_pDropTarget = pTarget;
    if (pTarget == NULL)
        return;
    const CPoint ptTarget = PointIn(pTarget, point);
    CRect rectTarget;
    pTarget->GetClientRect(rectTarget);
    // Beyond the partner's edge its marker stays where it stood, and its scroll steps walk it on,
    // as in a single list. Come straight to the edge, the drag starts at the item along it.
    if (!bBeyondEdge || !pTarget->m_bDropTarget)
    {
        const CPoint ptAt(ptTarget.x, std::min(std::max(ptTarget.y, rectTarget.top), rectTarget.bottom - 1));
        const int nDropIndex = pTarget->DropPositionAt(ptAt);
        if (!pTarget->m_bDropTarget || nDropIndex != pTarget->m_nDropIndex)
        {
            pTarget->InvalidateDropMarker();
            pTarget->m_bDropTarget = TRUE;
            pTarget->UpdateDropMarker(nDropIndex);
        }
    }
    if (bBeyondEdge)
        pTarget->AutoScroll(ptTarget, rectTarget);
    else
        pTarget->StopScrollTimers();
}

void CDragAndDropListBox::LeaveDropTarget()
{
    // Its window may be gone by now: then there is nothing to repaint, and its timers went with it.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    {
        StopScrollTimers();
        InvalidateDropMarker();
        m_bDropTarget = FALSE;
        UpdateWindow();
    }
    m_nScrollInterval = 0;
    m_bDropTarget = FALSE;
    m_nDropIndex = -1;
}

void CDragAndDropListBox::GiveItem(int nFrom, CDragAndDropListBox* pTarget, int nTo)
{
    CItemCopy item;
    if (!CopyItem(nFrom, item))
        return;
    // The partner may have lost items since its marker was placed.
    if (nTo < -1 || nTo >= pTarget->GetCount())
        nTo = -1;

    // Inserting may run the parent's code (an owner-drawn list measures the item), as may the
    // selection, the deletion and the notifications. Either list may end at any of them.
    CCallOut callOut(this);
    CCallOut targetCallOut(pTarget);
    const auto bothAlive = [&]() { return callOut.IsAlive() && targetCallOut.IsAlive(); };
    const int nNew = pTarget->InsertCopy(item, nTo);
    if (nNew == LB_ERR || !bothAlive())
        return;
    pTarget->SetCurSel(nNew);
    if (!bothAlive())
        return;
    // The copy carries the data now (see MoveItem).
    SetItemData(nFrom, 0);
    // The list box repaints only the rows from the deleted one down, not the item its caret
    // moves to nor the rows an item above the top shifts: this list paints itself anew, once.
    SendMessage(WM_SETREDRAW, FALSE);
    DeleteString(static_cast<UINT>(nFrom));
    if (callOut.IsAlive())
    {
        SendMessage(WM_SETREDRAW, TRUE);
        InvalidateRect(NULL, TRUE);
        UpdateWindow();
    }
    if (!bothAlive())
        return;

    // Screen readers read both lists again.
    ::NotifyWinEvent(EVENT_OBJECT_REORDER, pTarget->m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    ::NotifyWinEvent(EVENT_OBJECT_REORDER, m_hWnd, OBJID_CLIENT, CHILDID_SELF);

    // Both lists changed: the one that took the item tells its parent first.
    if (targetCallOut.IsAlive())
        pTarget->NotifySelChange();
    if (callOut.IsAlive())
        NotifySelChange();
}

void CDragAndDropListBox::AutoScroll(CPoint point, CRect rectClient)
{
    const int nHeight = rectClient.bottom - rectClient.top;
    UINT_PTR nIDEvent = 0;
    UINT_PTR nIDOther = 0;
    int nDistance = 0;
    if (point.y > nHeight)
    {
        nIDEvent = IDT_SCROLL_DOWN;
        nIDOther = IDT_SCROLL_UP;
        nDistance = point.y - nHeight;
    }
    else if (point.y < 0)
    {
        nIDEvent = IDT_SCROLL_UP;
        nIDOther = IDT_SCROLL_DOWN;
        nDistance = -point.y;
    }
    else
    {
        // Beside the list, or on the row just below it.
        StopScrollTimers();
        return;
    }

    const int nItemHeight = std::max(GetItemHeight(0), 1);
    const int nBand = std::min(nDistance / nItemHeight, nFarthestBand);
    const int nPeriod = nScrollBase / (nBand + 1);
    // Bands that share a period still differ in rate.
    m_nScrollBand = nBand;

    // Only one direction scrolls: arming one stops the other, and turning round re-arms even
    // when the period stays the same.
    const BOOL bTurned = m_nScrollInterval != 0 && KillTimer(nIDOther);
    if (nPeriod == m_nScrollInterval && !bTurned)
        return;

    m_nScrollInterval = nPeriod;
    SetTimer(nIDEvent, static_cast<UINT>(nPeriod), NULL);
    LARGE_INTEGER llNow;
    ::QueryPerformanceCounter(&llNow);
    m_llScrollClock = llNow.QuadPart;
    m_llScrollCredit = 0;
    // The first step comes at once, not one period later.
    ScrollStep(nIDEvent);
}

int CDragAndDropListBox::ScrollStepsDue()
{
    // A period the platform's timers honour: one step per tick, as the period says.
    if (m_nScrollInterval >= static_cast<int>(USER_TIMER_MINIMUM))
        return 1;

    // A shorter one: the timer ticks as often as it can, and each tick steps as many items as
    // the band's rate asks for over the time since the last step.
    LARGE_INTEGER llNow, llFrequency;
    ::QueryPerformanceCounter(&llNow);
    ::QueryPerformanceFrequency(&llFrequency);
    const LONGLONG llRate = static_cast<LONGLONG>(m_nScrollBand + 1) * nItemsPerSecondPerBand;
    m_llScrollCredit += (llNow.QuadPart - m_llScrollClock) * llRate;
    m_llScrollClock = llNow.QuadPart;
    // After a stall of the message loop the list catches up a tenth of a second at most.
    const LONGLONG llMostSteps = std::max<LONGLONG>(llRate / 10, 1);
    m_llScrollCredit = std::min(m_llScrollCredit, llMostSteps * llFrequency.QuadPart);
    const LONGLONG llSteps = m_llScrollCredit / llFrequency.QuadPart;
    m_llScrollCredit -= llSteps * llFrequency.QuadPart;
    return static_cast<int>(llSteps);
}

void CDragAndDropListBox::ScrollStep(UINT_PTR nIDEvent, int nSteps)
{
    // A tick that outlived its drag, or an id this control never arms, steps nothing; nor does
    // one of a partner that cannot take the item any more (disabled, hidden) or is empty.
    const int nCount = GetCount();
    const BOOL bLive = IsDragging() || (m_bDropTarget && CanTakeItems());
    if (!bLive || (nIDEvent != IDT_SCROLL_DOWN && nIDEvent != IDT_SCROLL_UP) || nSteps <= 0 || nCount <= 0)
        return;

    // The drop position walks 0, 1, ..., count - 1, then the end position, and no further:
    // once the list has stopped at its end the marker can still reach the first item or the end.
    int nDropIndex = m_nDropIndex;
    if (nIDEvent == IDT_SCROLL_DOWN)
    {
        if (nDropIndex != -1)
            nDropIndex = nDropIndex + nSteps < nCount ? nDropIndex + nSteps : -1;
    }
    else
    {
        // From the end position the first step up reaches the last item.
        nDropIndex = std::max(nDropIndex == -1 ? nCount - nSteps : nDropIndex - nSteps, 0);
    }
    if (nDropIndex != m_nDropIndex)
        UpdateDropMarker(nDropIndex);

    const int nTopIndex = GetTopIndex();
    SetTopIndex(nIDEvent == IDT_SCROLL_DOWN ? nTopIndex + nSteps : nTopIndex - nSteps);
    // The rows the scroll brings into view are painted now, with the marker if it stands there
    // (scrolling up, the new drop position comes into view only with this step).
    UpdateWindow();
}
