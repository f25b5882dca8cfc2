#include "DropMarker.h"
#include "Dpi.h"
#include "ListPaint.h"
#include <algorithm>

namespace
{
    // The marker's thickness at 96 DPI; it keeps its apparent size at other DPI.
    const int nMarkerWidth = 2;
    // Ternary raster operations: the destination AND the pattern, the destination OR the pattern.
    const DWORD ropDPa = 0x00A000C9;
    const DWORD ropDPo = 0x00FA0089;
}

CDropMarker::CDropMarker(CListBox& list, CCallOutChain& callOuts)
    : m_list(list), m_callOuts(callOuts), m_nPosition(-1), m_bWanted(FALSE), m_bPainted(FALSE), m_bDrops(TRUE), m_hbrDots(NULL),
      m_hbmDots(NULL), m_nDotSize(0), m_bSteady(FALSE), m_bKept(FALSE), m_hdcKept(NULL), m_hbmKept(NULL),
      m_hbmKeptOld(NULL)
{
    m_sizeKept.cx = m_sizeKept.cy = 0;
}

CDropMarker::~CDropMarker()
{
    FreeKept();
    if (m_hbrDots != NULL)
        ::DeleteObject(m_hbrDots);
    if (m_hbmDots != NULL)
        ::DeleteObject(m_hbmDots);
}

void CDropMarker::Show(int nPosition)
{
    CRect rectOld;
    const BOOL bOld = GetPaintedRect(rectOld);
    m_nPosition = nPosition;
    m_bWanted = TRUE;
    m_bPainted = FALSE;
    CCallOut callOut(m_callOuts, m_list);
    CClientDC dc(&m_list);
    if (bOld && !RestoreRows(dc, rectOld, callOut))
        return;
    Paint(dc);
    if (callOut.IsAlive() && m_bPainted)
        m_bSteady = TRUE;
}

void CDropMarker::Hide()
{
    // Nothing is painted where no marker stood.
    CRect rectOld;
    const BOOL bOld = GetPaintedRect(rectOld);
    m_bWanted = FALSE;
    m_bPainted = FALSE;
    if (bOld)
    {
        CCallOut callOut(m_callOuts, m_list);
        CClientDC dc(&m_list);
        if (!RestoreRows(dc, rectOld, callOut))
            return;
    }
    FreeKept();
}

void CDropMarker::SetDrops(BOOL bDrops)
{
    if (bDrops == m_bDrops)
        return;
    m_bDrops = bDrops;
    CRect rectMarker;
    if (!GetPaintedRect(rectMarker))
        return;
    // The solid line covers every dot; the dots need the list's own paint between them.
    CCallOut callOut(m_callOuts, m_list);
    CClientDC dc(&m_list);
    if (!bDrops && !RestoreRows(dc, rectMarker, callOut))
        return;
    Paint(dc);
}

BOOL CDropMarker::IsPaintNeutral(UINT message)
{
    switch (message)
    {
    case WM_NULL:
    case WM_MOUSEMOVE:
    case WM_SETCURSOR:
    case WM_NCHITTEST:
    case WM_GETDLGCODE:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case WM_GETFONT:
    case WM_GETOBJECT:
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PRINT:
    case WM_PRINTCLIENT:
    case LB_GETCOUNT:
    case LB_GETTOPINDEX:
    case LB_GETITEMRECT:
    case LB_ITEMFROMPOINT:
    case LB_GETCURSEL:
    case LB_GETCARETINDEX:
    case LB_GETANCHORINDEX:
    case LB_GETSEL:
    case LB_GETSELCOUNT:
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
    case LB_GETITEMDATA:
    case LB_GETITEMHEIGHT:
    case LB_GETHORIZONTALEXTENT:
    case LB_GETLOCALE:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return TRUE;
    }
    return FALSE;
}

BOOL CDropMarker::RestoreRows(HDC hDC, const CRect& rectRows, const CCallOut& callOut)
{
    if (!m_bKept && m_bSteady)
    {
        // The list has not changed since the marker was drawn: it will not, probably, before the
        // next move either. Its paint of the whole client area is kept from here on.
        CRect rectClient;
        m_list.GetClientRect(rectClient);
        const SIZE sizeClient = { rectClient.Width(), rectClient.Height() };
        if (m_hdcKept == NULL || sizeClient.cx != m_sizeKept.cx || sizeClient.cy != m_sizeKept.cy)
        {
            FreeKept();
            m_hdcKept = ::CreateCompatibleDC(hDC);
            m_hbmKept = m_hdcKept != NULL ? ::CreateCompatibleBitmap(hDC, sizeClient.cx, sizeClient.cy) : NULL;
            if (m_hbmKept != NULL)
                m_hbmKeptOld = ::SelectObject(m_hdcKept, m_hbmKept);
            m_sizeKept = sizeClient;
        }
        if (m_hbmKept != NULL)
        {
            ::SendMessage(m_list.m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(m_hdcKept),
                          PRF_CLIENT | PRF_ERASEBKGND);
            if (!callOut.IsAlive())
                return FALSE;
            // The paint may have told the parent something that changed the list.
            m_bKept = m_bSteady;
        }
    }
    if (!m_bKept)
        return PaintListRows(hDC, rectRows, callOut);
    ::BitBlt(hDC, rectRows.left, rectRows.top, rectRows.Width(), rectRows.Height(), m_hdcKept, rectRows.left,
             rectRows.top, SRCCOPY);
    return TRUE;
}

void CDropMarker::FreeKept()
{
    m_bKept = FALSE;
    m_bSteady = FALSE;
    if (m_hdcKept != NULL && m_hbmKeptOld != NULL)
        ::SelectObject(m_hdcKept, m_hbmKeptOld);
    if (m_hbmKept != NULL)
        ::DeleteObject(m_hbmKept);
    if (m_hdcKept != NULL)
        ::DeleteDC(m_hdcKept);
    m_hdcKept = NULL;
    m_hbmKept = NULL;
    m_hbmKeptOld = NULL;
}

BOOL CDropMarker::PaintListRows(HDC hDC, const CRect& rectRows, const CCallOut& callOut)
{
    ListPaint::PrintRows(m_list.m_hWnd, hDC, rectRows);
    return callOut.IsAlive();
}

void CDropMarker::Paint(HDC hDC)
{
    CRect rectMarker;
    m_bPainted = m_bWanted && GetRect(m_nPosition, rectMarker);
    if (!m_bPainted)
        return;
    const int nSaved = ::SaveDC(hDC);
    CCallOut callOut(m_callOuts, m_list);
    const COLORREF crMarker = GetColor(hDC);
    if (!callOut.IsAlive())
        return;
    if (m_bDrops)
    {
        // A solid fill of exactly the marker's rows.
        ::SetBkColor(hDC, crMarker);
        ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rectMarker, NULL, 0, NULL);
    }
    else
    {
        // Dots as wide as the line is thick, one dot apart, counted from the list's left edge; the
        // list's own paint shows between them. The pattern's 0 bits (the dots) take the text
        // colour, its 1 bits the background colour: first the dots are masked to black, then
        // their colour goes in, and the pixels between them stay as they were.
        HBRUSH hbrDots = DotsBrush(GetThickness());
        if (hbrDots != NULL)
        {
            const int cx = rectMarker.Width();
            const int cy = rectMarker.Height();
            ::SetBrushOrgEx(hDC, 0, 0, NULL);
            ::SelectObject(hDC, hbrDots);
            ::SetTextColor(hDC, RGB(0, 0, 0));
            ::SetBkColor(hDC, RGB(255, 255, 255));
            ::PatBlt(hDC, rectMarker.left, rectMarker.top, cx, cy, ropDPa);
            ::SetTextColor(hDC, crMarker);
            ::SetBkColor(hDC, RGB(0, 0, 0));
            ::PatBlt(hDC, rectMarker.left, rectMarker.top, cx, cy, ropDPo);
        }
    }
    ::RestoreDC(hDC, nSaved);
}

HBRUSH CDropMarker::DotsBrush(int nSize)
{
    nSize = std::min(std::max(nSize, 1), 32);
    if (m_hbrDots != NULL && m_nDotSize == nSize)
        return m_hbrDots;
    if (m_hbrDots != NULL)
        ::DeleteObject(m_hbrDots);
    if (m_hbmDots != NULL)
        ::DeleteObject(m_hbmDots);
    // One row of a dot and a gap, 0 bits then 1 bits, the leftmost pixel in the highest bit; a
    // monochrome bitmap's rows are padded to whole 16-bit words.
    BYTE abRow[8] = { 0 };
    for (int x = nSize; x < 2 * nSize; ++x)
        abRow[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    m_hbmDots = ::CreateBitmap(2 * nSize, 1, 1, 1, abRow);
    m_hbrDots = m_hbmDots != NULL ? ::CreatePatternBrush(m_hbmDots) : NULL;
    m_nDotSize = nSize;
    return m_hbrDots;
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
