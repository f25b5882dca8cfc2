// Two partnered lists in the Choose columns layout: items carried from one list into a place of
// the other by drag and drop and by Alt+Left/Right, on the real controls. Most tests use lists of
// one selection (the tests' own template); the sample's own dialog, whose lists take several,
// is tested at the end.
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "ChooserDlg.h"
#include "partners_test_resource.h"
#include "freshpaint.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    // Reorder events raised on the lists' client objects, counted per window.
    std::vector<HWND> g_reordered;

    void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild,
                             DWORD, DWORD)
    {
        if (dwEvent == EVENT_OBJECT_REORDER && idObject == OBJID_CLIENT && idChild == CHILDID_SELF)
            g_reordered.push_back(hWnd);
    }


    struct Notice
    {
        int nId;
        int nCode;
    };

    class CChooserHostDlg : public CDialog
    {
    public:
        CChooserHostDlg() : CDialog(IDD_PARTNERS_DIALOG) {}

        CInspectableListBox m_wndAvailable;
        CInspectableListBox m_wndShown;
        MessageRecorder availableRecorder;
        MessageRecorder shownRecorder;
        std::vector<Notice> notices;
        std::function<void(int, int)> onCommand;

    protected:
        void DoDataExchange(CDataExchange* pDX) override
        {
            // Below the controls: they see what each control hands to its list box.
            availableRecorder.Install(::GetDlgItem(m_hWnd, IDC_AVAILABLE_LIST));
            shownRecorder.Install(::GetDlgItem(m_hWnd, IDC_SHOWN_LIST));
            DDX_Control(pDX, IDC_AVAILABLE_LIST, m_wndAvailable);
            DDX_Control(pDX, IDC_SHOWN_LIST, m_wndShown);
        }

        BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
        {
            notices.push_back(Notice{ LOWORD(wParam), HIWORD(wParam) });
            if (onCommand)
                onCommand(LOWORD(wParam), HIWORD(wParam));
            return CDialog::OnCommand(wParam, lParam);
        }
    };
}

class ChooserFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(dlg.Create(IDD_PARTNERS_DIALOG));
        hAvailable = dlg.m_wndAvailable.m_hWnd;
        hShown = dlg.m_wndShown.m_hWnd;
        dlg.m_wndAvailable.AddPartner(dlg.m_wndShown);
        ::SetForegroundWindow(dlg.m_hWnd);
        ::UpdateWindow(dlg.m_hWnd);
        PumpMessages(50);
        hHook = ::SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, NULL, &OnWinEvent, 0, 0,
                                  WINEVENT_OUTOFCONTEXT);
    }

    void TearDown() override
    {
        ::UnhookWinEvent(hHook);
        if (dlg.m_hWnd != NULL)
            dlg.DestroyWindow();
        PumpMessages();
    }

    // "A1".."An" in the left list, "B1".."Bm" in the right one; data: 1000 + n and 2000 + n.
    void Fill(int nAvailable, int nShown)
    {
        Fill(hAvailable, 'A', nAvailable, 1000);
        Fill(hShown, 'B', nShown, 2000);
        PumpMessages();
        Reset();
    }
    static void Fill(HWND hList, char chPrefix, int nItems, int nDataBase)
    {
        for (int n = 1; n <= nItems; ++n)
        {
            const tstring strItem = tstring(1, static_cast<TCHAR>(chPrefix)) + Number(n);
            const int nIndex = static_cast<int>(::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(strItem.c_str())));
            ::SendMessage(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), nDataBase + n);
        }
    }
    static tstring Number(int n)
    {
        TCHAR sz[16];
        wsprintf(sz, _T("%d"), n);
        return sz;
    }
    void Reset()
    {
        dlg.notices.clear();
        g_reordered.clear();
    }

    // Mouse input to the left list (the drag's source), at a point of hTarget's client area.
    void Send(UINT nMsg, UINT nFlags, HWND hOf, POINT pt) { SendMouseAt(hAvailable, nMsg, nFlags, hOf, pt); }
    void Pick(int nFrom) { PressAndLeaveDragRect(hAvailable, nFrom); }

    static int CurSel(HWND hList) { return static_cast<int>(::SendMessageA(hList, LB_GETCURSEL, 0, 0)); }
    static int Count(HWND hList) { return static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0)); }
    static int Top(HWND hList) { return static_cast<int>(::SendMessageA(hList, LB_GETTOPINDEX, 0, 0)); }

    // Every item of both lists, sorted: no drop may lose, double or change one.
    std::vector<ListItem> Multiset() const
    {
        std::vector<ListItem> items = ReadList(hAvailable);
        const std::vector<ListItem> shown = ReadList(hShown);
        items.insert(items.end(), shown.begin(), shown.end());
        std::sort(items.begin(), items.end(), [](const ListItem& a, const ListItem& b) {
            return a.text != b.text ? a.text < b.text : a.data < b.data;
        });
        return items;
    }

    std::vector<int> SelChangesFrom() const
    {
        std::vector<int> ids;
        for (const Notice& notice : dlg.notices)
        {
            if (notice.nCode == LBN_SELCHANGE)
                ids.push_back(notice.nId);
        }
        return ids;
    }

    // The rows of the list's client area painted all in the marker's colour over most of the width.
    // Solid, or dotted where a release would cancel: the rows whose pixels across are all in the
    // marker's colour, or all of them where the dotted marker has its dots.
    static std::vector<int> MarkerRows(HWND hList)
    {
        const Snapshot snapshot = CaptureClient(hList);
        const COLORREF crMarker = ::GetSysColor(COLOR_WINDOWTEXT);
        const int nThickness = MarkerThickness(ListDpi(hList));
        std::vector<int> rows;
        for (int y = 0; y < snapshot.height; ++y)
        {
            bool bSolid = true;
            bool bDotted = true;
            for (int x = 2; x < snapshot.width - 2; ++x)
            {
                const bool bMarker = snapshot.At(x, y) == crMarker;
                bSolid = bSolid && bMarker;
                bDotted = bDotted && (bMarker || !IsMarkerPixel(MarkerForm::Dotted, x, nThickness));
            }
            if (bSolid || bDotted)
                rows.push_back(y);
        }
        return rows;
    }

    CChooserHostDlg dlg;
    HWND hAvailable = NULL;
    HWND hShown = NULL;
    HWINEVENTHOOK hHook = NULL;
};

// Each case drags one item of the left list into a place of the right one.
struct Transfer
{
    const char* name;
    int nAvailable;   // items of the left list
    int nShown;       // items of the right list
    int nTop;         // the right list scrolled to this top index
    int nFrom;        // the dragged item of the left list
    int nAimAt;       // the right list's item the release is over; -1: the empty area below
    int nExpected;    // where the item lands in the right list
};

TEST_F(ChooserFixture, DragIntoThePartnerInsertsAtThePointerAndSelectsThere)
{
    const Transfer transfers[] = {
        { "first item, in front of the first", 5, 4, 0, 0, 0, 0 },
        { "middle item, into the middle", 5, 4, 0, 2, 2, 2 },
        { "last item, in front of the last", 5, 4, 0, 4, 3, 3 },
        { "into an empty list", 5, 0, 0, 1, -1, 0 },
        { "to the end position", 5, 4, 0, 3, -1, 4 },
        { "into a scrolled list", 5, 40, 20, 2, 24, 24 },
    };
    for (const Transfer& transfer : transfers)
    {
        SCOPED_TRACE(transfer.name);
        ::SendMessage(hAvailable, LB_RESETCONTENT, 0, 0);
        ::SendMessage(hShown, LB_RESETCONTENT, 0, 0);
        Fill(transfer.nAvailable, transfer.nShown);
        ::SendMessage(hShown, LB_SETTOPINDEX, static_cast<WPARAM>(transfer.nTop), 0);
        ::UpdateWindow(hShown);
        const std::vector<ListItem> before = Multiset();
        std::vector<ListItem> expectedShown = ReadList(hShown);
        std::vector<ListItem> expectedAvailable = ReadList(hAvailable);
        const ListItem moved = expectedAvailable[static_cast<size_t>(transfer.nFrom)];
        expectedAvailable.erase(expectedAvailable.begin() + transfer.nFrom);
        expectedShown.insert(expectedShown.begin() + transfer.nExpected, moved);

        Pick(transfer.nFrom);
        POINT ptAim = { 20, 3 };
        if (transfer.nAimAt != -1)
        {
            ptAim = PointInItem(hShown, transfer.nAimAt);
        }
        else if (transfer.nShown > 0)
        {
            const RECT rectLast = ItemRect(hShown, transfer.nShown - 1);
            ptAim.y = rectLast.bottom + 3;
        }
        Send(WM_MOUSEMOVE, MK_LBUTTON, hShown, ptAim);

        // The marker stands in the right list at the drop place, none in the left one.
        int nMarkerTop = 0;
        if (transfer.nAimAt != -1)
            nMarkerTop = ItemRect(hShown, transfer.nAimAt).top;
        else if (transfer.nShown > 0)
            nMarkerTop = ItemRect(hShown, transfer.nShown - 1).bottom - 1;
        const std::vector<int> shownRows = MarkerRows(hShown);
        EXPECT_NE(std::find(shownRows.begin(), shownRows.end(), nMarkerTop), shownRows.end());
        EXPECT_TRUE(MarkerRows(hAvailable).empty());
        EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_ARROW));
        EXPECT_EQ(Top(hShown), transfer.nTop);

        Reset();
        Send(WM_LBUTTONUP, 0, hShown, ptAim);
        EXPECT_EQ(ReadList(hShown), expectedShown);
        EXPECT_EQ(ReadList(hAvailable), expectedAvailable);
        EXPECT_EQ(Multiset(), before);
        EXPECT_EQ(CurSel(hShown), transfer.nExpected);
        // The left list selects the item now in the dragged one's place, or its new last one.
        EXPECT_EQ(CurSel(hAvailable), std::min(transfer.nFrom, transfer.nAvailable - 2));
        // The list that took the item first, then the one that gave it.
        EXPECT_EQ(SelChangesFrom(), (std::vector<int>{ IDC_SHOWN_LIST, IDC_AVAILABLE_LIST }));
        EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
        // The marker went with the drag: the right list is what it paints itself now.
        EXPECT_TRUE(MarkerRows(hShown).empty());
    }
}

TEST_F(ChooserFixture, ReleaseOverNeitherListCancels)
{
    Fill(5, 4);
    const std::vector<ListItem> available = ReadList(hAvailable);
    const std::vector<ListItem> shown = ReadList(hShown);
    Pick(1);
    // Between the two lists, over the dialog.
    RECT rectAvailable;
    ::GetWindowRect(hAvailable, &rectAvailable);
    RECT rectShown;
    ::GetWindowRect(hShown, &rectShown);
    POINT ptBetween = { (rectAvailable.right + rectShown.left) / 2, (rectShown.top + rectShown.bottom) / 2 };
    ::ScreenToClient(dlg.m_hWnd, &ptBetween);
    Send(WM_MOUSEMOVE, MK_LBUTTON, dlg.m_hWnd, ptBetween);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_NO));
    EXPECT_TRUE(MarkerRows(hShown).empty());
    Reset();
    Send(WM_LBUTTONUP, 0, dlg.m_hWnd, ptBetween);
    EXPECT_EQ(ReadList(hAvailable), available);
    EXPECT_EQ(ReadList(hShown), shown);
    EXPECT_TRUE(SelChangesFrom().empty());
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
}

// Beyond the top or bottom edge of a list, within its width, that list scrolls by itself, the
// other stays still; the marker stands in the scrolling list alone and walks with it. A release
// there cancels; a release back over the list drops at the item now under the pointer. Either
// way no timer runs on after the drag.
struct EdgeScroll
{
    const char* name;
    bool bPartner;        // the edges are the right list's (the partner's); else the left list's own
    bool bOverFirst;      // the pointer was over that list before it went beyond the edge
    bool bReleaseInside;  // the release comes back over the list; else beyond its edge
};

TEST_F(ChooserFixture, TheListWhoseEdgeThePointerIsBeyondScrolls)
{
    const EdgeScroll cases[] = {
        { "over the partner, then beyond its bottom and top edges, released there", true, true, false },
        { "from the source straight to beyond the partner's edges, released over it", true, false, true },
        { "beyond the source's own edges: the partner stays still", false, false, false },
    };
    for (const EdgeScroll& edge : cases)
    {
        SCOPED_TRACE(edge.name);
        ::SendMessage(hAvailable, LB_RESETCONTENT, 0, 0);
        ::SendMessage(hShown, LB_RESETCONTENT, 0, 0);
        Fill(30, 40);
        const std::vector<ListItem> available = ReadList(hAvailable);
        const std::vector<ListItem> shown = ReadList(hShown);
        const HWND hScrolls = edge.bPartner ? hShown : hAvailable;
        const HWND hStill = edge.bPartner ? hAvailable : hShown;
        CInspectableListBox& scrolls = edge.bPartner ? dlg.m_wndShown : dlg.m_wndAvailable;
        const int nItemHeight = ItemRect(hScrolls, 0).bottom - ItemRect(hScrolls, 0).top;
        RECT rectClient;
        ::GetClientRect(hScrolls, &rectClient);

        Pick(2);
        if (edge.bOverFirst)
            Send(WM_MOUSEMOVE, MK_LBUTTON, hScrolls, PointInItem(hScrolls, 3));

        // Only the scrolling list shows a marker, where its drop position is, and the pixels
        // around it are the list's own paint.
        const auto checkPixels = [&]() {
            const RECT rectScrolls = edge.bPartner ? MarkerRectAt(hShown, dlg.m_wndShown.DropIndex())
                                                   : ExpectedMarker(hAvailable, dlg.m_wndAvailable);
            EXPECT_LT(rectScrolls.top, rectScrolls.bottom);
            const COLORREF crMarker = ::GetSysColor(COLOR_WINDOWTEXT);
            MessageRecorder& recScrolls = edge.bPartner ? dlg.shownRecorder : dlg.availableRecorder;
            MessageRecorder& recStill = edge.bPartner ? dlg.availableRecorder : dlg.shownRecorder;
            // Beyond the edge a release cancels: the pointer says so, and so does the dotted marker.
            EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_NO));
            EXPECT_EQ(DifferencesFromFreshPaint(hScrolls, rectScrolls, recScrolls, crMarker, "scrolling", nullptr,
                                                MarkerForm::Dotted), "");
            EXPECT_EQ(DifferencesFromFreshPaint(hStill, RECT{ 0, 0, 0, 0 }, recStill, crMarker, "still"), "");
        };
        // Two item heights beyond the edge: band 2, a step every 83 ms.
        const auto beyond = [&](int nSide) {
            const LONG y = nSide > 0 ? rectClient.bottom + 2 * nItemHeight + 1 : rectClient.top - 2 * nItemHeight - 1;
            return POINT{ rectClient.right / 2, y };
        };

        Send(WM_MOUSEMOVE, MK_LBUTTON, hScrolls, beyond(+1));
        EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_NO));
        // The first step comes at once; the marker keeps its row as the list moves under it.
        EXPECT_GE(Top(hScrolls), 1);
        const int nMarkerRow = scrolls.DropIndex() - Top(hScrolls);
        EXPECT_TRUE(PumpUntil([&]() { return Top(hScrolls) >= 4; }, 10000));
        EXPECT_EQ(scrolls.DropIndex() - Top(hScrolls), nMarkerRow);
        EXPECT_EQ(Top(hStill), 0);
        checkPixels();

        Send(WM_MOUSEMOVE, MK_LBUTTON, hScrolls, beyond(-1));
        const int nTurnedAt = Top(hScrolls);
        EXPECT_TRUE(PumpUntil([&]() { return Top(hScrolls) <= nTurnedAt - 2; }, 10000));
        EXPECT_EQ(Top(hStill), 0);
        checkPixels();

        Reset();
        const int nTop = Top(hScrolls);
        if (!edge.bReleaseInside)
        {
            Send(WM_LBUTTONUP, 0, hScrolls, beyond(-1));
            EXPECT_EQ(ReadList(hAvailable), available);
            EXPECT_EQ(ReadList(hShown), shown);
            EXPECT_TRUE(SelChangesFrom().empty());
        }
        else
        {
            // The item under the pointer now, two rows below the top.
            const POINT ptAim = PointInItem(hScrolls, nTop + 2);
            Send(WM_MOUSEMOVE, MK_LBUTTON, hScrolls, ptAim);
            EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_ARROW));
            Send(WM_LBUTTONUP, 0, hScrolls, ptAim);
            std::vector<ListItem> expectedShown = shown;
            std::vector<ListItem> expectedAvailable = available;
            expectedShown.insert(expectedShown.begin() + nTop + 2, expectedAvailable[2]);
            expectedAvailable.erase(expectedAvailable.begin() + 2);
            EXPECT_EQ(ReadList(hShown), expectedShown);
            EXPECT_EQ(ReadList(hAvailable), expectedAvailable);
            EXPECT_EQ(CurSel(hShown), nTop + 2);
        }
        EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
        EXPECT_EQ(dlg.m_wndShown.ScrollInterval(), 0);
        EXPECT_EQ(dlg.m_wndAvailable.ScrollInterval(), 0);
        // No tick comes any more: the lists stay where the drag left them, with no marker.
        PumpMessages(300);
        EXPECT_EQ(Top(hScrolls), nTop);
        EXPECT_EQ(Top(hStill), 0);
        EXPECT_TRUE(MarkerRows(hShown).empty());
        EXPECT_TRUE(MarkerRows(hAvailable).empty());
    }
}

// Lists stacked one above the other share the gap between them: the nearer edge scrolls its list.
TEST_F(ChooserFixture, StackedListsScrollTheListWhoseEdgeIsNearer)
{
    RECT rect;
    ::GetWindowRect(hAvailable, &rect);
    ::MapWindowPoints(NULL, dlg.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    const int nHeight = (rect.bottom - rect.top) / 2 - 20;
    ::MoveWindow(hAvailable, rect.left, rect.top, rect.right - rect.left, nHeight, TRUE);
    ::MoveWindow(hShown, rect.left, rect.bottom - nHeight, rect.right - rect.left, nHeight, TRUE);
    Fill(30, 40);
    ::SendMessage(hShown, LB_SETTOPINDEX, 10, 0);
    PumpMessages(50);
    const std::vector<ListItem> before = Multiset();
    RECT rectAvailable;
    ::GetClientRect(hAvailable, &rectAvailable);
    RECT rectShown;
    ::GetClientRect(hShown, &rectShown);

    Pick(2);
    // Just below the upper list: it scrolls down, the lower one stays.
    Send(WM_MOUSEMOVE, MK_LBUTTON, hAvailable, POINT{ rectAvailable.right / 2, rectAvailable.bottom + 4 });
    EXPECT_TRUE(PumpUntil([&]() { return Top(hAvailable) >= 2; }, 10000));
    EXPECT_EQ(Top(hShown), 10);
    EXPECT_NE(dlg.m_wndAvailable.ScrollInterval(), 0);
    EXPECT_EQ(dlg.m_wndShown.ScrollInterval(), 0);
    EXPECT_TRUE(MarkerRows(hShown).empty());

    // Just above the lower one: it scrolls up, the upper one stays.
    Send(WM_MOUSEMOVE, MK_LBUTTON, hShown, POINT{ rectShown.right / 2, rectShown.top - 4 });
    const int nAvailableTop = Top(hAvailable);
    EXPECT_TRUE(PumpUntil([&]() { return Top(hShown) <= 8; }, 10000));
    EXPECT_EQ(Top(hAvailable), nAvailableTop);
    EXPECT_EQ(dlg.m_wndAvailable.ScrollInterval(), 0);
    EXPECT_NE(dlg.m_wndShown.ScrollInterval(), 0);
    EXPECT_TRUE(MarkerRows(hAvailable).empty());
    // The lower list shows where the drop would go, dotted: a release here, outside it, cancels.
    const RECT rectMarker = MarkerRectAt(hShown, dlg.m_wndShown.DropIndex());
    EXPECT_FALSE(::IsRectEmpty(&rectMarker));
    EXPECT_EQ(DifferencesFromFreshPaint(hShown, rectMarker, dlg.shownRecorder, ::GetSysColor(COLOR_WINDOWTEXT),
                                        "above the lower list", nullptr, MarkerForm::Dotted), "");

    Send(WM_LBUTTONUP, 0, hShown, POINT{ rectShown.right / 2, rectShown.top - 4 });
    EXPECT_EQ(Multiset(), before);
    EXPECT_EQ(dlg.m_wndShown.ScrollInterval(), 0);
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
}

TEST_F(ChooserFixture, PartnerDisabledWhileItScrollsStopsAndTakesNothing)
{
    Fill(5, 40);
    const std::vector<ListItem> before = Multiset();
    Pick(1);
    RECT rectShown;
    ::GetClientRect(hShown, &rectShown);
    const POINT ptBelow = { rectShown.right / 2, rectShown.bottom + 3 * (ItemRect(hShown, 0).bottom - ItemRect(hShown, 0).top) };
    Send(WM_MOUSEMOVE, MK_LBUTTON, hShown, ptBelow);
    ASSERT_TRUE(PumpUntil([&]() { return Top(hShown) >= 2; }, 10000));

    ::EnableWindow(hShown, FALSE);
    const int nTop = Top(hShown);
    dlg.shownRecorder.Clear();
    PumpMessages(400);
    EXPECT_EQ(Top(hShown), nTop);
    // The first tick that finds the list unable to take the item stops its timer.
    EXPECT_LE(dlg.shownRecorder.Count(WM_TIMER, IDT_SCROLL_DOWN), 1);
    EXPECT_EQ(dlg.m_wndShown.ScrollInterval(), 0);
    Reset();
    Send(WM_LBUTTONUP, 0, hShown, PointInItem(hShown, nTop + 1));
    EXPECT_EQ(Multiset(), before);
    EXPECT_EQ(Count(hShown), 40);
    EXPECT_TRUE(SelChangesFrom().empty());
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
    EXPECT_EQ(dlg.m_wndShown.ScrollInterval(), 0);
    EXPECT_EQ(dlg.m_wndAvailable.ScrollInterval(), 0);
}

// A tick with a scroll timer's id that reaches a list running no scroll timer (the source, while
// its drag is over the partner), sent or posted, steps nothing: the source's drop position and
// pixels stay, no second marker appears, and the partner's marker stays where it was.
TEST_F(ChooserFixture, AStrayScrollTickToTheSourceOverThePartnerDoesNothing)
{
    Fill(30, 40);
    const COLORREF crMarker = ::GetSysColor(COLOR_WINDOWTEXT);
    Pick(2);
    const POINT ptAim = PointInItem(hShown, 3);
    Send(WM_MOUSEMOVE, MK_LBUTTON, hShown, ptAim);
    ASSERT_EQ(dlg.m_wndShown.DropIndex(), 3);
    ASSERT_EQ(dlg.m_wndAvailable.ScrollInterval(), 0);
    const int nSourceDrop = dlg.m_wndAvailable.DropIndex();
    for (const bool bPosted : { false, true })
    {
        for (const WPARAM nId : { static_cast<WPARAM>(IDT_SCROLL_DOWN), static_cast<WPARAM>(IDT_SCROLL_UP) })
        {
            SCOPED_TRACE(std::string(bPosted ? "posted" : "sent") + (nId == IDT_SCROLL_DOWN ? ", down" : ", up"));
            if (bPosted)
                ::PostMessage(hAvailable, WM_TIMER, nId, 0);
            else
                ::SendMessage(hAvailable, WM_TIMER, nId, 0);
            PumpMessages();
            EXPECT_EQ(dlg.m_wndAvailable.DropIndex(), nSourceDrop);
            EXPECT_EQ(Top(hAvailable), 0);
            EXPECT_TRUE(MarkerRows(hAvailable).empty());
            EXPECT_EQ(DifferencesFromFreshPaint(hAvailable, RECT{ 0, 0, 0, 0 }, dlg.availableRecorder, crMarker, "source"), "");
            EXPECT_EQ(dlg.m_wndShown.DropIndex(), 3);
            EXPECT_EQ(Top(hShown), 0);
            EXPECT_EQ(DifferencesFromFreshPaint(hShown, MarkerRectAt(hShown, 3), dlg.shownRecorder, crMarker, "partner"), "");
        }
    }
    // The release still drops where the partner's marker stands.
    Send(WM_LBUTTONUP, 0, hShown, ptAim);
    EXPECT_EQ(ReadTexts(hShown)[3], _T("A3"));
    EXPECT_EQ(Count(hAvailable), 29);
}

// A partner in another top-level window that is disabled (as under a modal dialog) cannot take
// an item: not by a drop over it, not by Alt+Right, and it does not scroll with the drag beyond
// its edge. Enabled, it does all three.
TEST_F(ChooserFixture, APartnerUnderADisabledWindowTakesNothingByAnyRoad)
{
    // A second Choose columns dialog; its left list is the partner.
    CChooserHostDlg other;
    ASSERT_TRUE(other.Create(IDD_PARTNERS_DIALOG));
    const HWND hOther = other.m_wndAvailable.m_hWnd;
    RECT rectDlg;
    ::GetWindowRect(dlg.m_hWnd, &rectDlg);
    RECT rectOther;
    ::GetWindowRect(other.m_hWnd, &rectOther);
    // To the right of the chooser, on the screen, over nothing else.
    ::SetWindowPos(other.m_hWnd, NULL, rectDlg.right + 10, rectDlg.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetWindowRect(other.m_hWnd, &rectOther);
    ASSERT_LE(rectOther.right, ::GetSystemMetrics(SM_CXSCREEN));
    dlg.m_wndAvailable.RemovePartner(dlg.m_wndShown);
    dlg.m_wndAvailable.AddPartner(other.m_wndAvailable);
    ::SetForegroundWindow(dlg.m_hWnd);
    PumpMessages(50);
    RECT rectClient;
    ::GetClientRect(hOther, &rectClient);
    const int nItemHeight = static_cast<int>(::SendMessageA(hOther, LB_GETITEMHEIGHT, 0, 0));
    const POINT ptBelow = { rectClient.right / 2, rectClient.bottom + 2 * nItemHeight + 1 };

    for (const bool bDisabled : { false, true })
    {
        SCOPED_TRACE(bDisabled ? "disabled" : "enabled");
        ::SendMessage(hAvailable, LB_RESETCONTENT, 0, 0);
        ::SendMessage(hOther, LB_RESETCONTENT, 0, 0);
        Fill(hOther, 'B', 40, 2000);
        Fill(5, 0);
        ::EnableWindow(other.m_hWnd, bDisabled ? FALSE : TRUE);
        PumpMessages();
        int nTaken = 0;

        // By the key.
        ::SendMessage(hAvailable, LB_SETCURSEL, 1, 0);
        ::SetFocus(hAvailable);
        PumpMessages();
        ::SendMessage(hAvailable, WM_SYSKEYDOWN, VK_RIGHT, 0x20000001);
        PumpMessages();
        nTaken += bDisabled ? 0 : 1;
        EXPECT_EQ(Count(hOther), 40 + nTaken) << "by Alt+Right";

        // Beyond its bottom edge: it scrolls only if it could take the item there.
        Pick(1);
        Send(WM_MOUSEMOVE, MK_LBUTTON, hOther, ptBelow);
        if (!bDisabled)
            EXPECT_TRUE(PumpUntil([&]() { return Top(hOther) >= 2; }, 10000));
        else
            PumpMessages(300);
        EXPECT_EQ(Top(hOther) != 0, !bDisabled) << "beyond the edge";
        EXPECT_EQ(other.m_wndAvailable.ScrollInterval() != 0, !bDisabled);
        EXPECT_EQ(MarkerRows(hOther).empty(), bDisabled);
        Send(WM_LBUTTONUP, 0, hOther, ptBelow);
        EXPECT_EQ(other.m_wndAvailable.ScrollInterval(), 0);
        EXPECT_EQ(Count(hOther), 40 + nTaken);

        // By a drop over it.
        ::SendMessage(hOther, LB_SETTOPINDEX, 0, 0);
        Pick(1);
        const POINT ptAim = PointInItem(hOther, 2);
        Send(WM_MOUSEMOVE, MK_LBUTTON, hOther, ptAim);
        Send(WM_LBUTTONUP, 0, hOther, ptAim);
        nTaken += bDisabled ? 0 : 1;
        EXPECT_EQ(Count(hOther), 40 + nTaken) << "by a drop";
        EXPECT_EQ(Count(hAvailable), 5 - nTaken);
        EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
    }
    ::EnableWindow(other.m_hWnd, TRUE);
    other.DestroyWindow();
    PumpMessages();
}

TEST_F(ChooserFixture, OneWayPartnerTakesNothingBack)
{
    dlg.m_wndAvailable.RemovePartner(dlg.m_wndShown);
    dlg.m_wndShown.AddPartner(dlg.m_wndAvailable, FALSE);
    Fill(5, 4);
    const std::vector<ListItem> available = ReadList(hAvailable);
    const std::vector<ListItem> shown = ReadList(hShown);
    // The left list gives to nobody: over the right one a release cancels.
    Pick(1);
    const POINT ptAim = PointInItem(hShown, 1);
    Send(WM_MOUSEMOVE, MK_LBUTTON, hShown, ptAim);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_NO));
    Send(WM_LBUTTONUP, 0, hShown, ptAim);
    EXPECT_EQ(ReadList(hAvailable), available);
    EXPECT_EQ(ReadList(hShown), shown);
}

TEST_F(ChooserFixture, FailedInsertionLeavesBothListsAsTheyWere)
{
    Fill(5, 4);
    const std::vector<ListItem> available = ReadList(hAvailable);
    const std::vector<ListItem> shown = ReadList(hShown);
    ::SendMessage(hShown, LB_SETCURSEL, 2, 0);
    dlg.shownRecorder.filter = [](UINT nMsg, WPARAM, LPARAM, LRESULT* plResult) {
        if (nMsg != LB_INSERTSTRING)
            return false;
        *plResult = LB_ERRSPACE;
        return true;
    };
    Pick(1);
    const POINT ptAim = PointInItem(hShown, 1);
    Send(WM_MOUSEMOVE, MK_LBUTTON, hShown, ptAim);
    Reset();
    Send(WM_LBUTTONUP, 0, hShown, ptAim);
    EXPECT_EQ(dlg.shownRecorder.Count(LB_INSERTSTRING), 1);
    EXPECT_EQ(ReadList(hAvailable), available);
    EXPECT_EQ(ReadList(hShown), shown);
    EXPECT_EQ(CurSel(hShown), 2);
    EXPECT_EQ(dlg.availableRecorder.Count(LB_DELETESTRING), 0);
    EXPECT_TRUE(SelChangesFrom().empty());
    EXPECT_TRUE(g_reordered.empty());
}

TEST_F(ChooserFixture, AltRightAndAltLeftMoveTheSelectedItemToThePartnerOnThatSide)
{
    Fill(5, 4);
    const std::vector<ListItem> before = Multiset();
    ::SendMessage(hAvailable, LB_SETCURSEL, 3, 0);
    ::SendMessage(hShown, LB_SETCURSEL, 1, 0);
    ::SetFocus(hAvailable);
    PumpMessages(30);
    ASSERT_EQ(::GetFocus(), hAvailable);
    Reset();

    // The right list lies to the right: A4 goes behind its selection, B2.
    RealKey(VK_RIGHT, true);
    EXPECT_EQ(ReadTexts(hShown), (std::vector<tstring>{ _T("B1"), _T("B2"), _T("A4"), _T("B3"), _T("B4") }));
    EXPECT_EQ(ReadTexts(hAvailable), (std::vector<tstring>{ _T("A1"), _T("A2"), _T("A3"), _T("A5") }));
    EXPECT_EQ(CurSel(hShown), 2);
    EXPECT_EQ(SelChangesFrom(), (std::vector<int>{ IDC_SHOWN_LIST, IDC_AVAILABLE_LIST }));
    EXPECT_EQ(std::count(g_reordered.begin(), g_reordered.end(), hShown), 1);
    EXPECT_EQ(std::count(g_reordered.begin(), g_reordered.end(), hAvailable), 1);
    EXPECT_EQ(Multiset(), before);

    // The left list selects A5, now in A4's place; nothing lies to its left.
    EXPECT_EQ(CurSel(hAvailable), 3);
    Reset();
    RealKey(VK_LEFT, true);
    EXPECT_EQ(Count(hAvailable), 4);
    EXPECT_TRUE(SelChangesFrom().empty());

    // Back from the right list: with no selection in the left one, it goes to its end.
    ::SendMessage(hAvailable, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SetFocus(hShown);
    PumpMessages(30);
    Reset();
    RealKey(VK_LEFT, true);
    EXPECT_EQ(ReadTexts(hAvailable), (std::vector<tstring>{ _T("A1"), _T("A2"), _T("A3"), _T("A5"), _T("A4") }));
    EXPECT_EQ(Count(hShown), 4);
    EXPECT_EQ(CurSel(hAvailable), 4);
    EXPECT_EQ(Multiset(), before);
}

TEST_F(ChooserFixture, HandlerMayDestroyTheSourceOrTheDialogDuringTheNotification)
{
    for (const bool bDialog : { false, true })
    {
        SCOPED_TRACE(bDialog ? "the dialog" : "the source list");
        if (dlg.m_hWnd == NULL)
        {
            ASSERT_TRUE(dlg.Create(IDD_PARTNERS_DIALOG));
            hAvailable = dlg.m_wndAvailable.m_hWnd;
            hShown = dlg.m_wndShown.m_hWnd;
            dlg.m_wndAvailable.AddPartner(dlg.m_wndShown);
            ::SetForegroundWindow(dlg.m_hWnd);
            PumpMessages(50);
        }
        ::SendMessage(hAvailable, LB_RESETCONTENT, 0, 0);
        ::SendMessage(hShown, LB_RESETCONTENT, 0, 0);
        Fill(5, 4);
        Pick(2);
        const POINT ptAim = PointInItem(hShown, 1);
        Send(WM_MOUSEMOVE, MK_LBUTTON, hShown, ptAim);
        std::vector<tstring> shownAtNotice;
        dlg.onCommand = [&](int nId, int nCode) {
            if (nId != IDC_SHOWN_LIST || nCode != LBN_SELCHANGE)
                return;
            shownAtNotice = ReadTexts(hShown);
            if (bDialog)
                dlg.DestroyWindow();
            else
                ::DestroyWindow(hAvailable);
        };
        Reset();
        Send(WM_LBUTTONUP, 0, hShown, ptAim);
        dlg.onCommand = nullptr;
        // The item was in place when the handler ran; the list it left is gone, and so is its
        // notification.
        EXPECT_EQ(shownAtNotice, (std::vector<tstring>{ _T("B1"), _T("A3"), _T("B2"), _T("B3"), _T("B4") }));
        EXPECT_EQ(SelChangesFrom(), (std::vector<int>{ IDC_SHOWN_LIST }));
        EXPECT_FALSE(::IsWindow(hAvailable));
        EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
        if (!bDialog)
        {
            // The partner that stays takes no drag from a list that is gone, nor gives to it.
            ::SetFocus(hShown);
            PumpMessages(30);
            RealKey(VK_LEFT, true);
            EXPECT_EQ(Count(hShown), 5);
            dlg.DestroyWindow();
        }
        PumpMessages();
    }
}

// Random presses, moves, releases, Esc and Alt+Left/Right over both lists and the dialog between
// them: whatever the order, the items across both lists stay the same multiset, each with its
// data, and no capture outlives a release.
TEST_F(ChooserFixture, RandomEventsOverBothListsNeverLoseOrDoubleAnItem)
{
    Fill(8, 6);
    const std::vector<ListItem> before = Multiset();
    std::mt19937 random(20261224u);
    const HWND ahWindows[] = { hAvailable, hShown, dlg.m_hWnd };
    bool bDown = false;
    for (int nEvent = 0; nEvent < 600; ++nEvent)
    {
        SCOPED_TRACE(nEvent);
        const HWND hOver = ahWindows[random() % 3];
        RECT rect;
        ::GetClientRect(hOver, &rect);
        POINT pt = { static_cast<LONG>(random() % static_cast<unsigned>(std::max<LONG>(rect.right, 1))),
                     static_cast<LONG>(random() % static_cast<unsigned>(std::max<LONG>(rect.bottom, 1))) };
        // Mouse input goes where the system would send it: to the capture, or under the point.
        const HWND hCapture = ::GetCapture();
        const HWND hTo = hCapture != NULL ? hCapture : hOver;
        ::MapWindowPoints(hOver, hTo, &pt, 1);
        switch (random() % 6)
        {
        case 0:
            if (hOver != dlg.m_hWnd && Count(hOver) > 0)
            {
                pt = PointInItem(hOver, static_cast<int>(random() % static_cast<unsigned>(Count(hOver))));
                SendMouse(hOver, WM_LBUTTONDOWN, MK_LBUTTON, pt);
                bDown = true;
            }
            break;
        case 1:
        case 2:
            SendMouse(hTo, WM_MOUSEMOVE, bDown ? MK_LBUTTON : 0, pt);
            break;
        case 3:
            SendMouse(hTo, WM_LBUTTONUP, 0, pt);
            bDown = false;
            PumpMessages();
            EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
            break;
        case 4:
            ::SendMessage(random() % 2 ? hAvailable : hShown, WM_SYSKEYDOWN,
                          random() % 2 ? VK_LEFT : VK_RIGHT, 0x20000001);
            break;
        default:
            if (random() % 4 == 0)
                ::SendMessage(hCapture != NULL ? hCapture : hAvailable, WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        }
        PumpMessages();
        ASSERT_EQ(Multiset(), before);
    }
}

// The sample's own dialog under real pointer input through the X server: a column dragged from
// "Available columns" into a place of "Shown columns".
TEST(ChooserSample, RealPointerCarriesAColumnIntoThePlaceUnderIt)
{
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    CChooserDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_CHOOSER_DIALOG));
    const HWND hAvailable = ::GetDlgItem(dlg.m_hWnd, IDC_AVAILABLE_LIST);
    const HWND hShown = ::GetDlgItem(dlg.m_hWnd, IDC_SHOWN_LIST);
    ::SetForegroundWindow(dlg.m_hWnd);
    ::UpdateWindow(dlg.m_hWnd);
    PumpMessages(100);
    std::vector<tstring> available = ReadTexts(hAvailable);
    std::vector<tstring> shown = ReadTexts(hShown);
    ASSERT_GE(available.size(), 2u);
    ASSERT_GE(shown.size(), 2u);
    const std::vector<ListItem> before = [&]() {
        std::vector<ListItem> items = ReadList(hAvailable);
        const std::vector<ListItem> more = ReadList(hShown);
        items.insert(items.end(), more.begin(), more.end());
        return items;
    }();

    POINT pt = PointInItem(hAvailable, 1);
    RealPointerTo(hAvailable, pt, 50);
    RealButton(MOUSEEVENTF_LEFTDOWN, 50);
    pt.x += 2 * ::GetSystemMetrics(SM_CXDRAG);
    RealPointerTo(hAvailable, pt, 50);
    RealPointerTo(hShown, PointInItem(hShown, 1), 50);
    RealPointerTo(hShown, PointInItem(hShown, 1), 100);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_ARROW));
    RealButton(MOUSEEVENTF_LEFTUP, 100);

    shown.insert(shown.begin() + 1, available[1]);
    available.erase(available.begin() + 1);
    EXPECT_EQ(ReadTexts(hShown), shown);
    EXPECT_EQ(ReadTexts(hAvailable), available);
    // The sample's lists take several selections: the column that came is the one selected.
    EXPECT_EQ(::SendMessageA(hShown, LB_GETSELCOUNT, 0, 0), 1);
    EXPECT_GT(::SendMessageA(hShown, LB_GETSEL, 1, 0), 0);
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
    // Each item kept its data, none lost or doubled.
    std::vector<ListItem> after = ReadList(hAvailable);
    const std::vector<ListItem> more = ReadList(hShown);
    after.insert(after.end(), more.begin(), more.end());
    const auto byData = [](const ListItem& a, const ListItem& b) { return a.data < b.data; };
    std::vector<ListItem> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end(), byData);
    std::sort(after.begin(), after.end(), byData);
    EXPECT_EQ(after, sortedBefore);

    dlg.DestroyWindow();
    PumpMessages();
}

// The sample keeps "Name" shown and knows the shown order from the notifications alone: what
// it would return for OK equals the list, after drags of single columns and of a block chosen
// with Ctrl, within the shown list and across, and after refused moves of "Name".
TEST(ChooserSample, NameStaysShownAndTheDialogKnowsTheShownOrder)
{
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    CChooserDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_CHOOSER_DIALOG));
    const HWND hAvailable = ::GetDlgItem(dlg.m_hWnd, IDC_AVAILABLE_LIST);
    const HWND hShown = ::GetDlgItem(dlg.m_hWnd, IDC_SHOWN_LIST);
    ::SetForegroundWindow(dlg.m_hWnd);
    ::UpdateWindow(dlg.m_hWnd);
    PumpMessages(100);
    const auto shownData = [&] {
        std::vector<int> data;
        for (const ListItem& item : ReadList(hShown))
            data.push_back(static_cast<int>(item.data));
        return data;
    };
    const auto kept = [&] {
        int an[CChooserDlg::nMaxColumns];
        const int n = dlg.GetShownColumns(an, CChooserDlg::nMaxColumns);
        return std::vector<int>(an, an + n);
    };
    const auto send = [](HWND hList, UINT nMsg, UINT nFlags, POINT pt) {
        SendMouse(hList, nMsg, nFlags, pt);
        PumpMessages();
    };
    // A drag by messages from item nFrom of hFrom onto item nOnto of hOnto, through the source.
    const auto drag = [&](HWND hFrom, int nFrom, HWND hOnto, int nOnto) {
        POINT pt = PointInItem(hFrom, nFrom);
        send(hFrom, WM_LBUTTONDOWN, MK_LBUTTON, pt);
        pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
        send(hFrom, WM_MOUSEMOVE, MK_LBUTTON, pt);
        POINT ptOnto = PointInItem(hOnto, nOnto);
        ::MapWindowPoints(hOnto, hFrom, &ptOnto, 1);
        send(hFrom, WM_MOUSEMOVE, MK_LBUTTON, ptOnto);
        send(hFrom, WM_LBUTTONUP, 0, ptOnto);
    };
    ASSERT_EQ(shownData(), (std::vector<int>{ 1, 2, 3 }));
    EXPECT_EQ(kept(), shownData());

    // "Name" dragged to the available columns, or sent there with Alt+Left, stays.
    drag(hShown, 0, hAvailable, 2);
    EXPECT_EQ(shownData(), (std::vector<int>{ 1, 2, 3 }));
    ::SetFocus(hShown);
    send(hShown, WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hShown, 0));
    send(hShown, WM_LBUTTONUP, 0, PointInItem(hShown, 0));
    RealKey(VK_LEFT, true);
    EXPECT_EQ(shownData(), (std::vector<int>{ 1, 2, 3 }));
    // Among the shown columns it moves like any other.
    drag(hShown, 0, hShown, 2);
    EXPECT_EQ(shownData(), (std::vector<int>{ 2, 1, 3 }));
    EXPECT_EQ(kept(), shownData());

    // Three available columns chosen with Ctrl-clicks go across together, in order.
    send(hAvailable, WM_LBUTTONDOWN, MK_LBUTTON, PointInItem(hAvailable, 1));
    send(hAvailable, WM_LBUTTONUP, 0, PointInItem(hAvailable, 1));
    for (int n : { 3, 6 })
    {
        send(hAvailable, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, PointInItem(hAvailable, n));
        send(hAvailable, WM_LBUTTONUP, MK_CONTROL, PointInItem(hAvailable, n));
    }
    ASSERT_EQ(::SendMessageA(hAvailable, LB_GETSELCOUNT, 0, 0), 3);
    const std::vector<ListItem> available = ReadList(hAvailable);
    const int a = static_cast<int>(available[1].data), b = static_cast<int>(available[3].data),
              c = static_cast<int>(available[6].data);
    drag(hAvailable, 3, hShown, 1);
    EXPECT_EQ(shownData(), (std::vector<int>{ 2, a, b, c, 1, 3 }));
    EXPECT_EQ(::SendMessageA(hShown, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(kept(), shownData());

    // A block holding "Name" cannot go back; one without it can.
    ::SendMessageA(hShown, LB_SETSEL, FALSE, -1);
    ::SendMessageA(hShown, LB_SETSEL, TRUE, 3);
    ::SendMessageA(hShown, LB_SETSEL, TRUE, 4);
    drag(hShown, 3, hAvailable, 0);
    EXPECT_EQ(shownData(), (std::vector<int>{ 2, a, b, c, 1, 3 }));
    ::SendMessageA(hShown, LB_SETSEL, FALSE, 4);
    ::SendMessageA(hShown, LB_SETSEL, TRUE, 5);
    drag(hShown, 5, hAvailable, 0);
    EXPECT_EQ(shownData(), (std::vector<int>{ 2, a, b, 1 }));
    EXPECT_EQ(kept(), shownData());
    EXPECT_NE(tstring(static_cast<LPCTSTR>(dlg.GetShownColumnNames())).find(_T("Name")), tstring::npos);

    dlg.DestroyWindow();
    PumpMessages();
}

// ---------------------------------------------------------------------------------------------
// Keyboard transfers one after another, and no menu mode behind them

// Each Alt+Right leaves the next item selected in the list it came from: three carry three
// items across, one after another, in the order they stood. Each goes behind the partner's
// selection, the item carried before it, so that they keep that order there.
TEST_F(ChooserFixture, RepeatedAltRightCarriesTheItemsOneAfterAnother)
{
    Fill(5, 2);
    const std::vector<ListItem> before = Multiset();
    ::SendMessage(hAvailable, LB_SETCURSEL, 1, 0);
    ::SendMessage(hShown, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ::SetFocus(hAvailable);
    PumpMessages(30);
    ASSERT_EQ(::GetFocus(), hAvailable);

    const tstring carried[] = { _T("A2"), _T("A3"), _T("A4") };
    std::vector<tstring> available = ReadTexts(hAvailable);
    std::vector<tstring> shown = ReadTexts(hShown);
    int nBehind = -1;   // the partner's selection: none at first, so the first goes to the end
    for (const tstring& item : carried)
    {
        SCOPED_TRACE(item);
        ASSERT_EQ(CurSel(hAvailable), 1);
        ASSERT_EQ(ReadTexts(hAvailable)[1], item);
        Reset();
        RealKey(VK_RIGHT, true);
        available.erase(available.begin() + 1);
        const int nAt = nBehind == -1 ? static_cast<int>(shown.size()) : nBehind + 1;
        shown.insert(shown.begin() + nAt, item);
        nBehind = nAt;
        EXPECT_EQ(ReadTexts(hAvailable), available);
        EXPECT_EQ(ReadTexts(hShown), shown);
        EXPECT_EQ(CurSel(hShown), nAt);
        EXPECT_EQ(SelChangesFrom(), (std::vector<int>{ IDC_SHOWN_LIST, IDC_AVAILABLE_LIST }));
        EXPECT_EQ(::GetFocus(), hAvailable);
    }
    // The last item left in its place is selected: A5, then at the end of the list A1.
    EXPECT_EQ(ReadTexts(hAvailable), (std::vector<tstring>{ _T("A1"), _T("A5") }));
    EXPECT_EQ(CurSel(hAvailable), 1);
    RealKey(VK_RIGHT, true);
    EXPECT_EQ(CurSel(hAvailable), 0);
    RealKey(VK_RIGHT, true);
    EXPECT_EQ(Count(hAvailable), 0);
    EXPECT_EQ(CurSel(hAvailable), LB_ERR);
    EXPECT_EQ(Multiset(), before);
}

// A drag across leaves the next item selected too.
TEST_F(ChooserFixture, ADragAcrossSelectsTheItemNowInItsPlace)
{
    Fill(5, 4);
    Pick(4);
    const POINT ptAim = PointInItem(hShown, 1);
    Send(WM_MOUSEMOVE, MK_LBUTTON, hShown, ptAim);
    Send(WM_LBUTTONUP, 0, hShown, ptAim);
    EXPECT_EQ(ReadTexts(hAvailable), (std::vector<tstring>{ _T("A1"), _T("A2"), _T("A3"), _T("A4") }));
    EXPECT_EQ(CurSel(hAvailable), 3);
    EXPECT_EQ(CurSel(hShown), 1);
}

// The sample's own dialog under real keys, Alt let go first or last: each Alt+Right and Alt+Left
// carries a column, and the dialog is left in no menu mode (no SC_KEYMENU reaches it, and a
// plain Down moves the selection).
TEST(ChooserSample, AltLeftAndRightLeaveNoMenuMode)
{
    for (const Release release : { Release::AltFirst, Release::KeyFirst })
    {
        SCOPED_TRACE(release == Release::AltFirst ? "Alt let go first" : "Alt let go last");
        CChooserDlg dlg;
        ASSERT_TRUE(dlg.Create(IDD_CHOOSER_DIALOG));
        const HWND hAvailable = ::GetDlgItem(dlg.m_hWnd, IDC_AVAILABLE_LIST);
        const HWND hShown = ::GetDlgItem(dlg.m_hWnd, IDC_SHOWN_LIST);
        ::SetForegroundWindow(dlg.m_hWnd);
        ::SetFocus(hAvailable);
        PumpMessages(50);
        MessageRecorder recorder;
        recorder.Install(dlg.m_hWnd);
        // Held off, so that a failure shows as a count instead of a menu loop waiting for a key.
        recorder.filter = [](UINT nMsg, WPARAM wParam, LPARAM, LRESULT* pResult) {
            if (nMsg != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_KEYMENU)
                return false;
            *pResult = 0;
            return true;
        };
        const auto menuModes = [&] {
            int nModes = recorder.Count(WM_ENTERMENULOOP);
            for (const MSG& msg : recorder.messages)
                nModes += msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_KEYMENU;
            return nModes;
        };
        const auto Count = [](HWND hList) { return static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0)); };
        const auto CurSel = [](HWND hList) { return static_cast<int>(::SendMessageA(hList, LB_GETCURSEL, 0, 0)); };
        const int nAvailable = Count(hAvailable);
        const int nShown = Count(hShown);

        RealKey(VK_RIGHT, true, release);
        EXPECT_EQ(Count(hShown), nShown + 1);
        EXPECT_EQ(menuModes(), 0);
        const int nSelected = CurSel(hAvailable);
        RealKey(VK_DOWN, false);
        EXPECT_EQ(CurSel(hAvailable), nSelected + 1) << "a plain Down after Alt+Right did nothing";

        ::SetFocus(hShown);
        PumpMessages(30);
        RealKey(VK_LEFT, true, release);
        EXPECT_EQ(Count(hAvailable), nAvailable);
        EXPECT_EQ(menuModes(), 0);
        // The sample's lists take several selections: a plain Down goes on from the caret.
        ::SendMessageA(hShown, LB_SETCARETINDEX, 0, 0);
        RealKey(VK_DOWN, false);
        EXPECT_EQ(CurSel(hShown), 1) << "a plain Down after Alt+Left did nothing";
        EXPECT_EQ(menuModes(), 0);

        recorder.Remove();
        dlg.DestroyWindow();
        PumpMessages();
    }
}
