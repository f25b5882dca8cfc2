// What each event must have done to the items, the drag and the notifications, and what must hold
// after any event: nothing lost, doubled or made up across the lists, markers, captures and
// timers only with a drag, the parent knowing each selection, the pixels as a fresh paint.
#include "hostile/driver.h"
#include <algorithm>
#include <iterator>
#include <sstream>

using namespace testing_support;

namespace hostile
{
    namespace
    {
        // Whether the dialog heard IDCANCEL since the nFrom-th command.
        bool CancelledSince(const std::vector<Command>& commands, size_t nFrom)
        {
            for (size_t i = nFrom; i < commands.size(); ++i)
            {
                if (LOWORD(commands[i].wParam) == IDCANCEL)
                    return true;
            }
            return false;
        }

        // Item i moved to the drop position nDrop: in front of that item, or to the end (-1);
        // where it landed.
        int MoveItem(std::vector<int>& items, int nDrag, int nDrop)
        {
            const int nItem = items[static_cast<size_t>(nDrag)];
            items.erase(items.begin() + nDrag);
            const int nNew = nDrop == -1 ? static_cast<int>(items.size()) : nDrop > nDrag ? nDrop - 1 : nDrop;
            items.insert(items.begin() + nNew, nItem);
            return nNew;
        }
    }

    std::string HostileDriver::Names(const std::vector<int>& senders) const
    {
        std::string names = "[";
        for (size_t n = 0; n < senders.size(); ++n)
            names += std::string(n ? ", " : "") + ListName(senders[n]);
        return names + "]";
    }

    // The lists that sent LBN_SELCHANGE since command nFrom, in order. A notification must name
    // its list by both its id and its window.
    std::vector<int> HostileDriver::SelChangeSenders(size_t nFrom, std::ostream& why) const
    {
        std::vector<int> senders;
        for (size_t n = nFrom; n < dlg.commands.size(); ++n)
        {
            const Command& c = dlg.commands[n];
            if (HIWORD(c.wParam) != LBN_SELCHANGE)
                continue;
            const int nByWindow = ListOf(reinterpret_cast<HWND>(c.lParam));
            int nById = -1;
            for (int i = 0; i < Lists(); ++i)
                nById = LOWORD(c.wParam) == Spec(i).nId ? i : nById;
            if (nByWindow == -1 && nById == -1)
                continue;
            if (nByWindow != nById)
                why << "an LBN_SELCHANGE with the id of the " << ListName(nById == -1 ? kMaxLists : nById)
                    << " and the window of the " << ListName(nByWindow == -1 ? kMaxLists : nByWindow) << "; ";
            senders.push_back(nByWindow != -1 ? nByWindow : nById);
        }
        return senders;
    }

    // The LBN_SELCHANGE sent since command nFrom: exactly these senders in this order, each
    // naming the selection its list has now.
    void HostileDriver::CheckAnnouncements(size_t nFrom, const std::vector<int>& want, const char* pszWhat,
                                           std::ostream& why) const
    {
        const std::vector<int> senders = SelChangeSenders(nFrom, why);
        if (senders != want)
            why << pszWhat << ": LBN_SELCHANGE from " << Names(senders) << ", not " << Names(want) << "; ";
        for (size_t n = nFrom; n < dlg.commands.size(); ++n)
        {
            const Command& c = dlg.commands[n];
            const int nList = ListOf(reinterpret_cast<HWND>(c.lParam));
            if (HIWORD(c.wParam) == LBN_SELCHANGE && nList != -1 && c.nCurSel != Sel(nList))
                why << pszWhat << ": the " << ListName(nList) << " announced the selection " << c.nCurSel
                    << ", which is now " << Sel(nList) << "; ";
        }
    }

    // A release that drops nothing: the dragging list may announce the selection the press made,
    // once; no other list says anything.
    void HostileDriver::CheckCancelAnnouncements(size_t nFrom, int nList, std::ostream& why) const
    {
        const std::vector<int> senders = SelChangeSenders(nFrom, why);
        if (senders.size() > 1 || (senders.size() == 1 && senders[0] != nList))
            why << "the cancelled drag: LBN_SELCHANGE from " << Names(senders) << ", not the "
                << ListName(nList) << " at most once; ";
        CheckAnnouncements(nFrom, senders, "the cancelled drag", why);
    }

    // Follows the parent's knowledge of each selection through the commands that came in.
    void HostileDriver::ScanCommands()
    {
        for (; nScanned < dlg.commands.size(); ++nScanned)
        {
            const Command& c = dlg.commands[nScanned];
            const int nList = ListOf(reinterpret_cast<HWND>(c.lParam));
            if (HIWORD(c.wParam) == LBN_SELCHANGE && nList != -1)
            {
                bHeard[nList] = true;
                nHeardSel[nList] = c.nCurSel;
            }
        }
    }

    void HostileDriver::CheckEvent(const Event& e, const Before& before, Outcome& out)
    {
        if (!::IsWindow(hLists[0]))
        {
            // A handler destroyed the dialog: it comes back new, with lists of its own.
            ++stats.nRecreated;
            Open();
            return;
        }
        std::ostringstream why;
        const int nList = e.nList < Lists() ? e.nList : 0;

        const bool bEdit = e.kind == Kind::Insert || e.kind == Kind::Add || e.kind == Kind::Delete ||
                           e.kind == Kind::Reset || e.kind == Kind::SetCount;
        if (bEdit && !dlg.lists[nList].Captured())
        {
            // This list box repaints no row when an item above its top row comes or goes, though
            // every row in view moves: the parent repaints a list it edited. During its own drag
            // the control repaints it itself, which the pixel check sees.
            ::InvalidateRect(hLists[nList], NULL, TRUE);
            ::UpdateWindow(hLists[nList]);
        }
        if (bActed || bEdit)
        {
            // The parent changed a list, or its handler the selection the parent last heard of:
            // the parent knows, and what it heard before counts no more.
            for (int i = 0; i < Lists(); ++i)
                bHeard[i] = false;
            nScanned = dlg.commands.size();
        }
        const int nTracking = ListOf(before.hCapture);
        if (GetParam().delivery == Delivery::AsTheSystem && nTracking != -1 && nTracking != before.nDragger &&
            ::GetCapture() != before.hCapture && !(e.kind == Kind::Up && out.hTo == before.hCapture))
        {
            // The list box's own tracking of a press lost its capture to somebody else: the list
            // box announces the press's selection at its button-up only, which now goes
            // elsewhere. That is the list box's way with or without the control.
            bHeard[nTracking] = false;
        }
        const bool bDialogClosed = !::IsWindowVisible(dlg.m_hWnd);
        if (bDialogClosed)
        {
            // Esc without a drag, Enter, or a click on OK: a modeless dialog only hides on
            // EndDialog. It comes back for the next event.
            ++stats.nReshows;
            ::ShowWindow(dlg.m_hWnd, SW_SHOW);
            ::SetForegroundWindow(dlg.m_hWnd);
            PumpMessages();
        }

        // What the event must have done to the items.
        std::vector<int>* predicted = out.predicted;
        const int nDragger = out.nDragger;
        const bool bReleased = out.kind == Kind::Up && nDragger != -1 && out.hTo == hLists[nDragger];
        if (bReleased && InClient(nDragger, out.ptTo))
        {
            // A release over its own list: the item goes in front of item nDrop, or to the end.
            const int nS = nDragger;
            const int nD = nReleasedDrag[nS] != -2 ? nReleasedDrag[nS] : before.anPick[nS];
            const int nP = nReleasedDrag[nS] != -2 ? nReleasedDrop[nS] : before.anDrop[nS];
            ++stats.nDrops;
            if (!bRefilled[nS])
            {
                // Refilled by the handler of its notification: the refill is the list now.
                const bool bFailed = nFailedInserts[nS] != before.anFailed[nS];
                if (nD != nP && !bFailed && nD >= 0 && nD < static_cast<int>(predicted[nS].size()))
                {
                    const int nNew = MoveItem(predicted[nS], nD, nP);
                    ++stats.nMoves;
                    if (Sel(nS) != nNew)
                        why << "after the drop of " << nD << " in front of " << nP << " the selection is " << Sel(nS)
                            << ", not " << nNew << "; ";
                }
                if (!bActed)
                    CheckAnnouncements(out.nCommands, std::vector<int>{ nS }, "the drop", why);
            }
        }
        else if (bReleased && out.bOverPartner)
        {
            // A release over the partner: the item goes there, in front of the item under the
            // pointer or at the end, unless the partner's list box refuses it.
            const int nS = nDragger;
            const int nT = Other(nS);
            const int nD = nReleasedDrag[nS] != -2 ? nReleasedDrag[nS] : before.anPick[nS];
            const bool bFailed = nFailedInserts[nT] != before.anFailed[nT];
            if (!bFailed && nD >= 0 && nD < static_cast<int>(predicted[nS].size()))
            {
                const int nItem = predicted[nS][static_cast<size_t>(nD)];
                predicted[nS].erase(predicted[nS].begin() + nD);
                ++stats.nTransfers;
                if (!bRefilled[nT])
                {
                    const int nCountBefore = static_cast<int>(predicted[nT].size());
                    std::ostringstream ignored;
                    const std::vector<int> now = ReadIds(nT, ignored);
                    const auto it = std::find(now.begin(), now.end(), nItem);
                    const int nAt = it == now.end() ? -1 : static_cast<int>(it - now.begin());
                    const bool bAimed = out.bAimOutside ? nAt == nCountBefore
                                                        : nAt == out.nAim || (out.nAim == nCountBefore - 1 && nAt == nCountBefore);
                    if (nAt == -1 || nAt > nCountBefore)
                        why << Name(nItem) << " did not arrive in the " << ListName(nT) << "; ";
                    else
                        predicted[nT].insert(predicted[nT].begin() + nAt, nItem);
                    if (nAt != -1 && !bAimed)
                        why << Name(nItem) << " went to " << nAt << " in the " << ListName(nT) << ", the pointer was on "
                            << (out.bAimOutside ? std::string("no item") : "item " + std::to_string(out.nAim)) << "; ";
                    if (nAt != -1 && !bActed && Sel(nT) != nAt)
                        why << "after the transfer the " << ListName(nT) << " selects " << Sel(nT) << ", not " << nAt << "; ";
                }
                if (!bActed)
                    CheckAnnouncements(out.nCommands, std::vector<int>{ nT, nS }, "the transfer", why);
            }
            else if (!bActed)
            {
                CheckAnnouncements(out.nCommands, std::vector<int>{}, "the refused transfer", why);
            }
        }
        else if (bReleased)
        {
            // Outside, over no list that takes the item: the drag is cancelled and nothing moves.
            ++stats.nCancels;
            if (!bActed)
                CheckCancelAnnouncements(out.nCommands, nDragger, why);
        }
        else if (e.kind == Kind::AltKey && out.nKeyList != -1 && before.anPick[out.nKeyList] == -1)
        {
            const int nX = out.nKeyList;
            const int nFrom = before.anSel[nX];
            if (e.wParam == VK_LEFT || e.wParam == VK_RIGHT)
            {
                // The left list's partner lies to its right, the right list's to its left.
                const int nT = Other(nX);
                const bool bSide = (e.wParam == VK_RIGHT) == (nX == 0);
                const bool bFailed = nT != -1 && nFailedInserts[nT] != before.anFailed[nT];
                if (nT != -1 && bSide && before.abGave[nX] && before.abTook[nT] && nFrom != LB_ERR && !bFailed &&
                    nFrom < static_cast<int>(predicted[nX].size()))
                {
                    const int nItem = predicted[nX][static_cast<size_t>(nFrom)];
                    predicted[nX].erase(predicted[nX].begin() + nFrom);
                    const int nAt = before.anSel[nT] == LB_ERR ? static_cast<int>(predicted[nT].size()) : before.anSel[nT];
                    predicted[nT].insert(predicted[nT].begin() + std::min(nAt, static_cast<int>(predicted[nT].size())), nItem);
                    ++stats.nKeyTransfers;
                    if (!bActed && !bRefilled[nT] && Sel(nT) != nAt)
                        why << "after Alt+" << KeyName(e.wParam) << " the " << ListName(nT) << " selects " << Sel(nT)
                            << ", not " << nAt << "; ";
                    if (!bActed)
                        CheckAnnouncements(out.nCommands, std::vector<int>{ nT, nX }, "the transfer by key", why);
                }
                else if (!bActed)
                {
                    CheckAnnouncements(out.nCommands, std::vector<int>{}, "Alt+Left/Right that carries nothing", why);
                }
            }
            else
            {
                // Deliberate: with nothing picked, Alt+Up and Alt+Down move the selected item one
                // place, if there is a place to go and the list box takes the copy.
                const int nTo = nFrom + (e.wParam == VK_UP ? -1 : +1);
                const bool bFailed = nFailedInserts[nX] != before.anFailed[nX];
                const bool bPlace = nFrom != LB_ERR && nTo >= 0 && nTo < static_cast<int>(predicted[nX].size());
                if (bPlace && !bFailed)
                {
                    std::swap(predicted[nX][static_cast<size_t>(nFrom)], predicted[nX][static_cast<size_t>(nTo)]);
                    ++stats.nKeyMoves;
                    if (!bActed && Sel(nX) != nTo)
                        why << "after Alt+" << KeyName(e.wParam) << " the selection is " << Sel(nX) << ", not " << nTo << "; ";
                }
                if (bPlace && !bActed)
                    CheckAnnouncements(out.nCommands, bFailed ? std::vector<int>{} : std::vector<int>{ nX }, "the move by key", why);
            }
        }

        // The refills were the event's last changes of their lists, the drop's own move included.
        for (int i = 0; i < Lists(); ++i)
        {
            expected[i] = bRefilled[i] ? refilled[i] : predicted[i];
            Measure(i);
        }

        // At rest, pumping or a tick of a timer that is not the control's tells a list nothing.
        const bool bStray = e.kind == Kind::Timer && e.wParam != IDT_SCROLL_DOWN && e.wParam != IDT_SCROLL_UP;
        if ((e.kind == Kind::Pump || bStray) && before.bIdle && !AnyCaptured())
        {
            ++stats.nIdlePumps;
            for (int i = 0; i < Lists(); ++i)
            {
                if (Top(i) != before.anTop[i] || Sel(i) != before.anSel[i])
                    why << "the " << ListName(i) << " at rest changed by itself: top " << before.anTop[i] << " -> "
                        << Top(i) << ", selection " << before.anSel[i] << " -> " << Sel(i) << "; ";
            }
        }

        const int nDraggerNow = Dragger();
        if (before.nDragger == -1 && nDraggerNow != -1 && e.kind != Kind::RealDoubleClick)
            ++stats.nDrags;
        if (nDraggerNow != -1 && dlg.lists[nDraggerNow].ScrollInterval() != 0 && nIntervalBefore == 0)
            ++stats.nScrollArms;
        nIntervalBefore = nDraggerNow != -1 ? dlg.lists[nDraggerNow].ScrollInterval() : 0;
        if (nDraggerNow == -1)
            bWasOverPartner = false;
        if (nDraggerNow != -1 && Other(nDraggerNow) != -1 && e.kind == Kind::Move && out.hTo == hLists[nDraggerNow])
        {
            const int nT = Other(nDraggerNow);
            POINT ptPartner = out.ptTo;
            ::MapWindowPoints(hLists[nDraggerNow], hLists[nT], &ptPartner, 1);
            if (InClient(nT, ptPartner))
            {
                ++stats.nOverPartner;
                bWasOverPartner = true;
            }
            else if (bWasOverPartner && InClient(nDraggerNow, out.ptTo))
            {
                ++stats.nBackFromPartner;
                bWasOverPartner = false;
            }
        }
        if (out.kind == Kind::Up)
        {
            // Delivered as the system delivers it, the button-up leaves no capture anywhere; sent
            // to a list, none with the list.
            const HWND hCapture = ::GetCapture();
            if (hCapture != NULL && (GetParam().delivery == Delivery::AsTheSystem || ListOf(hCapture) != -1))
                why << "the " << WindowName(hCapture) << " window keeps the capture after the release; ";
        }

        if (nDragger != -1)
        {
            // What the event must have done to the drag under way.
            const bool bStillDragging = dlg.lists[nDragger].Captured();
            switch (out.kind)
            {
            case Kind::Up:
                if (out.hTo == hLists[nDragger] && bStillDragging)
                    why << "the release did not end the drag; ";
                break;
            case Kind::StealCapture:
            case Kind::ReleaseCapture:
                if (bStillDragging)
                    why << "the drag survived the loss of the capture; ";
                break;
            case Kind::FocusAway:
            case Kind::FocusBack:
                if (before.hFocus == hLists[nDragger] && ::GetFocus() != hLists[nDragger] && bStillDragging)
                    why << "the drag survived the loss of the focus; ";
                break;
            case Kind::Escape:
                if (out.nKeyList == nDragger && bStillDragging)
                    why << "Esc did not cancel the drag; ";
                if (out.nKeyList == nDragger && (CancelledSince(dlg.commands, out.nCommands) || bDialogClosed))
                    why << "Esc during a drag reached the dialog (IDCANCEL); ";
                break;
            default:
                break;
            }
            if (!bStillDragging && out.kind != Kind::Up)
                ++stats.nOtherEndings;
        }
        const std::string strWhy = why.str();
        if (!strWhy.empty())
            violations.push_back(strWhy);
    }

    // The invariants that hold after every event, whatever it was.
    void HostileDriver::Verify(bool bPixels)
    {
        std::ostringstream why;

        // The items: the same (text, data) pairs across the lists, each text with its own data, in
        // the order the drops, the moves, the transfers and the host's edits made.
        std::vector<int> all;
        std::vector<int> allExpected;
        std::vector<int> now[kMaxLists];
        for (int i = 0; i < Lists(); ++i)
        {
            now[i] = ReadIds(i, why);
            if (now[i].size() != expected[i].size())
                why << "the " << ListName(i) << " holds " << now[i].size() << " items, not " << expected[i].size() << "; ";
            all.insert(all.end(), now[i].begin(), now[i].end());
            allExpected.insert(allExpected.end(), expected[i].begin(), expected[i].end());
            const int nSel = Sel(i);
            if (nSel != LB_ERR && (nSel < 0 || nSel >= static_cast<int>(now[i].size())))
                why << "the " << ListName(i) << "'s selection " << nSel << " names no item; ";
        }
        std::sort(all.begin(), all.end());
        std::sort(allExpected.begin(), allExpected.end());
        if (std::adjacent_find(all.begin(), all.end()) != all.end())
            why << "an item twice, in one list or in two; ";
        if (all != allExpected)
        {
            why << "items lost, doubled or made up:";
            std::vector<int> lost;
            std::vector<int> extra;
            std::set_difference(allExpected.begin(), allExpected.end(), all.begin(), all.end(), std::back_inserter(lost));
            std::set_difference(all.begin(), all.end(), allExpected.begin(), allExpected.end(), std::back_inserter(extra));
            for (int nId : lost)
                why << " " << Name(nId) << " missing";
            for (int nId : extra)
                why << " " << Name(nId) << " too many";
            why << "; ";
        }
        else
        {
            for (int i = 0; i < Lists(); ++i)
            {
                if (now[i] != expected[i])
                    why << "the " << ListName(i) << "'s items are not in the order the drops, transfers, moves and edits made; ";
            }
        }

        // A drag holds the capture and names an item and a place; with none under way no list
        // scrolls or holds a drop position.
        int nCaptured = 0;
        for (int i = 0; i < Lists(); ++i)
        {
            const CInspectableListBox& list = dlg.lists[i];
            const int nCount = static_cast<int>(now[i].size());
            if (list.Captured())
            {
                ++nCaptured;
                if (list.DragIndex() < 0 || list.DragIndex() >= nCount)
                    why << "the " << ListName(i) << " drags item " << list.DragIndex() << "; ";
                if (list.DropIndex() < -1 || list.DropIndex() >= nCount)
                    why << "the " << ListName(i) << "'s drop index " << list.DropIndex() << " names no place; ";
                if (::GetCapture() != hLists[i])
                    why << "the " << ListName(i) << " drags without the capture; ";
            }
            else if (::GetCapture() == hLists[i] && !bHeld)
            {
                // The list box's own tracking keeps the capture from a press to its release;
                // nothing else may leave it with the list.
                why << "the " << ListName(i) << " keeps the capture with the button up; ";
            }
        }
        if (nCaptured > 1)
            why << "two lists drag; ";
        const bool bDragUnderWay = nCaptured > 0;
        if (!bDragUnderWay)
        {
            for (int i = 0; i < Lists(); ++i)
            {
                const CInspectableListBox& list = dlg.lists[i];
                if (list.ScrollInterval() != 0)
                    why << "the " << ListName(i) << " has a scroll interval of " << list.ScrollInterval()
                        << " ms with no drag; ";
                if (list.DropIndex() != -1)
                    why << "the " << ListName(i) << " has the drop index " << list.DropIndex() << " with no drag; ";
            }
        }

        // At rest the parent knows each list's selection: the last LBN_SELCHANGE it had from it.
        ScanCommands();
        if (!bHeld && !bDragUnderWay && Picker() == -1)
        {
            for (int i = 0; i < Lists(); ++i)
            {
                if (bHeard[i] && nHeardSel[i] != Sel(i))
                    why << "at rest the " << ListName(i) << " selects " << Sel(i) << ", the parent last heard of "
                        << nHeardSel[i] << "; ";
            }
        }

        for (const std::string& tick : staleTicks)
            why << tick;
        staleTicks.clear();

        if (bPixels && ::IsWindowVisible(dlg.m_hWnd))
        {
            // Each list as shown against its own fresh paint, every pixel but the marker's rows,
            // which are black. The list that drags shows the marker its drag names; a list that is
            // a partner's drop target shows it at its drop index (its end position, -1, is also
            // what a list that is no target has: there the fresh paint, made by the control from
            // its own state, decides).
            bool abShows[kMaxLists] = {};
            for (int i = 0; i < Lists(); ++i)
            {
                if (!::IsWindowVisible(hLists[i]))
                    continue;
                ++stats.nPixelChecks;
                const CInspectableListBox& list = dlg.lists[i];
                std::ostringstream state;
                state << ListName(i) << ": drop " << list.DropIndex() << ", drag " << list.DragIndex()
                      << (list.Captured() ? ", captured" : "");
                const RECT rectMarker = list.Captured() ? ExpectedMarker(hLists[i], list)
                                        : list.DropIndex() != -1 ? MarkerRectAt(hLists[i], list.DropIndex())
                                                                 : RECT{ 0, 0, 0, 0 };
                Snapshot fresh;
                const std::string strDiff = DifferencesFromFreshPaint(hLists[i], rectMarker, dlg.recorders[i], crBlack,
                                                                      state.str(), &fresh);
                if (!strDiff.empty())
                    why << "the " << ListName(i) << ": " << strDiff;
                abShows[i] = fresh.width > 0 && !fresh.RowsOf(crBlack, 0, fresh.width).empty();
                if (abShows[i] && list.Captured() && ::IsRectEmpty(&rectMarker))
                    why << "the " << ListName(i) << " paints a marker its own drag does not name; ";
            }
            int nShowing = 0;
            for (int i = 0; i < Lists(); ++i)
                nShowing += abShows[i];
            if (nShowing > 1)
                why << "two lists show a drop marker; ";
            for (int i = 0; i < Lists() && !bDragUnderWay; ++i)
            {
                if (abShows[i])
                    why << "the " << ListName(i) << " shows a drop marker with no drag; ";
            }
        }

        const std::string strWhy = why.str();
        if (!strWhy.empty())
            violations.push_back(strWhy);
    }
}
