// The driver: the dialog and its lists, the run loop, and each event played on the real windows.
#include "hostile/driver.h"
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>

using namespace testing_support;

namespace hostile
{
    namespace
    {
        // Run drops the oldest line once the history grows past this size, so a failure report
        // shows at most 40 events, the one that failed being the last of them.
        const size_t kHistory = 40;
        // The pixels are read every so many events, and whenever a drag has just ended.
        const int kPixelEvery = 2;

        // MARLOWICK_SEED replaces the seed of every run; pick the run with --gtest_filter.
        bool Replaying()
        {
            // A variable that is set but empty counts as not set, so the runs then keep their own
            // seeds.
            const char* pszSeed = std::getenv("MARLOWICK_SEED");
            return pszSeed != NULL && *pszSeed != '\0';
        }

        unsigned SeedOf(unsigned nSeed)
        {
            // Base 0 lets the seed be written in decimal, in hex with 0x or in octal with a
            // leading 0: "0x10" is 16, and "010" is 8. ReplayCommand prints plain decimal, which
            // reads back as the same number.
            return Replaying() ? static_cast<unsigned>(std::strtoul(std::getenv("MARLOWICK_SEED"), NULL, 0)) : nSeed;
        }

        // A run's share of what is left of its suite's time; a replay of one seed may take all of
        // it, so as to reach the event that failed.
        DWORD ShareOfBudget(RunBudget& budget)
        {
            // The suite's clock starts with the first run that asks for its share, not with the
            // program, so time spent on other tests before it costs nothing.
            if (budget.nStarted == 0)
                budget.dwSince = ::GetTickCount();
            // The unsigned difference stays right when the tick count wraps round to zero between
            // the two readings.
            const DWORD dwElapsed = ::GetTickCount() - budget.dwSince;
            const DWORD dwLeft = dwElapsed < budget.dwTotalMs ? budget.dwTotalMs - dwElapsed : 0;
            // What is left is split evenly among the runs still to come, this one included. With
            // 60000 ms for 4 runs the first gets 15000; if it needs only 6000, the second gets
            // 54000 / 3 = 18000. The divisor is kept at 1 or more for when more runs start than
            // nRuns says.
            const DWORD dwShare = Replaying() ? dwLeft : dwLeft / static_cast<DWORD>(std::max(budget.nRuns - budget.nStarted, 1));
            ++budget.nStarted;
            return dwShare;
        }

        // How to replay the running test with its seed.
        std::string ReplayCommand(unsigned seed)
        {
            // GoogleTest has a current test only while one is running, so this may be called only
            // from within a test, as Run does.
            const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
            return "MARLOWICK_SEED=" + std::to_string(seed) + " hostile_tests.exe --gtest_filter=" +
                   std::string(pInfo->test_suite_name()) + "." + pInfo->name();
        }

        // The report of a run stopped by a violation: the seed, the event, what went wrong, how to
        // replay it and the events that led up to it.
        std::string FailureReport(unsigned seed, int nEvent, const std::vector<std::string>& violations,
                                  const std::string& strReplay, const std::deque<std::string>& history)
        {
            std::ostringstream os;
            os << "seed " << seed << ", event #" << nEvent << ": ";
            // The violations added in this file end with "; " themselves, so they are joined here
            // with nothing between them.
            for (const std::string& v : violations)
                os << v;
            os << "\nreplay: " << strReplay << "\nthe last " << history.size() << " events:\n";
            for (const std::string& h : history)
                os << "  " << h << "\n";
            return os.str();
        }

        // The order of the configuration is kept: place i here is list i in the dialog's recorders
        // and controls and in the driver's own arrays.
        std::vector<UINT> IdsOf(const DriverConfig& config)
        {
            std::vector<UINT> ids;
            for (const ListSetup& list : config.lists)
                ids.push_back(list.nId);
            return ids;
        }

        // Screen coordinates run from 0 to the size less 1, so this is the bottom right pixel of
        // the primary screen.
        void PointerAway()
        {
            ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        }

        // The parent's message box: found by its caption and closed from this thread's own timer,
        // inside the box's modal loop, so that a run never waits for anyone to answer it.
        const char kAlertCaption[] = "Marlowick hostile parent";

        BOOL CALLBACK CloseAlert(HWND hWnd, LPARAM)
        {
            char sz[64] = "";
            if (::GetWindowTextA(hWnd, sz, static_cast<int>(sizeof(sz))) > 0 && lstrcmpA(sz, kAlertCaption) == 0)
                ::PostMessageA(hWnd, WM_COMMAND, IDOK, 0);
            return TRUE;
        }

        void CALLBACK AlertTimer(HWND, UINT, UINT_PTR, DWORD)
        {
            ::EnumThreadWindows(::GetCurrentThreadId(), CloseAlert, 0);
        }

        // The platform's drag list, from comctl32 by name: the test links no import library for it.
        // The library stays loaded for the program: the lists' subclass procedure lives in it.
        BOOL MakePlatformDragList(HWND hList)
        {
            typedef BOOL(WINAPI * MakeDragListProc)(HWND);
            static const HMODULE hComCtl = ::LoadLibraryA("comctl32.dll");
            const MakeDragListProc pfn = hComCtl != NULL
                ? reinterpret_cast<MakeDragListProc>(reinterpret_cast<void*>(::GetProcAddress(hComCtl, "MakeDragList")))
                : NULL;
            return pfn != NULL && pfn(hList);
        }

        // The run under way, for the report of a crash.
        const std::deque<std::string>* g_pHistory = nullptr;
        std::string g_strCrashHeader;

        LONG WINAPI ReportCrash(EXCEPTION_POINTERS* pInfo)
        {
            std::printf("[ hostile  ] %s: exception 0x%08lX at %p\nthe last events:\n", g_strCrashHeader.c_str(),
                        static_cast<unsigned long>(pInfo->ExceptionRecord->ExceptionCode),
                        pInfo->ExceptionRecord->ExceptionAddress);
            if (g_pHistory != nullptr)
            {
                for (const std::string& h : *g_pHistory)
                    std::printf("  %s\n", h.c_str());
            }
            std::fflush(stdout);
            return EXCEPTION_CONTINUE_SEARCH;
        }
    }

    CHostDlg::Lists::Lists()
    {
        for (std::unique_ptr<CInspectableListBox>& slot : slots)
            slot.reset(new CInspectableListBox);
    }

    void CHostDlg::Lists::Delete(int i)
    {
        // Freed first, as a handler frees it; the window goes with it.
        slots[static_cast<size_t>(i)].reset();
        slots[static_cast<size_t>(i)].reset(new CInspectableListBox);
    }

    CHostDlg::CHostDlg(UINT nTemplateId, const std::vector<UINT>& listIds, bool bMakeDragList)
        : CDialog(nTemplateId), nTemplate(nTemplateId), ids(listIds), bDragList(bMakeDragList)
    {
        if (bDragList)
            nDragListMsg = ::RegisterWindowMessage(DRAGLISTMSGSTRING);
    }

    void CHostDlg::DoDataExchange(CDataExchange* pDX)
    {
        // The platform's drag list first, under the recorder: the recorder sees what the control
        // hands on, and the drag list gets it next.
        for (size_t i = 0; bDragList && i < ids.size(); ++i)
            EXPECT_TRUE(MakePlatformDragList(::GetDlgItem(m_hWnd, static_cast<int>(ids[i]))));
        for (size_t i = 0; i < ids.size(); ++i)
            recorders[i].Install(::GetDlgItem(m_hWnd, static_cast<int>(ids[i])));
        for (size_t i = 0; i < ids.size(); ++i)
            DDX_Control(pDX, static_cast<int>(ids[i]), lists[i]);
    }

    BOOL CHostDlg::OnCommand(WPARAM wParam, LPARAM lParam)
    {
        // The selection is read at the moment the command arrives, since handlers that run later
        // in this method may change it. It stays LB_ERR for a command that comes from none of the
        // lists.
        int nCurSel = LB_ERR;
        for (size_t i = 0; i < ids.size(); ++i)
        {
            // A command from a menu or an accelerator has a zero lParam, which would match a
            // control not yet attached to its window; hence the test for NULL.
            if (lists[i].m_hWnd != NULL && reinterpret_cast<LPARAM>(lists[i].m_hWnd) == lParam)
                nCurSel = static_cast<int>(::SendMessageA(lists[i].m_hWnd, LB_GETCURSEL, 0, 0));
        }
        commands.push_back(Command{ wParam, lParam, nCurSel });
        const HWND hFrom = reinterpret_cast<HWND>(lParam);
        bool bList = false;
        for (size_t i = 0; i < ids.size(); ++i)
            bList = bList || (hFrom != NULL && lists[i].m_hWnd == hFrom);
        // One entry is added for each command, an empty one where the sender is no list, so that
        // selections and commands keep the same indexes.
        selections.push_back(bList ? SelectedItems(hFrom) : std::vector<int>());
        if (bList && HIWORD(wParam) == LBN_SELCHANGE)
            notes.OnSelChange(hFrom);
        // The driver's handler comes after all the recording, because it may refill a list or
        // destroy the dialog, and the records must show the state the command was sent in.
        if (onCommand)
            onCommand(wParam, lParam);
        return CDialog::OnCommand(wParam, lParam);
    }

    LRESULT CHostDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (nDragListMsg != 0 && message == nDragListMsg)
        {
            // As the Customize dialog answers its drag lists: every drag may begin and the pointer
            // follows it; the drop itself moves nothing here.
            const DRAGLISTINFO* pInfo = reinterpret_cast<const DRAGLISTINFO*>(lParam);
            dragListNotes.push_back(pInfo->uNotification);
            if (onDragList)
                onDragList(pInfo->hWnd, pInfo->uNotification);
            if (pInfo->uNotification == DL_BEGINDRAG)
                return TRUE;
            return pInfo->uNotification == DL_DRAGGING ? DL_MOVECURSOR : 0;
        }
        if (message == WM_NOTIFY)
        {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            if (vet && pHdr->code >= DDLN_FIRST && pHdr->code <= DDLN_LAST)
                vet(*reinterpret_cast<const NMDRAGLISTBOX*>(lParam));
            LRESULT lResult = 0;
            if (notes.HandleNotify(lParam, lResult))
                return lResult;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }

    std::vector<int> CHostDlg::SelectedItems(HWND hList)
    {
        std::vector<int> selected;
        // A list box with single selection answers LB_GETSELCOUNT with LB_ERR, which tells the two
        // kinds apart. Its one selected item, if there is one, is then read with LB_GETCURSEL, so
        // callers get a vector either way.
        const LRESULT nCount = ::SendMessageA(hList, LB_GETSELCOUNT, 0, 0);
        if (nCount == LB_ERR)
        {
            const LRESULT nSel = ::SendMessageA(hList, LB_GETCURSEL, 0, 0);
            if (nSel != LB_ERR)
                selected.push_back(static_cast<int>(nSel));
            return selected;
        }
        selected.resize(static_cast<size_t>(nCount));
        if (nCount > 0)
            ::SendMessageA(hList, LB_GETSELITEMS, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(selected.data()));
        return selected;
    }

    HostileDriver::HostileDriver() : dlg(GetParam().nTemplate, IdsOf(GetParam()), GetParam().bDragList)
    {
    }

    void HostileDriver::SetUp()
    {
        ASSERT_GE(Lists(), 1);
        ASSERT_LE(Lists(), kMaxLists);
        WNDCLASSA wc = {};
        ASSERT_TRUE(::GetClassInfoA(NULL, "LISTBOX", &wc));
        pfnListBox = wc.lpfnWndProc;
        Open();
        ASSERT_FALSE(HasFatalFailure());
        dlg.onCommand = [this](WPARAM wParam, LPARAM lParam) { OnParentCommand(wParam, lParam); };
        dlg.notes.answer = [this](const NMDRAGLISTBOX& nm) { return AnswerQuestion(nm); };
        dlg.notes.onNotify = [this](const NMDRAGLISTBOX& nm) { OnParentNotify(nm); };
        dlg.vet = [this](const NMDRAGLISTBOX& nm) { VetNotify(nm); };
        dlg.onDragList = [this](HWND hList, UINT nNotification) { OnDragListNotify(hList, nNotification); };

        for (int i = 0; i < Lists(); ++i)
        {
            // The direct reads answer what the window's own would.
            std::ostringstream ignored;
            const std::vector<ListItem> items = ReadList(hLists[i]);
            const std::vector<int> ids = ReadIds(i, ignored);
            ASSERT_EQ(ids.size(), items.size());
            for (size_t n = 0; n < ids.size(); ++n)
            {
                ASSERT_EQ(items[n].text, Name(ids[n]));
                ASSERT_EQ(items[n].data, static_cast<DWORD_PTR>(1000 + ids[n]));
            }
            ASSERT_EQ(Top(i), static_cast<int>(::SendMessageA(hLists[i], LB_GETTOPINDEX, 0, 0)));
            // A short list has room below its last item, where points are aimed too.
            if (ListSetupOf(i).nItems > 0 && ListSetupOf(i).nItems <= 8)
            {
                ASSERT_TRUE(geometry[i].bShort) << "the " << ListName(i) << " leaves no room below its last item";
            }
        }
    }

    void HostileDriver::TearDown()
    {
        for (MessageRecorder& recorder : dlg.recorders)
            recorder.filter = nullptr;
        dlg.onCommand = nullptr;
        dlg.notes.answer = nullptr;
        dlg.notes.onNotify = nullptr;
        dlg.vet = nullptr;
        dlg.onDragList = nullptr;
        if (dlg.m_hWnd != NULL)
        {
            for (int i = 0; i < Lists(); ++i)
                ::EnableWindow(hLists[i], TRUE);
            dlg.DestroyWindow();
        }
        PumpMessages();
    }

    // The dialog made (anew), its lists filled with new items and partnered as the run says.
    void HostileDriver::Open()
    {
        // The real pointer stays away from the dialog: its moves would reach the lists as input.
        PointerAway();
        ASSERT_TRUE(dlg.Create(dlg.nTemplate));
        hOK = ::GetDlgItem(dlg.m_hWnd, IDOK);
        ASSERT_NE(hOK, static_cast<HWND>(NULL));
        for (int i = 0; i < Lists(); ++i)
        {
            hLists[i] = dlg.lists[i].m_hWnd;
            ASSERT_NE(hLists[i], static_cast<HWND>(NULL));
            expected[i].clear();
            for (int n = 0; n < ListSetupOf(i).nItems; ++n)
                expected[i].push_back(AddItem(i));
            gives[i] = false;
        }
        if (Lists() == 2 && GetParam().partnership != Partnership::None)
        {
            dlg.lists[0].RemovePartner(dlg.lists[1]);
            const bool bOneWay = GetParam().partnership == Partnership::LeftGivesOnly;
            ASSERT_TRUE(dlg.lists[0].AddPartner(dlg.lists[1], bOneWay ? FALSE : TRUE));
            gives[0] = true;
            gives[1] = !bOneWay;
        }
        ::SetForegroundWindow(dlg.m_hWnd);
        ::UpdateWindow(dlg.m_hWnd);
        PumpMessages(50);
        for (int i = 0; i < Lists(); ++i)
        {
            dlg.recorders[i].Clear();
            Measure(i);
            bHeard[i] = false;
            nHeardSel[i] = LB_ERR;
            heardSelected[i].clear();
            abOrphaned[i] = false;
        }
        dlg.commands.clear();
        dlg.selections.clear();
        // The parent knows what it put into its lists.
        dlg.notes.events.clear();
        dlg.notes.model.clear();
        for (int i = 0; i < Lists(); ++i)
        {
            Track(i);
            dragBlock[i].clear();
            dropAnswers[i] = DropAnswer();
            // A drag whose window went owes no news.
            openDrags[i] = OpenDrag();
        }
        nScanned = 0;
        bHeld = false;
        bWasOverPartner = false;
        nIntervalBefore = 0;
    }

    // A new item at the end of list i, through its window as a parent adds one; its id.
    int HostileDriver::AddItem(int i)
    {
        // One counter serves all the lists and is not set back when the dialog is made again, so
        // an id names one item for the whole test and can be followed from list to list.
        const int nId = nNextId++;
        // The filters fail LB_INSERTSTRING alone, so the failures a run provokes do not touch
        // items added here.
        const LRESULT nIndex = ::SendMessageA(hLists[i], LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Name(nId).c_str()));
        ::SendMessageA(hLists[i], LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + nId);
        return nId;
    }

    // The list emptied and filled with new items, through the list's window as a parent does.
    void HostileDriver::Refill(int i)
    {
        // Complaints about strange items are not wanted here: the items are only read so that
        // their ids can be noted as thrown away by the parent, not lost by the control.
        std::ostringstream ignored;
        const std::vector<int> before = ReadIds(i, ignored);
        discarded.insert(discarded.end(), before.begin(), before.end());
        ::SendMessageA(hLists[i], LB_RESETCONTENT, 0, 0);
        // The new ids go into refilled and not into expected, because a handler may refill a list
        // in the middle of an event, even while a drop is being made. bRefilled tells the checks
        // that follow that these ids count; Play clears it before each event.
        refilled[i].clear();
        for (int n = 0; n < ListSetupOf(i).nItems; ++n)
            refilled[i].push_back(AddItem(i));
        bRefilled[i] = true;
        ++stats.nEdits;
        Track(i);
    }

    void HostileDriver::Track(int i)
    {
        // The lookup makes the entry if there is none, so this also brings back a model that
        // VetNotify has dropped.
        std::vector<DWORD_PTR>& model = dlg.notes.model[hLists[i]];
        model.clear();
        const int nCount = Count(i);
        for (int n = 0; n < nCount; ++n)
            model.push_back(static_cast<DWORD_PTR>(Ask(i, LB_GETITEMDATA, static_cast<WPARAM>(n))));
    }

    std::vector<int> HostileDriver::ModelIds(int i) const
    {
        // An empty result stands both for an empty list and for one whose model has been dropped.
        std::vector<int> ids;
        const auto it = dlg.notes.model.find(hLists[i]);
        if (it != dlg.notes.model.end())
        {
            for (DWORD_PTR data : it->second)
                ids.push_back(static_cast<int>(data) - 1000);
        }
        return ids;
    }

    std::vector<int> HostileDriver::Selected(int i) const
    {
        std::vector<int> selected;
        const LRESULT nCount = Ask(i, LB_GETSELCOUNT);
        if (nCount == LB_ERR)
        {
            if (Sel(i) != LB_ERR)
                selected.push_back(Sel(i));
            return selected;
        }
        selected.resize(static_cast<size_t>(nCount));
        if (nCount > 0)
            Ask(i, LB_GETSELITEMS, static_cast<WPARAM>(nCount), reinterpret_cast<LPARAM>(selected.data()));
        return selected;
    }

    std::vector<int> HostileDriver::ReadIds(int i, std::ostream& why) const
    {
        std::vector<int> ids;
        const int nCount = Count(i);
        for (int n = 0; n < nCount; ++n)
        {
            char sz[64] = "";
            const LRESULT nLength = Ask(i, LB_GETTEXTLEN, static_cast<WPARAM>(n));
            // LB_GETTEXT takes no buffer size, so the length is asked first. The buffer holds 63
            // characters and the closing zero; a longer text becomes a marker, which is then
            // reported as a stranger.
            if (nLength >= 0 && nLength < static_cast<LRESULT>(sizeof(sz)))
                Ask(i, LB_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(sz));
            else
                lstrcpyA(sz, "<too long>");
            const std::string text = sz;
            const DWORD_PTR data = static_cast<DWORD_PTR>(Ask(i, LB_GETITEMDATA, static_cast<WPARAM>(n)));
            // The number after "Item " is taken as the id, but atoi stops at the first character
            // that is no digit, so the whole text is compared with Name(nId) as well. Ids from
            // nNextId on have not been given out yet and count as strangers too.
            const int nId = text.compare(0, 5, "Item ") == 0 ? std::atoi(text.c_str() + 5) : -1;
            if (nId < 1 || nId >= nNextId || text != Name(nId))
                why << "a stranger in the " << ListName(i) << ": \"" << text << "\"; ";
            else if (data != 1000 + static_cast<DWORD_PTR>(nId))
                why << "\"" << text << "\" in the " << ListName(i) << " carries the data " << data << "; ";
            // A stranger is added as well, so the result has as many entries as the list has items
            // and the positions still agree.
            ids.push_back(nId);
        }
        return ids;
    }

    // The list's geometry as it stands: where its items end, and whether there is room below.
    void HostileDriver::Measure(int i)
    {
        RECT rect;
        ::GetClientRect(hLists[i], &rect);
        ListGeometry& g = geometry[i];
        g.nWidth = rect.right;
        g.nHeight = rect.bottom;
        // A failed or zero answer becomes 1, so the item height is positive for whoever divides by
        // it.
        g.nItemHeight = std::max(static_cast<int>(Ask(i, LB_GETITEMHEIGHT)), 1);
        RECT rectLast = { 0, 0, 0, 0 };
        const int nCount = Count(i);
        // The bottom is in client coordinates and so depends on how far the list is scrolled: it
        // must be measured again after a change. It is 0 for an empty list.
        g.nLastBottom = nCount > 0 && Ask(i, LB_GETITEMRECT, static_cast<WPARAM>(nCount - 1),
                                          reinterpret_cast<LPARAM>(&rectLast)) != LB_ERR ? rectLast.bottom : 0;
        // Room below means more than 2 pixels under the last item. Five items of 16 pixels end at
        // 80, which in a height of 120 is short, as 80 < 118; in a height of 82 it is not. An
        // empty list does not count as short.
        g.bShort = g.nLastBottom > 0 && g.nLastBottom < g.nHeight - 2;
    }

    int HostileDriver::ListOf(HWND hWnd) const
    {
        // The test for NULL keeps a missing window from matching a place in hLists that is itself
        // empty.
        for (int i = 0; hWnd != NULL && i < Lists(); ++i)
        {
            if (hWnd == hLists[i])
                return i;
        }
        return -1;
    }

    std::string HostileDriver::WindowName(HWND hWnd) const
    {
        if (hWnd == NULL)
            return "none";
        if (ListOf(hWnd) != -1)
            return ListName(ListOf(hWnd));
        return hWnd == hOK ? "OK" : hWnd == dlg.m_hWnd ? "dialog" : "other";
    }

    bool HostileDriver::InClient(int i, POINT pt) const
    {
        RECT rect;
        ::GetClientRect(hLists[i], &rect);
        return ::PtInRect(&rect, pt) != FALSE;
    }

    // A drag under way needs both the capture and a drag index. Picker asks for the index alone,
    // so it still finds a list that has let the capture go but has not finished its drop, while
    // this gives -1 for it.
    int HostileDriver::Dragger() const
    {
        for (int i = 0; i < Lists(); ++i)
        {
            if (dlg.lists[i].Captured() && dlg.lists[i].DragIndex() != -1)
                return i;
        }
        return -1;
    }

    int HostileDriver::Picker() const
    {
        for (int i = 0; i < Lists(); ++i)
        {
            if (dlg.lists[i].DragIndex() != -1)
                return i;
        }
        return -1;
    }

    bool HostileDriver::AnyCaptured() const
    {
        for (int i = 0; i < Lists(); ++i)
        {
            if (dlg.lists[i].Captured())
                return true;
        }
        return false;
    }

    Before HostileDriver::StateBefore() const
    {
        Before before;
        before.nDragger = Dragger();
        before.hFocus = ::GetFocus();
        before.hCapture = ::GetCapture();
        before.nCommands = dlg.commands.size();
        // At rest means that the driver holds no button down, no list has the capture and no list
        // has an item picked up.
        before.bIdle = !bHeld && !AnyCaptured() && Picker() == -1;
        for (int i = 0; i < Lists(); ++i)
        {
            // All of this is copied before the event is played, because a handler may change
            // partnerships, selection and contents during it. nFailedInserts counts upwards, so
            // its growth from this value is what the event itself caused.
            before.abGave[i] = gives[i];
            before.abTook[i] = Takes(i);
            before.anFailed[i] = nFailedInserts[i];
            before.anSel[i] = Sel(i);
            before.selected[i] = Selected(i);
            before.anCaret[i] = Caret(i);
            before.anAnchor[i] = static_cast<int>(Ask(i, LB_GETANCHORINDEX));
            before.anTop[i] = Top(i);
            before.anPick[i] = dlg.lists[i].DragIndex();
            before.anDrop[i] = dlg.lists[i].DropIndex();
        }
        return before;
    }

    // The controls' state and the lists', in one line for the history.
    std::string HostileDriver::State() const
    {
        std::ostringstream os;
        for (int i = 0; i < Lists(); ++i)
        {
            const CInspectableListBox& list = dlg.lists[i];
            if (Lists() > 1)
                os << ListName(i) << ": ";
            os << "captured " << list.Captured() << " drag " << list.DragIndex() << " drop " << list.DropIndex()
               << " interval " << list.ScrollInterval() << " top " << Top(i) << " sel " << Sel(i) << " count "
               << Count(i);
            if (Multi(i))
            {
                // The list of selected items and the caret are shown only for multiple selection;
                // for a single one "sel" has said it already.
                os << " selected [";
                for (int n : Selected(i))
                    os << " " << n;
                os << " ] caret " << Caret(i);
            }
            os << (::IsWindowEnabled(hLists[i]) ? "" : " disabled")
               << (::IsWindowVisible(hLists[i]) ? "" : " hidden") << (gives[i] ? " gives" : "") << "; ";
        }
        os << "capture " << WindowName(::GetCapture()) << " focus " << WindowName(::GetFocus()) << (bHeld ? " held" : "");
        return os.str();
    }

    // Every list's recorder: counts the scroll timers' ticks and reports those that come with no
    // drag, notes the drag a release lets go, and fails some insertions if the run says so.
    void HostileDriver::InstallFilters()
    {
        // Failures and refusals have generators of their own, started from the same seed: their
        // draws do not shift those of rng, and replaying one seed starts all three at the same
        // points again.
        failRng.seed(SeedOf(GetParam().seed) ^ 0x5bd1e995u);
        refuseRng.seed(SeedOf(GetParam().seed) ^ 0x2545f491u);
        const bool bFail = GetParam().bFailInserts;
        for (int i = 0; i < Lists(); ++i)
        {
            // The list's number and the flag are captured by value, since the filter outlives this
            // loop. It returns true only for an insertion it makes fail, with the answer put in
            // *pResult.
            dlg.recorders[i].filter = [this, i, bFail](UINT nMsg, WPARAM wParam, LPARAM, LRESULT* pResult) {
                // Ticks the driver sends itself for Kind::Timer are left out by bSendingTimer:
                // they prove nothing about a timer still running.
                if (nMsg == WM_TIMER && !bSendingTimer)
                {
                    if (wParam == IDT_SCROLL_DOWN || wParam == IDT_SCROLL_UP)
                    {
                        ++stats.nRealTicks;
                        // The control has handled the tick already: with no drag under way, or
                        // no scrolling of this list, it came from a timer that should not run.
                        if (Dragger() == -1 || dlg.lists[i].ScrollInterval() == 0)
                        {
                            std::ostringstream os;
                            os << "a tick of timer " << wParam << " on the " << ListName(i) << " with "
                               << (Dragger() == -1 ? "no drag" : "no scroll interval") << "; ";
                            staleTicks.push_back(os.str());
                        }
                    }
                    else
                    {
                        ++stats.otherTimers[wParam];
                    }
                }
                // A drag lets the capture go at its release, before it drops: the drag it drops.
                if (nMsg == WM_CAPTURECHANGED && dlg.lists[i].DragIndex() != -1 && !dlg.lists[i].Captured())
                {
                    // Play sets both events' marks to -2 beforehand, a value no drag index has, so
                    // whatever is written here shows that a release was seen.
                    nReleasedDrag[i] = dlg.lists[i].DragIndex();
                    nReleasedDrop[i] = dlg.lists[i].DropIndex();
                }
                // The generator is drawn from only for an insertion in a run that wants failures,
                // and about 40 in 100 of those fail. A second draw picks which of the list box's
                // two error codes is returned; both are negative.
                if (nMsg == LB_INSERTSTRING && bFail && failRng() % 100 < 40)
                {
                    *pResult = failRng() % 2 ? LB_ERR : LB_ERRSPACE;
                    ++nFailedInserts[i];
                    ++stats.nFailedInserts;
                    return true;
                }
                return false;
            };
        }
    }

    // The parent's handler of every command: acts once on the LBN_SELCHANGE it was armed for.
    void HostileDriver::OnParentCommand(WPARAM wParam, LPARAM lParam)
    {
        const int nFrom = ListOf(reinterpret_cast<HWND>(lParam));
        const UINT nCode = HIWORD(wParam);
        if (nArmed == -1 || nFrom == -1 || nCode != nArmedCode || (nCode != LBN_SELCHANGE && nCode != LBN_DBLCLK))
            return;
        Act(static_cast<Handler>(nArmed), nFrom);
    }

    // The parent's answer to a question: refused at random, as often as the mix says; each answer
    // noted for the checks of what the control then does.
    LRESULT HostileDriver::AnswerQuestion(const NMDRAGLISTBOX& nm)
    {
        const int nList = ListOf(nm.hdr.hwndFrom);
        const unsigned nRefuse = GetParam().pMix->nRefuse;
        bLastRefused = false;
        if (nList == -1)
            return 0;
        const bool bRefuse = nRefuse > 0 && refuseRng() % 100 < nRefuse;
        bLastRefused = bRefuse;
        const bool bKeyboard = (nm.uFlags & DDLF_KEYBOARD) != 0;
        ++stats.nQuestions;
        stats.nRefusals += bRefuse;
        if (bKeyboard)
        {
            bKeyRefused = bKeyRefused || bRefuse;
        }
        else if (nm.hdr.code == DDLN_BEGINDRAG)
        {
            // A new drag: the answers about places belong to it.
            for (DropAnswer& answer : dropAnswers)
                answer = DropAnswer();
            abRefusedBegin[nList] = abRefusedBegin[nList] || bRefuse;
            stats.nRefusedDrags += bRefuse;
        }
        else if (nm.hdr.code == DDLN_CANDROP)
        {
            dropAnswers[nList].bValid = true;
            dropAnswers[nList].iTarget = nm.iTarget;
            dropAnswers[nList].bRefused = bRefuse;
            // The place as the parent knows it: in front of this item.
            const std::vector<int> ids = ModelIds(nList);
            dropAnswers[nList].nInFrontOf = nm.iTarget >= 0 && nm.iTarget < static_cast<int>(ids.size())
                ? ids[static_cast<size_t>(nm.iTarget)] : -1;
        }
        return bRefuse ? 1 : 0;
    }

    // Inside every notification of the control's, once recorded and answered: the block a drag
    // the parent lets begin carries, and the armed handler if it waits for this code.
    void HostileDriver::OnParentNotify(const NMDRAGLISTBOX& nm)
    {
        const int nFrom = ListOf(nm.hdr.hwndFrom);
        if (nFrom == -1)
            return;
        if (nm.hdr.code == DDLN_BEGINDRAG && (nm.uFlags & DDLF_KEYBOARD) == 0 && !bLastRefused)
        {
            dragBlock[nFrom].clear();
            for (int n = 0; n < nm.cItems; ++n)
                dragBlock[nFrom].push_back(static_cast<int>(nm.pdwItemData[n]) - 1000);
            dragPressed[nFrom] = static_cast<int>(nm.dwItemData) - 1000;
        }
        FollowDragNews(nm);
        const bool bAtRelease = nArmedCode == kCanDropAtRelease && nm.hdr.code == DDLN_CANDROP && bReleasing;
        if (nArmed == -1 || (nArmedCode != nm.hdr.code && !bAtRelease))
            return;
        bActedInNotify = true;
        ++stats.nNotifyActs;
        Act(static_cast<Handler>(nArmed), nFrom);
    }

    // Inside the platform drag list's notifications: the armed handler, if it waits for this one,
    // acts as the toolbar's Customize dialog does when its drag list drops (it edits the list).
    void HostileDriver::OnDragListNotify(HWND hList, UINT nNotification)
    {
        const int nFrom = ListOf(hList);
        if (nFrom == -1 || nArmed == -1 || nArmedCode != nNotification)
            return;
        bActedInNotify = true;
        ++stats.nNotifyActs;
        Act(static_cast<Handler>(nArmed), nFrom);
    }

    // A notification must name items the parent's model of its list holds, with their data.
    void HostileDriver::VetNotify(const NMDRAGLISTBOX& nm)
    {
        const UINT nCode = nm.hdr.code;
        if (nCode != DDLN_MOVED && nCode != DDLN_TAKEN && nCode != DDLN_GIVEN)
            return;
        auto it = dlg.notes.model.find(nm.hdr.hwndFrom);
        if (it == dlg.notes.model.end())
            return;
        const std::vector<DWORD_PTR>& model = it->second;
        const int nSize = static_cast<int>(model.size());
        std::ostringstream why;
        const char* pszCode = nCode == DDLN_MOVED ? "DDLN_MOVED" : nCode == DDLN_TAKEN ? "DDLN_TAKEN" : "DDLN_GIVEN";
        if (nm.cItems < 1 || nm.piItems == nullptr || nm.pdwItemData == nullptr)
            why << pszCode << " of the " << WindowName(nm.hdr.hwndFrom) << " names " << nm.cItems << " items; ";
        else
        {
            // The source's own indexes, before the move: MOVED and GIVEN name this list's.
            const bool bOwn = nCode != DDLN_TAKEN;
            const auto itSource = dlg.notes.model.find(nm.hwndSource);
            for (int n = 0; n < nm.cItems; ++n)
            {
                const int nIndex = nm.piItems[n];
                if (n > 0 && nIndex <= nm.piItems[n - 1])
                    why << pszCode << ": its items are not ascending; ";
                const std::vector<DWORD_PTR>* pSource = bOwn ? &model
                                                      : itSource != dlg.notes.model.end() ? &itSource->second : nullptr;
                if (pSource != nullptr && (nIndex < 0 || nIndex >= static_cast<int>(pSource->size())))
                    why << pszCode << " of the " << WindowName(nm.hdr.hwndFrom) << " names item " << nIndex << " of "
                        << pSource->size() << "; ";
                else if (pSource != nullptr && (*pSource)[static_cast<size_t>(nIndex)] != nm.pdwItemData[n])
                    why << pszCode << " of the " << WindowName(nm.hdr.hwndFrom) << ": item " << nIndex << " carried "
                        << (*pSource)[static_cast<size_t>(nIndex)] << ", the notification says " << nm.pdwItemData[n] << "; ";
            }
            // A drag moves or gives the items it carries since its DDLN_BEGINDRAG, no others.
            const int nSourceList = ListOf(nm.hwndSource);
            if ((nm.uFlags & DDLF_KEYBOARD) == 0 && nSourceList != -1)
            {
                const std::vector<int>& block = dragBlock[nSourceList];
                for (int n = 0; n < nm.cItems; ++n)
                {
                    const int nId = static_cast<int>(nm.pdwItemData[n]) - 1000;
                    if (std::find(block.begin(), block.end(), nId) == block.end())
                        why << pszCode << " of the " << WindowName(nm.hdr.hwndFrom) << " carries " << Name(nId)
                            << ", which the drag of " << ListName(nSourceList) << " never carried (it began with "
                            << Name(dragPressed[nSourceList]) << ", " << block.size() << " items); ";
                }
            }
            const int nRoom = nCode == DDLN_MOVED ? nSize - nm.cItems : nCode == DDLN_TAKEN ? nSize : INT_MAX;
            if (nCode != DDLN_GIVEN && (nm.iTarget < 0 || nm.iTarget > nRoom))
                why << pszCode << " of the " << WindowName(nm.hdr.hwndFrom) << " puts the items at " << nm.iTarget
                    << " in a list of " << nSize << "; ";
        }
        if (!why.str().empty())
        {
            notifyFaults.push_back(why.str());
            // The record cannot apply it: the model of the list is lost.
            dlg.notes.model.erase(it);
        }
    }

    void HostileDriver::Act(Handler handler, int nFrom)
    {
        const int nOn = nArmedOn == 0 || Other(nFrom) == -1 ? nFrom : Other(nFrom);
        nArmed = -1;
        bActed = true;
        ++stats.nHandlerActs;
        switch (handler)
        {
        case Handler::FocusAway: ::SetFocus(hOK); break;
        case Handler::Disable: ::EnableWindow(hLists[nOn], FALSE); break;
        case Handler::Hide: ::ShowWindow(hLists[nOn], SW_HIDE); break;
        case Handler::Refill: Refill(nOn); break;
        case Handler::EndDialog: dlg.EndDialog(IDOK); break;
        case Handler::DestroyDialog: dlg.DestroyWindow(); break;
        case Handler::Unpartner:
            if (Other(nOn) != -1)
            {
                dlg.lists[nOn].RemovePartner(dlg.lists[Other(nOn)]);
                gives[0] = gives[1] = false;
            }
            break;
        case Handler::DestroyList: ::DestroyWindow(hLists[nOn]); break;
        case Handler::DeleteList: dlg.lists.Delete(nOn); break;
        case Handler::DeleteItem:
        {
            const int nCount = Count(nOn);
            if (nCount <= 0)
                break;
            const int nIndex = static_cast<int>(Rand(static_cast<unsigned>(nCount)));
            const int nId = static_cast<int>(Ask(nOn, LB_GETITEMDATA, static_cast<WPARAM>(nIndex))) - 1000;
            if (::SendMessageA(hLists[nOn], LB_DELETESTRING, static_cast<WPARAM>(nIndex), 0) != LB_ERR)
            {
                discarded.push_back(nId);
                ++stats.nHandlerEdits;
            }
            bHandlerEdited = true;
            Track(nOn);
            break;
        }
        case Handler::InsertItem:
        {
            const int nId = nNextId++;
            const int nIndex = Range(-1, Count(nOn));
            const LRESULT nAt = ::SendMessageA(hLists[nOn], LB_INSERTSTRING, static_cast<WPARAM>(nIndex),
                                               reinterpret_cast<LPARAM>(Name(nId).c_str()));
            if (nAt >= 0)
            {
                ::SendMessageA(hLists[nOn], LB_SETITEMDATA, static_cast<WPARAM>(nAt), 1000 + nId);
                handlerAdded.push_back(nId);
                ++stats.nHandlerEdits;
            }
            bHandlerEdited = true;
            Track(nOn);
            break;
        }
        case Handler::Alert: ShowMessageBox(); break;
        }
    }

    // A real message box owned by the dialog: its modal loop runs everything queued meanwhile
    // (timer ticks, the focus and activation changes it makes) until this thread's timer closes it.
    void HostileDriver::ShowMessageBox()
    {
        const UINT_PTR nTimer = ::SetTimer(NULL, 0, 20, AlertTimer);
        ::MessageBoxA(::IsWindow(dlg.m_hWnd) ? dlg.m_hWnd : NULL, "The parent says something.", kAlertCaption, MB_OK);
        ::KillTimer(NULL, nTimer);
        ++stats.nMessageBoxes;
    }

    // Every allowed drag ends in exactly one piece of news: DDLN_MOVED, DDLN_TAKEN and then
    // DDLN_GIVEN, or DDLN_DRAGCANCELLED. Keyboard moves are asked and told too, but are no drag.
    void HostileDriver::FollowDragNews(const NMDRAGLISTBOX& nm)
    {
        const UINT nCode = nm.hdr.code;
        if ((nm.uFlags & DDLF_KEYBOARD) != 0 || nCode == DDLN_CANDROP)
            return;
        const int nFrom = ListOf(nm.hdr.hwndFrom);
        const int nS = nCode == DDLN_TAKEN ? ListOf(nm.hwndSource) : nFrom;
        std::ostringstream why;
        if (nCode == DDLN_BEGINDRAG)
        {
            if (bLastRefused)
                return;
            for (int i = 0; i < Lists(); ++i)
            {
                if (openDrags[i].bOpen)
                    why << "DDLN_BEGINDRAG from the " << ListName(nFrom) << " while the allowed drag of the " << ListName(i)
                        << " (begun at " << openDrags[i].strBegun << ") has had no news; ";
                openDrags[i] = OpenDrag();
            }
            openDrags[nFrom].bOpen = true;
            openDrags[nFrom].strBegun = strEvent;
        }
        else if (nS == -1 || !openDrags[nS].bOpen)
        {
            static const char* const codes[] = { "", "", "DDLN_MOVED", "DDLN_TAKEN", "DDLN_GIVEN", "DDLN_DRAGCANCELLED" };
            why << codes[nCode - DDLN_FIRST] << " from the " << WindowName(nm.hdr.hwndFrom)
                << " with no allowed drag of the " << (nS == -1 ? std::string("source") : ListName(nS))
                << " waiting for news (a second piece of news?); ";
        }
        else if (nCode == DDLN_TAKEN)
        {
            if (openDrags[nS].bTaken)
                why << "a second DDLN_TAKEN for the drag of the " << ListName(nS) << "; ";
            openDrags[nS].bTaken = true;
        }
        else if (nCode == DDLN_GIVEN && !openDrags[nS].bTaken)
        {
            why << "DDLN_GIVEN from the " << ListName(nS) << " with no DDLN_TAKEN before it; ";
            openDrags[nS] = OpenDrag();
        }
        else
        {
            if (nCode != DDLN_GIVEN && openDrags[nS].bTaken)
                why << "the drag of the " << ListName(nS) << " was told DDLN_TAKEN, then " << nCode - DDLN_FIRST
                    << " instead of DDLN_GIVEN; ";
            openDrags[nS] = OpenDrag();
            ++stats.nDragNews;
        }
        if (!why.str().empty())
            notifyFaults.push_back(why.str());
    }

    void HostileDriver::CheckDragEnded(std::ostream& why)
    {
        for (int i = 0; i < Lists(); ++i)
        {
            if (!openDrags[i].bOpen || dlg.lists[i].DragIndex() != -1 || dlg.lists[i].Captured())
                continue;
            why << "the allowed drag of the " << ListName(i) << " (DDLN_BEGINDRAG at " << openDrags[i].strBegun << ") ended with "
                << (openDrags[i].bTaken ? "DDLN_TAKEN and no DDLN_GIVEN" : "no DDLN_MOVED, DDLN_TAKEN+DDLN_GIVEN or DDLN_DRAGCANCELLED")
                << "; ";
            openDrags[i] = OpenDrag();
        }
    }

    int HostileDriver::PickedId(int i) const
    {
        const int nPick = dlg.lists[i].DragIndex();
        if (nPick < 0 || nPick >= Count(i))
            return -1;
        return static_cast<int>(Ask(i, LB_GETITEMDATA, static_cast<WPARAM>(nPick))) - 1000;
    }

    // Notes, just before a release is delivered, whether it is one over the partner of the drag
    // under way, and which of the partner's items is under it.
    void HostileDriver::NoteRelease(POINT ptScreen, Outcome& out)
    {
        // This has to be worked out before the release is delivered: afterwards the drag is over
        // and the partner's items may have shifted.
        const int nS = Dragger();
        const int nT = nS != -1 ? Other(nS) : -1;
        if (nT == -1)
            return;
        POINT ptPartner = ptScreen;
        ::ScreenToClient(hLists[nT], &ptPartner);
        // The partner must be the window actually seen at the point, not one covered by another,
        // and the point must lie in its client area, so its border and scroll bar do not count.
        out.bOverPartner = gives[nS] && Takes(nT) && ::WindowFromPoint(ptScreen) == hLists[nT] && InClient(nT, ptPartner);
        const LRESULT lAim = Ask(nT, LB_ITEMFROMPOINT, 0, MAKELPARAM(ptPartner.x, ptPartner.y));
        // The list box gives the nearest item in the low word, and a high word other than 0 when
        // the point is outside. An empty list has no item to aim at, so it counts as outside too.
        out.nAim = static_cast<int>(LOWORD(lAim));
        out.bAimOutside = HIWORD(lAim) != 0 || Count(nT) == 0;
    }

    void HostileDriver::PlayMouse(const Event& e, const Before& before, Outcome& out)
    {
        POINT ptScreen = e.pt;
        ::ClientToScreen(Window(e.nList), &ptScreen);
        HWND hTo = Window(e.nList);
        if (GetParam().delivery == Delivery::AsTheSystem)
        {
            // The window holding the capture, else the window of the dialog under the point;
            // none for a point over no window of the dialog.
            const HWND hCapture = ::GetCapture();
            const HWND hUnder = ::WindowFromPoint(ptScreen);
            hTo = hCapture != NULL ? hCapture
                                   : hUnder == dlg.m_hWnd || ::IsChild(dlg.m_hWnd, hUnder) ? hUnder : NULL;
        }
        if (e.kind == Kind::Up && before.nDragger != -1 && hTo == hLists[before.nDragger])
            NoteRelease(ptScreen, out);
        if (e.kind == Kind::Down || e.kind == Kind::DblClk)
            bHeld = true;
        if (e.kind == Kind::Up)
            bHeld = false;
        POINT ptTo = { 0, 0 };
        if (hTo != NULL)
        {
            ptTo = ptScreen;
            ::ScreenToClient(hTo, &ptTo);
            static const UINT messages[] = { WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, WM_MOUSEMOVE };
            const UINT nMsg = messages[e.kind == Kind::Down ? 0 : e.kind == Kind::DblClk ? 1 : e.kind == Kind::Up ? 2 : 3];
            const int nTo = ListOf(hTo);
            if (nTo != -1 && InClient(nTo, ptTo))
            {
                const LRESULT lItem = Ask(nTo, LB_ITEMFROMPOINT, 0, MAKELPARAM(ptTo.x, ptTo.y));
                out.nPressItem = HIWORD(lItem) == 0 ? static_cast<int>(LOWORD(lItem)) : -1;
            }
            // A press that picks must pick the item it was pressed on.
            const bool bNewPress = (e.kind == Kind::Down || e.kind == Kind::DblClk) && nTo != -1 && before.anPick[nTo] == -1;
            if (bNewPress)
            {
                out.nPickList = nTo;
                out.bPickOrphaned = abOrphaned[nTo];
                out.nPressedId = out.nPressItem >= 0 && out.nPressItem < static_cast<int>(expected[nTo].size())
                    ? expected[nTo][static_cast<size_t>(out.nPressItem)] : -1;
            }
            // The key flags a mouse message carries are also the keyboard's state while it is
            // handled, for whoever asks GetKeyState.
            const UINT nKeys = e.nFlags & (MK_CONTROL | MK_SHIFT);
            BYTE abKeys[256] = {};
            const bool bKeys = nKeys != 0 && ::GetKeyboardState(abKeys);
            if (bKeys)
            {
                BYTE abHeld[256];
                std::copy(std::begin(abKeys), std::end(abKeys), abHeld);
                if (nKeys & MK_CONTROL)
                    abHeld[VK_CONTROL] = abHeld[VK_LCONTROL] = 0x80;
                if (nKeys & MK_SHIFT)
                    abHeld[VK_SHIFT] = abHeld[VK_LSHIFT] = 0x80;
                ::SetKeyboardState(abHeld);
            }
            bReleasing = e.kind == Kind::Up;
            SendMouse(hTo, nMsg, e.nFlags, ptTo);
            bReleasing = false;
            if (bKeys)
                ::SetKeyboardState(abKeys);
            if (bNewPress && ::IsWindow(hTo))
                out.nPickedId = PickedId(nTo);
            // The button comes up over another window that holds the capture: it lets it go.
            if (e.kind == Kind::Up && ListOf(hTo) == -1 && ::GetCapture() == hTo)
                ::ReleaseCapture();
        }
        out.hTo = hTo;
        out.ptTo = ptTo;
        if (e.kind == Kind::Move)
            lastMove = e;
        if (GetParam().delivery == Delivery::AsTheSystem)
            strRoute = " to " + WindowName(hTo) + (hTo != NULL ? " " + hostile::Describe(ptTo) : std::string());
    }

    // A click and a press within the double-click time from real input, dragged and released:
    // the release is the drag's end, and the event's checks are those of a release.
    void HostileDriver::PlayRealDoubleClick(const Event& e, Outcome& out)
    {
        const HWND hList = hLists[e.nList];
        // Only into a dialog that is shown, and with no other window holding the capture.
        const HWND hCapture = ::GetCapture();
        if (!::IsWindowVisible(dlg.m_hWnd) || (hCapture != NULL && hCapture != hList))
            return;
        ::SetForegroundWindow(dlg.m_hWnd);
        RealPointerTo(hList, e.pt, 10);
        RealButton(MOUSEEVENTF_LEFTDOWN, 10);
        RealButton(MOUSEEVENTF_LEFTUP, 10);
        if (!::IsWindow(hList))
            return;
        if (bRefilled[e.nList])
        {
            // The first click's handler refilled the list: the second press and its drag begin on
            // the new items, as a user sees them.
            out.predicted[e.nList] = refilled[e.nList];
            out.itemsBefore[e.nList] = refilled[e.nList];
            bRefilled[e.nList] = false;
        }
        // The item under the second press as the list stands when it comes, after whatever the
        // first click's handlers did: a handler of the double-click itself may refill the list,
        // and the press must then pick nothing.
        const LRESULT lItem = Ask(e.nList, LB_ITEMFROMPOINT, 0, MAKELPARAM(e.pt.x, e.pt.y));
        const int nPressItem = HIWORD(lItem) == 0 ? static_cast<int>(LOWORD(lItem)) : -1;
        const bool bNewPress = dlg.lists[e.nList].DragIndex() == -1;
        out.nPickList = bNewPress ? e.nList : -1;
        out.bPickOrphaned = abOrphaned[e.nList];
        out.nPressedId = nPressItem >= 0 && nPressItem < Count(e.nList)
            ? static_cast<int>(Ask(e.nList, LB_GETITEMDATA, static_cast<WPARAM>(nPressItem))) - 1000 : -1;
        const auto notePick = [&]() {
            if (bNewPress && out.nPickedId == -1 && ::IsWindow(hList))
                out.nPickedId = PickedId(e.nList);
        };
        RealButton(MOUSEEVENTF_LEFTDOWN, 10);
        bHeld = true;
        bRealButtonDown = true;
        if (!::IsWindow(hList))
            return;
        notePick();
        RealPointerTo(hList, POINT{ (e.pt.x + e.ptTo.x) / 2, (e.pt.y + e.ptTo.y) / 2 }, 10);
        if (!::IsWindow(hList))
            return;
        notePick();
        RealPointerTo(hList, e.ptTo, 10);
        notePick();
        // The checks of a release follow, with the drag as the release found it (a late move of
        // the real pointer may still come first).
        out.nCommands = dlg.commands.size();
        out.kind = Kind::Up;
        out.hTo = hList;
        out.ptTo = e.ptTo;
        POINT ptScreen = e.ptTo;
        ::ClientToScreen(hList, &ptScreen);
        NoteRelease(ptScreen, out);
        for (int i = 0; i < Lists(); ++i)
            nReleasedDrag[i] = -2;
        RealButton(MOUSEEVENTF_LEFTUP, 10);
        bHeld = false;
        bRealButtonDown = false;
        out.nDragger = nReleasedDrag[e.nList] != -2 ? e.nList : -1;
        stats.nRealDoubleClicks += out.nDragger != -1;
        stats.nDrags += out.nDragger != -1;
    }

    // Sends or posts the event where it goes and pumps what it left in the queue.
    Outcome HostileDriver::Play(const Event& e, const Before& before)
    {
        Outcome out;
        out.kind = e.kind;
        out.nCommands = before.nCommands;
        out.nDragger = before.nDragger;
        for (int i = 0; i < Lists(); ++i)
        {
            out.predicted[i] = expected[i];
            out.itemsBefore[i] = expected[i];
            bRefilled[i] = false;
            nReleasedDrag[i] = -2;
            abRefusedBegin[i] = false;
        }
        dlg.notes.events.clear();
        discarded.clear();
        handlerAdded.clear();
        bHandlerEdited = false;
        bKeyRefused = false;
        bActedInNotify = false;
        bActed = false;
        strRoute.clear();

        const int nList = e.nList < Lists() ? e.nList : 0;
        const HWND hList = hLists[nList];
        // Keys go to the list with the focus, if one has it.
        const HWND hKey = ListOf(::GetFocus()) != -1 ? ::GetFocus() : hList;
        if ((e.kind == Kind::Escape || e.kind == Kind::Key || e.kind == Kind::AltKey) && Lists() > 1)
            strRoute = " to " + WindowName(hKey);
        switch (e.kind)
        {
        case Kind::Down:
        case Kind::DblClk:
        case Kind::Up:
        case Kind::Move:
            PlayMouse(e, before, out);
            break;
        case Kind::Escape:
            ::PostMessageA(hKey, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            ::PostMessageA(hKey, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u));
            out.nKeyList = ListOf(hKey);
            break;
        case Kind::Key:
            ::PostMessageA(hKey, WM_KEYDOWN, e.wParam, 0x00010001);
            ::PostMessageA(hKey, WM_KEYUP, e.wParam, static_cast<LPARAM>(0xC0010001u));
            break;
        case Kind::AltKey:
            // Alt held, an extended key: as the keyboard makes Alt+arrow.
            out.nKeyList = ListOf(hKey);
            ::SendMessageA(hKey, WM_SYSKEYDOWN, e.wParam, 0x21480001);
            ::SendMessageA(hKey, WM_SYSKEYUP, e.wParam, static_cast<LPARAM>(0xE1480001u));
            break;
        case Kind::Insert:
        case Kind::Add:
        {
            // Deliberate: the new item goes where the list box says it went.
            const int nId = nNextId++;
            const LRESULT nIndex = e.kind == Kind::Add
                ? ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Name(nId).c_str()))
                : ::SendMessageA(hList, LB_INSERTSTRING, e.wParam, reinterpret_cast<LPARAM>(Name(nId).c_str()));
            std::vector<int>& items = out.predicted[nList];
            if (nIndex >= 0 && nIndex <= static_cast<LRESULT>(items.size()))
            {
                ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + nId);
                items.insert(items.begin() + nIndex, nId);
                ++stats.nEdits;
            }
            Track(nList);
            out.abEdited[nList] = true;
            break;
        }
        case Kind::Delete:
        {
            std::vector<int>& items = out.predicted[nList];
            if (::SendMessageA(hList, LB_DELETESTRING, e.wParam, 0) != LB_ERR && e.wParam < items.size())
            {
                items.erase(items.begin() + static_cast<ptrdiff_t>(e.wParam));
                ++stats.nEdits;
            }
            Track(nList);
            out.abEdited[nList] = true;
            break;
        }
        case Kind::Reset:
            Refill(nList);
            out.abEdited[nList] = true;
            break;
        case Kind::SetCount:
            // A list with data of its own refuses a count; nothing changes.
            ::SendMessageA(hList, LB_SETCOUNT, 3, 0);
            Track(nList);
            out.abEdited[nList] = true;
            break;
        case Kind::ArmHandler:
            nArmed = static_cast<int>(e.wParam);
            nArmedOn = nList;
            nArmedCode = e.nFlags != 0 ? e.nFlags : LBN_SELCHANGE;
            break;
        case Kind::Repartner:
        {
            if (Lists() < 2)
                break;
            CInspectableListBox& left = dlg.lists[0];
            CInspectableListBox& right = dlg.lists[1];
            switch (e.wParam)
            {
            case 0:
                dlg.lists[nList].RemovePartner(dlg.lists[1 - nList]);
                gives[0] = gives[1] = false;
                break;
            case 1:
                EXPECT_TRUE(left.AddPartner(right, FALSE));
                gives[0] = true;
                break;
            case 2:
                EXPECT_TRUE(right.AddPartner(left, FALSE));
                gives[1] = true;
                break;
            default:
                EXPECT_TRUE(left.AddPartner(right, TRUE));
                gives[0] = gives[1] = true;
                break;
            }
            ++stats.nRepartners;
            break;
        }
        case Kind::RealDoubleClick:
            PlayRealDoubleClick(e, out);
            // However the gesture ended, the button comes up and the pointer leaves the dialog,
            // so that nothing of it reaches the lists later (or the next test program's).
            if (bRealButtonDown)
                RealButton(MOUSEEVENTF_LEFTUP, 10);
            bRealButtonDown = false;
            PointerAway();
            break;
        case Kind::Timer:
            bSendingTimer = true;
            ::SendMessageA(hList, WM_TIMER, e.wParam, 0);
            bSendingTimer = false;
            break;
        case Kind::StealCapture: ::SetCapture(hOK); break;
        case Kind::ReleaseCapture: ::ReleaseCapture(); break;
        case Kind::FocusAway: ::SetFocus(hOK); break;
        case Kind::FocusBack: ::SetFocus(hList); break;
        case Kind::Disable: ::EnableWindow(hList, FALSE); break;
        case Kind::Enable: ::EnableWindow(hList, TRUE); break;
        case Kind::Hide: ::ShowWindow(hList, SW_HIDE); break;
        case Kind::Show: ::ShowWindow(hList, SW_SHOW); break;
        case Kind::VScroll: ::SendMessageA(hList, WM_VSCROLL, e.wParam, 0); break;
        case Kind::CancelMode: ::SendMessageA(hList, WM_CANCELMODE, 0, 0); break;
        case Kind::Pump:
        case Kind::Edit:
            break;
        }
        PumpMessages(e.dwMs);
        return out;
    }

    // Nothing must outlast the run: no drag, no timer, no capture once the button is up.
    void HostileDriver::EndRun()
    {
        // A handler still armed would act on the release below, outside any event's account.
        nArmed = -1;
        if (GetParam().delivery == Delivery::ToTheList)
        {
            // The release comes 50 pixels to the right of the list's client area, halfway down, so
            // it does not fall on the list's own items.
            for (int i = 0; i < Lists(); ++i)
                SendMouse(hLists[i], WM_LBUTTONUP, 0, POINT{ geometry[i].nWidth + 50, geometry[i].nHeight / 2 });
        }
        else
        {
            const HWND hCapture = ::GetCapture();
            if (hCapture != NULL)
                SendMouse(hCapture, WM_LBUTTONUP, 0, POINT{ -3000, -3000 });
        }
        // Only a capture held by some other window is released here. One that a list still holds
        // is left for the checks below to find.
        if (::GetCapture() != NULL && ListOf(::GetCapture()) == -1)
            ::ReleaseCapture();
        bHeld = false;
        for (int i = 0; i < Lists(); ++i)
        {
            ::EnableWindow(hLists[i], TRUE);
            ::ShowWindow(hLists[i], SW_SHOW);
        }
        // The wait gives a timer that was left running time to tick before the checks at rest.
        PumpMessages(300);
        Verify(true);
        int anTop[kMaxLists];
        int anSel[kMaxLists];
        for (int i = 0; i < Lists(); ++i)
        {
            anTop[i] = Top(i);
            anSel[i] = Sel(i);
        }
        // Nothing is sent between the two readings, so a change of the top item or the selection
        // can come only from something still at work, such as a scroll timer.
        PumpMessages(300);
        for (int i = 0; i < Lists(); ++i)
        {
            if (Top(i) != anTop[i] || Sel(i) != anSel[i])
            {
                std::ostringstream os;
                os << "the " << ListName(i) << " at rest changed by itself: top " << anTop[i] << " -> " << Top(i)
                   << ", selection " << anSel[i] << " -> " << Sel(i) << "; ";
                violations.push_back(os.str());
            }
        }
        Verify(true);
    }

    void HostileDriver::Run()
    {
        const unsigned seed = SeedOf(GetParam().seed);
        rng.seed(seed);
        InstallFilters();

        const DWORD dwBudget = ShareOfBudget(*GetParam().pBudget);
        const DWORD dwStart = ::GetTickCount();
        const std::string strReplay = ReplayCommand(seed);

        std::deque<std::string> history;
        // A crash prints the seed and the events that led to it.
        g_pHistory = &history;
        g_strCrashHeader = "seed " + std::to_string(seed) + " crashed; replay: " + strReplay;
        const LPTOP_LEVEL_EXCEPTION_FILTER pfnFilter = ::SetUnhandledExceptionFilter(ReportCrash);
        bool bPixelsDue = false;
        int nEvent = 0;
        for (; nEvent < GetParam().nEvents && !HasFatalFailure(); ++nEvent)
        {
            if (::GetTickCount() - dwStart > dwBudget)
                break;
            const Event e = RandomEvent();
            strEvent = "#" + std::to_string(nEvent) + " " + Describe(e);
            const bool bWasCaptured = AnyCaptured();
            const Before before = StateBefore();
            Outcome out = Play(e, before);
            CheckEvent(e, before, out);
            // A drag that has just ended must have taken its marker with it.
            bPixelsDue = bPixelsDue || (bWasCaptured && !AnyCaptured());
            const bool bPixels = bPixelsDue || nEvent % kPixelEvery == 0;
            Verify(bPixels);
            if (bPixels)
                bPixelsDue = false;
            for (int i = 0; i < Lists(); ++i)
                dlg.recorders[i].Clear();

            history.push_back(strEvent + strRoute + "  ->  " + State());
            if (history.size() > kHistory)
                history.pop_front();
            // A failed assertion of the framework's (the checked build's ASSERT) or of the driver's
            // own stops the run with its history, as a violation does.
            if (violations.empty() && HasFailure())
                violations.push_back("a failed assertion, reported above; ");
            if (!violations.empty())
            {
                ADD_FAILURE() << FailureReport(seed, nEvent, violations, strReplay, history);
                break;
            }
        }
        stats.nEvents = nEvent;
        ::SetUnhandledExceptionFilter(pfnFilter);
        g_pHistory = nullptr;

        if (violations.empty() && !HasFatalFailure())
        {
            EndRun();
            for (const std::string& v : violations)
                ADD_FAILURE() << "seed " << seed << ", after the last event: " << v << "\nreplay: " << strReplay;
        }

        std::ostringstream os;
        os << "seed " << seed << ": " << stats.nEvents << " events in " << (::GetTickCount() - dwStart)
           << " ms; drags " << stats.nDrags;
        if (Lists() > 1)
            os << " (over the partner " << stats.nOverPartner << " moves, back " << stats.nBackFromPartner << " times)";
        os << ", drops " << stats.nDrops << " (moves " << stats.nMoves << ")";
        if (Lists() > 1)
            os << ", transfers " << stats.nTransfers << ", by key " << stats.nKeyTransfers;
        os << ", Alt key moves " << stats.nKeyMoves << ", failed insertions " << stats.nFailedInserts
           << ", releases that cancelled " << stats.nCancels << ", other endings " << stats.nOtherEndings
           << ", auto-scrolls " << stats.nScrollArms << ", timer ticks " << stats.nRealTicks << ", dialog re-shown "
           << stats.nReshows << ", pixel checks " << stats.nPixelChecks << ", checks at rest " << stats.nIdlePumps
           << ", host edits " << stats.nEdits << ", handlers acting " << stats.nHandlerActs << ", dialog made anew "
           << stats.nRecreated << ", real double-click drags " << stats.nRealDoubleClicks;
        if (GetParam().partnership == Partnership::Changing)
            os << ", partnerships changed " << stats.nRepartners;
        if (GetParam().pMix->nRefuse > 0)
            os << ", questions answered " << stats.nQuestions << " (refused " << stats.nRefusals << ": drags "
               << stats.nRefusedDrags << ", releases on refused places " << stats.nRefusedDrops << ")";
        if (!GetParam().pMix->handlerCodes.empty())
            os << ", handlers acting inside a notification " << stats.nNotifyActs;
        if (Multi(0))
            os << ", several items at once " << stats.nBlockMoves << ", Ctrl/Shift presses checked " << stats.nKeyFlagChecks;
        os << ", drags with their news " << stats.nDragNews << ", picks checked " << stats.nPickChecks;
        if (stats.nMessageBoxes > 0 || stats.nHandlerEdits > 0)
            os << ", message boxes " << stats.nMessageBoxes << ", handler edits " << stats.nHandlerEdits;
        if (GetParam().bDragList)
            os << ", drag list drags " << std::count(dlg.dragListNotes.begin(), dlg.dragListNotes.end(), static_cast<UINT>(DL_BEGINDRAG));
        for (const auto& other : stats.otherTimers)
            os << ", list box timer " << other.first << " x" << other.second;
        std::printf("[ hostile  ] %s\n", os.str().c_str());
        RecordProperty("seed", std::to_string(seed));

        // The run exercised what it is for; a failure above has stopped it early.
        if (violations.empty() && stats.nEvents >= 500 && GetParam().bDragList)
        {
            // The control leaves a list that the platform's drag list drags to it: the drag list
            // drags, the control never, and the keys still move the items.
            EXPECT_EQ(stats.nDrags, 0);
            EXPECT_GT(std::count(dlg.dragListNotes.begin(), dlg.dragListNotes.end(), static_cast<UINT>(DL_BEGINDRAG)), 0);
            EXPECT_GT(stats.nKeyMoves, 0);
        }
        else if (violations.empty() && stats.nEvents >= 500)
        {
            EXPECT_GT(stats.nDrags, 0);
            if (Lists() == 1)
            {
                EXPECT_GT(stats.nDrops, 0);
                EXPECT_GT(stats.nScrollArms, 0);
            }
            else
            {
                EXPECT_GT(stats.nOverPartner, 0);
                EXPECT_GT(stats.nTransfers + stats.nKeyTransfers, 0);
            }
            if (GetParam().pMix->nRefuse > 0)
            {
                EXPECT_GT(stats.nRefusedDrags, 0);
            }
            if (Multi(0))
            {
                // Most blocks fail to go in whole where insertions fail.
                if (!GetParam().bFailInserts)
                {
                    EXPECT_GT(stats.nBlockMoves, 0);
                }
                EXPECT_GT(stats.nKeyFlagChecks, 0);
            }
        }
    }
}
