/*
 * Moves the system cursor through SendInput and then clears the messages this causes from the
 * calling thread's queue, so that they do not reach the windows. Settle waits for the input to
 * arrive, while DrainInput takes only what is already there.
 */
#include "input.h"
#include "clock.h"

namespace bench
{
    int g_nUnsettled = 0;

    void MoveRealCursor(POINT ptScreen, DWORD dwButton)
    {
        const int cx = ::GetSystemMetrics(SM_CXSCREEN);
        const int cy = ::GetSystemMetrics(SM_CYSCREEN);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        // Absolute coordinates divide the screen into 65536 steps, and rounding up keeps the pixel
        // when they are converted back. For x = 100 on a width of 1920 this gives 3414, which maps
        // to 100.02; 3413 would map to 99.99, one pixel short.
        input.mi.dx = (ptScreen.x * 65536 + cx - 1) / cx;
        input.mi.dy = (ptScreen.y * 65536 + cy - 1) / cy;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | dwButton;
        ::SendInput(1, &input, sizeof(INPUT));
    }

    namespace
    {
        // Whether Settle and DrainInput take a message off the queue undelivered.
        bool IsWithheld(const MSG& msg, HWND hList)
        {
            return (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) || (msg.message == WM_TIMER && msg.hwnd == hList);
        }
    }

    void DrainInput(HWND hList)
    {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            if (IsWithheld(msg, hList))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    bool Settle(HWND hList, POINT ptScreen)
    {
        const double dStart = NowUs();
        double dLast = dStart;
        bool bSeen = false;
        for (;;)
        {
            MSG msg;
            if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            {
                // Any message restarts the quiet period, delivered or not.
                dLast = NowUs();
                if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
                {
                    // Stays set once the point was seen, even if later mouse messages carry
                    // another position.
                    bSeen = bSeen || (msg.pt.x == ptScreen.x && msg.pt.y == ptScreen.y);
                    continue;
                }
                if (msg.message == WM_TIMER && msg.hwnd == hList)
                    continue;
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
                continue;
            }
            const double dNow = NowUs();
            if (bSeen && dNow - dLast >= 2000)
                return true;
            // Reached only with the queue empty; it also ends a wait whose point arrived but whose
            // queue never stayed quiet.
            if (dNow - dStart > 100000)
            {
                ++g_nUnsettled;
                return false;
            }
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
        }
    }
}
