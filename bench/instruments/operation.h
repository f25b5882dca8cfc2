// One timed operation of a gesture. Every variant is driven the same way: the real cursor is
// first moved to the point with SendInput, its own mouse messages are taken off the queue
// undelivered, and the bench waits until the real cursor stands at the point (the drag list
// reads the position from the real cursor, not from lParam, and after SendInput the cursor can
// hold the previous point for a moment); then the one mouse message is sent to the list at the
// point and the queue is pumped. Only the sent message and the pumping after it are timed, by
// the meter (wall time, and the CPU time of the thread, the wineserver and the X server), with
// the paint messages the recorders count.
#pragma once
#include "../support/meter.h"
#include "../variants/host.h"
#include <vector>

namespace bench
{
    struct OpResult
    {
        Cost cost;
        int nPaint = 0;
        int nErase = 0;
        int nDialogPaint = 0;
        int nDialogErase = 0;
    };

    // The message goes to hList (the host's list by default) with ptClient in its coordinates.
    OpResult Op(Host& host, UINT nMsg, POINT ptClient, HWND hList = NULL);

    // Moves the real cursor to a point of hList's client area and waits until it stands there.
    void PlaceRealCursor(HWND hList, POINT ptClient, DWORD dwButton = 0);

    // The real cursor must read the point this long before the operation, and is waited for
    // at most so long.
    const double dCursorStandsUs = 2000;
    const double dCursorWaitUs = 200000;
    // How many operations found the real cursor elsewhere after the longest wait.
    extern int g_nCursorLate;

    // A capture of a window's client area, as on the screen.
    struct Snapshot
    {
        int width = 0;
        int height = 0;
        std::vector<DWORD> pixels;
        DWORD At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    };
    Snapshot Capture(HWND hWnd);
    // Differing pixels, in the whole capture and within rcPart.
    void CountDifferences(const Snapshot& a, const Snapshot& b, const RECT& rcPart, int* pnAll, int* pnPart);

    // Where a list's drop indicator stands in a capture of the dialog: the control's and the
    // naive list's marker is a run of rows of the marker's colour across the list's client area;
    // the drag list's insert icon is whatever differs, left of the list, from a capture without
    // it. Rows in the list's client coordinates.
    struct Indicator
    {
        bool bFound = false;
        int nTop = 0;
        int nRows = 0;
    };
    Indicator FindMarker(const Snapshot& shot, HWND hDlg, HWND hList, DWORD dwColor);
    Indicator FindInsertIcon(const Snapshot& shot, const Snapshot& reference, HWND hDlg, HWND hList);
}
