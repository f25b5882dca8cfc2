// The floor: the least a list box subclassed for reordering can do and still show exactly what
// a fresh paint shows. The marker saved under: the two rows it covers are copied from the screen
// before it is drawn and put back when it moves, and it moves only when the drop position
// changes. The drop without bookkeeping: the list hidden (its style, no message), the item
// inserted, the original deleted, the copy selected, the list shown again and validated, and the
// rows from the old place to the new painted by the list box into its own DC, clipped to them;
// the capture let go and the parent told of the selection change, as the other lists do. No
// auto-scroll, no notifications of its own, nothing checked that the gesture does not need.
#pragma once
#include <windows.h>

namespace bench
{
    class CFloorList
    {
    public:
        void Attach(HWND hWnd);

    private:
        static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
        LRESULT Default(UINT nMsg, WPARAM wParam, LPARAM lParam);
        LRESULT Handle(UINT nMsg, WPARAM wParam, LPARAM lParam);
        int ItemAt(POINT pt, bool* pbInClient) const;
        // The marker's top row for a drop position (in front of nDrop; -1 after the last item).
        int MarkerTop(int nDrop) const;
        // Puts back what the marker covers, then saves and covers the rows for the new position
        // (none where the position is the dragged item's own).
        void MoveMarker(int nDrop);
        void RestoreMarker(HDC hdc);
        void Drop(int nFrom, int nTo);

        HWND m_hWnd = NULL;
        WNDPROC m_pfnOld = NULL;
        int m_nDrag = -1;
        int m_nDrop = -1;
        bool m_bDragging = false;
        // The rows under the marker, kept from the screen (m_bSaved), and the tools, made once
        // and freed with the window.
        HDC m_hdcSave = NULL;
        HBITMAP m_hbmSave = NULL;
        HGDIOBJ m_hbmOld = NULL;
        HBRUSH m_hbrMarker = NULL;
        bool m_bSaved = false;
        int m_nSavedTop = 0;
        int m_nWidth = 0;
    };
}
