// The list's scrolling watched from outside: after every message the queue delivers, and after
// every message the benchmark sends the list itself, the top index is read; each change is a
// step, with its time and its size in items. No variant's handling of a message is touched, so
// the control and the drag list are watched alike.
#pragma once
#include <windows.h>
#include <vector>

namespace bench
{
    struct ScrollStep
    {
        double dTimeUs;
        int nTop;   // the top index after the step
    };

    class CScrollWatch
    {
    public:
        // Starts watching (through the pump's observer) from the list's present top index.
        void Start(HWND hList);
        void Stop();
        // Reads the top index now: after a message sent to the list rather than delivered by
        // the queue (a step taken inside it is seen at once, not at the next message queued,
        // which may never come).
        void Look();

        // The steps seen since Start.
        const std::vector<ScrollStep>& Steps() const { return m_steps; }
        // Items a second from the first step seen to the last; 0 with fewer than two steps.
        double ItemsPerSecond() const;
        // Intervals between steps (ms) and items per step.
        std::vector<double> IntervalsMs() const;
        std::vector<double> ItemsPerStep() const;
        // The time from the first step to the last (ms) and the items scrolled in it.
        double SpanMs() const;
        int Items() const;

    private:
        HWND m_hList = NULL;
        int m_nTop = 0;
        std::vector<ScrollStep> m_steps;
    };
}
