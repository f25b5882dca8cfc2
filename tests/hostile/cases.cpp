// The hostile runs and the short sequences they found.
//
// One list alone (the program's own dialog): presses, releases and moves inside, outside and
// beside the list, timer ticks of every id sent directly, the capture stolen or released by
// others, the focus moved away and back, Esc, the list disabled, scrolled by its scroll bar or the
// keyboard in the middle of a drag, and the queue pumped for short random intervals so that real
// timer ticks arrive in between. Some runs make the list box fail insertions at random. The host
// acts too: items inserted, added and deleted, the list emptied and refilled, in the middle of
// picks and drags; parent handlers of the next LBN_SELCHANGE that move the focus, disable the
// list, refill it, end or destroy the dialog (which then comes back new); and double-clicks made
// with real input, a click and a press within the double-click time, dragged.
//
// Two partnered lists side by side (a dialog of the test's own): the same events thrown at both
// of them and at the dialog between them, with Alt+Left and Alt+Right, drags that go over the
// partner and come back, releases over it and pointers beyond its top and bottom edges, the lists
// hidden and shown, the partnership changed. Mouse input goes where the system sends it: to the
// window holding the capture, else to the window under the pointer.
//
// A parent that decides: it refuses some drags and some drop places (DDLN_BEGINDRAG,
// DDLN_CANDROP) at random, and its handlers act inside any notification of the control's, not
// only inside LBN_SELCHANGE. Lists of several selections (LBS_EXTENDEDSEL), alone and partnered:
// presses and moves with Ctrl and Shift, blocks dragged, moved by Alt+Up and Alt+Down and given
// by Alt+Left and Alt+Right. Every run checks the parent's model of its lists, kept from the
// notifications alone, against the lists after every event.
//
// A parent whose handlers go further, inside the notifications of a drag's target as of its
// source: they destroy a list's window, delete its object, delete or insert items, refill either
// list and show a real message box. Refills and edits inside LBN_SELCHANGE and LBN_DBLCLK while
// the press that caused them is held, by sent messages and by real double-clicks. A list that the
// platform's drag list (MakeDragList) drags as well. Every run checks that each drag the parent
// let begin ends in exactly one piece of news, and that it moves or gives only what it carries.
#include "hostile/driver.h"
#include "hostile_test_resource.h"

using namespace testing_support;
using namespace hostile;

namespace
{
    // One list: mouse messages sent to it at any point, events weighted for a single list.
    const Mix kAloneMix = {
        {
            { Kind::Down, 120 }, { Kind::DblClk, 10 }, { Kind::Up, 90 }, { Kind::Move, 330 },
            { Kind::Timer, 50 }, { Kind::Pump, 60 }, { Kind::StealCapture, 20 }, { Kind::ReleaseCapture, 20 },
            { Kind::FocusAway, 20 }, { Kind::FocusBack, 20 }, { Kind::Escape, 20 }, { Kind::Disable, 10 },
            { Kind::Enable, 25 }, { Kind::VScroll, 60 }, { Kind::Key, 45 }, { Kind::AltKey, 30, VK_UP, VK_DOWN },
            { Kind::Edit, 20 }, { Kind::ArmHandler, 15 }, { Kind::RealDoubleClick, 8 },
        },
        30, 40,
        { { Aim::Inside, 80 }, { Aim::Anywhere, 20 } },
        { { Aim::Inside, 80 }, { Aim::Anywhere, 20 } },
        { { Aim::Anywhere, 100 } },
        0,
        { Handler::FocusAway, Handler::Disable, Handler::Refill, Handler::EndDialog, Handler::DestroyDialog },
        0, {},
    };

    // Two partnered lists: more presses on items, gestures that go over the partner, keys that
    // carry items across, the lists hidden and shown.
    std::vector<EventWeight> PartnerEvents(bool bChanging)
    {
        std::vector<EventWeight> events = {
            { Kind::Down, 140 }, { Kind::DblClk, 10 }, { Kind::Up, 70 }, { Kind::Move, 250 },
            { Kind::Timer, 50 }, { Kind::Pump, 60 }, { Kind::StealCapture, 20 }, { Kind::ReleaseCapture, 20 },
            { Kind::FocusAway, 20 }, { Kind::FocusBack, 25 }, { Kind::Escape, 20 }, { Kind::Disable, 10 },
            { Kind::Enable, 25 }, { Kind::Hide, 8 }, { Kind::Show, 25 }, { Kind::VScroll, 50 }, { Kind::Key, 40 },
            { Kind::AltKey, 25, VK_UP, VK_DOWN }, { Kind::AltKey, 45, VK_LEFT, VK_RIGHT }, { Kind::Edit, 30 },
            { Kind::ArmHandler, 15 },
        };
        if (bChanging)
            events.push_back({ Kind::Repartner, 15 });
        return events;
    }

    Mix PartnerMix(bool bChanging)
    {
        std::vector<Handler> handlers = { Handler::FocusAway, Handler::Disable, Handler::Hide, Handler::Refill,
                                          Handler::EndDialog, Handler::DestroyDialog };
        if (bChanging)
            handlers.push_back(Handler::Unpartner);
        return Mix{
            PartnerEvents(bChanging),
            50, 40,
            // Releases go over the partner more often than moves do.
            { { Aim::Inside, 40 }, { Aim::PartnerInside, 35 }, { Aim::PartnerBeyond, 10 }, { Aim::Mouse, 15 } },
            { { Aim::Inside, 25 }, { Aim::PartnerInside, 50 }, { Aim::PartnerBeyond, 10 }, { Aim::Mouse, 15 } },
            { { Aim::Between, 8 }, { Aim::BeyondEdge, 12 }, { Aim::Anywhere, 80 } },
            // Most presses aim at an item, to pick it.
            60,
            handlers,
            0, {},
        };
    }

    const Mix kPartnerMix = PartnerMix(false);
    const Mix kChangingPartnerMix = PartnerMix(true);

    // The handlers of a deciding parent may act inside these as well as inside LBN_SELCHANGE.
    const std::vector<UINT> kAllNotifications = { DDLN_BEGINDRAG, DDLN_CANDROP, DDLN_MOVED, DDLN_TAKEN, DDLN_GIVEN,
                                                  DDLN_DRAGCANCELLED };

    Mix Deciding(Mix mix, unsigned nRefuse)
    {
        mix.nRefuse = nRefuse;
        mix.handlerCodes = kAllNotifications;
        return mix;
    }

    const Mix kRefusingAloneMix = Deciding(kAloneMix, 20);
    const Mix kRefusingPartnerMix = Deciding(PartnerMix(true), 20);

    // Lists of several selections: presses and moves with Ctrl and Shift too, more presses on
    // items (on selected ones they start a block's drag), Alt+Up and Alt+Down.
    Mix ExtendedMix(bool bPartners, unsigned nRefuse)
    {
        Mix mix = bPartners ? PartnerMix(false) : kAloneMix;
        std::vector<EventWeight> events;
        for (const EventWeight& w : mix.events)
        {
            if (w.kind == Kind::Down)
            {
                events.push_back({ Kind::Down, w.nWeight - 50 });
                events.push_back({ Kind::Down, 30, MK_CONTROL });
                events.push_back({ Kind::Down, 20, MK_SHIFT });
            }
            else if (w.kind == Kind::Move)
            {
                events.push_back({ Kind::Move, w.nWeight - 20 });
                events.push_back({ Kind::Move, 10, MK_CONTROL });
                events.push_back({ Kind::Move, 10, MK_SHIFT });
            }
            else
            {
                events.push_back(w);
            }
        }
        mix.events = events;
        mix.nPressOnItem = 70;
        return Deciding(mix, nRefuse);
    }

    const Mix kExtendedAloneMix = ExtendedMix(false, 10);
    const Mix kExtendedPartnerMix = ExtendedMix(true, 15);

    // Bounds of the whole program: wall-clock time for each suite's runs together (the short
    // sequences take a few seconds more).
    RunBudget g_aloneBudget = { 55000, 8 };
    RunBudget g_partnerBudget = { 44000, 4 };
    RunBudget g_decidingBudget = { 14000, 2 };
    RunBudget g_extendedBudget = { 22000, 3 };

    // The program's list: 50 items, scrollable; or 6, a short list with room below it.
    DriverConfig Alone(const char* pszName, unsigned seed, int nItems, bool bFailInserts)
    {
        return DriverConfig{ pszName, seed, IDD_MAIN_DIALOG, { { IDC_ITEM_LIST, "list", nItems, nItems < 50 ? 2 : 5 } },
                             Partnership::None, bFailInserts, Delivery::ToTheList, &kAloneMix, 2500, &g_aloneBudget };
    }

    DriverConfig Partnered(const char* pszName, unsigned seed, int nLeft, int nRight, Partnership partnership,
                           bool bFailInserts)
    {
        return DriverConfig{ pszName, seed, IDD_PARTNER_DIALOG,
                             { { IDC_LEFT_LIST, "left list", nLeft, 5 }, { IDC_RIGHT_LIST, "right list", nRight, 5 } },
                             partnership, bFailInserts, Delivery::AsTheSystem,
                             partnership == Partnership::Changing ? &kChangingPartnerMix : &kPartnerMix,
                             2000, &g_partnerBudget };
    }

    DriverConfig Refusing(const char* pszName, unsigned seed, bool bPartners)
    {
        if (!bPartners)
            return DriverConfig{ pszName, seed, IDD_MAIN_DIALOG, { { IDC_ITEM_LIST, "list", 50, 5 } }, Partnership::None,
                                 false, Delivery::ToTheList, &kRefusingAloneMix, 2500, &g_decidingBudget };
        return DriverConfig{ pszName, seed, IDD_PARTNER_DIALOG,
                             { { IDC_LEFT_LIST, "left list", 30, 5 }, { IDC_RIGHT_LIST, "right list", 20, 5 } },
                             Partnership::Changing, false, Delivery::AsTheSystem, &kRefusingPartnerMix, 2000,
                             &g_decidingBudget };
    }

    DriverConfig Extended(const char* pszName, unsigned seed, int nLeft, int nRight, bool bFailInserts)
    {
        if (nRight < 0)
            return DriverConfig{ pszName, seed, IDD_EXTENDED_DIALOG, { { IDC_LEFT_LIST, "list", nLeft, 4 } },
                                 Partnership::None, bFailInserts, Delivery::ToTheList, &kExtendedAloneMix, 2500,
                                 &g_extendedBudget };
        return DriverConfig{ pszName, seed, IDD_EXTENDED_PARTNER_DIALOG,
                             { { IDC_LEFT_LIST, "left list", nLeft, 5 }, { IDC_RIGHT_LIST, "right list", nRight, 5 } },
                             Partnership::BothWays, bFailInserts, Delivery::AsTheSystem, &kExtendedPartnerMix, 2000,
                             &g_extendedBudget };
    }

    // A parent whose handlers, armed more often, act on either list inside any notification,
    // the drag target's included, and stop at nothing a dialog may do.
    Mix TargetHandlersMix()
    {
        Mix mix = Deciding(PartnerMix(true), 15);
        std::vector<EventWeight> events;
        for (EventWeight w : mix.events)
        {
            // More drags that reach the partner; fewer endings by other means, fewer changes of
            // the partnership, which the handlers make too.
            switch (w.kind)
            {
            case Kind::ArmHandler: w.nWeight = 60; break;
            case Kind::Down: w.nWeight = 190; break;
            case Kind::Move: w.nWeight = 250; break;
            case Kind::StealCapture:
            case Kind::ReleaseCapture:
            case Kind::FocusAway:
            case Kind::Escape:
            case Kind::Hide:
            case Kind::Repartner: w.nWeight = 5; break;
            default: break;
            }
            events.push_back(w);
        }
        mix.events = events;
        mix.nGoOnDragging = 70;
        mix.goOnRelease = { { Aim::Inside, 10 }, { Aim::PartnerInside, 45 }, { Aim::Hover, 30 }, { Aim::PartnerBeyond, 5 },
                            { Aim::Mouse, 10 } };
        mix.handlers.insert(mix.handlers.end(), { Handler::DestroyList, Handler::DeleteList, Handler::DeleteItem,
                                                  Handler::DeleteItem, Handler::InsertItem, Handler::InsertItem,
                                                  Handler::Refill, Handler::Alert });
        // Mostly inside the questions a drag asks of its target, at a hover and at the release.
        mix.handlerCodes = { DDLN_BEGINDRAG, DDLN_CANDROP, DDLN_CANDROP, kCanDropAtRelease, kCanDropAtRelease,
                             kCanDropAtRelease, DDLN_MOVED, DDLN_TAKEN, DDLN_GIVEN, DDLN_DRAGCANCELLED };
        return mix;
    }

    // Presses held while the parent's handler of the list box's own notifications (LBN_SELCHANGE,
    // LBN_DBLCLK) refills or edits the list: double-clicks sent and real, presses with Ctrl and
    // Shift on a list of several selections.
    Mix PressRefillMix(bool bExtended)
    {
        Mix mix = bExtended ? ExtendedMix(false, 0) : kAloneMix;
        for (EventWeight& w : mix.events)
        {
            if (w.kind == Kind::DblClk)
                w.nWeight += 40;
            else if (w.kind == Kind::ArmHandler)
                w.nWeight += 35;
            else if (w.kind == Kind::RealDoubleClick)
                w.nWeight += 7;
            else if (w.kind == Kind::Move && w.wFirst == 0)
                w.nWeight -= 82;
        }
        mix.nRefuse = 0;
        mix.handlerCodes = { LBN_DBLCLK };
        mix.handlers = { Handler::Refill, Handler::Refill, Handler::DeleteItem, Handler::InsertItem, Handler::Alert,
                         Handler::FocusAway };
        return mix;
    }

    // A list the platform's drag list drags too: the gestures of a list alone; the parent's
    // handler acts mostly when the drag list drops, as the toolbar's Customize dialog moves its
    // button there, and edits the list.
    Mix DragListMix()
    {
        Mix mix = kAloneMix;
        mix.handlers = { Handler::Refill, Handler::DeleteItem, Handler::InsertItem, Handler::FocusAway };
        mix.handlerCodes = { DL_DROPPED, DL_DROPPED, DL_DROPPED };
        return mix;
    }

    const Mix kDragListMix = DragListMix();
    const Mix kTargetHandlersMix = TargetHandlersMix();
    const Mix kPressRefillMix = PressRefillMix(false);
    const Mix kPressRefillExtendedMix = PressRefillMix(true);

    RunBudget g_targetBudget = { 22000, 2 };
    RunBudget g_pressBudget = { 16000, 2 };
    RunBudget g_dragListBudget = { 12000, 2 };

    DriverConfig TargetHandlers(const char* pszName, unsigned seed, int nLeft, int nRight)
    {
        return DriverConfig{ pszName, seed, IDD_PARTNER_DIALOG,
                             { { IDC_LEFT_LIST, "left list", nLeft, 5 }, { IDC_RIGHT_LIST, "right list", nRight, 5 } },
                             Partnership::Changing, false, Delivery::AsTheSystem, &kTargetHandlersMix, 2000,
                             &g_targetBudget };
    }

    DriverConfig PressRefill(const char* pszName, unsigned seed, bool bExtended)
    {
        if (bExtended)
            return DriverConfig{ pszName, seed, IDD_EXTENDED_DIALOG, { { IDC_LEFT_LIST, "list", 30, 4 } },
                                 Partnership::None, false, Delivery::ToTheList, &kPressRefillExtendedMix, 2500,
                                 &g_pressBudget };
        return DriverConfig{ pszName, seed, IDD_MAIN_DIALOG, { { IDC_ITEM_LIST, "list", 50, 5 } }, Partnership::None,
                             false, Delivery::ToTheList, &kPressRefillMix, 2500, &g_pressBudget };
    }

    DriverConfig DragList(const char* pszName, unsigned seed, int nItems)
    {
        DriverConfig config{ pszName, seed, IDD_MAIN_DIALOG, { { IDC_ITEM_LIST, "list", nItems, nItems < 50 ? 2 : 5 } },
                             Partnership::None, false, Delivery::ToTheList, &kDragListMix, 2500, &g_dragListBudget };
        config.bDragList = true;
        return config;
    }

    std::string RunName(const ::testing::TestParamInfo<DriverConfig>& info) { return info.param.name; }
}

class HostileRun : public HostileDriver
{
};

TEST_P(HostileRun, InvariantsHoldAfterEveryEvent)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, HostileRun, ::testing::Values(
    Alone("Long_1", 20260101u, 50, false),
    Alone("Short_2", 7771u, 6, false),
    Alone("Long_3", 424242u, 50, false),
    Alone("Short_4", 31337u, 6, false),
    Alone("Long_1_FailingInserts", 20260101u, 50, true),
    Alone("Short_2_FailingInserts", 7771u, 6, true),
    Alone("Long_3_FailingInserts", 424242u, 50, true),
    Alone("Short_4_FailingInserts", 31337u, 6, true)),
    RunName);

class PartnerRun : public HostileDriver
{
};

TEST_P(PartnerRun, InvariantsHoldAcrossBothListsAfterEveryEvent)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PartnerRun, ::testing::Values(
    Partnered("BothWays_1", 20261224u, 40, 30, Partnership::BothWays, false),
    Partnered("OneWay_2", 5150u, 8, 5, Partnership::LeftGivesOnly, false),
    Partnered("Changing_3", 86421u, 30, 0, Partnership::Changing, false),
    Partnered("BothWays_4_FailingInserts", 112358u, 6, 40, Partnership::BothWays, true)),
    RunName);

class DecidingParentRun : public HostileDriver
{
};

TEST_P(DecidingParentRun, RefusalsAndHandlersInsideNotificationsKeepTheParentsModelTrue)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DecidingParentRun, ::testing::Values(
    Refusing("Alone_1", 60601u, false),
    Refusing("Partnered_2", 70703u, true)),
    RunName);

class SeveralSelectionsRun : public HostileDriver
{
};

TEST_P(SeveralSelectionsRun, BlocksMoveWholeAfterEveryEvent)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeveralSelectionsRun, ::testing::Values(
    Extended("Alone_1", 80803u, 30, -1, false),
    Extended("Partnered_2", 90904u, 25, 15, false),
    Extended("Partnered_3_FailingInserts", 10105u, 8, 30, true)),
    RunName);

class DragListRun : public HostileDriver
{
};

TEST_P(DragListRun, TheControlAndThePlatformsDragListShareTheListAfterEveryEvent)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DragListRun, ::testing::Values(
    DragList("Long_1", 30303u, 50),
    DragList("Short_2", 40404u, 6)),
    RunName);

class PressRefillRun : public HostileDriver
{
};

TEST_P(PressRefillRun, APressPicksOnlyTheItemItWasPressedOnAfterEveryEvent)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PressRefillRun, ::testing::Values(
    PressRefill("Single_1", 50505u, false),
    PressRefill("Extended_2", 60606u, true)),
    RunName);

// Last: a use after free in the control ends the program.
class TargetHandlersRun : public HostileDriver
{
};

TEST_P(TargetHandlersRun, HandlersOfEitherListInsideAnyNotificationLoseNothingAfterEveryEvent)
{
    Run();
}

INSTANTIATE_TEST_SUITE_P(Seeds, TargetHandlersRun, ::testing::Values(
    TargetHandlers("Partnered_1", 70707u, 30, 20),
    TargetHandlers("Partnered_2", 80808u, 8, 12)),
    RunName);

// ---------------------------------------------------------------------------------------------
// Short sequences the random runs found, each on its own

class HostileSequence : public ListFixture
{
protected:
    // After the button has come up: the list stays as it is while the queue is pumped.
    void ExpectAtRest()
    {
        const int nTop = TopIndex();
        const int nSel = CurSel();
        PumpMessages(400);
        EXPECT_EQ(TopIndex(), nTop) << "the list scrolls by itself with the button up";
        EXPECT_EQ(CurSel(), nSel) << "the selection wanders with the button up";
        EXPECT_FALSE(dlg.m_wndList.Captured());
        EXPECT_NE(::GetCapture(), hList);
    }

    // The selection named by the last LBN_SELCHANGE the dialog received; LB_ERR if none came.
    int HeardSel() const
    {
        const std::vector<Command> selChanges = SelChangeCommands();
        return selChanges.empty() ? LB_ERR : selChanges.back().nCurSel;
    }
};

// A move that reports the button up while the drag holds the capture must not reach the list
// box's own handling: its drag-select would follow the pointer and, beyond the edge, scroll the
// list on a timer of its own, which no button-up would ever stop once the drag has ended.
TEST_F(HostileSequence, MoveWithoutTheButtonDuringADragStartsNoScrollingOfTheListBoxsOwn)
{
    Down(OnItem(2));
    Move(OnItem(2));
    Move(OnItem(5));
    ASSERT_TRUE(dlg.m_wndList.Captured());
    Move(POINT{ 30, Client().bottom + 30 }, 0);
    EXPECT_EQ(CurSel(), 2) << "the list box's drag-select followed the pointer during the drag";
    Move(OnItem(5));
    Up(OnItem(5));
    ExpectAtRest();
}

// A press that picks nothing starts the list box's own drag-select; above the list it scrolls
// up on a timer of its own. That press never gets its release: a press on an item picks it and
// is dragged and dropped. Nothing of the first press's scrolling may outlive the drop.
TEST_F(HostileSequence, PressWithoutReleaseThenADropLeavesNoScrollingBehind)
{
    SetTopIndex(20);
    Down(POINT{ 30, -20 });
    Move(POINT{ 30, -20 });
    ASSERT_EQ(dlg.m_wndList.DragIndex(), -1);
    Down(OnItem(25));
    Move(OnItem(25));
    Move(OnItem(28));
    Up(OnItem(28));
    ExpectAtRest();
}

// Dragged beside the list and given up there, with Esc or because another window takes the
// capture: the button then comes up over the dialog, not the list. The press selected the dragged
// item; the parent must have heard of it, or its label keeps showing the item selected before.
TEST_F(HostileSequence, DragGivenUpBesideTheListLeavesTheParentKnowingTheSelection)
{
    HWND hOK = ::GetDlgItem(dlg.m_hWnd, IDOK);
    for (bool bEscape : { true, false })
    {
        SCOPED_TRACE(bEscape ? "Esc" : "capture taken by another window");
        SetTopIndex(0);
        Down(OnItem(1));
        Up(OnItem(1));
        ASSERT_EQ(HeardSel(), 1);

        Down(OnItem(5));
        Move(OnItem(5));
        Move(POINT{ Client().right + 30, 40 });
        ASSERT_TRUE(dlg.m_wndList.Captured());
        if (bEscape)
        {
            ::PostMessageA(hList, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
            ::PostMessageA(hList, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u));
        }
        else
        {
            ::SetCapture(hOK);
        }
        PumpMessages();
        // The button comes up over the other window, which then lets the capture go.
        ::ReleaseCapture();
        PumpMessages();

        ASSERT_FALSE(dlg.m_wndList.Captured());
        ASSERT_TRUE(::IsWindowVisible(dlg.m_hWnd));
        EXPECT_EQ(Order(), Identity(50));
        EXPECT_EQ(HeardSel(), CurSel()) << "the parent was not told of the selection the press made";
    }
}

// ---------------------------------------------------------------------------------------------
// Short sequences over partnered lists, each on its own

class PartnerSequence : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(dlg.Create(IDD_PARTNER_DIALOG));
        hLeft = dlg.lists[0].m_hWnd;
        hRight = dlg.lists[1].m_hWnd;
        for (int n = 1; n <= 5; ++n)
        {
            const std::string strItem = "Item " + std::to_string(n);
            ::SendMessageA(n <= 3 ? hLeft : hRight, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strItem.c_str()));
        }
        ASSERT_TRUE(dlg.lists[0].AddPartner(dlg.lists[1]));
        ::SetForegroundWindow(dlg.m_hWnd);
        ::UpdateWindow(dlg.m_hWnd);
        PumpMessages(50);
    }

    void TearDown() override
    {
        if (dlg.m_hWnd != NULL)
            dlg.DestroyWindow();
        PumpMessages();
    }

    CHostDlg dlg{ IDD_PARTNER_DIALOG, { IDC_LEFT_LIST, IDC_RIGHT_LIST } };
    HWND hLeft = NULL;
    HWND hRight = NULL;
};

// The list that gives away its last item, with the focus, moves its caret to the item above. Both
// lists must then look exactly as they paint themselves, the caret's focus rectangle included,
// whether the item went by Alt+Right or by a drag.
TEST_F(PartnerSequence, BothListsLookAsTheyPaintThemselvesAfterTheLastItemWentOver)
{
    for (const bool bDrag : { false, true })
    {
        SCOPED_TRACE(bDrag ? "dragged over" : "Alt+Right");
        const int nLast = static_cast<int>(::SendMessageA(hLeft, LB_GETCOUNT, 0, 0)) - 1;
        ASSERT_GE(nLast, 1);
        const int nRightCount = static_cast<int>(::SendMessageA(hRight, LB_GETCOUNT, 0, 0));
        if (bDrag)
        {
            POINT pt = PointInItem(hLeft, nLast);
            SendMouse(hLeft, WM_LBUTTONDOWN, MK_LBUTTON, pt);
            PumpMessages();
            pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
            SendMouse(hLeft, WM_MOUSEMOVE, MK_LBUTTON, pt);
            PumpMessages();
            POINT ptOver = PointInItem(hRight, 0);
            ::MapWindowPoints(hRight, hLeft, &ptOver, 1);
            SendMouse(hLeft, WM_MOUSEMOVE, MK_LBUTTON, ptOver);
            PumpMessages();
            ASSERT_TRUE(dlg.lists[0].Captured());
            SendMouse(hLeft, WM_LBUTTONUP, 0, ptOver);
        }
        else
        {
            ::SetFocus(hLeft);
            ::SendMessageA(hLeft, LB_SETCURSEL, static_cast<WPARAM>(nLast), 0);
            ::SendMessageA(hLeft, WM_SYSKEYDOWN, VK_RIGHT, 0x214D0001);
            ::SendMessageA(hLeft, WM_SYSKEYUP, VK_RIGHT, static_cast<LPARAM>(0xE14D0001u));
        }
        PumpMessages();
        ASSERT_EQ(::SendMessageA(hRight, LB_GETCOUNT, 0, 0), nRightCount + 1) << "the item did not go over";
        ASSERT_EQ(::GetFocus(), hLeft);
        EXPECT_EQ(DifferencesFromFreshPaint(hLeft, RECT{ 0, 0, 0, 0 }, dlg.recorders[0], crBlack, "the list that gave"), "");
        EXPECT_EQ(DifferencesFromFreshPaint(hRight, RECT{ 0, 0, 0, 0 }, dlg.recorders[1], crBlack, "the list that took"), "");
    }
}
