// Auto-scroll in real time. During a drag of the control the pointer is held n item heights
// below the list (band n), moved to and fro inside one band, or moved to and fro across two
// bands; the list's scrolling is watched from outside (its top index after every message the
// queue delivers and after every move sent) and gives the rate in items a second, the period
// between steps and the items per step. Beside them: the law (controls/AutoScrollLaw.h, whose
// figures for every band measured are written out with the results), a plain window's SetTimer
// of the band's period with one item per tick (what a list stepping once per timer tick would
// scroll; each band measured next to its timer), the platform's timer floor (SetTimer of 1 ms),
// and the drag list's own auto-scroll.
#include "sections.h"
#include "AutoScrollLaw.h"
#include "../instruments/operation.h"
#include "../instruments/scroll_watch.h"
#include "../support/clock.h"
#include "../support/output.h"
#include "../support/pump.h"
#include <algorithm>
#include <string>
#include <vector>

namespace bench
{
    namespace
    {
        const int nRateItems = 30000;
        const double dShortestMs = 1500;
        const double dPeriodsAtLeast = 12;
        const double dDragListMs = 6000;

        // A band's rate counts as keeping the law within this share of it.
        const double dLawTolerance = 0.10;

        int PeriodOfBand(int nBand) { return AutoScrollPeriod(nBand); }
        // At least dShortestMs, and at least dPeriodsAtLeast periods.
        double DurationOfBand(int nBand) { return std::max(dShortestMs, dPeriodsAtLeast * PeriodOfBand(nBand)); }

        void RowWatch(const std::string& strSection, const std::string& strSubject, const CScrollWatch& watch)
        {
            Row(strSection, strSubject, "items_per_s", watch.ItemsPerSecond());
            Row(strSection, strSubject, "items", watch.Items());
            Row(strSection, strSubject, "span_ms", watch.SpanMs());
            Row(strSection, strSubject, "steps", static_cast<double>(watch.Steps().size()));
            RowSample(strSection, strSubject, "interval_ms", watch.IntervalsMs());
            RowSample(strSection, strSubject, "items_per_step", watch.ItemsPerStep());
        }

        // A drag of item 2 begun, the list at its top.
        void BeginDrag(Host& host)
        {
            host.SetTopIndex(0);
            host.Activate();
            Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom));
            Op(host, WM_MOUSEMOVE, host.Start(nGestureFrom));
        }

        void EndDrag(Host& host)
        {
            Op(host, WM_LBUTTONUP, POINT{ host.Client().right + 40, 10 });
            PumpFor(20);
            host.SetTopIndex(0);
        }

        // The pointer moved (sent WM_MOUSEMOVE, between messages) through the points in turn,
        // one every dEveryMs, for dMs; the list's scrolling watched meanwhile.
        void MovingPointer(Host& host, const std::vector<POINT>& points, double dEveryMs, double dMs, CScrollWatch& watch)
        {
            BeginDrag(host);
            Op(host, WM_MOUSEMOVE, points[0]);
            watch.Start(host.hList);
            const double dStart = NowUs();
            const double dEnd = dStart + dMs * 1000;
            size_t nNext = 1;
            // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): a schedule of a few dozen times; the sum's rounding is far below the clock's microsecond
            for (double dAt = dStart + dEveryMs * 1000; dAt < dEnd; dAt += dEveryMs * 1000)
            {
                PumpUntil(dAt);
                const POINT pt = points[nNext++ % points.size()];
                ::SendMessageA(host.hList, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
                watch.Look();
            }
            PumpUntil(dEnd);
            watch.Stop();
            EndDrag(host);
        }

        // A plain window's timer; its ticks counted from outside like the list's steps.
        struct PlainTimer
        {
            static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
            {
                return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
            }

            PlainTimer()
            {
                WNDCLASSA wc = {};
                wc.lpfnWndProc = &Proc;
                wc.hInstance = ::GetModuleHandleA(NULL);
                wc.lpszClassName = "MarlowickBenchTimer";
                ::RegisterClassA(&wc);
                hWnd = ::CreateWindowA("MarlowickBenchTimer", "", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
            }
            ~PlainTimer() { ::DestroyWindow(hWnd); }

            // Tick times over dMs of a timer of nPeriod ms.
            std::vector<double> Run(UINT nPeriod, double dMs)
            {
                std::vector<double> ticks;
                g_pumpFilter = [&](const MSG& msg) {
                    if (msg.message == WM_TIMER && msg.hwnd == hWnd)
                        ticks.push_back(NowUs());
                    return false;
                };
                ::SetTimer(hWnd, 1, nPeriod, NULL);
                PumpFor(dMs);
                ::KillTimer(hWnd, 1);
                g_pumpFilter = nullptr;
                return ticks;
            }

            HWND hWnd = NULL;
        };

        void RowTimer(const std::string& strSubject, UINT nPeriod, const std::vector<double>& ticks)
        {
            std::vector<double> intervals;
            for (size_t i = 1; i < ticks.size(); ++i)
                intervals.push_back((ticks[i] - ticks[i - 1]) / 1000);
            Row("timer", strSubject, "nominal_ms", nPeriod);
            Row("timer", strSubject, "ticks_per_s",
                ticks.size() < 2 ? 0 : static_cast<double>(ticks.size() - 1) * 1e6 / (ticks.back() - ticks.front()));
            RowSample("timer", strSubject, "interval_ms", intervals);
        }
    }

    void BenchAutoScroll()
    {
        PlainTimer timer;
        Row("method", "autoscroll", "shortest_ms", dShortestMs);
        Row("method", "autoscroll", "periods_at_least", dPeriodsAtLeast);
        Row("method", "autoscroll", "draglist_ms", dDragListMs);
        Row("method", "autoscroll", "law_tolerance", dLawTolerance);
        Row("law", "law", "base_period_ms", nAutoScrollBasePeriod);
        Row("law", "law", "farthest_band", nAutoScrollFarthestBand);
        // The law for every band from 0 to one past the farthest: what the report compares with.
        for (int nBand = 0; nBand <= nAutoScrollFarthestBand + 1; ++nBand)
        {
            Row("law", "band" + std::to_string(nBand), "period_ms", AutoScrollPeriod(nBand));
            Row("law", "band" + std::to_string(nBand), "items_per_s", AutoScrollItemsPerSecond(nBand));
        }
        {
            Host host(kControl, nRateItems, 0);
            Row("geometry", "rate", "items", host.Count());
            Row("geometry", "rate", "screen_height", ::GetSystemMetrics(SM_CYSCREEN));
            POINT ptBottom = { 0, host.Client().bottom };
            ::ClientToScreen(host.hList, &ptBottom);
            Row("geometry", "rate", "list_bottom_on_screen", ptBottom.y);

            // The pointer held in a band; each band next to a plain timer of its period.
            std::vector<int> measuredPeriods;
            for (int nBand : { 0, 1, 2, 4, 9, 14, 19, 24, 29, 39, 49, 74, 99, 149, 199, static_cast<int>(nAutoScrollFarthestBand) })
            {
                CScrollWatch watch;
                BeginDrag(host);
                Op(host, WM_MOUSEMOVE, host.Below(nBand));
                watch.Start(host.hList);
                PumpFor(DurationOfBand(nBand));
                watch.Stop();
                EndDrag(host);
                const std::string strSubject = "control.band" + std::to_string(nBand);
                Row("rate", strSubject, "band", nBand);
                Row("rate", strSubject, "nominal_ms", PeriodOfBand(nBand));
                RowWatch("rate", strSubject, watch);

                const UINT nPeriod = static_cast<UINT>(PeriodOfBand(nBand));
                if (std::find(measuredPeriods.begin(), measuredPeriods.end(), static_cast<int>(nPeriod)) == measuredPeriods.end())
                {
                    measuredPeriods.push_back(static_cast<int>(nPeriod));
                    RowTimer("period" + std::to_string(nPeriod), nPeriod, timer.Run(nPeriod, DurationOfBand(nBand)));
                }
            }

            // The pointer moved to and fro inside one band every 10 ms.
            const int nItemHeight = host.ItemHeight();
            for (int nBand : { 0, 4, 9, 24, 99 })
            {
                CScrollWatch watch;
                MovingPointer(host, { host.Below(nBand, 1), host.Below(nBand, nItemHeight - 2) }, 10, DurationOfBand(nBand), watch);
                const std::string strSubject = "within.band" + std::to_string(nBand);
                Row("moving", strSubject, "band", nBand);
                Row("moving", strSubject, "every_ms", 10);
                RowWatch("moving", strSubject, watch);
            }
            // The pointer moved to and fro across the edge of two bands every 50 ms.
            for (int nBand : { 0, 4, 24, 99 })
            {
                CScrollWatch watch;
                MovingPointer(host, { host.Below(nBand, nItemHeight - 1), host.Below(nBand + 1, 1) }, 50, DurationOfBand(nBand), watch);
                const std::string strSubject = "across.band" + std::to_string(nBand);
                Row("moving", strSubject, "band", nBand);
                Row("moving", strSubject, "every_ms", 50);
                RowWatch("moving", strSubject, watch);
            }
        }

        // The platform's floor.
        RowTimer("floor", 1, timer.Run(1, dShortestMs));

        // The drag list's own auto-scroll, the real cursor held below the list.
        {
            Host host(kDragList, 1000, 1);
            for (int nBand : { 0, 9 })
            {
                CScrollWatch watch;
                BeginDrag(host);
                Op(host, WM_MOUSEMOVE, host.Below(nBand));
                watch.Start(host.hList);
                PumpFor(dDragListMs);
                watch.Stop();
                EndDrag(host);
                const std::string strSubject = "draglist.band" + std::to_string(nBand);
                Row("rate", strSubject, "band", nBand);
                RowWatch("rate", strSubject, watch);
            }
        }
    }
}
