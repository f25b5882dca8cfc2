/*
 * Runs the calling thread's message queue, with a filter before each delivery and an observer
 * after it. The timed forms alternate waiting with Pump until a deadline on the NowUs clock.
 */
#include "pump.h"
#include "clock.h"

namespace bench
{
    std::function<bool(const MSG&)> g_pumpFilter;
    std::function<void()> g_pumpObserver;

    void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            // A filtered message skips the observer as well.
            if (g_pumpFilter && g_pumpFilter(msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
            if (g_pumpObserver)
                g_pumpObserver();
        }
    }

    void PumpUntil(double dUntilUs)
    {
        Pump();
        // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): the clock read afresh each time, nothing counted
        for (double dNow = NowUs(); dNow < dUntilUs; dNow = NowUs())
        {
            // Whole milliseconds, rounded down but at least 1: with 0.4 ms left, a timeout of 0
            // would spin.
            const DWORD dwWait = static_cast<DWORD>((dUntilUs - dNow) / 1000);
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, dwWait > 0 ? dwWait : 1, QS_ALLINPUT);
            Pump();
        }
    }

    void PumpFor(double dMs)
    {
        PumpUntil(NowUs() + dMs * 1000);
    }
}
