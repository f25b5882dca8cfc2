// Growth with the number of items: the drag's moves and the drop, the three variants taking turns
// gesture by gesture and the sizes taking turns round by round, in orders that turn every round;
// and the control's auto-scroll step, taking turns with the plain list box's own one-line scroll,
// the sizes taking turns a few steps at a time. Every size's lists exist from the start, so that
// a change of the machine's load falls on all sizes alike.
#include "sections.h"
#include "../instruments/operation.h"
#include "../support/clock.h"
#include "../support/meter.h"
#include "../support/options.h"
#include "../support/output.h"
#include "../support/pump.h"
#include "../support/stats.h"
#include "resource.h"
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench
{
    namespace
    {
        const int sizes[] = { 50, 1000, 10000, 30000, 100000 };
        const int nSizes = static_cast<int>(sizeof(sizes) / sizeof(sizes[0]));
        const int nVariants = 3;
        // The moves within a row after the move onto it: the staying moves are the smallest figures
        // here, and the noisiest.
        const int nStaying = 4;
        // The moves that change the drop position to one where a drop moves nothing: onto the row
        // below the pressed one and back onto the pressed one, by turns. The cheapest change and
        // the most widely spread: each gesture's median of these is its sample.
        const int nNoMoveChanges = 5;
        static_assert(nNoMoveChanges % 2 == 1, "the changes end on the row below the pressed one");
        // Steps timed from the top of the list, and again from this far before its end, this
        // many at a time for one size before the next size's turn.
        const int nStepsFromTop = 300;
        const int nStepsBeforeEnd = 150;
        const int nStepsPerTurn = 10;

        struct StepSamples
        {
            CCostSample scroll;   // the list scrolled (and the marker moved)
            CCostSample marker;   // the list at its end: the marker alone
            CCostSample plain;    // LB_SETTOPINDEX + 1 on the plain list
            // A scroll step's total CPU against the plain list's step right after it.
            std::vector<double> scrollPerPlain;
        };

        // One size: its four lists and what is measured on them.
        struct Size
        {
            int nItems = 0;
            std::unique_ptr<Host> hosts[nVariants];   // control, drag list, naive
            std::unique_ptr<Host> plain;
            // The two moves that change the drop position are different work: onto the row below the
            // pressed one, where a drop moves nothing (no marker), and onto the last row (a marker).
            CCostSample changeNoMove[nVariants], changeMarker[nVariants], same[nVariants], drop[nVariants];
            StepSamples steps;
            int nStepped = 0;      // steps from the top so far
            bool bNearEnd = false;   // the steps before the end have begun
            bool bDone = false;
            int nRealTicks = 0;
            // Per turn of the sizes (the turns' count), the median of the scroll steps this size
            // took in it.
            std::map<int, double> turnScroll;
        };

        // Raises a dialog above the others without activating it, repainted.
        void Raise(Host& host)
        {
            ::SetWindowPos(host.dlg.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            ::UpdateWindow(host.dlg.m_hWnd);
            Pump();
        }

        // A short drag: press on row 2, the drag started, onto row 3 and back onto row 2 by turns
        // (nNoMoveChanges moves, the last onto row 3) and nStaying moves within row 3 (between its
        // middle and its bottom), onto row 10 and as many within it, the drop there.
        void Drop(Size& size, int i, bool bRecord)
        {
            Host& host = *size.hosts[i];
            host.Activate();
            Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom));
            Op(host, WM_MOUSEMOVE, host.Start(nGestureFrom));
            std::vector<OpResult> same;
            const auto within = [&](int nItem) {
                for (int n = 0; n < nStaying; ++n)
                    same.push_back(Op(host, WM_MOUSEMOVE, n % 2 == 0 ? host.Mid(nItem) : host.Bottom(nItem)));
            };
            std::vector<OpResult> noMove;
            noMove.reserve(nNoMoveChanges);
            for (int n = 0; n < nNoMoveChanges; ++n)
                noMove.push_back(Op(host, WM_MOUSEMOVE, host.Top(n % 2 == 0 ? nGestureFrom + 1 : nGestureFrom)));
            within(nGestureFrom + 1);
            const OpResult change2 = Op(host, WM_MOUSEMOVE, host.Top(nGestureTo));
            within(nGestureTo);
            const OpResult drop = Op(host, WM_LBUTTONUP, host.Mid(nGestureTo));
            if (!bRecord)
                return;
            for (const OpResult& r : noMove)
                size.changeNoMove[i].Add(r.cost);
            size.changeMarker[i].Add(change2.cost);
            for (const OpResult& r : same)
                size.same[i].Add(r.cost);
            size.drop[i].Add(drop.cost);
        }

        // The plain list's one-line scroll; it starts again from nRestart at its end. Returns its
        // total CPU, 0 for the restart.
        double PlainStep(Host& plain, int nRestart, StepSamples& s)
        {
            const int nTop = plain.TopIndex();
            CMeter& meter = Meter();
            meter.Begin();
            ::SendMessageA(plain.hList, LB_SETTOPINDEX, static_cast<WPARAM>(nTop + 1), 0);
            ::UpdateWindow(plain.hList);
            Pump();
            const Cost cost = meter.End();
            if (plain.TopIndex() == nTop)
            {
                plain.SetTopIndex(nRestart);
                return 0;
            }
            s.plain.Add(cost);
            return cost.TotalUs();
        }

        // Steps of the control sent as WM_TIMER IDT_SCROLL_DOWN, at most nMax, each followed by
        // one step of the plain list; false once a step moved nothing (the carry has ended).
        bool Steps(Host& control, Host& plain, int nPlainRestart, int nMax, StepSamples& s)
        {
            const CBenchListBox& list = control.dlg.m_wndList;
            CMeter& meter = Meter();
            for (int n = 0; n < nMax; ++n)
            {
                const int nTop = control.TopIndex();
                const int nDrop = list.DropIndex();
                meter.Begin();
                ::SendMessageA(control.hList, WM_TIMER, IDT_SCROLL_DOWN, 0);
                Pump();
                const Cost cost = meter.End();
                const bool bScrolled = control.TopIndex() != nTop;
                if (bScrolled)
                    s.scroll.Add(cost);
                // cppcheck-suppress knownConditionTrueFalse ; the WM_TIMER sent above moves the drop position
                else if (list.DropIndex() != nDrop)
                    s.marker.Add(cost);
                else
                    return false;
                const double dPlainUs = PlainStep(plain, nPlainRestart, s);
                // cppcheck-suppress knownConditionTrueFalse ; a step that moved only the marker comes here too
                if (bScrolled && dPlainUs > 0)
                    s.scrollPerPlain.push_back(cost.TotalUs() / dPlainUs);
            }
            return true;
        }

        // The last top index of a size's list, and whether its steps go from the top and again
        // from shortly before the end (a long list) or from the top to the end (a short one).
        int LastTop(const Size& size)
        {
            const Host& control = *size.hosts[0];
            const int nVisible = control.Client().bottom / std::max(1, control.ItemHeight());
            return std::max(0, control.Count() - nVisible);
        }
        bool IsLong(const Size& size) { return LastTop(size) > nStepsFromTop + nStepsBeforeEnd; }

        // One turn of a size's auto-scroll steps: a drag begun on the list's second visible row,
        // the pointer just below the list (the timer is armed and a first step taken, untimed),
        // nStepsPerTurn steps sent and timed with the real timer's ticks taken off the queue,
        // and the drag ended by a release outside (the list stays where it scrolled).
        void StepTurn(Size& size, int nTurn)
        {
            Host& control = *size.hosts[0];
            Host& plain = *size.plain;
            const int nLastTop = LastTop(size);
            const bool bLong = IsLong(size);
            if (size.nStepped == 0 && !size.bNearEnd)
            {
                control.SetTopIndex(0);
                plain.SetTopIndex(0);
            }
            if (bLong && !size.bNearEnd && size.nStepped >= nStepsFromTop)
            {
                // Shortly before the end: the list scrolled there, and the steps go on to the
                // end, where the last ones move the marker alone.
                size.bNearEnd = true;
                control.SetTopIndex(nLastTop - nStepsBeforeEnd);
                plain.SetTopIndex(nLastTop - nStepsBeforeEnd);
            }
            control.Activate();
            Raise(plain);
            const int nTop = control.TopIndex();
            Op(control, WM_LBUTTONDOWN, control.Mid(nTop + 1));
            Op(control, WM_MOUSEMOVE, control.Start(nTop + 1));
            g_pumpFilter = [&](const MSG& msg) {
                const bool bTick = msg.message == WM_TIMER && msg.hwnd == control.hList &&
                                   (msg.wParam == IDT_SCROLL_DOWN || msg.wParam == IDT_SCROLL_UP);
                size.nRealTicks += bTick;
                return bTick;
            };
            Op(control, WM_MOUSEMOVE, control.Below(0));
            const int nRestart = size.bNearEnd ? nLastTop - nStepsBeforeEnd : 0;
            // With the list at its end the marker walks to the end position in this turn: a
            // drag begun anew would set it back each time.
            const int nMax = control.TopIndex() >= nLastTop ? control.Count() + 1 : nStepsPerTurn;
            const size_t nScrolledBefore = size.steps.scroll.Size();
            const bool bMore = Steps(control, plain, nRestart, nMax, size.steps);
            const std::vector<double>& scrolls = size.steps.scroll.Total();
            if (scrolls.size() > nScrolledBefore)
                size.turnScroll[nTurn] = Median(std::vector<double>(scrolls.begin() + static_cast<std::ptrdiff_t>(nScrolledBefore), scrolls.end()));
            if (!size.bNearEnd)
                size.nStepped += nStepsPerTurn;
            // A short list that reached its end starts again from the top, so that it keeps
            // taking turns with the long ones until they are done.
            if (!bMore && bLong)
                size.bDone = true;
            else if (!bMore)
                size.nStepped = 0;
            g_pumpFilter = nullptr;
            Op(control, WM_LBUTTONUP, POINT{ control.Client().right + 40, 10 });
            PumpFor(5);
        }
    }

    void BenchGrowth()
    {
        // The long run's count; bench/run's short run asks for fewer (rounds=N).
        const int nDrops = Option("rounds", 150);
        Row("method", "growth", "drops", nDrops);
        Row("method", "growth", "staying_moves_per_row", nStaying);
        Row("method", "growth", "nomove_changes", nNoMoveChanges);
        Row("method", "growth", "steps_from_top", nStepsFromTop);
        Row("method", "growth", "steps_before_end", nStepsBeforeEnd);
        Row("method", "growth", "steps_per_turn", nStepsPerTurn);
        std::vector<Size> all(static_cast<size_t>(nSizes));
        const Variant variants[nVariants] = { kControl, kDragList, kNaive };
        for (int k = 0; k < nSizes; ++k)
        {
            Size& size = all[static_cast<size_t>(k)];
            size.nItems = sizes[k];
            Row("method", "growth", "size" + std::to_string(k), size.nItems);
            // Twenty dialogs at once are more than the recorders' table holds: no variant here
            // has recorders under it (the paint counts are the drag section's).
            for (int i = 0; i < nVariants; ++i)
                size.hosts[i].reset(new Host(variants[i], size.nItems, i, false));
            size.plain.reset(new Host(kPlain, size.nItems, 3, false));
        }

        // The drops: sizes and variants in turns, the orders turning every round; the first
        // round is a warm-up.
        for (int nRound = -1; nRound < nDrops; ++nRound)
        {
            const int nTurn = nRound + 1;
            for (int k = 0; k < nSizes; ++k)
            {
                Size& size = all[static_cast<size_t>((k + nTurn) % nSizes)];
                for (int j = 0; j < nVariants; ++j)
                    Drop(size, (j + nTurn) % nVariants, nRound >= 0);
            }
        }

        // The auto-scroll steps, the sizes in turns until each long one has reached its end
        // (a short one goes round again meanwhile).
        for (int nTurn = 0;; ++nTurn)
        {
            bool bLongLeft = false;
            for (const Size& size : all)
                bLongLeft = bLongLeft || (!size.bDone && IsLong(size));
            if (!bLongLeft)
                break;
            for (int k = 0; k < nSizes; ++k)
            {
                Size& size = all[static_cast<size_t>((k + nTurn) % nSizes)];
                if (!size.bDone)
                    StepTurn(size, nTurn);
            }
        }

        // The ratios the tables print, each the median of the ratios within a round: every
        // gesture of a round is one sample of each of the lists, its median where it made several
        // moves of a kind.
        const Size& smallest = all.front();
        using Samples = CCostSample[nVariants];
        // "control.1000/naive.1000": the two lists of a ratio.
        const auto pairName = [](Variant top, int nTop, Variant bottom, int nBottom) {
            std::string strName = VariantName(top);
            strName += '.';
            strName += std::to_string(nTop);
            strName += '/';
            strName += VariantName(bottom);
            strName += '.';
            strName += std::to_string(nBottom);
            return strName;
        };
        const size_t nGestures = static_cast<size_t>(nDrops);
        const auto ratioRows = [&](const char* pszKind, Samples Size::*pSamples) {
            for (const Size& size : all)
            {
                for (int i = 0; i < nVariants; ++i)
                    RowRatios("growth_ratio", pszKind, pairName(variants[i], size.nItems, variants[i], smallest.nItems),
                              GroupMedians((size.*pSamples)[i].Total(), nGestures), GroupMedians((smallest.*pSamples)[i].Total(), nGestures));
                for (int i = 1; i < nVariants; ++i)
                    RowRatios("growth_ratio", pszKind, pairName(variants[0], size.nItems, variants[i], size.nItems),
                              GroupMedians((size.*pSamples)[0].Total(), nGestures), GroupMedians((size.*pSamples)[i].Total(), nGestures));
            }
        };
        // The auto-scroll step: against the smallest list's in the same turn of the sizes (each
        // turn's median of each), and against the plain list's step right after it.
        for (const Size& size : all)
        {
            std::vector<double> perSmallest;
            for (const auto& turn : size.turnScroll)
            {
                const auto it = smallest.turnScroll.find(turn.first);
                if (it != smallest.turnScroll.end() && it->second > 0)
                    perSmallest.push_back(turn.second / it->second);
            }
            RowSample("growth_ratio", "scroll", pairName(kControl, size.nItems, kControl, smallest.nItems), perSmallest);
            RowSample("growth_ratio", "scroll", pairName(kControl, size.nItems, kPlain, size.nItems), size.steps.scrollPerPlain);
        }
        ratioRows("drop", &Size::drop);
        ratioRows("change_nomove", &Size::changeNoMove);
        ratioRows("change_marker", &Size::changeMarker);
        ratioRows("same", &Size::same);
        for (const Size& size : all)
        {
            const std::string strSize = std::to_string(size.nItems);
            for (int i = 0; i < nVariants; ++i)
            {
                const std::string strSubject = std::string(VariantName(variants[i])) + "." + strSize;
                size.drop[i].Rows("growth_drop", strSubject, "");
                size.changeNoMove[i].Rows("growth_move", strSubject, "change_nomove.");
                size.changeMarker[i].Rows("growth_move", strSubject, "change_marker.");
                size.same[i].Rows("growth_move", strSubject, "same.");
            }
            const std::string strControl = "control." + strSize;
            Row("growth_scroll", strControl, "end_top", size.hosts[0]->TopIndex());
            Row("growth_scroll", strControl, "real_ticks_removed", size.nRealTicks);
            size.steps.scroll.Rows("growth_scroll", strControl, "scroll_");
            size.steps.marker.Rows("growth_scroll", strControl, "marker_");
            size.steps.plain.Rows("growth_scroll", "plain." + strSize, "scroll_");
        }
    }
}
