// Hostile input: thousands of events in random order thrown at real lists, the invariants checked
// after every one of them. One driver for every run: a configuration names the dialog, its lists
// (one, or two side by side), their partnership, how mouse input reaches them and the weights of
// the events; the driver draws the events (events.cpp), plays them (driver.cpp) and checks what
// each must have done and what must hold after any (invariants.cpp). The runs and the short
// sequences the runs found are in cases.cpp.
//
// A new run is a DriverConfig in cases.cpp (a dialog template with its lists, a Mix of events).
// A new kind of event is a Kind, drawn in RandomEvent, played in Play, checked in CheckEvent; a
// new thing a parent does is a Handler, done in Act, inside LBN_SELCHANGE or, as the mix says, any
// of the control's notifications. The parent answers the control's questions (AnswerQuestion,
// refusing as often as the mix says) and keeps a model of its lists from the notifications alone.
//
// Each run is seeded; a failure prints the seed, the event index and the events that led up to it,
// and so does a crash (an unhandled exception) or a failed ASSERT of the checked build. Replay one
// seed with MARLOWICK_SEED=<seed> and --gtest_filter=<the run's name>. Real timer ticks and real
// input are not under the seed's control, so a replay takes the same events but not always the
// same ticks in between.
#pragma once
#include "freshpaint.h"
#include "notifyrecord.h"
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace hostile
{
    using testing_support::MessageRecorder;

    const int kMaxLists = 2;

    enum class Kind
    {
        Down, DblClk, Up, Move, Timer, Pump, StealCapture, ReleaseCapture, FocusAway, FocusBack,
        Escape, Disable, Enable, VScroll, Key, AltKey, CancelMode,
        Insert, Add, Delete, Reset, SetCount, ArmHandler, RealDoubleClick,
        Hide, Show, Repartner,
        // In a mix only: one of the host's edits (Insert, Add, Delete, Reset, SetCount) as the
        // list's length allows.
        Edit
    };

    // What the parent's handler of the next LBN_SELCHANGE does, to the list that sent it or to
    // the other one. Inside a partner's DDLN_CANDROP "the list that sent it" is the drag's target
    // and "the other one" its source.
    enum class Handler
    {
        FocusAway, Disable, Hide, Refill, EndDialog, DestroyDialog, Unpartner,
        DestroyList,    // DestroyWindow on the list's window alone
        DeleteList,     // delete the list's heap object (its window goes with it)
        DeleteItem,     // LB_DELETESTRING of an item drawn at random
        InsertItem,     // LB_INSERTSTRING of a new item at a place drawn at random
        Alert           // a real MessageBox, owned by the dialog, closed from this thread
    };

    // Where a mouse event is aimed. For a gesture under way, "the list" is the one with the pick;
    // otherwise a list drawn at random.
    enum class Aim
    {
        Inside,          // on an item of the list or, in a short list, below the last one
        Anywhere,        // on, around, beside or far from the list (Dice::RandomPoint)
        PartnerInside,   // on an item of the other list
        PartnerBeyond,   // just beyond the other list's top or bottom edge
        BeyondEdge,      // just beyond the list's top or bottom edge
        Between,         // in the dialog, in the gap between the lists
        Mouse,           // as the mix aims mouse events that belong to no gesture
        Hover            // where the last move went: a release where the pointer rests
    };

    // How mouse messages reach the lists.
    enum class Delivery
    {
        ToTheList,   // sent to the list the event names, at any point: hostile senders do that
        AsTheSystem  // to the window holding the capture, else to the window under the point
    };

    enum class Partnership
    {
        None,
        BothWays,
        LeftGivesOnly,   // the second list gives nothing back
        Changing         // both ways at first; removed and added again, either way, in between
    };

    // A handler code of the mix's own: DDLN_CANDROP, but only the one asked at a button-up (a
    // release at a point no move went to), where the drop is decided.
    const UINT kCanDropAtRelease = 0x10000u | DDLN_CANDROP;

    struct EventWeight
    {
        Kind kind;
        unsigned nWeight;        // out of the mix's 1000
        // AltKey: the key, or with even chance wSecond. A mouse event: the key flags it carries
        // besides the button's (MK_CONTROL, MK_SHIFT).
        WPARAM wFirst = 0;
        WPARAM wSecond = 0;
    };

    struct AimWeight
    {
        Aim aim;
        unsigned nWeight;        // out of 100
    };

    // The events of a run and their weights. A table with one entry draws nothing.
    struct Mix
    {
        std::vector<EventWeight> events;   // out of 1000, in this order; the rest is WM_CANCELMODE
        unsigned nGoOnDragging;            // percent: a drag under way goes on (a move or a release)
        unsigned nGoOnPicked;              // percent: a pick without a drag goes on
        std::vector<AimWeight> goOnMove;   // where the move of a gesture under way goes
        std::vector<AimWeight> goOnRelease;
        std::vector<AimWeight> mouse;      // where the other mouse events go
        unsigned nPressOnItem;             // percent of presses aimed at an item of the list drawn
        std::vector<Handler> handlers;     // what an armed parent handler may do
        // Percent of the questions (DDLN_BEGINDRAG, DDLN_CANDROP) the parent refuses.
        unsigned nRefuse = 0;
        // The notifications, besides LBN_SELCHANGE, inside which an armed handler may act instead
        // (the control's DDLN_ codes, LBN_DBLCLK, and the platform drag list's DL_DROPPED); none:
        // LBN_SELCHANGE only.
        std::vector<UINT> handlerCodes;
    };

    struct ListSetup
    {
        UINT nId;            // the control in the dialog's template
        const char* name;    // for the reports: "list", "left list", ...
        int nItems;          // items at the start and after every refill
        int nSlack;          // the host's edits keep the list within so many items of nItems
    };

    // Wall-clock time shared by the runs of one suite: a run's share is what is left for the
    // runs that have not started.
    struct RunBudget
    {
        DWORD dwTotalMs;
        int nRuns;
        int nStarted = 0;
        DWORD dwSince = 0;   // the first run's start
    };

    struct DriverConfig
    {
        const char* name;
        unsigned seed;
        UINT nTemplate;                // the dialog
        std::vector<ListSetup> lists;   // one or two (kMaxLists)
        Partnership partnership;       // of the first two lists
        bool bFailInserts;             // the list boxes fail some LB_INSERTSTRING (LB_ERR, LB_ERRSPACE)
        Delivery delivery;
        const Mix* pMix;
        int nEvents;                   // per run, within its share of the budget
        RunBudget* pBudget;
        // The platform's drag list (MakeDragList) drags the lists too, made before the control
        // attaches, as the toolbar's Customize dialog makes its lists; the parent lets it drag.
        bool bDragList = false;
    };

    // For GoogleTest's report of a failed run.
    void PrintTo(const DriverConfig& config, std::ostream* os);

    struct Event
    {
        Kind kind = Kind::Pump;
        POINT pt = { 0, 0 };
        POINT ptTo = { 0, 0 };   // RealDoubleClick: where the drag goes
        const char* where = "";
        UINT nFlags = 0;         // a mouse event's key flags
        WPARAM wParam = 0;
        DWORD dwMs = 0;
        int nList = 0;           // the list it acts on, or whose client coordinates pt are in;
                                 // kMaxLists: the dialog's
    };

    // Where a list's items end, for aiming points at it.
    struct ListGeometry
    {
        int nWidth;
        int nHeight;
        int nItemHeight;
        int nLastBottom;   // the last item's bottom edge; 0 if the list is empty
        bool bShort;       // there is room below the last item
    };

    // The seeded random choices of a run, and the points it aims at a list.
    class Dice
    {
    public:
        unsigned Rand(unsigned n) { return n == 0 ? 0 : static_cast<unsigned>(rng() % n); }
        int Range(int lo, int hi) { return lo + static_cast<int>(Rand(static_cast<unsigned>(hi - lo + 1))); }
        // Certain outcomes draw nothing.
        bool Chance(unsigned nPercent) { return nPercent >= 100 || (nPercent > 0 && Rand(100) < nPercent); }
        // One entry of a weighted table, the weights out of nTotal; nullptr for the rest.
        template <class W>
        const W* Pick(const std::vector<W>& table, unsigned nTotal)
        {
            if (table.size() == 1 && table[0].nWeight >= nTotal)
                return &table[0];
            unsigned r = Rand(nTotal);
            for (const W& w : table)
            {
                if (r < w.nWeight)
                    return &w;
                r -= w.nWeight;
            }
            return nullptr;
        }

        // A point in the list's client coordinates; what it was aimed at goes to where.
        POINT RandomPoint(const ListGeometry& g, const char*& where);
        // A point on an item or, in a short list, below the last one: where a drag goes on.
        POINT PointInside(const ListGeometry& g, const char*& where);

        std::mt19937 rng;
    };

    // A dialog from a template with up to kMaxLists list boxes, a CDragAndDropListBox attached to
    // each as the program attaches it, a recorder under each control (it sees what the control
    // hands to the list box's own procedure) and a record of every command.
    class CHostDlg : public CDialog
    {
    public:
        CHostDlg(UINT nTemplateId, const std::vector<UINT>& listIds, bool bMakeDragList = false);

        // The controls on the heap, as a host that may delete one inside its handlers keeps them;
        // a deleted one is replaced by a new object, attached when the dialog is made anew.
        class Lists
        {
        public:
            Lists();
            CInspectableListBox& operator[](int i) { return *slots[static_cast<size_t>(i)]; }
            const CInspectableListBox& operator[](int i) const { return *slots[static_cast<size_t>(i)]; }
            CInspectableListBox& operator[](size_t i) { return *slots[i]; }
            void Delete(int i);

        private:
            std::unique_ptr<CInspectableListBox> slots[kMaxLists];
        };

        UINT nTemplate;
        std::vector<UINT> ids;
        bool bDragList;
        UINT nDragListMsg = 0;           // DRAGLISTMSGSTRING
        Lists lists;
        MessageRecorder recorders[kMaxLists];
        std::vector<Command> commands;   // nCurSel: the selection of the list that sent it
        // The selected items of the list that sent each command, when it came (one at most in a
        // list of one selection).
        std::vector<std::vector<int>> selections;
        // A parent handler of the test's own: runs for each command once it is recorded.
        std::function<void(WPARAM, LPARAM)> onCommand;
        // What the parent hears through WM_NOTIFY (and, in order with it, LBN_SELCHANGE), how it
        // answers, and its model of the lists kept from the notifications alone.
        testing_support::NotifyRecord notes;
        // Looks at each of the control's notifications before the record applies it to the model.
        std::function<void(const NMDRAGLISTBOX&)> vet;
        // What the platform's drag list told (DL_BEGINDRAG ...), in order.
        std::vector<UINT> dragListNotes;
        // Runs inside each of the drag list's notifications, once it is recorded.
        std::function<void(HWND, UINT)> onDragList;

        // The selected items of a list box, in order: LB_GETSELITEMS in a list of several
        // selections, LB_GETCURSEL in one of one.
        static std::vector<int> SelectedItems(HWND hList);

    protected:
        void DoDataExchange(CDataExchange* pDX) override;
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    };

    struct Stats
    {
        int nEvents = 0;
        int nDrags = 0;             // drags that took the capture
        int nOverPartner = 0;       // moves of a drag that ended over the partner's client area
        int nBackFromPartner = 0;   // drags that went over the partner and came back over their own list
        int nDrops = 0;             // releases over the dragged item's own list
        int nMoves = 0;             // of them, drops that moved an item
        int nTransfers = 0;         // releases over the partner that carried the item there
        int nKeyTransfers = 0;      // Alt+Left and Alt+Right that carried an item
        int nKeyMoves = 0;          // Alt+Up and Alt+Down that moved an item
        int nFailedInserts = 0;     // insertions the list boxes were made to fail
        int nCancels = 0;           // releases outside the list, over no list that takes the item
        int nOtherEndings = 0;      // Esc, focus, capture, disabling, ...
        int nScrollArms = 0;        // moves that armed an auto-scroll timer
        int nRealTicks = 0;         // WM_TIMER 100/101 from the running timers
        int nReshows = 0;           // the dialog was hidden (Esc without a drag, ...) and shown again
        int nPixelChecks = 0;
        int nIdlePumps = 0;         // pumps and stray ticks at rest, which must leave the lists as they were
        int nEdits = 0;             // items inserted, added, deleted, lists refilled by the host
        int nHandlerActs = 0;       // parent handlers that acted
        int nRecreated = 0;         // the dialog destroyed by a handler and made anew
        int nRepartners = 0;
        int nRealDoubleClicks = 0;  // double-clicks from real input that began a drag
        int nQuestions = 0;         // DDLN_BEGINDRAG and DDLN_CANDROP the parent answered
        int nRefusals = 0;          // of them, refused
        int nRefusedDrags = 0;      // drags refused at their start (the pointer left the drag rectangle)
        int nRefusedDrops = 0;      // releases on a refused place
        int nNotifyActs = 0;        // parent handlers that acted inside a WM_NOTIFY
        int nBlockMoves = 0;        // drops, moves and transfers that carried several items at once
        int nKeyFlagChecks = 0;     // presses with Ctrl or Shift whose effect on the selection was checked
        int nDragNews = 0;          // allowed drags whose one piece of news came
        int nPickChecks = 0;        // presses whose pick was checked against the item pressed
        int nMessageBoxes = 0;      // message boxes shown inside a handler and closed
        int nDragListDrags = 0;     // drags the platform's drag list began (DL_BEGINDRAG allowed)
        int nHandlerEdits = 0;      // items a parent handler deleted or inserted
        std::map<WPARAM, int> otherTimers;   // other WM_TIMER ids that reached a list box
    };

    // The state before an event, which the checks of the event compare with.
    struct Before
    {
        int nDragger = -1;           // the list whose drag holds the capture
        HWND hFocus = NULL;
        HWND hCapture = NULL;
        size_t nCommands = 0;
        bool bIdle = false;          // the button up and nothing picked or captured anywhere
        int anFailed[kMaxLists] = {};
        int anSel[kMaxLists] = {};
        std::vector<int> selected[kMaxLists];   // every selected item
        int anCaret[kMaxLists] = {};
        int anAnchor[kMaxLists] = {};   // LB_GETANCHORINDEX
        int anTop[kMaxLists] = {};
        int anPick[kMaxLists] = {};  // DragIndex
        int anDrop[kMaxLists] = {};
        // The partnership and whether each list takes items, as the event finds them: a handler
        // may change both in the middle of it.
        bool abGave[kMaxLists] = {};
        bool abTook[kMaxLists] = {};
    };

    // What the event did, as far as its checks need to know.
    struct Outcome
    {
        Kind kind = Kind::Pump;       // a RealDoubleClick's checks are those of its release
        size_t nCommands = 0;         // the announcements of the event begin here
        int nDragger = -1;            // the drag the event found (its release's, for a real double-click)
        HWND hTo = NULL;              // the window a mouse message went to
        POINT ptTo = { 0, 0 };        // in its client coordinates
        bool bOverPartner = false;    // a release of the drag over a partner's client area that takes items
        int nAim = -1;                // the partner's item under that release, read before it
        bool bAimOutside = true;
        int nKeyList = -1;            // the list a key went to
        std::vector<int> predicted[kMaxLists];   // the items, with the host's edits of this event
        std::vector<int> itemsBefore[kMaxLists]; // the items as the event found them
        bool abEdited[kMaxLists] = {};           // the host edited list i in this event
        int nPressItem = -1;                     // the item under a mouse message, read before it
        // A press's pick: the id of the item under the press, read before it, and of the item the
        // list picked for it (-1: none).
        int nPressedId = -1;
        int nPickedId = -1;
        int nPickList = -1;
        bool bPickOrphaned = false;              // that list box's own drag-select had lost its capture
    };

    // The parent's last answer to DDLN_CANDROP about a list during the drag under way.
    struct DropAnswer
    {
        bool bValid = false;
        int iTarget = -1;
        bool bRefused = false;
        int nInFrontOf = -1;   // the id of the item at iTarget when asked, by the parent's model; -1: the end
    };

    // An allowed drag of a list, from its DDLN_BEGINDRAG to its one piece of news.
    struct OpenDrag
    {
        bool bOpen = false;
        bool bTaken = false;      // the partner told DDLN_TAKEN; DDLN_GIVEN is still to come
        std::string strBegun;     // the event that began it, for the report
    };

    class HostileDriver : public ::testing::TestWithParam<DriverConfig>, protected Dice
    {
    protected:
        HostileDriver();
        void SetUp() override;
        void TearDown() override;
        void Run();

        // driver.cpp: the dialog, the lists and playing an event.
        void Open();
        int AddItem(int i);
        void Refill(int i);
        static std::string Name(int nId) { return "Item " + std::to_string(nId); }
        void InstallFilters();
        void OnParentCommand(WPARAM wParam, LPARAM lParam);
        // The parent's answer to a question of the control's, and its armed handler inside any
        // notification.
        LRESULT AnswerQuestion(const NMDRAGLISTBOX& nm);
        void OnParentNotify(const NMDRAGLISTBOX& nm);
        void OnDragListNotify(HWND hList, UINT nNotification);
        void VetNotify(const NMDRAGLISTBOX& nm);
        void Act(Handler handler, int nFrom);
        void ShowMessageBox();
        // Follows each allowed drag's news through the notifications; faults go to notifyFaults.
        void FollowDragNews(const NMDRAGLISTBOX& nm);
        // An allowed drag whose list lets go of its pick must have had its news by then.
        void CheckDragEnded(std::ostream& why);
        // The id of the item list i picks now; -1: none.
        int PickedId(int i) const;
        // The parent's model of list i starts again from what it holds: after its own edits.
        void Track(int i);
        std::vector<int> ModelIds(int i) const;
        Outcome Play(const Event& e, const Before& before);
        void PlayMouse(const Event& e, const Before& before, Outcome& out);
        void PlayRealDoubleClick(const Event& e, Outcome& out);
        void NoteRelease(POINT ptScreen, Outcome& out);
        void EndRun();

        // Reading the lists: the list box class's own procedure, not through the control and the
        // recorder, each costing a round trip to the window server under Wine per read.
        LRESULT Ask(int i, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const
        {
            return ::CallWindowProcA(pfnListBox, hLists[i], nMsg, wParam, lParam);
        }
        int Sel(int i) const { return static_cast<int>(Ask(i, LB_GETCURSEL)); }
        // Whether list i lets several items be selected (LBS_EXTENDEDSEL, LBS_MULTIPLESEL).
        bool Multi(int i) const { return Ask(i, LB_GETSELCOUNT) != LB_ERR; }
        // The selected items of list i, in order.
        std::vector<int> Selected(int i) const;
        int Caret(int i) const { return static_cast<int>(Ask(i, LB_GETCARETINDEX)); }
        int Top(int i) const { return static_cast<int>(Ask(i, LB_GETTOPINDEX)); }
        int Count(int i) const { return static_cast<int>(Ask(i, LB_GETCOUNT)); }
        // The ids of list i's items in order; the names and data checked on the way.
        std::vector<int> ReadIds(int i, std::ostream& why) const;
        void Measure(int i);

        int Lists() const { return static_cast<int>(GetParam().lists.size()); }
        const ListSetup& ListSetupOf(int i) const { return GetParam().lists[static_cast<size_t>(i)]; }
        const char* ListName(int i) const { return i < Lists() ? ListSetupOf(i).name : "dialog"; }
        // The other list of two; -1 with one.
        int Other(int i) const { return Lists() == 2 ? 1 - i : -1; }
        int ListOf(HWND hWnd) const;
        HWND Window(int nList) const { return nList < Lists() ? hLists[nList] : dlg.m_hWnd; }
        std::string WindowName(HWND hWnd) const;
        bool InClient(int i, POINT pt) const;
        // Whether list i takes an item from its partner now.
        bool Takes(int i) const { return ::IsWindowVisible(hLists[i]) && ::IsWindowEnabled(hLists[i]); }
        // The list whose drag holds the capture; -1: none.
        int Dragger() const;
        // The list with an item picked (a press on it, dragged or not); -1: none.
        int Picker() const;
        bool AnyCaptured() const;
        Before StateBefore() const;
        std::string State() const;

        // events.cpp: drawing the next event.
        Event RandomEvent();
        int PickList() { return Lists() > 1 ? static_cast<int>(Rand(static_cast<unsigned>(Lists()))) : 0; }
        void AimAt(Aim aim, int nList, Event& e);
        void AimMouse(Event& e);
        POINT BeyondEdge(int i, const char*& where);
        std::string Describe(const Event& e) const;

        // invariants.cpp: what the event must have done, and what holds after any event.
        void CheckEvent(const Event& e, const Before& before, Outcome& out);
        void Verify(bool bPixels);
        std::vector<int> SelChangeSenders(size_t nFrom, std::ostream& why) const;
        void CheckAnnouncements(size_t nFrom, const std::vector<int>& want, const char* pszWhat, std::ostream& why) const;
        void CheckCancelAnnouncements(size_t nFrom, int nList, std::ostream& why) const;
        std::string Names(const std::vector<int>& senders) const;
        void ScanCommands();
        // What the notifications of the event must say, and their order against LBN_SELCHANGE.
        void CheckNotifications(const Event& e, const Before& before, const Outcome& out, std::ostream& why);
        // A drop, a move or a transfer of several items in list i: contiguous from nFirst on, in
        // their order, selected, the caret on the pressed item.
        void CheckBlock(int i, const std::vector<int>& block, int nPressed, const char* pszWhat, std::ostream& why) const;
        // Where the parent refused the drop of the drag under way: the marker list i shows then.
        bool RefusedAt(int i, int nDropIndex) const;
        bool AllowedAt(int i, int nDropIndex) const;
        void ExpectRefusedCancel(int nS, const char* pszWhat, std::ostream& why);
        RECT MarkerOf(int i) const;

        CHostDlg dlg;
        HWND hLists[kMaxLists] = {};
        HWND hOK = NULL;
        WNDPROC pfnListBox = NULL;
        ListGeometry geometry[kMaxLists] = {};
        bool gives[kMaxLists] = {};         // list i gives its items to the other one

        std::mt19937 failRng;
        std::vector<int> expected[kMaxLists];   // the items the drops, transfers and edits so far made
        std::vector<int> refilled[kMaxLists];   // the items of each list's last refill
        std::vector<int> discarded;             // items the parent's refills took out in this event
        std::vector<int> handlerAdded;          // items the parent's handlers put in during this event
        bool bHandlerEdited = false;            // a parent handler edited a list during this event
        bool bRefilled[kMaxLists] = {};         // list i was refilled during this event
        int nNextId = 1;                        // the next new item is "Item <nNextId>", in any list
        int nArmed = -1;                        // the Handler the next LBN_SELCHANGE runs; -1: none
        int nArmedOn = 0;                       // 0: it acts on the list that sent it; 1: on the other
        UINT nArmedCode = LBN_SELCHANGE;        // the notification it acts inside
        bool bActedInNotify = false;            // a parent handler acted inside a WM_NOTIFY in this event
        bool bReleasing = false;                // a button-up is being delivered
        Event lastMove;                         // the last mouse move played
        std::mt19937 refuseRng;                 // the parent's refusals, apart from the events' draws
        std::vector<int> dragBlock[kMaxLists];  // the ids of the items the last drag the parent let begin carries
        int dragPressed[kMaxLists] = {};        // the id of its pressed item
        DropAnswer dropAnswers[kMaxLists];      // the last answer about each list as a drag's target
        bool abRefusedBegin[kMaxLists] = {};    // the parent refused a drag of list i in this event
        bool bLastRefused = false;              // the parent's answer to the question it handles now
        bool bKeyRefused = false;               // the parent refused a keyboard move in this event
        std::vector<std::string> notifyFaults;  // notifications that name no items of the list
        bool bActed = false;                    // a parent handler acted during this event
        bool bHeld = false;                     // the button is down: pressed on a list and not released
        bool bRealButtonDown = false;           // the real left button is down
        bool bSendingTimer = false;             // a WM_TIMER of the run's own is in a list's hands
        bool bWasOverPartner = false;           // the drag under way has been over the partner
        int nFailedInserts[kMaxLists] = {};
        int nReleasedDrag[kMaxLists] = {};      // the drag as its release found it; -2: none released
        int nReleasedDrop[kMaxLists] = {};
        int nIntervalBefore = 0;
        size_t nScanned = 0;                    // commands looked at so far
        bool bHeard[kMaxLists] = {};            // the parent has received an LBN_SELCHANGE from list i
        int nHeardSel[kMaxLists] = {};          // the selection the last one announced
        std::vector<int> heardSelected[kMaxLists];   // every item it named selected
        bool abOrphaned[kMaxLists] = {};        // list i's own drag-select lost its capture, and may go on
        std::string strRoute;                   // where the event went, for the history
        OpenDrag openDrags[kMaxLists];          // each list's allowed drag awaiting its news
        std::string strEvent;                   // the event being played, for the reports
        std::vector<std::string> violations;
        std::vector<std::string> staleTicks;
        Stats stats;
    };

    const COLORREF crBlack = RGB(0, 0, 0);
    const char* KeyName(WPARAM vk);
    std::string Describe(POINT pt);
}
