// Classes in this file: CPoint, CRect. Thin value types over POINT and RECT; rectangle tests
// are the platform's, half-open (the right and bottom edges are outside).
#pragma once
#include "afxdefs.h"

class CPoint : public tagPOINT
{
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int initX, int initY) { x = initX; y = initY; }
    // cppcheck-suppress noExplicitConstructor ; a POINT converts to a CPoint wherever one is taken
    CPoint(POINT initPt) { x = initPt.x; y = initPt.y; }

    void Offset(int xOffset, int yOffset) { x += xOffset; y += yOffset; }
    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
};

class CRect : public tagRECT
{
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    // cppcheck-suppress noExplicitConstructor ; a RECT converts to a CRect wherever one is taken
    CRect(const RECT& srcRect) { ::CopyRect(this, &srcRect); }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
    void OffsetRect(int x, int y) { ::OffsetRect(this, x, y); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
};
