// The control on every kind of list box a dialog has: plain, owner-drawn of fixed and of variable
// height with strings and without (the item is its data, an object the owner draws), several
// selections extended and multiple; each by every gesture: a drag, a block, the keys, a drag and
// the keys to a partner of the same style, auto-scroll. The owner keeps every item as an object
// named by the item data and frees it in WM_DELETEITEM when the data is not 0, as owners of such
// lists do: no gesture may free an object a list still names, nor lose one. Last, a list that the
// platform's drag list drags too.
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "freshpaint.h"
#include "notifyrecord.h"
#include "styles_test_resource.h"
#include <gtest/gtest.h>
#include <commctrl.h>
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    // An item as its owner keeps it.
    struct CThing
    {
        int n;          // "Item n"
        UINT nMagic;    // kAlive while the owner has not freed it
    };
    const UINT kAlive = 0x7E11A7E5u;

    tstring NameOf(int n)
    {
        TCHAR sz[16];
        wsprintf(sz, _T("Item %d"), n);
        return sz;
    }

    bool IsOwnerDrawn(DWORD dwStyle) { return (dwStyle & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool HasStrings(DWORD dwStyle) { return !IsOwnerDrawn(dwStyle) || (dwStyle & LBS_HASSTRINGS) != 0; }
    bool IsVariable(DWORD dwStyle) { return (dwStyle & LBS_OWNERDRAWVARIABLE) != 0; }
    bool IsSeveral(DWORD dwStyle) { return (dwStyle & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0; }

    // An owner-drawn item's height: in a variable list three heights in turn, by its number.
    int HeightOf(DWORD dwStyle, int n) { return IsVariable(dwStyle) ? 13 + 5 * (n % 3) : 16; }

    const UINT g_nDragListMessage = ::RegisterWindowMessage(DRAGLISTMSGSTRING);

    // The owner of two lists of one style, made at run time: it records the control's
    // notifications and keeps its model from them (NotifyRecord), measures and draws its items,
    // and frees an item's object when the list box deletes an item whose data is not 0.
    class CStylesDlg : public CDialog, public NotifyRecord
    {
    public:
        CStylesDlg() : CDialog(IDD_STYLES_DIALOG) {}

        CInspectableListBox m_wndLeft;
        CInspectableListBox m_wndRight;
        MessageRecorder leftRecorder;
        MessageRecorder rightRecorder;
        DWORD dwListStyle = 0;

        std::set<const CThing*> live;        // the objects allocated and not freed
        std::vector<std::string> badFrees;   // WM_DELETEITEMs that named no live object
        int nFreed = 0;
        // The platform drag list's notifications, in order, and the parent's answer to them.
        std::vector<UINT> dragListCodes;
        std::function<LRESULT(const DRAGLISTINFO&)> onDragList;

        CThing* NewThing(int n)
        {
            CThing* pThing = new CThing{ n, kAlive };
            live.insert(pThing);
            return pThing;
        }
        // The live object the data names; NULL if it names none.
        const CThing* ThingOf(DWORD_PTR dwData) const
        {
            const CThing* pThing = reinterpret_cast<const CThing*>(dwData);
            return live.count(pThing) != 0 ? pThing : nullptr;
        }

    protected:
        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            if (HIWORD(wParam) == LBN_SELCHANGE)
                OnSelChange(reinterpret_cast<HWND>(lParam));
            return CDialog::OnCommand(wParam, lParam);
        }

        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            LRESULT lResult = 0;
            if (message == WM_NOTIFY && HandleNotify(lParam, lResult))
                return lResult;
            switch (message)
            {
            case WM_MEASUREITEM:
            {
                MEASUREITEMSTRUCT& mis = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
                if (mis.CtlType != ODT_LISTBOX)
                    break;
                mis.itemHeight = static_cast<UINT>(Measure(mis));
                return TRUE;
            }
            case WM_DRAWITEM:
            {
                const DRAWITEMSTRUCT& dis = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                if (dis.CtlType != ODT_LISTBOX)
                    break;
                Draw(dis);
                return TRUE;
            }
            case WM_DELETEITEM:
            {
                const DELETEITEMSTRUCT& dis = *reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
                if (dis.CtlType != ODT_LISTBOX)
                    break;
                Free(dis);
                return TRUE;
            }
            default:
                break;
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
        // The number of the item a list of strings is inserting, from its text; 0 if unknown.
        int NumberOfText(HWND hList, UINT nItem) const
        {
            TCHAR sz[32] = _T("");
            if (::SendMessage(hList, LB_GETTEXTLEN, nItem, 0) >= static_cast<LRESULT>(_countof(sz)) ||
                ::SendMessage(hList, LB_GETTEXT, nItem, reinterpret_cast<LPARAM>(sz)) == LB_ERR)
                return 0;
            return tstring(sz).compare(0, 5, _T("Item ")) == 0 ? _ttoi(sz + 5) : 0;
        }

        int Measure(const MEASUREITEMSTRUCT& mis) const
        {
            if (!IsVariable(dwListStyle))
                return HeightOf(dwListStyle, 0);
            // Without strings the item is its object; with them its text names it (the list box
            // has taken the text in when it measures).
            const CThing* pThing = HasStrings(dwListStyle) ? nullptr : ThingOf(mis.itemData);
            const int n = pThing != nullptr ? pThing->n : NumberOfText(::GetDlgItem(m_hWnd, static_cast<int>(mis.CtlID)), mis.itemID);
            return HeightOf(dwListStyle, n);
        }

        // The whole item, selected or not, for any action; no focus rectangle, so that the
        // list's direct paints and its own repaints show the same.
        void Draw(const DRAWITEMSTRUCT& dis) const
        {
            if (dis.itemID == static_cast<UINT>(-1) || dis.itemAction == ODA_FOCUS)
                return;
            const bool bSelected = (dis.itemState & ODS_SELECTED) != 0;
            ::FillRect(dis.hDC, &dis.rcItem, ::GetSysColorBrush(bSelected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            tstring strText = _T("?");
            const CThing* pThing = ThingOf(dis.itemData);
            if (pThing != nullptr)
                strText = NameOf(pThing->n);
            ::SetBkMode(dis.hDC, TRANSPARENT);
            ::SetTextColor(dis.hDC, ::GetSysColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT rect = dis.rcItem;
            rect.left += 2;
            ::DrawText(dis.hDC, strText.c_str(), -1, &rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }

        void Free(const DELETEITEMSTRUCT& dis)
        {
            if (dis.itemData == 0)
                return;
            CThing* pThing = reinterpret_cast<CThing*>(dis.itemData);
            if (live.count(pThing) == 0)
            {
                std::ostringstream os;
                os << "item " << dis.itemID << " of list " << dis.CtlID << ": 0x" << std::hex << dis.itemData;
                badFrees.push_back(os.str());
                return;
            }
            live.erase(pThing);
            pThing->nMagic = 0;
            delete pThing;
            ++nFreed;
        }
    };

    struct StyleCase
    {
        const char* name;
        DWORD dwStyle;
    };

    // Every style the control takes, as the lists of other people's dialogs have them.
    const StyleCase kStyles[] = {
        { "Plain", 0 },
        { "OwnerFixedStrings", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS },
        { "OwnerVariableStrings", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS },
        { "OwnerFixedData", LBS_OWNERDRAWFIXED },
        { "OwnerVariableData", LBS_OWNERDRAWVARIABLE },
        { "Extended", LBS_EXTENDEDSEL },
        { "Multiple", LBS_MULTIPLESEL },
        { "ExtendedOwnerData", LBS_EXTENDEDSEL | LBS_OWNERDRAWFIXED },
        { "MultipleOwnerVariableStrings", LBS_MULTIPLESEL | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS },
    };

    void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

    const int kLeftItems = 24;    // "Item 1" .. "Item 24"
    const int kRightItems = 4;    // "Item 101" .. "Item 104"
}

class StylesFixture : public ::testing::Test
{
protected:
    void Open(DWORD dwStyle)
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        dlg.dwListStyle = dwStyle;
        ASSERT_TRUE(dlg.Create(IDD_STYLES_DIALOG));
        hLeft = MakeList(IDC_STYLES_LEFT, 10, dlg.leftRecorder);
        hRight = MakeList(IDC_STYLES_RIGHT, 240, dlg.rightRecorder);
        ASSERT_NE(hLeft, static_cast<HWND>(NULL));
        ASSERT_NE(hRight, static_cast<HWND>(NULL));
        Fill(hLeft, 1, kLeftItems);
        Fill(hRight, 101, kRightItems);
        ASSERT_TRUE(dlg.m_wndLeft.SubclassWindow(hLeft));
        ASSERT_TRUE(dlg.m_wndRight.SubclassWindow(hRight));
        dlg.m_wndLeft.AddPartner(dlg.m_wndRight);
        dlg.Track(hLeft);
        dlg.Track(hRight);
        ::SetForegroundWindow(dlg.m_hWnd);
        ::SetFocus(hLeft);
        ::UpdateWindow(dlg.m_hWnd);
        PumpMessages(50);
        dlg.events.clear();
    }

    void TearDown() override
    {
        if (dlg.m_hWnd == NULL)
            return;
        // The lists go first, while their owner still frees what they hold: nothing may be left.
        for (HWND hList : { hLeft, hRight })
        {
            if (::IsWindow(hList))
                ::DestroyWindow(hList);
        }
        PumpMessages();
        EXPECT_EQ(dlg.live.size(), 0u) << "objects leaked: no list names them any more";
        EXPECT_EQ(dlg.badFrees, std::vector<std::string>());
        dlg.DestroyWindow();
        PumpMessages();
        for (const CThing* pThing : dlg.live)
            delete pThing;
        dlg.live.clear();
    }

    HWND MakeList(int nId, int nX, MessageRecorder& recorder)
    {
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                              LBS_NOINTEGRALHEIGHT | dlg.dwListStyle;
        const HWND hList = ::CreateWindowEx(0, _T("LISTBOX"), _T(""), dwStyle, nX, 10, 200, 180, dlg.m_hWnd,
                                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), ::GetModuleHandle(NULL), NULL);
        if (hList != NULL)
        {
            ::SendMessage(hList, WM_SETFONT, static_cast<WPARAM>(::SendMessage(dlg.m_hWnd, WM_GETFONT, 0, 0)), FALSE);
            // Under the control: it sees what the control hands to the list box.
            recorder.Install(hList);
        }
        return hList;
    }

    // Items nFirst .. nFirst + nCount - 1, each an object of the owner's: the text names it in a
    // list of strings, the item is it in a list without.
    void Fill(HWND hList, int nFirst, int nCount)
    {
        for (int n = nFirst; n < nFirst + nCount; ++n)
        {
            CThing* pThing = dlg.NewThing(n);
            if (HasStrings(dlg.dwListStyle))
            {
                const tstring strName = NameOf(n);
                const int nIndex = static_cast<int>(::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strName.c_str())));
                ::SendMessage(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(pThing));
            }
            else
            {
                ::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pThing));
            }
        }
    }

    // The items' numbers in list order, read from the list box: every item's data must name a
    // live object, its text (in a list of strings) and its height (in a variable list) be that
    // object's. -1 for an item whose data names none.
    std::vector<int> Numbers(HWND hList) const
    {
        std::vector<int> numbers;
        const DWORD dwStyle = dlg.dwListStyle;
        for (int i = 0; i < Count(hList); ++i)
        {
            const DWORD_PTR dwData = static_cast<DWORD_PTR>(::SendMessage(hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
            const CThing* pThing = dlg.ThingOf(dwData);
            EXPECT_NE(pThing, nullptr) << "item " << i << "'s data names no live object: 0x" << std::hex << dwData;
            if (pThing == nullptr)
            {
                numbers.push_back(-1);
                continue;
            }
            EXPECT_EQ(pThing->nMagic, kAlive);
            if (HasStrings(dwStyle))
            {
                TCHAR sz[32] = _T("");
                ::SendMessage(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(sz));
                EXPECT_EQ(tstring(sz), NameOf(pThing->n)) << "item " << i << ": text and data parted";
            }
            if (IsVariable(dwStyle))
            {
                EXPECT_EQ(::SendMessage(hList, LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0), HeightOf(dwStyle, pThing->n))
                    << "item " << i << " (Item " << pThing->n << ") has another item's height";
            }
            numbers.push_back(pThing->n);
        }
        return numbers;
    }
    // The data of the items named by these numbers, as the notifications carry them.
    std::vector<DWORD_PTR> DataOfNumbers(HWND hList, const std::vector<int>& numbers) const
    {
        std::vector<DWORD_PTR> data;
        for (int n : numbers)
        {
            for (int i = 0; i < Count(hList); ++i)
            {
                const CThing* pThing = dlg.ThingOf(static_cast<DWORD_PTR>(::SendMessage(hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
                if (pThing != nullptr && pThing->n == n)
                    data.push_back(reinterpret_cast<DWORD_PTR>(pThing));
            }
        }
        return data;
    }

    static int Count(HWND hList) { return static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0)); }
    static int Caret(HWND hList) { return static_cast<int>(::SendMessage(hList, LB_GETCARETINDEX, 0, 0)); }
    static int Anchor(HWND hList) { return static_cast<int>(::SendMessage(hList, LB_GETANCHORINDEX, 0, 0)); }
    static int Top(HWND hList) { return static_cast<int>(::SendMessage(hList, LB_GETTOPINDEX, 0, 0)); }
    // The item in the list's bottom row, partly shown or not.
    static int BottomRowItem(HWND hList)
    {
        RECT rect;
        ::GetClientRect(hList, &rect);
        const LRESULT lResult = ::SendMessage(hList, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, rect.bottom - 1));
        return static_cast<int>(LOWORD(lResult));
    }
    // The selected items, ascending, in a list of one selection or several.
    static std::vector<int> Selected(HWND hList)
    {
        std::vector<int> items;
        for (int i = 0; i < Count(hList); ++i)
        {
            if (::SendMessage(hList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
                items.push_back(i);
        }
        return items;
    }
    // Exactly these items selected, the caret and the anchor on nCaret.
    void Select(HWND hList, const std::vector<int>& items, int nCaret)
    {
        if (!IsSeveral(dlg.dwListStyle))
        {
            ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(items.front()), 0);
        }
        else
        {
            ::SendMessage(hList, LB_SETSEL, FALSE, -1);
            for (int i : items)
                ::SendMessage(hList, LB_SETSEL, TRUE, i);
            ::SendMessage(hList, LB_SETANCHORINDEX, static_cast<WPARAM>(nCaret), 0);
            ::SendMessage(hList, LB_SETCARETINDEX, static_cast<WPARAM>(nCaret), FALSE);
        }
        PumpMessages();
        ASSERT_EQ(Selected(hList), items);
    }

    // The order after moving the items at `from` (ascending) in front of `onto` (-1: the end),
    // gaps closed; in front of one of the block's own items is in front of the next that stays.
    static std::vector<int> Moved(std::vector<int> order, const std::vector<int>& from, int onto)
    {
        std::vector<int> block;
        block.reserve(from.size());
        for (int i : from)
            block.push_back(order[static_cast<size_t>(i)]);
        while (onto >= 0 && std::find(from.begin(), from.end(), onto) != from.end())
            onto = onto + 1 < static_cast<int>(order.size()) ? onto + 1 : -1;
        const int nOntoValue = onto >= 0 ? order[static_cast<size_t>(onto)] : -1;
        for (auto it = from.rbegin(); it != from.rend(); ++it)
            order.erase(order.begin() + *it);
        auto at = nOntoValue < 0 ? order.end() : std::find(order.begin(), order.end(), nOntoValue);
        order.insert(at, block.begin(), block.end());
        return order;
    }
    static std::vector<int> Range(int nFirst, int nCount)
    {
        std::vector<int> numbers;
        for (int n = nFirst; n < nFirst + nCount; ++n)
            numbers.push_back(n);
        return numbers;
    }
    static int IndexOf(const std::vector<int>& order, int n)
    {
        const auto it = std::find(order.begin(), order.end(), n);
        return it == order.end() ? -1 : static_cast<int>(it - order.begin());
    }
    static std::vector<int> IndexesOf(const std::vector<int>& order, const std::vector<int>& numbers)
    {
        std::vector<int> indexes;
        indexes.reserve(numbers.size());
        for (int n : numbers)
            indexes.push_back(IndexOf(order, n));
        std::sort(indexes.begin(), indexes.end());
        return indexes;
    }

    // Mouse messages to the source list at a client point of hOf, the queue pumped after each.
    void Down(HWND hList, int nItem) { SendMouseAt(hLeft, WM_LBUTTONDOWN, MK_LBUTTON, hList, PointInItem(hList, nItem)); }
    void MoveTo(HWND hOf, POINT pt) { SendMouseAt(hLeft, WM_MOUSEMOVE, MK_LBUTTON, hOf, pt); }
    void UpAt(HWND hOf, POINT pt) { SendMouseAt(hLeft, WM_LBUTTONUP, 0, hOf, pt); }
    // A press on item nFrom of the left list and a move well out of the drag rectangle, on the
    // same item: the drag has begun.
    void StartDrag(int nFrom)
    {
        Down(hLeft, nFrom);
        POINT pt = PointInItem(hLeft, nFrom);
        pt.x += 2 * ::GetSystemMetrics(SM_CXDRAG) + 2;
        MoveTo(hLeft, pt);
        ASSERT_TRUE(dlg.m_wndLeft.Captured()) << "no drag began";
    }
    // A drag of item nFrom of the left list released over the upper part of item nOnto of hOnto.
    void Drag(int nFrom, HWND hOnto, int nOnto)
    {
        StartDrag(nFrom);
        POINT pt = PointInItem(hOnto, nOnto);
        pt.y = ItemRect(hOnto, nOnto).top + 2;
        MoveTo(hOnto, pt);
        MoveTo(hOnto, pt);
        UpAt(hOnto, pt);
    }
    void AltKey(HWND hList, WORD wVk)
    {
        ::SetFocus(hList);
        PumpMessages();
        ::SendMessage(hList, WM_SYSKEYDOWN, wVk, static_cast<LPARAM>(KF_ALTDOWN) << 16 | 1);
        PumpMessages();
    }

    // The events of a code from a list, in order.
    std::vector<const Event*> EventsOf(UINT nCode, HWND hFrom) const
    {
        std::vector<const Event*> found;
        for (const Event& event : dlg.events)
        {
            if (event.nCode == nCode && event.hwndFrom == hFrom)
                found.push_back(&event);
        }
        return found;
    }
    const Event* Only(UINT nCode, HWND hFrom) const
    {
        const std::vector<const Event*> found = EventsOf(nCode, hFrom);
        EXPECT_EQ(found.size(), 1u) << "code 0x" << std::hex << nCode;
        return found.size() == 1 ? found.front() : nullptr;
    }
    // The news after a gesture: none but the one of the code given (0: nothing told), once, and
    // an LBN_SELCHANGE after it from every list it changed.
    void ExpectNews(UINT nCode) const
    {
        for (const UINT nTold : { DDLN_MOVED, DDLN_TAKEN, DDLN_GIVEN, DDLN_DRAGCANCELLED })
        {
            if (nTold == nCode || (nCode == DDLN_TAKEN && nTold == DDLN_GIVEN))
                continue;
            EXPECT_EQ(EventsOf(nTold, hLeft).size() + EventsOf(nTold, hRight).size(), 0u)
                << "unexpected code 0x" << std::hex << nTold;
        }
        if (nCode == DDLN_MOVED || nCode == DDLN_TAKEN)
        {
            const HWND hTold = nCode == DDLN_MOVED ? hLeft : hRight;
            bool bTold = false;
            bool bSelChange = false;
            for (const Event& event : dlg.events)
            {
                bTold = bTold || (event.nCode == nCode && event.hwndFrom == hTold);
                bSelChange = bSelChange || (bTold && event.nCode == LBN_SELCHANGE && event.hwndFrom == hTold);
            }
            EXPECT_TRUE(bSelChange) << "no LBN_SELCHANGE after the news";
        }
    }

    // After every gesture: no drag left, every object alive and named by exactly one item, the
    // parent's model what the lists hold, each list painted as a fresh paint paints it.
    void ExpectAtRest()
    {
        EXPECT_FALSE(dlg.m_wndLeft.Captured());
        EXPECT_EQ(dlg.m_wndLeft.DragIndex(), -1);
        EXPECT_NE(::GetCapture(), hLeft);
        EXPECT_EQ(dlg.badFrees, std::vector<std::string>());
        const std::vector<int> left = Numbers(hLeft);
        const std::vector<int> right = Numbers(hRight);
        std::vector<int> all = left;
        all.insert(all.end(), right.begin(), right.end());
        std::sort(all.begin(), all.end());
        std::vector<int> expected = Range(1, kLeftItems);
        const std::vector<int> rightNumbers = Range(101, kRightItems);
        expected.insert(expected.end(), rightNumbers.begin(), rightNumbers.end());
        EXPECT_EQ(all, expected) << "an item was lost or doubled";
        EXPECT_EQ(dlg.live.size(), expected.size()) << "objects freed or leaked";
        EXPECT_EQ(dlg.model.at(hLeft), DataOf(hLeft)) << "the parent's model of the left list";
        EXPECT_EQ(dlg.model.at(hRight), DataOf(hRight)) << "the parent's model of the right list";
        const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
        for (HWND hList : { hLeft, hRight })
        {
            ::UpdateWindow(hList);
            const MessageRecorder& recorder = hList == hLeft ? dlg.leftRecorder : dlg.rightRecorder;
            EXPECT_EQ(DifferencesFromFreshPaint(hList, RECT{}, recorder, crText, "at rest"), "")
                << (hList == hLeft ? "the left list" : "the right list");
        }
    }

    // Where the selection stands after a gesture: these items of hList selected; in a list of
    // several the caret on nCaret and, bAnchor, the anchor too.
    void ExpectSelection(HWND hList, const std::vector<int>& selected, int nCaret, bool bAnchor) const
    {
        EXPECT_EQ(Selected(hList), selected);
        if (!IsSeveral(dlg.dwListStyle))
        {
            EXPECT_EQ(::SendMessage(hList, LB_GETCURSEL, 0, 0), nCaret);
            return;
        }
        EXPECT_EQ(Caret(hList), nCaret) << "the caret";
        if (bAnchor)
        {
            EXPECT_EQ(Anchor(hList), nCaret) << "the anchor";
        }
    }

    CStylesDlg dlg;
    HWND hLeft = NULL;
    HWND hRight = NULL;
};

// ---------------------------------------------------------------------------------------------
// Every style by every gesture

enum class Gesture
{
    DragDown,        // item 2 in front of item 6
    DragUp,          // item 7 in front of item 1
    DragToEnd,       // item 1 below the last one
    Cancelled,       // item 4 dragged over item 9, then Esc
    Block,           // items 1, 3, 4 pressed on 3, in front of item 8
    BlockUp,         // items 5, 6, 9 pressed on 9, in front of item 1
    BlockInPlace,    // items 3, 4, 5 pressed on 4, dropped on item 5: nothing moves
    BlockCancelled,  // items 2, 4, 6 pressed on 4, over item 9, then Esc
    Keys,            // Alt+Down twice and Alt+Up on item 3 (a block of 2, 3, 5 in lists of several)
    Partner,         // item 2 dragged onto item 1 of the partner
    PartnerBlock,    // items 1, 4, 9 pressed on 4, dragged onto item 2 of the partner
    PartnerKeys,     // Alt+Right on item 0, twice, the partner's selection on its item 1; and back
    AutoScroll       // item 2 held below the list until it scrolled, then dropped in view
};

struct StyleGesture
{
    StyleCase style;
    Gesture gesture;
};

static const char* GestureName(Gesture gesture)
{
    switch (gesture)
    {
    case Gesture::DragDown: return "DragDown";
    case Gesture::DragUp: return "DragUp";
    case Gesture::DragToEnd: return "DragToEnd";
    case Gesture::Cancelled: return "Cancelled";
    case Gesture::Block: return "Block";
    case Gesture::BlockUp: return "BlockUp";
    case Gesture::BlockInPlace: return "BlockInPlace";
    case Gesture::BlockCancelled: return "BlockCancelled";
    case Gesture::Keys: return "Keys";
    case Gesture::Partner: return "Partner";
    case Gesture::PartnerBlock: return "PartnerBlock";
    case Gesture::PartnerKeys: return "PartnerKeys";
    case Gesture::AutoScroll: return "AutoScroll";
    }
    return "?";
}

static bool IsBlockGesture(Gesture gesture)
{
    return gesture == Gesture::Block || gesture == Gesture::BlockUp || gesture == Gesture::BlockInPlace ||
           gesture == Gesture::BlockCancelled || gesture == Gesture::PartnerBlock;
}

static std::vector<StyleGesture> EveryStyleByEveryGesture()
{
    const Gesture kGestures[] = { Gesture::DragDown, Gesture::DragUp, Gesture::DragToEnd, Gesture::Cancelled,
                                  Gesture::Block, Gesture::BlockUp, Gesture::BlockInPlace, Gesture::BlockCancelled,
                                  Gesture::Keys, Gesture::Partner, Gesture::PartnerBlock, Gesture::PartnerKeys, Gesture::AutoScroll };
    std::vector<StyleGesture> cases;
    for (const StyleCase& style : kStyles)
    {
        for (const Gesture gesture : kGestures)
        {
            // Blocks belong to the lists of several selections.
            if (IsBlockGesture(gesture) && !IsSeveral(style.dwStyle))
                continue;
            cases.push_back(StyleGesture{ style, gesture });
        }
    }
    return cases;
}

static void PrintTo(const StyleGesture& c, std::ostream* os) { *os << c.style.name << "/" << GestureName(c.gesture); }

class StyleByGesture : public StylesFixture, public ::testing::WithParamInterface<StyleGesture>
{
protected:
    void SetUp() override { Open(GetParam().style.dwStyle); }

    // A drag or a block within the left list: the items at `from`, pressed on nPressed, released
    // over nOnto (-1: below the last item); Esc before the release if bCancel.
    void DropWithin(const std::vector<int>& from, int nPressed, int nOnto, bool bCancel)
    {
        const std::vector<int> before = Numbers(hLeft);
        if (from.size() > 1)
            Select(hLeft, from, from.front());
        dlg.events.clear();
        StartDrag(nPressed);
        POINT pt = { 20, 0 };
        if (nOnto >= 0)
        {
            pt = PointInItem(hLeft, nOnto);
            pt.y = ItemRect(hLeft, nOnto).top + 2;
        }
        else
        {
            // The lower half of the last item, the list scrolled to its end: after it.
            pt.y = ItemRect(hLeft, Count(hLeft) - 1).bottom - 2;
        }
        MoveTo(hLeft, pt);
        MoveTo(hLeft, pt);
        if (bCancel)
        {
            ::SendMessage(hLeft, WM_KEYDOWN, VK_ESCAPE, 1);
            PumpMessages();
        }
        UpAt(hLeft, pt);

        const std::vector<int> expected = bCancel ? before : Moved(before, from, nOnto);
        const bool bMoves = expected != before;
        std::vector<int> numbers;
        numbers.reserve(from.size());
        for (int i : from)
            numbers.push_back(before[static_cast<size_t>(i)]);
        const int nPressedNumber = before[static_cast<size_t>(nPressed)];
        EXPECT_EQ(Numbers(hLeft), expected);
        EXPECT_EQ(Numbers(hRight), Range(101, kRightItems));

        // The block stays selected where it stands now; the caret and the anchor on the pressed
        // item, whether it moved or not.
        ExpectSelection(hLeft, IndexesOf(expected, numbers), IndexOf(expected, nPressedNumber), true);

        const Event* pBegin = Only(DDLN_BEGINDRAG, hLeft);
        if (pBegin != nullptr)
        {
            EXPECT_EQ(pBegin->nm.iItem, nPressed);
            EXPECT_EQ(pBegin->items, from);
        }
        if (bMoves)
        {
            ExpectNews(DDLN_MOVED);
            const Event* pMoved = Only(DDLN_MOVED, hLeft);
            if (pMoved != nullptr)
            {
                EXPECT_EQ(pMoved->nm.iItem, nPressed);
                EXPECT_EQ(pMoved->items, from);
                EXPECT_EQ(pMoved->data, DataOfNumbers(hLeft, numbers)) << "the news names other objects";
                EXPECT_EQ(std::vector<DWORD_PTR>{ pMoved->nm.dwItemData }, DataOfNumbers(hLeft, { nPressedNumber }));
                EXPECT_EQ(pMoved->nm.iTarget, IndexOf(expected, numbers.front()));
                EXPECT_EQ(pMoved->nm.hwndSource, hLeft);
                EXPECT_EQ(pMoved->nm.hwndTarget, hLeft);
            }
        }
        else
        {
            ExpectNews(DDLN_DRAGCANCELLED);
            const Event* pCancelled = Only(DDLN_DRAGCANCELLED, hLeft);
            if (pCancelled != nullptr)
            {
                EXPECT_EQ(pCancelled->nm.uReason, bCancel ? DDLR_ESCAPE : DDLR_INPLACE);
                EXPECT_EQ(pCancelled->items, from);
            }
        }
    }

    void Keys()
    {
        const bool bSeveral = IsSeveral(dlg.dwListStyle);
        const std::vector<int> from = bSeveral ? std::vector<int>{ 2, 3, 5 } : std::vector<int>{ 3 };
        std::vector<int> order = Numbers(hLeft);
        Select(hLeft, from, 3);
        std::vector<int> numbers;
        numbers.reserve(from.size());
        for (int i : from)
            numbers.push_back(order[static_cast<size_t>(i)]);
        const int nCaretNumber = order[3];
        dlg.events.clear();
        std::vector<int> at = from;
        for (const WORD wVk : { WORD{ VK_DOWN }, WORD{ VK_DOWN }, WORD{ VK_UP } })
        {
            // Gathered behind the item after the last, or in front of the item before the first.
            const int nOnto = wVk == VK_DOWN ? at.back() + 2 : at.front() - 1;
            order = Moved(order, at, nOnto >= Count(hLeft) ? -1 : nOnto);
            AltKey(hLeft, wVk);
            EXPECT_EQ(Numbers(hLeft), order) << (wVk == VK_DOWN ? "Alt+Down" : "Alt+Up");
            at = IndexesOf(order, numbers);
            ExpectSelection(hLeft, at, IndexOf(order, nCaretNumber), false);
        }
        const std::vector<const Event*> moves = EventsOf(DDLN_MOVED, hLeft);
        ASSERT_EQ(moves.size(), 3u);
        for (const Event* pMoved : moves)
        {
            EXPECT_NE(pMoved->nm.uFlags & DDLF_KEYBOARD, 0u);
            EXPECT_EQ(pMoved->data, DataOfNumbers(hLeft, numbers));
        }
    }

    // The items at `from`, pressed on nPressed, dragged onto item nOnto of the partner.
    void Partner(const std::vector<int>& from, int nPressed, int nOnto)
    {
        const std::vector<int> left = Numbers(hLeft);
        if (from.size() > 1)
            Select(hLeft, from, from.front());
        dlg.events.clear();
        Drag(nPressed, hRight, nOnto);
        std::vector<int> expectedLeft = left;
        std::vector<int> numbers;
        numbers.reserve(from.size());
        for (auto it = from.rbegin(); it != from.rend(); ++it)
        {
            numbers.insert(numbers.begin(), left[static_cast<size_t>(*it)]);
            expectedLeft.erase(expectedLeft.begin() + *it);
        }
        std::vector<int> expectedRight = Range(101, kRightItems);
        expectedRight.insert(expectedRight.begin() + nOnto, numbers.begin(), numbers.end());
        EXPECT_EQ(Numbers(hLeft), expectedLeft);
        EXPECT_EQ(Numbers(hRight), expectedRight);
        const std::vector<int> landed = IndexesOf(expectedRight, numbers);
        ExpectSelection(hRight, landed, IndexOf(expectedRight, left[static_cast<size_t>(nPressed)]), true);
        ExpectNews(DDLN_TAKEN);
        const Event* pTaken = Only(DDLN_TAKEN, hRight);
        const Event* pGiven = Only(DDLN_GIVEN, hLeft);
        if (pTaken != nullptr && pGiven != nullptr)
        {
            EXPECT_EQ(pTaken->items, from);
            EXPECT_EQ(pTaken->nm.iItem, nPressed);
            EXPECT_EQ(pTaken->data, DataOfNumbers(hRight, numbers));
            EXPECT_EQ(pTaken->nm.iTarget, nOnto);
            EXPECT_EQ(pTaken->nm.hwndSource, hLeft);
            EXPECT_EQ(pGiven->data, pTaken->data);
            EXPECT_EQ(pGiven->nm.hwndTarget, hRight);
            EXPECT_LT(pTaken - &dlg.events.front(), pGiven - &dlg.events.front()) << "the list that took told second";
        }
    }

    // Alt+Right twice: the items land behind the partner's selection, the second behind the first.
    void PartnerKeys()
    {
        const std::vector<int> left = Numbers(hLeft);
        Select(hRight, { 1 }, 1);
        dlg.events.clear();
        for (int nTimes = 0; nTimes < 2; ++nTimes)
        {
            Select(hLeft, { 0 }, 0);
            AltKey(hLeft, VK_RIGHT);
        }
        const std::vector<int> expectedLeft(left.begin() + 2, left.end());
        const std::vector<int> expectedRight = { 101, 102, left[0], left[1], 103, 104 };
        EXPECT_EQ(Numbers(hLeft), expectedLeft);
        EXPECT_EQ(Numbers(hRight), expectedRight) << "the columns chosen one after another out of order";
        ExpectSelection(hRight, { 3 }, 3, false);
        const std::vector<const Event*> taken = EventsOf(DDLN_TAKEN, hRight);
        ASSERT_EQ(taken.size(), 2u);
        EXPECT_EQ(taken[0]->nm.iTarget, 2);
        EXPECT_EQ(taken[1]->nm.iTarget, 3);
        EXPECT_EQ(taken[0]->data, DataOfNumbers(hRight, { left[0] }));
        EXPECT_EQ(taken[1]->data, DataOfNumbers(hRight, { left[1] }));
        EXPECT_NE(taken[1]->nm.uFlags & DDLF_KEYBOARD, 0u);
        EXPECT_EQ(EventsOf(DDLN_GIVEN, hLeft).size(), 2u);

        // And back with Alt+Left, one after the other, behind the left list's selection.
        Select(hLeft, { 1 }, 1);
        dlg.events.clear();
        for (int nTimes = 0; nTimes < 2; ++nTimes)
        {
            Select(hRight, { 2 }, 2);
            AltKey(hRight, VK_LEFT);
        }
        std::vector<int> expectedBack = expectedLeft;
        expectedBack.insert(expectedBack.begin() + 2, { left[0], left[1] });
        EXPECT_EQ(Numbers(hLeft), expectedBack) << "carried back out of order";
        EXPECT_EQ(Numbers(hRight), Range(101, kRightItems));
        ExpectSelection(hLeft, { 3 }, 3, false);
        EXPECT_EQ(EventsOf(DDLN_TAKEN, hLeft).size(), 2u);
    }

    // Held below the list until it has scrolled, then back into the list and released there.
    void AutoScroll()
    {
        const std::vector<int> before = Numbers(hLeft);
        dlg.events.clear();
        StartDrag(2);
        RECT rect;
        ::GetClientRect(hLeft, &rect);
        MoveTo(hLeft, POINT{ 30, rect.bottom + 1 });
        EXPECT_NE(dlg.m_wndLeft.ScrollInterval(), 0) << "no scroll timer below the list";
        // Scrolling down, the place stands in the bottom row's gap, the marker there dotted (a
        // release would cancel), and both go with every step.
        for (const int nTop : { 2, 4 })
        {
            EXPECT_TRUE(PumpUntil([&] { return Top(hLeft) >= nTop; }, 5000)) << "the list did not scroll";
            EXPECT_EQ(dlg.m_wndLeft.DropIndex(), BottomRowItem(hLeft)) << "top " << Top(hLeft);
            EXPECT_EQ(DifferencesFromFreshPaint(hLeft, dlg.m_wndLeft, dlg.leftRecorder, ::GetSysColor(COLOR_WINDOWTEXT),
                                                MarkerForm::Dotted),
                      "")
                << "top " << Top(hLeft);
        }
        const int nOnto = Top(hLeft) + 3;
        POINT pt = PointInItem(hLeft, nOnto);
        pt.y = ItemRect(hLeft, nOnto).top + 2;
        MoveTo(hLeft, pt);
        EXPECT_EQ(dlg.m_wndLeft.ScrollInterval(), 0) << "still scrolling with the pointer in the list";
        EXPECT_EQ(dlg.m_wndLeft.DropIndex(), nOnto);
        UpAt(hLeft, pt);
        const std::vector<int> expected = Moved(before, { 2 }, nOnto);
        EXPECT_EQ(Numbers(hLeft), expected);
        ExpectSelection(hLeft, { nOnto - 1 }, nOnto - 1, true);
        ExpectNews(DDLN_MOVED);
        const Event* pMoved = Only(DDLN_MOVED, hLeft);
        if (pMoved != nullptr)
        {
            EXPECT_EQ(pMoved->nm.iTarget, nOnto - 1);
            EXPECT_EQ(pMoved->data, DataOfNumbers(hLeft, { before[2] }));
        }
    }
};

TEST_P(StyleByGesture, ItemsAndTheirObjectsEndWhereTheGestureSays)
{
    const StyleGesture& c = GetParam();
    ASSERT_TRUE(CDragAndDropListBox::CanReorderStyle(static_cast<DWORD>(::GetWindowLongPtr(hLeft, GWL_STYLE))))
        << "the control refuses the style";
    switch (c.gesture)
    {
    case Gesture::DragDown:
        DropWithin({ 2 }, 2, 6, false);
        break;
    case Gesture::DragUp:
        DropWithin({ 7 }, 7, 1, false);
        break;
    case Gesture::DragToEnd:
        // The last item is in view once the list has scrolled to its end.
        ::SendMessage(hLeft, LB_SETTOPINDEX, static_cast<WPARAM>(Count(hLeft) - 1), 0);
        ::UpdateWindow(hLeft);
        PumpMessages();
        DropWithin({ Top(hLeft) + 1 }, Top(hLeft) + 1, -1, false);
        break;
    case Gesture::Cancelled:
        DropWithin({ 4 }, 4, 9, true);
        break;
    case Gesture::Block:
        DropWithin({ 1, 3, 4 }, 3, 8, false);
        break;
    case Gesture::BlockUp:
        DropWithin({ 5, 6, 9 }, 9, 1, false);
        break;
    case Gesture::BlockInPlace:
        DropWithin({ 3, 4, 5 }, 4, 5, false);
        break;
    case Gesture::BlockCancelled:
        DropWithin({ 2, 4, 6 }, 4, 9, true);
        break;
    case Gesture::Keys:
        Keys();
        break;
    case Gesture::Partner:
        Partner({ 2 }, 2, 1);
        break;
    case Gesture::PartnerBlock:
        Partner({ 1, 4, 9 }, 4, 2);
        break;
    case Gesture::PartnerKeys:
        PartnerKeys();
        break;
    case Gesture::AutoScroll:
        AutoScroll();
        break;
    }
    ExpectAtRest();
}

INSTANTIATE_TEST_SUITE_P(Styles, StyleByGesture, ::testing::ValuesIn(EveryStyleByEveryGesture()),
    [](const ::testing::TestParamInfo<StyleGesture>& p) {
        return std::string(p.param.style.name) + "_" + GestureName(p.param.gesture);
    });

// ---------------------------------------------------------------------------------------------
// The owner's own edits: a deletion frees, with the control attached

class EveryStyle : public StylesFixture, public ::testing::WithParamInterface<StyleCase>
{
protected:
    void SetUp() override { Open(GetParam().dwStyle); }
};

// The standard the gestures are held to: the lists as filled, and a deletion the owner makes
// itself, which frees the item's object (the control tells its own moves apart by the data).
TEST_P(EveryStyle, TheOwnersDeletionFreesItsObject)
{
    ExpectAtRest();
    const int nFreed = dlg.nFreed;
    ::SendMessage(hLeft, LB_DELETESTRING, 4, 0);
    PumpMessages();
    EXPECT_EQ(dlg.nFreed, nFreed + 1);
    EXPECT_EQ(dlg.live.size(), static_cast<size_t>(kLeftItems + kRightItems - 1));
    std::vector<int> expected = Range(1, kLeftItems);
    expected.erase(expected.begin() + 4);
    EXPECT_EQ(Numbers(hLeft), expected);
    EXPECT_EQ(dlg.badFrees, std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Styles, EveryStyle, ::testing::ValuesIn(kStyles),
    [](const ::testing::TestParamInfo<StyleCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// A block pressed and let go, and a plain Down after it

class SeveralStyles : public EveryStyle
{
};

// The press makes the pressed item the caret and the anchor, as the list box's own press does: a
// block drag that moves nothing leaves them there, and a plain Down goes on from it.
TEST_P(SeveralStyles, AfterABlockThatMovedNothingTheKeysGoOnFromThePressedItem)
{
    Select(hLeft, { 3, 4, 5 }, 3);
    StartDrag(5);
    MoveTo(hLeft, PointInItem(hLeft, 4));
    UpAt(hLeft, PointInItem(hLeft, 4));
    EXPECT_EQ(Numbers(hLeft), Range(1, kLeftItems));
    EXPECT_EQ(Caret(hLeft), 5);
    EXPECT_EQ(Anchor(hLeft), 5);
    // A plain Down moves the caret from there.
    ::SetFocus(hLeft);
    ::SendMessage(hLeft, WM_KEYDOWN, VK_DOWN, 1);
    PumpMessages();
    EXPECT_EQ(Caret(hLeft), 6);
    ExpectAtRest();
}

INSTANTIATE_TEST_SUITE_P(Styles, SeveralStyles, ::testing::Values(kStyles[5], kStyles[6], kStyles[7], kStyles[8]),
    [](const ::testing::TestParamInfo<StyleCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// A list the platform's drag list drags too

struct DragListCase
{
    const char* name;
    DWORD dwStyle;
    bool bMadeFirst;   // MakeDragList before the control attaches
};

static void PrintTo(const DragListCase& c, std::ostream* os) { *os << c.name; }

class AlsoADragList : public StylesFixture, public ::testing::WithParamInterface<DragListCase>
{
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_LISTVIEW_CLASSES };
        ::InitCommonControlsEx(&icc);
    }
    void TearDown() override
    {
        RealButton(MOUSEEVENTF_LEFTUP, 0);
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        StylesFixture::TearDown();
    }
};

// The drag list drags such a list; the control leaves it alone: it starts no gesture of its own,
// tells nothing, and the drag list sees its whole gesture, to the drop at the release, where the
// parent moves the item as the toolbar's Customize dialog does.
TEST_P(AlsoADragList, TheControlLeavesItToTheDragList)
{
    const DragListCase& c = GetParam();
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    dlg.dwListStyle = c.dwStyle;
    ASSERT_TRUE(dlg.Create(IDD_STYLES_DIALOG));
    hLeft = MakeList(IDC_STYLES_LEFT, 10, dlg.leftRecorder);
    hRight = MakeList(IDC_STYLES_RIGHT, 240, dlg.rightRecorder);
    ASSERT_NE(hLeft, static_cast<HWND>(NULL));
    Fill(hLeft, 1, kLeftItems);
    Fill(hRight, 101, kRightItems);
    if (c.bMadeFirst)
    {
        ASSERT_TRUE(::MakeDragList(hLeft));
    }
    ASSERT_TRUE(dlg.m_wndLeft.SubclassWindow(hLeft));
    ASSERT_TRUE(dlg.m_wndRight.SubclassWindow(hRight));
    if (!c.bMadeFirst)
    {
        ASSERT_TRUE(::MakeDragList(hLeft));
    }
    dlg.Track(hLeft);
    dlg.Track(hRight);
    ::SetForegroundWindow(dlg.m_hWnd);
    ::UpdateWindow(dlg.m_hWnd);
    PumpMessages(50);
    dlg.events.clear();
    ASSERT_NE(g_nDragListMessage, 0u);

    int nFrom = -1;
    int nTo = -1;
    dlg.onDragList = [&](const DRAGLISTINFO& info) -> LRESULT {
        switch (info.uNotification)
        {
        case DL_BEGINDRAG:
            nFrom = ::LBItemFromPt(info.hWnd, info.ptCursor, FALSE);
            return TRUE;
        case DL_DRAGGING:
            return DL_MOVECURSOR;
        case DL_DROPPED:
        {
            nTo = ::LBItemFromPt(info.hWnd, info.ptCursor, FALSE);
            if (nFrom >= 0 && nTo >= 0 && nTo != nFrom)
            {
                // The owner moves its object itself: the data out first, so that the deletion frees nothing.
                const LRESULT lData = ::SendMessage(info.hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nFrom), 0);
                TCHAR sz[32] = _T("");
                if (HasStrings(dlg.dwListStyle))
                    ::SendMessage(info.hWnd, LB_GETTEXT, static_cast<WPARAM>(nFrom), reinterpret_cast<LPARAM>(sz));
                ::SendMessage(info.hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nFrom), 0);
                ::SendMessage(info.hWnd, LB_DELETESTRING, static_cast<WPARAM>(nFrom), 0);
                const LPARAM lInsert = HasStrings(dlg.dwListStyle) ? reinterpret_cast<LPARAM>(sz) : lData;
                const LRESULT lNew = ::SendMessage(info.hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nTo), lInsert);
                ::SendMessage(info.hWnd, LB_SETITEMDATA, static_cast<WPARAM>(lNew), lData);
                ::SendMessage(info.hWnd, LB_SETCURSEL, static_cast<WPARAM>(lNew), 0);
                dlg.Track(info.hWnd);
            }
            return 0;
        }
        default:
            return 0;
        }
    };

    const std::vector<int> before = Numbers(hLeft);
    PointerSettledAt(hLeft, PointInItem(hLeft, 1));
    RealButton(MOUSEEVENTF_LEFTDOWN, 30);
    RealPointerTo(hLeft, PointInItem(hLeft, 3), 30);
    RealPointerTo(hLeft, PointInItem(hLeft, 5), 30);
    RealPointerTo(hLeft, PointInItem(hLeft, 5), 50);
    RealButton(MOUSEEVENTF_LEFTUP, 100);
    PumpMessages(50);

    ASSERT_FALSE(dlg.dragListCodes.empty()) << "the platform's drag list never took part";
    EXPECT_EQ(dlg.dragListCodes.front(), static_cast<UINT>(DL_BEGINDRAG));
    EXPECT_EQ(dlg.dragListCodes.back(), static_cast<UINT>(DL_DROPPED)) << "the drag list saw half a gesture";
    EXPECT_EQ(std::count(dlg.dragListCodes.begin(), dlg.dragListCodes.end(), static_cast<UINT>(DL_BEGINDRAG)), 1);
    for (const Event& event : dlg.events)
    {
        EXPECT_EQ(event.nCode == LBN_SELCHANGE ? 0u : event.nCode, 0u) << "the control took part";
    }
    EXPECT_EQ(dlg.leftRecorder.Count(LB_INSERTSTRING), nFrom >= 0 && nTo >= 0 && nTo != nFrom ? 1 : 0)
        << "the control moved items itself";
    EXPECT_EQ(nFrom, 1);
    EXPECT_EQ(nTo, 5);
    EXPECT_EQ(Numbers(hLeft), Moved(before, { 1 }, 6)) << "the list is not what the parent made it";
    ExpectAtRest();
}

INSTANTIATE_TEST_SUITE_P(Styles, AlsoADragList, ::testing::Values(
    DragListCase{ "PlainMadeFirst", 0, true },
    DragListCase{ "PlainMadeAfter", 0, false },
    DragListCase{ "OwnerDataMadeFirst", LBS_OWNERDRAWFIXED, true },
    DragListCase{ "OwnerDataMadeAfter", LBS_OWNERDRAWFIXED, false }),
    [](const ::testing::TestParamInfo<DragListCase>& p) { return std::string(p.param.name); });
