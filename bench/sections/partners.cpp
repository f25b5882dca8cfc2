// Transfers between partner lists (AddPartner): two controls in dialogs side by side, partnered
// both ways. A gesture picks row 2 of one list and moves over the other's rows 3 to 6 (a move
// onto each row's top changes the drop position in the partner, one within it keeps it), then
// releases there: the give. The gestures go one way and back, taking turns with the same moves
// and drop inside one list. After the moves of the checked gestures the partner's dialog is
// captured and its marker looked for. Then the partner's auto-scroll: the pointer held beyond
// the partner's bottom edge during a drag from the other list, the partner's top index watched
// (measured first, with a long partner in the place of the other).
#include "sections.h"
#include "AutoScrollLaw.h"
#include "../instruments/operation.h"
#include "../instruments/scroll_watch.h"
#include "../support/meter.h"
#include "../support/output.h"
#include "../support/pump.h"
#include "../variants/host.h"
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench
{
    // Named rather than anonymous: GCC 12's link-time optimiser fails on these types otherwise.
    namespace
    {
        const int nRounds = 72;
        const int nCheckEvery = 4;
        const int nLastRow = 6;
        const double dHoldMs = 1500;

        POINT Into(const Host& from, const Host& to, POINT ptInTo)
        {
            ::MapWindowPoints(to.hList, from.hList, &ptInTo, 1);
            return ptInTo;
        }

        DWORD MarkerPixel() { const COLORREF cr = ::GetSysColor(COLOR_WINDOWTEXT); return (DWORD{ GetRValue(cr) } << 16) | (DWORD{ GetGValue(cr) } << 8) | DWORD{ GetBValue(cr) }; }

        struct Samples
        {
            std::map<std::string, CCostSample> cost;
            // The round's total CPU per operation ("give.drop", ...), and per operation kind the
            // ratios of the gives' to the insides' round by round.
            std::map<std::string, double> roundTotal;
            std::map<std::string, std::vector<double>> ratios;
            int nChecked = 0, nRight = 0, nMarkerRows = 0;
            std::map<int, int> offsets;
            int nGives = 0, nGivesDone = 0;
        };

        // A gesture from list a over list b (b == a: inside a), dropped on b's last row.
        void Gesture(Host& a, Host& b, bool bCheck, Samples& s, const std::string& strWhere)
        {
            a.Activate();
            const int nCountB = b.Count();
            auto add = [&](const std::string& strKind, const Cost& cost) {
                s.cost[strWhere + "." + strKind].Add(cost);
                s.roundTotal[strWhere + "." + strKind] += cost.TotalUs();
            };
            Op(a, WM_LBUTTONDOWN, a.Mid(nGestureFrom));
            Op(a, WM_MOUSEMOVE, a.Start(nGestureFrom));
            for (int n = nGestureFrom + 1; n <= nLastRow; ++n)
            {
                add("change", Op(a, WM_MOUSEMOVE, Into(a, b, b.Top(n))).cost);
                if (bCheck)
                {
                    const Snapshot shot = Capture(b.dlg.m_hWnd);
                    const Indicator found = FindMarker(shot, b.dlg.m_hWnd, b.hList, MarkerPixel());
                    ++s.nChecked;
                    if (found.bFound)
                    {
                        ++s.offsets[found.nTop - b.ItemRect(n).top];
                        s.nMarkerRows = found.nRows;
                        s.nRight += found.nTop == b.ItemRect(n).top;
                    }
                }
                add("same", Op(a, WM_MOUSEMOVE, Into(a, b, b.Mid(n))).cost);
            }
            add("drop", Op(a, WM_LBUTTONUP, Into(a, b, b.Mid(nLastRow))).cost);
            if (&a != &b)
            {
                ++s.nGives;
                s.nGivesDone += b.Count() == nCountB + 1;
            }
            PumpFor(5);
        }
    }



    void BenchPartners()
    {
        Host a(kControl, 50, 0);
        Row("method", "partners", "rounds", nRounds);
        Row("method", "partners", "last_row", nLastRow);
        Row("method", "partners", "hold_ms", dHoldMs);

        // The partner's auto-scroll, in a partner of many items beside the list.
        {
            Host c(kControl, 5000, 1);
            a.dlg.m_wndList.AddPartner(c.dlg.m_wndList);
            for (int nBand : { 0, 4, 9, 24, 99 })
            {
                c.SetTopIndex(0);
                a.SetTopIndex(0);
                a.Activate();
                Op(a, WM_LBUTTONDOWN, a.Mid(nGestureFrom));
                Op(a, WM_MOUSEMOVE, a.Start(nGestureFrom));
                CScrollWatch watch;
                Op(a, WM_MOUSEMOVE, Into(a, c, c.Below(nBand)));
                watch.Start(c.hList);
                PumpFor(dHoldMs);
                watch.Stop();
                const int nOwnTop = a.TopIndex();
                Op(a, WM_LBUTTONUP, POINT{ a.Client().right + 40, 10 });
                PumpFor(20);
                const std::string strSubject = "partner.band" + std::to_string(nBand);
                Row("partner_rate", strSubject, "band", nBand);
                Row("partner_rate", strSubject, "items_per_s", watch.ItemsPerSecond());
                Row("partner_rate", strSubject, "steps", static_cast<double>(watch.Steps().size()));
                Row("partner_rate", strSubject, "own_top", nOwnTop);
                RowSample("partner_rate", strSubject, "interval_ms", watch.IntervalsMs());
            }
            a.dlg.m_wndList.RemovePartner(c.dlg.m_wndList);
        }

        Host b(kControl, 50, 1);
        a.dlg.m_wndList.AddPartner(b.dlg.m_wndList);
        Samples s;
        for (int nRound = -1; nRound < nRounds; ++nRound)
        {
            const bool bCheck = nRound >= 0 && nRound % nCheckEvery == 0;
            // cppcheck-suppress unassignedVariable ; the warm-up round's sink, filled through `into`
            Samples warmUp;
            Samples& into = nRound < 0 ? warmUp : s;
            into.roundTotal.clear();
            // There and back, and inside each list, in an order that turns every round.
            for (int k = 0; k < 4; ++k)
            {
                switch ((k + nRound + 1) % 4)
                {
                case 0: Gesture(a, b, bCheck, into, "give"); break;
                case 1: Gesture(a, a, false, into, "inside"); break;
                case 2: Gesture(b, a, bCheck, into, "give"); break;
                default: Gesture(b, b, false, into, "inside"); break;
                }
            }
            // Each round has two gives and two gestures inside a list, with the same moves.
            for (const char* pszKind : { "change", "same", "drop" })
            {
                const double dInside = into.roundTotal["inside." + std::string(pszKind)];
                if (dInside > 0)
                    into.ratios[pszKind].push_back(into.roundTotal["give." + std::string(pszKind)] / dInside);
            }
        }
        for (const auto& entry : s.cost)
        {
            const std::string strWhere = entry.first.substr(0, entry.first.find('.'));
            const std::string strKind = entry.first.substr(entry.first.find('.') + 1);
            entry.second.Rows("partners", strWhere, strKind + ".");
        }
        for (const auto& entry : s.ratios)
            RowSample("partners_ratio", "give/inside", entry.first, entry.second);
        Row("partners", "marker", "checked", s.nChecked);
        Row("partners", "marker", "at_row_top", s.nRight);
        Row("partners", "marker", "rows", s.nMarkerRows);
        Row("partners", "give", "gestures", s.nGives);
        Row("partners", "give", "moved", s.nGivesDone);
    }
}
