// What the control tells its parent and asks it (WM_NOTIFY, DragListNotify.h), on two partnered
// lists in the Choose columns layout: the order and content of the notifications, refusals of
// a drag, of a place, of a keyboard move and of a transfer, and parent handlers that act inside
// each notification. A parent model kept from the notifications alone must equal the lists.
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "ChooserDlg.h"
#include "partners_test_resource.h"
#include "freshpaint.h"
#include "notifyrecord.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    // The two lists under the names the tests use.
    class CNotifyHostDlg : public CTwoListNotifyDlg
    {
    public:
        CNotifyHostDlg() : CTwoListNotifyDlg(IDD_PARTNERS_DIALOG, IDC_AVAILABLE_LIST, IDC_SHOWN_LIST) {}

        CInspectableListBox& m_wndAvailable = m_wndFirst;
        CInspectableListBox& m_wndShown = m_wndSecond;
        MessageRecorder& availableRecorder = firstRecorder;
        MessageRecorder& shownRecorder = secondRecorder;
    };
}

class NotifyFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_TRUE(dlg.Create(IDD_PARTNERS_DIALOG));
        hAvailable = dlg.m_wndAvailable.m_hWnd;
        hShown = dlg.m_wndShown.m_hWnd;
        dlg.m_wndAvailable.AddPartner(dlg.m_wndShown);
        Fill(hAvailable, 'A', 8, 1000);
        Fill(hShown, 'B', 5, 2000);
        dlg.Track(hAvailable);
        dlg.Track(hShown);
        ::SetForegroundWindow(dlg.m_hWnd);
        ::UpdateWindow(dlg.m_hWnd);
        PumpMessages(50);
        dlg.events.clear();
    }

    void TearDown() override
    {
        RealButton(MOUSEEVENTF_LEFTUP, 0);
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        if (dlg.m_hWnd != NULL)
            dlg.DestroyWindow();
        PumpMessages();
    }

    static void Fill(HWND hList, char chPrefix, int nItems, int nDataBase)
    {
        for (int n = 1; n <= nItems; ++n)
        {
            TCHAR sz[16];
            wsprintf(sz, _T("%c%d"), chPrefix, n);
            const int nIndex = static_cast<int>(::SendMessage(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sz)));
            ::SendMessage(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(nDataBase) + n);
        }
    }

    // Mouse messages to the left list at a point of hOf's client area, each followed by pumping.
    void Send(UINT nMsg, UINT nFlags, HWND hOf, POINT pt) { SendMouseAt(hAvailable, nMsg, nFlags, hOf, pt); }
    void Pick(int nFrom) { PressAndLeaveDragRect(hAvailable, nFrom); }
    void MoveOver(HWND hOf, int nItem) { Send(WM_MOUSEMOVE, MK_LBUTTON, hOf, PointInItem(hOf, nItem)); }
    void ReleaseOver(HWND hOf, int nItem) { Send(WM_LBUTTONUP, 0, hOf, PointInItem(hOf, nItem)); }

    // A real drag with the X server's pointer and button: item nFrom of hFrom onto item nOnto
    // of hOnto (its upper part: the drop goes in front of it).
    void RealDrag(HWND hFrom, int nFrom, HWND hOnto, int nOnto, bool bRelease = true)
    {
        POINT pt = PointInItem(hFrom, nFrom);
        RealPointerTo(hFrom, pt, 30);
        RealButton(MOUSEEVENTF_LEFTDOWN, 30);
        pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
        RealPointerTo(hFrom, pt, 30);
        RealPointerTo(hOnto, PointInItem(hOnto, nOnto), 30);
        RealPointerTo(hOnto, PointInItem(hOnto, nOnto), 50);
        if (bRelease)
            RealButton(MOUSEEVENTF_LEFTUP, 80);
    }

    // The codes the parent received, in order, with LBN_SELCHANGE as itself.
    std::vector<UINT> Codes(UINT nSkip = DDLN_CANDROP) const
    {
        std::vector<UINT> codes;
        for (const Event& event : dlg.events)
        {
            if (event.nCode != nSkip)
                codes.push_back(event.nCode);
        }
        return codes;
    }
    const Event* Find(UINT nCode, HWND hwndFrom = NULL) const
    {
        for (const Event& event : dlg.events)
        {
            if (event.nCode == nCode && (hwndFrom == NULL || event.hwndFrom == hwndFrom))
                return &event;
        }
        return nullptr;
    }
    int CountOf(UINT nCode) const
    {
        return static_cast<int>(std::count_if(dlg.events.begin(), dlg.events.end(),
                                              [&](const Event& e) { return e.nCode == nCode; }));
    }
    void ExpectModelEqualsLists() const
    {
        EXPECT_EQ(dlg.model.at(hAvailable), DataOf(hAvailable)) << "the parent's model of the left list";
        EXPECT_EQ(dlg.model.at(hShown), DataOf(hShown)) << "the parent's model of the right list";
    }
    // Nothing of a drag is left: no capture, no timer, no marker in either list.
    void ExpectAtRest() const
    {
        EXPECT_NE(::GetCapture(), hAvailable);
        EXPECT_NE(::GetCapture(), hShown);
        EXPECT_FALSE(dlg.m_wndAvailable.Captured());
        EXPECT_EQ(dlg.m_wndAvailable.ScrollInterval(), 0);
        EXPECT_EQ(dlg.m_wndShown.ScrollInterval(), 0);
        const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
        EXPECT_EQ(DifferencesFromFreshPaint(hAvailable, RECT{}, dlg.availableRecorder, crText, "at rest"), "");
        EXPECT_EQ(DifferencesFromFreshPaint(hShown, RECT{}, dlg.shownRecorder, crText, "at rest"), "");
    }

    CNotifyHostDlg dlg;
    HWND hAvailable = NULL;
    HWND hShown = NULL;
};

// ---------------------------------------------------------------------------------------------
// News, in order, with real input

TEST_F(NotifyFixture, ADropWithinTheListAsksThenTellsBeforeTheSelectionChange)
{
    RealDrag(hAvailable, 1, hAvailable, 5);
    // The list box announces the pressed item as the drag begins, as it does for a click.
    ASSERT_EQ(Codes(), (std::vector<UINT>{ DDLN_BEGINDRAG, LBN_SELCHANGE, DDLN_MOVED, LBN_SELCHANGE }));
    const Event& begin = *Find(DDLN_BEGINDRAG);
    EXPECT_EQ(begin.hwndFrom, hAvailable);
    EXPECT_EQ(begin.nm.hdr.idFrom, static_cast<UINT_PTR>(IDC_AVAILABLE_LIST));
    EXPECT_EQ(begin.nm.iItem, 1);
    EXPECT_EQ(begin.nm.dwItemData, static_cast<DWORD_PTR>(1002));
    EXPECT_EQ(begin.nm.uFlags, 0u);
    const Event& moved = *Find(DDLN_MOVED);
    EXPECT_EQ(moved.nm.hwndSource, hAvailable);
    EXPECT_EQ(moved.nm.hwndTarget, hAvailable);
    EXPECT_EQ(moved.nm.iItem, 1);
    EXPECT_EQ(moved.nm.iTarget, 4);   // in front of the old item 5, which is 4 once it left
    EXPECT_EQ(moved.nm.dwItemData, static_cast<DWORD_PTR>(1002));
    EXPECT_EQ(moved.nm.cItems, 1);
    // Every place the drop position went through was asked about, and the last one was item 5.
    const Event* pLastAsk = nullptr;
    for (const Event& event : dlg.events)
    {
        if (event.nCode == DDLN_CANDROP)
            pLastAsk = &event;
    }
    ASSERT_NE(pLastAsk, nullptr);
    EXPECT_EQ(pLastAsk->nm.iTarget, 5);
    EXPECT_EQ(pLastAsk->nm.hwndSource, hAvailable);
    EXPECT_EQ(pLastAsk->nm.iItem, 1);
    ExpectModelEqualsLists();
    ExpectAtRest();
}

TEST_F(NotifyFixture, ATransferTellsTheListThatTookItFirstThenTheOneThatGaveIt)
{
    RealDrag(hAvailable, 2, hShown, 1);
    ASSERT_EQ(Codes(), (std::vector<UINT>{ DDLN_BEGINDRAG, LBN_SELCHANGE, DDLN_TAKEN, LBN_SELCHANGE, DDLN_GIVEN, LBN_SELCHANGE }));
    EXPECT_EQ(dlg.events.back().hwndFrom, hAvailable);
    const Event& taken = *Find(DDLN_TAKEN);
    EXPECT_EQ(taken.hwndFrom, hShown);
    EXPECT_EQ(taken.nm.hwndSource, hAvailable);
    EXPECT_EQ(taken.nm.iItem, 2);
    EXPECT_EQ(taken.nm.hwndTarget, hShown);
    EXPECT_EQ(taken.nm.iTarget, 1);
    EXPECT_EQ(taken.nm.dwItemData, static_cast<DWORD_PTR>(1003));
    const Event& given = *Find(DDLN_GIVEN);
    EXPECT_EQ(given.hwndFrom, hAvailable);
    EXPECT_EQ(given.nm.iItem, 2);
    EXPECT_EQ(given.nm.hwndTarget, hShown);
    EXPECT_EQ(given.nm.iTarget, 1);
    // The question over the partner went to the partner's parent, about the left list's item.
    const Event* pAsk = Find(DDLN_CANDROP, hShown);
    ASSERT_NE(pAsk, nullptr);
    EXPECT_EQ(pAsk->nm.hwndSource, hAvailable);
    EXPECT_EQ(pAsk->nm.hwndTarget, hShown);
    EXPECT_EQ(pAsk->nm.iTarget, 1);
    ExpectModelEqualsLists();
    ExpectAtRest();
}

TEST_F(NotifyFixture, KeyboardMovesTellWithTheKeyboardFlag)
{
    ::SetFocus(hAvailable);
    dlg.m_wndAvailable.SetCurSel(3);
    PumpMessages();
    dlg.events.clear();
    RealKey(VK_DOWN, true);
    ASSERT_EQ(Codes(), (std::vector<UINT>{ DDLN_BEGINDRAG, DDLN_MOVED, LBN_SELCHANGE }));
    EXPECT_EQ(Find(DDLN_BEGINDRAG)->nm.uFlags, static_cast<UINT>(DDLF_KEYBOARD));
    EXPECT_EQ(Find(DDLN_CANDROP)->nm.uFlags, static_cast<UINT>(DDLF_KEYBOARD));
    EXPECT_EQ(Find(DDLN_CANDROP)->nm.iTarget, 5);
    EXPECT_EQ(Find(DDLN_MOVED)->nm.iItem, 3);
    EXPECT_EQ(Find(DDLN_MOVED)->nm.iTarget, 4);
    dlg.events.clear();
    RealKey(VK_RIGHT, true);
    ASSERT_EQ(Codes(), (std::vector<UINT>{ DDLN_BEGINDRAG, DDLN_TAKEN, LBN_SELCHANGE, DDLN_GIVEN, LBN_SELCHANGE }));
    EXPECT_EQ(Find(DDLN_TAKEN)->nm.uFlags, static_cast<UINT>(DDLF_KEYBOARD));
    EXPECT_EQ(Find(DDLN_CANDROP)->hwndFrom, hShown);
    ExpectModelEqualsLists();
}

// Each way a drag ends with nothing moved, told with its reason; no move, no model change.
struct CancelCase
{
    const char* name;
    UINT uReason;
    std::function<void(NotifyFixture&)> end;
};

class CancelTable : public NotifyFixture, public ::testing::WithParamInterface<CancelCase>
{
public:
    using NotifyFixture::MoveOver;
    using NotifyFixture::ReleaseOver;
    using NotifyFixture::Send;
    HWND Available() const { return hAvailable; }
    HWND Shown() const { return hShown; }
};

TEST_P(CancelTable, TellsWhyNothingMoved)
{
    const CancelCase& c = GetParam();
    const std::vector<DWORD_PTR> before = DataOf(hAvailable);
    Pick(2);
    MoveOver(hAvailable, 5);
    ASSERT_TRUE(dlg.m_wndAvailable.Captured());
    c.end(*this);
    PumpMessages(20);
    const Event* pCancel = Find(DDLN_DRAGCANCELLED);
    ASSERT_NE(pCancel, nullptr) << c.name;
    EXPECT_EQ(pCancel->hwndFrom, hAvailable);
    EXPECT_EQ(pCancel->nm.uReason, c.uReason) << c.name;
    EXPECT_EQ(pCancel->nm.iItem, 2);
    EXPECT_EQ(CountOf(DDLN_DRAGCANCELLED), 1);
    EXPECT_EQ(CountOf(DDLN_MOVED) + CountOf(DDLN_TAKEN) + CountOf(DDLN_GIVEN), 0);
    if (c.uReason != DDLR_ITEMGONE)
    {
        EXPECT_EQ(DataOf(hAvailable), before) << c.name;
    }
    EXPECT_FALSE(dlg.m_wndAvailable.Captured());
    EXPECT_EQ(dlg.m_wndAvailable.DragIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(Ends, CancelTable, ::testing::Values(
    CancelCase{ "Esc", DDLR_ESCAPE, [](NotifyFixture&) { RealKey(VK_ESCAPE); } },
    CancelCase{ "the right button", DDLR_RBUTTON, [](NotifyFixture& f) {
        auto& host = static_cast<CancelTable&>(f);
        host.Send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, host.Available(), PointInItem(host.Available(), 5));
        host.Send(WM_RBUTTONUP, MK_LBUTTON, host.Available(), PointInItem(host.Available(), 5));
        host.Send(WM_LBUTTONUP, 0, host.Available(), PointInItem(host.Available(), 5));
    } },
    CancelCase{ "a release outside", DDLR_OUTSIDE, [](NotifyFixture& f) {
        auto& host = static_cast<CancelTable&>(f);
        RECT rect;
        ::GetClientRect(host.Available(), &rect);
        host.Send(WM_LBUTTONUP, 0, host.Available(), POINT{ rect.right / 2, rect.bottom + 60 });
    } },
    CancelCase{ "a release where it stands", DDLR_INPLACE, [](NotifyFixture& f) {
        auto& host = static_cast<CancelTable&>(f);
        host.MoveOver(host.Available(), 2);
        host.ReleaseOver(host.Available(), 2);
    } },
    CancelCase{ "the focus lost", DDLR_FOCUSLOST, [](NotifyFixture& f) {
        ::SetFocus(static_cast<CancelTable&>(f).Shown());
    } },
    CancelCase{ "the capture taken", DDLR_CAPTURELOST, [](NotifyFixture& f) {
        ::SetCapture(::GetParent(static_cast<CancelTable&>(f).Available()));
        ::ReleaseCapture();
    } },
    CancelCase{ "its item deleted", DDLR_ITEMGONE, [](NotifyFixture& f) {
        ::SendMessage(static_cast<CancelTable&>(f).Available(), LB_DELETESTRING, 2, 0);
    } }),
    [](const ::testing::TestParamInfo<CancelCase>& p) {
        std::string name;
        for (const char* pch = p.param.name; *pch != '\0'; ++pch)
            name += isalnum(static_cast<unsigned char>(*pch)) ? *pch : '_';
        return name;
    });

// ---------------------------------------------------------------------------------------------
// Refusals

TEST_F(NotifyFixture, ARefusedDragStaysAClick)
{
    dlg.answer = [](const NMDRAGLISTBOX& nm) -> LRESULT { return nm.hdr.code == DDLN_BEGINDRAG ? 1 : 0; };
    const std::vector<DWORD_PTR> before = DataOf(hAvailable);
    RealDrag(hAvailable, 1, hAvailable, 5, false);
    EXPECT_FALSE(dlg.m_wndAvailable.Captured());
    EXPECT_EQ(dlg.m_wndAvailable.DragIndex(), -1);
    // The list box's own tracking goes on: the selection follows the pointer as on any list.
    EXPECT_EQ(static_cast<int>(::SendMessage(hAvailable, LB_GETCURSEL, 0, 0)), 5);
    RealButton(MOUSEEVENTF_LEFTUP, 80);
    EXPECT_EQ(DataOf(hAvailable), before);
    EXPECT_EQ(CountOf(DDLN_BEGINDRAG), 1);
    EXPECT_EQ(CountOf(DDLN_CANDROP) + CountOf(DDLN_MOVED) + CountOf(DDLN_DRAGCANCELLED), 0);
    ExpectAtRest();
}

TEST_F(NotifyFixture, ARefusedPlaceShowsNoMarkerTheUnavailablePointerAndCancels)
{
    // Nothing may go in front of item 5 of the left list.
    // The places asked about, in order: a place is asked again only after the pointer was
    // somewhere else (under Wine a late report of an earlier pointer position can step it back).
    std::vector<int> asked;
    dlg.answer = [&](const NMDRAGLISTBOX& nm) -> LRESULT {
        if (nm.hdr.code != DDLN_CANDROP)
            return 0;
        asked.push_back(nm.iTarget);
        return nm.iTarget == 5 ? 1 : 0;
    };
    const std::vector<DWORD_PTR> before = DataOf(hAvailable);
    const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
    POINT pt = PointInItem(hAvailable, 1);
    RealPointerTo(hAvailable, pt, 30);
    RealButton(MOUSEEVENTF_LEFTDOWN, 30);
    pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
    RealPointerTo(hAvailable, pt, 30);
    // Over item 4: a marker, the arrow.
    RealPointerTo(hAvailable, PointInItem(hAvailable, 4), 50);
    ASSERT_TRUE(dlg.m_wndAvailable.Captured());
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_ARROW));
    EXPECT_EQ(DifferencesFromFreshPaint(hAvailable, MarkerRectAt(hAvailable, 4), dlg.availableRecorder, crText, "over 4"), "");
    // Over item 5, moving within it: asked once, no marker, the unavailable pointer.
    const RECT rect5 = ItemRect(hAvailable, 5);
    for (int y = rect5.top + 1; y < rect5.bottom - 1; y += 3)
        RealPointerTo(hAvailable, POINT{ 20, y }, 20);
    EXPECT_EQ(dlg.m_wndAvailable.DropIndex(), 5);
    EXPECT_NE(std::find(asked.begin(), asked.end(), 5), asked.end()) << "item 5 was not asked about";
    EXPECT_EQ(std::adjacent_find(asked.begin(), asked.end()), asked.end()) << "a place asked about twice in a row";
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_NO));
    EXPECT_EQ(DifferencesFromFreshPaint(hAvailable, RECT{}, dlg.availableRecorder, crText, "over refused 5"), "");
    // Released there: nothing moves, the refusal is told.
    RealButton(MOUSEEVENTF_LEFTUP, 80);
    EXPECT_EQ(DataOf(hAvailable), before);
    ASSERT_NE(Find(DDLN_DRAGCANCELLED), nullptr);
    EXPECT_EQ(Find(DDLN_DRAGCANCELLED)->nm.uReason, static_cast<UINT>(DDLR_REFUSED));
    EXPECT_EQ(CountOf(LBN_SELCHANGE), 1);   // the press's own, not a drop's
    ExpectModelEqualsLists();
    ExpectAtRest();
}

TEST_F(NotifyFixture, ARefusedKeyboardMoveMovesNothing)
{
    const std::vector<UINT> refused[] = { { DDLN_BEGINDRAG }, { DDLN_CANDROP } };
    ::SetFocus(hAvailable);
    for (const std::vector<UINT>& codes : refused)
    {
        dlg.answer = [&](const NMDRAGLISTBOX& nm) -> LRESULT {
            return std::find(codes.begin(), codes.end(), nm.hdr.code) != codes.end() ? 1 : 0;
        };
        dlg.m_wndAvailable.SetCurSel(3);
        PumpMessages();
        const std::vector<DWORD_PTR> available = DataOf(hAvailable);
        const std::vector<DWORD_PTR> shown = DataOf(hShown);
        dlg.events.clear();
        RealKey(VK_DOWN, true);
        RealKey(VK_UP, true);
        RealKey(VK_RIGHT, true);
        EXPECT_EQ(DataOf(hAvailable), available);
        EXPECT_EQ(DataOf(hShown), shown);
        EXPECT_EQ(CountOf(DDLN_MOVED) + CountOf(DDLN_TAKEN) + CountOf(DDLN_GIVEN) + CountOf(LBN_SELCHANGE), 0);
        EXPECT_EQ(static_cast<int>(::SendMessage(hAvailable, LB_GETCURSEL, 0, 0)), 3);
    }
}

TEST_F(NotifyFixture, APartnerThatRefusesTheItemTakesNothing)
{
    // The right list takes nothing from the left one; it still reorders its own items.
    dlg.answer = [&](const NMDRAGLISTBOX& nm) -> LRESULT {
        return nm.hdr.code == DDLN_CANDROP && nm.hwndTarget == hShown && nm.hwndSource == hAvailable ? 1 : 0;
    };
    const std::vector<DWORD_PTR> available = DataOf(hAvailable);
    const std::vector<DWORD_PTR> shown = DataOf(hShown);
    const COLORREF crText = ::GetSysColor(COLOR_WINDOWTEXT);
    RealDrag(hAvailable, 2, hShown, 1, false);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(NULL, IDC_NO));
    EXPECT_EQ(DifferencesFromFreshPaint(hShown, RECT{}, dlg.shownRecorder, crText, "refusing partner"), "");
    EXPECT_EQ(DifferencesFromFreshPaint(hAvailable, RECT{}, dlg.availableRecorder, crText, "source"), "");
    RealButton(MOUSEEVENTF_LEFTUP, 80);
    EXPECT_EQ(DataOf(hAvailable), available);
    EXPECT_EQ(DataOf(hShown), shown);
    ASSERT_NE(Find(DDLN_DRAGCANCELLED), nullptr);
    EXPECT_EQ(Find(DDLN_DRAGCANCELLED)->nm.uReason, static_cast<UINT>(DDLR_REFUSED));
    // Alt+Left from the right list is its own item going the other way: allowed.
    ::SetFocus(hShown);
    dlg.m_wndShown.SetCurSel(0);
    PumpMessages();
    RealKey(VK_LEFT, true);
    EXPECT_EQ(static_cast<int>(DataOf(hShown).size()), static_cast<int>(shown.size()) - 1);
    // Alt+Right back is refused.
    ::SetFocus(hAvailable);
    PumpMessages();
    const std::vector<DWORD_PTR> shownNow = DataOf(hShown);
    RealKey(VK_RIGHT, true);
    EXPECT_EQ(DataOf(hShown), shownNow);
    ExpectModelEqualsLists();
    ExpectAtRest();
}

// ---------------------------------------------------------------------------------------------
// Handlers that act inside a notification

struct ActCase
{
    const char* name;
    UINT nCode;   // the notification whose handler acts
    int nAction;  // what it does
};
enum { actDestroy, actRefill, actFocusAway, actDisable, actModalLoop };

class ActTable : public NotifyFixture, public ::testing::WithParamInterface<ActCase>
{
};

TEST_P(ActTable, LeavesNoCaptureTimerOrMarker)
{
    const ActCase& c = GetParam();
    bool bDone = false;
    dlg.onNotify = [&](const NMDRAGLISTBOX& nm) {
        if (bDone || nm.hdr.code != c.nCode || nm.hdr.hwndFrom != hAvailable)
            return;
        bDone = true;
        switch (c.nAction)
        {
        case actDestroy:
            ::DestroyWindow(hAvailable);
            break;
        case actRefill:
            ::SendMessage(hAvailable, LB_RESETCONTENT, 0, 0);
            Fill(hAvailable, 'C', 8, 3000);
            dlg.model[hAvailable] = DataOf(hAvailable);
            break;
        case actFocusAway:
            ::SetFocus(hShown);
            break;
        case actDisable:
            ::EnableWindow(hAvailable, FALSE);
            break;
        case actModalLoop:
            // A nested loop that takes the capture, as a message box's does.
            ::SetCapture(dlg.m_hWnd);
            PumpMessages(30);
            ::ReleaseCapture();
            break;
        }
    };
    // Every notification comes by one of these gestures: a drop, a drag that ends in place, and
    // an Alt+Down.
    Pick(1);
    if (::IsWindow(hAvailable) && dlg.m_wndAvailable.Captured())
    {
        MoveOver(hAvailable, 4);
        if (::IsWindow(hAvailable))
            ReleaseOver(hAvailable, 4);
    }
    Send(WM_LBUTTONUP, 0, hShown, POINT{ 5, 5 });
    if (::IsWindow(hAvailable) && ::IsWindowEnabled(hAvailable))
    {
        Pick(0);
        if (::IsWindow(hAvailable))
            ReleaseOver(hAvailable, 0);
    }
    if (::IsWindow(hAvailable) && ::IsWindowEnabled(hAvailable))
    {
        ::SetFocus(hAvailable);
        dlg.m_wndAvailable.SetCurSel(0);
        PumpMessages();
        RealKey(VK_DOWN, true);
    }
    PumpMessages(100);
    EXPECT_TRUE(bDone) << c.name << ": the notification never came";
    EXPECT_NE(::GetCapture(), hAvailable);
    if (::IsWindow(hAvailable))
    {
        EXPECT_FALSE(dlg.m_wndAvailable.Captured());
        EXPECT_EQ(dlg.m_wndAvailable.DragIndex(), -1);
        EXPECT_EQ(dlg.m_wndAvailable.ScrollInterval(), 0);
        EXPECT_EQ(DifferencesFromFreshPaint(hAvailable, RECT{}, dlg.availableRecorder, ::GetSysColor(COLOR_WINDOWTEXT), c.name), "");
        EXPECT_EQ(dlg.model.at(hAvailable), DataOf(hAvailable)) << c.name;
    }
    EXPECT_EQ(dlg.model.at(hShown), DataOf(hShown)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Handlers, ActTable, ::testing::Values(
    ActCase{ "destroy_in_begindrag", DDLN_BEGINDRAG, actDestroy },
    ActCase{ "destroy_in_candrop", DDLN_CANDROP, actDestroy },
    ActCase{ "destroy_in_moved", DDLN_MOVED, actDestroy },
    ActCase{ "destroy_in_cancelled", DDLN_DRAGCANCELLED, actDestroy },
    ActCase{ "refill_in_begindrag", DDLN_BEGINDRAG, actRefill },
    ActCase{ "refill_in_candrop", DDLN_CANDROP, actRefill },
    ActCase{ "refill_in_moved", DDLN_MOVED, actRefill },
    ActCase{ "focus_in_begindrag", DDLN_BEGINDRAG, actFocusAway },
    ActCase{ "focus_in_candrop", DDLN_CANDROP, actFocusAway },
    ActCase{ "disable_in_candrop", DDLN_CANDROP, actDisable },
    ActCase{ "disable_in_cancelled", DDLN_DRAGCANCELLED, actDisable },
    ActCase{ "modal_in_begindrag", DDLN_BEGINDRAG, actModalLoop },
    ActCase{ "modal_in_candrop", DDLN_CANDROP, actModalLoop },
    ActCase{ "modal_in_moved", DDLN_MOVED, actModalLoop }),
    [](const ::testing::TestParamInfo<ActCase>& p) { return std::string(p.param.name); });

// A derived class decides without its parent: the virtual functions are the notifications'
// default implementations.
namespace
{
    class CLockedFirstListBox : public CInspectableListBox
    {
    protected:
        BOOL CanBeginDrag(const CDraggedItems& items, UINT uFlags) override
        {
            return items.pnItems[0] != 0 && CInspectableListBox::CanBeginDrag(items, uFlags);
        }
        BOOL CanDrop(const CDraggedItems& items, int nTarget, UINT uFlags) override
        {
            return nTarget != 0 && CInspectableListBox::CanDrop(items, nTarget, uFlags);
        }
    };
}

TEST(NotifyDerived, ADerivedListKeepsItsFirstItemFirstWithoutItsParent)
{
    CDialog dlg(IDD_PARTNERS_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_PARTNERS_DIALOG));
    CLockedFirstListBox list;
    ASSERT_TRUE(list.SubclassDlgItem(IDC_AVAILABLE_LIST, &dlg));
    for (int n = 0; n < 6; ++n)
        list.AddString(_T("x"));
    for (int n = 0; n < 6; ++n)
        list.SetItemData(n, static_cast<DWORD_PTR>(n));
    ::SetForegroundWindow(dlg.m_hWnd);
    PumpMessages(30);
    const HWND hList = list.m_hWnd;
    auto drag = [&](int nFrom, int nOnto) {
        POINT pt = PointInItem(hList, nFrom);
        SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, pt);
        pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
        SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, pt);
        SendMouse(hList, WM_MOUSEMOVE, MK_LBUTTON, PointInItem(hList, nOnto));
        SendMouse(hList, WM_LBUTTONUP, 0, PointInItem(hList, nOnto));
        PumpMessages();
    };
    drag(0, 3);   // the first item may not move
    drag(3, 0);   // nothing may go in front of it
    drag(4, 2);   // anything else moves
    std::vector<DWORD_PTR> data;
    data.reserve(static_cast<size_t>(list.GetCount()));
    for (int n = 0; n < list.GetCount(); ++n)
        data.push_back(list.GetItemData(n));
    EXPECT_EQ(data, (std::vector<DWORD_PTR>{ 0, 1, 4, 2, 3, 5 }));
    dlg.DestroyWindow();
    PumpMessages();
}
