// Reordering without a mouse: Alt+Up and Alt+Down on the real control, driven by real key
// input through the dialog's message loop, and the reorder events a screen reader listens for.
#include "listhost.h"
#include "MarlowickDlg.h"

using namespace testing_support;

namespace
{
    // Reorder events raised on the list's client object, counted by an out-of-context hook
    // (delivered through this thread's message loop).
    int g_nReorderEvents = 0;
    HWND g_hWatched = NULL;

    void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild,
                             DWORD, DWORD)
    {
        if (dwEvent == EVENT_OBJECT_REORDER && hWnd == g_hWatched && idObject == OBJID_CLIENT &&
            idChild == CHILDID_SELF)
        {
            ++g_nReorderEvents;
        }
    }
}

class KeyboardFixture : public ListFixture
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        g_hWatched = hList;
        g_nReorderEvents = 0;
        hHook = ::SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, NULL, &OnWinEvent, 0, 0,
                                  WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hHook, static_cast<HWINEVENTHOOK>(NULL));
        ::SetForegroundWindow(dlg.m_hWnd);
        ::SetFocus(hList);
        PumpMessages(30);
        ASSERT_EQ(::GetFocus(), hList);
    }

    void TearDown() override
    {
        ::UnhookWinEvent(hHook);
        ListFixture::TearDown();
    }

    void Select(int nIndex)
    {
        ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
        PumpMessages();
        dlg.commands.clear();
        g_nReorderEvents = 0;
    }

    HWINEVENTHOOK hHook = NULL;
};

struct KeyMove
{
    const char* name;
    int nSelected;   // LB_ERR: nothing selected
    WORD wVk;
    int nExpected;   // the item's index afterwards; equal to nSelected: nothing moves
};

class KeyMoveTable : public KeyboardFixture, public ::testing::WithParamInterface<KeyMove>
{
};

TEST_P(KeyMoveTable, MovesTheSelectedItemOnePlace)
{
    const KeyMove& c = GetParam();
    if (c.nSelected == LB_ERR)
        Select(-1);
    else
        Select(c.nSelected);
    SetTopIndex(c.nSelected > 20 ? 50 : 0);   // the last page, or the first
    const int nTop = TopIndex();

    RealKey(c.wVk, true);

    const bool bMoves = c.nSelected != LB_ERR && c.nExpected != c.nSelected;
    std::vector<int> expected = Identity(50);
    if (bMoves)
        std::swap(expected[static_cast<size_t>(c.nSelected)], expected[static_cast<size_t>(c.nExpected)]);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(CurSel(), c.nSelected == LB_ERR ? LB_ERR : c.nExpected);
    EXPECT_EQ(SelChanges(), bMoves ? 1 : 0);
    EXPECT_EQ(g_nReorderEvents, bMoves ? 1 : 0);
    // The item was in view and stays in view: the list does not scroll.
    EXPECT_EQ(TopIndex(), nTop);
    if (bMoves)
    {
        const std::vector<Command> selChanges = SelChangeCommands();
        ASSERT_EQ(selChanges.size(), 1u);
        EXPECT_EQ(selChanges[0].lParam, reinterpret_cast<LPARAM>(hList));
        EXPECT_EQ(selChanges[0].nCurSel, c.nExpected);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyMoveTable, ::testing::Values(
    KeyMove{ "MiddleDown", 5, VK_DOWN, 6 },
    KeyMove{ "MiddleUp", 5, VK_UP, 4 },
    KeyMove{ "FirstDown", 0, VK_DOWN, 1 },
    KeyMove{ "FirstUp", 0, VK_UP, 0 },
    KeyMove{ "LastUp", 49, VK_UP, 48 },
    KeyMove{ "LastDown", 49, VK_DOWN, 49 },
    KeyMove{ "SecondToLastDown", 48, VK_DOWN, 49 },
    KeyMove{ "NothingSelectedDown", LB_ERR, VK_DOWN, LB_ERR },
    KeyMove{ "NothingSelectedUp", LB_ERR, VK_UP, LB_ERR }),
    [](const ::testing::TestParamInfo<KeyMove>& p) { return std::string(p.param.name); });

TEST_F(KeyboardFixture, AnItemAboutToLeaveTheViewIsScrolledIntoIt)
{
    SetTopIndex(10);
    Select(10);
    SetTopIndex(10);
    RealKey(VK_UP, true);
    EXPECT_EQ(CurSel(), 9);
    EXPECT_EQ(TopIndex(), 9);

    // Down past the last fully visible row.
    const RECT rect = Client();
    const int nVisible = rect.bottom / static_cast<int>(::SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0));
    Select(9 + nVisible - 1);
    SetTopIndex(9);
    RealKey(VK_DOWN, true);
    EXPECT_EQ(CurSel(), 9 + nVisible);
    EXPECT_EQ(TopIndex(), 10);
}

TEST_F(KeyboardFixture, EveryItemCanBeCarriedAnywhereFromTheKeyboard)
{
    Select(0);
    for (int i = 0; i < 49; ++i)
        RealKey(VK_DOWN, true);
    std::vector<int> expected = Identity(50);
    expected.erase(expected.begin());
    expected.push_back(1);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(CurSel(), 49);
    EXPECT_EQ(g_nReorderEvents, 49);
    EXPECT_EQ(SelChanges(), 49);
    // The list followed the item down.
    const RECT rectLast = ItemRect(hList, 49);
    EXPECT_LE(rectLast.bottom, Client().bottom);
}

TEST_F(KeyboardFixture, KeysDoNothingDuringAMouseDrag)
{
    Down(OnItem(3));
    Move(OnItem(3));
    Move(OnItem(7));
    dlg.commands.clear();
    RealKey(VK_DOWN, true);
    RealKey(VK_UP, true);
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_EQ(g_nReorderEvents, 0);
    EXPECT_TRUE(dlg.m_wndList.Captured());
    Up(OnItem(7));
    // The drop is a move too, with its one event.
    EXPECT_EQ(g_nReorderEvents, 1);
}

TEST_F(KeyboardFixture, ReorderEventsForDropsButNotForCancelsOrStandstills)
{
    // A drop that moves: one event.
    Down(OnItem(2));
    Move(OnItem(2));
    Move(OnItem(6));
    Up(OnItem(6));
    EXPECT_EQ(g_nReorderEvents, 1);
    // A drop onto its own place, and a drag released outside: none.
    g_nReorderEvents = 0;
    Down(OnItem(4));
    Move(OnItem(4));
    Up(OnItem(4));
    Down(OnItem(4));
    Move(OnItem(4));
    Move(OnItem(9));
    Up(POINT{ Client().right + 30, 10 });
    EXPECT_EQ(g_nReorderEvents, 0);
    std::vector<int> expected = Identity(50);
    expected.erase(expected.begin() + 2);
    expected.insert(expected.begin() + 5, 3);
    EXPECT_EQ(Order(), expected);
}

TEST_F(KeyboardFixture, FailedInsertionMovesNothingAndRaisesNothing)
{
    dlg.recorder.filter = [](UINT nMsg, WPARAM, LPARAM, LRESULT* pResult) {
        if (nMsg != LB_INSERTSTRING)
            return false;
        *pResult = LB_ERRSPACE;
        return true;
    };
    Select(5);
    RealKey(VK_DOWN, true);
    RealKey(VK_UP, true);
    dlg.recorder.filter = nullptr;
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_EQ(CurSel(), 5);
    EXPECT_EQ(g_nReorderEvents, 0);
    EXPECT_EQ(SelChanges(), 0);
}

TEST_F(KeyboardFixture, StandardKeysStillMoveTheSelection)
{
    Select(5);
    RealKey(VK_DOWN, false);
    EXPECT_EQ(CurSel(), 6);
    RealKey(VK_UP, false);
    RealKey(VK_UP, false);
    EXPECT_EQ(CurSel(), 4);
    RealKey(VK_END, false);
    EXPECT_EQ(CurSel(), 49);
    RealKey(VK_HOME, false);
    EXPECT_EQ(CurSel(), 0);
    RealKey(VK_NEXT, false);
    EXPECT_GT(CurSel(), 5);
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_EQ(g_nReorderEvents, 0);
    // Each of them announced its selection change as the list box does.
    EXPECT_GE(SelChanges(), 6);
}

// The program's own dialog: the label follows the keys, Enter and Esc still end it.
TEST(MainDialogKeys, LabelFollowsAndDialogKeysStillWork)
{
    for (WORD wVk : { static_cast<WORD>(VK_RETURN), static_cast<WORD>(VK_ESCAPE) })
    {
        CMarlowickDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
        HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_ITEM_LIST);
        HWND hLabel = ::GetDlgItem(dlg.m_hWnd, IDC_SELECTED_ITEM);
        ::SetForegroundWindow(dlg.m_hWnd);
        ::SetFocus(hList);
        PumpMessages(30);

        RealKey(VK_DOWN, false);
        EXPECT_EQ(WindowText(hLabel), "Item 1");
        RealKey(VK_DOWN, true);
        EXPECT_EQ(WindowText(hLabel), "Item 1");
        EXPECT_EQ(ReadTexts(hList)[1], "Item 1");
        RealKey(VK_DOWN, false);
        EXPECT_EQ(WindowText(hLabel), "Item 3");

        // The modeless dialog's end: EndDialog hides it.
        RealKey(wVk, false);
        EXPECT_FALSE(::IsWindowVisible(dlg.m_hWnd)) << "the key did not end the dialog";
        dlg.DestroyWindow();
    }
}

// ---------------------------------------------------------------------------------------------
// No menu mode behind the keys the control handles

namespace
{
    // Records what reaches a dialog and holds off SC_KEYMENU there: the window menu's keyboard
    // mode would run a modal loop that waits for a key, and a failure would hang instead of show.
    class CMenuModeWatch
    {
    public:
        explicit CMenuModeWatch(HWND hDlg)
        {
            m_recorder.Install(hDlg);
            m_recorder.filter = [](UINT nMsg, WPARAM wParam, LPARAM, LRESULT* pResult) {
                if (nMsg != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_KEYMENU)
                    return false;
                *pResult = 0;
                return true;
            };
        }
        int MenuModes() const
        {
            int nModes = m_recorder.Count(WM_ENTERMENULOOP);
            for (const MSG& msg : m_recorder.messages)
                nModes += msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_KEYMENU;
            return nModes;
        }

    private:
        MessageRecorder m_recorder;
    };
}

struct AltKeyCase
{
    const char* name;
    int nSelected;
    WORD wVk;
    Release release;
    bool bDuringDrag;   // pressed during a mouse drag of item 3 onto item 7, dropped afterwards
    int nAfter;         // the selection after the key (and the drop)
};

class AltKeyMenuMode : public KeyboardFixture, public ::testing::WithParamInterface<AltKeyCase>
{
};

// An Alt+Up or Alt+Down the control handles (a move, a move past the end, a key held off during a
// drag) leaves the dialog in no menu mode, whichever key the hand lets go first: the dialog is
// sent no SC_KEYMENU, and the next plain key moves the selection as usual.
TEST_P(AltKeyMenuMode, LeavesNoMenuModeBehind)
{
    const AltKeyCase& c = GetParam();
    Select(c.nSelected);
    CMenuModeWatch watch(dlg.m_hWnd);
    if (c.bDuringDrag)
    {
        Down(OnItem(3));
        Move(OnItem(3));
        Move(OnItem(7));
    }
    RealKey(c.wVk, true, c.release);
    if (c.bDuringDrag)
        Up(OnItem(7));
    EXPECT_EQ(CurSel(), c.nAfter);
    EXPECT_EQ(watch.MenuModes(), 0) << "the Alt release opened the window menu's keyboard mode";

    RealKey(VK_DOWN, false);
    EXPECT_EQ(CurSel(), c.nAfter + 1) << "the next plain Down did not move the selection";
    EXPECT_EQ(watch.MenuModes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, AltKeyMenuMode, ::testing::Values(
    AltKeyCase{ "AltDownAltFirst", 5, VK_DOWN, Release::AltFirst, false, 6 },
    AltKeyCase{ "AltDownKeyFirst", 5, VK_DOWN, Release::KeyFirst, false, 6 },
    AltKeyCase{ "AltUpAltFirst", 5, VK_UP, Release::AltFirst, false, 4 },
    AltKeyCase{ "AltUpKeyFirst", 5, VK_UP, Release::KeyFirst, false, 4 },
    AltKeyCase{ "AltUpAtTheTopAltFirst", 0, VK_UP, Release::AltFirst, false, 0 },
    AltKeyCase{ "AltDownDuringADragAltFirst", 5, VK_DOWN, Release::AltFirst, true, 6 }),
    [](const ::testing::TestParamInfo<AltKeyCase>& p) { return std::string(p.param.name); });

// The program's own dialog, Alt let go first: the label follows the move and the next plain key.
TEST(MainDialogKeys, AltLetGoFirstLeavesNoMenuMode)
{
    CMarlowickDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
    HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_ITEM_LIST);
    HWND hLabel = ::GetDlgItem(dlg.m_hWnd, IDC_SELECTED_ITEM);
    ::SetForegroundWindow(dlg.m_hWnd);
    ::SetFocus(hList);
    PumpMessages(30);
    {
        CMenuModeWatch watch(dlg.m_hWnd);
        RealKey(VK_DOWN, false);
        RealKey(VK_DOWN, true, Release::AltFirst);
        EXPECT_EQ(ReadTexts(hList)[1], "Item 1");
        RealKey(VK_DOWN, false);
        EXPECT_EQ(WindowText(hLabel), "Item 3");
        EXPECT_EQ(watch.MenuModes(), 0);
    }
    dlg.DestroyWindow();
    PumpMessages();
}
