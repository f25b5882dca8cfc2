// The naive list: a subclassed list box that repaints itself whole on every move of a drag and
// paints its marker (the same two-pixel line as the control's) after the list box's own
// painting. No auto-scroll. Attached with bOnChange, it repaints only on the moves that change
// the drop position: the sensible way to draw a marker by repainting.
#pragma once
#include <windows.h>

namespace bench
{
    class CNaiveList
    {
    public:
        void Attach(HWND hWnd, bool bOnChange = false);

    private:
        static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
        LRESULT Default(UINT nMsg, WPARAM wParam, LPARAM lParam);
        LRESULT Handle(UINT nMsg, WPARAM wParam, LPARAM lParam);
        int ItemAt(POINT pt, bool* pbInClient) const;
        void PaintMarker();

        HWND m_hWnd = NULL;
        WNDPROC m_pfnOld = NULL;
        int m_nDrag = -1;
        int m_nDrop = -1;
        bool m_bDragging = false;
        bool m_bOnChange = false;
    };
}
