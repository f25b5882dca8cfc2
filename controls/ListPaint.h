// ListPaint: the ways of painting a list box that the platform leaves to its callers, in one
// place. The list box's WM_PAINT paints every visible row whatever its update region, so a row
// invalidated costs a whole repaint; WM_PRINTCLIENT runs the same paint of the list's current
// state (selection, focus rectangle, the parent's colours, a disabled list) into the DC it is
// given, and clipped to some rows puts there exactly what a fresh paint would. A change of the
// items made while the window is marked hidden draws nothing on the screen: neither the
// selection and caret the list box paints straight onto the screen, nor the scroll bar that its
// redraw switch redraws when it comes back on. Used by the drop marker and by the moves.
//
// Every paint may run the parent's code (WM_CTLCOLORLISTBOX; an owner-drawn list's WM_DRAWITEM),
// which may end the window: the callers check what they hold afterwards.
#pragma once
#include "afxwin.h"

namespace ListPaint
{
    // The list box paints the rows of rectRows again into hDC, a DC of its client area.
    void PrintRows(HWND hWnd, HDC hDC, const CRect& rectRows);
    // The same through a DC of its own, straight onto the screen.
    void PaintRows(HWND hWnd, const CRect& rectRows);
    // Whether the window still owes a paint of its client area: its update region is not empty.
    // The region is one call to the window manager under Wine, its bounds (GetUpdateRect) two.
    // A region that cannot be had counts as owed.
    BOOL IsPaintOwed(HWND hWnd);
    // After a change made hidden: the window is validated, without its frame (which its return
    // to view would have it paint, the scroll bar included), and the rows of rectRows painted.
    void ValidateAndPaintRows(HWND hWnd, const CRect& rectRows);

    // A change of the list made with its redraw off, from the start, and from Hide() on with
    // the window marked hidden (while the parent's code may run, during the edits themselves,
    // the list stays visible to it). Show(), or the end of the object, puts both back; it says
    // whether the window was shown.
    class CHiddenChange
    {
    public:
        explicit CHiddenChange(HWND hWnd);
        ~CHiddenChange() { Show(); }
        void Hide();
        BOOL Show();

    private:
        HWND m_hWnd;
        BOOL m_bActive;   // redraw is off until Show()
        BOOL m_bShown;    // Hide() took WS_VISIBLE away

        CHiddenChange(const CHiddenChange&);
        CHiddenChange& operator=(const CHiddenChange&);
    };
}
