// One gesture, one state: hosts that act inside the control's call-outs while a press or a drag
// is under way, and what the control may still do with what it holds afterwards. A partner's
// parent that edits the source, frees the partner or destroys its window when it is asked at a
// release; a partner edited under a hover; refills during a held press; a list the platform's
// drag list drags too; a repaint at the end of a drag that ends the list; more top-level windows
// than a drag ever watched at once; the list box's own tracking on a disabled list. Where the
// platform's list box alone sets the standard, a plain list box beside the control's gets the
// same input and the two must end the same.
//
// The cases that may crash the process run in a process of their own (support/isolated.h), and
// come last.
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "gesture_test_resource.h"
#include "isolated.h"
#include "notifyrecord.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace testing_support
{
    // An item as gtest prints it: its text and data.
    static void PrintTo(const ListItem& item, std::ostream* os) { *os << item.text << " (" << item.data << ")"; }
}

namespace
{
    // A control on the heap, as a dialog that makes its lists at run time has it. Its memory is
    // never given back: deleted, it is filled with a pattern, so that any later use of the object
    // reads 0xCDCDCDCD as its table of virtual functions and faults at once, on every run.
    class CHeapListBox : public CInspectableListBox
    {
    public:
        static void* operator new(size_t nSize) { return ::operator new(nSize); }
        static void operator delete(void* p, size_t nSize)
        {
            std::memset(p, 0xCD, nSize);
            Graveyard().push_back(p);
        }

    private:
        static std::vector<void*>& Graveyard()
        {
            static std::vector<void*> blocks;
            return blocks;
        }
    };

    const UINT g_nDragListMessage = ::RegisterWindowMessage(DRAGLISTMSGSTRING);

    // A dialog of two lists that records what reaches it: the control's notifications (with its
    // own model of the lists, NotifyRecord), every WM_COMMAND with the sender's selection at
    // that moment, and the platform drag list's messages; the test's own handlers act inside
    // them. Owner-drawn items it draws itself.
    class CGestureDlg : public CDialog, public NotifyRecord
    {
    public:
        explicit CGestureDlg(UINT nIDTemplate) : CDialog(nIDTemplate) {}

        std::vector<Command> commands;
        std::function<void(WPARAM, LPARAM)> onCommand;
        // Inside the parent's part of a list's paint: WM_CTLCOLORLISTBOX, WM_DRAWITEM.
        std::function<void(HWND)> onListPaint;
        // The platform drag list's notifications, in order, and the answer to them.
        std::vector<UINT> dragListCodes;
        std::function<LRESULT(const DRAGLISTINFO&)> onDragList;

    protected:
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            const HWND hFrom = reinterpret_cast<HWND>(lParam);
            const int nCurSel = hFrom != NULL ? static_cast<int>(::SendMessage(hFrom, LB_GETCURSEL, 0, 0)) : LB_ERR;
            commands.push_back(Command{ wParam, lParam, nCurSel });
            if (HIWORD(wParam) == LBN_SELCHANGE)
                OnSelChange(hFrom);
            if (onCommand)
                onCommand(wParam, lParam);
            return CDialog::OnCommand(wParam, lParam);
        }

        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            LRESULT lResult = 0;
            if (message == WM_NOTIFY && HandleNotify(lParam, lResult))
                return lResult;
            if (message == WM_CTLCOLORLISTBOX && onListPaint)
                onListPaint(reinterpret_cast<HWND>(lParam));
            if (message == WM_DRAWITEM)
            {
                const DRAWITEMSTRUCT& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                if (dis.CtlType == ODT_LISTBOX)
                {
                    DrawListItem(dis);
                    if (onListPaint)
                        onListPaint(dis.hwndItem);
                    return TRUE;
                }
            }
            if (message == g_nDragListMessage && g_nDragListMessage != 0)
            {
                const DRAGLISTINFO& info = *reinterpret_cast<const DRAGLISTINFO*>(lParam);
                dragListCodes.push_back(info.uNotification);
                if (onDragList)
                    return onDragList(info);
                return info.uNotification == DL_DRAGGING ? DL_MOVECURSOR : TRUE;
            }
            return CDialog::WindowProc(message, wParam, lParam);
        }

    private:
        static void DrawListItem(const DRAWITEMSTRUCT& dis)
        {
            if (dis.itemID == static_cast<UINT>(-1))
                return;
            const bool bSelected = (dis.itemState & ODS_SELECTED) != 0;
            ::FillRect(dis.hDC, &dis.rcItem, ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            TCHAR sz[64] = _T("");
            if (::SendMessage(dis.hwndItem, LB_GETTEXTLEN, dis.itemID, 0) < static_cast<LRESULT>(_countof(sz)))
                ::SendMessage(dis.hwndItem, LB_GETTEXT, dis.itemID, reinterpret_cast<LPARAM>(sz));
            ::SetBkMode(dis.hDC, TRANSPARENT);
            ::SetTextColor(dis.hDC, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT rect = dis.rcItem;
            ::DrawText(dis.hDC, sz, -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    };

    // Items "<prefix><n>", n from 1, with item data nDataBase + n.
    void Fill(HWND hList, const char* pszPrefix, int nItems, int nDataBase)
    {
        for (int n = 1; n <= nItems; ++n)
        {
            const std::string strText = pszPrefix + std::to_string(n);
            const int nIndex = static_cast<int>(::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strText.c_str())));
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(nDataBase) + n);
        }
    }

    void Refill(HWND hList, const char* pszPrefix, int nItems, int nDataBase)
    {
        ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
        Fill(hList, pszPrefix, nItems, nDataBase);
    }

    std::string Describe(const std::vector<ListItem>& items)
    {
        std::string str;
        for (const ListItem& item : items)
            str += (str.empty() ? "" : " ") + item.text;
        return "[" + str + "]";
    }

    int IndexOf(const std::vector<ListItem>& items, const ListItem& item)
    {
        const auto it = std::find(items.begin(), items.end(), item);
        return it == items.end() ? -1 : static_cast<int>(it - items.begin());
    }

    int IndexOfText(HWND hList, const char* pszText)
    {
        return static_cast<int>(::SendMessageA(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(pszText)));
    }

    POINT Offset(POINT pt, int dx, int dy) { return POINT{ pt.x + dx, pt.y + dy }; }


    // Every DDLN_BEGINDRAG of a list (the parents here allow every drag) is followed by exactly
    // one piece of news from it (DDLN_MOVED, DDLN_TAKEN from the partner then DDLN_GIVEN, or
    // DDLN_DRAGCANCELLED), and no news comes without one. "" if so; otherwise what broke it.
    std::string NewsAfterEachDrag(const std::vector<Event>& events, HWND hList)
    {
        std::ostringstream os;
        bool bOpen = false;
        bool bTaken = false;
        for (size_t i = 0; i < events.size(); ++i)
        {
            const Event& e = events[i];
            const bool bMine = e.hwndFrom == hList;
            if (e.nCode == DDLN_BEGINDRAG && bMine)
            {
                if (bOpen)
                    os << "event " << i << ": a drag began while the one before it had had no news; ";
                bOpen = true;
                bTaken = false;
            }
            else if (e.nCode == DDLN_TAKEN && e.nm.hwndSource == hList && !bMine)
            {
                if (!bOpen || bTaken)
                    os << "event " << i << ": DDLN_TAKEN without a drag under way; ";
                bTaken = true;
            }
            else if (bMine && (e.nCode == DDLN_MOVED || e.nCode == DDLN_GIVEN || e.nCode == DDLN_DRAGCANCELLED))
            {
                if (!bOpen)
                    os << "event " << i << ": news (code 0x" << std::hex << e.nCode << std::dec << ") without a drag under way; ";
                if (e.nCode == DDLN_GIVEN && !bTaken)
                    os << "event " << i << ": DDLN_GIVEN without DDLN_TAKEN; ";
                bOpen = false;
                bTaken = false;
            }
        }
        if (bOpen)
            os << "the last allowed drag ended without news";
        return os.str();
    }
}

// A dialog of two lists, the left one (and the right one, if asked) with the control attached to
// it on the heap, partners if asked. Created modeless; the tests pump the queue.
class GestureFixture : public ::testing::Test
{
protected:
    struct Options
    {
        UINT nTemplate = IDD_GESTURE_PAIR;
        bool bRightControl = true;
        bool bPartners = true;
        int nLeftItems = 8;
        int nRightItems = 5;
        // Runs on the left list box before the control attaches to it, and after.
        std::function<void(HWND)> beforeAttach;
        std::function<void(HWND)> afterAttach;
    };

    void TearDown() override
    {
        if (bRealInput)
            RealButton(MOUSEEVENTF_LEFTUP, 0);
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        delete pLeft;
        delete pRight;
        pLeft = nullptr;
        pRight = nullptr;
        if (dlg && dlg->m_hWnd != NULL)
            dlg->DestroyWindow();
        dlg.reset();
        PumpMessages();
    }

    void Open(const Options& options)
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        dlg.reset(new CGestureDlg(options.nTemplate));
        ASSERT_TRUE(dlg->Create(options.nTemplate));
        hLeft = ::GetDlgItem(dlg->m_hWnd, IDC_GESTURE_LEFT);
        hRight = ::GetDlgItem(dlg->m_hWnd, IDC_GESTURE_RIGHT);
        if (options.beforeAttach)
            options.beforeAttach(hLeft);
        pLeft = new CHeapListBox;
        ASSERT_TRUE(pLeft->SubclassDlgItem(IDC_GESTURE_LEFT, dlg.get()));
        if (options.bRightControl)
        {
            pRight = new CHeapListBox;
            ASSERT_TRUE(pRight->SubclassDlgItem(IDC_GESTURE_RIGHT, dlg.get()));
            if (options.bPartners)
            {
                ASSERT_TRUE(pLeft->AddPartner(*pRight));
            }
        }
        if (options.afterAttach)
            options.afterAttach(hLeft);
        Fill(hLeft, "A", options.nLeftItems, 1000);
        Fill(hRight, "B", options.nRightItems, 2000);
        dlg->Track(hLeft);
        dlg->Track(hRight);
        ::SetForegroundWindow(dlg->m_hWnd);
        ::UpdateWindow(dlg->m_hWnd);
        PumpMessages(50);
        dlg->events.clear();
        dlg->commands.clear();
    }

    // Mouse messages to hTo at a point of hOf's client area, each followed by pumping.
    static void Send(HWND hTo, UINT nMsg, UINT nFlags, HWND hOf, POINT pt) { SendMouseAt(hTo, nMsg, nFlags, hOf, pt); }
    static void Send(HWND hTo, UINT nMsg, UINT nFlags, POINT pt) { SendMouseAt(hTo, nMsg, nFlags, hTo, pt); }

    int CountOf(UINT nCode, HWND hwndFrom = NULL) const
    {
        return static_cast<int>(std::count_if(dlg->events.begin(), dlg->events.end(), [&](const Event& e) {
            return e.nCode == nCode && (hwndFrom == NULL || e.hwndFrom == hwndFrom);
        }));
    }

    // The selections a list announced (LBN_SELCHANGE), each as the list's LB_GETCURSEL then.
    std::vector<int> SelChangesOf(HWND hList) const
    {
        std::vector<int> selections;
        for (const Command& command : dlg->commands)
        {
            if (reinterpret_cast<HWND>(command.lParam) == hList && HIWORD(command.wParam) == LBN_SELCHANGE)
                selections.push_back(command.nCurSel);
        }
        return selections;
    }

    // Nothing of a drag is left in the left list, if it is still there.
    void ExpectLeftAtRest() const
    {
        EXPECT_NE(::GetCapture(), hLeft) << "the left list kept the capture";
        if (pLeft != nullptr && ::IsWindow(hLeft))
        {
            EXPECT_FALSE(pLeft->Captured());
            EXPECT_EQ(pLeft->DragIndex(), -1);
            EXPECT_EQ(pLeft->ScrollInterval(), 0);
        }
    }

    std::unique_ptr<CGestureDlg> dlg;
    CHeapListBox* pLeft = nullptr;
    CHeapListBox* pRight = nullptr;
    HWND hLeft = NULL;
    HWND hRight = NULL;
    bool bRealInput = false;
};

// ---------------------------------------------------------------------------------------------
// A release over a partner, whose parent edits the source when it is asked

// How an item goes to the partner: a drag released over it, or Alt+Right.
enum class Gesture { Release, AltRight };

enum class SourceEdit { DeleteFirst, Refill };

struct SourceEditCase
{
    const char* name;
    SourceEdit edit;
    Gesture gesture;
};

static void PrintTo(const SourceEditCase& c, std::ostream* os) { *os << c.name; }

class ReleaseOverPartner : public GestureFixture, public ::testing::WithParamInterface<SourceEditCase>
{
};

// A3 is dragged within A, then released over B's item 1, where the pointer never went: B's parent
// is asked at the release and edits A. B may get A3 itself, or nothing; never another item. The
// same for Alt+Right with A3 selected.
TEST_P(ReleaseOverPartner, GivesTheDraggedItemOrNothing)
{
    const SourceEditCase& c = GetParam();
    Open(Options());
    const std::vector<ListItem> rightBefore = ReadList(hRight);
    const ListItem dragged = ReadList(hLeft)[2];
    if (c.gesture == Gesture::Release)
    {
        PressAndLeaveDragRect(hLeft, 2);
        Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hLeft, 5));
        ASSERT_TRUE(pLeft->Captured());
    }
    else
    {
        ::SetFocus(hLeft);
        ::SendMessage(hLeft, LB_SETCURSEL, 2, 0);
        PumpMessages();
    }

    bool bAsked = false;
    std::vector<ListItem> leftEdited;
    dlg->onNotify = [&](const NMDRAGLISTBOX& nm) {
        if (bAsked || nm.hdr.code != DDLN_CANDROP || nm.hdr.hwndFrom != hRight)
            return;
        bAsked = true;
        if (c.edit == SourceEdit::DeleteFirst)
            ::SendMessageA(hLeft, LB_DELETESTRING, 0, 0);
        else
            Refill(hLeft, "C", 8, 3000);
        leftEdited = ReadList(hLeft);
    };
    if (c.gesture == Gesture::Release)
        Send(hLeft, WM_LBUTTONUP, 0, hRight, PointInItem(hRight, 1));
    else
        RealKey(VK_RIGHT, true);
    PumpMessages(20);
    ASSERT_TRUE(bAsked) << "the partner's parent was not asked";

    const std::vector<ListItem> left = ReadList(hLeft);
    const std::vector<ListItem> right = ReadList(hRight);
    std::vector<ListItem> rightOwn;
    int nDraggedInRight = 0;
    for (const ListItem& item : right)
    {
        if (item == dragged)
            ++nDraggedInRight;
        else
            rightOwn.push_back(item);
    }
    EXPECT_EQ(Describe(rightOwn), Describe(rightBefore))
        << "B holds " << Describe(right) << ": an item that was not dragged arrived, or one of B's went";
    EXPECT_LE(nDraggedInRight, 1) << Describe(right);
    std::vector<ListItem> leftExpected = leftEdited;
    if (nDraggedInRight == 1 && IndexOf(leftExpected, dragged) >= 0)
        leftExpected.erase(leftExpected.begin() + IndexOf(leftExpected, dragged));
    EXPECT_EQ(Describe(left), Describe(leftExpected)) << "A lost an item or kept a given one";
    EXPECT_EQ(left, leftExpected) << "an item of A lost its data";
    ExpectLeftAtRest();
}

INSTANTIATE_TEST_SUITE_P(Source, ReleaseOverPartner, ::testing::Values(
    SourceEditCase{ "DeleteFirst", SourceEdit::DeleteFirst, Gesture::Release },
    SourceEditCase{ "Refill", SourceEdit::Refill, Gesture::Release },
    SourceEditCase{ "DeleteFirstAltRight", SourceEdit::DeleteFirst, Gesture::AltRight },
    SourceEditCase{ "RefillAltRight", SourceEdit::Refill, Gesture::AltRight }),
    [](const ::testing::TestParamInfo<SourceEditCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// A partner edited under a hover

// The drag hovers in front of B3 (asked, allowed). B's parent inserts X at index 2 and from then
// on refuses the place in front of X. The release at the same point must not put A3 there
// without asking: either the parent is asked about the place the drop goes to, or nothing moves.
TEST_F(GestureFixture, APartnersDropPlaceFollowsItsEdits)
{
    Open(Options());
    const std::vector<ListItem> leftBefore = ReadList(hLeft);
    const ListItem& dragged = leftBefore[2];
    const POINT ptOverB3 = PointInItem(hRight, 2);
    PressAndLeaveDragRect(hLeft, 2);
    Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, hRight, ptOverB3);
    Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, hRight, Offset(ptOverB3, 1, 0));
    ASSERT_TRUE(pLeft->Captured());
    ASSERT_EQ(pRight->DropIndex(), 2) << "the hover is not in front of B3";
    ASSERT_GE(CountOf(DDLN_CANDROP, hRight), 1);

    bool bEdited = false;
    std::vector<int> askedAfterEdit;
    dlg->answer = [&](const NMDRAGLISTBOX& nm) -> LRESULT {
        if (!bEdited || nm.hdr.code != DDLN_CANDROP || nm.hdr.hwndFrom != hRight)
            return 0;
        askedAfterEdit.push_back(nm.iTarget);
        return nm.iTarget == IndexOfText(hRight, "X") ? 1 : 0;
    };
    // A control that asks again as it follows the insertion is heard from here on.
    bEdited = true;
    const int nX = static_cast<int>(::SendMessageA(hRight, LB_INSERTSTRING, 2, reinterpret_cast<LPARAM>("X")));
    ASSERT_EQ(nX, 2);
    ::SendMessageA(hRight, LB_SETITEMDATA, 2, 9999);
    PumpMessages();
    const std::vector<ListItem> rightEdited = ReadList(hRight);

    Send(hLeft, WM_LBUTTONUP, 0, hRight, ptOverB3);
    PumpMessages(20);
    const std::vector<ListItem> right = ReadList(hRight);
    const int nDropped = IndexOf(right, dragged);
    if (nDropped >= 0)
    {
        EXPECT_NE(nDropped + 1, IndexOfText(hRight, "X"))
            << "A3 landed in front of X, a place the parent refuses; B is " << Describe(right)
            << ", the parent was asked " << askedAfterEdit.size() << " time(s) after the edit";
        EXPECT_NE(std::find(askedAfterEdit.begin(), askedAfterEdit.end(), nDropped), askedAfterEdit.end())
            << "A3 landed at " << nDropped << " in " << Describe(right) << " without the parent being asked about it";
        std::vector<ListItem> rightExpected = rightEdited;
        rightExpected.insert(rightExpected.begin() + nDropped, dragged);
        EXPECT_EQ(right, rightExpected);
    }
    else
    {
        EXPECT_EQ(right, rightEdited);
        EXPECT_EQ(ReadList(hLeft), leftBefore);
        EXPECT_EQ(CountOf(DDLN_DRAGCANCELLED, hLeft), 1) << "a drop that did not happen was not told";
    }
    ExpectLeftAtRest();
}

// ---------------------------------------------------------------------------------------------
// Refills during a held press

enum class Input { Sent, Real };

static void PrintTo(Input input, std::ostream* os) { *os << (input == Input::Sent ? "sent messages" : "real input"); }

struct RefillPressCase
{
    const char* name;
    Input input;
};

static void PrintTo(const RefillPressCase& c, std::ostream* os) { *os << c.name; }

class RefillOnDoubleClick : public GestureFixture, public ::testing::WithParamInterface<RefillPressCase>
{
};

// As the system's old file dialog does with its directory list: the parent refills the list in
// LBN_DBLCLK. The second press is kept down and moves 36 px: the press ended with the items it
// was on, so nothing is dragged, whatever lies under the pointer now.
TEST_P(RefillOnDoubleClick, DragsNoItemTheUserNeverPressed)
{
    const RefillPressCase& c = GetParam();
    Options options;
    options.bRightControl = false;
    options.nLeftItems = 12;
    Open(options);
    bool bRefilled = false;
    size_t nEventsAtRefill = 0;
    std::vector<ListItem> refilled;
    dlg->onCommand = [&](WPARAM wParam, LPARAM) {
        if (bRefilled || LOWORD(wParam) != IDC_GESTURE_LEFT || HIWORD(wParam) != LBN_DBLCLK)
            return;
        bRefilled = true;
        Refill(hLeft, "D", 12, 4000);
        refilled = ReadList(hLeft);
        dlg->Track(hLeft);
        nEventsAtRefill = dlg->events.size();
    };
    const POINT pt = PointInItem(hLeft, 2);
    const POINT ptFar = Offset(pt, 0, 36);
    if (c.input == Input::Sent)
    {
        Send(hLeft, WM_LBUTTONDOWN, MK_LBUTTON, pt);
        Send(hLeft, WM_LBUTTONUP, 0, pt);
        Send(hLeft, WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
        Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, Offset(pt, 0, 12));
        Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, ptFar);
        Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, Offset(ptFar, 0, 12));
        Send(hLeft, WM_LBUTTONUP, 0, Offset(ptFar, 0, 12));
    }
    else
    {
        bRealInput = true;
        PointerSettledAt(hLeft, pt);
        RealButton(MOUSEEVENTF_LEFTDOWN, 10);
        RealButton(MOUSEEVENTF_LEFTUP, 10);
        RealButton(MOUSEEVENTF_LEFTDOWN, 30);
        RealPointerTo(hLeft, Offset(pt, 0, 12), 30);
        RealPointerTo(hLeft, ptFar, 30);
        RealPointerTo(hLeft, Offset(ptFar, 0, 12), 50);
        RealButton(MOUSEEVENTF_LEFTUP, 80);
    }
    PumpMessages(20);
    ASSERT_TRUE(bRefilled) << "the double-click was not announced";
    std::ostringstream begun;
    for (size_t i = nEventsAtRefill; i < dlg->events.size(); ++i)
    {
        if (dlg->events[i].nCode == DDLN_BEGINDRAG)
            begun << " item " << dlg->events[i].nm.iItem << " (data " << dlg->events[i].nm.dwItemData << ")";
    }
    EXPECT_EQ(begun.str(), "") << "a drag began after the refill, of an item the user never pressed";
    EXPECT_EQ(NewsAfterEachDrag(dlg->events, hLeft), "");
    EXPECT_EQ(CountOf(DDLN_MOVED), 0);
    EXPECT_EQ(Describe(ReadList(hLeft)), Describe(refilled));
    EXPECT_EQ(ReadList(hLeft), refilled);
    ExpectLeftAtRest();
}

INSTANTIATE_TEST_SUITE_P(Press, RefillOnDoubleClick, ::testing::Values(
    RefillPressCase{ "Sent", Input::Sent },
    RefillPressCase{ "Real", Input::Real }),
    [](const ::testing::TestParamInfo<RefillPressCase>& p) { return std::string(p.param.name); });

enum class Reselect { None, SameIndex };

struct SelChangeRefillCase
{
    const char* name;
    Input input;
    Reselect reselect;   // what the refill selects: nothing, or the index that was selected
    bool bDoubleClick;   // the press after the click comes as the second of a double-click
};

static void PrintTo(const SelChangeRefillCase& c, std::ostream* os) { *os << c.name; }

class RefillOnSelChange : public GestureFixture, public ::testing::WithParamInterface<SelChangeRefillCase>
{
};

// A list of several selections whose parent refills it whenever the selection changes. A click,
// then a press that drags: whatever moves is what the user pressed (or had selected) as the list
// showed it at that press, and the list ends as the parent's model of it (kept from the refills
// and the control's news alone) says.
TEST_P(RefillOnSelChange, MovesOnlyWhatThePressTook)
{
    const SelChangeRefillCase& c = GetParam();
    Options options;
    options.nTemplate = IDD_GESTURE_EXTENDED;
    options.bRightControl = false;
    options.nLeftItems = 12;
    Open(options);
    int nGeneration = 0;
    dlg->onCommand = [&](WPARAM wParam, LPARAM) {
        if (LOWORD(wParam) != IDC_GESTURE_LEFT || HIWORD(wParam) != LBN_SELCHANGE || nGeneration >= 6)
            return;
        const int nCaret = static_cast<int>(::SendMessage(hLeft, LB_GETCARETINDEX, 0, 0));
        ++nGeneration;
        const std::string strPrefix = "G" + std::to_string(nGeneration) + "-";
        Refill(hLeft, strPrefix.c_str(), 12, 10000 * (nGeneration + 1));
        if (c.reselect == Reselect::SameIndex && nCaret >= 0)
            ::SendMessage(hLeft, LB_SETSEL, TRUE, nCaret);
        dlg->Track(hLeft);
    };
    const POINT ptClick = PointInItem(hLeft, 3);
    const POINT ptPress = c.bDoubleClick ? ptClick : PointInItem(hLeft, 6);
    std::vector<DWORD_PTR> pressable;
    auto notePressable = [&] {
        // What the press may take: the item under it, and what is selected, as the list shows them.
        BOOL bOutside = FALSE;
        const LRESULT lItem = ::SendMessage(hLeft, LB_ITEMFROMPOINT, 0, MAKELPARAM(ptPress.x, ptPress.y));
        bOutside = HIWORD(lItem) != 0;
        if (!bOutside)
            pressable.push_back(static_cast<DWORD_PTR>(::SendMessage(hLeft, LB_GETITEMDATA, LOWORD(lItem), 0)));
        const int nCount = static_cast<int>(::SendMessage(hLeft, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i)
        {
            if (::SendMessage(hLeft, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                pressable.push_back(static_cast<DWORD_PTR>(::SendMessage(hLeft, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
        }
    };
    size_t nEventsAtPress = 0;
    const POINT ptFar = Offset(ptPress, 0, 36);
    if (c.input == Input::Sent)
    {
        Send(hLeft, WM_LBUTTONDOWN, MK_LBUTTON, ptClick);
        Send(hLeft, WM_LBUTTONUP, 0, ptClick);
        notePressable();
        nEventsAtPress = dlg->events.size();
        Send(hLeft, c.bDoubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, ptPress);
        Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, Offset(ptPress, 0, 12));
        Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, ptFar);
        Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, Offset(ptFar, 0, 2));
        Send(hLeft, WM_LBUTTONUP, 0, Offset(ptFar, 0, 2));
    }
    else
    {
        bRealInput = true;
        PointerSettledAt(hLeft, ptClick);
        RealButton(MOUSEEVENTF_LEFTDOWN, 10);
        RealButton(MOUSEEVENTF_LEFTUP, 10);
        if (!c.bDoubleClick)
            PointerSettledAt(hLeft, ptPress);
        notePressable();
        nEventsAtPress = dlg->events.size();
        RealButton(MOUSEEVENTF_LEFTDOWN, 30);
        RealPointerTo(hLeft, Offset(ptPress, 0, 12), 30);
        RealPointerTo(hLeft, ptFar, 30);
        RealPointerTo(hLeft, Offset(ptFar, 0, 2), 50);
        RealButton(MOUSEEVENTF_LEFTUP, 80);
    }
    PumpMessages(20);
    ASSERT_GE(nGeneration, 1) << "the click changed no selection";
    std::ostringstream strangers;
    for (size_t i = nEventsAtPress; i < dlg->events.size(); ++i)
    {
        const Event& e = dlg->events[i];
        if (e.nCode != DDLN_BEGINDRAG && e.nCode != DDLN_MOVED)
            continue;
        for (const DWORD_PTR data : e.data)
        {
            if (std::find(pressable.begin(), pressable.end(), data) == pressable.end())
                strangers << (e.nCode == DDLN_MOVED ? " moved " : " dragged ") << data;
        }
    }
    EXPECT_EQ(strangers.str(), "") << "items the press never took";
    EXPECT_EQ(NewsAfterEachDrag(dlg->events, hLeft), "");
    EXPECT_EQ(dlg->model.at(hLeft), DataOf(hLeft)) << "the order after the drag is not what the refills and the drops made: "
                                                   << Describe(ReadList(hLeft));
    ExpectLeftAtRest();
}

INSTANTIATE_TEST_SUITE_P(Press, RefillOnSelChange, ::testing::Values(
    SelChangeRefillCase{ "SentPressElsewhere", Input::Sent, Reselect::None, false },
    SelChangeRefillCase{ "SentDoubleClick", Input::Sent, Reselect::None, true },
    SelChangeRefillCase{ "SentDoubleClickReselected", Input::Sent, Reselect::SameIndex, true },
    SelChangeRefillCase{ "SentPressElsewhereReselected", Input::Sent, Reselect::SameIndex, false },
    SelChangeRefillCase{ "RealPressElsewhere", Input::Real, Reselect::None, false },
    SelChangeRefillCase{ "RealDoubleClick", Input::Real, Reselect::None, true },
    SelChangeRefillCase{ "RealDoubleClickReselected", Input::Real, Reselect::SameIndex, true }),
    [](const ::testing::TestParamInfo<SelChangeRefillCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// A list the platform's drag list drags too

enum class DragEnd { DropInList, ReleaseOutside, Escape };

struct DragListCase
{
    const char* name;
    bool bMadeFirst;    // MakeDragList before the control attaches (its procedure under the control's)
    bool bParentMoves;  // at DL_DROPPED the parent moves the item, as the toolbar's Customize dialog does
    DragEnd end;
};

static void PrintTo(const DragListCase& c, std::ostream* os) { *os << c.name; }

class AlsoADragList : public GestureFixture, public ::testing::WithParamInterface<DragListCase>
{
};

// The parent lets the drag list begin (TRUE to DL_BEGINDRAG), as the toolbar's Customize dialog
// does. The control may refuse such a list, or drag it; either way every drag it allows ends in
// exactly one piece of news, and no item is lost or doubled.
TEST_P(AlsoADragList, EveryAllowedDragEndsInOnePieceOfNews)
{
    const DragListCase& c = GetParam();
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_LISTVIEW_CLASSES };
    ::InitCommonControlsEx(&icc);
    Options options;
    options.bRightControl = false;
    (c.bMadeFirst ? options.beforeAttach : options.afterAttach) = [](HWND hList) { ASSERT_TRUE(::MakeDragList(hList)); };
    Open(options);
    ASSERT_NE(g_nDragListMessage, 0u);
    std::vector<ListItem> before = ReadList(hLeft);
    std::sort(before.begin(), before.end(), [](const ListItem& a, const ListItem& b) { return a.data < b.data; });
    int nDragListFrom = -1;
    dlg->onDragList = [&](const DRAGLISTINFO& info) -> LRESULT {
        switch (info.uNotification)
        {
        case DL_BEGINDRAG:
            nDragListFrom = ::LBItemFromPt(info.hWnd, info.ptCursor, FALSE);
            return TRUE;
        case DL_DRAGGING:
            return DL_MOVECURSOR;
        case DL_DROPPED:
        {
            const int nTo = ::LBItemFromPt(info.hWnd, info.ptCursor, FALSE);
            if (c.bParentMoves && nDragListFrom >= 0 && nTo >= 0 && nTo != nDragListFrom)
            {
                char sz[64] = "";
                ::SendMessageA(info.hWnd, LB_GETTEXT, static_cast<WPARAM>(nDragListFrom), reinterpret_cast<LPARAM>(sz));
                const LRESULT lData = ::SendMessageA(info.hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nDragListFrom), 0);
                ::SendMessageA(info.hWnd, LB_DELETESTRING, static_cast<WPARAM>(nDragListFrom), 0);
                ::SendMessageA(info.hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nTo), reinterpret_cast<LPARAM>(sz));
                ::SendMessageA(info.hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nTo), lData);
                ::SendMessageA(info.hWnd, LB_SETCURSEL, static_cast<WPARAM>(nTo), 0);
                // The parent moved it itself: its model follows.
                dlg->Track(info.hWnd);
            }
            nDragListFrom = -1;
            return 0;
        }
        default:
            return 0;
        }
    };

    // A quick hand: the first move after the press is already over item 5.
    bRealInput = true;
    PointerSettledAt(hLeft, PointInItem(hLeft, 1));
    RealButton(MOUSEEVENTF_LEFTDOWN, 30);
    RealPointerTo(hLeft, PointInItem(hLeft, 5), 30);
    RealPointerTo(hLeft, Offset(PointInItem(hLeft, 5), 1, 0), 50);
    switch (c.end)
    {
    case DragEnd::DropInList:
        break;
    case DragEnd::ReleaseOutside:
    {
        RECT rect;
        ::GetClientRect(hLeft, &rect);
        RealPointerTo(hLeft, POINT{ rect.right + 40, rect.bottom / 2 }, 50);
        break;
    }
    case DragEnd::Escape:
        RealKey(VK_ESCAPE);
        break;
    }
    RealButton(MOUSEEVENTF_LEFTUP, 100);
    PumpMessages(50);

    EXPECT_GE(dlg->dragListCodes.size(), 1u) << "the platform's drag list never took part";
    EXPECT_EQ(NewsAfterEachDrag(dlg->events, hLeft), "")
        << CountOf(DDLN_BEGINDRAG) << " DDLN_BEGINDRAG, " << CountOf(DDLN_MOVED) << " DDLN_MOVED, "
        << CountOf(DDLN_DRAGCANCELLED) << " DDLN_DRAGCANCELLED; drag list codes " << dlg->dragListCodes.size();
    std::vector<ListItem> after = ReadList(hLeft);
    std::sort(after.begin(), after.end(), [](const ListItem& a, const ListItem& b) { return a.data < b.data; });
    EXPECT_EQ(after, before) << "an item was lost or doubled: " << Describe(ReadList(hLeft));
    EXPECT_EQ(dlg->model.at(hLeft), DataOf(hLeft)) << "the list is not what the news told";
    ExpectLeftAtRest();
}

INSTANTIATE_TEST_SUITE_P(Gestures, AlsoADragList, ::testing::Values(
    DragListCase{ "MadeFirstDrop", true, false, DragEnd::DropInList },
    DragListCase{ "MadeFirstOutside", true, false, DragEnd::ReleaseOutside },
    DragListCase{ "MadeFirstEscape", true, false, DragEnd::Escape },
    DragListCase{ "MadeFirstParentMovesDrop", true, true, DragEnd::DropInList },
    DragListCase{ "MadeFirstParentMovesOutside", true, true, DragEnd::ReleaseOutside },
    DragListCase{ "MadeFirstParentMovesEscape", true, true, DragEnd::Escape },
    DragListCase{ "MadeAfterDrop", false, false, DragEnd::DropInList },
    DragListCase{ "MadeAfterOutside", false, false, DragEnd::ReleaseOutside },
    DragListCase{ "MadeAfterEscape", false, false, DragEnd::Escape },
    DragListCase{ "MadeAfterParentMovesDrop", false, true, DragEnd::DropInList }),
    [](const ::testing::TestParamInfo<DragListCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// The plain list box as the standard: the same input to the control's list and to a plain one

class BesidePlainList : public GestureFixture, public ::testing::WithParamInterface<Input>
{
protected:
    void OpenBeside(int nItems)
    {
        Options options;
        options.bRightControl = false;
        options.bPartners = false;
        options.nLeftItems = nItems;
        options.nRightItems = nItems;
        Open(options);
    }
};

// After a double-click whose LBN_DBLCLK refills the list, the list announces the selections the
// plain list box announces, no more.
TEST_P(BesidePlainList, ADoubleClickThatRefillsAnnouncesWhatThePlainListAnnounces)
{
    const Input input = GetParam();
    OpenBeside(8);
    dlg->onCommand = [&](WPARAM wParam, LPARAM lParam) {
        if (HIWORD(wParam) == LBN_DBLCLK)
            Refill(reinterpret_cast<HWND>(lParam), "R", 8, 5000);
    };
    struct Outcome
    {
        std::vector<int> selChanges;
        int nCurSel;
        std::vector<ListItem> items;
    };
    auto doubleClick = [&](HWND hList) {
        dlg->commands.clear();
        const POINT pt = PointInItem(hList, 2);
        if (input == Input::Sent)
        {
            Send(hList, WM_LBUTTONDOWN, MK_LBUTTON, pt);
            Send(hList, WM_LBUTTONUP, 0, pt);
            Send(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, pt);
            Send(hList, WM_LBUTTONUP, 0, pt);
        }
        else
        {
            bRealInput = true;
            PointerSettledAt(hList, pt);
            RealButton(MOUSEEVENTF_LEFTDOWN, 10);
            RealButton(MOUSEEVENTF_LEFTUP, 10);
            RealButton(MOUSEEVENTF_LEFTDOWN, 10);
            RealButton(MOUSEEVENTF_LEFTUP, 50);
        }
        PumpMessages(20);
        return Outcome{ SelChangesOf(hList), static_cast<int>(::SendMessage(hList, LB_GETCURSEL, 0, 0)), ReadList(hList) };
    };
    const Outcome plain = doubleClick(hRight);
    PumpMessages(static_cast<DWORD>(::GetDoubleClickTime()) + 50);
    const Outcome control = doubleClick(hLeft);
    auto describe = [](const std::vector<int>& v) {
        std::string str;
        for (const int n : v)
            str += " " + std::to_string(n);
        return "LBN_SELCHANGE with the selection at" + str;
    };
    EXPECT_EQ(describe(control.selChanges), describe(plain.selChanges));
    EXPECT_EQ(control.nCurSel, plain.nCurSel);
    EXPECT_EQ(Describe(control.items), Describe(plain.items));
    EXPECT_EQ(CountOf(DDLN_MOVED) + CountOf(DDLN_DRAGCANCELLED), 0);
    ExpectLeftAtRest();
}

// The hostile run's sequence on a disabled list: button-downs sent to it anyway (the list box
// takes them), a move far above with its capture held (its own tracking selects), then
// WM_CANCELMODE. The control's list ends as the plain one does: the same selection, the same
// announcements, the same top item, no capture.
struct DisabledTrackCase
{
    const char* name;
    int nTop;        // the list's top item
    int nClicked;    // clicked first, enabled: the selection the parent hears of
    int nPressed;    // pressed twice while disabled
    bool bPastDragRect;   // the pointer leaves the drag rectangle on the pressed item first
};

static void PrintTo(const DisabledTrackCase& c, std::ostream* os) { *os << c.name; }

class DisabledTracking : public GestureFixture, public ::testing::WithParamInterface<DisabledTrackCase>
{
};

TEST_P(DisabledTracking, EndsAsThePlainListBoxEnds)
{
    const DisabledTrackCase& c = GetParam();
    Options options;
    options.bRightControl = false;
    options.bPartners = false;
    options.nLeftItems = 50;
    options.nRightItems = 50;
    Open(options);
    struct Outcome
    {
        int nCurSel;
        int nTop;
        std::vector<int> selChanges;
        bool bCaptured;
        std::vector<ListItem> items;
    };
    auto run = [&](HWND hList) {
        ::SendMessage(hList, LB_SETTOPINDEX, static_cast<WPARAM>(c.nTop), 0);
        ::UpdateWindow(hList);
        PumpMessages();
        const POINT ptClick = PointInItem(hList, c.nClicked);
        Send(hList, WM_LBUTTONDOWN, MK_LBUTTON, ptClick);
        Send(hList, WM_LBUTTONUP, 0, ptClick);
        dlg->commands.clear();
        ::EnableWindow(hList, FALSE);
        PumpMessages();
        const POINT ptPress = PointInItem(hList, c.nPressed);
        Send(hList, WM_LBUTTONDOWN, MK_LBUTTON, ptPress);
        Send(hList, WM_LBUTTONDOWN, MK_LBUTTON, ptPress);
        if (c.bPastDragRect)
            Send(hList, WM_MOUSEMOVE, MK_LBUTTON, Offset(ptPress, ::GetSystemMetrics(SM_CXDRAG) + 1, 0));
        Send(hList, WM_MOUSEMOVE, MK_LBUTTON, POINT{ ptPress.x, -400 });
        ::SendMessage(hList, WM_CANCELMODE, 0, 0);
        PumpMessages();
        Outcome outcome = { static_cast<int>(::SendMessage(hList, LB_GETCURSEL, 0, 0)),
                                  static_cast<int>(::SendMessage(hList, LB_GETTOPINDEX, 0, 0)), SelChangesOf(hList),
                                  ::GetCapture() == hList, ReadList(hList) };
        ::EnableWindow(hList, TRUE);
        ::ReleaseCapture();
        PumpMessages();
        return outcome;
    };
    const Outcome plain = run(hRight);
    const Outcome control = run(hLeft);
    auto describe = [](const Outcome& o) {
        std::ostringstream os;
        os << "selects " << o.nCurSel << ", top " << o.nTop << ", announced";
        for (const int n : o.selChanges)
            os << " " << n;
        os << (o.selChanges.empty() ? " nothing" : "") << (o.bCaptured ? ", holds the capture" : "");
        return os.str();
    };
    std::printf("[ plain    ] %s: the plain list box %s\n", c.name, describe(plain).c_str());
    // The sequence ran as the hostile run has it: the list box's own tracking moved the selection.
    EXPECT_NE(plain.nCurSel, c.nClicked) << "the plain list box's tracking selected nothing";
    EXPECT_EQ(describe(control), describe(plain));
    // Both lists hold their items in the order they were added (A1.., B1..), nothing moved.
    auto numbers = [](const std::vector<ListItem>& items, DWORD_PTR base) {
        std::vector<int> order;
        order.reserve(items.size());
        for (const ListItem& item : items)
            order.push_back(static_cast<int>(item.data - base));
        return order;
    };
    EXPECT_EQ(numbers(control.items, 1000), numbers(plain.items, 2000));
    EXPECT_EQ(CountOf(DDLN_BEGINDRAG) + CountOf(DDLN_MOVED) + CountOf(DDLN_DRAGCANCELLED), 0);
    ExpectLeftAtRest();
}

INSTANTIATE_TEST_SUITE_P(Sequences, DisabledTracking, ::testing::Values(
    DisabledTrackCase{ "AtTheTop", 0, 3, 8, false },
    DisabledTrackCase{ "Scrolled", 20, 22, 30, false },
    DisabledTrackCase{ "PressOnTheSelection", 10, 19, 19, false },
    DisabledTrackCase{ "AtTheTopPastTheDragRect", 0, 3, 8, true },
    DisabledTrackCase{ "ScrolledPastTheDragRect", 20, 22, 30, true }),
    [](const ::testing::TestParamInfo<DisabledTrackCase>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(Inputs, BesidePlainList, ::testing::Values(Input::Sent, Input::Real),
    [](const ::testing::TestParamInfo<Input>& p) { return std::string(p.param == Input::Sent ? "Sent" : "Real"); });

// ---------------------------------------------------------------------------------------------
// More top-level windows than the watch of a drag keeps at once

namespace
{
    // A procedure another part of a program sets over a dialog, passing everything on.
    struct Passed
    {
        HWND hWnd;
        WNDPROC pfnNext;
    };
    std::vector<Passed>& PassedOn()
    {
        static std::vector<Passed> windows;
        return windows;
    }

    LRESULT CALLBACK PassOnProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        WNDPROC pfnNext = NULL;
        for (const Passed& passed : PassedOn())
        {
            if (passed.hWnd == hWnd)
                pfnNext = passed.pfnNext;
        }
        return pfnNext != NULL ? ::CallWindowProc(pfnNext, hWnd, nMsg, wParam, lParam)
                               : ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
}

struct ManyWindowsCase
{
    const char* name;
    bool bProcedureOver;   // during each drag, a procedure is set over its dialog and stays
};

static void PrintTo(const ManyWindowsCase& c, std::ostream* os) { *os << c.name; }

class ManyTopLevels : public ::testing::TestWithParam<ManyWindowsCase>
{
protected:
    void TearDown() override
    {
        for (auto& host : hosts)
        {
            delete host.pList;
            if (host.pDlg->m_hWnd != NULL)
                host.pDlg->DestroyWindow();
        }
        hosts.clear();
        PassedOn().clear();
        PumpMessages();
    }

    struct Host
    {
        std::unique_ptr<CGestureDlg> pDlg;
        CHeapListBox* pList;
    };
    std::vector<Host> hosts;
};

// Nine dialogs, a drag in each in turn; minimising a dialog during its drag cancels the drag, in
// the ninth as in the first.
TEST_P(ManyTopLevels, MinimisingCancelsTheDragInEveryOne)
{
    const ManyWindowsCase& c = GetParam();
    for (int i = 0; i < 9; ++i)
    {
        Host host = { std::unique_ptr<CGestureDlg>(new CGestureDlg(IDD_GESTURE_PAIR)), nullptr };
        ASSERT_TRUE(host.pDlg->Create(IDD_GESTURE_PAIR));
        host.pList = new CHeapListBox;
        ASSERT_TRUE(host.pList->SubclassDlgItem(IDC_GESTURE_LEFT, host.pDlg.get()));
        hosts.push_back(std::move(host));
        CGestureDlg& dlg = *hosts.back().pDlg;
        const HWND hList = hosts.back().pList->m_hWnd;
        Fill(hList, "A", 8, 1000);
        ::SetForegroundWindow(dlg.m_hWnd);
        PumpMessages(30);
        dlg.events.clear();

        PressAndLeaveDragRect(hList, 2);
        SendMouseAt(hList, WM_MOUSEMOVE, MK_LBUTTON, hList, PointInItem(hList, 5));
        ASSERT_TRUE(hosts.back().pList->Captured()) << "window " << i + 1;
        if (c.bProcedureOver)
        {
            const WNDPROC pfnNext = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtr(dlg.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PassOnProc)));
            PassedOn().push_back(Passed{ dlg.m_hWnd, pfnNext });
        }
        ::ShowWindow(dlg.m_hWnd, SW_MINIMIZE);
        PumpMessages(50);
        int nCancelled = 0;
        for (const Event& e : dlg.events)
            nCancelled += e.nCode == DDLN_DRAGCANCELLED;
        EXPECT_EQ(nCancelled, 1) << "minimising window " << i + 1 << " did not cancel its drag";
        EXPECT_NE(::GetCapture(), hList) << "window " << i + 1;
        EXPECT_FALSE(hosts.back().pList->Captured()) << "window " << i + 1;
        // The button comes up later: nothing moves.
        SendMouseAt(hList, WM_LBUTTONUP, 0, hList, PointInItem(hList, 5));
        EXPECT_EQ(DataOf(hList), (std::vector<DWORD_PTR>{ 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008 })) << "window " << i + 1;
        ::ShowWindow(dlg.m_hWnd, SW_RESTORE);
        PumpMessages(20);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ManyTopLevels, ::testing::Values(
    ManyWindowsCase{ "InTurn", false },
    ManyWindowsCase{ "ProcedureSetOverEach", true }),
    [](const ::testing::TestParamInfo<ManyWindowsCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// The cases that may crash the process: each in a process of its own

enum class PartnerEnd { FreeObject, DestroyWindow };

struct PartnerEndCase
{
    const char* name;
    PartnerEnd end;
    Gesture gesture;
};

static void PrintTo(const PartnerEndCase& c, std::ostream* os) { *os << c.name; }

class PartnerEndsWhenAsked : public GestureFixture, public ::testing::WithParamInterface<PartnerEndCase>
{
};

// B's parent frees B (on the heap), or destroys B's window, inside B's DDLN_CANDROP about A3: at a
// release over B where the pointer never went, and at Alt+Right. No crash, no failed assertion,
// and A keeps all its items.
TEST_P(PartnerEndsWhenAsked, LosesNothing)
{
    if (RanInChildProcess())
        return;
    const PartnerEndCase& c = GetParam();
    Open(Options());
    const std::vector<ListItem> leftBefore = ReadList(hLeft);
    bool bAsked = false;
    dlg->onNotify = [&](const NMDRAGLISTBOX& nm) {
        if (bAsked || nm.hdr.code != DDLN_CANDROP || nm.hdr.hwndFrom != hRight)
            return;
        bAsked = true;
        if (c.end == PartnerEnd::FreeObject)
        {
            delete pRight;
            pRight = nullptr;
        }
        else
        {
            ::DestroyWindow(hRight);
        }
    };
    if (c.gesture == Gesture::Release)
    {
        PressAndLeaveDragRect(hLeft, 2);
        Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hLeft, 5));
        ASSERT_TRUE(pLeft->Captured());
        Send(hLeft, WM_LBUTTONUP, 0, hRight, PointInItem(hRight, 1));
    }
    else
    {
        ::SetFocus(hLeft);
        ::SendMessage(hLeft, LB_SETCURSEL, 2, 0);
        PumpMessages();
        RealKey(VK_RIGHT, true);
    }
    PumpMessages(50);
    ASSERT_TRUE(bAsked) << "B's parent was not asked";
    EXPECT_FALSE(::IsWindow(hRight));
    EXPECT_EQ(Describe(ReadList(hLeft)), Describe(leftBefore)) << "A lost an item with B";
    EXPECT_EQ(ReadList(hLeft), leftBefore);
    ExpectLeftAtRest();
    // The list goes on working.
    PressAndLeaveDragRect(hLeft, 0);
    Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hLeft, 3));
    Send(hLeft, WM_LBUTTONUP, 0, PointInItem(hLeft, 3));
    EXPECT_EQ(DataOf(hLeft), (std::vector<DWORD_PTR>{ 1002, 1003, 1001, 1004, 1005, 1006, 1007, 1008 }));
}

INSTANTIATE_TEST_SUITE_P(Partner, PartnerEndsWhenAsked, ::testing::Values(
    PartnerEndCase{ "FreedAtRelease", PartnerEnd::FreeObject, Gesture::Release },
    PartnerEndCase{ "FreedAtAltRight", PartnerEnd::FreeObject, Gesture::AltRight },
    PartnerEndCase{ "WindowDestroyedAtRelease", PartnerEnd::DestroyWindow, Gesture::Release },
    PartnerEndCase{ "WindowDestroyedAtAltRight", PartnerEnd::DestroyWindow, Gesture::AltRight }),
    [](const ::testing::TestParamInfo<PartnerEndCase>& p) { return std::string(p.param.name); });

enum class PaintAct { DestroyList, FreeControl };

struct EndPaintCase
{
    const char* name;
    UINT nTemplate;   // a plain list (WM_CTLCOLORLISTBOX) or an owner-drawn one (WM_DRAWITEM too)
    DragEnd end;
    PaintAct act;
};

static void PrintTo(const EndPaintCase& c, std::ostream* os) { *os << c.name; }

class PaintAtTheEnd : public GestureFixture, public ::testing::WithParamInterface<EndPaintCase>
{
};

// The repaint that takes the marker away at the end of a drag runs the parent's part of the
// list's paint; a parent that destroys the list or frees the control there ends it for good. No
// crash, no failed assertion, nothing left of the drag.
TEST_P(PaintAtTheEnd, TheListMayEndInsideIt)
{
    if (RanInChildProcess())
        return;
    const EndPaintCase& c = GetParam();
    Options options;
    options.nTemplate = c.nTemplate;
    options.bRightControl = false;
    Open(options);
    const std::vector<ListItem> rightBefore = ReadList(hRight);
    PressAndLeaveDragRect(hLeft, 2);
    Send(hLeft, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hLeft, 5));
    ASSERT_TRUE(pLeft->Captured());
    PumpMessages(20);
    bool bArmed = true;
    dlg->onListPaint = [&](HWND hList) {
        if (!bArmed || hList != hLeft)
            return;
        bArmed = false;
        if (c.act == PaintAct::FreeControl)
        {
            delete pLeft;
            pLeft = nullptr;
        }
        else
        {
            ::DestroyWindow(hLeft);
        }
    };
    if (c.end == DragEnd::ReleaseOutside)
    {
        RECT rect;
        ::GetClientRect(hLeft, &rect);
        Send(hLeft, WM_LBUTTONUP, 0, POINT{ rect.right / 2, rect.bottom + 60 });
    }
    else
    {
        ::SendMessage(hLeft, WM_KEYDOWN, VK_ESCAPE, 0);
        ::SendMessage(hLeft, WM_KEYUP, VK_ESCAPE, 0);
        if (::IsWindow(hLeft))
            Send(hLeft, WM_LBUTTONUP, 0, PointInItem(hLeft, 5));
    }
    PumpMessages(50);
    EXPECT_FALSE(bArmed) << "the list was not repainted after its drag";
    EXPECT_FALSE(::IsWindow(hLeft));
    EXPECT_NE(::GetCapture(), hLeft);
    EXPECT_EQ(CountOf(DDLN_MOVED), 0);
    EXPECT_LE(CountOf(DDLN_DRAGCANCELLED), 1);
    EXPECT_EQ(ReadList(hRight), rightBefore);
}

INSTANTIATE_TEST_SUITE_P(Paint, PaintAtTheEnd, ::testing::Values(
    EndPaintCase{ "OutsideDestroyList", IDD_GESTURE_PAIR, DragEnd::ReleaseOutside, PaintAct::DestroyList },
    EndPaintCase{ "OutsideFreeControl", IDD_GESTURE_PAIR, DragEnd::ReleaseOutside, PaintAct::FreeControl },
    EndPaintCase{ "EscapeDestroyList", IDD_GESTURE_PAIR, DragEnd::Escape, PaintAct::DestroyList },
    EndPaintCase{ "EscapeFreeControl", IDD_GESTURE_PAIR, DragEnd::Escape, PaintAct::FreeControl },
    EndPaintCase{ "OwnerDrawnOutsideDestroyList", IDD_GESTURE_OWNERDRAWN, DragEnd::ReleaseOutside, PaintAct::DestroyList },
    EndPaintCase{ "OwnerDrawnOutsideFreeControl", IDD_GESTURE_OWNERDRAWN, DragEnd::ReleaseOutside, PaintAct::FreeControl },
    EndPaintCase{ "OwnerDrawnEscapeDestroyList", IDD_GESTURE_OWNERDRAWN, DragEnd::Escape, PaintAct::DestroyList },
    EndPaintCase{ "OwnerDrawnEscapeFreeControl", IDD_GESTURE_OWNERDRAWN, DragEnd::Escape, PaintAct::FreeControl }),
    [](const ::testing::TestParamInfo<EndPaintCase>& p) { return std::string(p.param.name); });
