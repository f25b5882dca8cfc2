// The DPI a list is shown at, and the system's drag rectangle at that DPI. The per-window calls
// (GetDpiForWindow, GetSystemMetricsForDpi) are looked up at run time: not every system has
// them. Used by the control (the drag rectangle) and the drop marker (its thickness).
#pragma once
#include "afxwin.h"

namespace Dpi
{
    // The DPI the layout of 96 is scaled from.
    const UINT nBase = 96;

    // The DPI the platform gives this window where it can say (per-monitor awareness); else the
    // DPI of the window's DC.
    UINT ForWindow(HWND hWnd);

    // How far a move may go from a press, on either side, and stay a click (SM_CXDRAG,
    // SM_CYDRAG) at the window's DPI; the plain metrics at 96 DPI or where the system has no
    // metrics by DPI.
    SIZE DragSize(HWND hWnd);
}
