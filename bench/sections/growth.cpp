// Growth with the number of items: the drop, the three variants taking turns drop by drop; and
// the control's auto-scroll step, taking turns with the plain list box's own one-line scroll.
#include "sections.h"
#include "../instruments/operation.h"
#include "../support/clock.h"
#include "../support/output.h"
#include "../support/pump.h"
#include "resource.h"
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bench
{
    namespace
    {
        const int nDrops = 40;
        // Steps timed from the top of the list, and again from this far before its end.
        const int nStepsFromTop = 300;
        const int nStepsBeforeEnd = 150;

        struct StepSamples
        {
            std::vector<double> scrollWall, scrollCpu;   // the list scrolled (and the marker moved)
            std::vector<double> markerWall, markerCpu;   // the list at its end: the marker alone
            std::vector<double> plainWall, plainCpu;     // LB_SETTOPINDEX + 1 on the plain list
        };

        void Drops(Host* hosts[3], const std::string& strSize)
        {
            std::vector<double> wall[3], cpu[3];
            for (int nRound = -1; nRound < nDrops; ++nRound)   // the first is a warm-up
            {
                for (int i = 0; i < 3; ++i)
                {
                    Host& host = *hosts[i];
                    host.Activate();
                    Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom));
                    Op(host, WM_MOUSEMOVE, host.Start(nGestureFrom));
                    Op(host, WM_MOUSEMOVE, host.Top(nGestureTo));
                    Op(host, WM_MOUSEMOVE, host.Mid(nGestureTo));
                    const OpResult r = Op(host, WM_LBUTTONUP, host.Mid(nGestureTo));
                    if (nRound < 0)
                        continue;
                    wall[i].push_back(r.cost.wallUs);
                    cpu[i].push_back(r.cost.threadUs);
                }
            }
            for (int i = 0; i < 3; ++i)
            {
                const std::string strSubject = std::string(VariantName(hosts[i]->dlg.m_variant)) + "." + strSize;
                RowSample("growth_drop", strSubject, "wall_us", wall[i]);
                RowSample("growth_drop", strSubject, "cpu_us", cpu[i]);
            }
        }

        // The plain list's one-line scroll; it starts again from nRestart at its end.
        void PlainStep(Host& plain, int nRestart, StepSamples& s)
        {
            const int nTop = plain.TopIndex();
            CThreadClock& clock = CpuClock();
            const double dCpu0 = clock.Read();
            const double dWall0 = NowUs();
            ::SendMessageA(plain.hList, LB_SETTOPINDEX, static_cast<WPARAM>(nTop + 1), 0);
            ::UpdateWindow(plain.hList);
            Pump();
            const double dWall1 = NowUs();
            const double dCpu = clock.Between(dCpu0, clock.Read());
            if (plain.TopIndex() == nTop)
            {
                plain.SetTopIndex(nRestart);
                return;
            }
            s.plainWall.push_back(dWall1 - dWall0);
            s.plainCpu.push_back(dCpu);
        }

        // Steps of the control sent as WM_TIMER IDT_SCROLL_DOWN, at most nMax, each followed by
        // one step of the plain list; false once a step moved nothing (the carry has ended).
        bool Steps(Host& control, Host& plain, int nPlainRestart, int nMax, StepSamples& s)
        {
            CBenchListBox& list = control.dlg.m_wndList;
            CThreadClock& clock = CpuClock();
            for (int n = 0; n < nMax; ++n)
            {
                const int nTop = control.TopIndex();
                const int nDrop = list.DropIndex();
                const double dCpu0 = clock.Read();
                const double dWall0 = NowUs();
                ::SendMessageA(control.hList, WM_TIMER, IDT_SCROLL_DOWN, 0);
                Pump();
                const double dWall1 = NowUs();
                const double dCpu = clock.Between(dCpu0, clock.Read());
                if (control.TopIndex() != nTop)
                {
                    s.scrollWall.push_back(dWall1 - dWall0);
                    s.scrollCpu.push_back(dCpu);
                }
                else if (list.DropIndex() != nDrop)
                {
                    s.markerWall.push_back(dWall1 - dWall0);
                    s.markerCpu.push_back(dCpu);
                }
                else
                {
                    return false;
                }
                PlainStep(plain, nPlainRestart, s);
            }
            return true;
        }

        // The control's steps during a drag with the pointer just below the list: from the top,
        // and again from shortly before the end, where the last steps move the marker alone.
        // The real timer's ticks are taken off the queue meanwhile, so that every step is one
        // the bench sent and timed.
        void ScrollSteps(Host& control, Host& plain, const std::string& strSize)
        {
            StepSamples s;
            const int nVisible = control.Client().bottom / std::max(1, control.ItemHeight());
            const int nLastTop = std::max(0, control.Count() - nVisible);
            control.SetTopIndex(0);
            plain.SetTopIndex(0);
            control.Activate();
            Op(control, WM_LBUTTONDOWN, control.Mid(nGestureFrom));
            Op(control, WM_MOUSEMOVE, control.Start(nGestureFrom));
            int nRealTicks = 0;
            g_pumpFilter = [&](const MSG& msg) {
                const bool bTick = msg.message == WM_TIMER && msg.hwnd == control.hList &&
                                   (msg.wParam == IDT_SCROLL_DOWN || msg.wParam == IDT_SCROLL_UP);
                nRealTicks += bTick;
                return bTick;
            };
            // Just below the bottom edge: the timer is armed and the first step taken.
            Op(control, WM_MOUSEMOVE, control.Below(0));
            const bool bLong = nLastTop > nStepsFromTop + nStepsBeforeEnd;
            if (Steps(control, plain, 0, bLong ? nStepsFromTop : control.Count() + 100, s) && bLong)
            {
                // Shortly before the end: the list scrolled there, the pointer onto its top
                // row (the drop position follows it, so that the last steps move the marker
                // alone as in a carry from the top), then below the list again.
                const int nTop = nLastTop - nStepsBeforeEnd;
                control.SetTopIndex(nTop);
                plain.SetTopIndex(nTop);
                Op(control, WM_MOUSEMOVE, control.Mid(nTop));
                Op(control, WM_MOUSEMOVE, control.Below(0));
                Steps(control, plain, nTop, control.Count(), s);
            }
            g_pumpFilter = nullptr;
            Op(control, WM_LBUTTONUP, POINT{ control.Client().right + 40, 10 });
            PumpFor(20);

            const std::string strControl = "control." + strSize;
            Row("growth_scroll", strControl, "end_top", control.TopIndex());
            Row("growth_scroll", strControl, "real_ticks_removed", nRealTicks);
            RowSample("growth_scroll", strControl, "scroll_wall_us", s.scrollWall);
            RowSample("growth_scroll", strControl, "scroll_cpu_us", s.scrollCpu);
            RowSample("growth_scroll", strControl, "marker_wall_us", s.markerWall);
            RowSample("growth_scroll", strControl, "marker_cpu_us", s.markerCpu);
            RowSample("growth_scroll", "plain." + strSize, "scroll_wall_us", s.plainWall);
            RowSample("growth_scroll", "plain." + strSize, "scroll_cpu_us", s.plainCpu);
        }
    }

    void BenchGrowth()
    {
        Row("method", "growth", "steps_from_top", nStepsFromTop);
        Row("method", "growth", "steps_before_end", nStepsBeforeEnd);
        for (int nItems : { 50, 1000, 10000, 30000 })
        {
            const std::string strSize = std::to_string(nItems);
            std::unique_ptr<Host> control(new Host(kControl, nItems, 0));
            std::unique_ptr<Host> dragList(new Host(kDragList, nItems, 1));
            std::unique_ptr<Host> naive(new Host(kNaive, nItems, 2));
            std::unique_ptr<Host> plain(new Host(kPlain, nItems, 3));
            Host* hosts[3] = { control.get(), dragList.get(), naive.get() };
            Drops(hosts, strSize);
            ScrollSteps(*control, *plain, strSize);
        }
    }
}
