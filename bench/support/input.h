// Real pointer input: the system cursor moved and the button pressed with SendInput.
#pragma once
#include <windows.h>

namespace bench
{
    // Moves the real cursor to a screen point; dwButton adds MOUSEEVENTF_LEFTDOWN or _LEFTUP.
    void MoveRealCursor(POINT ptScreen, DWORD dwButton = 0);

    // Takes the real input's mouse messages off the queue until one carries the point and the
    // queue has been quiet for 2 ms (at most 100 ms). The list's timer ticks go too (the drag
    // list's own 200 ms tick would otherwise land in a timed operation); other messages are
    // delivered. Returns false if the input never arrived.
    bool Settle(HWND hList, POINT ptScreen);

    // Takes the real input's mouse messages and the list's timer ticks off the queue as Settle
    // does, and delivers the other messages waiting; does not wait.
    void DrainInput(HWND hList);

    // How many Settle calls gave up.
    extern int g_nUnsettled;
}
