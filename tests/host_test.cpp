// The control in other people's dialogs: a parent that edits the list during a pick or a drag,
// parent handlers that act on the notifications the control causes, a press that arrives as a
// double-click (real input), list styles the control cannot reorder, and lists too long for
// LB_ITEMFROMPOINT's 16-bit answer. Everything on the real list box in a real dialog.
#include "freshpaint.h"
#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <set>

using namespace testing_support;

namespace
{
    std::string ItemName(int n) { return "Item " + std::to_string(n); }

    std::vector<std::string> Texts(const std::vector<ListItem>& items)
    {
        std::vector<std::string> texts;
        texts.reserve(items.size());
        for (const ListItem& item : items)
            texts.push_back(item.text);
        return texts;
    }

    int IndexOf(const std::vector<ListItem>& items, const std::string& text)
    {
        for (size_t i = 0; i < items.size(); ++i)
        {
            if (items[i].text == text)
                return static_cast<int>(i);
        }
        return -1;
    }

    // The items with the one named strItem taken out and put in front of the one named
    // strBefore ("" or a name no longer there: nIndexBefore, or the end if that is past the last).
    std::vector<ListItem> MovedInFront(std::vector<ListItem> items, const std::string& strItem, int nIndexBefore)
    {
        const int nFrom = IndexOf(items, strItem);
        EXPECT_GE(nFrom, 0) << strItem;
        if (nFrom < 0)
            return items;
        const ListItem item = items[static_cast<size_t>(nFrom)];
        const int nTo = nIndexBefore == -1 || nIndexBefore > static_cast<int>(items.size()) - 1
                            ? static_cast<int>(items.size())
                            : nIndexBefore;
        // In front of the item at nTo, counted before the item comes out.
        items.insert(items.begin() + nTo, item);
        items.erase(items.begin() + (nFrom < nTo ? nFrom : nFrom + 1));
        return items;
    }

    // What the list shows at rest against its own fresh paint: "" if the same, no marker anywhere.
    std::string DifferencesAtRest(HWND hList, const MessageRecorder& recorder)
    {
        ::UpdateWindow(hList);
        return DifferencesFromFreshPaint(hList, RECT{ 0, 0, 0, 0 }, recorder, RGB(0, 0, 0), "no drag");
    }
}

// ---------------------------------------------------------------------------------------------
// The parent edits the list during a pick or a drag

enum class Edit { Insert, Add, Delete, Reset, Dir, SetCount };

struct EditCase
{
    const char* name;
    bool bDrag;    // during a drag (the capture taken); otherwise during a pick (pressed only)
    Edit edit;
    int nAt;       // the index inserted at or deleted
    bool bEnds;    // the edit takes the picked item or every item: the drag ends, nothing moves
};

static void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditDuringDrag : public ListFixture, public ::testing::WithParamInterface<EditCase>
{
protected:
    static constexpr int kFrom = 6;   // "Item 7"
    static constexpr int kOnto = 3;   // "Item 4": the drop goes in front of it

    void Apply(const EditCase& c)
    {
        switch (c.edit)
        {
        case Edit::Insert:
            ::SendMessageA(hList, LB_INSERTSTRING, static_cast<WPARAM>(c.nAt), reinterpret_cast<LPARAM>("New A"));
            break;
        case Edit::Add:
            ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("New A"));
            break;
        case Edit::Delete:
            ::SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(c.nAt), 0);
            break;
        case Edit::Reset:
            ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
            ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("New A"));
            ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("New B"));
            break;
        case Edit::Dir:
            ::SendMessageA(hList, LB_DIR, DDL_READWRITE | DDL_DIRECTORY, reinterpret_cast<LPARAM>("C:\\*"));
            break;
        case Edit::SetCount:
            // Only a list without data of its own takes a count; this one refuses and keeps its items.
            ::SendMessageA(hList, LB_SETCOUNT, 10, 0);
            break;
        }
        PumpMessages();
    }
};

TEST_P(EditDuringDrag, TheDragFollowsItsItemOrEnds)
{
    const EditCase& c = GetParam();
    const std::string strPicked = "Item 7";
    const std::string strOnto = "Item 4";

    Down(OnItem(kFrom));
    if (c.bDrag)
    {
        Move(OnItem(kFrom));
        Move(OnItem(kOnto));
        ASSERT_TRUE(dlg.m_wndList.Captured());
        ASSERT_EQ(dlg.m_wndList.DropIndex(), kOnto);
    }
    Apply(c);
    const std::vector<ListItem> edited = ReadList(hList);
    ASSERT_NE(edited, std::vector<ListItem>()) << "the edit left no items";

    if (c.bEnds)
    {
        EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
        EXPECT_FALSE(dlg.m_wndList.Captured());
        EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
        if (c.bDrag)
        {
            EXPECT_NE(::GetCapture(), hList);
            EXPECT_EQ(DifferencesAtRest(hList, dlg.recorder), "") << "a marker without a drag";
        }
        Move(OnItem(1));
        Up(OnItem(1));
        EXPECT_EQ(ReadList(hList), edited) << "an item moved after the drag ended";
        EXPECT_NE(::GetCapture(), hList);
        EXPECT_EQ(DifferencesAtRest(hList, dlg.recorder), "") << "a marker left behind";
        return;
    }

    // The picked item and the drop position have followed the edit.
    const int nPicked = IndexOf(edited, strPicked);
    EXPECT_EQ(dlg.m_wndList.DragIndex(), nPicked);
    std::vector<ListItem> expected;
    POINT ptRelease;
    if (c.bDrag)
    {
        ASSERT_TRUE(dlg.m_wndList.Captured());
        int nOnto = IndexOf(edited, strOnto);
        if (nOnto == -1)
            nOnto = c.nAt < static_cast<int>(edited.size()) ? c.nAt : -1;   // the item after it
        EXPECT_EQ(dlg.m_wndList.DropIndex(), nOnto);

        // The marker where the list itself draws it for that position, and nowhere else.
        ::UpdateWindow(hList);
        const Snapshot shown = CaptureClient(hList);
        dlg.m_wndList.MoveMarker(dlg.m_wndList.DragIndex());
        ::InvalidateRect(hList, NULL, TRUE);
        ::UpdateWindow(hList);
        const Snapshot plain = CaptureClient(hList);
        dlg.m_wndList.MoveMarker(nOnto);
        ::UpdateWindow(hList);
        const Snapshot fresh = CaptureClient(hList);
        EXPECT_EQ(shown.Differences(fresh), 0) << "the marker does not stand at its place";
        EXPECT_GT(shown.Differences(plain), 0) << "no marker shown";

        expected = MovedInFront(edited, strPicked, nOnto);
        // The release where the pointer is: the drop goes where the marker stands.
        ptRelease = OnItem(kOnto);
    }
    else
    {
        // The drag begins after the edit, over its item, and goes in front of "Item 2".
        const POINT ptPicked = OnItem(nPicked >= 0 ? nPicked : 0);
        Move(POINT{ ptPicked.x + 20, ptPicked.y });   // beyond the drag rectangle, on the item
        ASSERT_TRUE(dlg.m_wndList.Captured());
        const int nOnto = IndexOf(edited, "Item 2");
        Move(OnItem(nOnto));
        expected = MovedInFront(edited, strPicked, nOnto);
        ptRelease = OnItem(nOnto);
    }
    dlg.commands.clear();
    Up(ptRelease);
    EXPECT_EQ(Texts(ReadList(hList)), Texts(expected));
    EXPECT_EQ(ReadList(hList), expected) << "an item lost its data";
    EXPECT_EQ(CurSel(), IndexOf(expected, strPicked));
    EXPECT_EQ(SelChanges(), 1);
    EXPECT_NE(::GetCapture(), hList);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditDuringDrag, ::testing::Values(
    EditCase{ "DragInsertAbove", true, Edit::Insert, 0, false },
    EditCase{ "DragInsertAtTheDropPosition", true, Edit::Insert, 3, false },
    EditCase{ "DragInsertBetween", true, Edit::Insert, 5, false },
    EditCase{ "DragInsertAtThePickedItem", true, Edit::Insert, 6, false },
    EditCase{ "DragInsertBelow", true, Edit::Insert, 20, false },
    EditCase{ "DragAdd", true, Edit::Add, -1, false },
    EditCase{ "DragDeleteAbove", true, Edit::Delete, 0, false },
    EditCase{ "DragDeleteTheDropTarget", true, Edit::Delete, 3, false },
    EditCase{ "DragDeleteBetween", true, Edit::Delete, 5, false },
    EditCase{ "DragDeleteBelow", true, Edit::Delete, 30, false },
    EditCase{ "DragDeleteThePickedItem", true, Edit::Delete, 6, true },
    EditCase{ "DragReset", true, Edit::Reset, -1, true },
    EditCase{ "DragDir", true, Edit::Dir, -1, false },
    EditCase{ "DragSetCountRefused", true, Edit::SetCount, -1, false },
    EditCase{ "PickInsertAbove", false, Edit::Insert, 0, false },
    EditCase{ "PickDeleteAbove", false, Edit::Delete, 2, false },
    EditCase{ "PickDeleteBelow", false, Edit::Delete, 10, false },
    EditCase{ "PickDeleteThePickedItem", false, Edit::Delete, 6, true },
    EditCase{ "PickReset", false, Edit::Reset, -1, true }),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

// The drop position is the end (below the last item of a short list) when the item in front of
// which it stood, the last one, is deleted: it stays the end, and the item goes there.
TEST_F(ListFixture, DeletingTheLastItemKeepsADropAtTheEnd)
{
    ClearList();
    for (int n = 1; n <= 6; ++n)
    {
        const LRESULT nIndex = ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemName(n).c_str()));
        ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + n);
    }
    PumpMessages();
    Down(OnItem(1));
    Move(OnItem(1));
    Move(OnItem(5));
    ASSERT_EQ(dlg.m_wndList.DropIndex(), 5);
    ::SendMessageA(hList, LB_DELETESTRING, 5, 0);
    EXPECT_EQ(dlg.m_wndList.DropIndex(), -1);
    Up(OnItem(4));
    EXPECT_EQ(Order(), (std::vector<int>{ 1, 3, 4, 5, 2 }));
}

// ---------------------------------------------------------------------------------------------
// Parent handlers that act on the notifications the control causes

// A control that ends its own life when its window goes, as a heap-allocated control's
// "delete this" does. It lives in a buffer of the test's own, which is filled with a pattern at
// its end, so that a test sees any later write of the control to its former self.
class CSelfDeletingListBox : public CInspectableListBox
{
public:
    static CSelfDeletingListBox* Create();
    // The object has ended, and its memory still holds the pattern.
    static bool Ended() { return s_bEnded; }
    static bool EndedUntouched();
    // The parent frees the control as it would free one it allocated (its window goes with it).
    void End();

protected:
    void PostNcDestroy() override;

private:
    static bool s_bEnded;
};

namespace
{
    alignas(CSelfDeletingListBox) unsigned char g_abSelfDeleting[sizeof(CSelfDeletingListBox)];
}

bool CSelfDeletingListBox::s_bEnded = false;

CSelfDeletingListBox* CSelfDeletingListBox::Create()
{
    s_bEnded = false;
    return new (g_abSelfDeleting) CSelfDeletingListBox;
}

bool CSelfDeletingListBox::EndedUntouched()
{
    return std::all_of(std::begin(g_abSelfDeleting), std::end(g_abSelfDeleting),
                       [](unsigned char b) { return b == 0xDD; });
}

void CSelfDeletingListBox::PostNcDestroy()
{
    End();
}

void CSelfDeletingListBox::End()
{
    this->~CSelfDeletingListBox();
    std::memset(g_abSelfDeleting, 0xDD, sizeof(g_abSelfDeleting));
    s_bEnded = true;
}

enum class Occasion { Press, DragBegins, Drop, KeyMove };
enum class Action { FocusAway, Disable, Hide, Refill, EndDialog, DestroyList, DestroyDialog };

class CActingDlg : public CDialog
{
public:
    CActingDlg() : CDialog(IDD_MAIN_DIALOG) {}

    CSelfDeletingListBox* m_pList = NULL;
    MessageRecorder recorder;
    bool bArmed = false;
    UINT nActOn = LBN_SELCHANGE;   // the notification whose handler acts (once, while armed)
    Action action = Action::FocusAway;
    int nActed = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        recorder.Install(::GetDlgItem(m_hWnd, IDC_ITEM_LIST));
        m_pList = CSelfDeletingListBox::Create();
        DDX_Control(pDX, IDC_ITEM_LIST, *m_pList);
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (bArmed && LOWORD(wParam) == IDC_ITEM_LIST && HIWORD(wParam) == nActOn)
        {
            bArmed = false;
            ++nActed;
            Act(reinterpret_cast<HWND>(lParam));
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void Act(HWND hList)
    {
        switch (action)
        {
        case Action::FocusAway: ::SetFocus(::GetDlgItem(m_hWnd, IDOK)); break;
        case Action::Disable: ::EnableWindow(hList, FALSE); break;
        case Action::Hide: ::ShowWindow(hList, SW_HIDE); break;
        case Action::Refill:
            ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
            for (const char* psz : { "New 1", "New 2", "New 3" })
                ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
            break;
        case Action::EndDialog: EndDialog(IDOK); break;
        case Action::DestroyList: ::DestroyWindow(hList); break;
        case Action::DestroyDialog: DestroyWindow(); break;
        }
    }
};

struct ActCase
{
    Occasion occasion;
    Action action;
};

static std::string Name(const ActCase& c)
{
    static const char* const occasions[] = { "Press", "DragBegins", "Drop", "KeyMove" };
    static const char* const actions[] = { "FocusAway", "Disable", "Hide", "Refill", "EndDialog",
                                           "DestroyList", "DestroyDialog" };
    return std::string(occasions[static_cast<int>(c.occasion)]) + "_" + actions[static_cast<int>(c.action)];
}

static void PrintTo(const ActCase& c, std::ostream* os) { *os << Name(c); }

class ActingParent : public ::testing::TestWithParam<ActCase>
{
protected:
    void SetUp() override
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(dlg.Create(IDD_MAIN_DIALOG));
        hList = ::GetDlgItem(dlg.m_hWnd, IDC_ITEM_LIST);
        for (int n = 1; n <= 50; ++n)
        {
            ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemName(n).c_str()));
        }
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

    // One step of the gesture; the handler acts during the step that is the case's occasion.
    void Step(Occasion occasion, const std::function<void()>& step)
    {
        dlg.bArmed = GetParam().occasion == occasion;
        step();
        PumpMessages();
        dlg.bArmed = false;
    }

    POINT OnItem(int nIndex) const { return PointInItem(hList, nIndex); }

    CActingDlg dlg;
    HWND hList = NULL;
};

TEST_P(ActingParent, TheControlGoesOnOnlyWhileItsDragAndWindowLast)
{
    const ActCase& c = GetParam();
    dlg.action = c.action;
    dlg.nActOn = c.occasion == Occasion::Press ? LBN_SETFOCUS : LBN_SELCHANGE;
    RECT rect;
    ::GetClientRect(hList, &rect);
    const POINT ptBelow = { 30, rect.bottom + 40 };
    const POINT ptPicked = OnItem(6);
    const POINT ptItem5 = OnItem(5);

    if (c.occasion == Occasion::Press)
        ::SetFocus(::GetDlgItem(dlg.m_hWnd, IDOK));
    Step(Occasion::Press, [&] { SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, ptPicked); });
    // The first move begins the drag and goes on beyond the list, where the list scrolls.
    Step(Occasion::DragBegins, [&] { SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, ptBelow); });
    if (c.occasion == Occasion::KeyMove)
    {
        // The keyboard move comes after a drag that was given up, with the list at rest.
        SendMouse(hList, WM_LBUTTONUP, 0, POINT{ rect.right + 40, 10 });
        PumpMessages();
        ::SetFocus(hList);
        ::SendMessageA(hList, LB_SETCURSEL, 4, 0);
        Step(Occasion::KeyMove, [&] { ::SendMessageA(hList, WM_SYSKEYDOWN, VK_DOWN, 0x21480001); });
    }
    else
    {
        SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, ptItem5);
        Step(Occasion::Drop, [&] { SendMouse(hList, WM_LBUTTONUP, 0, ptItem5); });
    }
    ASSERT_EQ(dlg.nActed, 1) << "the handler never ran";

    // Any later write of the control to its freed memory shows here, as would a crash.
    const bool bListExists = ::IsWindow(hList) != FALSE;
    if (CSelfDeletingListBox::Ended())
    {
        EXPECT_TRUE(CSelfDeletingListBox::EndedUntouched()) << "the control wrote to its freed object";
        EXPECT_FALSE(bListExists);
    }
    if (!bListExists)
        return;

    // Nothing runs on without a drag: no capture, no timer, no marker.
    dlg.recorder.Clear();
    PumpMessages(700);
    EXPECT_EQ(dlg.recorder.Count(WM_TIMER, IDT_SCROLL_DOWN) + dlg.recorder.Count(WM_TIMER, IDT_SCROLL_UP), 0)
        << "a scroll timer ticks after the release";
    EXPECT_NE(::GetCapture(), hList);
    EXPECT_FALSE(dlg.m_pList->Captured());
    EXPECT_EQ(dlg.m_pList->DragIndex(), -1);
    EXPECT_EQ(dlg.m_pList->ScrollInterval(), 0);
    if (::IsWindowVisible(hList) && ::IsWindowVisible(dlg.m_hWnd))
    {
        EXPECT_EQ(DifferencesAtRest(hList, dlg.recorder), "") << "a marker without a drag";
    }

    // Nothing invented, nothing lost or doubled.
    const std::vector<std::string> texts = ReadTexts(hList);
    const std::set<std::string> unique(texts.begin(), texts.end());
    EXPECT_EQ(unique.size(), texts.size()) << "an item doubled";
    if (c.action == Action::Refill)
    {
        // Refilled before the drag could begin, or at the drop: the list is the parent's.
        EXPECT_EQ(texts, (std::vector<std::string>{ "New 1", "New 2", "New 3" }));
    }
    else
    {
        EXPECT_EQ(texts.size(), 50u);
        for (const std::string& text : texts)
            EXPECT_EQ(text.compare(0, 5, "Item "), 0) << "a stranger: \"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Handlers, ActingParent, ::testing::ValuesIn([] {
    std::vector<ActCase> cases;
    for (Occasion occasion : { Occasion::Press, Occasion::DragBegins, Occasion::Drop, Occasion::KeyMove })
    {
        for (Action action : { Action::FocusAway, Action::Disable, Action::Hide, Action::Refill,
                               Action::EndDialog, Action::DestroyList, Action::DestroyDialog })
            cases.push_back(ActCase{ occasion, action });
    }
    return cases;
}()), [](const ::testing::TestParamInfo<ActCase>& p) { return Name(p.param); });

// ---------------------------------------------------------------------------------------------
// A press soon after a click: a double-click, from real input

class RealInput : public ListFixture
{
protected:
    void TearDown() override
    {
        // Nothing of this test's pointer stays held or over the list.
        SendButton(MOUSEEVENTF_LEFTUP);
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        PumpMessages(50);
        ListFixture::TearDown();
    }

    void PointerTo(POINT ptClient) { RealPointerTo(hList, ptClient, 20); }
    void SendButton(DWORD dwFlags) { RealButton(dwFlags, 20); }
};

TEST_F(RealInput, APressSoonAfterAClickDragsTheItem)
{
    ::SetForegroundWindow(dlg.m_hWnd);
    ::SetActiveWindow(dlg.m_hWnd);
    PumpMessages(50);
    const POINT ptFrom = OnItem(3);
    const POINT ptOnto = OnItem(8);
    PointerTo(ptFrom);
    ASSERT_EQ(::WindowFromPoint([&] { POINT pt = ptFrom; ::ClientToScreen(hList, &pt); return pt; }()), hList)
        << "the list is not under the pointer";

    // A click on Item 4, then at once a press on it: the second press is a double-click.
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    dlg.recorder.Clear();
    SendButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_GE(dlg.recorder.Count(WM_LBUTTONDBLCLK), 1) << "the second press came as no double-click";
    for (int nStep = 1; nStep <= 5; ++nStep)
        PointerTo(POINT{ ptFrom.x, ptFrom.y + (ptOnto.y - ptFrom.y) * nStep / 5 });
    // A late move of the real pointer may still come in: the last one is over the target.
    PumpMessages(50);
    PointerTo(ptOnto);
    EXPECT_TRUE(dlg.m_wndList.Captured()) << "the double-click picked nothing";
    SendButton(MOUSEEVENTF_LEFTUP);

    std::vector<int> expected = Identity(50);
    expected.erase(expected.begin() + 3);
    expected.insert(expected.begin() + 7, 4);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(CurSel(), 7);
    EXPECT_NE(::GetCapture(), hList);
}

// A double-click still reaches the parent as the list box announces it (LBN_DBLCLK).
TEST_F(ListFixture, ADoubleClickIsStillAnnounced)
{
    Down(OnItem(2));
    Up(OnItem(2));
    dlg.commands.clear();
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, OnItem(2));
    Up(OnItem(2));
    int nDblClks = 0;
    for (const Command& command : dlg.commands)
        nDblClks += LOWORD(command.wParam) == IDC_ITEM_LIST && HIWORD(command.wParam) == LBN_DBLCLK;
    EXPECT_EQ(nDblClks, 1);
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_EQ(CurSel(), 2);
}

// ---------------------------------------------------------------------------------------------
// Styles

// The assertions that fail while one is alive, instead of failing the test.
class AssertionRecorder
{
public:
    AssertionRecorder() : m_pfnOld(AfxSetAssertHandler(&Record)) { s_pExpressions = &expressions; }
    ~AssertionRecorder()
    {
        AfxSetAssertHandler(m_pfnOld);
        s_pExpressions = NULL;
    }
    AssertionRecorder(const AssertionRecorder&) = delete;
    AssertionRecorder& operator=(const AssertionRecorder&) = delete;

    std::vector<std::string> expressions;

private:
    static void AFXAPI Record(LPCSTR, int, LPCSTR lpszExpr) { s_pExpressions->push_back(lpszExpr); }
    static std::vector<std::string>* s_pExpressions;
    AFX_ASSERT_HANDLER m_pfnOld;
};
std::vector<std::string>* AssertionRecorder::s_pExpressions = NULL;

struct StyleCase
{
    const char* name;
    DWORD dwStyle;
    bool bReorders;
    bool bChangedAfterAttach;   // the style is set after the control has been attached
    const char* pszAsserted;    // the style the assertion at attaching names; NULL: none fails
    DWORD dwClearedBefore = 0;  // style bits the list is made with and loses before the control attaches
};

static void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class StyleTable : public ListFixture, public ::testing::WithParamInterface<StyleCase>
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        const StyleCase& c = GetParam();
        ::ShowWindow(hList, SW_HIDE);
        const DWORD dwBase = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
        hStyled = ::CreateWindowExA(0, "LISTBOX", "", dwBase | (c.bChangedAfterAttach ? 0 : c.dwStyle),
                                    10, 10, 300, 200, dlg.m_hWnd, reinterpret_cast<HMENU>(2000),
                                    ::GetModuleHandleA(NULL), NULL);
        ASSERT_NE(hStyled, static_cast<HWND>(NULL));
        if ((c.dwStyle & LBS_NODATA) != 0)
        {
            ::SendMessageA(hStyled, LB_SETCOUNT, 20, 0);
        }
        else
        {
            for (int n = 1; n <= 20; ++n)
            {
                // With strings of its own the list keeps the text; without, the pointer is the data.
                const int nIndex = static_cast<int>(::SendMessageA(
                    hStyled, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemName(n).c_str())));
                ::SendMessageA(hStyled, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + n);
            }
        }
        if (c.dwClearedBefore != 0)
            ::SetWindowLongPtrA(hStyled, GWL_STYLE, ::GetWindowLongPtrA(hStyled, GWL_STYLE) & ~static_cast<LONG_PTR>(c.dwClearedBefore));
        recorder.Install(hStyled);
        {
            AssertionRecorder assertions;
            ASSERT_TRUE(list.SubclassWindow(hStyled));
            asserted = assertions.expressions;
        }
        if (c.bChangedAfterAttach)
            ::SetWindowLongPtrA(hStyled, GWL_STYLE, ::GetWindowLongPtrA(hStyled, GWL_STYLE) | static_cast<LONG_PTR>(c.dwStyle));
        ::UpdateWindow(hStyled);
        PumpMessages();
    }

    void TearDown() override
    {
        if (::IsWindow(hStyled))
            ::DestroyWindow(hStyled);
        ListFixture::TearDown();
    }

    std::vector<DWORD_PTR> Data() const
    {
        std::vector<DWORD_PTR> data;
        const int nCount = static_cast<int>(::SendMessageA(hStyled, LB_GETCOUNT, 0, 0));
        data.reserve(static_cast<size_t>(nCount > 0 ? nCount : 0));
        for (int i = 0; i < nCount; ++i)
            data.push_back(static_cast<DWORD_PTR>(::SendMessageA(hStyled, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
        return data;
    }

    void Mouse(UINT nMsg, UINT nFlags, POINT pt)
    {
        SendMouse(hStyled, nMsg, nFlags, pt);
        PumpMessages();
    }

    HWND hStyled = NULL;
    MessageRecorder recorder;
    CInspectableListBox list;
    std::vector<std::string> asserted;   // what failed at attaching
};

TEST_P(StyleTable, ReordersOnlyWhatItCanKeepAndLeavesTheRestPlain)
{
    const StyleCase& c = GetParam();
    EXPECT_EQ(CDragAndDropListBox::CanReorderStyle(static_cast<DWORD>(::GetWindowLongPtrA(hStyled, GWL_STYLE))) != FALSE,
              c.bReorders);
    // A Debug build names the style when the control is attached to a list it cannot reorder.
    if (c.pszAsserted == NULL)
    {
        EXPECT_EQ(asserted, std::vector<std::string>());
    }
    else
    {
        ASSERT_FALSE(asserted.empty()) << "no assertion at attaching";
        EXPECT_NE(asserted.front().find(c.pszAsserted), std::string::npos) << asserted.front();
    }
    const std::vector<DWORD_PTR> before = Data();
    recorder.Clear();

    // A drag of the third item in front of the sixth, then Alt+Down.
    Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hStyled, 2));
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hStyled, 2));
    Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hStyled, 5));
    EXPECT_EQ(list.Captured() != FALSE, c.bReorders);
    Mouse(WM_LBUTTONUP, 0, PointInItem(hStyled, 5));
    std::vector<DWORD_PTR> expected = before;
    if (c.bReorders)
    {
        expected.insert(expected.begin() + 5, expected[2]);
        expected.erase(expected.begin() + 2);
    }
    EXPECT_EQ(Data(), expected);

    const int nSelected = static_cast<int>(::SendMessageA(hStyled, LB_GETSELCOUNT, 0, 0));
    if (nSelected != LB_ERR)
    {
        EXPECT_GE(nSelected, 1) << "the list lost its selection";
    }

    ::SetFocus(hStyled);
    const std::vector<DWORD_PTR> beforeKey = Data();
    ::SendMessageA(hStyled, LB_SETCURSEL, 1, 0);
    ::SendMessageA(hStyled, WM_SYSKEYDOWN, VK_DOWN, 0x21480001);
    PumpMessages();
    if (!c.bReorders)
    {
        EXPECT_EQ(Data(), beforeKey) << "Alt+Down moved an item";
        EXPECT_EQ(recorder.Count(LB_INSERTSTRING) + recorder.Count(LB_DELETESTRING), 0) << "the control edited the list";
        EXPECT_FALSE(list.Captured());
        EXPECT_NE(::GetCapture(), hStyled);
    }
    else
    {
        EXPECT_NE(Data(), beforeKey) << "Alt+Down moved nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, StyleTable, ::testing::Values(
    StyleCase{ "Plain", 0, true, false, NULL },
    StyleCase{ "OwnerDrawnWithStrings", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, true, false, NULL },
    StyleCase{ "Sorted", LBS_SORT, false, false, "LBS_SORT" },
    StyleCase{ "MultipleSelection", LBS_MULTIPLESEL, true, false, NULL },
    StyleCase{ "ExtendedSelection", LBS_EXTENDEDSEL, true, false, NULL },
    // Without strings the items are their data, which the moves carry.
    StyleCase{ "OwnerDrawnWithoutStrings", LBS_OWNERDRAWFIXED, true, false, NULL },
    StyleCase{ "OwnerDrawnVariableWithoutStrings", LBS_OWNERDRAWVARIABLE, true, false, NULL },
    StyleCase{ "NoData", LBS_OWNERDRAWFIXED | LBS_NODATA, false, false, "LBS_NODATA" },
    StyleCase{ "MultiColumn", LBS_MULTICOLUMN, false, false, "LBS_MULTICOLUMN" },
    // The list box keeps the selection model it was made with; the control asks it, not the style.
    StyleCase{ "ExtendedSelectionAfterAttaching", LBS_EXTENDEDSEL, true, true, NULL },
    // Made sorted, its LBS_SORT cleared before attaching: Wine's list box goes on sorting what
    // LB_ADDSTRING adds, but the control inserts with LB_INSERTSTRING, which puts every item where
    // it is told: the drop and the key land where they say.
    StyleCase{ "SortClearedAfterMaking", LBS_SORT, true, false, NULL, LBS_SORT }),
    [](const ::testing::TestParamInfo<StyleCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// More items than LB_ITEMFROMPOINT's 16 bits can name

class LongList : public ListFixture
{
protected:
    static constexpr int kItems = 70000;

    void SetUp() override
    {
        Open(0);
        // Straight to the list box class's own procedure, with redraw off: 70,000 trips through
        // the control would cost seconds under Wine.
        WNDCLASSA wc = {};
        ASSERT_TRUE(::GetClassInfoA(NULL, "LISTBOX", &wc));
        ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        ::CallWindowProcA(wc.lpfnWndProc, hList, LB_INITSTORAGE, kItems, kItems * 12);
        char sz[16];
        for (int n = 1; n <= kItems; ++n)
        {
            wsprintfA(sz, "Item %d", n);
            const LRESULT nIndex = ::CallWindowProcA(wc.lpfnWndProc, hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sz));
            ::CallWindowProcA(wc.lpfnWndProc, hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + n);
        }
        ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        ASSERT_EQ(Count(), kItems);
        PumpMessages();
    }

    std::string Text(int nIndex) const
    {
        char sz[32] = "";
        ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(sz));
        return sz;
    }
};

TEST_F(LongList, PickAndDropNameTheItemsUnderThePointer)
{
    for (int nTop : { 69980, 65530 })
    {
        SCOPED_TRACE(nTop);
        SetTopIndex(nTop);
        const int nTopIndex = TopIndex();
        ASSERT_GT(nTopIndex, 65535 - 10);
        const int nFrom = nTopIndex + 6;
        const int nOnto = nTopIndex + 2;
        const std::string strFrom = Text(nFrom);
        const std::string strOnto = Text(nOnto);
        Down(OnItem(nFrom));
        EXPECT_EQ(dlg.m_wndList.DragIndex(), nFrom);
        Move(OnItem(nFrom));
        Move(OnItem(nOnto));
        EXPECT_EQ(dlg.m_wndList.DropIndex(), nOnto);
        Up(OnItem(nOnto));
        EXPECT_EQ(Text(nOnto), strFrom);
        EXPECT_EQ(Text(nOnto + 1), strOnto);
        EXPECT_EQ(CurSel(), nOnto);
        EXPECT_EQ(Count(), kItems);
    }
}

// ---------------------------------------------------------------------------------------------
// The parent's own item data

// A list box tells its parent of every deleted item that carries data (WM_DELETEITEM), and
// parents that own what the data points to free it there. A move deletes the original after its
// copy has gone in: the parent must not hear of the moved item's data as deleted.
TEST_F(ListFixture, AMoveTellsTheParentOfNoDeletedData)
{
    std::vector<DWORD_PTR> deleted;
    MessageRecorder parent;
    parent.Install(dlg.m_hWnd);
    parent.filter = [&deleted](UINT nMsg, WPARAM, LPARAM lParam, LRESULT*) {
        if (nMsg == WM_DELETEITEM)
            deleted.push_back(reinterpret_cast<const DELETEITEMSTRUCT*>(lParam)->itemData);
        return false;
    };

    Down(OnItem(2));
    Move(OnItem(2));
    Move(OnItem(6));
    Up(OnItem(6));
    ::SendMessageA(hList, LB_SETCURSEL, 4, 0);
    ::SendMessageA(hList, WM_SYSKEYDOWN, VK_DOWN, 0x21480001);
    PumpMessages();
    parent.Remove();

    for (DWORD_PTR dwData : deleted)
        EXPECT_EQ(dwData, 0u) << "the parent heard of the data of a moved item as deleted";
    std::vector<int> expected = Identity(50);
    expected.erase(expected.begin() + 2);
    expected.insert(expected.begin() + 5, 3);
    std::swap(expected[4], expected[5]);
    EXPECT_EQ(Order(), expected);
}

// ---------------------------------------------------------------------------------------------
// Items of different heights

// A list whose items differ in height (LBS_OWNERDRAWVARIABLE with strings), measured by its
// parent: the first item 4 pixels high, every other one 40.
class VariableHeightList : public ListFixture
{
protected:
    static constexpr int kId = 2001;

    void SetUp() override
    {
        ListFixture::SetUp();
        ::ShowWindow(hList, SW_HIDE);
        parent.Install(dlg.m_hWnd);
        parent.filter = [](UINT nMsg, WPARAM, LPARAM lParam, LRESULT* plResult) {
            MEASUREITEMSTRUCT* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (nMsg != WM_MEASUREITEM || pMeasure->CtlType != ODT_LISTBOX || pMeasure->CtlID != kId)
                return false;
            pMeasure->itemHeight = pMeasure->itemID == 0 ? 4 : 40;
            *plResult = TRUE;
            return true;
        };
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                              LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS;
        hVariable = ::CreateWindowExA(0, "LISTBOX", "", dwStyle, 10, 10, 300, 200, dlg.m_hWnd,
                                      reinterpret_cast<HMENU>(kId), ::GetModuleHandleA(NULL), NULL);
        ASSERT_NE(hVariable, static_cast<HWND>(NULL));
        for (int n = 1; n <= 30; ++n)
            ::SendMessageA(hVariable, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemName(n).c_str()));
        ASSERT_EQ(Height(0), 4);
        ASSERT_EQ(Height(1), 40);
        ASSERT_TRUE(list.SubclassWindow(hVariable));
        ::UpdateWindow(hVariable);
        PumpMessages();
    }

    void TearDown() override
    {
        if (::IsWindow(hVariable))
            ::DestroyWindow(hVariable);
        parent.Remove();
        ListFixture::TearDown();
    }

    int Height(int nIndex) const
    {
        return static_cast<int>(::SendMessageA(hVariable, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex), 0));
    }
    int Top() const { return static_cast<int>(::SendMessageA(hVariable, LB_GETTOPINDEX, 0, 0)); }
    int Sel() const { return static_cast<int>(::SendMessageA(hVariable, LB_GETCURSEL, 0, 0)); }
    std::string Text(int nIndex) const
    {
        char sz[32] = "";
        ::SendMessageA(hVariable, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(sz));
        return sz;
    }
    RECT ClientRect() const
    {
        RECT rect;
        ::GetClientRect(hVariable, &rect);
        return rect;
    }

    MessageRecorder parent;
    HWND hVariable = NULL;
    CInspectableListBox list;
};

// Alt+Down and Alt+Up keep the moved item in view, measured by the items' own heights, and
// scroll no further than that takes.
TEST_F(VariableHeightList, TheKeyboardMoveKeepsTheItemInView)
{
    const RECT rectClient = ClientRect();
    ::SetFocus(hVariable);
    ::SendMessageA(hVariable, LB_SETCURSEL, 2, 0);
    PumpMessages();
    const std::string strMoved = Text(2);
    for (const int nDirection : { +1, -1 })
    {
        for (int n = 0; n < 10; ++n)
        {
            const int nFrom = Sel();
            SCOPED_TRACE(nFrom);
            const int nTopBefore = Top();
            ::SendMessageA(hVariable, WM_SYSKEYDOWN, nDirection > 0 ? VK_DOWN : VK_UP, 0x20000001);
            PumpMessages();
            ASSERT_EQ(Sel(), nFrom + nDirection);
            EXPECT_EQ(Text(Sel()), strMoved);
            const RECT rectItem = ItemRect(hVariable, Sel());
            EXPECT_GE(rectItem.top, 0);
            EXPECT_LE(rectItem.bottom, rectClient.bottom);
            // Scrolled down, the item stands on the last row that shows it whole.
            if (nDirection > 0 && Top() != nTopBefore)
            {
                EXPECT_GT(rectItem.bottom + Height(Top() - 1), rectClient.bottom);
            }
        }
    }
    EXPECT_EQ(Sel(), 2);
    EXPECT_EQ(Height(0), 4);
}

// Auto-scroll bands measured in the heights of the items that would scroll into view next: half
// a tall item beyond the edge is band 0, however short the first item is.
struct VariableBandCase
{
    const char* name;
    int nTop;        // the list scrolled to this top index
    int nSide;       // +1 below, -1 above
    int nDistance;   // pixels beyond the edge; 1: the first row outside
    int nPeriod;     // the scroll timer's period
};

TEST_F(VariableHeightList, AutoScrollBandsAreMeasuredInTheItemsBeyondTheEdge)
{
    const VariableBandCase cases[] = {
        { "half a tall item below", 0, +1, 20, 250 },
        { "just short of a tall item below", 0, +1, 39, 250 },
        { "a tall item below", 0, +1, 40, 125 },
        { "two and a half below", 0, +1, 100, 83 },
        { "half a tall item above", 5, -1, 20, 250 },
        { "one and a half above", 5, -1, 60, 125 },
    };
    const RECT rectClient = ClientRect();
    for (const VariableBandCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::SendMessageA(hVariable, LB_SETTOPINDEX, static_cast<WPARAM>(c.nTop), 0);
        PumpMessages();
        ASSERT_EQ(Top(), c.nTop);
        const POINT ptPress = PointInItem(hVariable, c.nTop + 1);
        SendMouse(hVariable, WM_LBUTTONDOWN, MK_LBUTTON, ptPress);
        PumpMessages();
        SendMouse(hVariable, WM_MOUSEMOVE, MK_LBUTTON, PastDragThreshold(ptPress));
        PumpMessages();
        ASSERT_TRUE(list.Captured());
        const POINT ptBeyond = { 30, c.nSide > 0 ? rectClient.bottom - 1 + c.nDistance : -c.nDistance };
        SendMouse(hVariable, WM_MOUSEMOVE, MK_LBUTTON, ptBeyond);
        EXPECT_EQ(list.ScrollInterval(), c.nPeriod);
        SendMouse(hVariable, WM_LBUTTONUP, 0, POINT{ rectClient.right + 40, 10 });
        PumpMessages();
        EXPECT_EQ(list.ScrollInterval(), 0);
    }
}

// ---------------------------------------------------------------------------------------------
// A modal loop during a press

namespace
{
    const char kBoxTitle[] = "Marlowick host test box";

    // Closes the test's message box from inside its own loop.
    void CALLBACK CloseTheBox(HWND, UINT, UINT_PTR idEvent, DWORD)
    {
        const HWND hBox = ::FindWindowA(NULL, kBoxTitle);
        if (hBox == NULL)
            return;
        ::KillTimer(NULL, idEvent);
        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    }
}

// A parent whose LBN_DBLCLK handler opens a message box, while the button comes up during it:
// the box's loop takes the button-up, and the press's pick ends with it. Alt+Down moves the
// item at once, without another click.
TEST_F(ListFixture, APickEndsWithItsButtonInAModalLoopOfTheParent)
{
    ::SetFocus(hList);
    Down(OnItem(2));
    Up(OnItem(2));
    const POINT pt = OnItem(2);
    int nBoxes = 0;
    dlg.onCommand = [&](WPARAM wParam, LPARAM) {
        if (LOWORD(wParam) != IDC_ITEM_LIST || HIWORD(wParam) != LBN_DBLCLK)
            return;
        ++nBoxes;
        ::PostMessageA(hList, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        ::SetTimer(NULL, 0, 50, &CloseTheBox);
        ::MessageBoxA(dlg.m_hWnd, "A double-click", kBoxTitle, MB_OK);
        // The handler gives the list its focus back, as a dialog does when the box goes.
        ::SetFocus(hList);
    };
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
    dlg.onCommand = nullptr;
    ASSERT_EQ(nBoxes, 1) << "no LBN_DBLCLK";
    ASSERT_EQ(::GetFocus(), hList);

    EXPECT_EQ(dlg.m_wndList.DragIndex(), -1) << "a pick outlived its button";
    EXPECT_NE(::GetCapture(), hList);
    ::SendMessageA(hList, WM_SYSKEYDOWN, VK_DOWN, 0x21480001);
    PumpMessages();
    std::vector<int> expected = Identity(50);
    std::swap(expected[2], expected[3]);
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(CurSel(), 3);
    // A move of the pointer afterwards, as if the button were held, starts no drag.
    Move(OnItem(8));
    EXPECT_FALSE(dlg.m_wndList.Captured());
    Up(OnItem(8));
    EXPECT_EQ(Order(), expected);
}

// ---------------------------------------------------------------------------------------------
// The window minimised or hidden during a drag

enum class OutOfSight { Minimise, MinimiseFromAnotherThread, HideDialog, HideList };

struct SightCase
{
    const char* name;
    OutOfSight how;
    bool bScrolling;   // the drag is beyond the bottom edge, the list scrolling
};

static void PrintTo(const SightCase& c, std::ostream* os) { *os << c.name; }

class DragOutOfSight : public ListFixture, public ::testing::WithParamInterface<SightCase>
{
protected:
    static DWORD WINAPI MinimiseNoActivate(LPVOID pDialog)
    {
        ::ShowWindow(static_cast<HWND>(pDialog), SW_SHOWMINNOACTIVE);
        return 0;
    }

    void GoOutOfSight(OutOfSight how)
    {
        switch (how)
        {
        case OutOfSight::Minimise:
            ::ShowWindow(dlg.m_hWnd, SW_MINIMIZE);
            break;
        case OutOfSight::MinimiseFromAnotherThread:
        {
            // Another thread's call is carried out in this one, inside its message loop.
            const HANDLE hThread = ::CreateThread(NULL, 0, &MinimiseNoActivate, dlg.m_hWnd, 0, NULL);
            ASSERT_NE(hThread, static_cast<HANDLE>(NULL));
            PumpUntil([&] { return ::WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0; }, 5000);
            ::CloseHandle(hThread);
            break;
        }
        case OutOfSight::HideDialog:
            ::ShowWindow(dlg.m_hWnd, SW_HIDE);
            break;
        case OutOfSight::HideList:
            ::ShowWindow(hList, SW_HIDE);
            break;
        }
        PumpMessages(50);
    }
};

TEST_P(DragOutOfSight, EndsTheDragAsLosingTheFocusDoes)
{
    const SightCase& c = GetParam();
    ::SetFocus(hList);
    PumpMessages();
    const RECT rect = Client();
    Down(OnItem(3));
    Move(OnItem(3));
    Move(c.bScrolling ? POINT{ 30, rect.bottom + 5 } : OnItem(7));
    ASSERT_TRUE(dlg.m_wndList.Captured());
    ASSERT_EQ(dlg.m_wndList.ScrollInterval() != 0, c.bScrolling);

    GoOutOfSight(c.how);
    EXPECT_NE(::GetCapture(), hList) << "the drag kept the capture out of sight";
    EXPECT_FALSE(dlg.m_wndList.Captured());
    EXPECT_EQ(dlg.m_wndList.DragIndex(), -1);
    EXPECT_EQ(dlg.m_wndList.ScrollInterval(), 0);
    const int nTop = TopIndex();
    PumpMessages(300);
    EXPECT_EQ(TopIndex(), nTop) << "the list went on scrolling out of sight";

    // Back in sight: no marker, nothing moved, and the release that comes later does nothing.
    ::ShowWindow(hList, SW_SHOW);
    ::ShowWindow(dlg.m_hWnd, SW_RESTORE);
    ::ShowWindow(dlg.m_hWnd, SW_SHOW);
    ::SetForegroundWindow(dlg.m_hWnd);
    PumpMessages(50);
    EXPECT_EQ(DifferencesAtRest(hList, dlg.recorder), "") << "a marker left behind";
    Move(OnItem(5));
    Up(OnItem(5));
    EXPECT_EQ(Order(), Identity(50));
    EXPECT_NE(::GetCapture(), hList);
    EXPECT_FALSE(dlg.m_wndList.Captured());
}

INSTANTIATE_TEST_SUITE_P(Windows, DragOutOfSight, ::testing::Values(
    SightCase{ "Minimise", OutOfSight::Minimise, false },
    SightCase{ "MinimiseScrolling", OutOfSight::Minimise, true },
    SightCase{ "MinimiseFromAnotherThread", OutOfSight::MinimiseFromAnotherThread, false },
    SightCase{ "HideDialog", OutOfSight::HideDialog, false },
    SightCase{ "HideList", OutOfSight::HideList, false },
    SightCase{ "HideListScrolling", OutOfSight::HideList, true }),
    [](const ::testing::TestParamInfo<SightCase>& p) { return std::string(p.param.name); });

// The watch of the top-level window during a drag stacks with a procedure that another part of
// the program sets over the dialog meanwhile: that one goes on seeing the dialog's messages after
// the drag, later drags are still ended by minimising, and once it is taken out again the
// dialog's chain is as it was before any drag.
namespace
{
    WNDPROC g_pfnBelowCounter = NULL;
    int g_nCounted = 0;

    LRESULT CALLBACK CountingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        ++g_nCounted;
        return ::CallWindowProcA(g_pfnBelowCounter, hWnd, nMsg, wParam, lParam);
    }
}

class TopLevelChain : public ListFixture
{
protected:
    void StartDrag()
    {
        ::SetFocus(hList);
        PumpMessages();
        Down(OnItem(3));
        Move(OnItem(3));
        Move(OnItem(7));
        ASSERT_TRUE(dlg.m_wndList.Captured());
    }

    // A drag minimised away ends, with nothing moved; the dialog comes back.
    void MinimisedDragEnds(const char* pszWhen)
    {
        const std::vector<int> before = Order();
        StartDrag();
        ::ShowWindow(dlg.m_hWnd, SW_MINIMIZE);
        PumpMessages(50);
        EXPECT_FALSE(dlg.m_wndList.Captured()) << pszWhen;
        EXPECT_NE(::GetCapture(), hList) << pszWhen;
        ::ShowWindow(dlg.m_hWnd, SW_RESTORE);
        ::SetForegroundWindow(dlg.m_hWnd);
        PumpMessages(50);
        Up(OnItem(7));
        EXPECT_EQ(Order(), before) << pszWhen;
    }

    std::string Title() const
    {
        char szTitle[64] = "";
        ::GetWindowTextA(dlg.m_hWnd, szTitle, sizeof(szTitle));
        return szTitle;
    }
};

TEST_F(TopLevelChain, AProcedureSetOverTheWatchKeepsItsPlace)
{
    const LONG_PTR lBefore = ::GetWindowLongPtrA(dlg.m_hWnd, GWLP_WNDPROC);
    const std::string strTitle = Title();
    ASSERT_FALSE(strTitle.empty());

    StartDrag();
    g_pfnBelowCounter = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(dlg.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
    Up(OnItem(7));
    EXPECT_FALSE(dlg.m_wndList.Captured());
    std::vector<int> order = Order();
    EXPECT_NE(order, Identity(50)) << "the drop under the counter moved nothing";
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, Identity(50));

    // The drag is over: the counter is still on top and everything it passes on reaches the dialog.
    EXPECT_EQ(::GetWindowLongPtrA(dlg.m_hWnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&CountingProc));
    g_nCounted = 0;
    EXPECT_EQ(Title(), strTitle);
    EXPECT_GT(g_nCounted, 0);

    MinimisedDragEnds("under the counter");

    // The counter goes; a drag watches again and gives the dialog its own procedure back.
    ::SetWindowLongPtrA(dlg.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnBelowCounter));
    g_nCounted = 0;
    EXPECT_EQ(Title(), strTitle);
    EXPECT_EQ(g_nCounted, 0);
    MinimisedDragEnds("after the counter went");
    EXPECT_EQ(::GetWindowLongPtrA(dlg.m_hWnd, GWLP_WNDPROC), lBefore) << "the dialog's chain is not as before";
}

// ---------------------------------------------------------------------------------------------
// An owner-drawn list's parent that acts while the control moves an item

enum class OwnerDrawnAt { MeasureItem, DeleteItem };
// Quirk: Wine's own list box does not survive its parent destroying it inside the WM_MEASUREITEM
// of an insertion or the WM_DELETEITEM of a deletion (a page fault in the list box, with no
// control attached): the parent here frees the control and leaves the list.
enum class OwnerDrawnAct { FreeControl };

struct OwnerDrawnCase
{
    const char* name;
    bool bKey;            // Alt+Down; otherwise a drop
    OwnerDrawnAt at;      // the message to the parent whose handling acts
    OwnerDrawnAct act;
};

static void PrintTo(const OwnerDrawnCase& c, std::ostream* os) { *os << c.name; }

class OwnerDrawnParent : public ListFixture, public ::testing::WithParamInterface<OwnerDrawnCase>
{
protected:
    void SetUp() override
    {
        ListFixture::SetUp();
        ::ShowWindow(hList, SW_HIDE);
        // Variable heights: the list box measures every item it inserts.
        hOwner = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY |
                                   LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS,
                                   10, 10, 300, 200, dlg.m_hWnd, reinterpret_cast<HMENU>(2000),
                                   ::GetModuleHandleA(NULL), NULL);
        ASSERT_NE(hOwner, static_cast<HWND>(NULL));
        parent.Install(dlg.m_hWnd);
        parent.filter = [this](UINT nMsg, WPARAM, LPARAM lParam, LRESULT* pResult) {
            if (nMsg == WM_MEASUREITEM)
            {
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
                Act(OwnerDrawnAt::MeasureItem);
                *pResult = TRUE;
                return true;
            }
            if (nMsg == WM_DELETEITEM)
                Act(OwnerDrawnAt::DeleteItem);
            return false;
        };
        for (int n = 1; n <= 20; ++n)
            ::SendMessageA(hOwner, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ItemName(n).c_str()));
        recorder.Install(hOwner);
        pList = CSelfDeletingListBox::Create();
        ASSERT_TRUE(pList->SubclassWindow(hOwner));
        ::SetFocus(hOwner);
        ::UpdateWindow(hOwner);
        PumpMessages();
    }

    void TearDown() override
    {
        parent.Remove();
        if (::IsWindow(hOwner))
            ::DestroyWindow(hOwner);
        ListFixture::TearDown();
    }

    void Act(OwnerDrawnAt at)
    {
        const OwnerDrawnCase& c = GetParam();
        if (!bArmed || at != c.at)
            return;
        bArmed = false;
        ++nActed;
        // As a parent that lets go of a control it allocated and deletes it.
        pList->UnsubclassWindow();
        pList->End();
    }

    void Mouse(UINT nMsg, UINT nFlags, POINT pt)
    {
        SendMouse(hOwner, nMsg, nFlags, pt);
        PumpMessages();
    }

    HWND hOwner = NULL;
    CSelfDeletingListBox* pList = NULL;
    MessageRecorder parent;
    MessageRecorder recorder;
    bool bArmed = false;
    int nActed = 0;
};

TEST_P(OwnerDrawnParent, AParentThatFreesTheControlDuringAMoveLeavesTheListWhole)
{
    const OwnerDrawnCase& c = GetParam();
    std::vector<std::string> expected = ReadTexts(hOwner);
    if (c.bKey)
    {
        ::SendMessageA(hOwner, LB_SETCURSEL, 4, 0);
        bArmed = true;
        ::SendMessageA(hOwner, WM_SYSKEYDOWN, VK_DOWN, 0x21480001);
    }
    else
    {
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hOwner, 2));
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hOwner, 2));
        Mouse(WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hOwner, 6));
        ASSERT_TRUE(pList->Captured());
        bArmed = true;
        SendMouse(hOwner, WM_LBUTTONUP, 0, PointInItem(hOwner, 6));
    }
    bArmed = false;
    PumpMessages(300);
    ASSERT_EQ(nActed, 1) << "the parent's handler never acted";

    // The control wrote nothing to its freed memory after; the list it left is a plain list box
    // with the move finished: each item once, redraw back on, no capture, no timer.
    EXPECT_TRUE(CSelfDeletingListBox::Ended());
    EXPECT_TRUE(CSelfDeletingListBox::EndedUntouched()) << "the control wrote to its freed object";
    ASSERT_TRUE(::IsWindow(hOwner));
    if (c.bKey)
        std::swap(expected[4], expected[5]);
    else
        expected = { "Item 1", "Item 2", "Item 4", "Item 5", "Item 6", "Item 3", "Item 7", "Item 8", "Item 9",
                     "Item 10", "Item 11", "Item 12", "Item 13", "Item 14", "Item 15", "Item 16", "Item 17",
                     "Item 18", "Item 19", "Item 20" };
    EXPECT_EQ(ReadTexts(hOwner), expected);
    EXPECT_EQ(::SendMessageA(hOwner, LB_GETCURSEL, 0, 0), 5);
    EXPECT_TRUE(::IsWindowVisible(hOwner)) << "the list was left with its redraw off";
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
    recorder.Clear();
    PumpMessages(300);
    EXPECT_EQ(recorder.Count(WM_TIMER), 0) << "a timer ticked after the move";
    // The dialog and its other list go on as before.
    ::ShowWindow(hList, SW_SHOW);
    ::SetFocus(hList);
    ::SendMessageA(hList, LB_SETCURSEL, 5, 0);
    ::SendMessageA(hList, WM_SYSKEYDOWN, VK_DOWN, 0x21480001);
    PumpMessages();
    std::vector<int> order = Identity(50);
    std::swap(order[5], order[6]);
    EXPECT_EQ(Order(), order);
}

INSTANTIATE_TEST_SUITE_P(Handlers, OwnerDrawnParent, ::testing::Values(
    OwnerDrawnCase{ "DropMeasureFreeControl", false, OwnerDrawnAt::MeasureItem, OwnerDrawnAct::FreeControl },
    OwnerDrawnCase{ "DropDeleteFreeControl", false, OwnerDrawnAt::DeleteItem, OwnerDrawnAct::FreeControl },
    OwnerDrawnCase{ "KeyMeasureFreeControl", true, OwnerDrawnAt::MeasureItem, OwnerDrawnAct::FreeControl },
    OwnerDrawnCase{ "KeyDeleteFreeControl", true, OwnerDrawnAt::DeleteItem, OwnerDrawnAct::FreeControl }),
    [](const ::testing::TestParamInfo<OwnerDrawnCase>& p) { return std::string(p.param.name); });
