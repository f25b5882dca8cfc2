/*
 * Drives dialogs and list boxes from the test's own thread and reads their state back. Input takes
 * one of two paths: SendMouse hands a message straight to the window procedure, while the
 * functions built on SendInput feed the system's input queue, so their effect shows only once the
 * queue is pumped. MessageRecorder puts its static Proc in front of a window's procedure and finds
 * the recorder for each message through a shared table keyed by window. Snapshots copy a client
 * area's pixels into COLORREFs for comparison.
 */
#include "testing.h"
#include "pixels.h"
#include "window_table.h"
#include "afxdefs.h"
#include <gtest/gtest.h>

namespace testing_support
{
    namespace
    {
        // The framework's assertions are live in the tests; a failed one fails the test that
        // ran into it, at the assertion's own file and line.
        void AFXAPI ReportAssertion(LPCSTR lpszFileName, int nLine, LPCSTR lpszExpr)
        {
            ADD_FAILURE_AT(lpszFileName, nLine) << "ASSERT(" << lpszExpr << ") failed";
        }
        // The initialiser matters for its effect: it installs ReportAssertion during static
        // initialisation, so no test has to do it.
        const AFX_ASSERT_HANDLER pfnDefaultAssertHandler = AfxSetAssertHandler(&ReportAssertion);

        // The recorder installed on each window (the tests run on one thread).
        WindowTable<MessageRecorder>& Recorders()
        {
            // Built on first use, so it does not depend on the order in which static objects are
            // initialised.
            static WindowTable<MessageRecorder> recorders;
            return recorders;
        }

        bool IsDialog(HWND hWnd)
        {
            char szClass[16] = "";
            ::GetClassNameA(hWnd, szClass, sizeof(szClass));
            // "#32770" is the system's window class for dialogs. A longer class name is cut to 15
            // characters and still cannot match.
            return lstrcmpA(szClass, "#32770") == 0;
        }

        // A modeless dialog's loop: keyboard messages go through the dialog manager first, so
        // that Enter, Esc and Tab do what they do in a running dialog.
        void PumpOnce()
        {
            MSG msg;
            while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
            {
                // The focus is usually in a child control, but IsDialogMessage needs the dialog,
                // hence the root. Thread messages have no window and are dispatched directly.
                HWND hRoot = msg.hwnd != NULL ? ::GetAncestor(msg.hwnd, GA_ROOT) : NULL;
                if (hRoot != NULL && IsDialog(hRoot) && ::IsDialogMessage(hRoot, &msg))
                    continue;
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }

    void PumpMessages(DWORD dwMilliseconds)
    {
        const DWORD dwStart = ::GetTickCount();
        PumpOnce();
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is
        // 32 ms. With 0 ms the loop never runs and the queue is drained just once.
        while (::GetTickCount() - dwStart < dwMilliseconds)
        {
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
            PumpOnce();
        }
    }

    // Calls pred after each pump and once more at the timeout, so pred must bear being called
    // repeatedly.
    bool PumpUntil(const std::function<bool()>& pred, DWORD dwTimeout)
    {
        const DWORD dwStart = ::GetTickCount();
        PumpOnce();
        while (!pred())
        {
            if (::GetTickCount() - dwStart >= dwTimeout)
                return pred();
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
            PumpOnce();
        }
        return true;
    }

    LRESULT SendMouse(HWND hWnd, UINT nMsg, UINT nFlags, POINT pt)
    {
        // On the window's own thread this returns only after the handler has run. MAKELPARAM keeps
        // 16 bits per coordinate, so -5 travels as 0xFFFB and must be read back as signed.
        return ::SendMessage(hWnd, nMsg, nFlags, MAKELPARAM(pt.x, pt.y));
    }

    // While a list holds the capture, its mouse messages carry its own client coordinates even
    // over another window; pt is therefore converted from hOf's coordinates to hList's.
    void SendMouseAt(HWND hList, UINT nMsg, UINT nFlags, HWND hOf, POINT pt)
    {
        ::MapWindowPoints(hOf, hList, &pt, 1);
        SendMouse(hList, nMsg, nFlags, pt);
        PumpMessages();
    }

    // Returns with the button still down as far as the list knows; the caller has to end the drag.
    void PressAndLeaveDragRect(HWND hList, int nIndex)
    {
        POINT pt = PointInItem(hList, nIndex);
        SendMouseAt(hList, WM_LBUTTONDOWN, MK_LBUTTON, hList, pt);
        pt.x += ::GetSystemMetrics(SM_CXDRAG) + 1;
        SendMouseAt(hList, WM_MOUSEMOVE, MK_LBUTTON, hList, pt);
    }

    void PointerSettledAt(HWND hWnd, POINT ptClient)
    {
        POINT ptScreen = ptClient;
        ::ClientToScreen(hWnd, &ptScreen);
        RealPointerTo(hWnd, ptClient, 10);
        int nSteady = 0;
        // Wants three readings in a row at the target; one miss resets the count and moves the
        // pointer again. After 50 tries, about 750 ms of pumping, it returns either way.
        for (int nTries = 0; nSteady < 3 && nTries < 50; ++nTries)
        {
            POINT pt;
            const bool bThere = ::GetCursorPos(&pt) && pt.x == ptScreen.x && pt.y == ptScreen.y;
            nSteady = bThere ? nSteady + 1 : 0;
            if (!bThere)
                RealPointerTo(hWnd, ptClient, 0);
            PumpMessages(15);
        }
    }

    void RealPointerTo(HWND hWnd, POINT ptClient, DWORD dwPumpMs)
    {
        POINT pt = ptClient;
        ::ClientToScreen(hWnd, &pt);
        ::SetCursorPos(pt.x, pt.y);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        const int cx = ::GetSystemMetrics(SM_CXSCREEN);
        const int cy = ::GetSystemMetrics(SM_CYSCREEN);
        // Absolute mouse input runs from 0 to 65535 across the primary screen. On a width of 1024,
        // x = 512 becomes (33553920 + 512) / 1023 = 32800, and x = 1023 becomes 65535. The inner
        // conditional avoids dividing by zero.
        input.mi.dx = (pt.x * 65535 + cx / 2) / (cx > 1 ? cx - 1 : 1);
        input.mi.dy = (pt.y * 65535 + cy / 2) / (cy > 1 ? cy - 1 : 1);
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &input, sizeof(INPUT));
        PumpMessages(dwPumpMs);
    }

    // Carries no position, so the button acts wherever the pointer is; place it with RealPointerTo
    // first.
    void RealButton(DWORD dwFlags, DWORD dwPumpMs)
    {
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = dwFlags;
        ::SendInput(1, &input, sizeof(INPUT));
        PumpMessages(dwPumpMs);
    }

    void RealKey(WORD wVk, bool bAlt, Release release)
    {
        std::vector<INPUT> inputs;
        const auto key = [&](WORD wKey, bool bUp) {
            // Without the extended flag these keys would count as their numeric keypad twins.
            const bool bExtended = wKey == VK_UP || wKey == VK_DOWN || wKey == VK_LEFT || wKey == VK_RIGHT ||
                                   wKey == VK_HOME || wKey == VK_END || wKey == VK_PRIOR || wKey == VK_NEXT;
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = wKey;
            input.ki.dwFlags = (bUp ? KEYEVENTF_KEYUP : 0) | (bExtended ? KEYEVENTF_EXTENDEDKEY : 0);
            inputs.push_back(input);
        };
        // AltFirst gives Alt down, key down, Alt up, key up; otherwise the key goes up before Alt.
        // Without bAlt, release has no effect. One SendInput call keeps other input from slipping
        // in between.
        const bool bAltFirst = bAlt && release == Release::AltFirst;
        if (bAlt)
            key(VK_MENU, false);
        key(wVk, false);
        if (bAltFirst)
            key(VK_MENU, true);
        key(wVk, true);
        if (bAlt && !bAltFirst)
            key(VK_MENU, true);
        ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
        PumpMessages(30);
    }

    RECT ItemRect(HWND hList, int nIndex)
    {
        RECT rect = { 0, 0, 0, 0 };
        const LRESULT lResult = ::SendMessage(hList, LB_GETITEMRECT, static_cast<WPARAM>(nIndex),
                                               reinterpret_cast<LPARAM>(&rect));
        // Not fatal: a bad index fails the test, but the caller carries on with the rectangle.
        EXPECT_NE(lResult, LB_ERR) << "no item " << nIndex;
        return rect;
    }

    POINT PointInItem(HWND hList, int nIndex)
    {
        const RECT rect = ItemRect(hList, nIndex);
        POINT pt = { rect.left + 10, rect.top + (rect.bottom - rect.top) / 2 };
        return pt;
    }

    std::vector<ListItem> ReadList(HWND hList)
    {
        std::vector<ListItem> items;
        const int nCount = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < nCount; ++i)
        {
            const int nLength = static_cast<int>(::SendMessage(hList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
            // LB_GETTEXTLEN leaves out the terminator, so "Item 7" needs 6 + 1 characters; the
            // resize below trims back to the 6 copied. An error, being negative, yields an empty
            // text.
            tstring text(static_cast<size_t>(nLength > 0 ? nLength : 0) + 1, _T('\0'));
            const int nCopied = static_cast<int>(::SendMessage(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0])));
            text.resize(static_cast<size_t>(nCopied > 0 ? nCopied : 0));
            items.push_back(ListItem{ text, static_cast<DWORD_PTR>(::SendMessage(hList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) });
        }
        return items;
    }

    std::vector<tstring> ReadTexts(HWND hList)
    {
        std::vector<tstring> texts;
        for (const ListItem& item : ReadList(hList))
            texts.push_back(item.text);
        return texts;
    }

    tstring WindowText(HWND hWnd)
    {
        TCHAR sz[512] = _T("");
        ::GetWindowText(hWnd, sz, _countof(sz));
        return sz;
    }

    MessageRecorder::~MessageRecorder()
    {
        Remove();
    }

    void MessageRecorder::Install(HWND hWnd)
    {
        ASSERT_EQ(m_hWnd, static_cast<HWND>(NULL));
        m_hWnd = hWnd;
        m_bUnicode = ::IsWindowUnicode(hWnd);
        // The table entry must exist before Proc is installed, because Proc uses what Find returns
        // without checking it.
        ASSERT_TRUE(Recorders().Add(hWnd, this)) << "too many recorders at once";
        const LONG_PTR lProc = reinterpret_cast<LONG_PTR>(&Proc);
        // The A or W call has to match the window, since setting a procedure through the other one
        // would change the window's character set.
        m_pfnOld = reinterpret_cast<WNDPROC>(m_bUnicode ? ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, lProc)
                                                        : ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, lProc));
    }

    void MessageRecorder::Remove()
    {
        if (m_hWnd == NULL)
            return;
        if (::IsWindow(m_hWnd))
        {
            const LONG_PTR lOld = reinterpret_cast<LONG_PTR>(m_pfnOld);
            // Restores only while Proc is still the outermost procedure; writing the old one over
            // a later subclass would cut that subclass out.
            if (m_bUnicode ? ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Proc)
                           : ::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Proc))
            {
                if (m_bUnicode)
                    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, lOld);
                else
                    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, lOld);
            }
        }
        Recorders().Remove(m_hWnd);
        // Makes a second Remove do nothing, as when the destructor follows WM_NCDESTROY.
        m_hWnd = NULL;
    }

    int MessageRecorder::Count(UINT nMsg) const
    {
        int n = 0;
        for (const MSG& msg : messages)
            n += msg.message == nMsg;
        return n;
    }

    int MessageRecorder::Count(UINT nMsg, WPARAM wParam) const
    {
        int n = 0;
        for (const MSG& msg : messages)
            n += msg.message == nMsg && msg.wParam == wParam;
        return n;
    }

    LRESULT CALLBACK MessageRecorder::Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        MessageRecorder* pThis = Recorders().Find(hWnd);
        // Copied now so that the final call does not read the recorder after the filter or Remove
        // has run.
        const WNDPROC pfnOld = pThis->m_pfnOld;
        const BOOL bUnicode = pThis->m_bUnicode;
        MSG msg = { hWnd, nMsg, wParam, lParam, 0, { 0, 0 } };
        // Recorded ahead of the filter, so messages it swallows are counted too. Any pointer in
        // lParam is stored as a bare value and may be stale later.
        pThis->messages.push_back(msg);
        LRESULT lResult = 0;
        if (pThis->filter && pThis->filter(nMsg, wParam, lParam, &lResult))
            return lResult;
        // The last message a window receives: the recorder lets go here, before the handle can be
        // reused, and still passes the message on.
        if (nMsg == WM_NCDESTROY)
        {
            pThis->Remove();
        }
        return bUnicode ? ::CallWindowProcW(pfnOld, hWnd, nMsg, wParam, lParam)
                        : ::CallWindowProcA(pfnOld, hWnd, nMsg, wParam, lParam);
    }
}

namespace testing_support
{
    std::vector<int> Snapshot::RowsOf(COLORREF cr, int x0, int x1) const
    {
        std::vector<int> rows;
        for (int y = 0; y < height; ++y)
        {
            // The range excludes x1, so 2 to 5 tests columns 2, 3 and 4; an empty range matches no
            // row.
            bool bAll = x0 < x1;
            for (int x = x0; x < x1 && bAll; ++x)
                bAll = At(x, y) == cr;
            if (bAll)
                rows.push_back(y);
        }
        return rows;
    }

    int Snapshot::Differences(const Snapshot& other) const
    {
        // -1 marks differing sizes, apart from 0 for identical pixels.
        if (width != other.width || height != other.height)
            return -1;
        int n = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            n += pixels[i] != other.pixels[i];
        return n;
    }

    Snapshot CaptureClient(HWND hWnd)
    {
        Snapshot snapshot;
        // Turns 0x00RRGGBB into COLORREF's 0x00BBGGRR: 0x00FF8000 becomes 0x000080FF.
        for (DWORD dw : CaptureClientPixels(hWnd, snapshot.width, snapshot.height))
            snapshot.pixels.push_back(RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF));
        return snapshot;
    }
}
