// The C interface (MarlowickDragList.h) through the plain C example (examples/c-dialog): its
// dialog from its own template and procedure, driven with real mouse messages and read back.
// Built twice: on the static library with the framework's assertions live (c_dialog_tests), and
// on MarlowickDragList.dll (c_dialog_dll_tests).
#include "MarlowickDragList.h"
#include "playlist.h"
#include "playlist_resource.h"
#include "testing.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    typedef std::vector<std::string> Texts;

    Texts ReadTextsA(HWND hList)
    {
        Texts texts;
        const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
        for (int n = 0; n < nCount; ++n)
        {
            char sz[256] = "";
            ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(n), reinterpret_cast<LPARAM>(sz));
            texts.push_back(sz);
        }
        return texts;
    }

    std::string TextOf(HWND hWnd)
    {
        char sz[256] = "";
        ::GetWindowTextA(hWnd, sz, static_cast<int>(sizeof sz));
        return sz;
    }

    LONG_PTR ProcOf(HWND hWnd) { return ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC); }

    const Texts kLibrary = { "Harbour", "Lanterns", "Saltmarsh", "Tidewater", "Undertow" };
    const Texts kPlaylist = { "Intro" };
}

class CDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        ASSERT_NE(DragListBox_RegisterClass(), 0);
        hDlg = ::CreateDialogParamA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_PLAYLIST), NULL, &PlaylistDlgProc, 0);
        ASSERT_NE(hDlg, static_cast<HWND>(NULL));
        hLibrary = ::GetDlgItem(hDlg, IDC_LIBRARY);
        hPlaylist = ::GetDlgItem(hDlg, IDC_PLAYLIST);
        hStatus = ::GetDlgItem(hDlg, IDC_STATUS);
        ::ShowWindow(hDlg, SW_SHOW);
        ::SetForegroundWindow(hDlg);
        ::UpdateWindow(hDlg);
        PumpMessages(50);
    }

    void TearDown() override
    {
        if (hDlg != NULL)
            ::DestroyWindow(hDlg);
        PumpMessages();
    }

    // A drag with the left button, as the mouse sends it to the list it starts in: a press on
    // item nFrom of hFrom, out of the drag rectangle, to item nTo of hTo (-1: below its last
    // item), released there.
    void Drag(HWND hFrom, int nFrom, HWND hTo, int nTo)
    {
        PressAndLeaveDragRect(hFrom, nFrom);
        POINT pt = { 20, 3 };
        if (nTo != -1)
            pt = PointInItem(hTo, nTo);
        else if (::SendMessageA(hTo, LB_GETCOUNT, 0, 0) > 0)
            pt.y = ItemRect(hTo, static_cast<int>(::SendMessageA(hTo, LB_GETCOUNT, 0, 0)) - 1).bottom + 3;
        SendMouseAt(hFrom, WM_MOUSEMOVE, MK_LBUTTON, hTo, pt);
        SendMouseAt(hFrom, WM_LBUTTONUP, 0, hTo, pt);
        PumpMessages(20);
    }

    HWND List(int nId) const { return ::GetDlgItem(hDlg, nId); }

    // The status line: exactly pszStatus if it is empty, otherwise beginning with it.
    void ExpectStatus(const std::string& status) const
    {
        const std::string text = TextOf(hStatus);
        if (status.empty())
            EXPECT_EQ(text, status);
        else
            EXPECT_EQ(text.substr(0, status.size()), status) << text;
    }

    HWND hDlg = NULL;
    HWND hLibrary = NULL;
    HWND hPlaylist = NULL;
    HWND hStatus = NULL;
};

// Gestures on the example's two lists: what each list holds afterwards and what the dialog
// last heard (its status line, written from the notification's NMDRAGLISTBOX).
struct Gesture
{
    const char* name;
    int nFrom;       // the list the drag starts in
    int nFromItem;
    int nTo;         // the list it is released over
    int nToItem;     // -1: below the last item
    Texts library;
    Texts playlist;
    const char* status;
};

class Gestures : public CDialogFixture, public ::testing::WithParamInterface<Gesture>
{
};

TEST_P(Gestures, ListsAndNotification)
{
    const Gesture& g = GetParam();
    ASSERT_EQ(ReadTextsA(hLibrary), kLibrary);
    ASSERT_EQ(ReadTextsA(hPlaylist), kPlaylist);
    Drag(List(g.nFrom), g.nFromItem, List(g.nTo), g.nToItem);
    EXPECT_EQ(ReadTextsA(hLibrary), g.library);
    EXPECT_EQ(ReadTextsA(hPlaylist), g.playlist);
    ExpectStatus(g.status);
    EXPECT_EQ(::GetCapture(), static_cast<HWND>(NULL));
}

INSTANTIATE_TEST_SUITE_P(Example, Gestures, ::testing::Values(
    // The template's WC_DRAGLISTBOX reorders: DDLN_MOVED, the new index of the item.
    Gesture{ "MovedInLibrary", IDC_LIBRARY, 0, IDC_LIBRARY, 3,
             { "Lanterns", "Saltmarsh", "Harbour", "Tidewater", "Undertow" }, kPlaylist,
             "moved: 1 item(s) from 0, at 2" },
    Gesture{ "MovedToLibraryEnd", IDC_LIBRARY, 1, IDC_LIBRARY, -1,
             { "Harbour", "Saltmarsh", "Tidewater", "Undertow", "Lanterns" }, kPlaylist,
             "moved: 1 item(s) from 1, at 4" },
    // Given to the attached LISTBOX, its partner: DDLN_TAKEN there, then DDLN_GIVEN here.
    Gesture{ "GivenToPlaylist", IDC_LIBRARY, 2, IDC_PLAYLIST, -1,
             { "Harbour", "Lanterns", "Tidewater", "Undertow" }, { "Intro", "Saltmarsh" },
             "given: 1 item(s) from 2, at 1" },
    // The dialog refuses the place above the playing song: nothing moves, the drag is cancelled.
    Gesture{ "RefusedAbovePlaying", IDC_LIBRARY, 0, IDC_PLAYLIST, 0, kLibrary, kPlaylist,
             "cancelled: 1 item(s) from 0" },
    // And the playing song itself: the press stays a click, no drag, nothing heard.
    Gesture{ "PlayingStays", IDC_PLAYLIST, 0, IDC_LIBRARY, 1, kLibrary, kPlaylist, "" }),
    [](const ::testing::TestParamInfo<Gesture>& p) { return std::string(p.param.name); });

// After a song has gone into the attached playlist, it moves within it too, and back again.
TEST_F(CDialogFixture, AttachedListReordersAndGivesBack)
{
    Drag(hLibrary, 0, hPlaylist, -1);
    Drag(hLibrary, 0, hPlaylist, -1);
    ASSERT_EQ(ReadTextsA(hPlaylist), (Texts{ "Intro", "Harbour", "Lanterns" }));
    Drag(hPlaylist, 2, hPlaylist, 1);
    EXPECT_EQ(ReadTextsA(hPlaylist), (Texts{ "Intro", "Lanterns", "Harbour" }));
    EXPECT_EQ(TextOf(hStatus), "moved: 1 item(s) from 2, at 1");
    Drag(hPlaylist, 2, hLibrary, 0);
    EXPECT_EQ(ReadTextsA(hPlaylist), (Texts{ "Intro", "Lanterns" }));
    EXPECT_EQ(ReadTextsA(hLibrary), (Texts{ "Harbour", "Saltmarsh", "Tidewater", "Undertow" }));
    EXPECT_EQ(TextOf(hStatus), "given: 1 item(s) from 2, at 0");
}

// Detached, either list is a plain list box again: a drag selects and moves nothing, its
// procedure is the one it had, the partnership is gone; attached again, it reorders again.
TEST_F(CDialogFixture, DetachLeavesAPlainListBox)
{
    const LONG_PTR pfnClass = static_cast<LONG_PTR>(::GetClassLongPtrW(hLibrary, GCLP_WNDPROC));
    ASSERT_NE(ProcOf(hLibrary), pfnClass);   // the control sits on top of the class's procedure
    EXPECT_TRUE(DragListBox_Detach(hLibrary));
    EXPECT_EQ(ProcOf(hLibrary), pfnClass);
    EXPECT_FALSE(DragListBox_Detach(hLibrary));
    Drag(hLibrary, 0, hLibrary, 3);
    Drag(hLibrary, 0, hPlaylist, -1);
    EXPECT_EQ(ReadTextsA(hLibrary), kLibrary);
    EXPECT_EQ(ReadTextsA(hPlaylist), kPlaylist);
    EXPECT_EQ(TextOf(hStatus), "");
    EXPECT_FALSE(DragListBox_AddPartner(hPlaylist, hLibrary, TRUE));

    EXPECT_TRUE(DragListBox_Attach(hLibrary));
    Drag(hLibrary, 0, hLibrary, 3);
    EXPECT_EQ(ReadTextsA(hLibrary), (Texts{ "Lanterns", "Saltmarsh", "Harbour", "Tidewater", "Undertow" }));
    EXPECT_EQ(TextOf(hStatus), "moved: 1 item(s) from 0, at 2");
}

TEST_F(CDialogFixture, DetachOfTheAttachedListBox)
{
    const LONG_PTR pfnBefore = ProcOf(hPlaylist);
    EXPECT_TRUE(DragListBox_Detach(hPlaylist));
    EXPECT_NE(ProcOf(hPlaylist), pfnBefore);
    EXPECT_EQ(ProcOf(hPlaylist), static_cast<LONG_PTR>(::GetClassLongPtrW(hPlaylist, GCLP_WNDPROC)));
    // The library's drag no longer reaches it: released over it, the drag is cancelled.
    Drag(hLibrary, 0, hPlaylist, -1);
    EXPECT_EQ(ReadTextsA(hLibrary), kLibrary);
    EXPECT_EQ(ReadTextsA(hPlaylist), kPlaylist);
    ExpectStatus("cancelled: 1 item(s) from 0");
}

// A dialog the caller does not own, heard by subclassing it (README, "Attach it to a dialog you
// do not own"): the notifications arrive there, and a handler may detach the list that sends
// them; the list is then a plain one, and the drag that was dropped is not repeated.
namespace
{
    WNDPROC g_pfnDialog = NULL;
    std::vector<UINT> g_heard;
    bool g_bDetachOnMove = false;

    LRESULT CALLBACK WatchDialog(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_NOTIFY)
        {
            const NMHDR* pnmh = reinterpret_cast<const NMHDR*>(lParam);
            if (pnmh->code >= DDLN_FIRST && pnmh->code <= DDLN_LAST)
            {
                g_heard.push_back(pnmh->code);
                if (pnmh->code == DDLN_MOVED && g_bDetachOnMove)
                {
                    EXPECT_TRUE(DragListBox_Detach(pnmh->hwndFrom));
                }
            }
        }
        return ::CallWindowProcA(g_pfnDialog, hWnd, nMsg, wParam, lParam);
    }
}

TEST_F(CDialogFixture, SubclassedDialogHearsTheList)
{
    g_heard.clear();
    g_bDetachOnMove = true;
    g_pfnDialog = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchDialog)));
    Drag(hLibrary, 0, hLibrary, 3);
    EXPECT_EQ(g_heard, (std::vector<UINT>{ DDLN_BEGINDRAG, DDLN_CANDROP, DDLN_MOVED }));
    EXPECT_EQ(ReadTextsA(hLibrary), (Texts{ "Lanterns", "Saltmarsh", "Harbour", "Tidewater", "Undertow" }));
    // The dialog's own procedure still ran after the watcher.
    EXPECT_EQ(TextOf(hStatus), "moved: 1 item(s) from 0, at 2");
    EXPECT_EQ(ProcOf(hLibrary), static_cast<LONG_PTR>(::GetClassLongPtrW(hLibrary, GCLP_WNDPROC)));
    g_heard.clear();
    Drag(hLibrary, 0, hLibrary, 3);
    EXPECT_TRUE(g_heard.empty());
    EXPECT_EQ(ReadTextsA(hLibrary), (Texts{ "Lanterns", "Saltmarsh", "Harbour", "Tidewater", "Undertow" }));
    ::SetWindowLongPtrA(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnDialog));
    g_bDetachOnMove = false;
}

// Partners are made and ended between attached lists only.
TEST_F(CDialogFixture, Partners)
{
    DragListBox_RemovePartner(hLibrary, hPlaylist);
    Drag(hLibrary, 0, hPlaylist, -1);
    EXPECT_EQ(ReadTextsA(hPlaylist), kPlaylist);
    EXPECT_FALSE(DragListBox_AddPartner(hLibrary, hLibrary, TRUE));
    EXPECT_FALSE(DragListBox_AddPartner(hLibrary, hStatus, TRUE));
    EXPECT_FALSE(DragListBox_AddPartner(hLibrary, NULL, TRUE));
    DragListBox_RemovePartner(hLibrary, NULL);
    // One way only: from the playlist into the library, not back.
    EXPECT_TRUE(DragListBox_AddPartner(hPlaylist, hLibrary, FALSE));
    Drag(hLibrary, 0, hPlaylist, -1);
    EXPECT_EQ(ReadTextsA(hPlaylist), kPlaylist);
    EXPECT_EQ(ReadTextsA(hLibrary), kLibrary);
}

// Windows the control cannot reorder: Attach answers FALSE, with nothing changed and no
// assertion (the static build runs with the framework's assertions live), and a drag on such a
// list moves nothing.
struct Refusal
{
    const char* name;
    const char* className;
    DWORD dwStyle;
};

class Refusals : public CDialogFixture, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(Refusals, AttachAnswersFalse)
{
    const Refusal& r = GetParam();
    const HWND hWnd = ::CreateWindowExA(0, r.className, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | r.dwStyle,
                                        10, 10, 120, 100, hDlg, reinterpret_cast<HMENU>(2000), NULL, NULL);
    ASSERT_NE(hWnd, static_cast<HWND>(NULL));
    const bool bList = lstrcmpiA(r.className, "Edit") != 0;
    if (bList && (r.dwStyle & LBS_NODATA) == 0)
    {
        for (const char* psz : { "Tidewater", "Harbour", "Saltmarsh" })
            ::SendMessageA(hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz));
    }
    const Texts before = bList ? ReadTextsA(hWnd) : Texts();
    const LONG_PTR pfnBefore = ProcOf(hWnd);

    EXPECT_FALSE(DragListBox_Attach(hWnd));
    EXPECT_EQ(ProcOf(hWnd), pfnBefore);
    EXPECT_FALSE(DragListBox_AddPartner(hLibrary, hWnd, TRUE));
    EXPECT_FALSE(DragListBox_Detach(hWnd));
    if (bList && (r.dwStyle & LBS_NODATA) == 0)
    {
        ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        Drag(hWnd, 0, hWnd, 2);
        EXPECT_EQ(ReadTextsA(hWnd), before);
    }
    EXPECT_EQ(TextOf(hStatus), "");
    ::DestroyWindow(hWnd);
}

INSTANTIATE_TEST_SUITE_P(Styles, Refusals, ::testing::Values(
    Refusal{ "Sorted", "ListBox", LBS_SORT },
    Refusal{ "MultiColumn", "ListBox", LBS_MULTICOLUMN },
    Refusal{ "NoData", "ListBox", LBS_NODATA | LBS_OWNERDRAWFIXED },
    Refusal{ "NotAList", "Edit", 0 },
    // The class itself: made sorted, it stays a plain list box.
    Refusal{ "SortedOfTheClass", "MarlowickDragListBox", LBS_SORT }),
    [](const ::testing::TestParamInfo<Refusal>& p) { return std::string(p.param.name); });

// A list box made by a thread of its own, which pumps its messages until told to end.
struct OtherThread
{
    HWND hList = NULL;
    HANDLE hReady = NULL;
    HANDLE hDone = NULL;

    static DWORD WINAPI Run(LPVOID pv)
    {
        OtherThread& o = *static_cast<OtherThread*>(pv);
        o.hList = ::CreateWindowExA(0, "ListBox", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
        ::SetEvent(o.hReady);
        while (::MsgWaitForMultipleObjects(1, &o.hDone, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0)
        {
            MSG msg;
            while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
        }
        ::DestroyWindow(o.hList);
        return 0;
    }
};

TEST_F(CDialogFixture, AttachRefusesWhatIsNotAListOfThisThread)
{
    EXPECT_FALSE(DragListBox_Attach(NULL));
    EXPECT_FALSE(DragListBox_Attach(hDlg));
    EXPECT_FALSE(DragListBox_Detach(NULL));
    // Attached already (the template's class, and the dialog's attach).
    EXPECT_FALSE(DragListBox_Attach(hLibrary));
    EXPECT_FALSE(DragListBox_Attach(hPlaylist));
    // A list of another thread: its messages are handled there, not here.
    OtherThread other;
    other.hReady = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    other.hDone = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    const HANDLE hThread = ::CreateThread(NULL, 0, &OtherThread::Run, &other, 0, NULL);
    ASSERT_NE(hThread, static_cast<HANDLE>(NULL));
    ::WaitForSingleObject(other.hReady, INFINITE);
    EXPECT_TRUE(::IsWindow(other.hList));
    EXPECT_FALSE(DragListBox_Attach(other.hList));
    ::SetEvent(other.hDone);
    ::WaitForSingleObject(hThread, INFINITE);
    ::CloseHandle(hThread);
    ::CloseHandle(other.hReady);
    ::CloseHandle(other.hDone);
}

TEST(WindowClass, SameAtomEveryTime)
{
    const ATOM atom = DragListBox_RegisterClass();
    ASSERT_NE(atom, 0);
    EXPECT_EQ(DragListBox_RegisterClass(), atom);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    EXPECT_NE(::GetClassInfoExW(NULL, WC_DRAGLISTBOXW, &wc), 0);   // global: found from any module
    EXPECT_NE(wc.style & CS_GLOBALCLASS, 0u);
}
