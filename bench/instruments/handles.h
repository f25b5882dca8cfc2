// What the process holds, counted from outside any variant: GDI objects, USER objects, kernel
// handles and memory. GetGuiResources answers 0 under Wine and GetProcessHandleCount does too, so
// the handles are counted by probing: every handle value of each kind's table is asked for its
// object (GetObjectType for GDI; IsWindow, IsMenu and GetCursorFrameInfo for USER;
// GetHandleInformation for kernel handles). Wine takes a handle whose upper word is 0 for the
// table entry of that index, whatever its generation, so one probe per entry finds every object.
#pragma once
#include <windows.h>

namespace bench
{
    struct Holdings
    {
        int nGdi = 0;
        int nGdiDc = 0, nGdiPen = 0, nGdiBrush = 0, nGdiFont = 0, nGdiBitmap = 0, nGdiRegion = 0;
        int nUserWindows = 0, nUserCursors = 0, nUserMenus = 0;
        int nKernel = 0;
        double dPrivateKb = 0;   // committed private memory (PagefileUsage)
        double dWorkingKb = 0;
        int User() const { return nUserWindows + nUserCursors + nUserMenus; }
    };

    Holdings CountHoldings();
}
