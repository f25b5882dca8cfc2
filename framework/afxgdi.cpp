/*
 * Wraps GDI pens and device contexts in objects that either own their handle or borrow it. Owners
 * free the handle on destruction, taking it out with Detach first; borrowed wrappers come from
 * FromHandle and stay in two file-wide maps until AfxDeleteTempGdiObjects.
 */
#include "afxgdi.h"
#include "afxwnd.h"
#include "afximpl.h"

namespace
{
    // Sets the member directly because the map also stores NULL over a live handle before deleting
    // the wrapper, which Attach would assert on.
    CTempObjectMap<CPen, HGDIOBJ> g_tempPens(
        [](CPen* pPen, HGDIOBJ h) { pPen->m_hObject = h; });
    CTempObjectMap<CDC, HDC> g_tempDCs([](CDC* pDC, HDC h) { pDC->m_hDC = h; });
}

// Pointers obtained from FromHandle dangle after this call, so they must not be kept.
void AFXAPI AfxDeleteTempGdiObjects()
{
    g_tempPens.DeleteAll();
    g_tempDCs.DeleteAll();
}

// ---------------------------------------------------------------------------------------------
// CGdiObject, CPen

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    ASSERT(m_hObject == NULL);
    m_hObject = hObject;
    return hObject != NULL;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = NULL;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == NULL)
        return FALSE;
    // Detach empties the member first, so a second call or the destructor finds NULL and does
    // nothing.
    return ::DeleteObject(Detach());
}

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}

CPen* PASCAL CPen::FromHandle(HPEN hPen)
{
    return hPen != NULL ? g_tempPens.FromHandle(hPen) : NULL;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    ASSERT(m_hObject == NULL);
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

// ---------------------------------------------------------------------------------------------
// CDC, CClientDC

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CClientDC, CDC)

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    return hDC != NULL ? g_tempDCs.FromHandle(hDC) : NULL;
}

BOOL CDC::Attach(HDC hDC)
{
    ASSERT(m_hDC == NULL);
    m_hDC = hDC;
    return hDC != NULL;
}

HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    m_hDC = NULL;
    return hDC;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    ASSERT(m_hDC != NULL && pPen != NULL);
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen->GetSafeHandle())));
}

CPoint CDC::MoveTo(int x, int y)
{
    ASSERT(m_hDC != NULL);
    // Stays (0, 0) if MoveToEx fails.
    POINT point = { 0, 0 };
    ::MoveToEx(m_hDC, x, y, &point);
    return point;
}

BOOL CDC::LineTo(int x, int y)
{
    ASSERT(m_hDC != NULL);
    return ::LineTo(m_hDC, x, y);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    ASSERT(m_hDC != NULL);
    return ::GetPixel(m_hDC, x, y);
}

CClientDC::CClientDC(CWnd* pWnd)
    : m_hWnd(pWnd != NULL ? pWnd->GetSafeHwnd() : NULL)
{
    // A NULL window gives the screen's context. On a throw ~CClientDC does not run, and there is
    // nothing to release.
    if (!Attach(::GetDC(m_hWnd)))
        AfxThrowResourceException();
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
