#include "Dpi.h"

namespace
{
    typedef UINT(WINAPI* PFNGETDPIFORWINDOW)(HWND);
    typedef int(WINAPI* PFNGETSYSTEMMETRICSFORDPI)(int, UINT);

    FARPROC UserProc(LPCSTR lpszName)
    {
        const HMODULE hUser = ::GetModuleHandleA("user32.dll");
        return hUser != NULL ? ::GetProcAddress(hUser, lpszName) : NULL;
    }

    // Looked up once: user32 stays loaded for the life of the process.
    PFNGETDPIFORWINDOW GetDpiForWindowProc()
    {
        static const PFNGETDPIFORWINDOW pfn =
            reinterpret_cast<PFNGETDPIFORWINDOW>(reinterpret_cast<void*>(UserProc("GetDpiForWindow")));
        return pfn;
    }

    PFNGETSYSTEMMETRICSFORDPI GetSystemMetricsForDpiProc()
    {
        static const PFNGETSYSTEMMETRICSFORDPI pfn =
            reinterpret_cast<PFNGETSYSTEMMETRICSFORDPI>(reinterpret_cast<void*>(UserProc("GetSystemMetricsForDpi")));
        return pfn;
    }

    int DragMetric(int nIndex, UINT nDpi)
    {
        const PFNGETSYSTEMMETRICSFORDPI pfn = GetSystemMetricsForDpiProc();
        if (nDpi == Dpi::nBase || nDpi == 0 || pfn == NULL)
            return ::GetSystemMetrics(nIndex);
        // Quirk: Wine's GetSystemMetricsForDpi answers SM_CXDRAG and SM_CYDRAG unscaled, the
        // same at every DPI (its icon metrics do scale). An answer equal to the one for 96 DPI
        // is scaled here.
        const int nAtDpi = pfn(nIndex, nDpi);
        const int nAtBase = pfn(nIndex, Dpi::nBase);
        return nAtDpi != nAtBase ? nAtDpi : ::MulDiv(nAtBase, static_cast<int>(nDpi), static_cast<int>(Dpi::nBase));
    }
}

namespace Dpi
{

UINT ForWindow(HWND hWnd)
{
    UINT nDpi = 0;
    const PFNGETDPIFORWINDOW pfn = GetDpiForWindowProc();
    if (pfn != NULL)
        nDpi = pfn(hWnd);
    if (nDpi == 0)
    {
        const HDC hDC = ::GetDC(hWnd);
        nDpi = static_cast<UINT>(::GetDeviceCaps(hDC, LOGPIXELSY));
        ::ReleaseDC(hWnd, hDC);
    }
    return nDpi;
}

SIZE DragSize(HWND hWnd)
{
    const UINT nDpi = ForWindow(hWnd);
    const SIZE sizeDrag = { DragMetric(SM_CXDRAG, nDpi), DragMetric(SM_CYDRAG, nDpi) };
    return sizeDrag;
}

}
