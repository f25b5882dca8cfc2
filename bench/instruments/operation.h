// One timed operation of a gesture. Every variant is driven the same way: the real cursor is
// first moved to the point with SendInput and its own mouse messages are taken off the queue
// undelivered (the drag list reads the position from the real cursor, not from lParam, so the
// cursor must be there); then the one mouse message is sent to the list at the point and the
// queue is pumped. Only the sent message and the pumping after it are timed: wall time by the
// performance counter, CPU time by the thread's scheduler clock, paint messages by the
// recorders, and optionally the pixels changed on screen (captures before and after).
#pragma once
#include "../variants/host.h"

namespace bench
{
    struct OpResult
    {
        double wallUs = 0;
        double cpuUs = 0;
        int nPaint = 0;
        int nErase = 0;
        int nDialogPaint = 0;
        int nDialogErase = 0;
        int nPixelsList = -1;     // in the list's window; -1: not captured
        int nPixelsDialog = -1;   // in the whole dialog
    };

    OpResult Op(Host& host, UINT nMsg, POINT ptClient, bool bCapture = false);
}
