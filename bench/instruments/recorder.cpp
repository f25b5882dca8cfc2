/*
 * Counts a window's messages by standing in front of its procedure: Install enters the object in a
 * table keyed by handle, and the static Proc looks it up there, counts, then forwards to the saved
 * procedure.
 */
#include "recorder.h"
#include "window_table.h"   // tests/support, with the pixel capture

namespace bench
{
    namespace
    {
        testing_support::WindowTable<CRecorder> g_recorders;
    }

    void CRecorder::Install(HWND hWnd)
    {
        // Entered before the procedure is swapped, so Proc can find the object from its first
        // message.
        g_recorders.Add(hWnd, this);
        m_pfnOld = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }

    LRESULT CALLBACK CRecorder::Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        CRecorder* pThis = g_recorders.Find(hWnd);
        const WNDPROC pfnOld = pThis->m_pfnOld;
        ++pThis->nMessages;
        if (nMsg == WM_PAINT)
            ++pThis->nPaint;
        else if (nMsg == WM_ERASEBKGND)
            ++pThis->nErase;
        else if (nMsg == WM_NCDESTROY)
        {
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
            g_recorders.Remove(hWnd);
        }
        return ::CallWindowProcA(pfnOld, hWnd, nMsg, wParam, lParam);
    }
}
