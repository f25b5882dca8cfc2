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

        // The items `block` (ids) gathered in front of the item at nDrop (-1: the end), in their
        // order: in front of the first item after nDrop that is not one of them.
        std::vector<int> MoveBlock(const std::vector<int>& items, const std::vector<int>& block, int nDrop)
        {
            const size_t nEnd = nDrop < 0 ? items.size() : std::min(static_cast<size_t>(nDrop), items.size());
            std::vector<int> rest;
            size_t nAt = 0;
            for (size_t n = 0; n < items.size(); ++n)
            {
                if (std::find(block.begin(), block.end(), items[n]) != block.end())
                    continue;
                rest.push_back(items[n]);
                if (n < nEnd)
                    ++nAt;
            }
            rest.insert(rest.begin() + static_cast<ptrdiff_t>(nAt), block.begin(), block.end());
            return rest;
        }

        std::vector<int> IdsAt(const std::vector<int>& items, const std::vector<int>& indexes)
        {
            std::vector<int> ids;
            for (int n : indexes)
            {
                if (n >= 0 && n < static_cast<int>(items.size()))
                    ids.push_back(items[static_cast<size_t>(n)]);
            }
            return ids;
        }

        std::string Join(const std::vector<int>& v)
        {
            std::ostringstream os;
            os << "[";
            for (size_t n = 0; n < v.size(); ++n)
                os << (n ? " " : "") << v[n];
            os << "]";
            return os.str();
        }

        bool Told(UINT nCode) { return nCode == DDLN_MOVED || nCode == DDLN_TAKEN || nCode == DDLN_GIVEN; }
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
                nById = LOWORD(c.wParam) == ListSetupOf(i).nId ? i : nById;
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
            const std::vector<int>& announced = dlg.selections[n];
            if (HIWORD(c.wParam) == LBN_SELCHANGE && nList != -1 && announced != Selected(nList))
                why << pszWhat << ": the " << ListName(nList) << " announced the selection " << Join(announced)
                    << ", which is now " << Join(Selected(nList)) << "; ";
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
                heardSelected[nList] = dlg.selections[nScanned];
            }
        }
    }

    void HostileDriver::CheckEvent(const Event& e, const Before& before, Outcome& out)
    {
        bool bListGone = false;
        for (int i = 0; i < Lists(); ++i)
            bListGone = bListGone || !::IsWindow(hLists[i]) || dlg.lists[i].m_hWnd != hLists[i];
        if (bListGone)
        {
            // A handler destroyed the dialog, a list's window or its object: the dialog comes back
            // new, with lists of its own.
            ++stats.nRecreated;
            if (dlg.m_hWnd != NULL)
                dlg.DestroyWindow();
            PumpMessages();
            Open();
            return;
        }
        std::ostringstream why;
        const int nList = e.nList < Lists() ? e.nList : 0;

        const bool bEdit = e.kind == Kind::Insert || e.kind == Kind::Add || e.kind == Kind::Delete ||
                           e.kind == Kind::Reset || e.kind == Kind::SetCount;
        for (int i = 0; i < Lists(); ++i)
        {
            if (((bEdit && i == nList) || bHandlerEdited) && !dlg.lists[i].Captured())
            {
                // This list box repaints no row when an item above its top row comes or goes,
                // though every row in view moves: the parent repaints a list it edited, itself or
                // in a handler. During its own drag the control repaints it itself, which the
                // pixel check sees.
                ::InvalidateRect(hLists[i], NULL, TRUE);
                ::UpdateWindow(hLists[i]);
            }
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
        if (nTracking != -1 && nTracking != before.nDragger && ::GetCapture() != before.hCapture &&
            !(e.kind == Kind::Up && out.hTo == before.hCapture))
        {
            // This list box's drag-select, its capture lost, goes on selecting on its scroll
            // timer, unannounced, with or without the control: until the list box itself gets a
            // press or a release the parent cannot know its selection, nor the list keep the one
            // a move gave it, nor stay still at rest. So in every run: a plain LISTBOX, sent
            // presses while disabled (it tracks them as if enabled), loses the capture to
            // WM_CANCELMODE or to being disabled again and announces nothing; a real release
            // never reaches a disabled list.
            abOrphaned[nTracking] = true;
        }
        for (int i = 0; i < Lists(); ++i)
        {
            for (const MSG& msg : dlg.recorders[i].messages)
            {
                if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK || msg.message == WM_LBUTTONUP)
                    abOrphaned[i] = false;
            }
            if (abOrphaned[i])
                bHeard[i] = false;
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
        if (bActedInNotify || bHandlerEdited)
        {
            // A handler acted inside a notification, or edited a list: what the control did next is
            // what the notifications told. Nothing is lost, doubled or made up but what the
            // parent's own refills and edits took out and put in.
            std::vector<int> want = handlerAdded;
            std::vector<int> now;
            for (int i = 0; i < Lists(); ++i)
            {
                want.insert(want.end(), out.itemsBefore[i].begin(), out.itemsBefore[i].end());
                if (bRefilled[i])
                    want.insert(want.end(), refilled[i].begin(), refilled[i].end());
                std::ostringstream ignored;
                const std::vector<int> ids = ReadIds(i, ignored);
                now.insert(now.end(), ids.begin(), ids.end());
            }
            std::sort(want.begin(), want.end());
            std::vector<int> gone = discarded;
            std::sort(gone.begin(), gone.end());
            std::vector<int> kept;
            std::set_difference(want.begin(), want.end(), gone.begin(), gone.end(), std::back_inserter(kept));
            std::sort(now.begin(), now.end());
            if (now != kept)
                why << "after a handler acted inside a notification the lists hold " << Join(now) << ", not " << Join(kept) << "; ";
        }
        else if (bReleased && InClient(nDragger, out.ptTo))
        {
            // A release over its own list: the item goes in front of item nDrop, or to the end.
            const int nS = nDragger;
            const int nD = nReleasedDrag[nS] != -2 ? nReleasedDrag[nS] : before.anPick[nS];
            const int nP = nReleasedDrag[nS] != -2 ? nReleasedDrop[nS] : before.anDrop[nS];
            ++stats.nDrops;
            if (!bRefilled[nS] && Multi(nS))
            {
                // The block the drag carries, gathered at the drop position, unless that changes
                // nothing or the parent refused the place.
                const bool bFailed = nFailedInserts[nS] != before.anFailed[nS];
                const std::vector<int> block = dragBlock[nS];
                const std::vector<int> moved = MoveBlock(predicted[nS], block, nP);
                const bool bMoves = moved != predicted[nS];
                // The parent is asked where the drop would move something; a single item also in
                // front of the next one, where it lands in its own place.
                const bool bAsked = block.size() > 1 ? bMoves : nP != nD;
                // A block drops only where the parent agreed; the place its drag starts on, which
                // is not asked about, cancels as a refused one.
                const bool bRefused = bAsked && (block.size() > 1 ? !AllowedAt(nS, nP) : RefusedAt(nS, nP));
                for (int nId : block)
                {
                    if (std::find(predicted[nS].begin(), predicted[nS].end(), nId) == predicted[nS].end())
                        why << "the drag carries " << Name(nId) << ", which is not in the " << ListName(nS) << "; ";
                }
                if (bRefused)
                    ExpectRefusedCancel(nS, "the drop", why);
                else if (bAsked && bMoves && !bFailed)
                {
                    predicted[nS] = moved;
                    ++stats.nMoves;
                    stats.nBlockMoves += block.size() > 1;
                    if (!bActed)
                        CheckBlock(nS, block, dragPressed[nS], "the drop", why);
                }
                if (!bActed && bRefused)
                    CheckCancelAnnouncements(out.nCommands, nS, why);
                else if (!bActed)
                    CheckAnnouncements(out.nCommands, std::vector<int>{ nS }, "the drop", why);
            }
            else if (!bRefilled[nS])
            {
                // Refilled by the handler of its notification: the refill is the list now.
                const bool bFailed = nFailedInserts[nS] != before.anFailed[nS];
                const bool bRefused = nD != nP && RefusedAt(nS, nP);
                if (bRefused)
                    ExpectRefusedCancel(nS, "the drop", why);
                else if (nD != nP && !bFailed && nD >= 0 && nD < static_cast<int>(predicted[nS].size()))
                {
                    const int nNew = MoveItem(predicted[nS], nD, nP);
                    ++stats.nMoves;
                    if (Sel(nS) != nNew)
                        why << "after the drop of " << nD << " in front of " << nP << " the selection is " << Sel(nS)
                            << ", not " << nNew << "; ";
                }
                if (!bActed && bRefused)
                    CheckCancelAnnouncements(out.nCommands, nS, why);
                else if (!bActed)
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
            // The parent's last answer about the partner is the one the release goes by.
            const bool bRefused = dropAnswers[nT].bValid && dropAnswers[nT].bRefused;
            if (bRefused)
            {
                ExpectRefusedCancel(nS, "the transfer", why);
                if (!bActed)
                    CheckAnnouncements(out.nCommands, std::vector<int>{}, "the refused transfer", why);
            }
            else if (!bFailed && nD >= 0 && nD < static_cast<int>(predicted[nS].size()))
            {
                // A list of several selections gives the block its drag carries.
                const std::vector<int> block = Multi(nS) ? dragBlock[nS]
                                                         : std::vector<int>{ predicted[nS][static_cast<size_t>(nD)] };
                const int nItem = block.empty() ? predicted[nS][static_cast<size_t>(nD)] : block[0];
                for (int nId : block)
                {
                    const auto it = std::find(predicted[nS].begin(), predicted[nS].end(), nId);
                    if (it == predicted[nS].end())
                        why << "the drag carries " << Name(nId) << ", which is not in the " << ListName(nS) << "; ";
                    else
                        predicted[nS].erase(it);
                }
                ++stats.nTransfers;
                stats.nBlockMoves += block.size() > 1;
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
                        predicted[nT].insert(predicted[nT].begin() + nAt, block.begin(), block.end());
                    if (nAt != -1 && !bAimed)
                        why << Name(nItem) << " went to " << nAt << " in the " << ListName(nT) << ", the pointer was on "
                            << (out.bAimOutside ? std::string("no item") : "item " + std::to_string(out.nAim)) << "; ";
                    // The place is the one the parent allowed, as the items stand now: in front of
                    // the item it was asked about, whatever was inserted or deleted around it since.
                    const DropAnswer& answer = dropAnswers[nT];
                    const size_t nAfter = static_cast<size_t>(nAt) + block.size();
                    const int nInFrontOf = nAt == -1 ? -2 : nAfter < now.size() ? now[nAfter] : -1;
                    if (nAt != -1 && answer.bValid && nInFrontOf != answer.nInFrontOf)
                        why << Name(nItem) << " went in front of " << (nInFrontOf == -1 ? std::string("the end") : Name(nInFrontOf))
                            << " in the " << ListName(nT) << "; the parent was last asked about "
                            << (answer.nInFrontOf == -1 ? std::string("the end") : "the place in front of " + Name(answer.nInFrontOf))
                            << " (then at " << answer.iTarget << "); ";
                    // The caret and the anchor on the pressed item, as a drop within a list leaves them.
                    const bool bPressedIn = std::find(block.begin(), block.end(), dragPressed[nS]) != block.end();
                    if (nAt != -1 && !bActed && Multi(nT))
                        CheckBlock(nT, block, bPressedIn ? dragPressed[nS] : block[0], "the transfer", why);
                    else if (nAt != -1 && !bActed && Sel(nT) != nAt)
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
        else if (e.kind == Kind::AltKey && out.nKeyList != -1 && before.anPick[out.nKeyList] == -1 &&
                 before.hCapture != hLists[out.nKeyList])
        {
            const int nX = out.nKeyList;
            const int nFrom = before.anSel[nX];
            if (e.wParam == VK_LEFT || e.wParam == VK_RIGHT)
            {
                // The left list's partner lies to its right, the right list's to its left.
                const int nT = Other(nX);
                const bool bSide = (e.wParam == VK_RIGHT) == (nX == 0);
                const bool bFailed = nT != -1 && nFailedInserts[nT] != before.anFailed[nT];
                if (Multi(nX) && nT != -1 && bSide && before.abGave[nX] && before.abTook[nT] &&
                    !before.selected[nX].empty() && !bFailed && !bKeyRefused)
                {
                    // Every selected item goes, behind the partner's selection if it has one.
                    const std::vector<int> block = IdsAt(predicted[nX], before.selected[nX]);
                    // The item of the caret of the list they come from keeps the caret there.
                    const bool bCaretIn = std::find(before.selected[nX].begin(), before.selected[nX].end(), before.anCaret[nX]) !=
                                          before.selected[nX].end();
                    const int nCaretItem = bCaretIn ? IdsAt(predicted[nX], std::vector<int>{ before.anCaret[nX] })[0] : block[0];
                    for (int nId : block)
                        predicted[nX].erase(std::find(predicted[nX].begin(), predicted[nX].end(), nId));
                    const int nAt = !Multi(nT) ? (before.anSel[nT] == LB_ERR ? static_cast<int>(predicted[nT].size()) : before.anSel[nT] + 1)
                                    : before.selected[nT].empty()
                                        ? static_cast<int>(predicted[nT].size())
                                        : *std::max_element(before.selected[nT].begin(), before.selected[nT].end()) + 1;
                    predicted[nT].insert(predicted[nT].begin() + std::min(nAt, static_cast<int>(predicted[nT].size())),
                                         block.begin(), block.end());
                    ++stats.nKeyTransfers;
                    stats.nBlockMoves += block.size() > 1;
                    if (!bActed && !bRefilled[nT] && Multi(nT) && !abOrphaned[nT])
                        CheckBlock(nT, block, nCaretItem, "Alt+Left/Right", why);
                    if (!bActed && !abOrphaned[nT] && !abOrphaned[nX])
                        CheckAnnouncements(out.nCommands, std::vector<int>{ nT, nX }, "the transfer by key", why);
                }
                else if (!Multi(nX) && nT != -1 && bSide && before.abGave[nX] && before.abTook[nT] && nFrom != LB_ERR &&
                         !bFailed && !bKeyRefused && nFrom < static_cast<int>(predicted[nX].size()))
                {
                    const int nItem = predicted[nX][static_cast<size_t>(nFrom)];
                    predicted[nX].erase(predicted[nX].begin() + nFrom);
                    // Behind the partner's selection, or at its end.
                    const int nAt = std::min(before.anSel[nT] == LB_ERR ? static_cast<int>(predicted[nT].size()) : before.anSel[nT] + 1,
                                             static_cast<int>(predicted[nT].size()));
                    predicted[nT].insert(predicted[nT].begin() + nAt, nItem);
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
            else if (Multi(nX))
            {
                // The selected items as a block: gathered in front of the item before the first,
                // or behind the one after the last; at either end nothing moves.
                const std::vector<int>& selected = before.selected[nX];
                const int nCount = static_cast<int>(predicted[nX].size());
                const bool bUp = e.wParam == VK_UP;
                const bool bPlace = !selected.empty() && (bUp ? selected.front() > 0 : selected.back() < nCount - 1);
                const bool bFailed = nFailedInserts[nX] != before.anFailed[nX];
                if (bPlace && !bFailed && !bKeyRefused)
                {
                    const int nInFrontOf = bUp ? selected.front() - 1 : selected.back() + 2 < nCount ? selected.back() + 2 : -1;
                    const std::vector<int> block = IdsAt(predicted[nX], selected);
                    const bool bCaretIn = std::find(selected.begin(), selected.end(), before.anCaret[nX]) != selected.end();
                    const int nPressed = bCaretIn ? predicted[nX][static_cast<size_t>(before.anCaret[nX])] : block[0];
                    predicted[nX] = MoveBlock(predicted[nX], block, nInFrontOf);
                    ++stats.nKeyMoves;
                    stats.nBlockMoves += block.size() > 1;
                    if (!bActed && !abOrphaned[nX])
                        CheckBlock(nX, block, nPressed, "Alt+Up/Down", why);
                }
                if (bPlace && !bActed && !abOrphaned[nX])
                    CheckAnnouncements(out.nCommands, bFailed || bKeyRefused ? std::vector<int>{} : std::vector<int>{ nX },
                                       "the move by key", why);
            }
            else
            {
                // Deliberate: with nothing picked and the button not held on the list, Alt+Up and
                // Alt+Down move the selected item one place, if there is a place to go and the
                // list box takes the copy.
                const int nTo = nFrom + (e.wParam == VK_UP ? -1 : +1);
                const bool bFailed = nFailedInserts[nX] != before.anFailed[nX];
                const bool bPlace = nFrom != LB_ERR && nTo >= 0 && nTo < static_cast<int>(predicted[nX].size());
                if (bPlace && !bFailed && !bKeyRefused)
                {
                    std::swap(predicted[nX][static_cast<size_t>(nFrom)], predicted[nX][static_cast<size_t>(nTo)]);
                    ++stats.nKeyMoves;
                    if (!bActed && !abOrphaned[nX] && Sel(nX) != nTo)
                        why << "after Alt+" << KeyName(e.wParam) << " the selection is " << Sel(nX) << ", not " << nTo << "; ";
                }
                if (bPlace && !bActed && !abOrphaned[nX])
                    CheckAnnouncements(out.nCommands, bFailed || bKeyRefused ? std::vector<int>{} : std::vector<int>{ nX },
                                       "the move by key", why);
            }
        }

        // The refills were the event's last changes of their lists, the drop's own move included.
        for (int i = 0; i < Lists(); ++i)
        {
            // A model lost to a notification that named the wrong items (reported with it) leaves the
            // lists as they are to go on from.
            std::ostringstream ignored;
            const bool bModel = dlg.notes.model.find(hLists[i]) != dlg.notes.model.end();
            expected[i] = !(bActedInNotify || bHandlerEdited) ? (bRefilled[i] ? refilled[i] : predicted[i])
                          : bModel ? ModelIds(i) : ReadIds(i, ignored);
            Measure(i);
        }

        // A drag the parent refused does not begin: the gesture stays the list box's own.
        for (int i = 0; i < Lists(); ++i)
        {
            if (abRefusedBegin[i] && (dlg.lists[i].Captured() || dlg.lists[i].DragIndex() != -1))
                why << "the " << ListName(i) << " drags (item " << dlg.lists[i].DragIndex() << (dlg.lists[i].Captured() ? ", captured" : "")
                    << ") although the parent refused DDLN_BEGINDRAG; ";
        }

        // Ctrl and Shift reach the list box with the press: at rest, a press with Ctrl on an item
        // of a list of several selections toggles that item alone, one with Shift alone selects a
        // range that holds it.
        const UINT nKeys = e.nFlags & (MK_CONTROL | MK_SHIFT);
        if (e.kind == Kind::Down && nKeys != 0 && out.nPressItem != -1 && ListOf(out.hTo) != -1 && Multi(ListOf(out.hTo)) &&
            before.bIdle && !bActed && ::IsWindowEnabled(out.hTo))
        {
            const int nTo = ListOf(out.hTo);
            const MessageRecorder& recorder = dlg.recorders[nTo];
            bool bSeen = false;
            for (const MSG& msg : recorder.messages)
            {
                if (msg.message == WM_LBUTTONDOWN)
                {
                    bSeen = true;
                    if ((msg.wParam & nKeys) != nKeys)
                        why << "the press reached the " << ListName(nTo) << "'s list box with the keys " << msg.wParam << ", not " << nKeys << "; ";
                }
            }
            if (!bSeen)
                why << "a press with Ctrl or Shift did not reach the " << ListName(nTo) << "'s list box; ";
            const std::vector<int> now = Selected(nTo);
            const int k = out.nPressItem;
            if (nKeys == MK_CONTROL)
            {
                std::vector<int> toggled = before.selected[nTo];
                const auto it = std::find(toggled.begin(), toggled.end(), k);
                if (it != toggled.end())
                    toggled.erase(it);
                else
                    toggled.insert(std::upper_bound(toggled.begin(), toggled.end(), k), k);
                if (now != toggled)
                    why << "Ctrl+press on item " << k << " of the " << ListName(nTo) << ": selected " << Join(now)
                        << ", not " << Join(toggled) << "; ";
            }
            else if (nKeys == MK_SHIFT && before.anAnchor[nTo] >= 0 && before.anAnchor[nTo] < Count(nTo))
            {
                // From the anchor to the pressed item, and nothing else.
                std::vector<int> range;
                for (int n = std::min(before.anAnchor[nTo], k); n <= std::max(before.anAnchor[nTo], k); ++n)
                    range.push_back(n);
                if (now != range)
                    why << "Shift+press on item " << k << " of the " << ListName(nTo) << " (anchor " << before.anAnchor[nTo]
                        << "): selected " << Join(now) << ", not " << Join(range) << "; ";
            }
            ++stats.nKeyFlagChecks;
        }

        CheckNotifications(e, before, out, why);
        CheckDragEnded(why);

        // A press picks the item it was pressed on, or nothing: never one that a handler of the
        // press's own notifications put under the pointer. A list box whose own drag-select lost
        // its capture scrolls on its timer, with or without the control, and may move another
        // item under the press first.
        if (out.nPickList != -1 && out.nPickedId != -1 && !out.bPickOrphaned)
        {
            ++stats.nPickChecks;
            if (out.nPickedId != out.nPressedId)
                why << "the press on the " << ListName(out.nPickList) << " was on "
                    << (out.nPressedId == -1 ? std::string("no item") : Name(out.nPressedId)) << " and picked "
                    << Name(out.nPickedId) << (bRefilled[out.nPickList] || bHandlerEdited ? " (a handler edited the list during the press)" : "")
                    << "; ";
        }

        // At rest, pumping or a tick of a timer that is not the control's tells a list nothing.
        const bool bStray = e.kind == Kind::Timer && e.wParam != IDT_SCROLL_DOWN && e.wParam != IDT_SCROLL_UP;
        if ((e.kind == Kind::Pump || bStray) && before.bIdle && !AnyCaptured())
        {
            ++stats.nIdlePumps;
            for (int i = 0; i < Lists(); ++i)
            {
                if (abOrphaned[i])
                    continue;
                if (Top(i) != before.anTop[i] || Sel(i) != before.anSel[i] || Selected(i) != before.selected[i])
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
                if (out.nKeyList == nDragger && !bActedInNotify && (CancelledSince(dlg.commands, out.nCommands) || bDialogClosed))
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
            if (Multi(i))
            {
                // This list box's LB_GETCURSEL in a list of several selections answers an index it
                // keeps apart from the caret and the selection, which may name no item after a
                // deletion: the selected items and the caret are what counts.
                const std::vector<int> selected = Selected(i);
                if (!selected.empty() && (selected.front() < 0 || selected.back() >= static_cast<int>(now[i].size())))
                    why << "the " << ListName(i) << " selects " << Join(selected) << " of " << now[i].size() << " items; ";
                if (!now[i].empty() && (Caret(i) < 0 || Caret(i) >= static_cast<int>(now[i].size())))
                    why << "the " << ListName(i) << "'s caret " << Caret(i) << " names no item; ";
            }
            else if (nSel != LB_ERR && (nSel < 0 || nSel >= static_cast<int>(now[i].size())))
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
                if (bHeard[i] && heardSelected[i] != Selected(i))
                    why << "at rest the " << ListName(i) << " selects " << Join(Selected(i)) << ", the parent last heard of "
                        << Join(heardSelected[i]) << "; ";
            }
        }

        for (const std::string& tick : staleTicks)
            why << tick;
        staleTicks.clear();

        // The parent's model, kept from the notifications alone (and its own edits), is the lists.
        for (const std::string& fault : notifyFaults)
            why << fault;
        notifyFaults.clear();
        for (int i = 0; i < Lists(); ++i)
        {
            if (dlg.notes.model.find(hLists[i]) == dlg.notes.model.end())
                why << "the parent has lost its model of the " << ListName(i) << "; ";
            else if (ModelIds(i) != now[i])
                why << "the parent's model of the " << ListName(i) << " from the notifications is " << Join(ModelIds(i))
                    << ", the list holds " << Join(now[i]) << "; ";
        }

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
                const RECT rectMarker = MarkerOf(i);
                Snapshot fresh;
                // Dotted where a release would cancel: the pointer says which.
                const std::string strDiff = DifferencesFromFreshPaint(hLists[i], rectMarker, dlg.recorders[i], crBlack,
                                                                      state.str(), &fresh, FormOfPointer());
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

    // A release on a place the parent refused: the drag tells it was cancelled for that reason.
    void HostileDriver::ExpectRefusedCancel(int nS, const char* pszWhat, std::ostream& why)
    {
        ++stats.nRefusedDrops;
        bool bTold = false;
        for (const testing_support::Event& note : dlg.notes.events)
            bTold = bTold || (note.hwndFrom == hLists[nS] && note.nCode == DDLN_DRAGCANCELLED && note.nm.uReason == DDLR_REFUSED);
        if (!bTold && !bActed)
            why << pszWhat << " on a refused place: no DDLN_DRAGCANCELLED with DDLR_REFUSED from the " << ListName(nS) << "; ";
    }

    bool HostileDriver::AllowedAt(int i, int nDropIndex) const
    {
        return dropAnswers[i].bValid && dropAnswers[i].iTarget == nDropIndex && !dropAnswers[i].bRefused;
    }

    bool HostileDriver::RefusedAt(int i, int nDropIndex) const
    {
        return dropAnswers[i].bValid && dropAnswers[i].iTarget == nDropIndex && dropAnswers[i].bRefused;
    }

    void HostileDriver::CheckBlock(int i, const std::vector<int>& block, int nPressed, const char* pszWhat,
                                   std::ostream& why) const
    {
        if (block.empty())
            return;
        std::ostringstream ignored;
        const std::vector<int> now = ReadIds(i, ignored);
        const auto it = std::find(now.begin(), now.end(), block[0]);
        const int nFirst = it == now.end() ? -1 : static_cast<int>(it - now.begin());
        std::vector<int> want;
        for (size_t n = 0; n < block.size(); ++n)
            want.push_back(nFirst + static_cast<int>(n));
        const bool bInOrder = nFirst != -1 && static_cast<size_t>(nFirst) + block.size() <= now.size() &&
                              std::equal(block.begin(), block.end(), now.begin() + nFirst);
        if (!bInOrder)
            why << pszWhat << ": the items " << Join(block) << " do not stand together, in their order, in the " << ListName(i) << "; ";
        else if (Selected(i) != want)
            why << pszWhat << ": the " << ListName(i) << " selects " << Join(Selected(i)) << ", not " << Join(want) << "; ";
        const auto itPressed = std::find(now.begin(), now.end(), nPressed);
        const int nCaretWant = itPressed == now.end() ? -1 : static_cast<int>(itPressed - now.begin());
        if (bInOrder && Caret(i) != nCaretWant)
            why << pszWhat << ": the " << ListName(i) << "'s caret is on " << Caret(i) << ", not on " << Name(nPressed)
                << " at " << nCaretWant << "; ";
    }

    // The marker list i must show: its drag's at a drop position that moves something and that
    // the parent has not refused; or, as a partner's drop target, the place it shows.
    RECT HostileDriver::MarkerOf(int i) const
    {
        const CInspectableListBox& list = dlg.lists[i];
        const int nDrop = list.DropIndex();
        if (list.Captured())
        {
            const bool bBlock = Multi(i) && dragBlock[i].size() > 1;
            if (list.DragIndex() == -1 || (!bBlock && nDrop == list.DragIndex()))
                return RECT{ 0, 0, 0, 0 };
            if (bBlock)
            {
                // A block of neighbours dropped in front of one of its own or of the next item
                // stays where it is.
                std::ostringstream ignored;
                const std::vector<int> now = ReadIds(i, ignored);
                std::vector<int> at;
                for (int nId : dragBlock[i])
                    at.push_back(static_cast<int>(std::find(now.begin(), now.end(), nId) - now.begin()));
                std::sort(at.begin(), at.end());
                const int nAt = nDrop == -1 ? static_cast<int>(now.size()) : nDrop;
                if (at.back() - at.front() + 1 == static_cast<int>(at.size()) && nAt >= at.front() && nAt <= at.back() + 1)
                    return RECT{ 0, 0, 0, 0 };
            }
            // A block shows its marker only where the parent was asked and agreed: the place its
            // drag starts on is not asked about.
            // cppcheck-suppress duplicateCondition ; the block above returns only for a place that moves nothing
            if (bBlock)
                return AllowedAt(i, nDrop) ? MarkerRectAt(hLists[i], nDrop) : RECT{ 0, 0, 0, 0 };
            return RefusedAt(i, nDrop) ? RECT{ 0, 0, 0, 0 } : MarkerRectAt(hLists[i], nDrop);
        }
        if (nDrop != -1 && !RefusedAt(i, nDrop))
            return MarkerRectAt(hLists[i], nDrop);
        return RECT{ 0, 0, 0, 0 };
    }

    void HostileDriver::CheckNotifications(const Event& e, const Before& before, const Outcome& out, std::ostream& why)
    {
        (void)e;
        (void)before;
        const std::vector<testing_support::Event>& notes = dlg.notes.events;
        for (int i = 0; i < Lists(); ++i)
        {
            // The host's own edits and refills change a list without news; nothing else does, and
            // no news comes without a change.
            if (out.abEdited[i] || bRefilled[i] || bHandlerEdited)
                continue;
            std::ostringstream ignored;
            const bool bChanged = ReadIds(i, ignored) != out.itemsBefore[i];
            int nTold = 0;
            for (const testing_support::Event& note : notes)
                nTold += note.hwndFrom == hLists[i] && Told(note.nCode);
            if (bChanged && nTold == 0)
                why << "the " << ListName(i) << " changed with no DDLN_MOVED, DDLN_TAKEN or DDLN_GIVEN; ";
            if (!bChanged && nTold > 0)
                why << "the " << ListName(i) << " told of " << nTold << " moves, and holds what it held; ";
        }
        if (bActed)
            return;
        // Each piece of news comes before the LBN_SELCHANGE of its list: the next the parent
        // hears from that list.
        for (size_t n = 0; n < notes.size(); ++n)
        {
            if (!Told(notes[n].nCode) || ListOf(notes[n].hwndFrom) == -1)
                continue;
            size_t k = n + 1;
            while (k < notes.size() && notes[k].hwndFrom != notes[n].hwndFrom)
                ++k;
            if (k == notes.size() || notes[k].nCode != LBN_SELCHANGE)
                why << "the " << WindowName(notes[n].hwndFrom) << "'s notification " << notes[n].nCode
                    << " is not followed by its LBN_SELCHANGE; ";
        }
    }
}
