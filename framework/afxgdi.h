// Classes in this file: CGdiObject, CPen, CDC, CClientDC.
// CPen owns its pen and deletes it; CClientDC owns a client-area device context and releases it
// on every path out of the scope that holds it, exceptions included.
#pragma once
#include "afxobj.h"
#include "afxgeom.h"

class CWnd;

class CGdiObject : public CObject
{
    DECLARE_DYNAMIC(CGdiObject)
public:
    HGDIOBJ m_hObject;

    CGdiObject() : m_hObject(NULL) {}
    virtual ~CGdiObject();

    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // A temporary wrapper for a pen no permanent object owns.
    static CPen* PASCAL FromHandle(HPEN hPen);
    // Creates the pen; throws CResourceException when the system has no room for it.
    CPen(int nPenStyle, int nWidth, COLORREF crColor);

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CDC : public CObject
{
    DECLARE_DYNAMIC(CDC)
public:
    HDC m_hDC;

    CDC() : m_hDC(NULL) {}

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // A temporary wrapper for a device context no permanent object holds.
    static CDC* PASCAL FromHandle(HDC hDC);

    BOOL Attach(HDC hDC);
    HDC Detach();

    // Selects the pen and returns the one it replaced (a temporary object), to be put back
    // before pPen is destroyed.
    CPen* SelectObject(CPen* pPen);
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    COLORREF GetPixel(int x, int y) const;
};

class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    // Takes the client-area device context of pWnd; throws CResourceException when none can
    // be had.
    explicit CClientDC(CWnd* pWnd);
    virtual ~CClientDC();

protected:
    HWND m_hWnd;
};
