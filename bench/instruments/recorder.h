// A recorder subclassed under a window: it counts the paint messages that reach the window's
// own procedure, and every message. It does nothing else, so it costs each variant the same.
#pragma once
#include <windows.h>

namespace bench
{
    class CRecorder
    {
    public:
        int nPaint = 0;
        int nErase = 0;
        long nMessages = 0;

        // Installs it on a window; it removes itself when the window is destroyed.
        void Install(HWND hWnd);

    private:
        static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

        WNDPROC m_pfnOld = NULL;
    };
}
