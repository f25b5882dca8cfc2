// The framework against the real platform: real windows made from real dialog templates, real
// list boxes, real messages and the queue pumped. Message routing and Default(), dialog data
// exchange, the list box wrappers, drawing read back in pixels, modal and modeless dialogs,
// capture and timers as the list box control relies on them, and the value types.
#include "afxwin.h"
#include "framework_test_resource.h"
#include "testing.h"
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    // Private messages the test windows exchange.
    const UINT WM_TEST_PING = WM_APP + 1;        // ON_MESSAGE in the base class: wParam + lParam
    const UINT WM_TEST_UNHANDLED = WM_APP + 2;   // in no map
    const UINT WM_TEST_ECHO = WM_APP + 3;        // handler answers with Default()
    const UINT WM_TEST_INNER = WM_APP + 4;       // sent by a handler to its own window

    const COLORREF crBlack = RGB(0, 0, 0);
    const COLORREF crWhite = RGB(255, 255, 255);

    // The messages of one kind that reached a recorder, in order.
    std::vector<MSG> Seen(const MessageRecorder& recorder, UINT nMsg)
    {
        std::vector<MSG> seen;
        for (const MSG& msg : recorder.messages)
        {
            if (msg.message == nMsg)
                seen.push_back(msg);
        }
        return seen;
    }

    // Read in the window's own character set: through the other one the system answers with
    // a conversion handle, not the procedure.
    WNDPROC ProcOf(HWND hWnd)
    {
        return reinterpret_cast<WNDPROC>(::IsWindowUnicode(hWnd) ? ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)
                                                                 : ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    }

    POINT Center(HWND hWnd)
    {
        RECT rect;
        ::GetClientRect(hWnd, &rect);
        POINT pt = { rect.right / 2, rect.bottom / 2 };
        return pt;
    }

    // A click as the mouse gives it, sent to the control itself.
    void Click(HWND hWnd, POINT pt)
    {
        SendMouse(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, pt);
        SendMouse(hWnd, WM_LBUTTONUP, 0, pt);
    }

    // ------------------------------------------------------------------------------------------
    // The application object: the program's only one. It handles a command no dialog maps, and
    // one that the test dialogs map themselves (the dialog's own entry must win).

    class CFrameworkTestApp : public CWinApp
    {
    public:
        CFrameworkTestApp() : CWinApp(_T("FrameworkTests")) {}

        int nAppCommands = 0;
        int nApplyCommands = 0;

    protected:
        afx_msg void OnAppCommand() { ++nAppCommands; }
        afx_msg void OnApply() { ++nApplyCommands; }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CFrameworkTestApp, CWinApp)
        ON_COMMAND(ID_TEST_APP_COMMAND, OnAppCommand)
        ON_COMMAND(IDC_TEST_APPLY, OnApply)
    END_MESSAGE_MAP()

    CFrameworkTestApp theApp;

    // ------------------------------------------------------------------------------------------
    // Window classes whose handlers leave a trace.

    class CBaseWnd : public CWnd
    {
    public:
        std::vector<std::string> calls;

    protected:
        afx_msg void OnLButtonDown(UINT, CPoint) { calls.push_back("base:lbuttondown"); }
        afx_msg void OnMouseMove(UINT, CPoint) { calls.push_back("base:mousemove"); }
        afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam)
        {
            calls.push_back("base:ping");
            return static_cast<LRESULT>(wParam) + lParam;
        }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
        ON_WM_LBUTTONDOWN()
        ON_WM_MOUSEMOVE()
        ON_MESSAGE(WM_TEST_PING, OnPing)
    END_MESSAGE_MAP()

    // Overrides one of the base's entries and inherits the others through the map chain.
    class CDerivedWnd : public CBaseWnd
    {
    protected:
        afx_msg void OnLButtonDown(UINT, CPoint) { calls.push_back("derived:lbuttondown"); }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
        ON_WM_LBUTTONDOWN()
    END_MESSAGE_MAP()

    // Every handler hands its message on with Default(). The mouse and key entries are CWnd's
    // own default handlers.
    class CDefaultWnd : public CWnd
    {
    public:
        std::vector<UINT> currentInHandler;   // GetCurrentMessage() as each handler ended

    protected:
        afx_msg LRESULT OnEcho(WPARAM, LPARAM) { return Default(); }
        afx_msg LRESULT OnInner(WPARAM, LPARAM)
        {
            const LRESULT lResult = Default();
            currentInHandler.push_back(GetCurrentMessage()->message);
            return lResult;
        }
        // Sends its own window a message whose handler calls Default(), then hands on the
        // outer message.
        afx_msg void OnLButtonDown(UINT, CPoint)
        {
            SendMessage(WM_TEST_INNER, 11, 22);
            Default();
            currentInHandler.push_back(GetCurrentMessage()->message);
        }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CDefaultWnd, CWnd)
        ON_MESSAGE(WM_TEST_ECHO, OnEcho)
        ON_MESSAGE(WM_TEST_INNER, OnInner)
        ON_WM_LBUTTONDOWN()
        ON_WM_LBUTTONUP()
        ON_WM_MOUSEMOVE()
        ON_WM_KEYDOWN()
    END_MESSAGE_MAP()

    // A list box whose map sees the control's mouse messages before the list box does.
    class CTraceListBox : public CListBox
    {
        DECLARE_DYNAMIC(CTraceListBox)
    public:
        std::vector<MSG> handled;
        int nPreSubclass = 0;

    protected:
        void PreSubclassWindow() override { ++nPreSubclass; }

        afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
        {
            handled.push_back(MSG{ m_hWnd, WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y), 0, { 0, 0 } });
            Default();
        }
        afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam)
        {
            handled.push_back(MSG{ m_hWnd, WM_TEST_PING, wParam, lParam, 0, { 0, 0 } });
            return static_cast<LRESULT>(wParam) * 2 + lParam;
        }

        DECLARE_MESSAGE_MAP()
    };

    IMPLEMENT_DYNAMIC(CTraceListBox, CListBox)

    BEGIN_MESSAGE_MAP(CTraceListBox, CListBox)
        ON_WM_LBUTTONDOWN()
        ON_MESSAGE(WM_TEST_PING, OnPing)
    END_MESSAGE_MAP()

    class CPingStatic : public CStatic
    {
    public:
        int nPings = 0;

    protected:
        afx_msg LRESULT OnPing(WPARAM, LPARAM)
        {
            ++nPings;
            return 77;
        }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CPingStatic, CStatic)
        ON_MESSAGE(WM_TEST_PING, OnPing)
    END_MESSAGE_MAP()

    class CTimerWnd : public CWnd
    {
    public:
        std::vector<UINT_PTR> ticks;

        int Ticks(UINT_PTR nIDEvent) const
        {
            int n = 0;
            for (UINT_PTR id : ticks)
                n += id == nIDEvent;
            return n;
        }

    protected:
        afx_msg void OnTimer(UINT_PTR nIDEvent) { ticks.push_back(nIDEvent); }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
        ON_WM_TIMER()
    END_MESSAGE_MAP()

    struct CaptureChange
    {
        HWND hWndNew;     // the handler's CWnd argument, as a handle (NULL for none)
        LPARAM lParam;    // the message's own lParam
    };

    class CCaptureWnd : public CWnd
    {
    public:
        std::vector<CaptureChange> changes;

    protected:
        afx_msg void OnCaptureChanged(CWnd* pWnd)
        {
            changes.push_back(CaptureChange{ pWnd != NULL ? pWnd->m_hWnd : NULL,
                                             GetCurrentMessage()->lParam });
        }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CCaptureWnd, CWnd)
        ON_WM_CAPTURECHANGED()
    END_MESSAGE_MAP()

    // ------------------------------------------------------------------------------------------
    // Dialogs from IDD_TEST_DIALOG.

    // Both lists attached with DDX_Control; the test pumps the queue itself.
    class CListDialog : public CDialog
    {
    public:
        CListDialog() : CDialog(IDD_TEST_DIALOG) {}

        CListBox m_list;
        CListBox m_shortList;

    protected:
        void DoDataExchange(CDataExchange* pDX) override
        {
            DDX_Control(pDX, IDC_TEST_LIST, m_list);
            DDX_Control(pDX, IDC_TEST_SHORTLIST, m_shortList);
        }
    };

    // Maps the button and the list's notifications; records OK and Cancel.
    class CCommandDialog : public CDialog
    {
    public:
        CCommandDialog() : CDialog(IDD_TEST_DIALOG) {}

        CListBox m_list;
        std::vector<std::string> calls;
        int nSelAtChange = -2;   // the list's selection when LBN_SELCHANGE arrived

    protected:
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TEST_LIST, m_list); }

        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            for (int n = 1; n <= 10; ++n)
            {
                CString strItem;
                strItem.Format(_T("Item %d"), n);
                m_list.AddString(strItem);
            }
            return TRUE;
        }

        void OnOK() override
        {
            calls.push_back("ok");
            CDialog::OnOK();
        }
        void OnCancel() override
        {
            calls.push_back("cancel");
            CDialog::OnCancel();
        }

        afx_msg void OnApply() { calls.push_back("apply"); }
        afx_msg void OnSelChange()
        {
            calls.push_back("selchange");
            nSelAtChange = m_list.GetCurSel();
        }
        afx_msg void OnDblClk() { calls.push_back("dblclk"); }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CCommandDialog, CDialog)
        ON_COMMAND(IDC_TEST_APPLY, OnApply)
        ON_LBN_SELCHANGE(IDC_TEST_LIST, OnSelChange)
        ON_CONTROL(LBN_DBLCLK, IDC_TEST_LIST, OnDblClk)
    END_MESSAGE_MAP()

    // The list attached to a CTraceListBox, with a recorder under it that sees what the member
    // hands on to the list box's own procedure. The recorder is declared first: it must outlive
    // the member, whose window procedure chain runs through it.
    class CDdxDialog : public CDialog
    {
    public:
        CDdxDialog() : CDialog(IDD_TEST_DIALOG) {}

        MessageRecorder recorder;
        CTraceListBox m_list;
        int nExchanges = 0;

    protected:
        void DoDataExchange(CDataExchange* pDX) override
        {
            ++nExchanges;
            if (m_list.m_hWnd == NULL)
                recorder.Install(::GetDlgItem(m_hWnd, IDC_TEST_LIST));
            DDX_Control(pDX, IDC_TEST_LIST, m_list);
        }
    };
}

// ---------------------------------------------------------------------------------------------
// Message routing

struct RouteCase
{
    const char* name;
    bool bDerived;          // a CDerivedWnd, else a CBaseWnd
    UINT nMsg;
    const char* pszCall;    // the handler that runs; NULL: none, the previous procedure answers
};

class RouteTable : public ::testing::TestWithParam<RouteCase>
{
};

TEST_P(RouteTable, MessageReachesTheNearestMapEntryOrThePreviousProcedure)
{
    const RouteCase& c = GetParam();
    const LRESULT lAnswer = 0x5150;   // what the window's previous procedure answers
    const WPARAM wParam = 5;
    const LPARAM lParam = MAKELPARAM(7, 3);

    MessageRecorder recorder;
    CDialog dlg(IDD_TEST_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hLabel = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_LABEL);
    ASSERT_NE(hLabel, static_cast<HWND>(NULL));

    recorder.filter = [&](UINT nMsg, WPARAM, LPARAM, LRESULT* pResult) {
        if (nMsg != c.nMsg)
            return false;
        *pResult = lAnswer;
        return true;
    };
    recorder.Install(hLabel);
    std::unique_ptr<CBaseWnd> pWnd(c.bDerived ? new CDerivedWnd : new CBaseWnd);
    ASSERT_TRUE(pWnd->SubclassWindow(hLabel));

    const LRESULT lResult = ::SendMessageA(hLabel, c.nMsg, wParam, lParam);

    const std::vector<MSG> seen = Seen(recorder, c.nMsg);
    if (c.pszCall != NULL)
    {
        EXPECT_EQ(pWnd->calls, std::vector<std::string>{ c.pszCall });
        EXPECT_TRUE(seen.empty()) << "a handled message went on to the previous procedure";
        EXPECT_EQ(lResult, c.nMsg == WM_TEST_PING ? static_cast<LRESULT>(wParam) + lParam : 0);
    }
    else
    {
        EXPECT_TRUE(pWnd->calls.empty());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].wParam, wParam);
        EXPECT_EQ(seen[0].lParam, lParam);
        EXPECT_EQ(lResult, lAnswer);
    }
    pWnd->UnsubclassWindow();
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Maps, RouteTable,
    ::testing::Values(
        RouteCase{ "DerivedEntryWinsOverBase", true, WM_LBUTTONDOWN, "derived:lbuttondown" },
        RouteCase{ "BaseEntryOnBaseObject", false, WM_LBUTTONDOWN, "base:lbuttondown" },
        RouteCase{ "BaseEntryFoundFromDerived", true, WM_MOUSEMOVE, "base:mousemove" },
        RouteCase{ "OnMessageInBaseFromDerived", true, WM_TEST_PING, "base:ping" },
        RouteCase{ "UnmappedMessageOnDerived", true, WM_TEST_UNHANDLED, NULL },
        RouteCase{ "UnmappedMessageOnBase", false, WM_TEST_UNHANDLED, NULL },
        RouteCase{ "UnmappedCommand", true, WM_COMMAND, NULL }),
    [](const ::testing::TestParamInfo<RouteCase>& p) { return std::string(p.param.name); });

TEST(Commands, ListClickButtonClickAndDoubleClickReachTheirEntriesInARealDialog)
{
    CCommandDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    PumpMessages();
    const HWND hList = dlg.m_list.m_hWnd;
    ASSERT_EQ(dlg.m_list.GetCount(), 10);

    // A click on an item: LBN_SELCHANGE, sent while the item is already selected.
    Click(hList, PointInItem(hList, 3));
    EXPECT_EQ(dlg.calls, std::vector<std::string>{ "selchange" });
    EXPECT_EQ(dlg.nSelAtChange, 3);

    // A double click on it: LBN_DBLCLK through ON_CONTROL.
    dlg.calls.clear();
    SendMouse(hList, WM_LBUTTONDBLCLK, MK_LBUTTON, PointInItem(hList, 3));
    SendMouse(hList, WM_LBUTTONUP, 0, PointInItem(hList, 3));
    EXPECT_EQ(dlg.calls, std::vector<std::string>{ "dblclk" });

    // A click on the button: BN_CLICKED, code 0, through ON_COMMAND. The dialog's entry wins
    // over the application object's entry for the same id.
    dlg.calls.clear();
    const int nAppApply = theApp.nApplyCommands;
    Click(::GetDlgItem(dlg.m_hWnd, IDC_TEST_APPLY), Center(::GetDlgItem(dlg.m_hWnd, IDC_TEST_APPLY)));
    PumpMessages();
    EXPECT_EQ(dlg.calls, std::vector<std::string>{ "apply" });
    EXPECT_EQ(theApp.nApplyCommands, nAppApply);

    // The notification code is part of the match: the button's id with another code is not
    // the button's command.
    dlg.calls.clear();
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_APPLY, BN_DOUBLECLICKED), 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_LIST, LBN_SETFOCUS), 0);
    EXPECT_TRUE(dlg.calls.empty());
    dlg.DestroyWindow();
}

struct AppCommandCase
{
    const char* name;
    WPARAM wParam;
    int nAppCommands;   // how often the application object's handler runs
};

class AppCommandTable : public ::testing::TestWithParam<AppCommandCase>
{
};

TEST_P(AppCommandTable, DialogHandsCommandsItDoesNotMapToTheApplication)
{
    const AppCommandCase& c = GetParam();
    ASSERT_EQ(AfxGetApp(), &theApp);
    CCommandDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const int nBefore = theApp.nAppCommands;

    dlg.SendMessage(WM_COMMAND, c.wParam, 0);
    // Posted, the command takes the modeless dialog's road through the queue.
    dlg.PostMessage(WM_COMMAND, c.wParam, 0);
    PumpMessages();

    EXPECT_EQ(theApp.nAppCommands - nBefore, 2 * c.nAppCommands);
    EXPECT_TRUE(dlg.calls.empty());
    EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Routing, AppCommandTable,
    ::testing::Values(
        AppCommandCase{ "CommandOnlyTheAppMaps", MAKEWPARAM(ID_TEST_APP_COMMAND, 0), 1 },
        // Only commands (code 0) go on to the application, not control notifications.
        AppCommandCase{ "NotificationWithTheAppsId", MAKEWPARAM(ID_TEST_APP_COMMAND, 1), 0 },
        AppCommandCase{ "CommandNobodyMaps", MAKEWPARAM(ID_TEST_UNHANDLED, 0), 0 }),
    [](const ::testing::TestParamInfo<AppCommandCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Default()

struct DefaultCase
{
    const char* name;
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;   // with the high bits set, which the mouse and key thunks take apart
};

class DefaultTable : public ::testing::TestWithParam<DefaultCase>
{
};

TEST_P(DefaultTable, HandsOnExactlyTheMessageBeingHandled)
{
    const DefaultCase& c = GetParam();
    MessageRecorder recorder;
    CDialog dlg(IDD_TEST_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hLabel = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_LABEL);
    recorder.filter = [&](UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
        if (nMsg != c.nMsg)
            return false;
        *pResult = static_cast<LRESULT>(wParam ^ static_cast<WPARAM>(lParam));
        return true;
    };
    recorder.Install(hLabel);
    CDefaultWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hLabel));

    const LRESULT lResult = ::SendMessageA(hLabel, c.nMsg, c.wParam, c.lParam);

    const std::vector<MSG> seen = Seen(recorder, c.nMsg);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, hLabel);
    EXPECT_EQ(seen[0].wParam, c.wParam);
    EXPECT_EQ(seen[0].lParam, c.lParam);
    if (c.nMsg == WM_TEST_ECHO)   // the one handler that passes Default()'s result back
    {
        EXPECT_EQ(lResult, static_cast<LRESULT>(c.wParam ^ static_cast<WPARAM>(c.lParam)));
    }
    wnd.UnsubclassWindow();
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DefaultTable,
    ::testing::Values(
        DefaultCase{ "OnMessage", WM_TEST_ECHO, 0x12345678, static_cast<LPARAM>(0x8765ABCD) },
        DefaultCase{ "MouseMoveNegativeCoordinates", WM_MOUSEMOVE, MK_SHIFT | MK_LBUTTON,
                     MAKELPARAM(-3, -70) },
        DefaultCase{ "LButtonUp", WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(40, 6) },
        DefaultCase{ "KeyDownRepeatAndFlags", WM_KEYDOWN, VK_F5, static_cast<LPARAM>(0xC03F0002) }),
    [](const ::testing::TestParamInfo<DefaultCase>& p) { return std::string(p.param.name); });

TEST(Default, StillHandsOnTheOuterMessageAfterANestedSendMessage)
{
    MessageRecorder recorder;
    CDialog dlg(IDD_TEST_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hLabel = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_LABEL);
    recorder.Install(hLabel);
    CDefaultWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hLabel));

    const LPARAM lParam = MAKELPARAM(17, 9);
    SendMouse(hLabel, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, POINT{ 17, 9 });

    std::vector<MSG> seen;
    for (const MSG& msg : recorder.messages)
    {
        if (msg.message == WM_TEST_INNER || msg.message == WM_LBUTTONDOWN)
            seen.push_back(msg);
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_TEST_INNER);
    EXPECT_EQ(seen[0].wParam, 11u);
    EXPECT_EQ(seen[0].lParam, 22);
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(seen[1].wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(seen[1].lParam, lParam);
    // Each handler saw its own message as the current one when it ended.
    EXPECT_EQ(wnd.currentInHandler, (std::vector<UINT>{ WM_TEST_INNER, WM_LBUTTONDOWN }));
    wnd.UnsubclassWindow();
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// Dialog data exchange and subclassing

TEST(DataExchange, DdxControlSubclassesTheRealListBoxOnce)
{
    CDdxDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_LIST);
    ASSERT_EQ(dlg.m_list.m_hWnd, hList);
    EXPECT_EQ(CWnd::FromHandlePermanent(hList), &dlg.m_list);
    EXPECT_EQ(CWnd::FromHandlePermanent(dlg.m_hWnd), &dlg);
    EXPECT_EQ(ProcOf(hList), &AfxWndProc);
    EXPECT_EQ(dlg.m_list.nPreSubclass, 1);
    for (int n = 1; n <= 5; ++n)
    {
        CString strItem;
        strItem.Format(_T("Item %d"), n);
        dlg.m_list.AddString(strItem);
    }

    // A message to the control reaches the member's map.
    EXPECT_EQ(::SendMessageA(hList, WM_TEST_PING, 20, 3), 43);

    // The member sees the click first, then the list box handles it: the item is selected.
    const POINT pt = PointInItem(hList, 2);
    Click(hList, pt);
    ASSERT_EQ(dlg.m_list.handled.size(), 2u);
    EXPECT_EQ(dlg.m_list.handled[1].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(dlg.m_list.handled[1].lParam, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(Seen(dlg.recorder, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Seen(dlg.recorder, WM_TEST_PING).size(), 0u);
    EXPECT_EQ(dlg.m_list.GetCurSel(), 2);

    // Exchanging again leaves the attached member as it is.
    dlg.UpdateData(FALSE);
    EXPECT_EQ(dlg.nExchanges, 2);
    EXPECT_EQ(dlg.m_list.nPreSubclass, 1);
    EXPECT_EQ(dlg.m_list.m_hWnd, hList);

    // The window goes, the objects let go of it.
    ASSERT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hList));
    EXPECT_EQ(dlg.m_list.m_hWnd, static_cast<HWND>(NULL));
    EXPECT_EQ(dlg.m_hWnd, static_cast<HWND>(NULL));
}

TEST(DataExchange, SubclassDlgItemAndUnsubclassWindowRestoresThePreviousProcedure)
{
    CDialog dlg(IDD_TEST_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hLabel = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_LABEL);
    const WNDPROC pfnBefore = ProcOf(hLabel);
    ASSERT_NE(pfnBefore, &AfxWndProc);

    CPingStatic label;
    ASSERT_TRUE(label.SubclassDlgItem(IDC_TEST_LABEL, &dlg));
    EXPECT_EQ(label.m_hWnd, hLabel);
    EXPECT_EQ(ProcOf(hLabel), &AfxWndProc);
    EXPECT_EQ(dlg.GetDlgItem(IDC_TEST_LABEL), &label);
    EXPECT_EQ(::SendMessageA(hLabel, WM_TEST_PING, 0, 0), 77);
    EXPECT_EQ(label.nPings, 1);

    // A window has one object: a second one cannot subclass it.
    CPingStatic other;
    EXPECT_FALSE(other.SubclassDlgItem(IDC_TEST_LABEL, &dlg));
    EXPECT_EQ(other.m_hWnd, static_cast<HWND>(NULL));
    // Nor can an object take an id the template does not have.
    EXPECT_FALSE(other.SubclassDlgItem(IDC_TEST_SHORTLIST + 50, &dlg));
    EXPECT_EQ(other.m_hWnd, static_cast<HWND>(NULL));

    EXPECT_EQ(label.UnsubclassWindow(), hLabel);
    EXPECT_EQ(ProcOf(hLabel), pfnBefore);
    EXPECT_EQ(label.m_hWnd, static_cast<HWND>(NULL));
    EXPECT_EQ(CWnd::FromHandlePermanent(hLabel), static_cast<CWnd*>(NULL));
    // The static's own procedure answers now; the object hears nothing.
    ::SendMessageA(hLabel, WM_TEST_PING, 0, 0);
    EXPECT_EQ(label.nPings, 1);
    // The label still works as a static: its text is there.
    EXPECT_EQ(WindowText(hLabel), _T("Label"));

    // And the window can be subclassed again.
    EXPECT_TRUE(other.SubclassDlgItem(IDC_TEST_LABEL, &dlg));
    EXPECT_EQ(::SendMessageA(hLabel, WM_TEST_PING, 0, 0), 77);
    EXPECT_EQ(other.nPings, 1);
    dlg.DestroyWindow();
    EXPECT_EQ(other.m_hWnd, static_cast<HWND>(NULL));
}

TEST(DataExchange, UnsubclassWindowUnderALaterSubclassStillReachesTheControlsProcedure)
{
    CListDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hList = dlg.m_list.m_hWnd;
    for (int n = 1; n <= 5; ++n)
        dlg.m_list.AddString(_T("Item"));
    // Someone subclasses the control after the member did, then the member lets go. The
    // later procedure stays in place and still hands every message on down the chain, so
    // the list box itself must still answer.
    MessageRecorder later;
    later.Install(hList);
    ASSERT_EQ(dlg.m_list.UnsubclassWindow(), hList);
    EXPECT_EQ(CWnd::FromHandlePermanent(hList), static_cast<CWnd*>(NULL));

    EXPECT_EQ(::SendMessageA(hList, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("More")), 5);
    dlg.DestroyWindow();
}

namespace
{
    // A list box object that stops a message going round in circles: a chain that leads back to
    // the object would otherwise end in a stack overflow. Legitimate nesting here is shallow.
    class CLoopGuardListBox : public CTraceListBox
    {
    public:
        static constexpr LRESULT kLooped = -7;
        int nLoops = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (m_nDepth >= 16)
            {
                ++nLoops;
                return kLooped;
            }
            ++m_nDepth;
            const LRESULT lResult = CTraceListBox::WindowProc(message, wParam, lParam);
            --m_nDepth;
            return lResult;
        }

    private:
        int m_nDepth = 0;
    };

    struct ResubclassCase
    {
        const char* name;
        bool bLaterStays;      // the later subclass is still on top when the window is subclassed again
        bool bSameObject;      // the object that let go subclasses it again, else another one
    };

    void PrintTo(const ResubclassCase& c, std::ostream* os) { *os << c.name; }

    class ResubclassTable : public ::testing::TestWithParam<ResubclassCase>
    {
    };
}

// Someone subclasses the control on top of the object (a tooltip, an accessibility layer), the
// object lets go and the window is subclassed again: every message must still go down the
// chain once and end in the list box's own procedure.
TEST_P(ResubclassTable, SubclassingAgainUnderALaterSubclassEndsInTheListBoxOnce)
{
    const ResubclassCase& c = GetParam();
    CDialog dlg(IDD_TEST_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hList = ::GetDlgItem(dlg.m_hWnd, IDC_TEST_LIST);
    CLoopGuardListBox first;
    CLoopGuardListBox second;
    ASSERT_TRUE(first.SubclassWindow(hList));
    for (int n = 1; n <= 5; ++n)
        first.AddString(_T("Item"));

    MessageRecorder later;
    later.Install(hList);
    ASSERT_EQ(first.UnsubclassWindow(), hList);
    if (!c.bLaterStays)
        later.Remove();
    CLoopGuardListBox& again = c.bSameObject ? first : second;
    ASSERT_TRUE(again.SubclassWindow(hList));
    EXPECT_EQ(CWnd::FromHandlePermanent(hList), &again);
    // On top: the later subclass where it stays, else the framework's procedure.
    EXPECT_EQ(ProcOf(hList) == &AfxWndProc, !c.bLaterStays);

    later.Clear();
    EXPECT_EQ(::SendMessage(hList, LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(again.AddString(_T("More")), 5);
    EXPECT_EQ(again.GetCount(), 6);
    CString strText;
    again.GetText(5, strText);
    EXPECT_EQ(strText, _T("More"));
    // The object's map still comes first; the message goes no further.
    EXPECT_EQ(::SendMessage(hList, WM_TEST_PING, 20, 3), 43);
    EXPECT_EQ(again.nLoops, 0);
    if (c.bLaterStays)
    {
        // Each message passed the later subclass once.
        EXPECT_EQ(later.Count(LB_GETCOUNT), 2);
        EXPECT_EQ(later.Count(LB_ADDSTRING), 1);
        EXPECT_EQ(later.Count(WM_TEST_PING), 1);
    }

    // Letting go once more leaves a list box that still answers, and the window goes cleanly.
    ASSERT_EQ(again.UnsubclassWindow(), hList);
    EXPECT_EQ(::SendMessage(hList, LB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(::SendMessage(hList, WM_TEST_PING, 20, 3), 0);
    ASSERT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(::IsWindow(hList));
}

INSTANTIATE_TEST_SUITE_P(
    DataExchange, ResubclassTable,
    ::testing::Values(
        ResubclassCase{ "LaterSubclassStaysSameObject", true, true },
        ResubclassCase{ "LaterSubclassStaysAnotherObject", true, false },
        ResubclassCase{ "LaterSubclassGoneSameObject", false, true },
        ResubclassCase{ "LaterSubclassGoneAnotherObject", false, false }),
    [](const ::testing::TestParamInfo<ResubclassCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// CListBox against the real LISTBOX

// The program's list holds fifty items.
constexpr int kListItems = 50;

class ListBoxTest : public ::testing::Test
{
protected:
    static constexpr int kItems = kListItems;

    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
        for (int n = 1; n <= kItems; ++n)
        {
            CString strItem;
            strItem.Format(_T("Item %d"), n);
            ASSERT_EQ(dlg.m_list.AddString(strItem), n - 1);
        }
        PumpMessages();
    }

    void TearDown() override { dlg.DestroyWindow(); }

    // Whole rows the list shows at once.
    static int PageRows(const CListBox& list)
    {
        CRect client;
        list.GetClientRect(&client);
        return client.Height() / list.GetItemHeight(0);
    }

    CListDialog dlg;
};

TEST_F(ListBoxTest, AddInsertDeleteAndReadTexts)
{
    CListBox& list = dlg.m_list;
    EXPECT_EQ(list.GetCount(), kItems);

    // -1 appends; the index is returned.
    EXPECT_EQ(list.InsertString(-1, _T("Appended")), kItems);
    EXPECT_EQ(list.InsertString(0, _T("First")), 0);
    EXPECT_EQ(list.InsertString(3, _T("Third")), 3);
    EXPECT_EQ(list.GetCount(), kItems + 3);
    // No LBS_SORT: AddString appends too.
    EXPECT_EQ(list.AddString(_T("Aardvark")), kItems + 3);

    const std::vector<tstring> texts = ReadTexts(list.m_hWnd);
    ASSERT_EQ(texts.size(), static_cast<size_t>(kItems + 4));
    EXPECT_EQ(texts[0], _T("First"));
    EXPECT_EQ(texts[1], _T("Item 1"));
    EXPECT_EQ(texts[3], _T("Third"));
    EXPECT_EQ(texts[kItems + 2], _T("Appended"));
    EXPECT_EQ(texts[kItems + 3], _T("Aardvark"));

    CString strText;
    list.GetText(3, strText);
    EXPECT_EQ(strText, _T("Third"));
    EXPECT_EQ(strText.GetLength(), list.GetTextLen(3));
    list.GetText(kItems + 1, strText);   // "Item 50", into a CString that held a shorter text
    EXPECT_EQ(strText, _T("Item 50"));
    EXPECT_EQ(list.GetTextLen(kItems + 1), 7);
    TCHAR szText[32] = _T("");
    EXPECT_EQ(list.GetText(1, szText), 6);
    EXPECT_STREQ(szText, _T("Item 1"));
    EXPECT_EQ(list.GetTextLen(list.GetCount()), LB_ERR);
    EXPECT_EQ(list.GetText(list.GetCount(), szText), LB_ERR);

    // DeleteString answers the count left; LB_ERR for an index naming no item.
    EXPECT_EQ(list.DeleteString(0), kItems + 3);
    EXPECT_EQ(list.DeleteString(2), kItems + 2);
    EXPECT_EQ(list.DeleteString(static_cast<UINT>(list.GetCount())), LB_ERR);
    EXPECT_EQ(list.GetCount(), kItems + 2);
    list.GetText(0, strText);
    EXPECT_EQ(strText, _T("Item 1"));
    list.GetText(2, strText);
    EXPECT_EQ(strText, _T("Item 3"));

    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ListBoxTest, ItemDataAndSelection)
{
    CListBox& list = dlg.m_list;
    for (int i = 0; i < kItems; ++i)
        EXPECT_NE(list.SetItemData(i, static_cast<DWORD_PTR>(1001 + i)), LB_ERR);
    EXPECT_EQ(list.SetItemData(kItems, 5), LB_ERR);
    EXPECT_EQ(list.GetItemData(0), 1001u);
    EXPECT_EQ(list.GetItemData(kItems - 1), static_cast<DWORD_PTR>(1000 + kItems));
    // The data moves with its item.
    list.InsertString(0, _T("New"));
    EXPECT_EQ(list.GetItemData(1), 1001u);
    EXPECT_EQ(list.GetItemData(0), 0u);
    list.DeleteString(0);
    EXPECT_EQ(ReadList(list.m_hWnd)[9], (ListItem{ _T("Item 10"), 1010 }));

    EXPECT_EQ(list.GetCurSel(), LB_ERR);   // nothing selected yet
    EXPECT_EQ(list.SetCurSel(5), 5);
    EXPECT_EQ(list.GetCurSel(), 5);
    EXPECT_EQ(list.SetCurSel(kItems - 1), kItems - 1);
    EXPECT_EQ(list.GetCurSel(), kItems - 1);
    // An index past the last item: LB_ERR, and the selection stays where it was.
    EXPECT_EQ(list.SetCurSel(kItems), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), kItems - 1);
    list.SetCurSel(7);
    // -1 clears the selection; the list box answers LB_ERR for it too.
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
}

struct TopIndexCase
{
    const char* name;
    int nRequested;   // kLastItem: the last item; kPastEnd: far past it
    bool bLastPage;   // expect the last page's top; else max(nRequested, 0)
};

const int kLastItem = -1000;
const int kPastEnd = -2000;

class TopIndexTable : public ListBoxTest, public ::testing::WithParamInterface<TopIndexCase>
{
};

TEST_P(TopIndexTable, SetTopIndexClampsToTheList)
{
    const TopIndexCase& c = GetParam();
    CListBox& list = dlg.m_list;
    const int nLastPageTop = list.GetCount() - PageRows(list);
    ASSERT_GT(nLastPageTop, 0);
    list.SetTopIndex(20);   // start away from both ends
    int nRequested = c.nRequested;
    if (nRequested == kLastItem)
        nRequested = list.GetCount() - 1;
    else if (nRequested == kPastEnd)
        nRequested = list.GetCount() + 100;

    // The list box clamps without complaint: LB_OKAY for every index.
    EXPECT_EQ(list.SetTopIndex(nRequested), LB_OKAY);

    EXPECT_EQ(list.GetTopIndex(), c.bLastPage ? nLastPageTop : std::max(nRequested, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Clamping, TopIndexTable,
    ::testing::Values(
        TopIndexCase{ "Zero", 0, false },
        TopIndexCase{ "Middle", 10, false },
        TopIndexCase{ "MinusOne", -1, false },
        TopIndexCase{ "MinusFive", -5, false },
        TopIndexCase{ "LastItem", kLastItem, true },
        TopIndexCase{ "PastTheEnd", kPastEnd, true }),
    [](const ::testing::TestParamInfo<TopIndexCase>& p) { return std::string(p.param.name); });

TEST_F(ListBoxTest, ItemHeightAndItemRects)
{
    CListBox& list = dlg.m_list;
    const int nHeight = list.GetItemHeight(0);
    ASSERT_GT(nHeight, 0);
    CRect client;
    list.GetClientRect(&client);
    list.SetTopIndex(10);
    ASSERT_EQ(list.GetTopIndex(), 10);

    struct RectCase
    {
        int nIndex;
        int nTop;   // expected top edge
    };
    const RectCase cases[] = {
        { 10, 0 },                   // the top item
        { 12, 2 * nHeight },         // a visible item
        { 5, -5 * nHeight },         // scrolled out above the top: negative y
        { 0, -10 * nHeight },
        { kItems - 1, (kItems - 1 - 10) * nHeight },   // below the visible rows
    };
    for (const RectCase& c : cases)
    {
        SCOPED_TRACE(c.nIndex);
        CRect rect;
        ASSERT_NE(list.GetItemRect(c.nIndex, &rect), LB_ERR);
        EXPECT_EQ(rect.top, c.nTop);
        EXPECT_EQ(rect.Height(), nHeight);
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.Width(), client.Width());
    }

    // Past the last item: LB_ERR.
    for (int nIndex : { kItems, kItems + 100 })
    {
        SCOPED_TRACE(nIndex);
        CRect rect;
        EXPECT_EQ(list.GetItemRect(nIndex, &rect), LB_ERR);
    }
    // A negative index is no error to the list box: it answers the row that index would
    // have above item 0. Callers check the index themselves.
    CRect rect;
    EXPECT_NE(list.GetItemRect(-1, &rect), LB_ERR);
    EXPECT_EQ(rect.top, (-1 - 10) * nHeight);
    EXPECT_EQ(rect.Height(), nHeight);
}

// ItemFromPoint, as the control uses it to find the item under the mouse.
struct ListGeometry
{
    CRect client;
    int nItemHeight;
    int nTop;
    int nCount;
};

struct HitCase
{
    const char* name;
    int nItems;      // kListItems: the long list scrolled to item 10; fewer: the short list
    CPoint (*pfnPoint)(const ListGeometry& g);
    int (*pfnIndex)(const ListGeometry& g);   // the index the list box answers
    BOOL bOutside;
};

class HitTable : public ListBoxTest, public ::testing::WithParamInterface<HitCase>
{
};

TEST_P(HitTable, ItemFromPointGivesTheNearestItemAndTheOutsideFlag)
{
    const HitCase& c = GetParam();
    const bool bLong = c.nItems == kItems;
    CListBox& list = bLong ? dlg.m_list : dlg.m_shortList;
    if (bLong)
        list.SetTopIndex(10);
    for (int n = 1; !bLong && n <= c.nItems; ++n)
    {
        CString strItem;
        strItem.Format(_T("Item %d"), n);
        list.AddString(strItem);
    }
    ListGeometry g;
    list.GetClientRect(&g.client);
    g.nItemHeight = list.GetItemHeight(0);
    g.nTop = list.GetTopIndex();
    g.nCount = list.GetCount();
    ASSERT_EQ(g.nCount, c.nItems);
    ASSERT_GT(g.nItemHeight, 0);
    if (c.nItems > 0 && c.nItems < kItems)
    {
        ASSERT_LT(c.nItems * g.nItemHeight, g.client.Height()) << "the short list needs room below its items";
    }

    const CPoint pt = c.pfnPoint(g);
    BOOL bOutside = 2;
    const UINT nIndex = list.ItemFromPoint(pt, bOutside);

    EXPECT_EQ(nIndex, static_cast<UINT>(c.pfnIndex(g))) << "at " << pt.x << "," << pt.y;
    EXPECT_EQ(bOutside, c.bOutside) << "at " << pt.x << "," << pt.y;
}

INSTANTIATE_TEST_SUITE_P(
    Points, HitTable,
    ::testing::Values(
        HitCase{ "OnAVisibleItem", kListItems,
                 [](const ListGeometry& g) { return CPoint(10, 3 * g.nItemHeight + 2); },
                 [](const ListGeometry& g) { return g.nTop + 3; }, FALSE },
        HitCase{ "OnTheLastPixelRowOfAnItem", kListItems,
                 [](const ListGeometry& g) { return CPoint(10, 2 * g.nItemHeight - 1); },
                 [](const ListGeometry& g) { return g.nTop + 1; }, FALSE },
        // Above the list: the top item, outside.
        HitCase{ "AboveTheList", kListItems,
                 [](const ListGeometry&) { return CPoint(10, -5); },
                 [](const ListGeometry& g) { return g.nTop; }, TRUE },
        // Below the client area: the item in the last (partly) visible row, outside.
        HitCase{ "BelowTheLastVisibleRow", kListItems,
                 [](const ListGeometry& g) { return CPoint(10, g.client.bottom + 5); },
                 [](const ListGeometry& g) { return g.nTop + static_cast<int>(g.client.bottom - 1) / g.nItemHeight; },
                 TRUE },
        // Left and right of the client area: the item in that row, outside.
        HitCase{ "LeftOfTheClientArea", kListItems,
                 [](const ListGeometry& g) { return CPoint(-5, 2 * g.nItemHeight + 2); },
                 [](const ListGeometry& g) { return g.nTop + 2; }, TRUE },
        HitCase{ "RightOfTheClientArea", kListItems,
                 [](const ListGeometry& g) { return CPoint(g.client.right + 5, 2 * g.nItemHeight + 2); },
                 [](const ListGeometry& g) { return g.nTop + 2; }, TRUE },
        // In the empty area below the last item of a short list: the last item, outside.
        HitCase{ "BelowTheLastItemOfAShortList", 2,
                 [](const ListGeometry& g) { return CPoint(10, g.nCount * g.nItemHeight + 3); },
                 [](const ListGeometry& g) { return g.nCount - 1; }, TRUE },
        HitCase{ "OnTheLastItemOfAShortList", 2,
                 [](const ListGeometry& g) { return CPoint(10, (g.nCount - 1) * g.nItemHeight + 2); },
                 [](const ListGeometry& g) { return g.nCount - 1; }, FALSE },
        // An empty list answers 0x1FFFF: index 0xFFFF, outside.
        HitCase{ "InAnEmptyList", 0,
                 [](const ListGeometry&) { return CPoint(10, 5); },
                 [](const ListGeometry&) { return 0xFFFF; }, TRUE }),
    [](const ::testing::TestParamInfo<HitCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// CString

namespace
{
    CString Formatted(LPCTSTR lpszFormat, ...)
    {
        va_list args;
        va_start(args, lpszFormat);
        CString str;
        str.FormatV(lpszFormat, args);
        va_end(args);
        return str;
    }
}

TEST(String, FormatConversions)
{
    struct Case
    {
        CString str;
        LPCTSTR pszExpected;
    };
    const Case cases[] = {
        { Formatted(_T("Item %d"), 42), _T("Item 42") },
        { Formatted(_T("%d"), -7), _T("-7") },
        { Formatted(_T("%5d|%-5d|"), 42, 42), _T("   42|42   |") },
        { Formatted(_T("%05d"), -42), _T("-0042") },
        { Formatted(_T("%u"), 4000000000u), _T("4000000000") },
        { Formatted(_T("%x %X"), 255, 0xABCu), _T("ff ABC") },
        { Formatted(_T("%s and %s"), _T("this"), _T("that")), _T("this and that") },
        { Formatted(_T("[%8s]"), _T("abc")), _T("[     abc]") },
        { Formatted(_T("%5.2f"), 3.14159), _T(" 3.14") },
        { Formatted(_T("%.3f"), 2.0 / 3.0), _T("0.667") },
        { Formatted(_T("%c%c"), _T('o'), _T('k')), _T("ok") },
        { Formatted(_T("100%%")), _T("100%") },
        { Formatted(_T("")), _T("") },
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(tstring(c.str), c.pszExpected);
        EXPECT_EQ(c.str.GetLength(), static_cast<int>(_tcslen(c.pszExpected)));
    }
}

TEST(String, FormatLongResultsAndItsOwnContentsAsArgument)
{
    const tstring longText(1500, _T('x'));
    CString str;
    str.Format(_T("<%s> %d"), longText.c_str(), 12345);
    EXPECT_EQ(str.GetLength(), 1500 + 2 + 6);
    EXPECT_EQ(tstring(str), _T("<") + longText + _T("> 12345"));

    // Format replaces the contents; it may read them while it does.
    str = _T("abc");
    str.Format(_T("%s-%s"), static_cast<LPCTSTR>(str), static_cast<LPCTSTR>(str));
    EXPECT_EQ(str, _T("abc-abc"));
    str.Format(_T("%d"), 1);
    EXPECT_EQ(str, _T("1"));
}

TEST(String, ComparisonConcatenationAndLength)
{
    const CString abc(_T("abc"));
    EXPECT_TRUE(abc == _T("abc"));
    EXPECT_TRUE(_T("abc") == abc);
    EXPECT_TRUE(abc == CString(_T("abc")));
    EXPECT_TRUE(abc != _T("abd"));
    EXPECT_TRUE(_T("ab") != abc);
    EXPECT_TRUE(abc != CString(_T("ABC")));
    EXPECT_FALSE(abc != _T("abc"));
    // Ordinal, byte by byte, bytes unsigned: case matters and 0xE9 sorts after 'z'.
    EXPECT_TRUE(CString(_T("ABC")) < abc);
    EXPECT_TRUE(CString(_T("ab")) < abc);
    EXPECT_FALSE(abc < CString(_T("ab")));
    EXPECT_FALSE(abc < abc);
    EXPECT_TRUE(CString(_T("z")) < CString(_T("\xE9")));
    EXPECT_LT(abc.Compare(_T("abd")), 0);
    EXPECT_GT(abc.Compare(_T("ab")), 0);
    EXPECT_EQ(abc.Compare(_T("abc")), 0);

    CString str;
    EXPECT_TRUE(str.IsEmpty());
    EXPECT_EQ(str.GetLength(), 0);
    str += _T("Item");
    str += ' ';
    str += CString(_T("4"));
    str += CString('2', 2);
    EXPECT_EQ(str, _T("Item 422"));
    EXPECT_EQ(str.GetLength(), 8);
    EXPECT_EQ(str[5], '4');
    EXPECT_EQ(str.GetAt(0), 'I');
    // cppcheck-suppress literalWithCharPtrCompare ; CString's operator== compares the text
    EXPECT_EQ(abc + _T("def"), _T("abcdef"));
    // cppcheck-suppress literalWithCharPtrCompare ; CString's operator== compares the text
    EXPECT_EQ(_T("xyz") + abc, _T("xyzabc"));
    EXPECT_EQ(abc + abc, _T("abcabc"));
    EXPECT_EQ(CString(_T("abcdef"), 3), _T("abc"));
    EXPECT_EQ(CString(static_cast<LPCTSTR>(NULL)), _T(""));
    str.Empty();
    EXPECT_TRUE(str.IsEmpty());
}

TEST(String, GetBufferAndReleaseBuffer)
{
    CString str(_T("keep"));
    LPTSTR psz = str.GetBuffer(2);   // smaller than the contents: they stay
    EXPECT_STREQ(psz, _T("keep"));
    str.ReleaseBuffer();
    EXPECT_EQ(str, _T("keep"));

    psz = str.GetBuffer(64);
    lstrcpy(psz, _T("hello, world"));
    str.ReleaseBuffer();   // up to the terminator
    EXPECT_EQ(str, _T("hello, world"));
    EXPECT_EQ(str.GetLength(), 12);

    str.GetBuffer(20);
    str.ReleaseBuffer(5);   // an explicit length
    EXPECT_EQ(str, _T("hello"));

    // Filled by the platform: a real window's text.
    CDialog dlg(IDD_TEST_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    CString strTitle;
    ::GetWindowText(dlg.m_hWnd, strTitle.GetBuffer(256), 256);
    strTitle.ReleaseBuffer();
    EXPECT_EQ(strTitle, _T("Framework test"));
    CString strLabel(_T("previous, longer contents"));
    CWnd::FromHandle(::GetDlgItem(dlg.m_hWnd, IDC_TEST_LABEL))->GetWindowText(strLabel);
    EXPECT_EQ(strLabel, _T("Label"));
    dlg.DestroyWindow();
// NOLINTNEXTLINE(clang-analyzer-unix.Malloc): the analyser assumes a length beyond the buffer (m_nLength > m_nAllocLength, which no member allows); ~CStringT frees it
}

// ---------------------------------------------------------------------------------------------
// CRect, CPoint

TEST(Geometry, PtInRectIsHalfOpen)
{
    const CRect rect(10, 20, 30, 40);
    struct Case
    {
        POINT pt;
        BOOL bInside;
    };
    const Case cases[] = {
        { { 10, 20 }, TRUE },    // top-left corner
        { { 29, 39 }, TRUE },    // last pixel inside
        { { 20, 30 }, TRUE },
        { { 10, 39 }, TRUE },    // left edge
        { { 29, 20 }, TRUE },    // top edge
        { { 30, 30 }, FALSE },   // right edge
        { { 20, 40 }, FALSE },   // bottom edge
        { { 30, 40 }, FALSE },   // bottom-right corner
        { { 9, 30 }, FALSE },
        { { 20, 19 }, FALSE },
        { { -20, -30 }, FALSE },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(rect.PtInRect(c.pt), c.bInside);
    }
    EXPECT_EQ(rect.Width(), 20);
    EXPECT_EQ(rect.Height(), 20);
    EXPECT_EQ(CRect(5, 5, 5, 9).Width(), 0);
    EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
    EXPECT_FALSE(rect.IsRectEmpty());
    EXPECT_FALSE(CRect(5, 5, 5, 9).PtInRect(CPoint(5, 6)));
}

TEST(Geometry, RectAndPointValues)
{
    CRect rect(10, 20, 30, 40);
    EXPECT_EQ(rect.TopLeft(), CPoint(10, 20));
    EXPECT_EQ(rect.BottomRight(), CPoint(30, 40));
    rect.OffsetRect(-10, 5);
    EXPECT_EQ(rect, CRect(0, 25, 20, 45));
    EXPECT_NE(rect, CRect(0, 25, 20, 46));
    RECT raw = { 1, 2, 3, 4 };
    EXPECT_EQ(CRect(raw), CRect(1, 2, 3, 4));

    CPoint pt;
    EXPECT_EQ(pt, CPoint(0, 0));
    pt.Offset(3, -4);
    EXPECT_EQ(pt.x, 3);
    EXPECT_EQ(pt.y, -4);
    POINT rawPt = { 7, 8 };
    EXPECT_EQ(CPoint(rawPt), CPoint(7, 8));
    EXPECT_NE(CPoint(rawPt), CPoint(8, 7));
}

// ---------------------------------------------------------------------------------------------
// Drawing through CClientDC, read back from the screen

struct LineCase
{
    const char* name;
    int nWidth;
    CPoint from;
    CPoint to;
    CRect covered;   // exactly the pixels the line paints
};

class LineTable : public ::testing::TestWithParam<LineCase>
{
};

// The pixels in a margin around the covered rectangle, as '#' (the colour) and '.' (other),
// row by row: a mismatch shows as a picture.
static std::string Picture(CDC& dc, const CRect& area, COLORREF cr)
{
    std::string picture;
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
            picture += dc.GetPixel(x, y) == cr ? '#' : '.';
        picture += '\n';
    }
    return picture;
}

static std::string Expected(const CRect& area, const CRect& covered)
{
    std::string picture;
    for (int y = area.top; y < area.bottom; ++y)
    {
        for (int x = area.left; x < area.right; ++x)
            picture += covered.PtInRect(CPoint(x, y)) ? '#' : '.';
        picture += '\n';
    }
    return picture;
}

TEST_P(LineTable, PenLineCoversExactlyThesePixelsAndAWhitePenErasesIt)
{
    const LineCase& c = GetParam();
    CListDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    CStatic canvas;
    ASSERT_TRUE(canvas.SubclassDlgItem(IDC_TEST_CANVAS, &dlg));
    ASSERT_TRUE(PumpUntil([&] { return !::GetUpdateRect(canvas.m_hWnd, NULL, FALSE); }, 3000));
    PumpMessages(50);
    CRect client;
    canvas.GetClientRect(&client);
    CRect area(c.covered.left - 3, c.covered.top - 3, c.covered.right + 3, c.covered.bottom + 3);
    ASSERT_GE(area.left, 0);
    ASSERT_GE(area.top, 0);
    ASSERT_LE(area.right, client.right);
    ASSERT_LE(area.bottom, client.bottom);

    CClientDC dc(&canvas);
    ASSERT_NE(dc.GetSafeHdc(), static_cast<HDC>(NULL));
    const std::string white = Expected(area, CRect(area.left, area.top, area.right, area.bottom));
    ASSERT_EQ(Picture(dc, area, crWhite), white) << "the canvas starts white";

    {
        CPen pen(PS_SOLID, c.nWidth, crBlack);
        CPen* pOld = dc.SelectObject(&pen);
        ASSERT_NE(pOld, static_cast<CPen*>(NULL));
        EXPECT_EQ(pOld->GetSafeHandle(), ::GetStockObject(BLACK_PEN));   // a new DC's pen
        EXPECT_EQ(::GetCurrentObject(dc, OBJ_PEN), pen.GetSafeHandle());
        EXPECT_EQ(dc.MoveTo(c.from), CPoint(0, 0));   // a new DC's position
        EXPECT_TRUE(dc.LineTo(c.to));
        // LineTo leaves the current position at its end point.
        EXPECT_EQ(dc.MoveTo(0, 0), c.to);
        // The pen is put back before it is destroyed; selecting the old one hands ours back.
        CPen* pMine = dc.SelectObject(pOld);
        EXPECT_EQ(pMine->GetSafeHandle(), pen.GetSafeHandle());
    }
    EXPECT_EQ(Picture(dc, area, crBlack), Expected(area, c.covered));

    {
        CPen pen(PS_SOLID, c.nWidth, crWhite);
        CPen* pOld = dc.SelectObject(&pen);
        dc.MoveTo(c.from);
        dc.LineTo(c.to);
        dc.SelectObject(pOld);
    }
    EXPECT_EQ(Picture(dc, area, crWhite), white) << "the white pen erases the line";
    canvas.UnsubclassWindow();
    dlg.DestroyWindow();
}

// A 2-pixel line at y covers rows y-1 and y; along the line it reaches one pixel before its
// start point and includes its end point. A 1-pixel line leaves its end point out.
INSTANTIATE_TEST_SUITE_P(
    Pens, LineTable,
    ::testing::Values(
        LineCase{ "TwoPixelHorizontal", 2, CPoint(10, 20), CPoint(70, 20), CRect(10 - 1, 20 - 1, 70 + 1, 20 + 1) },
        LineCase{ "TwoPixelVertical", 2, CPoint(90, 8), CPoint(90, 40), CRect(90 - 1, 8 - 1, 90 + 1, 40 + 1) },
        LineCase{ "OnePixelHorizontal", 1, CPoint(10, 32), CPoint(70, 32), CRect(10, 32, 70, 32 + 1) }),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Run-time class information

TEST(RuntimeClass, IsKindOfFollowsTheBaseChain)
{
    CWnd wnd;
    CListBox list;
    CDialog dlg(IDD_TEST_DIALOG);
    CTraceListBox traced;
    CPen pen;
    struct Case
    {
        const CObject* pObject;
        const char* pszObject;
        const CRuntimeClass* pClass;
        BOOL bKindOf;
    };
    const Case cases[] = {
        { &wnd, "CWnd", RUNTIME_CLASS(CWnd), TRUE },
        { &wnd, "CWnd", RUNTIME_CLASS(CCmdTarget), TRUE },
        { &wnd, "CWnd", RUNTIME_CLASS(CObject), TRUE },
        { &wnd, "CWnd", RUNTIME_CLASS(CListBox), FALSE },
        { &wnd, "CWnd", RUNTIME_CLASS(CDialog), FALSE },
        { &list, "CListBox", RUNTIME_CLASS(CListBox), TRUE },
        { &list, "CListBox", RUNTIME_CLASS(CWnd), TRUE },
        { &list, "CListBox", RUNTIME_CLASS(CObject), TRUE },
        { &list, "CListBox", RUNTIME_CLASS(CDialog), FALSE },
        { &list, "CListBox", RUNTIME_CLASS(CStatic), FALSE },
        { &dlg, "CDialog", RUNTIME_CLASS(CDialog), TRUE },
        { &dlg, "CDialog", RUNTIME_CLASS(CWnd), TRUE },
        { &dlg, "CDialog", RUNTIME_CLASS(CCmdTarget), TRUE },
        { &dlg, "CDialog", RUNTIME_CLASS(CListBox), FALSE },
        { &dlg, "CDialog", RUNTIME_CLASS(CWinApp), FALSE },
        { &traced, "CTraceListBox", RUNTIME_CLASS(CTraceListBox), TRUE },
        { &traced, "CTraceListBox", RUNTIME_CLASS(CListBox), TRUE },
        { &traced, "CTraceListBox", RUNTIME_CLASS(CWnd), TRUE },
        { &list, "CListBox", RUNTIME_CLASS(CTraceListBox), FALSE },
        { &pen, "CPen", RUNTIME_CLASS(CGdiObject), TRUE },
        { &pen, "CPen", RUNTIME_CLASS(CWnd), FALSE },
        { &theApp, "theApp", RUNTIME_CLASS(CWinApp), TRUE },
        { &theApp, "theApp", RUNTIME_CLASS(CWnd), FALSE },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pszObject << " IsKindOf " << c.pClass->m_lpszClassName);
        EXPECT_EQ(c.pObject->IsKindOf(c.pClass), c.bKindOf);
    }
}

TEST(RuntimeClass, ClassRecordsNameSchemaNoFactoryAndBaseChain)
{
    struct Case
    {
        const CRuntimeClass* pClass;
        std::vector<std::string> chain;   // the class, then its bases up to CObject
        int nObjectSize;
    };
    const Case cases[] = {
        { RUNTIME_CLASS(CObject), { "CObject" }, static_cast<int>(sizeof(CObject)) },
        { RUNTIME_CLASS(CWnd), { "CWnd", "CCmdTarget", "CObject" }, static_cast<int>(sizeof(CWnd)) },
        { RUNTIME_CLASS(CListBox), { "CListBox", "CWnd", "CCmdTarget", "CObject" },
          static_cast<int>(sizeof(CListBox)) },
        { RUNTIME_CLASS(CDialog), { "CDialog", "CWnd", "CCmdTarget", "CObject" },
          static_cast<int>(sizeof(CDialog)) },
        { RUNTIME_CLASS(CTraceListBox), { "CTraceListBox", "CListBox", "CWnd", "CCmdTarget", "CObject" },
          static_cast<int>(sizeof(CTraceListBox)) },
        { RUNTIME_CLASS(CClientDC), { "CClientDC", "CDC", "CObject" }, static_cast<int>(sizeof(CClientDC)) },
        { RUNTIME_CLASS(CWinApp), { "CWinApp", "CCmdTarget", "CObject" }, static_cast<int>(sizeof(CWinApp)) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chain.front());
        EXPECT_EQ(c.pClass->m_nObjectSize, c.nObjectSize);
        std::vector<std::string> chain;
        for (const CRuntimeClass* p = c.pClass; p != NULL; p = p->m_pBaseClass)
        {
            chain.push_back(p->m_lpszClassName);
            EXPECT_EQ(p->m_wSchema, 0xFFFFu);
            EXPECT_TRUE(p->m_pfnCreateObject == NULL);
            EXPECT_TRUE(c.pClass->IsDerivedFrom(p));
        }
        EXPECT_EQ(chain, c.chain);
    }
    // An object without a declaration of its own reports its nearest declared class.
    CCommandDialog dlg;
    EXPECT_EQ(dlg.GetRuntimeClass(), RUNTIME_CLASS(CDialog));
    CTraceListBox traced;
    EXPECT_EQ(traced.GetRuntimeClass(), RUNTIME_CLASS(CTraceListBox));
}

// ---------------------------------------------------------------------------------------------
// CDialog, modal

namespace
{
    const INT_PTR kGuardCode = 0x6E0;   // the guard ended a dialog that nothing else ended

    class CModalDialog;
    CModalDialog* g_pRunning = NULL;
    UINT_PTR g_idClickTimer = 0;
    UINT_PTR g_idGuardTimer = 0;

    class CModalDialog : public CDialog
    {
    public:
        enum Drive { kPostInInit, kClickLater };

        CModalDialog(Drive drive, int nButton)
            : CDialog(IDD_TEST_DIALOG), m_drive(drive), m_nButton(nButton)
        {
        }

        CListBox m_list;
        std::vector<std::string> calls;
        bool bAttachedInLoop = false;   // the dialog and its list were attached while it ran

        HWND ButtonHwnd() const { return ::GetDlgItem(m_hWnd, m_nButton); }

    protected:
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TEST_LIST, m_list); }

        BOOL OnInitDialog() override
        {
            CDialog::OnInitDialog();
            g_pRunning = this;
            g_idGuardTimer = ::SetTimer(NULL, 0, 10000, &GuardTimerProc);
            if (m_drive == kPostInInit)
                PostMessage(WM_COMMAND, MAKEWPARAM(m_nButton, BN_CLICKED),
                            reinterpret_cast<LPARAM>(ButtonHwnd()));
            else
                g_idClickTimer = ::SetTimer(NULL, 0, 50, &ClickTimerProc);
            return TRUE;
        }

        void OnOK() override
        {
            Check();
            calls.push_back("ok");
            CDialog::OnOK();
        }
        void OnCancel() override
        {
            Check();
            calls.push_back("cancel");
            CDialog::OnCancel();
        }

    private:
        void Check()
        {
            bAttachedInLoop = CWnd::FromHandlePermanent(m_hWnd) == this &&
                              CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_TEST_LIST)) == &m_list &&
                              ::IsWindowVisible(m_hWnd);
        }

        // A thread timer, dispatched by the dialog's own modal loop.
        static void CALLBACK ClickTimerProc(HWND, UINT, UINT_PTR, DWORD)
        {
            ::KillTimer(NULL, g_idClickTimer);
            g_idClickTimer = 0;
            if (g_pRunning != NULL)
            {
                const HWND hButton = g_pRunning->ButtonHwnd();
                Click(hButton, Center(hButton));
            }
        }

        static void CALLBACK GuardTimerProc(HWND, UINT, UINT_PTR, DWORD)
        {
            ::KillTimer(NULL, g_idGuardTimer);
            g_idGuardTimer = 0;
            if (g_pRunning != NULL && g_pRunning->m_hWnd != NULL)
                g_pRunning->EndDialog(static_cast<int>(kGuardCode));
        }

        Drive m_drive;
        int m_nButton;
    };
}

struct ModalCase
{
    const char* name;
    CModalDialog::Drive drive;
    int nButton;
    const char* pszCall;
};

class ModalTable : public ::testing::TestWithParam<ModalCase>
{
protected:
    void TearDown() override
    {
        if (g_idClickTimer != 0)
            ::KillTimer(NULL, g_idClickTimer);
        if (g_idGuardTimer != 0)
            ::KillTimer(NULL, g_idGuardTimer);
        g_idClickTimer = g_idGuardTimer = 0;
        g_pRunning = NULL;
    }
};

TEST_P(ModalTable, DoModalEndsWithTheButtonsCode)
{
    const ModalCase& c = GetParam();
    CModalDialog dlg(c.drive, c.nButton);

    const INT_PTR nResult = dlg.DoModal();

    EXPECT_EQ(nResult, static_cast<INT_PTR>(c.nButton)) << (nResult == kGuardCode ? "ended by the guard" : "");
    EXPECT_EQ(dlg.calls, std::vector<std::string>{ c.pszCall });
    EXPECT_TRUE(dlg.bAttachedInLoop);
    // The window is gone, and the objects let go of it.
    EXPECT_EQ(dlg.m_hWnd, static_cast<HWND>(NULL));
    EXPECT_EQ(dlg.m_list.m_hWnd, static_cast<HWND>(NULL));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ModalTable,
    ::testing::Values(
        ModalCase{ "PostedOk", CModalDialog::kPostInInit, IDOK, "ok" },
        ModalCase{ "PostedCancel", CModalDialog::kPostInInit, IDCANCEL, "cancel" },
        ModalCase{ "OkButtonClicked", CModalDialog::kClickLater, IDOK, "ok" },
        ModalCase{ "CancelButtonClicked", CModalDialog::kClickLater, IDCANCEL, "cancel" }),
    [](const ::testing::TestParamInfo<ModalCase>& p) { return std::string(p.param.name); });

TEST(Dialog, MissingTemplate)
{
    CDialog modal(IDD_TEST_MISSING);
    EXPECT_EQ(modal.DoModal(), -1);
    EXPECT_EQ(modal.m_hWnd, static_cast<HWND>(NULL));

    CDialog modeless(IDD_TEST_MISSING);
    EXPECT_FALSE(modeless.Create(IDD_TEST_MISSING));
    EXPECT_EQ(modeless.m_hWnd, static_cast<HWND>(NULL));
}

// ---------------------------------------------------------------------------------------------
// CDialog, modeless

enum class Ending
{
    kSendOk,
    kPostCancel,
    kEnter,
    kEscape,
};

struct ModelessCase
{
    const char* name;
    Ending ending;
    const char* pszCall;
};

class ModelessTable : public ::testing::TestWithParam<ModelessCase>
{
};

TEST_P(ModelessTable, RunsInTheCallersLoopAndEndsOnOkOrCancel)
{
    const ModelessCase& c = GetParam();
    CCommandDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    EXPECT_TRUE(::IsWindowVisible(dlg.m_hWnd));
    // It runs in this test's own pumping: a posted command is handled there.
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TEST_APPLY, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return !dlg.calls.empty(); }, 3000));
    ASSERT_EQ(dlg.calls, std::vector<std::string>{ "apply" });
    dlg.calls.clear();

    const HWND hList = dlg.m_list.m_hWnd;
    switch (c.ending)
    {
    case Ending::kSendOk:
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        break;
    case Ending::kPostCancel:
        dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        break;
    case Ending::kEnter:
    case Ending::kEscape:
        // A key pressed in the list: the dialog manager (IsDialogMessage in the pump) turns
        // it into the dialog's command.
        ::SetFocus(hList);
        ASSERT_EQ(::GetFocus(), hList);
        ::PostMessageA(hList, WM_KEYDOWN, c.ending == Ending::kEnter ? VK_RETURN : VK_ESCAPE, 1);
        break;
    }
    ASSERT_TRUE(PumpUntil([&] { return !dlg.calls.empty(); }, 3000));
    PumpMessages(20);

    EXPECT_EQ(dlg.calls, std::vector<std::string>{ c.pszCall });
    // EndDialog on a modeless dialog hides it; its window stays until it is destroyed.
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(dlg.m_hWnd));
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_EQ(dlg.m_hWnd, static_cast<HWND>(NULL));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ModelessTable,
    ::testing::Values(
        ModelessCase{ "SentIdOk", Ending::kSendOk, "ok" },
        ModelessCase{ "PostedIdCancel", Ending::kPostCancel, "cancel" },
        ModelessCase{ "EnterIsTheDefaultButton", Ending::kEnter, "ok" },
        ModelessCase{ "EscapeIsCancel", Ending::kEscape, "cancel" }),
    [](const ::testing::TestParamInfo<ModelessCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Timers and capture: what the list box control relies on

class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
        ASSERT_TRUE(wnd.SubclassDlgItem(IDC_TEST_LABEL, &dlg));
    }
    void TearDown() override
    {
        if (wnd.m_hWnd != NULL)
        {
            for (UINT_PTR id = 1; id <= 10; ++id)
                ::KillTimer(wnd.m_hWnd, id);
        }
        dlg.DestroyWindow();
    }

    CDialog dlg{ IDD_TEST_DIALOG };
    CTimerWnd wnd;
};

TEST_F(TimerTest, TimerWithoutProcedureDeliversWmTimerWithItsId)
{
    EXPECT_EQ(wnd.SetTimer(7, 25, NULL), 7u);
    PumpMessages(300);
    // Loosely: a 25 ms timer ticks at least 3 times in 300 ms of pumping, or soon after on
    // a loaded machine.
    EXPECT_TRUE(PumpUntil([&] { return wnd.Ticks(7) >= 3; }, 5000));
    EXPECT_EQ(wnd.Ticks(7), static_cast<int>(wnd.ticks.size())) << "only id 7 ticks";
}

TEST_F(TimerTest, SettingARunningIdAgainReplacesIt)
{
    EXPECT_EQ(wnd.SetTimer(8, 60000, NULL), 8u);
    EXPECT_EQ(wnd.SetTimer(8, 25, NULL), 8u);
    // Only the new 25 ms interval can tick within the pumping.
    EXPECT_TRUE(PumpUntil([&] { return wnd.Ticks(8) >= 3; }, 5000));
    EXPECT_TRUE(wnd.KillTimer(8));
    EXPECT_FALSE(wnd.KillTimer(8)) << "one timer per id: it is gone after one kill";
}

TEST_F(TimerTest, KillTimerReturnsNonzeroForARunningTimerAndZeroOtherwise)
{
    EXPECT_FALSE(wnd.KillTimer(9)) << "never set";
    wnd.SetTimer(9, 25, NULL);
    ASSERT_TRUE(PumpUntil([&] { return wnd.Ticks(9) >= 1; }, 5000));
    EXPECT_TRUE(wnd.KillTimer(9));
    EXPECT_FALSE(wnd.KillTimer(9)) << "already killed";
    const int nTicks = wnd.Ticks(9);
    PumpMessages(150);
    EXPECT_EQ(wnd.Ticks(9), nTicks) << "a killed timer ticks no more";
}

class CaptureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::ReleaseCapture();
        ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
        ASSERT_TRUE(a.SubclassDlgItem(IDC_TEST_LABEL, &dlg));
        ASSERT_TRUE(b.SubclassDlgItem(IDC_TEST_CANVAS, &dlg));
        PumpMessages();
    }
    void TearDown() override
    {
        ::ReleaseCapture();
        dlg.DestroyWindow();
    }

    CDialog dlg{ IDD_TEST_DIALOG };
    CCaptureWnd a;
    CCaptureWnd b;
};

TEST_F(CaptureTest, CaptureChangedGoesToTheOldHolderEvenWhenItTakesTheCaptureAgain)
{
    ASSERT_EQ(::GetCapture(), static_cast<HWND>(NULL));

    // Taking the capture when nobody holds it: nobody is told.
    EXPECT_EQ(a.SetCapture(), static_cast<CWnd*>(NULL));
    EXPECT_EQ(CWnd::GetCapture(), &a);
    EXPECT_TRUE(a.changes.empty());

    // The holder takes it again: it is told, lParam its own handle.
    EXPECT_EQ(a.SetCapture(), &a);
    EXPECT_EQ(CWnd::GetCapture(), &a);
    ASSERT_EQ(a.changes.size(), 1u);
    EXPECT_EQ(a.changes[0].hWndNew, a.m_hWnd);
    EXPECT_EQ(a.changes[0].lParam, reinterpret_cast<LPARAM>(a.m_hWnd));
    a.changes.clear();

    // Another window takes it: the old holder is told, lParam the new holder.
    EXPECT_EQ(b.SetCapture(), &a);
    EXPECT_EQ(CWnd::GetCapture(), &b);
    ASSERT_EQ(a.changes.size(), 1u);
    EXPECT_EQ(a.changes[0].hWndNew, b.m_hWnd);
    EXPECT_EQ(a.changes[0].lParam, reinterpret_cast<LPARAM>(b.m_hWnd));
    EXPECT_TRUE(b.changes.empty());

    // Released: the holder is told, lParam 0.
    EXPECT_TRUE(::ReleaseCapture());
    EXPECT_EQ(CWnd::GetCapture(), static_cast<CWnd*>(NULL));
    ASSERT_EQ(b.changes.size(), 1u);
    EXPECT_EQ(b.changes[0].hWndNew, static_cast<HWND>(NULL));
    EXPECT_EQ(b.changes[0].lParam, 0);
    EXPECT_EQ(a.changes.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Temporary objects

TEST(TemporaryObjects, FromHandleWrapsUnattachedWindowsAndFindsAttachedOnes)
{
    CListDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hOk = ::GetDlgItem(dlg.m_hWnd, IDOK);
    ASSERT_NE(hOk, static_cast<HWND>(NULL));
    const WNDPROC pfnOk = ProcOf(hOk);

    // No object is attached to the OK button: a temporary one stands in.
    EXPECT_EQ(CWnd::FromHandlePermanent(hOk), static_cast<CWnd*>(NULL));
    CWnd* pOk = CWnd::FromHandle(hOk);
    ASSERT_NE(pOk, static_cast<CWnd*>(NULL));
    EXPECT_EQ(pOk->m_hWnd, hOk);
    EXPECT_EQ(pOk->GetDlgCtrlID(), IDOK);
    CString strText;
    pOk->GetWindowText(strText);
    EXPECT_EQ(strText, _T("OK"));
    EXPECT_EQ(pOk->SendMessage(WM_GETTEXTLENGTH), 2);
    EXPECT_EQ(pOk->GetParent(), &dlg);
    // Wrapping does not attach or subclass.
    EXPECT_EQ(CWnd::FromHandlePermanent(hOk), static_cast<CWnd*>(NULL));
    EXPECT_EQ(ProcOf(hOk), pfnOk);

    CWnd* pItem = dlg.GetDlgItem(IDOK);
    ASSERT_NE(pItem, static_cast<CWnd*>(NULL));
    EXPECT_EQ(pItem->m_hWnd, hOk);

    // Attached windows come back as their own objects.
    EXPECT_EQ(dlg.GetDlgItem(IDC_TEST_LIST), &dlg.m_list);
    EXPECT_EQ(dlg.GetDlgItem(IDC_TEST_SHORTLIST), &dlg.m_shortList);
    EXPECT_EQ(dlg.m_list.GetParent(), &dlg);
    EXPECT_EQ(CWnd::FromHandle(dlg.m_list.m_hWnd), &dlg.m_list);
    EXPECT_EQ(CWnd::FromHandle(dlg.m_hWnd), &dlg);

    EXPECT_EQ(CWnd::FromHandle(NULL), static_cast<CWnd*>(NULL));
    EXPECT_EQ(dlg.GetDlgItem(IDD_TEST_MISSING), static_cast<CWnd*>(NULL));
    // A dialog without an owner has no parent.
    EXPECT_EQ(dlg.GetParent(), static_cast<CWnd*>(NULL));
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// Assertions: live in the tests, and a failed one is a test failure at its own file and line

namespace
{
    // The failures reported while fn ran, kept from the running test.
    template <class Fn>
    std::vector<::testing::TestPartResult> FailuresOf(Fn fn)
    {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            fn();
        }
        std::vector<::testing::TestPartResult> failures;
        failures.reserve(static_cast<size_t>(results.size()));
        for (int i = 0; i < results.size(); ++i)
            failures.push_back(results.GetTestPartResult(i));
        return failures;
    }

    bool EndsWith(const char* psz, const char* pszEnd)
    {
        if (psz == NULL)
            return false;
        const size_t nLength = strlen(psz);
        const size_t nEnd = strlen(pszEnd);
        return nLength >= nEnd && strcmp(psz + nLength - nEnd, pszEnd) == 0;
    }

    // Attaches its list with an id the caller chooses.
    class CWrongIdDialog : public CDialog
    {
    public:
        explicit CWrongIdDialog(int nIDC) : CDialog(IDD_TEST_DIALOG), m_nIDC(nIDC) {}

        CListBox m_list;
        CListBox m_other;
        BOOL bExchanged = -1;   // what UpdateData answered in OnInitDialog

    protected:
        int m_nIDC;

        void DoDataExchange(CDataExchange* pDX) override
        {
            DDX_Control(pDX, IDC_TEST_LIST, m_list);
            DDX_Control(pDX, m_nIDC, m_other);
        }
        BOOL OnInitDialog() override
        {
            bExchanged = UpdateData(FALSE);
            return TRUE;
        }
    };
}

TEST(Assertions, AFailedFrameworkAssertionIsATestFailureAtItsFileAndLine)
{
    // A list box member with no window: each wrapper asserts its handle.
    CListBox list;
    const std::vector<::testing::TestPartResult> failures = FailuresOf([&] { list.GetCount(); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].nonfatally_failed());
    EXPECT_TRUE(EndsWith(failures[0].file_name(), "afxctl.cpp")) << failures[0].file_name();
    EXPECT_GT(failures[0].line_number(), 0);
    EXPECT_NE(std::string(failures[0].message()).find("IsWindow(m_hWnd)"), std::string::npos)
        << failures[0].message();

    // Each failed assertion is a failure of its own; none stops the program.
    CTimerWnd wnd;
    EXPECT_EQ(FailuresOf([&] { list.GetCurSel(); wnd.GetDlgItem(1); }).size(), 2u);
}

struct WrongIdCase
{
    const char* name;
    int nIDC;                 // the id the second DDX_Control names
    const char* pszReport;    // what the report says
};

class WrongIdTable : public ::testing::TestWithParam<WrongIdCase>
{
};

TEST_P(WrongIdTable, DdxControlReportsTheIdAndTheExchangeFails)
{
    const WrongIdCase& c = GetParam();
    CWrongIdDialog dlg(c.nIDC);
    std::vector<::testing::TestPartResult> failures = FailuresOf([&] { ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG)); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(EndsWith(failures[0].file_name(), "afxdlg.cpp")) << failures[0].file_name();
    EXPECT_NE(std::string(failures[0].message()).find(c.pszReport), std::string::npos) << failures[0].message();
    // The control before it is attached; the member stays unattached, and the caller is told.
    EXPECT_EQ(dlg.m_list.m_hWnd, ::GetDlgItem(dlg.m_hWnd, IDC_TEST_LIST));
    EXPECT_EQ(dlg.m_other.m_hWnd, static_cast<HWND>(NULL));
    EXPECT_EQ(dlg.bExchanged, FALSE);

    // Every exchange says so again.
    BOOL bExchanged = TRUE;
    failures = FailuresOf([&] { bExchanged = dlg.UpdateData(FALSE); });
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(bExchanged);
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    DataExchange, WrongIdTable,
    ::testing::Values(
        WrongIdCase{ "NoSuchControl", IDC_TEST_SHORTLIST + 50, "no control with id 1154" },
        WrongIdCase{ "ControlAttachedAlready", IDC_TEST_LIST, "control id 1100 is attached already" }),
    [](const ::testing::TestParamInfo<WrongIdCase>& p) { return std::string(p.param.name); });

TEST(Assertions, DdxControlWithTheRightIdsReportsNothing)
{
    CWrongIdDialog dlg(IDC_TEST_SHORTLIST);
    EXPECT_TRUE(FailuresOf([&] { ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG)); }).empty());
    EXPECT_EQ(dlg.bExchanged, TRUE);
    EXPECT_EQ(dlg.m_other.m_hWnd, ::GetDlgItem(dlg.m_hWnd, IDC_TEST_SHORTLIST));
    dlg.DestroyWindow();
}

// ---------------------------------------------------------------------------------------------
// List boxes of either kind: the system's own, and common controls 6's

namespace
{
    // Common controls 6 for the windows made while one is in scope: the program's manifest,
    // which this test program carries under an id the loader does not read.
    class CommonControls6
    {
    public:
        CommonControls6()
            : m_hActCtx(CreateContext()),
              m_bActive(m_hActCtx != INVALID_HANDLE_VALUE && ::ActivateActCtx(m_hActCtx, &m_ulCookie))
        {
        }
        ~CommonControls6()
        {
            if (m_bActive)
                ::DeactivateActCtx(0, m_ulCookie);
            if (m_hActCtx != INVALID_HANDLE_VALUE)
                ::ReleaseActCtx(m_hActCtx);
        }
        CommonControls6(const CommonControls6&) = delete;
        CommonControls6& operator=(const CommonControls6&) = delete;

        bool IsActive() const { return m_bActive != FALSE; }

    private:
        static HANDLE CreateContext()
        {
            TCHAR szModule[MAX_PATH] = _T("");
            ::GetModuleFileName(NULL, szModule, MAX_PATH);
            ACTCTX ctx = {};
            ctx.cbSize = sizeof(ctx);
            ctx.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
            ctx.lpSource = szModule;
            ctx.hModule = ::GetModuleHandle(NULL);
            ctx.lpResourceName = MAKEINTRESOURCE(IDR_TEST_COMCTL6_MANIFEST);
            return ::CreateActCtx(&ctx);
        }

        HANDLE m_hActCtx;
        ULONG_PTR m_ulCookie = 0;
        BOOL m_bActive;
    };

    struct ListKind
    {
        bool bCommonControls6;
        bool bWide;   // made with CreateWindowExW
    };

    // A list box of that kind in hParent. Under common controls 6 every list box is a Unicode
    // window, whichever function made it.
    HWND MakeList(HWND hParent, int nID, ListKind kind, DWORD dwStyle = LBS_NOTIFY | WS_VSCROLL)
    {
        std::unique_ptr<CommonControls6> context;
        if (kind.bCommonControls6)
        {
            context.reset(new CommonControls6);
            EXPECT_TRUE(context->IsActive());
        }
        dwStyle |= WS_CHILD | WS_VISIBLE | WS_BORDER;
        const HMENU hId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID));
        const HINSTANCE hInstance = ::GetModuleHandle(NULL);
        const HWND hList = kind.bWide
            ? ::CreateWindowExW(0, L"LISTBOX", NULL, dwStyle, 4, 4, 150, 90, hParent, hId, hInstance, NULL)
            : ::CreateWindowExA(0, "LISTBOX", NULL, dwStyle, 4, 4, 150, 90, hParent, hId, hInstance, NULL);
        EXPECT_NE(hList, static_cast<HWND>(NULL));
        EXPECT_EQ(::IsWindowUnicode(hList) != FALSE, kind.bCommonControls6 || kind.bWide);
        return hList;
    }
}

// ---------------------------------------------------------------------------------------------
// The thread's last error, as the window's own procedure leaves it

namespace
{
    const DWORD kCallersError = 0xDEADBEEF;

    // Handlers that use the framework around their own work: a temporary object, the map
    // lookups, Default().
    class CLastErrorListBox : public CListBox
    {
    protected:
        afx_msg UINT OnGetDlgCode()
        {
            const UINT nCode = static_cast<UINT>(Default());
            FromHandle(::GetDesktopWindow());
            return nCode;
        }
        // Sets the last error to wParam, as a handler reporting its own failure does.
        afx_msg LRESULT OnPing(WPARAM wParam, LPARAM)
        {
            FromHandle(::GetDesktopWindow());
            GetParent();
            ::SetLastError(static_cast<DWORD>(wParam));
            return 1;
        }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CLastErrorListBox, CListBox)
        ON_WM_GETDLGCODE()
        ON_MESSAGE(WM_TEST_PING, OnPing)
    END_MESSAGE_MAP()

    enum class Attachment
    {
        None,           // the list box alone
        PassThrough,    // a bare subclass that hands every message on
        Subclassed,     // CListBox::SubclassWindow
        Handlers,       // an object whose handlers use the framework
        LetGo,          // subclassed, subclassed again on top by someone else, then let go
    };

    struct LastErrorCase
    {
        const char* name;
        ListKind kind;
        Attachment attachment;
    };

    void PrintTo(const LastErrorCase& c, std::ostream* os) { *os << c.name; }

    class LastErrorTable : public ::testing::TestWithParam<LastErrorCase>
    {
    };

    // The last error after the message, with the caller's own value set before it.
    DWORD ErrorAfter(HWND hWnd, UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        ::SetLastError(kCallersError);
        ::SendMessage(hWnd, nMsg, wParam, lParam);
        return ::GetLastError();
    }
}

TEST_P(LastErrorTable, MessagesLeaveTheErrorAsTheListBoxLeftIt)
{
    const LastErrorCase& c = GetParam();
    CDialog dlg(IDD_TEST_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    // The same kind of list box, never attached, says what the list box itself leaves.
    const HWND hPlain = MakeList(dlg.m_hWnd, IDC_TEST_PLAIN_LIST, c.kind);
    const HWND hList = MakeList(dlg.m_hWnd, IDC_TEST_MADE_LIST, c.kind);
    MessageRecorder recorder;
    CListBox bare;
    CLastErrorListBox handlers;
    switch (c.attachment)
    {
    case Attachment::None:
        break;
    case Attachment::PassThrough:
        recorder.Install(hList);
        break;
    case Attachment::Subclassed:
        ASSERT_TRUE(bare.SubclassWindow(hList));
        break;
    case Attachment::Handlers:
        ASSERT_TRUE(handlers.SubclassWindow(hList));
        break;
    case Attachment::LetGo:
        ASSERT_TRUE(bare.SubclassWindow(hList));
        recorder.Install(hList);
        ASSERT_EQ(bare.UnsubclassWindow(), hList);
        break;
    }
    for (HWND hWnd : { hPlain, hList })
    {
        ::SendMessage(hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(_T("One")));
        ::SendMessage(hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(_T("Two")));
    }

    // Messages the list box answers without touching the error keep the caller's.
    EXPECT_EQ(ErrorAfter(hPlain, LB_GETCOUNT), kCallersError);
    for (UINT nMsg : { static_cast<UINT>(LB_GETCOUNT), static_cast<UINT>(LB_GETCURSEL), static_cast<UINT>(WM_GETDLGCODE) })
        EXPECT_EQ(ErrorAfter(hList, nMsg), ErrorAfter(hPlain, nMsg)) << "message 0x" << std::hex << nMsg;
    // A request the list box refuses (a count for a list that keeps its own items): the system's
    // list box reports an error of its own, common controls 6's leaves the caller's.
    EXPECT_EQ(::SendMessage(hList, LB_SETCOUNT, 10, 0), LB_ERR);
    EXPECT_EQ(ErrorAfter(hList, LB_SETCOUNT, 10), ErrorAfter(hPlain, LB_SETCOUNT, 10));
    // A handler's own error survives the framework's work after it.
    if (c.attachment == Attachment::Handlers)
    {
        EXPECT_EQ(ErrorAfter(hList, WM_TEST_PING, 4321), 4321u);
    }
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    LastError, LastErrorTable,
    ::testing::Values(
        LastErrorCase{ "SystemAlone", { false, false }, Attachment::None },
        LastErrorCase{ "SystemPassThrough", { false, false }, Attachment::PassThrough },
        LastErrorCase{ "SystemSubclassed", { false, false }, Attachment::Subclassed },
        LastErrorCase{ "SystemHandlers", { false, false }, Attachment::Handlers },
        LastErrorCase{ "SystemLetGo", { false, false }, Attachment::LetGo },
        LastErrorCase{ "ComCtl6Alone", { true, false }, Attachment::None },
        LastErrorCase{ "ComCtl6PassThrough", { true, false }, Attachment::PassThrough },
        LastErrorCase{ "ComCtl6Subclassed", { true, false }, Attachment::Subclassed },
        LastErrorCase{ "ComCtl6Handlers", { true, false }, Attachment::Handlers },
        LastErrorCase{ "ComCtl6LetGo", { true, false }, Attachment::LetGo }),
    [](const ::testing::TestParamInfo<LastErrorCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------------
// Long items read back through CListBox, whatever the list box's character set

namespace
{
    const TCHAR chEAcute = static_cast<TCHAR>(0xE9);   // e acute, in the Western code page too

    // nLength characters the ANSI code page holds: letters, and an e acute every 37th.
    CString LongText(int nLength)
    {
        CString str;
        LPTSTR psz = str.GetBufferSetLength(nLength);
        for (int i = 0; i < nLength; ++i)
            psz[i] = i % 37 == 36 ? chEAcute : static_cast<TCHAR>(_T('a') + i % 26);
        str.ReleaseBuffer(nLength);
        return str;
    }

    struct LongTextCase
    {
        ListKind kind;
        int nLength;
    };

    const char* KindName(ListKind kind)
    {
        if (kind.bCommonControls6)
            return kind.bWide ? "ComCtl6Wide" : "ComCtl6Ansi";
        return kind.bWide ? "SystemWide" : "SystemAnsi";
    }

    std::string LongTextName(const LongTextCase& c)
    {
        return std::string(KindName(c.kind)) + std::to_string(c.nLength);
    }

    void PrintTo(const LongTextCase& c, std::ostream* os) { *os << LongTextName(c); }

    class LongTextTable : public ::testing::TestWithParam<LongTextCase>
    {
    };
}

// The common controls 6 list box is a Unicode window: read through the ANSI functions, an item
// longer than the system's conversion buffer overflows it.
TEST_P(LongTextTable, GetTextAndGetTextLenGiveTheWholeItemInTheProgramsCharacters)
{
    const LongTextCase& c = GetParam();
    const char szEAcute[] = "\xE9";
    char szConverted[4] = "";
    ::WideCharToMultiByte(CP_ACP, 0, L"\u00E9", 1, szConverted, sizeof(szConverted), NULL, NULL);
    ASSERT_STREQ(szConverted, szEAcute) << "the ANSI code page has no e acute at 0xE9";

    CDialog dlg(IDD_TEST_DIALOG);
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    CListBox list;
    ASSERT_TRUE(list.SubclassWindow(MakeList(dlg.m_hWnd, IDC_TEST_MADE_LIST, c.kind)));
    const CString strItem = LongText(c.nLength);
    ASSERT_EQ(list.AddString(_T("Short")), 0);
    ASSERT_EQ(list.AddString(strItem), 1);

    EXPECT_EQ(list.GetTextLen(0), 5);
    EXPECT_EQ(list.GetTextLen(1), c.nLength);
    EXPECT_EQ(list.GetTextLen(2), LB_ERR);

    CString strText;
    list.GetText(1, strText);
    EXPECT_EQ(strText.GetLength(), c.nLength);
    EXPECT_TRUE(strText == strItem);
    list.GetText(0, strText);
    EXPECT_EQ(strText, _T("Short"));

    // Into a buffer of GetTextLen() + 1 characters, with a guard after it.
    const int kGuard = 16;
    std::vector<TCHAR> buffer(static_cast<size_t>(c.nLength + 1 + kGuard), _T('#'));
    EXPECT_EQ(list.GetText(1, buffer.data()), c.nLength);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + c.nLength, static_cast<LPCTSTR>(strItem)));
    EXPECT_EQ(buffer[static_cast<size_t>(c.nLength)], _T('\0'));
    EXPECT_EQ(std::count(buffer.end() - kGuard, buffer.end(), _T('#')), kGuard);
    EXPECT_EQ(list.GetText(2, buffer.data()), LB_ERR);
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    ListBox, LongTextTable,
    ::testing::Values(
        LongTextCase{ { true, false }, 600 }, LongTextCase{ { true, false }, 5000 },
        LongTextCase{ { true, true }, 600 }, LongTextCase{ { true, true }, 5000 },
        LongTextCase{ { false, false }, 600 }, LongTextCase{ { false, false }, 5000 },
        LongTextCase{ { false, true }, 600 }, LongTextCase{ { false, true }, 5000 }),
    [](const ::testing::TestParamInfo<LongTextCase>& p) { return LongTextName(p.param); });

// ---------------------------------------------------------------------------------------------
// WM_NOTIFY: ON_NOTIFY and ON_NOTIFY_RANGE in the parent, ON_NOTIFY_REFLECT(_EX) in the child

namespace
{
    // The child sends its parent WM_NOTIFY with the code in wParam and the payload in lParam, and
    // answers what its SendMessage returned.
    const UINT WM_TEST_SEND_NOTIFY = WM_APP + 5;

    // Notification codes of the test's own.
    const UINT NM_TEST_PARENT = 0x101;        // the parent's ON_NOTIFY only
    const UINT NM_TEST_REFLECTED = 0x102;     // the child's ON_NOTIFY_REFLECT, and an ON_NOTIFY in the parent
    const UINT NM_TEST_PASS_ON = 0x103;       // ON_NOTIFY_REFLECT_EX that lets the parent have it too
    const UINT NM_TEST_TAKE = 0x104;          // ON_NOTIFY_REFLECT_EX that keeps it
    const UINT NM_TEST_RANGE = 0x105;         // ON_NOTIFY_RANGE over the canvas, the label and Apply
    const UINT NM_TEST_UNMAPPED = 0x106;      // in no map

    struct NMTEST
    {
        NMHDR hdr;
        int nPayload;
    };

    // One handler's call as it saw the notification.
    struct NotifyCall
    {
        std::string who;
        HWND hwndFrom;
        UINT_PTR idFrom;
        UINT code;
        int nPayload;
        LRESULT lResultBefore;   // *result as the handler found it

        bool operator==(const NotifyCall& o) const
        {
            return who == o.who && hwndFrom == o.hwndFrom && idFrom == o.idFrom && code == o.code &&
                   nPayload == o.nPayload && lResultBefore == o.lResultBefore;
        }
    };

    void PrintTo(const NotifyCall& call, std::ostream* os)
    {
        *os << call.who << " from " << call.hwndFrom << " id " << call.idFrom << " code 0x" << std::hex
            << call.code << std::dec << " payload " << call.nPayload << " result before " << call.lResultBefore;
    }

    NotifyCall Seen(const char* pszWho, NMHDR* pNMHDR, const LRESULT* pResult)
    {
        return NotifyCall{ pszWho, pNMHDR->hwndFrom, pNMHDR->idFrom, pNMHDR->code,
                           reinterpret_cast<NMTEST*>(pNMHDR)->nPayload, *pResult };
    }

    class CNotifyingStatic : public CStatic
    {
    public:
        std::vector<NotifyCall>* pCalls = NULL;

    protected:
        afx_msg LRESULT OnSendNotify(WPARAM wParam, LPARAM lParam)
        {
            NMTEST nm = {};
            nm.hdr.hwndFrom = m_hWnd;
            nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
            nm.hdr.code = static_cast<UINT>(wParam);
            nm.nPayload = static_cast<int>(lParam);
            return GetParent()->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
        }
        afx_msg void OnReflected(NMHDR* pNMHDR, LRESULT* pResult)
        {
            pCalls->push_back(Seen("child:reflect", pNMHDR, pResult));
            *pResult = 2000 + reinterpret_cast<NMTEST*>(pNMHDR)->nPayload;
        }
        afx_msg BOOL OnReflectedEx(NMHDR* pNMHDR, LRESULT* pResult)
        {
            pCalls->push_back(Seen("child:reflect-ex", pNMHDR, pResult));
            *pResult = 4000 + reinterpret_cast<NMTEST*>(pNMHDR)->nPayload;
            return pNMHDR->code == NM_TEST_TAKE;
        }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CNotifyingStatic, CStatic)
        ON_MESSAGE(WM_TEST_SEND_NOTIFY, OnSendNotify)
        ON_NOTIFY_REFLECT(NM_TEST_REFLECTED, OnReflected)
        ON_NOTIFY_REFLECT_EX(NM_TEST_PASS_ON, OnReflectedEx)
        ON_NOTIFY_REFLECT_EX(NM_TEST_TAKE, OnReflectedEx)
    END_MESSAGE_MAP()

    class CNotifyDialog : public CDialog
    {
    public:
        CNotifyDialog() : CDialog(IDD_TEST_DIALOG) { m_label.pCalls = &calls; }

        CNotifyingStatic m_label;
        std::vector<NotifyCall> calls;

    protected:
        void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_TEST_LABEL, m_label); }

        afx_msg void OnLabelNotify(NMHDR* pNMHDR, LRESULT* pResult)
        {
            calls.push_back(Seen("parent:label", pNMHDR, pResult));
            *pResult = 1000 + reinterpret_cast<NMTEST*>(pNMHDR)->nPayload;
        }
        afx_msg void OnRangeNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
        {
            // The id the handler is given is the sender's.
            calls.push_back(Seen(nID == pNMHDR->idFrom ? "parent:range" : "parent:range, other id", pNMHDR, pResult));
            *pResult = 3000 + static_cast<LRESULT>(nID);
        }

        DECLARE_MESSAGE_MAP()
    };

    BEGIN_MESSAGE_MAP(CNotifyDialog, CDialog)
        ON_NOTIFY(NM_TEST_PARENT, IDC_TEST_LABEL, OnLabelNotify)
        ON_NOTIFY(NM_TEST_REFLECTED, IDC_TEST_LABEL, OnLabelNotify)
        ON_NOTIFY(NM_TEST_PASS_ON, IDC_TEST_LABEL, OnLabelNotify)
        ON_NOTIFY(NM_TEST_TAKE, IDC_TEST_LABEL, OnLabelNotify)
        ON_NOTIFY_RANGE(NM_TEST_RANGE, IDC_TEST_CANVAS, IDC_TEST_APPLY, OnRangeNotify)
    END_MESSAGE_MAP()

    struct NotifyCase
    {
        const char* name;
        int nSender;             // IDC_TEST_LABEL: the child object sends; any other: the test
                                 // sends on behalf of that control, which has no object
        UINT code;
        std::vector<const char*> who;   // the handlers that run, in order
        LRESULT lExpected;       // what the sender's SendMessage returns (payload 7)
    };

    void PrintTo(const NotifyCase& c, std::ostream* os) { *os << c.name; }

    class NotifyTable : public ::testing::TestWithParam<NotifyCase>
    {
    };
}

TEST_P(NotifyTable, ReachesTheChildsReflectedEntryOrTheParentsAndTheResultReachesTheSender)
{
    const NotifyCase& c = GetParam();
    const int kPayload = 7;
    CNotifyDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
    const HWND hSender = ::GetDlgItem(dlg.m_hWnd, c.nSender);
    ASSERT_NE(hSender, static_cast<HWND>(NULL));

    LRESULT lResult = 0;
    if (c.nSender == IDC_TEST_LABEL)
    {
        ASSERT_EQ(dlg.m_label.m_hWnd, hSender);
        lResult = ::SendMessage(hSender, WM_TEST_SEND_NOTIFY, c.code, kPayload);
    }
    else
    {
        ASSERT_EQ(CWnd::FromHandlePermanent(hSender), static_cast<CWnd*>(NULL));
        NMTEST nm = {};
        nm.hdr.hwndFrom = hSender;
        nm.hdr.idFrom = static_cast<UINT_PTR>(c.nSender);
        nm.hdr.code = c.code;
        nm.nPayload = kPayload;
        lResult = ::SendMessage(dlg.m_hWnd, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }

    // Every handler sees the sender's own structure; a handler after a reflected one that let
    // the notification go on finds the result that one set.
    std::vector<NotifyCall> expected;
    LRESULT lBefore = 0;
    for (const char* pszWho : c.who)
    {
        const UINT_PTR idFrom = static_cast<UINT_PTR>(c.nSender);
        expected.push_back(NotifyCall{ pszWho, hSender, idFrom, c.code, kPayload, lBefore });
        lBefore = 4000 + kPayload;
    }
    EXPECT_EQ(dlg.calls, expected);
    EXPECT_EQ(lResult, c.lExpected);
    dlg.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Notify, NotifyTable,
    ::testing::Values(
        NotifyCase{ "OnNotifyInTheParent", IDC_TEST_LABEL, NM_TEST_PARENT, { "parent:label" }, 1007 },
        NotifyCase{ "ReflectedEntryTakesItFromTheParent", IDC_TEST_LABEL, NM_TEST_REFLECTED, { "child:reflect" }, 2007 },
        NotifyCase{ "ReflectedExPassesItOn", IDC_TEST_LABEL, NM_TEST_PASS_ON, { "child:reflect-ex", "parent:label" }, 1007 },
        NotifyCase{ "ReflectedExKeepsIt", IDC_TEST_LABEL, NM_TEST_TAKE, { "child:reflect-ex" }, 4007 },
        NotifyCase{ "RangeFromTheChild", IDC_TEST_LABEL, NM_TEST_RANGE, { "parent:range" }, 3000 + IDC_TEST_LABEL },
        NotifyCase{ "RangeFromAControlWithoutObject", IDC_TEST_APPLY, NM_TEST_RANGE, { "parent:range" }, 3000 + IDC_TEST_APPLY },
        NotifyCase{ "RangeMissesAnIdOutsideIt", IDC_TEST_SHORTLIST, NM_TEST_RANGE, {}, 0 },
        NotifyCase{ "CodeInNoMap", IDC_TEST_LABEL, NM_TEST_UNMAPPED, {}, 0 },
        NotifyCase{ "ParentsCodeFromAnotherControl", IDC_TEST_APPLY, NM_TEST_PARENT, {}, 0 }),
    [](const ::testing::TestParamInfo<NotifyCase>& p) { return std::string(p.param.name); });
