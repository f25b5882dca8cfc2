// The drag, per operation: one gesture of press, moves and drop on each variant, the variants
// taking turns gesture by gesture; and what the platform's plain list box costs for the pieces
// a gesture is made of, the pieces taking turns too.
#include "sections.h"
#include "../instruments/operation.h"
#include "../support/clock.h"
#include "../support/output.h"
#include "../support/pump.h"
#include "../variants/list_ops.h"
#include "resource.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench
{
    namespace
    {
        // One kind of operation of a gesture, over every gesture measured.
        struct OpStats
        {
            std::vector<double> wall, cpu, paint, erase, dialogPaint, dialogErase, pixelsList, pixelsDialog;

            void Add(const OpResult& r)
            {
                wall.push_back(r.wallUs);
                cpu.push_back(r.cpuUs);
                paint.push_back(r.nPaint);
                erase.push_back(r.nErase);
                dialogPaint.push_back(r.nDialogPaint);
                dialogErase.push_back(r.nDialogErase);
                if (r.nPixelsList >= 0)
                {
                    pixelsList.push_back(r.nPixelsList);
                    pixelsDialog.push_back(r.nPixelsDialog);
                }
            }
        };

        double Mean(const std::vector<double>& values)
        {
            double dSum = 0;
            for (double d : values)
                dSum += d;
            return values.empty() ? 0 : dSum / static_cast<double>(values.size());
        }

        // A gesture: press on item 2, a first move in it just past the drag rectangle (the drag
        // starts), then for each item from 3 to 10 a move onto its top (the drop position
        // changes) and two more within it (it stays), and the drop in the middle of item 10.
        // The list stays at the top.
        void Gesture(Host& host, bool bCapture, std::map<std::string, OpStats>& stats, OpStats* pGesture)
        {
            host.Activate();
            OpResult total;
            auto add = [&](const char* pszKind, const OpResult& r) {
                stats[pszKind].Add(r);
                total.nPaint += r.nPaint;
                total.nErase += r.nErase;
                total.nDialogPaint += r.nDialogPaint;
                total.nDialogErase += r.nDialogErase;
                total.wallUs += r.wallUs;
                total.cpuUs += r.cpuUs;
            };
            add("press", Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom), bCapture));
            add("start", Op(host, WM_MOUSEMOVE, host.Start(nGestureFrom), bCapture));
            for (int n = nGestureFrom + 1; n <= nGestureTo; ++n)
            {
                add("change", Op(host, WM_MOUSEMOVE, host.Top(n), bCapture));
                add("same", Op(host, WM_MOUSEMOVE, host.Mid(n), bCapture));
                add("same", Op(host, WM_MOUSEMOVE, host.Bottom(n), bCapture));
            }
            add("drop", Op(host, WM_LBUTTONUP, host.Mid(nGestureTo), bCapture));
            if (pGesture != NULL)
                pGesture->Add(total);
            PumpFor(5);
        }

        void Baselines()
        {
            Host host(kPlain, 50, 3);
            const HWND hList = host.hList;
            const POINT ptMid = host.Mid(5);
            struct Piece
            {
                const char* pszName;
                int nTimes;   // the pieces done down and back count as two
                std::function<void()> work;
            };
            const std::vector<Piece> pieces = {
                // Sending a message and pumping the queue: the timing's own floor.
                { "send_and_pump", 1, [&] { ::SendMessageA(hList, WM_NULL, 0, 0); Pump(); } },
                // A move over the list box without a button: its own handling.
                { "hover_move", 1, [&] { ::SendMessageA(hList, WM_MOUSEMOVE, 0, MAKELPARAM(ptMid.x, ptMid.y)); Pump(); } },
                // Two KillTimer calls for timers that do not run.
                { "two_killtimers", 1, [&] { ::KillTimer(hList, IDT_SCROLL_DOWN); ::KillTimer(hList, IDT_SCROLL_UP); Pump(); } },
                // A window DC taken and given back, with one two-pixel line drawn on it.
                { "one_line", 1, [&] {
                      HDC hdc = ::GetDC(hList);
                      HPEN hPen = ::CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
                      HGDIOBJ hOld = ::SelectObject(hdc, hPen);
                      ::MoveToEx(hdc, 0, 1, NULL);
                      ::LineTo(hdc, 100, 1);
                      ::SelectObject(hdc, hOld);
                      ::DeleteObject(hPen);
                      ::ReleaseDC(hList, hdc);
                      Pump();
                  } },
                // The whole list repainted: what the naive list does on every move.
                { "full_repaint", 1, [&] { ::InvalidateRect(hList, NULL, TRUE); ::UpdateWindow(hList); Pump(); } },
                // Redrawing switched off and on again, then the whole list repainted.
                { "redraw_cycle", 1, [&] {
                      ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
                      ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
                      ::InvalidateRect(hList, NULL, TRUE);
                      ::UpdateWindow(hList);
                      Pump();
                  } },
                // The item moved as the drops move it, with no drag around it.
                { "move_item", 1, [&] { MoveListItem(hList, 2, 10); Pump(); } },
                // The list box's own one-line scroll, down and back.
                { "scroll_line", 2, [&] {
                      ::SendMessageA(hList, LB_SETTOPINDEX, 1, 0);
                      ::UpdateWindow(hList);
                      Pump();
                      ::SendMessageA(hList, LB_SETTOPINDEX, 0, 0);
                      ::UpdateWindow(hList);
                      Pump();
                  } },
                // Its pieces: the scroll bar's thumb moved and redrawn, down and back ...
                { "scrollbar_thumb", 2, [&] {
                      ::SetScrollPos(hList, SB_VERT, 1, TRUE);
                      Pump();
                      ::SetScrollPos(hList, SB_VERT, 0, TRUE);
                      Pump();
                  } },
                // ... and the client area's pixels moved by one item, with the uncovered row
                // repainted, down and back.
                { "scroll_pixels", 2, [&] {
                      const int nHeight = host.ItemHeight();
                      ::ScrollWindowEx(hList, 0, -nHeight, NULL, NULL, NULL, NULL, SW_INVALIDATE | SW_ERASE);
                      ::UpdateWindow(hList);
                      Pump();
                      ::ScrollWindowEx(hList, 0, nHeight, NULL, NULL, NULL, NULL, SW_INVALIDATE | SW_ERASE);
                      ::UpdateWindow(hList);
                      Pump();
                  } },
            };
            const int nSamples = 200;
            Row("method", "baseline", "samples", nSamples);
            std::vector<std::vector<double>> wall(pieces.size()), cpu(pieces.size());
            CThreadClock& clock = CpuClock();
            for (int nRound = -20; nRound < nSamples; ++nRound)
            {
                for (size_t i = 0; i < pieces.size(); ++i)
                {
                    const double dCpu0 = clock.Read();
                    const double dWall0 = NowUs();
                    pieces[i].work();
                    const double dWall1 = NowUs();
                    const double dCpu = clock.Between(dCpu0, clock.Read());
                    if (nRound < 0)
                        continue;
                    wall[i].push_back((dWall1 - dWall0) / pieces[i].nTimes);
                    cpu[i].push_back(dCpu / pieces[i].nTimes);
                }
            }
            for (size_t i = 0; i < pieces.size(); ++i)
            {
                RowSample("baseline", pieces[i].pszName, "wall_us", wall[i]);
                RowSample("baseline", pieces[i].pszName, "cpu_us", cpu[i]);
            }
        }
    }

    void BenchDrag()
    {
        Baselines();

        const int nWarmUp = 3;
        const int nTimed = 40;
        const int nCaptured = 4;
        const Variant variants[] = { kControl, kDragList, kNaive };
        std::vector<std::unique_ptr<Host>> hosts;
        hosts.reserve(3);
        for (int i = 0; i < 3; ++i)
            hosts.emplace_back(new Host(variants[i], 50, i));
        {
            const RECT rc = hosts[0]->Client();
            Row("geometry", "list", "client_width", rc.right);
            Row("geometry", "list", "client_height", rc.bottom);
            Row("geometry", "list", "item_height", hosts[0]->ItemHeight());
            Row("geometry", "list", "drag_rect_width", ::GetSystemMetrics(SM_CXDRAG));
            Row("geometry", "list", "items", hosts[0]->Count());
            Row("method", "drag", "gesture_from", nGestureFrom);
            Row("method", "drag", "gesture_to", nGestureTo);
            Row("method", "drag", "warm_up_gestures", nWarmUp);
            Row("method", "drag", "captured_gestures", nCaptured);
        }

        std::map<std::string, OpStats> timed[3], captured[3];
        OpStats gestures[3];
        for (int nRound = 0; nRound < nWarmUp; ++nRound)
        {
            for (size_t i = 0; i < 3; ++i)
            {
                std::map<std::string, OpStats> unused;
                Gesture(*hosts[i], false, unused, NULL);
            }
        }
        const double dCpuPass0 = ThreadTimesUs();
        const double dClockPass0 = CpuClock().Read();
        for (int nRound = 0; nRound < nTimed; ++nRound)
        {
            for (size_t i = 0; i < 3; ++i)
                Gesture(*hosts[i], false, timed[i], &gestures[i]);
        }
        // The whole timed pass by both clocks: a check of the fine one.
        Row("clock", "pass", "threadtimes_ms", (ThreadTimesUs() - dCpuPass0) / 1000);
        Row("clock", "pass", "schedstat_ms", (CpuClock().Read() - dClockPass0) / 1000);
        for (int nRound = 0; nRound < nCaptured; ++nRound)
        {
            for (size_t i = 0; i < 3; ++i)
                Gesture(*hosts[i], true, captured[i], NULL);
        }

        for (int i = 0; i < 3; ++i)
        {
            const std::string strName = VariantName(variants[i]);
            for (const auto& entry : timed[i])
            {
                const std::string& strKind = entry.first;
                const OpStats& s = entry.second;
                RowSample("drag", strName, strKind + ".wall_us", s.wall);
                RowSample("drag", strName, strKind + ".cpu_us", s.cpu);
                Row("drag", strName, strKind + ".paint_mean", Mean(s.paint));
                Row("drag", strName, strKind + ".erase_mean", Mean(s.erase));
                Row("drag", strName, strKind + ".dialog_paint_mean", Mean(s.dialogPaint));
                const OpStats& c = captured[i][strKind];
                RowSample("drag", strName, strKind + ".pixels_list", c.pixelsList);
                RowSample("drag", strName, strKind + ".pixels_dialog", c.pixelsDialog);
            }
            const OpStats& g = gestures[i];
            Row("drag", strName, "gesture.count", static_cast<double>(g.paint.size()));
            Row("drag", strName, "gesture.paint_mean", Mean(g.paint));
            Row("drag", strName, "gesture.erase_mean", Mean(g.erase));
            Row("drag", strName, "gesture.dialog_paint_mean", Mean(g.dialogPaint));
            RowSample("drag", strName, "gesture.cpu_us", g.cpu);
            RowSample("drag", strName, "gesture.wall_us", g.wall);
        }
    }
}
