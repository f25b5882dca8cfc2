#include "ListPaint.h"

namespace ListPaint
{

void PrintRows(HWND hWnd, HDC hDC, const CRect& rectRows)
{
    const int nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rectRows.left, rectRows.top, rectRows.right, rectRows.bottom);
    // An owner-drawn list box paints its items only: the rows below the last one are its
    // background's, which it erases as a paint begins (a marker at the end stood half on them).
    // Its WM_PRINTCLIENT erases nothing: the erase comes first, as in a paint.
    if ((::GetWindowLongPtr(hWnd, GWL_STYLE) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0)
        ::SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hDC), 0);
    if (::IsWindow(hWnd))
        ::SendMessage(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
    // The paint may have ended the window, and its DC with it.
    if (::IsWindow(hWnd))
        ::RestoreDC(hDC, nSaved);
}

void PaintRows(HWND hWnd, const CRect& rectRows)
{
    const HDC hDC = ::GetDC(hWnd);
    if (hDC == NULL)
        return;
    PrintRows(hWnd, hDC, rectRows);
    ::ReleaseDC(hWnd, hDC);
}

BOOL IsPaintOwed(HWND hWnd)
{
    const HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    if (hRgn == NULL)
        return TRUE;
    const int nKind = ::GetUpdateRgn(hWnd, hRgn, FALSE);
    ::DeleteObject(hRgn);
    return nKind != NULLREGION;
}

void ValidateAndPaintRows(HWND hWnd, const CRect& rectRows)
{
    ::RedrawWindow(hWnd, NULL, NULL, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
    if (!rectRows.IsRectEmpty())
        PaintRows(hWnd, rectRows);
}

CHiddenChange::CHiddenChange(HWND hWnd) : m_hWnd(hWnd), m_bActive(TRUE), m_bShown(FALSE)
{
    ::SendMessage(hWnd, WM_SETREDRAW, FALSE, 0);
}

void CHiddenChange::Hide()
{
    // WS_VISIBLE is taken away as WM_SETREDRAW's default processing does: the list box then
    // draws neither a focused list's selection and caret nor, when its redraw comes back on, the
    // scroll bar (about ten list repaints here).
    const LONG_PTR lStyle = ::GetWindowLongPtr(m_hWnd, GWL_STYLE);
    if (!m_bActive || (lStyle & WS_VISIBLE) == 0)
        return;
    m_bShown = TRUE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, lStyle & ~static_cast<LONG_PTR>(WS_VISIBLE));
}

BOOL CHiddenChange::Show()
{
    if (m_bActive && ::IsWindow(m_hWnd))
    {
        ::SendMessage(m_hWnd, WM_SETREDRAW, TRUE, 0);
        if (m_bShown)
            ::SetWindowLongPtr(m_hWnd, GWL_STYLE, ::GetWindowLongPtr(m_hWnd, GWL_STYLE) | WS_VISIBLE);
    }
    m_bActive = FALSE;
    return m_bShown;
}

}
