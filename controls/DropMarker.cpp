#include "DropMarker.h"
#include "Dpi.h"
#include <algorithm>

namespace
{
    // The marker's thickness at 96 DPI; it keeps its apparent size at other DPI.
    const int nMarkerWidth = 2;
}

CDropMarker::CDropMarker(CListBox& list)
    : m_list(list), m_nPosition(-1), m_bWanted(FALSE), m_bPainted(FALSE)
{
}

void CDropMarker::Show(int nPosition)
{
    // The list box repaints the old marker's rows exactly as it paints them anywhere (selection,
    // focus rectangle, the parent's brush, a disabled list); the paint that follows draws the
    // marker at its new place.
    Invalidate();
    m_nPosition = nPosition;
    m_bWanted = TRUE;
    CRect rectMarker;
    if (GetRect(m_nPosition, rectMarker))
        m_list.InvalidateRect(rectMarker, FALSE);
    m_list.UpdateWindow();
}

void CDropMarker::Hide()
{
    // Nothing is painted where no marker stood.
    Invalidate();
    m_bWanted = FALSE;
    m_list.UpdateWindow();
}

void CDropMarker::Invalidate()
{
    CRect rectMarker;
    if (m_bPainted && GetRect(m_nPosition, rectMarker))
        m_list.InvalidateRect(rectMarker, FALSE);
    m_bPainted = FALSE;
}

void CDropMarker::Paint(HDC hDC)
{
    CRect rectMarker;
    m_bPainted = m_bWanted && GetRect(m_nPosition, rectMarker);
    if (!m_bPainted)
        return;
    const int nSaved = ::SaveDC(hDC);
    const COLORREF crMarker = GetColor(hDC);
    // A solid fill of exactly the marker's rows.
    ::SetBkColor(hDC, crMarker);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rectMarker, NULL, 0, NULL);
    ::RestoreDC(hDC, nSaved);
}

void CDropMarker::Repaint()
{
    if (!m_bPainted)
        return;
    CClientDC dc(&m_list);
    Paint(dc);
}

int CDropMarker::ThicknessAt(UINT nDpi)
{
    return std::max(::MulDiv(nMarkerWidth, static_cast<int>(nDpi), static_cast<int>(Dpi::nBase)), 1);
}

int CDropMarker::GetThickness() const
{
    return ThicknessAt(Dpi::ForWindow(m_list.m_hWnd));
}

BOOL CDropMarker::GetRect(int nPosition, CRect& rectMarker) const
{
    // An item's marker covers its top rows; the end position's is centred on the last item's
    // bottom edge. At 96 DPI: the item's rows top and top + 1; the last item's bottom row and the
    // row below it. A position scrolled out of view has none.
    CRect rectClient;
    m_list.GetClientRect(rectClient);
    CRect rectItem;
    CPoint ptTest;
    const int nThickness = GetThickness();
    const int nCount = m_list.GetCount();
    int nTop = 0;
    if (nPosition == -1 && nCount == 0)
    {
        // An empty partner: the end position is its top edge.
        rectItem = rectClient;
        ptTest = rectClient.TopLeft();
        nTop = rectClient.top;
    }
    else if (nPosition == -1)
    {
        if (m_list.GetItemRect(nCount - 1, rectItem) == LB_ERR)
            return FALSE;
        ptTest = CPoint(0, rectItem.bottom);
        nTop = rectItem.bottom - nThickness / 2;
    }
    else
    {
        if (m_list.GetItemRect(nPosition, rectItem) == LB_ERR)
            return FALSE;
        ptTest = rectItem.TopLeft();
        nTop = rectItem.top;
    }
    if (!rectClient.PtInRect(ptTest))
        return FALSE;
    const CRect rectRows(rectItem.left, nTop, rectItem.right, nTop + nThickness);
    return ::IntersectRect(&rectMarker, &rectRows, &rectClient);
}

COLORREF CDropMarker::GetColor(HDC hDC) const
{
    // The colour the list's text is painted with: the parent may set it, as it does for the
    // list box, through WM_CTLCOLORLISTBOX; otherwise the scheme's window-text colour, black in
    // the standard scheme and light in dark high-contrast ones.
    const HWND hParent = ::GetParent(m_list.m_hWnd);
    if (hParent != NULL && ::SendMessageA(hParent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hDC),
                                          reinterpret_cast<LPARAM>(m_list.m_hWnd)) != 0)
        return ::GetTextColor(hDC);
    return ::GetSysColor(COLOR_WINDOWTEXT);
}
