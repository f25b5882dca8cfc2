// The drag, per operation: one gesture of press, moves and drop on each variant, the variants
// taking turns gesture by gesture in an order that turns every round; after every operation the
// dialog is captured and the variant's drop indicator looked for where the operation should have
// put it. And what the platform's plain list box costs for the pieces a gesture is made of, the
// pieces taking turns too.
#include "sections.h"
#include "../instruments/operation.h"
#include "../support/clock.h"
#include "../support/meter.h"
#include "../support/options.h"
#include "../support/output.h"
#include "../support/pump.h"
#include "../support/stats.h"
#include "../variants/list_ops.h"
#include "resource.h"
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench
{
    // Named rather than anonymous: GCC 12's link-time optimiser fails on these types otherwise.
    namespace
    {
        // One kind of operation of a gesture, over every gesture measured.
        struct OpStats
        {
            CCostSample cost;
            std::vector<double> paint, erase, dialogPaint, dialogErase, pixelsList, pixelsDialog;

            void Add(const OpResult& r)
            {
                cost.Add(r.cost);
                paint.push_back(r.nPaint);
                erase.push_back(r.nErase);
                dialogPaint.push_back(r.nDialogPaint);
                dialogErase.push_back(r.nDialogErase);
            }
        };

        double Mean(const std::vector<double>& values)
        {
            double dSum = 0;
            for (double d : values)
                dSum += d;
            return values.empty() ? 0 : dSum / static_cast<double>(values.size());
        }

        // Where a variant shows its drop indicator, op by op: the checks of one variant.
        struct Checks
        {
            Snapshot reference;    // the dialog before any drag: no indicator anywhere
            Snapshot previous;     // after the last operation
            // Per operation checked: the kind, the drop position it should show (-1: none), the
            // previous operation's, and what was found (top relative to that item's top).
            struct Seen
            {
                std::string strKind;
                int nExpected;
                int nPrevious;
                Indicator found;
                int nItemTop;
                int nPreviousTop;
            };
            std::vector<Seen> seen;
            std::map<std::string, std::vector<double>> pixelsList, pixelsDialog;
            // After each drop checked: the list's pixels that a full repaint right after it changed,
            // what the drop left wrong on the screen (0: exact).
            std::vector<double> dropInexact;
        };

        // Whether the variant shows its indicator with the pointer on the dragged item itself.
        bool ShowsAtOwnItem(Variant variant) { return variant == kDragList; }

        DWORD PixelOf(COLORREF cr) { return (DWORD{ GetRValue(cr) } << 16) | (DWORD{ GetGValue(cr) } << 8) | DWORD{ GetBValue(cr) }; }

        Indicator Locate(Host& host, const Checks& checks, const Snapshot& shot)
        {
            if (host.dlg.m_variant == kDragList)
                return FindInsertIcon(shot, checks.reference, host.dlg.m_hWnd, host.hList);
            return FindMarker(shot, host.dlg.m_hWnd, host.hList, PixelOf(::GetSysColor(COLOR_WINDOWTEXT)));
        }

        void Check(Host& host, Checks& checks, const char* pszKind, int nExpected, int nPrevious)
        {
            const Snapshot shot = Capture(host.dlg.m_hWnd);
            RECT rcList;
            ::GetWindowRect(host.hList, &rcList);
            ::MapWindowPoints(NULL, host.dlg.m_hWnd, reinterpret_cast<POINT*>(&rcList), 2);
            int nAll = 0, nList = 0;
            CountDifferences(checks.previous, shot, rcList, &nAll, &nList);
            checks.pixelsList[pszKind].push_back(nList);
            checks.pixelsDialog[pszKind].push_back(nAll);
            Checks::Seen seen;
            seen.strKind = pszKind;
            seen.nExpected = nExpected;
            seen.nPrevious = nPrevious;
            seen.found = Locate(host, checks, shot);
            seen.nItemTop = nExpected >= 0 ? host.ItemRect(nExpected).top : 0;
            seen.nPreviousTop = nPrevious >= 0 ? host.ItemRect(nPrevious).top : 0;
            checks.seen.push_back(seen);
            checks.previous = shot;
        }

        // The checks' verdicts as rows: the indicator's offset from its item's top that the
        // variant shows most often is its place; an operation is right when the indicator stands
        // there for the position it should show (or is absent when none should show), and lags
        // when it stands where the previous operation's position was.
        void RowChecks(const std::string& strName, const Checks& checks)
        {
            std::map<int, int> offsets, rows;
            for (const Checks::Seen& s : checks.seen)
            {
                if (s.nExpected >= 0 && s.found.bFound)
                {
                    ++offsets[s.found.nTop - s.nItemTop];
                    ++rows[s.found.nRows];
                }
            }
            auto mode = [](const std::map<int, int>& counts) {
                int nBest = 0, nCount = -1;
                for (const auto& entry : counts)
                {
                    if (entry.second > nCount)
                    {
                        nBest = entry.first;
                        nCount = entry.second;
                    }
                }
                return nBest;
            };
            const int nOffset = mode(offsets);
            Row("check", strName, "indicator_offset", nOffset);
            Row("check", strName, "indicator_rows", mode(rows));
            std::map<std::string, int> checked, right, lagging;
            for (const Checks::Seen& s : checks.seen)
            {
                ++checked[s.strKind];
                ++checked["all"];
                bool bRight;
                if (s.nExpected < 0)
                    bRight = !s.found.bFound;
                else
                    bRight = s.found.bFound && s.found.nTop - s.nItemTop == nOffset;
                const bool bLags = !bRight && s.nExpected != s.nPrevious &&
                                   (s.nPrevious < 0 ? !s.found.bFound : s.found.bFound && s.found.nTop - s.nPreviousTop == nOffset);
                right[s.strKind] += bRight;
                right["all"] += bRight;
                lagging[s.strKind] += bLags;
                lagging["all"] += bLags;
            }
            for (const auto& entry : checked)
            {
                Row("check", strName, entry.first + ".checked", entry.second);
                Row("check", strName, entry.first + ".right", right[entry.first]);
                Row("check", strName, entry.first + ".lagging", lagging[entry.first]);
            }
            for (const auto& entry : checks.pixelsList)
            {
                RowSample("drag", strName, entry.first + ".pixels_list", entry.second);
                RowSample("drag", strName, entry.first + ".pixels_dialog", checks.pixelsDialog.at(entry.first));
            }
            RowSample("check", strName, "drop.unlike_fresh_paint", checks.dropInexact);
        }

        // A list invalidated whole and repainted, the queue pumped after it.
        Cost FullRepaint(HWND hList)
        {
            CMeter& meter = Meter();
            meter.Begin();
            ::InvalidateRect(hList, NULL, TRUE);
            ::UpdateWindow(hList);
            Pump();
            return meter.End();
        }

        // A gesture: press on item 2, a first move in it just past the drag rectangle (the drag
        // starts), then for each item from 3 to 10 a move onto its top (the drop position
        // changes) and two more within it (it stays), and the drop in the middle of item 10.
        // The list stays at the top. Each item's three moves make up a row; all of it, the
        // gesture. pChecks: capture and check after every operation.
        void Gesture(Host& host, std::map<std::string, OpStats>* pStats, Checks* pChecks)
        {
            host.Activate();
            const int nOwn = ShowsAtOwnItem(host.dlg.m_variant) ? nGestureFrom : -1;
            if (pChecks != NULL)
            {
                if (pChecks->reference.pixels.empty())
                    pChecks->reference = Capture(host.dlg.m_hWnd);
                pChecks->previous = Capture(host.dlg.m_hWnd);
            }
            OpResult total, row;
            int nShown = -1;
            auto add = [&](const char* pszKind, const OpResult& r, int nExpected) {
                if (pStats != NULL)
                    (*pStats)[pszKind].Add(r);
                for (OpResult* p : { &total, &row })
                {
                    p->cost += r.cost;
                    p->nPaint += r.nPaint;
                    p->nErase += r.nErase;
                    p->nDialogPaint += r.nDialogPaint;
                    p->nDialogErase += r.nDialogErase;
                }
                if (pChecks != NULL)
                    Check(host, *pChecks, pszKind, nExpected, nShown);
                nShown = nExpected;
            };
            add("press", Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom)), -1);
            add("start", Op(host, WM_MOUSEMOVE, host.Start(nGestureFrom)), nOwn);
            for (int n = nGestureFrom + 1; n <= nGestureTo; ++n)
            {
                row = OpResult();
                add("change", Op(host, WM_MOUSEMOVE, host.Top(n)), n);
                add("same", Op(host, WM_MOUSEMOVE, host.Mid(n)), n);
                add("same", Op(host, WM_MOUSEMOVE, host.Bottom(n)), n);
                if (pStats != NULL)
                    (*pStats)["row"].Add(row);
            }
            add("drop", Op(host, WM_LBUTTONUP, host.Mid(nGestureTo)), -1);
            if (pStats != NULL)
                (*pStats)["gesture"].Add(total);
            PumpFor(5);
            // What the drop may have left owed: the list's next full repaint, apart from the
            // gesture.
            OpResult after;
            after.cost = FullRepaint(host.hList);
            if (pStats != NULL)
                (*pStats)["after"].Add(after);
            if (pChecks != NULL)
            {
                const Snapshot fresh = Capture(host.dlg.m_hWnd);
                RECT rcList;
                ::GetWindowRect(host.hList, &rcList);
                ::MapWindowPoints(NULL, host.dlg.m_hWnd, reinterpret_cast<POINT*>(&rcList), 2);
                int nAll = 0, nList = 0;
                CountDifferences(pChecks->previous, fresh, rcList, &nAll, &nList);
                pChecks->dropInexact.push_back(nList);
            }
        }

        // A loop of arithmetic that never leaves the process, always the same: what the CPUs
        // held give a fixed piece of work, round by round (the machine's state, beside the load).
        double CalibrationLoop()
        {
            volatile unsigned int nSink = 1;
            unsigned int n = nSink;
            for (int i = 0; i < 400000; ++i)
                n = n * 1664525u + 1013904223u;
            nSink = n;
            return nSink;
        }

        // Two of the pieces against the full repaint of the same round, the medians of the ratios
        // round by round. costs: Baselines()'s, one per piece in the order of its table. The
        // places are named here because GCC 12's link-time optimiser fails in BenchDrag when this
        // looks the pieces up by name, or builds a third ratio's sample here.
        void BaselineRatios(const std::vector<CCostSample>& costs)
        {
            // The places in the table of the pieces named.
            enum { kRepaint = 4, kRedraw = 5, kRows = 10 };
            const std::vector<double>& repaints = costs[kRepaint].Total();
            RowRatios("baseline_ratio", "redraw_cycle/full_repaint", "total", costs[kRedraw].Total(), repaints);
            RowRatios("baseline_ratio", "paint_rows/full_repaint", "total", costs[kRows].Total(), repaints);
        }

        // The pieces' costs, in turns.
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
                // Done before the piece, not timed.
                std::function<void()> prepare = nullptr;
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
                // The drop's own pieces: the list box's paint of the rows from the old place to the
                // new one (WM_PRINTCLIENT into the list's DC, clipped to them) ...
                { "paint_rows", 1, [&] {
                      const RECT rcRows = { 0, host.ItemRect(nGestureFrom).top, host.Client().right, host.ItemRect(nGestureTo).bottom };
                      HDC hdc = ::GetDC(hList);
                      ::IntersectClipRect(hdc, rcRows.left, rcRows.top, rcRows.right, rcRows.bottom);
                      ::SendMessageA(hList, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
                      ::ReleaseDC(hList, hdc);
                      Pump();
                  } },
                // ... and the list box's redraw switch off and on with the window not visible
                // meanwhile (WS_VISIBLE), the frame's paint that showing it again owes suppressed.
                { "redraw_hidden", 1, [&] {
                      const LONG_PTR lStyle = ::GetWindowLongPtrA(hList, GWL_STYLE);
                      ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
                      ::SetWindowLongPtrA(hList, GWL_STYLE, lStyle & ~static_cast<LONG_PTR>(WS_VISIBLE));
                      ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
                      ::SetWindowLongPtrA(hList, GWL_STYLE, lStyle);
                      ::RedrawWindow(hList, NULL, NULL, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);
                      Pump();
                  } },
                // What every drag pays: the capture taken by the list after a real press ...
                { "capture_taken", 1, [&] { ::SetCapture(hList); Pump(); }, [&] { PlaceRealCursor(hList, ptMid, MOUSEEVENTF_LEFTDOWN); } },
                // ... and let go after the real button-up, as a drop lets it go, with the pointer's
                // move the release brings pumped. (Without a button-up since the last move the
                // release brings no move here.)
                { "capture_release", 1, [&] { ::ReleaseCapture(); Pump(); }, [&] { PlaceRealCursor(hList, ptMid, MOUSEEVENTF_LEFTUP); } },
            };
            const int nSamples = Option("baseline_rounds", 100);
            Row("method", "baseline", "samples", nSamples);
            std::vector<CCostSample> costs(pieces.size());
            CMeter& meter = Meter();
            // The real cursor stands over the list, as at a drop; no piece moves it.
            PlaceRealCursor(hList, ptMid);
            for (int nRound = -10; nRound < nSamples; ++nRound)
            {
                for (size_t i = 0; i < pieces.size(); ++i)
                {
                    if (pieces[i].prepare)
                        pieces[i].prepare();
                    meter.Begin();
                    pieces[i].work();
                    Cost cost = meter.End();
                    if (nRound < 0)
                        continue;
                    const double dTimes = pieces[i].nTimes;
                    cost.wallUs /= dTimes;
                    cost.threadUs /= dTimes;
                    cost.serverUs /= dTimes;
                    cost.xUs /= dTimes;
                    cost.desktopUs /= dTimes;
                    costs[i].Add(cost);
                }
            }
            for (size_t i = 0; i < pieces.size(); ++i)
                costs[i].Rows("baseline", pieces[i].pszName, "");
            BaselineRatios(costs);
        }
    }



    void BenchDrag()
    {
        Baselines();

        const int nWarmUp = 3;
        // The long run's count; bench/run's short run asks for fewer (rounds=N).
        const int nTimed = Option("rounds", 150);
        // The short run's time budget for the timed rounds (budget_s=S): past it the rounds stop,
        // once at least nAtLeast of them are done, so that a machine slow to answer does not
        // make the short run a long one. The long run has none.
        const double dBudgetUs = Option("budget_s", 0) * 1e6;
        const int nAtLeast = nTimed < 30 ? nTimed : 30;
        // A capture costs tens of milliseconds here: every gesture of the warm-up and every
        // this many rounds of the timed ones are checked.
        const int nCheckEvery = 8;
        const int nVariants = 5;
        // The plain list's repaints and capture releases a round.
        const int nRepaintsEach = 5;
        const int nReleasesEach = 3;
        const Variant variants[nVariants] = { kControl, kDragList, kNaive, kOnChange, kFloor };
        std::vector<std::unique_ptr<Host>> hosts;
        hosts.reserve(nVariants);
        for (int i = 0; i < nVariants; ++i)
            hosts.emplace_back(new Host(variants[i], 50, i));
        // The plain list box of the same size, repainted whole a few times a round: the drop's
        // yardstick under the load of the same moment. Its capture's release after a real
        // button-up, a few times a round too, is what every drag pays the platform at its drop;
        // and the calibration pieces tell the machine's state round by round. More dialogs than the screen has places for:
        // each is brought to the front before its turn.
        Host plain(kPlain, 50, nVariants);
        CCostSample plainRepaints, plainReleases, calibrationLoop, calibrationLine;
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
            Row("method", "drag", "rounds_asked", nTimed);
            Row("method", "drag", "budget_s", dBudgetUs / 1e6);
            Row("method", "drag", "repaints_a_round", nRepaintsEach);
            Row("method", "drag", "releases_a_round", nReleasesEach);
        }

        std::map<std::string, OpStats> timed[nVariants];
        Checks checks[nVariants];
        for (int nRound = 0; nRound < nWarmUp; ++nRound)
        {
            for (int i = 0; i < nVariants; ++i)
                Gesture(*hosts[static_cast<size_t>(i)], NULL, &checks[i]);
        }
        CMeter& meter = Meter();
        const POINT ptPlain = plain.Mid(5);
        const double dCpuPass0 = ThreadTimesUs();
        const double dClockPass0 = CpuClock().Read();
        const double dWallPass0 = NowUs();
        int nDone = 0;
        for (int nRound = 0; nRound < nTimed; ++nRound)
        {
            if (dBudgetUs > 0 && nRound >= nAtLeast && NowUs() - dWallPass0 > dBudgetUs)
                break;
            nDone = nRound + 1;
            // A B C D E, B C D E A, ...: no variant always follows the same one.
            for (int k = 0; k < nVariants; ++k)
            {
                const int i = (nRound + k) % nVariants;
                Gesture(*hosts[static_cast<size_t>(i)], &timed[i], nRound % nCheckEvery == 0 ? &checks[i] : NULL);
            }
            // The yardsticks each the median of a few of the round's: one sample a round would
            // carry its own noise into every ratio to it.
            plain.Activate();
            CCostSample repaints, releases;
            for (int n = 0; n < nRepaintsEach; ++n)
                repaints.Add(FullRepaint(plain.hList));
            plainRepaints.Add(repaints.Medians());
            for (int n = 0; n < nReleasesEach; ++n)
            {
                PlaceRealCursor(plain.hList, ptPlain, MOUSEEVENTF_LEFTDOWN);
                ::SetCapture(plain.hList);
                Pump();
                PlaceRealCursor(plain.hList, ptPlain, MOUSEEVENTF_LEFTUP);
                meter.Begin();
                ::ReleaseCapture();
                Pump();
                releases.Add(meter.End());
            }
            plainReleases.Add(releases.Medians());
            meter.Begin();
            CalibrationLoop();
            calibrationLoop.Add(meter.End());
            meter.Begin();
            {
                HDC hdc = ::GetDC(plain.hList);
                HPEN hPen = ::CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
                HGDIOBJ hOld = ::SelectObject(hdc, hPen);
                ::MoveToEx(hdc, 0, 1, NULL);
                ::LineTo(hdc, 100, 1);
                ::SelectObject(hdc, hOld);
                ::DeleteObject(hPen);
                ::ReleaseDC(plain.hList, hdc);
                Pump();
            }
            calibrationLine.Add(meter.End());
        }
        Row("method", "drag", "timed_rounds", nDone);
        // Every nCheckEvery-th timed gesture is checked, the first included: a whole count.
        const int nChecked = nWarmUp + (nDone + nCheckEvery - 1) / nCheckEvery;
        Row("method", "drag", "checked_gestures", nChecked);
        plainRepaints.Rows("drag", "plain", "repaint.");
        plainReleases.Rows("drag", "plain", "capture_release.");
        calibrationLoop.Rows("calibration", "cpu_loop", "");
        calibrationLine.Rows("calibration", "one_line", "");
        // Round by round, for the drift within the run: the loop's wall time and thread time, and
        // the small draw's and the full repaint's total CPU.
        RowRounds("calibration_rounds", "cpu_loop", "wall_us", calibrationLoop.Wall());
        RowRounds("calibration_rounds", "cpu_loop", "cpu_us", calibrationLoop.Thread());
        RowRounds("calibration_rounds", "one_line", "total_us", calibrationLine.Total());
        RowRounds("calibration_rounds", "full_repaint", "total_us", plainRepaints.Total());
        // The whole timed pass by both clocks: a check of the fine one.
        Row("clock", "pass", "threadtimes_ms", (ThreadTimesUs() - dCpuPass0) / 1000);
        Row("clock", "pass", "schedstat_ms", (CpuClock().Read() - dClockPass0) / 1000);
        Row("clock", "pass", "wall_s", (NowUs() - dWallPass0) / 1e6);

        for (int i = 0; i < nVariants; ++i)
        {
            const std::string strName = VariantName(variants[i]);
            for (const auto& entry : timed[i])
            {
                const std::string& strKind = entry.first;
                const OpStats& s = entry.second;
                s.cost.Rows("drag", strName, strKind + ".");
                Row("drag", strName, strKind + ".paint_mean", Mean(s.paint));
                Row("drag", strName, strKind + ".erase_mean", Mean(s.erase));
                Row("drag", strName, strKind + ".dialog_paint_mean", Mean(s.dialogPaint));
            }
            Row("drag", strName, "gesture.count", static_cast<double>(timed[i]["gesture"].paint.size()));
            // The drop against the plain list's full repaint of the same round, and against its
            // own list's right after it: the medians of the ratios gesture by gesture.
            const std::vector<double>& drops = timed[i]["drop"].cost.Total();
            RowRatios("drag_ratio", strName, "drop/plain_repaint", drops, plainRepaints.Total());
            RowRatios("drag_ratio", strName, "drop/after", drops, timed[i]["after"].cost.Total());
            // What the drop costs beyond the capture's release, which every drag pays the platform
            // at its button-up: the plain list's release of the same round taken off, round by round.
            const std::vector<double>& releases = plainReleases.Total();
            std::vector<double> beyond;
            for (size_t n = 0; n < drops.size() && n < releases.size(); ++n)
                beyond.push_back(drops[n] - releases[n]);
            RowRatios("drag_ratio", strName, "drop_beyond_release/plain_repaint", beyond, plainRepaints.Total());
            // A changing move against the same repaint: how far from a repaint each way of
            // drawing the marker is.
            RowRatios("drag_ratio", strName, "change/plain_repaint", GroupMedians(timed[i]["change"].cost.Total(), static_cast<size_t>(nDone)),
                      plainRepaints.Total());
            RowChecks(strName, checks[i]);
        }
        // The control against each alternative and the floor, operation by operation: the median
        // over the rounds of the ratios of the same operation in the same round. An operation a
        // gesture makes several times (the moves) counts by the median of its gesture's: the
        // moves of one gesture share its moment, and only the gestures are as many independent
        // samples.
        for (int i = 1; i < nVariants; ++i)
        {
            std::string strPair = VariantName(variants[0]);
            strPair += '/';
            strPair += VariantName(variants[i]);
            for (const auto& entry : timed[0])
            {
                RowRatios("drag_ratio", strPair, entry.first, GroupMedians(entry.second.cost.Total(), static_cast<size_t>(nDone)),
                          GroupMedians(timed[i][entry.first].cost.Total(), static_cast<size_t>(nDone)));
            }
        }
    }
}
