// The application shell: the resources of the built Marlowick.exe read back from the file, and
// the real main dialog run modally — through CMarlowickApp::InitInstance as the program runs
// it, and through CMarlowickDlg::DoModal to see the end code of each way of closing it. The
// dialog is driven from inside its own modal loop by a thread timer.
#include "MarlowickApp.h"
#include "MarlowickDlg.h"
#include "resource.h"
#include "testing.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using namespace testing_support;

namespace
{
    // -----------------------------------------------------------------------------------------
    // The built program file

    // build/<arch>/tests/shell_tests.exe -> build/<arch>/bin/Marlowick.exe
    std::string ProgramPath()
    {
        // Starts empty, so a failed call leaves an empty string here instead of stray bytes.
        char szPath[MAX_PATH] = "";
        ::GetModuleFileNameA(NULL, szPath, MAX_PATH);
        std::string path = szPath;
        // The first pass cuts the file name and the second cuts the tests directory:
        // C:\b\x86\tests\shell_tests.exe becomes C:\b\x86\tests, then C:\b\x86. A change in the
        // depth of the build tree has to change this count.
        for (int i = 0; i < 2; ++i)
        {
            const size_t nSlash = path.find_last_of("\\/");
            // With no separator left the path becomes empty, and a further pass leaves it empty.
            path = nSlash == std::string::npos ? std::string() : path.substr(0, nSlash);
        }
        return path + "\\bin\\Marlowick.exe";
    }

    // Marlowick.exe loaded as a data file: its resources, none of its code.
    class ProgramImage
    {
    public:
        // The handle serves the resource functions alone: a data file gets no entry point call and
        // no resolved imports. It stays NULL when loading fails, which the fixture's SetUp turns
        // into a fatal failure.
        ProgramImage() : m_hModule(::LoadLibraryExA(ProgramPath().c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE)) {}
        ~ProgramImage()
        {
            if (m_hModule != NULL)
                ::FreeLibrary(m_hModule);
        }
        // A copy would free the same module a second time in its destructor.
        ProgramImage(const ProgramImage&) = delete;
        ProgramImage& operator=(const ProgramImage&) = delete;

        HMODULE Module() const { return m_hModule; }

        // The resource's bytes; empty when the file has no such resource.
        std::vector<BYTE> Resource(LPCSTR lpszName, LPCSTR lpszType) const
        {
            // A NULL module would make this search the test program's own resources, so m_hModule
            // has to be checked before the first call, as BuiltProgram::SetUp does.
            HRSRC hResInfo = ::FindResourceA(m_hModule, lpszName, lpszType);
            if (hResInfo == NULL)
                return {};
            HGLOBAL hResData = ::LoadResource(m_hModule, hResInfo);
            const BYTE* pData = static_cast<const BYTE*>(::LockResource(hResData));
            const DWORD dwSize = ::SizeofResource(m_hModule, hResInfo);
            if (pData == NULL)
                return {};
            // Copies the bytes out of the mapped file, so the result stays valid after the module
            // is freed.
            return std::vector<BYTE>(pData, pData + dwSize);
        }

    private:
        HMODULE m_hModule;
    };

    // Reads a resource's fields in order, little-endian, with the alignments dialog templates
    // use (relative to the start of the resource, which the loader places DWORD-aligned).
    class TemplateReader
    {
    public:
        // Keeps a reference to the vector, not a copy. The vector must outlive the reader, so a
        // temporary must not be passed.
        explicit TemplateReader(const std::vector<BYTE>& data) : m_data(data) {}

        size_t Offset() const { return m_nOffset; }
        bool Overrun() const { return m_bOverrun; }

        BYTE Byte()
        {
            // Reading past the end yields zero and sets the overrun flag without moving the
            // offset. A test can therefore go on reading a short resource without touching memory
            // outside it, and check Overrun once after a group of fields.
            if (m_nOffset + 1 > m_data.size())
            {
                m_bOverrun = true;
                return 0;
            }
            return m_data[m_nOffset++];
        }
        WORD Word()
        {
            // Two separate statements fix the order of the reads; inside one expression the
            // compiler could call the second Byte first. The bytes 34 12 give 0x1234.
            const BYTE lo = Byte();
            const BYTE hi = Byte();
            return static_cast<WORD>(lo | (hi << 8));
        }
        DWORD Dword()
        {
            const WORD lo = Word();
            const WORD hi = Word();
            return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
        }
        // Dialog coordinates and sizes are signed 16-bit values: the bytes FF FF read as -1, not
        // 65535.
        short Short() { return static_cast<short>(Word()); }

        void AlignWord() { Align(2); }
        void AlignDword() { Align(4); }

        // A zero-terminated UTF-16 string (ASCII text kept as is).
        std::wstring String()
        {
            std::wstring text;
            // The terminator is consumed, so the offset ends on the field after the string. The
            // overrun test also drops a last character of which just the low byte was there.
            for (WORD ch = Word(); ch != 0 && !m_bOverrun; ch = Word())
                text += static_cast<wchar_t>(ch);
            return text;
        }

        // sz_Or_Ord: 0x0000 nothing, 0xFFFF and an ordinal, or a string.
        struct NameOrOrdinal
        {
            bool bPresent = false;
            bool bOrdinal = false;
            WORD wOrdinal = 0;
            std::wstring text;
        };
        NameOrOrdinal NameOrOrd()
        {
            NameOrOrdinal value;
            // The first word decides the form, and for a string it is already the first character.
            // Both other forms end within this method: nothing takes one word, an ordinal takes
            // two.
            const WORD wFirst = Word();
            if (wFirst == 0x0000)
                return value;
            value.bPresent = true;
            if (wFirst == 0xFFFF)
            {
                value.bOrdinal = true;
                value.wOrdinal = Word();
                return value;
            }
            // Puts back the character read as the deciding word. For "OK", wFirst holds 'O' and
            // String reads 'K' and the terminator.
            value.text += static_cast<wchar_t>(wFirst);
            value.text += String();
            return value;
        }

        void Skip(size_t nBytes)
        {
            // The offset moves even when the skip goes past the end. Later Byte calls then return
            // zero, and the flag stays set.
            if (m_nOffset + nBytes > m_data.size())
                m_bOverrun = true;
            m_nOffset += nBytes;
        }

    private:
        void Align(size_t n)
        {
            // Rounds the offset up to a multiple of n, which must not be zero: with n = 4, 45
            // becomes (45 + 3) / 4 * 4 = 48, and 48 stays 48. The skipped padding is not checked,
            // and a following read reports an end passed this way.
            m_nOffset = (m_nOffset + n - 1) / n * n;
        }

        const std::vector<BYTE>& m_data;
        size_t m_nOffset = 0;
        // Once set it is never cleared, so one check covers all the reads before it.
        bool m_bOverrun = false;
    };

    // -----------------------------------------------------------------------------------------
    // Driving a modal dialog from inside its own loop

    // Runs one step per tick of a thread timer. A thread timer's callback is called by whatever
    // loop dispatches the thread's messages: here DoModal's own. A tick finds the dialog (it
    // waits while there is none yet, or it is not visible yet), runs the next step on it, and
    // lets the modal loop pump the queue before the following one. The last step should end
    // the dialog. Should the dialog outlive its steps, or never show, the driver ends it with
    // IDABORT after a while, so that a broken gesture fails the test instead of hanging it.
    class ModalDriver
    {
    public:
        typedef std::function<void(HWND hDlg)> Step;

        // Build the driver before the call that runs the modal loop, since that call does not
        // return until the dialog has ended. The object must stay alive during the whole call.
        ModalDriver(std::function<HWND()> findDialog, std::vector<Step> steps)
            : m_findDialog(std::move(findDialog)), m_steps(std::move(steps))
        {
            s_pCurrent = this;
            // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer): after s_pCurrent, which the timer's procedure reads
            m_nTimer = ::SetTimer(NULL, 0, 20, &TimerProc);
        }
        ~ModalDriver()
        {
            // Killing the timer does not remove a WM_TIMER already in the queue. Such a late
            // message finds s_pCurrent NULL in TimerProc and does nothing.
            if (m_nTimer != 0)
                ::KillTimer(NULL, m_nTimer);
            s_pCurrent = NULL;
        }
        // A copy would kill the same timer and clear s_pCurrent while the first driver still needs
        // both.
        ModalDriver(const ModalDriver&) = delete;
        ModalDriver& operator=(const ModalDriver&) = delete;

        bool Started() const { return m_nTimer != 0; }
        // Counts the steps that were started. The index moves on before a step is called, so the
        // step that ends the dialog is included.
        size_t StepsRun() const { return m_nNext; }
        size_t StepCount() const { return m_steps.size(); }
        bool Aborted() const { return m_bAborted; }
        // The handle last driven, kept after the window is destroyed so that a test can ask
        // IsWindow about it. NULL if no visible dialog was ever found.
        HWND Dialog() const { return m_hDlg; }

    private:
        static void CALLBACK TimerProc(HWND, UINT, UINT_PTR nIDEvent, DWORD)
        {
            ModalDriver* pThis = s_pCurrent;
            // The busy flag keeps a step from being entered again: a step that sends messages can
            // end up in a nested message loop, which dispatches this timer too. Without the flag
            // the next step would run in the middle of the current one.
            if (pThis != NULL && nIDEvent == pThis->m_nTimer && !pThis->m_bBusy)
            {
                pThis->m_bBusy = true;
                pThis->Tick();
                pThis->m_bBusy = false;
            }
        }

        void Tick()
        {
            const HWND hDlg = m_findDialog();
            // A hidden dialog is still being set up, and the steps rely on focus, mouse and
            // painted state. Waiting here uses up no step.
            if (hDlg == NULL || !::IsWindowVisible(hDlg))
            {
                // Not found: whatever window this thread's modal loop is running for.
                const HWND hStuck = hDlg != NULL ? hDlg : ::GetActiveWindow();
                if (GivenUp() && hStuck != NULL)
                    Abort(hStuck);
                return;
            }
            m_hDlg = hDlg;
            if (m_nNext < m_steps.size())
            {
                // The index is advanced before the step runs, so a step is never repeated,
                // whatever happens during it.
                m_steps[m_nNext++](hDlg);
                // Taken after the step, so the time a slow step needs does not count toward giving
                // up.
                m_dwLastStep = ::GetTickCount();
                // Leaving after one step matters for posted input: Windows generates WM_TIMER just
                // when no posted or input message is waiting, so the keys a step posts are handled
                // before the next tick.
                return;
            }
            // Every step has run and the dialog is still there.
            if (GivenUp())
                Abort(hDlg);
        }

        // Ten seconds without a step: the dialog is not going where the steps lead.
        bool GivenUp() const { return ::GetTickCount() - m_dwLastStep > 10000; }

        void Abort(HWND hDlg)
        {
            m_bAborted = true;
            ::EndDialog(hDlg, IDABORT);
        }

        // A timer procedure gets no user argument, so this is its way to the object. It limits the
        // program to one living driver at a time.
        static ModalDriver* s_pCurrent;

        std::function<HWND()> m_findDialog;
        std::vector<Step> m_steps;
        // With a NULL window SetTimer ignores the id it is given and returns a new one, which
        // TimerProc compares. Zero means that the timer could not be created.
        UINT_PTR m_nTimer = 0;
        size_t m_nNext = 0;
        // Starts at construction, so the wait for the dialog to appear is limited as well. The
        // unsigned difference in GivenUp survives the wrap of the tick count: from 0xFFFFFF00 to
        // 0x00000100 is 0x200, or 512 ms.
        DWORD m_dwLastStep = ::GetTickCount();
        bool m_bBusy = false;
        bool m_bAborted = false;
        HWND m_hDlg = NULL;
    };

    ModalDriver* ModalDriver::s_pCurrent = NULL;

    // The program's main dialog, if one is open on this thread.
    HWND FindMainDialog()
    {
        // #32770 is the window class of standard dialogs. The search covers the whole desktop, so
        // the thread is compared next: a dialog with this title in another process must not be
        // driven.
        HWND hDlg = ::FindWindowA("#32770", "Marlowick");
        if (hDlg == NULL || ::GetWindowThreadProcessId(hDlg, NULL) != ::GetCurrentThreadId())
            return NULL;
        return hDlg;
    }

    HWND List(HWND hDlg) { return ::GetDlgItem(hDlg, IDC_ITEM_LIST); }
    HWND OkButton(HWND hDlg) { return ::GetDlgItem(hDlg, IDOK); }
    std::string Label(HWND hDlg) { return WindowText(::GetDlgItem(hDlg, IDC_SELECTED_ITEM)); }
    // LB_ERR (-1) when nothing is selected, otherwise the index from zero.
    int CurSel(HWND hDlg) { return static_cast<int>(::SendMessageA(List(hDlg), LB_GETCURSEL, 0, 0)); }

    // The expected content, where index n holds "Item n+1": index 6 is "Item 7" and index 49 is
    // "Item 50".
    std::vector<std::string> ProgramItems()
    {
        std::vector<std::string> items;
        for (int n = 1; n <= 50; ++n)
            items.push_back("Item " + std::to_string(n));
        return items;
    }

    // A key press as the keyboard would deliver it: virtual key, repeat count 1, scan code.
    LPARAM KeyData(UINT nVirtKey, bool bUp)
    {
        // The scan code goes into bits 16 to 23, above the repeat count in the low word. A key
        // with scan code 0x1C gives 0x001C0001 for the press and 0xC01C0001 for the release.
        const UINT nScan = ::MapVirtualKeyA(nVirtKey, MAPVK_VK_TO_VSC);
        LPARAM lParam = 1 | static_cast<LPARAM>(nScan << 16);
        // Bit 30 says that the key was down before, bit 31 that it is being released.
        if (bUp)
            lParam |= static_cast<LPARAM>(0xC0000000u);
        return lParam;
    }

    // Sends straight to the window procedure, so the control has handled the key when this returns
    // and the caller can check the result at once. The dialog's loop never sees these messages, so
    // this does not suit Enter or Escape.
    void SendKey(HWND hWnd, UINT nVirtKey)
    {
        ::SendMessageA(hWnd, WM_KEYDOWN, nVirtKey, KeyData(nVirtKey, false));
        ::SendMessageA(hWnd, WM_KEYUP, nVirtKey, KeyData(nVirtKey, true));
    }

    // Posts through the queue, so the modal loop can translate the key for the dialog: Enter and
    // Escape become IDOK and IDCANCEL there, not in the control. The effect comes after the step
    // has returned.
    void PostKey(HWND hWnd, UINT nVirtKey)
    {
        ::PostMessageA(hWnd, WM_KEYDOWN, nVirtKey, KeyData(nVirtKey, false));
        ::PostMessageA(hWnd, WM_KEYUP, nVirtKey, KeyData(nVirtKey, true));
    }

    // A click with the left button at the centre of the item, the list's own mouse handling.
    void ClickItem(HWND hList, int nIndex)
    {
        const RECT rect = ItemRect(hList, nIndex);
        const POINT pt = { (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 };
        // Both messages are needed: the list box captures the mouse on the press and completes the
        // selection on the release.
        SendMouse(hList, WM_LBUTTONDOWN, MK_LBUTTON, pt);
        SendMouse(hList, WM_LBUTTONUP, 0, pt);
    }

    // -----------------------------------------------------------------------------------------
    // What the dialog looked like the moment it was shown

    // Watches, through a WH_CALLWNDPROC hook on this thread, the messages sent to the main
    // dialog while it opens: the label's text when the dialog gets WM_INITDIALOG, when it is
    // shown (WM_SHOWWINDOW), and when the label paints for the first time (it asks its parent
    // for its colours with WM_CTLCOLORSTATIC from its WM_PAINT).
    struct OpeningWatch
    {
        bool bInitSeen = false;
        // Starts with the value the test rejects, so a WM_INITDIALOG that was never seen cannot
        // pass as an invisible dialog.
        bool bVisibleAtInit = true;
        bool bShown = false;
        bool bShownAfterInit = false;
        std::string labelAtShow;
        // -1 is no possible count, so a list that was never read differs from an empty one.
        int nItemsAtShow = -1;
        bool bLabelPainted = false;
        std::string labelAtFirstPaint;
        bool bLabelVisibleAtFirstPaint = false;

        // A hook procedure gets no user argument either, so it finds its watch here, and one watch
        // can live at a time.
        static OpeningWatch* s_pCurrent;
        HHOOK hHook = NULL;

        OpeningWatch()
        {
            s_pCurrent = this;
            // NOLINTNEXTLINE(cppcoreguidelines-prefer-member-initializer): after s_pCurrent, which the hook reads
            hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &HookProc, NULL, ::GetCurrentThreadId());
        }
        ~OpeningWatch()
        {
            if (hHook != NULL)
                ::UnhookWindowsHookEx(hHook);
            // Cleared after the hook is gone; HookProc also tests for NULL before it uses the
            // pointer.
            s_pCurrent = NULL;
        }
        OpeningWatch(const OpeningWatch&) = delete;
        OpeningWatch& operator=(const OpeningWatch&) = delete;

        static bool IsMainDialog(HWND hWnd)
        {
            char szClass[16] = "";
            ::GetClassNameA(hWnd, szClass, sizeof(szClass));
            // The hook sees the messages sent to other windows of the thread too. Asking for both
            // controls picks out this dialog, and passes over the messages it gets before its
            // controls exist. A longer class name is cut to 15 characters, which still cannot
            // equal the six compared here.
            return lstrcmpA(szClass, "#32770") == 0 && ::GetDlgItem(hWnd, IDC_SELECTED_ITEM) != NULL &&
                   ::GetDlgItem(hWnd, IDC_ITEM_LIST) != NULL;
        }

        void Observe(const CWPSTRUCT& cwp)
        {
            if (!IsMainDialog(cwp.hwnd))
                return;
            const HWND hLabel = ::GetDlgItem(cwp.hwnd, IDC_SELECTED_ITEM);
            // A WH_CALLWNDPROC hook runs before the window procedure gets the message. What is
            // recorded is thus the state before the dialog's own handling of it.
            switch (cwp.message)
            {
            case WM_INITDIALOG:
                bInitSeen = true;
                bVisibleAtInit = ::IsWindowVisible(cwp.hwnd) != FALSE;
                break;
            case WM_SHOWWINDOW:
                // A nonzero wParam means that the window is being shown. The first showing counts;
                // a later hide or show does not overwrite the record.
                if (cwp.wParam && !bShown)
                {
                    bShown = true;
                    // Keeps the order of the two messages: false here means that the dialog was
                    // shown before its initialization.
                    bShownAfterInit = bInitSeen;
                    labelAtShow = WindowText(hLabel);
                    // This message passes through the hook as well, but it goes to the list box,
                    // which IsMainDialog rejects, so Observe does not recurse further.
                    nItemsAtShow = static_cast<int>(::SendMessageA(List(cwp.hwnd), LB_GETCOUNT, 0, 0));
                }
                break;
            case WM_CTLCOLORSTATIC:
                // The other static control asks for its colours with the same message; lParam
                // tells which control is asking.
                if (reinterpret_cast<HWND>(cwp.lParam) == hLabel && !bLabelPainted)
                {
                    bLabelPainted = true;
                    labelAtFirstPaint = WindowText(hLabel);
                    bLabelVisibleAtFirstPaint = ::IsWindowVisible(hLabel) != FALSE;
                }
                break;
            }
        }

        static LRESULT CALLBACK HookProc(int nCode, WPARAM wParam, LPARAM lParam)
        {
            // Windows requires a hook procedure to pass a negative code on without looking at the
            // message.
            if (nCode == HC_ACTION && s_pCurrent != NULL)
                s_pCurrent->Observe(*reinterpret_cast<const CWPSTRUCT*>(lParam));
            return ::CallNextHookEx(NULL, nCode, wParam, lParam);
        }
    };

    OpeningWatch* OpeningWatch::s_pCurrent = NULL;

    // -----------------------------------------------------------------------------------------
    // What reaches the dialog manager

    // Put in as the dialog's DLGPROC, it records every WM_COMMAND that the dialog's window
    // procedure (the framework's, then the dialog manager's) hands on to the dialog procedure:
    // the commands no message map handled. Then it calls the framework's own dialog procedure.
    struct DialogProcRecorder
    {
        // Static because a dialog procedure carries no pointer to an object. The records belong to
        // the dialog of the latest Install.
        static std::vector<WPARAM> commands;
        static DLGPROC pfnOld;

        static void Install(HWND hDlg)
        {
            commands.clear();
            // Call it once per dialog. A second call would store Proc itself as the old procedure,
            // and Proc would then call itself without end.
            pfnOld = reinterpret_cast<DLGPROC>(::SetWindowLongPtrA(
                hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&Proc)));
        }

        static INT_PTR CALLBACK Proc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
        {
            if (nMsg == WM_COMMAND)
                commands.push_back(wParam);
            return pfnOld != NULL ? pfnOld(hDlg, nMsg, wParam, lParam) : FALSE;
        }

        // Compares the low word, the command's id; the high word holds the notification code and
        // is ignored. Each match adds 1.
        static int Count(UINT nID)
        {
            int n = 0;
            for (WPARAM wParam : commands)
                n += LOWORD(wParam) == nID;
            return n;
        }
    };

    std::vector<WPARAM> DialogProcRecorder::commands;
    DLGPROC DialogProcRecorder::pfnOld = NULL;
}

// =============================================================================================
// The resources of the built program

class BuiltProgram : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the module
    // without checking it. The image member is already loaded at this point; the file is tested
    // first to tell a missing program from one that cannot be loaded.
    void SetUp() override
    {
        ASSERT_NE(::GetFileAttributesA(ProgramPath().c_str()), INVALID_FILE_ATTRIBUTES)
            << ProgramPath() << " is not there";
        ASSERT_NE(image.Module(), static_cast<HMODULE>(NULL)) << "cannot load " << ProgramPath();
    }

    ProgramImage image;
};

// One control as the template should hold it, with position and size in dialog units. The class is
// compared by its atom; pszClass just labels the failure output.
struct ExpectedItem
{
    WORD wClassAtom;
    const char* pszClass;
    int nID;
    const wchar_t* pszText;
    DWORD dwStyle;
    short x, y, cx, cy;
};

// The reader has no field names, so the reads must follow the template's layout exactly. Each read
// inside an EXPECT also moves the reader: taking one out or changing its width shifts every later
// field.
TEST_F(BuiltProgram, MainDialogTemplateFieldByField)
{
    const std::vector<BYTE> data = image.Resource(MAKEINTRESOURCEA(IDD_MAIN_DIALOG), RT_DIALOG);
    ASSERT_FALSE(data.empty()) << "no dialog " << IDD_MAIN_DIALOG;
    // Pins the number itself, since the lookup above would follow a renumbered constant without
    // complaint.
    ASSERT_EQ(IDD_MAIN_DIALOG, 102);

    TemplateReader in(data);
    // DLGTEMPLATEEX
    EXPECT_EQ(in.Word(), 1) << "dlgVer";
    EXPECT_EQ(in.Word(), 0xFFFF) << "signature: an extended template";
    EXPECT_EQ(in.Dword(), 0u) << "helpID";
    EXPECT_EQ(in.Dword(), static_cast<DWORD>(WS_EX_APPWINDOW)) << "exStyle";
    // Kept in a variable because it decides below whether the template has font fields at all.
    const DWORD dwStyle = in.Dword();
    EXPECT_EQ(dwStyle, static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                          DS_SETFONT | DS_FIXEDSYS))
        << std::hex << "style 0x" << dwStyle;
    const WORD cDlgItems = in.Word();
    EXPECT_EQ(cDlgItems, 4);
    EXPECT_EQ(in.Short(), 0) << "x";
    EXPECT_EQ(in.Short(), 0) << "y";
    EXPECT_EQ(in.Short(), 320) << "cx";
    EXPECT_EQ(in.Short(), 161) << "cy";
    const TemplateReader::NameOrOrdinal menu = in.NameOrOrd();
    EXPECT_FALSE(menu.bPresent) << "menu";
    const TemplateReader::NameOrOrdinal windowClass = in.NameOrOrd();
    EXPECT_FALSE(windowClass.bPresent) << "class: the standard dialog class";
    EXPECT_EQ(in.String(), L"Marlowick") << "title";
    // Fatal, because without DS_SETFONT the font fields are absent and the next reads would take
    // bytes of the first item for them.
    ASSERT_TRUE(dwStyle & DS_SETFONT);
    EXPECT_EQ(in.Word(), 8) << "point size";
    EXPECT_EQ(in.Word(), 0) << "weight";
    EXPECT_EQ(in.Byte(), 0) << "italic";
    EXPECT_EQ(in.Byte(), DEFAULT_CHARSET) << "charset";
    EXPECT_EQ(in.String(), L"MS Shell Dlg") << "typeface";
    ASSERT_FALSE(in.Overrun());

    // In template order, which is also the tab order. OK comes first, and so has the focus when
    // the dialog opens.
    const ExpectedItem expected[] = {
        { 0x0080, "BUTTON", IDOK, L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP,
          263, 7, 50, 16 },
        { 0x0083, "LISTBOX", IDC_ITEM_LIST, L"",
          WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
          7, 7, 241, 132 },
        { 0x0082, "STATIC", IDC_STATIC, L"Selected Item:", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP,
          8, 146, 48, 8 },
        { 0x0082, "STATIC", IDC_SELECTED_ITEM, L"Static", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP,
          64, 146, 249, 8 },
    };
    ASSERT_EQ(IDC_ITEM_LIST, 1000);
    ASSERT_EQ(IDC_SELECTED_ITEM, 1001);

    DWORD dwListStyle = 0;
    // Bounded by both counts, so a template with too few items does not send the reader past its
    // end, and one with too many does not run past the table.
    for (size_t i = 0; i < std::size(expected) && i < cDlgItems; ++i)
    {
        const ExpectedItem& item = expected[i];
        SCOPED_TRACE(::testing::Message() << "item " << i + 1 << ", " << item.pszClass);
        // DLGITEMTEMPLATEEX, each on a DWORD boundary
        in.AlignDword();
        EXPECT_EQ(in.Dword(), 0u) << "helpID";
        EXPECT_EQ(in.Dword(), 0u) << "exStyle";
        const DWORD dwItemStyle = in.Dword();
        EXPECT_EQ(dwItemStyle, item.dwStyle) << std::hex << "style 0x" << dwItemStyle;
        // Saved for the checks after the loop. If no item has this id, the value stays 0 and the
        // first of those checks fails.
        if (item.nID == IDC_ITEM_LIST)
            dwListStyle = dwItemStyle;
        EXPECT_EQ(in.Short(), item.x) << "x";
        EXPECT_EQ(in.Short(), item.y) << "y";
        EXPECT_EQ(in.Short(), item.cx) << "cx";
        EXPECT_EQ(in.Short(), item.cy) << "cy";
        EXPECT_EQ(static_cast<int>(in.Dword()), item.nID) << "id";
        const TemplateReader::NameOrOrdinal cls = in.NameOrOrd();
        EXPECT_TRUE(cls.bPresent && cls.bOrdinal)
            << "class: the predefined class's atom, not its name; found \"" << cls.text << "\"";
        EXPECT_EQ(cls.wOrdinal, item.wClassAtom) << "class atom";
        const TemplateReader::NameOrOrdinal title = in.NameOrOrd();
        EXPECT_FALSE(title.bOrdinal) << "title: text, not a resource ordinal";
        EXPECT_EQ(title.text, item.pszText) << "title";
        const WORD cbExtra = in.Word();
        EXPECT_EQ(cbExtra, 0) << "creation data";
        if (cbExtra != 0)
        {
            in.AlignWord();
            in.Skip(cbExtra);
        }
        ASSERT_FALSE(in.Overrun());
    }
    // Allows up to three bytes of padding at the end: with the reader at 253, a size of 256 passes
    // and 257 fails.
    EXPECT_GE(in.Offset() + 3, data.size()) << "bytes after the last item";

    // The list box the program's control attaches to: one selection, in insertion order, drawn
    // by the list box itself.
    EXPECT_NE(dwListStyle, 0u) << "no list box read";
    EXPECT_EQ(dwListStyle & (LBS_SORT | LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE | LBS_MULTIPLESEL |
                             LBS_EXTENDEDSEL | LBS_NOSEL),
              0u);
}

#pragma pack(push, 2)
struct GroupIconHeader
{
    WORD idReserved;
    WORD idType;
    WORD idCount;
};
// Packing matters for this structure: with default alignment the DWORD member would round its size
// up from 14 to 16, and each entry after the first would be read from the wrong place.
struct GroupIconEntry
{
    BYTE bWidth;
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    // The id of the RT_ICON resource that holds this image's bits.
    WORD nID;
};
#pragma pack(pop)
static_assert(sizeof(GroupIconHeader) == 6 && sizeof(GroupIconEntry) == 14, "packed as in the file");

namespace
{
    BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR lpszName, LONG_PTR lParam)
    {
        std::vector<std::string>* pNames = reinterpret_cast<std::vector<std::string>*>(lParam);
        // A numeric id arrives as a small integer in the pointer itself and must not be read as
        // text. Id 128 becomes "#128", a form that FindResource also accepts.
        pNames->push_back(IS_INTRESOURCE(lpszName)
                              ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(lpszName))
                              : std::string(lpszName));
        // TRUE goes on with the enumeration; FALSE would stop after the first name.
        return TRUE;
    }

    std::vector<std::string> ResourceNames(HMODULE hModule, LPCSTR lpszType)
    {
        std::vector<std::string> names;
        ::EnumResourceNamesA(hModule, lpszType, &CollectName, reinterpret_cast<LONG_PTR>(&names));
        return names;
    }

    // Bytes of one row of a bottom-up DIB, padded to a DWORD.
    DWORD RowBytes(LONG nWidth, WORD nBitCount)
    {
        // Rounds the bits up to whole 32-bit units. A row of 48 pixels at 4 bits is 192 bits, or
        // 24 bytes; a mask row of 16 pixels is 16 bits, padded to 4 bytes.
        return static_cast<DWORD>((nWidth * nBitCount + 31) / 32 * 4);
    }
}

TEST_F(BuiltProgram, IconHasNineImagesEachWithItsMask)
{
    ASSERT_EQ(IDR_MAINFRAME, 128);
    EXPECT_EQ(ResourceNames(image.Module(), RT_GROUP_ICON), std::vector<std::string>{ "#128" })
        << "the program's icon is its only icon group";

    const std::vector<BYTE> group = image.Resource(MAKEINTRESOURCEA(IDR_MAINFRAME), RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(GroupIconHeader));
    GroupIconHeader header;
    // Copied rather than cast, since the bytes come from a plain byte vector that holds no such
    // object.
    memcpy(&header, group.data(), sizeof(header));
    EXPECT_EQ(header.idReserved, 0);
    EXPECT_EQ(header.idType, 1) << "an icon, not a cursor";
    // Fatal, because the loop below uses this count to index the nine expected sizes. The size
    // check after it keeps the entry copies inside the group.
    ASSERT_EQ(header.idCount, 9);
    ASSERT_EQ(group.size(), sizeof(GroupIconHeader) + header.idCount * sizeof(GroupIconEntry));

    struct Size { int nPixels; WORD nBitCount; };
    const Size expected[] = {
        { 48, 4 }, { 32, 4 }, { 16, 4 },
        { 48, 8 }, { 32, 8 }, { 16, 8 },
        { 48, 24 }, { 32, 24 }, { 16, 24 },
    };
    std::set<WORD> imageIds;
    for (int i = 0; i < header.idCount; ++i)
    {
        SCOPED_TRACE(::testing::Message() << "entry " << i << ": " << expected[i].nPixels << " px, "
                                          << expected[i].nBitCount << " bpp");
        GroupIconEntry entry;
        // Entry i starts at 6 + i * 14, so entry 2 starts at byte 34.
        memcpy(&entry, group.data() + sizeof(GroupIconHeader) + static_cast<size_t>(i) * sizeof(GroupIconEntry), sizeof(entry));
        EXPECT_EQ(entry.bWidth, expected[i].nPixels);
        EXPECT_EQ(entry.bHeight, expected[i].nPixels);
        EXPECT_EQ(entry.wBitCount, expected[i].nBitCount);
        EXPECT_EQ(entry.wPlanes, 1);
        // A set, so two entries that share an image would leave fewer than nine ids for the check
        // after the loop.
        imageIds.insert(entry.nID);

        const std::vector<BYTE> icon = image.Resource(MAKEINTRESOURCEA(entry.nID), RT_ICON);
        ASSERT_GE(icon.size(), sizeof(BITMAPINFOHEADER)) << "image " << entry.nID;
        EXPECT_EQ(icon.size(), entry.dwBytesInRes) << "the group's size of the image";
        BITMAPINFOHEADER bih;
        memcpy(&bih, icon.data(), sizeof(bih));
        EXPECT_EQ(bih.biSize, sizeof(BITMAPINFOHEADER)) << "a DIB image, not a PNG";
        EXPECT_EQ(bih.biWidth, expected[i].nPixels);
        EXPECT_EQ(bih.biHeight, 2 * expected[i].nPixels) << "XOR image and AND mask";
        EXPECT_EQ(bih.biPlanes, 1);
        EXPECT_EQ(bih.biBitCount, expected[i].nBitCount);
        EXPECT_EQ(bih.biCompression, static_cast<DWORD>(BI_RGB));

        // A biClrUsed of zero means a full table: 16 colours at 4 bits, 256 at 8 bits. At 24 bits
        // there is then no table.
        const DWORD nColours = bih.biClrUsed != 0 ? bih.biClrUsed
                             : bih.biBitCount <= 8 ? 1u << bih.biBitCount : 0u;
        const DWORD h = static_cast<DWORD>(expected[i].nPixels);
        // For 16 pixels at 4 bits with a full table: 40 for the header, 16 * 4 = 64 for the
        // colours, 8 * 16 = 128 for the image and 4 * 16 = 64 for the mask, 296 in all.
        const size_t cbExpected = sizeof(BITMAPINFOHEADER) + nColours * sizeof(RGBQUAD) +
                                 RowBytes(bih.biWidth, bih.biBitCount) * h + RowBytes(bih.biWidth, 1) * h;
        EXPECT_EQ(icon.size(), cbExpected) << "header, colour table, XOR image, AND mask";
    }
    EXPECT_EQ(imageIds.size(), 9u) << "nine distinct images";

    // Every image in the file belongs to the group, and none has 32 bits per pixel.
    const std::vector<std::string> images = ResourceNames(image.Module(), RT_ICON);
    EXPECT_EQ(images.size(), 9u);
    for (const std::string& name : images)
    {
        // The names have the form "#5" here, which FindResource reads as the numeric id 5.
        const std::vector<BYTE> icon = image.Resource(name.c_str(), RT_ICON);
        ASSERT_GE(icon.size(), sizeof(BITMAPINFOHEADER)) << name;
        BITMAPINFOHEADER bih;
        memcpy(&bih, icon.data(), sizeof(bih));
        EXPECT_NE(bih.biBitCount, 32) << name;
        // Skips the '#' to get back the number that the group's entries hold.
        EXPECT_EQ(imageIds.count(static_cast<WORD>(atoi(name.c_str() + 1))), 1u) << name << " is in no group";
    }
}

TEST_F(BuiltProgram, VersionBlockNamesTheProgram)
{
    const std::string path = ProgramPath();
    DWORD dwHandle = 0;
    const DWORD cbInfo = ::GetFileVersionInfoSizeA(path.c_str(), &dwHandle);
    ASSERT_GT(cbInfo, 0u);
    std::vector<BYTE> info(cbInfo);
    ASSERT_TRUE(::GetFileVersionInfoA(path.c_str(), 0, cbInfo, info.data()));

    // VerQueryValue returns pointers into the info buffer, not copies, so the buffer must live as
    // long as they are used.
    VS_FIXEDFILEINFO* pFixed = NULL;
    UINT cbFixed = 0;
    ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&pFixed), &cbFixed));
    ASSERT_GE(cbFixed, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(pFixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first: (0, 1) is 0x00010000, major 1 in the high word and minor
    // 0 in the low one. For the second half, (1, 0) gives 0 and 1, together 1.0.0.1.
    EXPECT_EQ(pFixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(0, 1))) << "file version 1.0";
    EXPECT_EQ(pFixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(1, 0))) << "file version .0.1";
    EXPECT_EQ(pFixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(0, 1))) << "product version 1.0";
    EXPECT_EQ(pFixed->dwProductVersionLS, static_cast<DWORD>(MAKELONG(1, 0))) << "product version .0.1";
    EXPECT_EQ(pFixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(pFixed->dwFileFlags, 0u);
    EXPECT_EQ(pFixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    EXPECT_EQ(pFixed->dwFileOS, 4u);
    EXPECT_EQ(pFixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(pFixed->dwFileSubtype, 0u);
    EXPECT_EQ(pFixed->dwFileDateMS, 0u);
    EXPECT_EQ(pFixed->dwFileDateLS, 0u);

    // Returns a marker for an absent string, so the checks can tell it from one that is present
    // but empty.
    auto value = [&](const char* pszName) -> std::string {
        // The table is named by language and code page in hex: 0409, and 04e4, which is 1252. The
        // Translation entry checked at the end must name the same pair.
        const std::string query = std::string("\\StringFileInfo\\040904e4\\") + pszName;
        char* pszValue = NULL;
        UINT cchValue = 0;
        if (!::VerQueryValueA(info.data(), query.c_str(), reinterpret_cast<void**>(&pszValue), &cchValue) ||
            pszValue == NULL)
            return "(missing)";
        return std::string(pszValue);
    };
    const struct { const char* pszName; const char* pszValue; } exact[] = {
        { "FileVersion", "1.0.0.1" },
        { "ProductVersion", "1.0.0.1" },
        { "InternalName", "Marlowick.exe" },
        { "OriginalFilename", "Marlowick.exe" },
    };
    for (const auto& field : exact)
        EXPECT_EQ(value(field.pszName), field.pszValue) << field.pszName;
    for (const char* pszName : { "CompanyName", "FileDescription", "LegalCopyright", "ProductName" })
    {
        const std::string text = value(pszName);
        EXPECT_NE(text, "(missing)") << pszName;
        EXPECT_FALSE(text.empty()) << pszName;
        // A match anywhere in the text fails, and case counts. A real value that contains one of
        // these fragments would fail too.
        for (const char* pszPlaceholder : { "TODO", "<", "Company" })
            EXPECT_EQ(text.find(pszPlaceholder), std::string::npos) << pszName << ": \"" << text << "\"";
    }

    DWORD* pTranslation = NULL;
    UINT cbTranslation = 0;
    ASSERT_TRUE(::VerQueryValueA(info.data(), "\\VarFileInfo\\Translation",
                                 reinterpret_cast<void**>(&pTranslation), &cbTranslation));
    // Each language takes one DWORD, the language in its low word and the code page in its high
    // word.
    ASSERT_EQ(cbTranslation, sizeof(DWORD)) << "one language";
    EXPECT_EQ(LOWORD(*pTranslation), 0x0409) << "English (United States)";
    EXPECT_EQ(HIWORD(*pTranslation), 1252) << "the Western code page";
}

// =============================================================================================
// The program's run: InitInstance shows the main dialog modally

TEST(ProgramRun, InitInstanceShowsTheDialogAndEndsWithIt)
{
    const char szCompanyKey[] = "Local AppWizard-Generated Applications";
    const std::vector<std::string> items = ProgramItems();
    // Recorded by the first step, because the application's pointer is expected to be NULL again
    // once InitInstance returns.
    CWnd* pMainWndDuringRun = NULL;

    // Goes through the application's own pointer, so the steps run only if InitInstance sets it.
    // Until the pointer and the window exist this gives NULL, and the driver waits.
    auto findViaApp = []() -> HWND {
        return theApp.m_pMainWnd != NULL ? theApp.m_pMainWnd->m_hWnd : NULL;
    };
    // The steps hold references to the locals above, which therefore have to be declared before
    // the driver and outlive it.
    std::vector<ModalDriver::Step> steps = {
        // As it opens: the fifty items in insertion order, nothing selected, the focus on OK.
        [&](HWND hDlg) {
            pMainWndDuringRun = theApp.m_pMainWnd;
            EXPECT_EQ(hDlg, FindMainDialog()) << "the application's main window is the dialog";
            EXPECT_EQ(WindowText(hDlg), "Marlowick");
            const std::vector<std::string> texts = ReadTexts(List(hDlg));
            EXPECT_EQ(texts, items);
            // Fatal for this step alone: it leaves the lambda before the indexing below, while the
            // remaining steps still run.
            ASSERT_EQ(texts.size(), 50u);
            EXPECT_EQ(texts[8], "Item 9");
            // A sorted list would have "Item 10" directly after "Item 1", at index 1.
            EXPECT_EQ(texts[9], "Item 10") << "in insertion order, not sorted";
            EXPECT_EQ(CurSel(hDlg), LB_ERR) << "nothing selected";
            EXPECT_EQ(Label(hDlg), "None");
            EXPECT_EQ(::GetFocus(), OkButton(hDlg)) << "the focus on the first tab stop, OK";
        },
        // A click on Item 7.
        [&](HWND hDlg) { ClickItem(List(hDlg), 6); },
        [&](HWND hDlg) {
            EXPECT_EQ(CurSel(hDlg), 6);
            EXPECT_EQ(Label(hDlg), "Item 7");
            EXPECT_EQ(::GetFocus(), List(hDlg)) << "the click gives the list the focus";
        },
        // The arrow keys move the selection, and the label follows each step.
        [&](HWND hDlg) {
            // Relies on the click two steps earlier having moved the focus to the list. Run alone,
            // this would send the key to the OK button.
            SendKey(::GetFocus(), VK_DOWN);
            EXPECT_EQ(Label(hDlg), "Item 8");
        },
        [&](HWND hDlg) {
            SendKey(::GetFocus(), VK_DOWN);
            EXPECT_EQ(Label(hDlg), "Item 9");
        },
        [&](HWND hDlg) {
            SendKey(::GetFocus(), VK_UP);
            EXPECT_EQ(Label(hDlg), "Item 8");
        },
        [&](HWND hDlg) {
            // The same label once more, one turn of the message loop later, to see that nothing
            // queued has changed it.
            EXPECT_EQ(Label(hDlg), "Item 8");
            EXPECT_EQ(CurSel(hDlg), 7);
            EXPECT_EQ(ReadTexts(List(hDlg)), items) << "selecting moves nothing";
        },
        [&](HWND hDlg) { ::SendMessageA(OkButton(hDlg), BM_CLICK, 0, 0); },
    };

    // In place before InitInstance, since the messages it records are sent while the dialog opens,
    // before the driver's first step.
    OpeningWatch watch;
    ASSERT_NE(watch.hHook, static_cast<HHOOK>(NULL));
    ModalDriver driver(findViaApp, std::move(steps));
    ASSERT_TRUE(driver.Started());

    // Blocks until the dialog has ended; the steps run from the timer inside this call. The
    // results below are read after it.
    const BOOL bResult = theApp.InitInstance();

    EXPECT_FALSE(bResult) << "the program ends with the dialog, no message loop of its own";
    EXPECT_EQ(driver.StepsRun(), driver.StepCount());
    EXPECT_FALSE(driver.Aborted()) << "the OK button did not end the dialog";
    EXPECT_NE(pMainWndDuringRun, static_cast<CWnd*>(NULL));
    EXPECT_EQ(theApp.m_pMainWnd, static_cast<CWnd*>(NULL)) << "nothing points at the ended dialog";
    EXPECT_FALSE(::IsWindow(driver.Dialog())) << "the dialog's window is gone";
    EXPECT_EQ(FindMainDialog(), static_cast<HWND>(NULL));

    // The label read "None" before anyone could see it: the template's "Static" never shows.
    EXPECT_TRUE(watch.bInitSeen);
    EXPECT_FALSE(watch.bVisibleAtInit) << "visible before WM_INITDIALOG";
    ASSERT_TRUE(watch.bShown) << "the dialog was never shown";
    EXPECT_TRUE(watch.bShownAfterInit) << "shown before WM_INITDIALOG";
    EXPECT_EQ(watch.labelAtShow, "None") << "the label when the dialog was shown";
    EXPECT_EQ(watch.nItemsAtShow, 50) << "the list when the dialog was shown";
    ASSERT_TRUE(watch.bLabelPainted) << "the label never painted";
    EXPECT_EQ(watch.labelAtFirstPaint, "None") << "the label's first painted text";

    // The settings location is named, and nothing is written there.
    ASSERT_NE(theApp.m_pszRegistryKey, static_cast<LPCTSTR>(NULL));
    EXPECT_STREQ(theApp.m_pszRegistryKey, szCompanyKey);
    HKEY hKey = NULL;
    const std::string subKey = std::string("Software\\") + szCompanyKey;
    // Opens without creating, so the check leaves no key behind. The account that runs the test
    // must not have this key beforehand, whichever program wrote it.
    const LONG lOpen = ::RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &hKey);
    if (lOpen == ERROR_SUCCESS)
        ::RegCloseKey(hKey);
    EXPECT_EQ(lOpen, ERROR_FILE_NOT_FOUND) << "HKCU\\" << subKey << " exists";
}

// =============================================================================================
// Each way of closing the dialog, and its end code

namespace
{
    struct Gesture
    {
        // Also used as the name of the test case, so it must be unique in the table and made of
        // letters, digits or underscores.
        const char* pszName;
        bool bFocusList;                      // click an item first: the list has the focus
        std::function<void(HWND hDlg)> act;   // ends the dialog
        INT_PTR nExpected;
    };

    // Lets the test framework print the gesture's name in its messages. It is found through the
    // argument's namespace, so it has to stay in the same one as Gesture.
    std::ostream& operator<<(std::ostream& os, const Gesture& gesture)
    {
        return os << gesture.pszName;
    }

    // Keys and close commands are posted, so they arrive through the dialog's loop as a user's
    // would. Enter gives IDOK from the list as well, since the dialog manager passes it to the
    // default button; Escape and closing become IDCANCEL.
    const Gesture gestures[] = {
        { "OkButton", false, [](HWND hDlg) { ::SendMessageA(OkButton(hDlg), BM_CLICK, 0, 0); }, IDOK },
        { "EnterOnOkButton", false, [](HWND) { PostKey(::GetFocus(), VK_RETURN); }, IDOK },
        { "EnterInList", true, [](HWND) { PostKey(::GetFocus(), VK_RETURN); }, IDOK },
        { "EscapeOnOkButton", false, [](HWND) { PostKey(::GetFocus(), VK_ESCAPE); }, IDCANCEL },
        { "EscapeInList", true, [](HWND) { PostKey(::GetFocus(), VK_ESCAPE); }, IDCANCEL },
        { "CloseBox", false, [](HWND hDlg) { ::PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL },
        { "CloseBoxAfterSelecting", true,
          [](HWND hDlg) { ::PostMessageA(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL },
        { "CloseMessage", false, [](HWND hDlg) { ::PostMessageA(hDlg, WM_CLOSE, 0, 0); }, IDCANCEL },
    };
}

class ClosingGesture : public ::testing::TestWithParam<Gesture>
{
};

TEST_P(ClosingGesture, EndsTheDialogWithItsCode)
{
    const Gesture& gesture = GetParam();
    HWND hFocusBefore = NULL;
    HWND hExpectedFocus = NULL;
    std::vector<ModalDriver::Step> steps;
    if (gesture.bFocusList)
    {
        steps.push_back([](HWND hDlg) { ClickItem(List(hDlg), 2); });
        // A step of its own, so the click's effects are in place before the label is read. Index 2
        // is "Item 3".
        steps.push_back([](HWND hDlg) { EXPECT_EQ(Label(hDlg), "Item 3"); });
    }
    steps.push_back([&](HWND hDlg) {
        // Read before the gesture, which may end the dialog and take the focus away with it.
        hFocusBefore = ::GetFocus();
        hExpectedFocus = gesture.bFocusList ? List(hDlg) : OkButton(hDlg);
        gesture.act(hDlg);
    });

    CMarlowickDlg dlg;
    INT_PTR nResult = 0;
    {
        // The inner block ends the driver, and with it the timer, before the final checks. The
        // captured locals are declared outside and outlive it.
        ModalDriver driver(&FindMainDialog, std::move(steps));
        ASSERT_TRUE(driver.Started());
        nResult = dlg.DoModal();
        EXPECT_EQ(driver.StepsRun(), driver.StepCount());
        EXPECT_FALSE(driver.Aborted()) << "the gesture did not end the dialog";
        EXPECT_FALSE(::IsWindow(driver.Dialog())) << "DoModal leaves the window behind";
    }

    EXPECT_EQ(nResult, gesture.nExpected);
    EXPECT_EQ(hFocusBefore, hExpectedFocus) << "the window the gesture went to";
    EXPECT_EQ(dlg.m_hWnd, static_cast<HWND>(NULL)) << "the object still holds the ended window";
}

// The generator replaces the default numbering, so a failure names the gesture instead of an
// index.
INSTANTIATE_TEST_SUITE_P(MainDialog, ClosingGesture, ::testing::ValuesIn(gestures),
                         [](const ::testing::TestParamInfo<Gesture>& p) { return std::string(p.param.pszName); });

// =============================================================================================
// The Help command

TEST(HelpCommand, ReachesTheApplicationThroughTheDialog)
{
    const UINT nUnknownCommand = 0x7FF0;   // in no map of the program
    ASSERT_EQ(ID_HELP, 0xE146);

    // The application's own map has the command; the dialog's maps do not.
    EXPECT_TRUE(theApp.OnCmdMsg(ID_HELP, 0));
    // The counterpart to the check above: OnCmdMsg does not simply accept whatever id it is given.
    EXPECT_FALSE(theApp.OnCmdMsg(nUnknownCommand, 0));

    // -1 marks a count that was never taken. For the Help command the expected count is 0, so a
    // start value of 0 would pass even if the step never ran.
    int nHelpUnhandled = -1;
    int nUnknownUnhandled = -1;
    bool bRunningAfterHelp = false;
    std::vector<ModalDriver::Step> steps = {
        [&](HWND hDlg) {
            // A command that no map handles goes on to the dialog manager, and so reaches the
            // dialog procedure; one that a map handles ends there.
            DialogProcRecorder::Install(hDlg);
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nUnknownCommand, 0), 0);
            // Can be read at once, because the two commands were sent, not posted. The unknown
            // command is the control: its count of 1 shows that the recorder works, which gives
            // the 0 for Help its meaning.
            nHelpUnhandled = DialogProcRecorder::Count(ID_HELP);
            nUnknownUnhandled = DialogProcRecorder::Count(nUnknownCommand);
        },
        [&](HWND hDlg) {
            ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(ID_HELP, 0), 0);
        },
        [&](HWND hDlg) {
            // Runs a tick after Help was posted, so the command has been through the loop. A
            // message box opened by it would have disabled the dialog, which the second condition
            // would show.
            bRunningAfterHelp = ::IsWindowVisible(hDlg) && ::IsWindowEnabled(hDlg) &&
                                Label(hDlg) == "None" && ReadTexts(List(hDlg)) == ProgramItems();
            ::SendMessageA(OkButton(hDlg), BM_CLICK, 0, 0);
        },
    };

    CMarlowickDlg dlg;
    // Declared after the dialog object, so it is destroyed first and its timer is gone before the
    // dialog object is.
    ModalDriver driver(&FindMainDialog, std::move(steps));
    ASSERT_TRUE(driver.Started());
    const INT_PTR nResult = dlg.DoModal();

    EXPECT_EQ(driver.StepsRun(), driver.StepCount());
    EXPECT_FALSE(driver.Aborted());
    EXPECT_EQ(nUnknownUnhandled, 1) << "an unhandled command reaches the dialog manager";
    EXPECT_EQ(nHelpUnhandled, 0) << "ID_HELP was not handled by the application's map";
    EXPECT_TRUE(bRunningAfterHelp) << "the dialog changed after ID_HELP";
    EXPECT_EQ(nResult, IDOK) << "the dialog kept running to its OK button";
}
