// The clocks the benchmark programs share: wall time from the performance counter, and the
// calling thread's CPU time fine enough for a single mouse move.
#pragma once
#include <windows.h>

namespace bench
{
    // Wall time from the performance counter, in microseconds.
    inline double NowUs()
    {
        static const double dTicksPerUs = [] {
            LARGE_INTEGER frequency;
            ::QueryPerformanceFrequency(&frequency);
            return static_cast<double>(frequency.QuadPart) / 1e6;
        }();
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart) / dTicksPerUs;
    }

    // CPU time of this thread (user + kernel) from GetThreadTimes, in microseconds.
    double ThreadTimesUs();
    // The smallest step by which GetThreadTimes advances, seen over a busy loop of 100 ms.
    double ThreadTimesStepUs();

    // The thread's CPU time with a resolution fit for single operations. Under Wine,
    // GetThreadTimes advances in 10 ms steps, too coarse for a mouse move; the thread is a
    // Linux thread, and its scheduler clock (/proc/PID/task/PID/schedstat, nanoseconds) is
    // readable through Wine's Z: drive. The process is found by its name and by a token that
    // bench/run puts into its environment. Without it, GetThreadTimes is used.
    class CThreadClock
    {
    public:
        bool Open();
        bool Precise() const { return m_hStat != INVALID_HANDLE_VALUE; }
        // What one reading cost the thread when the clock was opened: shown, not taken off. It
        // moves between levels (12, 18, 24 µs) within one process, so the meter takes the cost
        // of reading off with its null operation, measured again all through the run.
        double OverheadUs() const { return m_dOverheadUs; }
        double Read() { return Precise() ? ReadSchedUs() : ThreadTimesUs(); }
        // CPU time between two readings, the readings' own cost included.
        double Between(double dFrom, double dTo) const;

    private:
        // The thread's time on the CPU; its time waiting for one into pdWaitUs.
        double ReadSchedUs(double* pdWaitUs = NULL);

        HANDLE m_hStat = INVALID_HANDLE_VALUE;
        double m_dOverheadUs = 0;
    };

    // The one clock of the process, opened by main().
    CThreadClock& CpuClock();
}
