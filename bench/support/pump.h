// The benchmark's message loop: the queue pumped in the same thread as every variant's window.
#pragma once
#include <windows.h>
#include <functional>

namespace bench
{
    // Takes a message off the queue undelivered when it returns true.
    extern std::function<bool(const MSG&)> g_pumpFilter;
    // Called after every message delivered: watching from outside, between messages, never
    // inside a variant's handling of one.
    extern std::function<void()> g_pumpObserver;

    // Delivers every waiting message.
    void Pump();
    // Pumps for a while, waking for every message.
    void PumpFor(double dMs);
    // Pumps until the time given (performance counter, us), waking for every message.
    void PumpUntil(double dUntilUs);
}
