/*
 * Probes three ranges of handle values in turn, tallies the hits in one Holdings, and finishes
 * with the process's memory figures. Nothing is kept between calls, so two results can be
 * subtracted to see what was gained or lost in between.
 */
#include "handles.h"
#include <psapi.h>

namespace bench
{
    namespace
    {
        // Wine's USER handles are even numbers from 0x20 up, its kernel handles multiples of 4.
        const UINT_PTR nFirstUserHandle = 0x20;
        const UINT_PTR nUserEntries = 8192;
        const UINT_PTR nKernelHandles = 16384;

        typedef HCURSOR(WINAPI* CursorFrameInfoProc)(HCURSOR, DWORD, DWORD, DWORD*, DWORD*);
    }

    Holdings CountHoldings()
    {
        Holdings h;
        for (UINT_PTR n = 1; n < 0x10000; ++n)
        {
            switch (::GetObjectType(reinterpret_cast<HGDIOBJ>(n)))
            {
            // No object has this value: the continue goes on with the outer loop and skips the
            // total below.
            case 0: continue;
            case OBJ_DC: case OBJ_MEMDC: case OBJ_METADC: case OBJ_ENHMETADC: ++h.nGdiDc; break;
            case OBJ_PEN: case OBJ_EXTPEN: ++h.nGdiPen; break;
            case OBJ_BRUSH: ++h.nGdiBrush; break;
            case OBJ_FONT: ++h.nGdiFont; break;
            case OBJ_BITMAP: ++h.nGdiBitmap; break;
            case OBJ_REGION: ++h.nGdiRegion; break;
            // Other kinds still reach the total, so nGdi can exceed the sum of the separate
            // counts.
            default: break;
            }
            ++h.nGdi;
        }
        // Looked up at run time; if user32 does not export it, the cursor count stays 0.
        const CursorFrameInfoProc pfnFrameInfo = reinterpret_cast<CursorFrameInfoProc>(
            reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "GetCursorFrameInfo")));
        const DWORD dwProcess = ::GetCurrentProcessId();
        for (UINT_PTR n = 0; n < nUserEntries; ++n)
        {
            // Steps through the even values: n = 0 gives 0x20, n = 1 gives 0x22, and the last
            // entry gives 0x401E.
            const UINT_PTR nHandle = nFirstUserHandle + 2 * n;
            const HWND hWnd = reinterpret_cast<HWND>(nHandle);
            if (::IsWindow(hWnd))
            {
                DWORD dwOwner = 0;
                ::GetWindowThreadProcessId(hWnd, &dwOwner);
                // IsWindow also accepts windows of other processes, so the owner decides whether
                // this one counts.
                h.nUserWindows += dwOwner == dwProcess;
            }
            if (::IsMenu(reinterpret_cast<HMENU>(nHandle)))
                ++h.nUserMenus;
            DWORD dwRate = 0, dwSteps = 0;
            if (pfnFrameInfo != NULL && pfnFrameInfo(reinterpret_cast<HCURSOR>(nHandle), 0, 0, &dwRate, &dwSteps) != NULL)
                ++h.nUserCursors;
        }
        for (UINT_PTR n = 1; n <= nKernelHandles; ++n)
        {
            DWORD dwFlags = 0;
            // The call succeeds for an open handle, and the comparison adds 1 or 0.
            h.nKernel += ::GetHandleInformation(reinterpret_cast<HANDLE>(n * 4), &dwFlags) != FALSE;
        }
        PROCESS_MEMORY_COUNTERS pmc = {};
        pmc.cb = sizeof(pmc);
        // If the query fails, both memory figures keep their initial 0.
        if (::GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof(pmc)))
        {
            h.dPrivateKb = static_cast<double>(pmc.PagefileUsage) / 1024.0;
            h.dWorkingKb = static_cast<double>(pmc.WorkingSetSize) / 1024.0;
        }
        return h;
    }
}
