#include "DragAndDropListBox.h"
#include "resource.h"
#include <algorithm>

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
}

IMPLEMENT_DYNAMIC(CDragAndDropListBox, CListBox)

BEGIN_MESSAGE_MAP(CDragAndDropListBox, CListBox)
    ON_WM_LBUTTONDOWN()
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
END_MESSAGE_MAP()

CDragAndDropListBox::CDragAndDropListBox()
    : m_nDragIndex(-1), m_nDropIndex(-1), m_bCaptured(FALSE), m_nScrollInterval(0),
      m_bMarkerShown(FALSE)
{
}

CDragAndDropListBox::~CDragAndDropListBox()
{
}

void CDragAndDropListBox::OnLButtonDown(UINT /*nFlags*/, CPoint point)
{
    // A drag whose button-up never came ends here, before the list box takes the capture anew.
    if (IsDragging())
        CancelDrag();

    // The list box selects, takes the focus and the capture, and starts its own tracking.
    Default();

    m_nDragIndex = -1;
    m_nDropIndex = -1;
    m_bCaptured = FALSE;
    StopScrollTimers();

    BOOL bOutside = FALSE;
    const int nIndex = static_cast<int>(ItemFromPoint(point, bOutside));
    if (nIndex != -1 && !bOutside)
    {
        m_nDragIndex = nIndex;
        SetCurSel(nIndex);
    }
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
        BeginDrag();
    }

    // The list box no longer tracks the pointer: from here on the drag is the control's alone.
    BOOL bOutside = FALSE;
    int nIndex = static_cast<int>(ItemFromPoint(point, bOutside));
    if (bOutside)
    {
        CRect rectClient;
        GetClientRect(rectClient);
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
    }

    if (!bOutside && nIndex != m_nDropIndex)
        UpdateDropMarker(nIndex);
}

void CDragAndDropListBox::BeginDrag()
{
    // The list box's own drag-select, started by the press, would move the selection and scroll
    // the list on a timer of its own, away from the drop marker. It ends as a click ends, at the
    // picked item: the list box lets the capture go and announces the selection the press made.
    CRect rectItem;
    if (GetItemRect(m_nDragIndex, rectItem) != LB_ERR)
    {
        DefWindowProc(WM_LBUTTONUP, 0,
                      MAKELPARAM(rectItem.left, rectItem.top + rectItem.Height() / 2));
    }
    if (m_nDragIndex == -1)
        return;   // the parent's handler of that announcement ended the pick

    SetCapture();
    m_bCaptured = TRUE;
    // The drag starts over the picked item, wherever this first move went.
    UpdateDropMarker(m_nDragIndex);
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

    CRect rectClient;
    GetClientRect(rectClient);
    if (rectClient.PtInRect(point))
    {
        DropDraggedItem();
    }
    else
    {
        InvalidateRect(NULL, TRUE);
        UpdateWindow();
    }
    m_nDragIndex = -1;
    m_nDropIndex = -1;

    // This button-up is the control's: the list box's own tracking ended when the drag began.
}

void CDragAndDropListBox::OnTimer(UINT_PTR nIDEvent)
{
    ScrollStep(nIDEvent);
    Default();
}

void CDragAndDropListBox::OnCaptureChanged(CWnd* pWnd)
{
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
    Default();
}

void CDragAndDropListBox::OnSysKeyDown(UINT nChar, UINT /*nRepCnt*/, UINT nFlags)
{
    // Alt+Up and Alt+Down: the list box gives them no meaning of its own.
    if ((nChar == VK_UP || nChar == VK_DOWN) && (nFlags & KF_ALTDOWN) != 0)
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
    StopScrollTimers();
    m_nDragIndex = -1;
    m_nDropIndex = -1;
    m_bCaptured = FALSE;
    Default();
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
    if (m_bCaptured)
    {
        StopScrollTimers();
        m_bCaptured = FALSE;
        if (GetCapture() == this)
            ::ReleaseCapture();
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
    if (IsDragging() && m_nDropIndex != m_nDragIndex && GetDropMarkerRect(m_nDropIndex, rectMarker))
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

LRESULT CDragAndDropListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
    // The list box paints a changed selection, caret or focus straight onto the screen, outside
    // WM_PAINT, and so over a marker standing there: the marker goes back on top.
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
        if (m_bMarkerShown && m_hWnd != NULL)
        {
            CClientDC dc(this);
            DrawDropMarker(dc);
        }
        break;
    }
    return lResult;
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
    if (nPosition == -1)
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
    m_bMarkerShown = IsDragging() && m_nDropIndex != m_nDragIndex &&
                     GetDropMarkerRect(m_nDropIndex, rectMarker);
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
    const int nCount = GetCount();
    const BOOL bNamesPlace = m_nDropIndex == -1 || (m_nDropIndex >= 0 && m_nDropIndex < nCount);
    if (m_nDragIndex != m_nDropIndex && bNamesPlace)
        MoveItem(m_nDragIndex, m_nDropIndex);
    NotifySelChange();
}

void CDragAndDropListBox::NotifySelChange()
{
    // Sent, not posted: the parent's handler has run when this returns.
    CWnd* pParent = GetParent();
    if (pParent != NULL)
    {
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(m_hWnd));
    }
}

int CDragAndDropListBox::MoveItem(int nFrom, int nTo)
{
    // Read first: a failure here leaves the list as it was. The text goes through the list's
    // own character set, whatever the program's: a Unicode list read through the ANSI code
    // page would come back with what the code page cannot hold replaced.
    const BOOL bUnicode = ::IsWindowUnicode(m_hWnd);
    CStringW strTextW;
    CStringA strTextA;
    const int nLength = static_cast<int>(bUnicode ? ::SendMessageW(m_hWnd, LB_GETTEXTLEN, nFrom, 0)
                                                  : ::SendMessageA(m_hWnd, LB_GETTEXTLEN, nFrom, 0));
    if (nLength == LB_ERR)
        return LB_ERR;
    const LPARAM lParamText = bUnicode ? reinterpret_cast<LPARAM>(strTextW.GetBufferSetLength(nLength))
                                       : reinterpret_cast<LPARAM>(strTextA.GetBufferSetLength(nLength));
    if ((bUnicode ? ::SendMessageW(m_hWnd, LB_GETTEXT, nFrom, lParamText)
                  : ::SendMessageA(m_hWnd, LB_GETTEXT, nFrom, lParamText)) == LB_ERR)
        return LB_ERR;
    const DWORD_PTR dwItemData = GetItemData(nFrom);

    SendMessage(WM_SETREDRAW, FALSE);
    const int nTopIndex = GetTopIndex();

    // The copy goes in before the original comes out, in both directions, so that a failed
    // insertion (LB_ERR, LB_ERRSPACE) loses nothing.
    int nNew = static_cast<int>(bUnicode ? ::SendMessageW(m_hWnd, LB_INSERTSTRING, nTo, lParamText)
                                         : ::SendMessageA(m_hWnd, LB_INSERTSTRING, nTo, lParamText));
    if (nNew >= 0 && SetItemData(nNew, dwItemData) == LB_ERR)
    {
        DeleteString(static_cast<UINT>(nNew));
        nNew = LB_ERR;
    }
    if (nNew >= 0)
    {
        const int nOld = nNew <= nFrom ? nFrom + 1 : nFrom;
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
    InvalidateRect(NULL, TRUE);
    UpdateWindow();

    // Screen readers read the list again when its children are reordered.
    if (nNew != LB_ERR && nNew != nFrom)
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, m_hWnd, OBJID_CLIENT, CHILDID_SELF);
    return nNew;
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

    // Only one direction scrolls: arming one stops the other, and turning round re-arms even
    // when the period stays the same.
    const BOOL bTurned = m_nScrollInterval != 0 && KillTimer(nIDOther);
    if (nPeriod == m_nScrollInterval && !bTurned)
        return;

    m_nScrollInterval = nPeriod;
    SetTimer(nIDEvent, static_cast<UINT>(nPeriod), NULL);
    // The first step comes at once, not one period later.
    ScrollStep(nIDEvent);
}

void CDragAndDropListBox::ScrollStep(UINT_PTR nIDEvent)
{
    // A tick that outlived its drag, or an id this control never arms, steps nothing.
    if (!IsDragging() || (nIDEvent != IDT_SCROLL_DOWN && nIDEvent != IDT_SCROLL_UP))
        return;

    // The drop position walks 0, 1, ..., count - 1, then the end position, and no further:
    // once the list has stopped at its end the marker can still reach the first item or the end.
    const int nCount = GetCount();
    int nDropIndex = m_nDropIndex;
    if (nIDEvent == IDT_SCROLL_DOWN)
    {
        if (nDropIndex != -1)
            nDropIndex = nDropIndex + 1 < nCount ? nDropIndex + 1 : -1;
    }
    else
    {
        nDropIndex = nDropIndex == -1 ? nCount - 1 : std::max(nDropIndex - 1, 0);
    }
    if (nDropIndex != m_nDropIndex)
        UpdateDropMarker(nDropIndex);

    const int nTopIndex = GetTopIndex();
    SetTopIndex(nIDEvent == IDT_SCROLL_DOWN ? nTopIndex + 1 : nTopIndex - 1);
    // The rows the scroll brings into view are painted now, with the marker if it stands there
    // (scrolling up, the new drop position comes into view only with this step).
    UpdateWindow();
}
