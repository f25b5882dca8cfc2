// Benchmarks of the reorderable list, each side of a comparison in the same run and in the same
// dialog: the program's own template, modeless, one host class for every variant.
//
//   control    CDragAndDropListBox attached to the list as the program attaches it
//   draglist   the Common Controls drag list: MakeDragList on the plain list box, the dialog
//              answering the registered DRAGLISTMSGSTRING message (DL_BEGINDRAG, DL_DRAGGING
//              with LBItemFromPt and DrawInsert, DL_DROPPED, DL_CANCELDRAG)
//   naive      the list box subclassed so that every move of a drag invalidates and repaints
//              the whole list, the marker painted after the list box's own painting
//   plain      the list box alone (baselines only)
//
// A recorder is installed under every variant: it counts what reaches the list box's own
// procedure (WM_PAINT, WM_ERASEBKGND, WM_TIMER), and a second one counts the dialog's paints.
//
//   drag_bench drag     cost per gesture: per move within a drop position, per move that changes
//                       it, per drop; paint messages; pixels changed on screen
//   drag_bench growth   drop and auto-scroll step with 50 ... 30,000 items
//   drag_bench rhythm   auto-scroll periods from real timer ticks, and the platform's own timers
//
// Every result is one line: "row <TAB> section <TAB> subject <TAB> metric <TAB> value".
#include "afxwin.h"
#include "DragAndDropListBox.h"
#include "resource.h"
#include "pixels.h"
#include "benchclock.h"
#include <commctrl.h>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
    using bench::Median;
    using bench::NowUs;

    // -----------------------------------------------------------------------------------------
    // Clocks

    ULONGLONG FileTimeValue(const FILETIME& ft)
    {
        return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    }

    // CPU time of this thread (user + kernel) from GetThreadTimes, in microseconds.
    double ThreadTimesUs()
    {
        FILETIME ftCreate, ftExit, ftKernel, ftUser;
        ::GetThreadTimes(::GetCurrentThread(), &ftCreate, &ftExit, &ftKernel, &ftUser);
        return static_cast<double>(FileTimeValue(ftKernel) + FileTimeValue(ftUser)) / 10.0;
    }

    // The thread's CPU time with a resolution fit for single operations. Under Wine,
    // GetThreadTimes advances in 10 ms steps, too coarse for a mouse move; the thread is a
    // Linux thread, and its scheduler clock (/proc/PID/task/PID/schedstat, nanoseconds) is
    // readable through Wine's Z: drive. The process is found by its name and by a token that
    // bench/run puts into its environment. Without it, GetThreadTimes is used.
    class CThreadClock
    {
    public:
        bool Open()
        {
            char szModule[MAX_PATH] = "";
            ::GetModuleFileNameA(NULL, szModule, MAX_PATH);
            std::string strName = szModule;
            const size_t nSlash = strName.find_last_of("\\/");
            if (nSlash != std::string::npos)
                strName = strName.substr(nSlash + 1);
            strName = strName.substr(0, 15);   // the kernel keeps 15 characters of a name

            char szToken[128] = "";
            const bool bToken = ::GetEnvironmentVariableA("MARLOWICK_BENCH_TOKEN", szToken, sizeof(szToken)) > 0;
            const std::string strWanted = std::string("MARLOWICK_BENCH_TOKEN=") + szToken;

            std::vector<std::string> candidates;
            WIN32_FIND_DATAA fd;
            HANDLE hFind = ::FindFirstFileA("Z:\\proc\\*", &fd);
            if (hFind == INVALID_HANDLE_VALUE)
                return false;
            do
            {
                if (fd.cFileName[0] < '0' || fd.cFileName[0] > '9')
                    continue;
                const std::string strDir = std::string("Z:\\proc\\") + fd.cFileName;
                std::string strComm = ReadWhole(strDir + "\\comm");
                while (!strComm.empty() && (strComm.back() == '\n' || strComm.back() == '\0'))
                    strComm.pop_back();
                if (strComm != strName)
                    continue;
                if (bToken)
                {
                    const std::string strEnv = ReadWhole(strDir + "\\environ");
                    bool bFound = false;
                    for (size_t nAt = 0; nAt < strEnv.size();)
                    {
                        const size_t nEnd = strEnv.find('\0', nAt);
                        const std::string strVar = strEnv.substr(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt);
                        if (strVar == strWanted)
                            bFound = true;
                        if (nEnd == std::string::npos)
                            break;
                        nAt = nEnd + 1;
                    }
                    if (!bFound)
                        continue;
                }
                candidates.push_back(fd.cFileName);
            } while (::FindNextFileA(hFind, &fd));
            ::FindClose(hFind);
            if (candidates.size() != 1)
                return false;

            // The main thread's id is the process id.
            const std::string strStat = "Z:\\proc\\" + candidates[0] + "\\task\\" + candidates[0] + "\\schedstat";
            m_hStat = ::CreateFileA(strStat.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                    OPEN_EXISTING, 0, NULL);
            if (m_hStat == INVALID_HANDLE_VALUE)
                return false;
            // Check that the clock is this thread's: it must advance by about what a busy
            // loop measured with the performance counter takes.
            const double dCpu0 = ReadSchedUs();
            const double dWall0 = NowUs();
            volatile unsigned nSpin = 0;
            while (NowUs() - dWall0 < 30000)
                nSpin = nSpin + 1;
            const double dCpu = ReadSchedUs() - dCpu0;
            const double dWall = NowUs() - dWall0;
            if (dCpu < 0.7 * dWall || dCpu > 1.3 * dWall)
            {
                ::CloseHandle(m_hStat);
                m_hStat = INVALID_HANDLE_VALUE;
                return false;
            }
            // What one reading costs the thread itself: taken off every interval.
            std::vector<double> overheads;
            for (int i = 0; i < 41; ++i)
            {
                const double d0 = ReadSchedUs();
                overheads.push_back(ReadSchedUs() - d0);
            }
            std::sort(overheads.begin(), overheads.end());
            m_dOverheadUs = overheads[overheads.size() / 2];
            return true;
        }

        bool Precise() const { return m_hStat != INVALID_HANDLE_VALUE; }
        double OverheadUs() const { return m_dOverheadUs; }
        double Read() { return Precise() ? ReadSchedUs() : ThreadTimesUs(); }
        // CPU time between two readings, less the cost of reading.
        double Between(double dFrom, double dTo) const { return std::max(0.0, dTo - dFrom - m_dOverheadUs); }

    private:
        static std::string ReadWhole(const std::string& strPath)
        {
            std::string strData;
            FILE* pFile = std::fopen(strPath.c_str(), "rb");
            if (pFile == NULL)
                return strData;
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof(buf), pFile)) > 0)
                strData.append(buf, n);
            std::fclose(pFile);
            return strData;
        }

        double ReadSchedUs()
        {
            char buf[128];
            DWORD nRead = 0;
            OVERLAPPED ov = {};
            if (!::ReadFile(m_hStat, buf, sizeof(buf) - 1, &nRead, &ov))
                return 0;
            buf[nRead] = '\0';
            return static_cast<double>(std::strtoull(buf, NULL, 10)) / 1000.0;
        }

        HANDLE m_hStat = INVALID_HANDLE_VALUE;
        double m_dOverheadUs = 0;
    };

    CThreadClock g_clock;

    // -----------------------------------------------------------------------------------------
    // Statistics and output

    double Mean(const std::vector<double>& values)
    {
        if (values.empty())
            return 0;
        double dSum = 0;
        for (double d : values)
            dSum += d;
        return dSum / static_cast<double>(values.size());
    }

    double Quantile(std::vector<double> values, double q)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t n = static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
        return values[std::min(n, values.size() - 1)];
    }

    void Row(const std::string& strSection, const std::string& strSubject, const std::string& strMetric, double dValue)
    {
        std::printf("row\t%s\t%s\t%s\t%.6g\n", strSection.c_str(), strSubject.c_str(), strMetric.c_str(), dValue);
        std::fflush(stdout);
    }

    void Note(const char* pszFormat, ...)
    {
        va_list args;
        va_start(args, pszFormat);
        std::fprintf(stderr, "drag_bench: ");
        std::vfprintf(stderr, pszFormat, args);
        std::fprintf(stderr, "\n");
        va_end(args);
    }

    // -----------------------------------------------------------------------------------------
    // The message queue

    // A filter may take a message off the queue undelivered (return true).
    std::function<bool(const MSG&)> g_pumpFilter;

    void Pump()
    {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            if (g_pumpFilter && g_pumpFilter(msg))
                continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }

    // Pumps for a while, waking for every message.
    void PumpFor(double dMs)
    {
        const double dEnd = NowUs() + dMs * 1000;
        Pump();
        for (double dNow = NowUs(); dNow < dEnd; dNow = NowUs())
        {
            const DWORD dwWait = static_cast<DWORD>(std::max(1.0, (dEnd - dNow) / 1000));
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, dwWait, QS_ALLINPUT);
            Pump();
        }
    }

    // -----------------------------------------------------------------------------------------
    // Recording subclass

    const char szRecorderProp[] = "Marlowick.Bench.Recorder";

    class CRecorder
    {
    public:
        int nPaint = 0;
        int nErase = 0;
        // Arrival times (performance counter, us) of WM_TIMER with this id, while recording.
        UINT_PTR nTimerId = 0;
        bool bRecordTicks = false;
        std::vector<double> ticks;

        void Install(HWND hWnd)
        {
            m_hWnd = hWnd;
            ::SetPropA(hWnd, szRecorderProp, this);
            m_pfnOld = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
        }

    private:
        static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
        {
            CRecorder* pThis = static_cast<CRecorder*>(::GetPropA(hWnd, szRecorderProp));
            WNDPROC pfnOld = pThis->m_pfnOld;
            switch (nMsg)
            {
            case WM_PAINT:
                ++pThis->nPaint;
                break;
            case WM_ERASEBKGND:
                ++pThis->nErase;
                break;
            case WM_TIMER:
                if (pThis->bRecordTicks && wParam == pThis->nTimerId)
                    pThis->ticks.push_back(NowUs());
                break;
            case WM_NCDESTROY:
                ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
                ::RemovePropA(hWnd, szRecorderProp);
                pThis->m_hWnd = NULL;
                break;
            default:
                break;
            }
            return ::CallWindowProcA(pfnOld, hWnd, nMsg, wParam, lParam);
        }

        HWND m_hWnd = NULL;
        WNDPROC m_pfnOld = NULL;
    };

    // -----------------------------------------------------------------------------------------
    // What the drag list and the naive list do on a drop: the item (text and data) moves in
    // front of nTo with redrawing off, and the list is repainted once.

    void MoveListItem(HWND hList, int nFrom, int nTo)
    {
        const int nLength = static_cast<int>(::SendMessageA(hList, LB_GETTEXTLEN, static_cast<WPARAM>(nFrom), 0));
        if (nLength < 0)
            return;
        std::string strText(static_cast<size_t>(nLength) + 1, '\0');
        ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nFrom), reinterpret_cast<LPARAM>(&strText[0]));
        const LRESULT lData = ::SendMessageA(hList, LB_GETITEMDATA, static_cast<WPARAM>(nFrom), 0);

        ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        const LRESULT nTop = ::SendMessageA(hList, LB_GETTOPINDEX, 0, 0);
        int nNew = static_cast<int>(::SendMessageA(hList, LB_INSERTSTRING, static_cast<WPARAM>(nTo),
                                                   reinterpret_cast<LPARAM>(strText.c_str())));
        if (nNew >= 0)
        {
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nNew), lData);
            const int nOld = nNew <= nFrom ? nFrom + 1 : nFrom;
            ::SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(nOld), 0);
            if (nOld < nNew)
                --nNew;
            ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nNew), 0);
        }
        ::SendMessageA(hList, LB_SETTOPINDEX, static_cast<WPARAM>(nTop), 0);
        ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hList, NULL, TRUE);
        ::UpdateWindow(hList);
    }

    void NotifySelChange(HWND hList)
    {
        ::SendMessageA(::GetParent(hList), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hList), LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(hList));
    }

    // -----------------------------------------------------------------------------------------
    // The naive list: a subclassed list box that repaints itself whole on every move of a drag
    // and paints its marker (the same two-pixel line as the control's) after the list box's own
    // painting. No auto-scroll.

    const char szNaiveProp[] = "Marlowick.Bench.Naive";

    class CNaiveList
    {
    public:
        void Attach(HWND hWnd)
        {
            m_hWnd = hWnd;
            ::SetPropA(hWnd, szNaiveProp, this);
            m_pfnOld = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
        }

    private:
        static LRESULT CALLBACK Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
        {
            CNaiveList* pThis = static_cast<CNaiveList*>(::GetPropA(hWnd, szNaiveProp));
            return pThis->Handle(nMsg, wParam, lParam);
        }

        LRESULT Default(UINT nMsg, WPARAM wParam, LPARAM lParam)
        {
            return ::CallWindowProcA(m_pfnOld, m_hWnd, nMsg, wParam, lParam);
        }

        int ItemAt(POINT pt, bool* pbInClient) const
        {
            RECT rc;
            ::GetClientRect(m_hWnd, &rc);
            *pbInClient = ::PtInRect(&rc, pt) != FALSE;
            const LRESULT lResult = ::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
            if (HIWORD(lResult) != 0)
                return -1;   // outside every item: below the last one, the end position
            return static_cast<int>(LOWORD(lResult));
        }

        LRESULT Handle(UINT nMsg, WPARAM wParam, LPARAM lParam)
        {
            const POINT pt = { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) };
            switch (nMsg)
            {
            case WM_LBUTTONDOWN:
            {
                const LRESULT lResult = Default(nMsg, wParam, lParam);
                bool bIn = false;
                m_nDrag = ItemAt(pt, &bIn);
                m_nDrop = m_nDrag;
                m_bDragging = m_nDrag >= 0 && bIn;
                if (m_bDragging)
                    ::SetCapture(m_hWnd);
                return lResult;
            }
            case WM_MOUSEMOVE:
                if (!m_bDragging || (wParam & MK_LBUTTON) == 0)
                    return Default(nMsg, wParam, lParam);
                {
                    bool bIn = false;
                    const int nItem = ItemAt(pt, &bIn);
                    if (bIn)
                        m_nDrop = nItem;
                    // Every move: the whole list again.
                    ::InvalidateRect(m_hWnd, NULL, TRUE);
                    ::UpdateWindow(m_hWnd);
                }
                return 0;
            case WM_LBUTTONUP:
                if (!m_bDragging)
                    return Default(nMsg, wParam, lParam);
                {
                    m_bDragging = false;
                    ::ReleaseCapture();
                    RECT rc;
                    ::GetClientRect(m_hWnd, &rc);
                    if (::PtInRect(&rc, pt))
                    {
                        if (m_nDrop != m_nDrag)
                            MoveListItem(m_hWnd, m_nDrag, m_nDrop);
                        NotifySelChange(m_hWnd);
                    }
                    else
                    {
                        ::InvalidateRect(m_hWnd, NULL, TRUE);
                        ::UpdateWindow(m_hWnd);
                    }
                }
                return 0;
            case WM_CAPTURECHANGED:
                if (m_bDragging && reinterpret_cast<HWND>(lParam) != m_hWnd)
                {
                    m_bDragging = false;
                    ::InvalidateRect(m_hWnd, NULL, TRUE);
                }
                return Default(nMsg, wParam, lParam);
            case WM_PAINT:
            {
                const LRESULT lResult = Default(nMsg, wParam, lParam);
                if (m_bDragging && m_nDrop != m_nDrag)
                    PaintMarker();
                return lResult;
            }
            case WM_NCDESTROY:
                ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOld));
                ::RemovePropA(m_hWnd, szNaiveProp);
                return ::CallWindowProcA(m_pfnOld, m_hWnd, nMsg, wParam, lParam);
            default:
                return Default(nMsg, wParam, lParam);
            }
        }

        void PaintMarker()
        {
            RECT rcClient, rcItem;
            ::GetClientRect(m_hWnd, &rcClient);
            POINT ptFrom, ptTo;
            if (m_nDrop == -1)
            {
                const int nLast = static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)) - 1;
                if (::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nLast), reinterpret_cast<LPARAM>(&rcItem)) == LB_ERR)
                    return;
                ptFrom = POINT{ rcItem.left, rcItem.bottom };
                ptTo = POINT{ rcItem.right - 1, rcItem.bottom };
            }
            else
            {
                if (::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(m_nDrop), reinterpret_cast<LPARAM>(&rcItem)) == LB_ERR)
                    return;
                ptFrom = POINT{ rcItem.left, rcItem.top + 1 };
                ptTo = POINT{ rcItem.right - 1, rcItem.top + 1 };
            }
            if (!::PtInRect(&rcClient, POINT{ ptFrom.x, ptFrom.y - (m_nDrop == -1 ? 0 : 1) }))
                return;
            HDC hdc = ::GetDC(m_hWnd);
            HPEN hPen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
            HGDIOBJ hOld = ::SelectObject(hdc, hPen);
            ::MoveToEx(hdc, ptFrom.x, ptFrom.y, NULL);
            ::LineTo(hdc, ptTo.x, ptTo.y);
            ::SelectObject(hdc, hOld);
            ::DeleteObject(hPen);
            ::ReleaseDC(m_hWnd, hdc);
        }

        HWND m_hWnd = NULL;
        WNDPROC m_pfnOld = NULL;
        int m_nDrag = -1;
        int m_nDrop = -1;
        bool m_bDragging = false;
    };

    // -----------------------------------------------------------------------------------------
    // The host: the program's dialog template, modeless, with one of the variants on its list.

    enum Variant
    {
        kControl,
        kDragList,
        kNaive,
        kPlain
    };

    const char* VariantName(Variant v)
    {
        switch (v)
        {
        case kControl: return "control";
        case kDragList: return "draglist";
        case kNaive: return "naive";
        default: return "plain";
        }
    }

    UINT g_nDragListMsg = 0;

    // Opens the control's drop position to the benchmark; no behaviour of its own.
    class CBenchListBox : public CDragAndDropListBox
    {
    public:
        int DropIndex() const { return m_nDropIndex; }
    };

    class CBenchDlg : public CDialog
    {
    public:
        explicit CBenchDlg(Variant variant) : CDialog(IDD_MAIN_DIALOG), m_variant(variant) {}

        Variant m_variant;
        CBenchListBox m_wndList;
        CNaiveList m_naive;
        CRecorder listRecorder;
        CRecorder dialogRecorder;
        HWND hList = NULL;

        // The drag list's drag, as its DL_ notifications tell it.
        int m_nDragListFrom = -1;
        // Auto-scroll of the drag list: the arrival time of every step it takes.
        std::vector<double> dragListScrollSteps;

    protected:
        void DoDataExchange(CDataExchange* pDX) override
        {
            if (hList != NULL)
                return;
            hList = ::GetDlgItem(m_hWnd, IDC_ITEM_LIST);
            listRecorder.Install(hList);
            switch (m_variant)
            {
            case kControl:
                DDX_Control(pDX, IDC_ITEM_LIST, m_wndList);
                break;
            case kDragList:
                ::MakeDragList(hList);
                break;
            case kNaive:
                m_naive.Attach(hList);
                break;
            case kPlain:
                break;
            }
        }

        LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
        {
            if (m_variant == kDragList && nMsg == g_nDragListMsg && g_nDragListMsg != 0)
                return OnDragList(reinterpret_cast<const DRAGLISTINFO*>(lParam));
            return CDialog::WindowProc(nMsg, wParam, lParam);
        }

        LRESULT OnDragList(const DRAGLISTINFO* pInfo)
        {
            switch (pInfo->uNotification)
            {
            case DL_BEGINDRAG:
                m_nDragListFrom = ::LBItemFromPt(pInfo->hWnd, pInfo->ptCursor, FALSE);
                return m_nDragListFrom >= 0;
            case DL_DRAGGING:
            {
                const LRESULT nTop = ::SendMessageA(pInfo->hWnd, LB_GETTOPINDEX, 0, 0);
                const int nItem = ::LBItemFromPt(pInfo->hWnd, pInfo->ptCursor, TRUE);
                if (::SendMessageA(pInfo->hWnd, LB_GETTOPINDEX, 0, 0) != nTop)
                    dragListScrollSteps.push_back(NowUs());
                ::DrawInsert(m_hWnd, pInfo->hWnd, nItem);
                return nItem >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
            }
            case DL_DROPPED:
            {
                const int nItem = ::LBItemFromPt(pInfo->hWnd, pInfo->ptCursor, FALSE);
                ::DrawInsert(m_hWnd, pInfo->hWnd, -1);
                if (m_nDragListFrom >= 0 && nItem >= 0 && nItem != m_nDragListFrom)
                    MoveListItem(pInfo->hWnd, m_nDragListFrom, nItem);
                if (nItem >= 0)
                    NotifySelChange(pInfo->hWnd);
                m_nDragListFrom = -1;
                return 0;
            }
            case DL_CANCELDRAG:
                ::DrawInsert(m_hWnd, pInfo->hWnd, -1);
                m_nDragListFrom = -1;
                return 0;
            default:
                return 0;
            }
        }
    };

    // A dialog of the variant with nItems items "Item 1".. (item data 1000 + n), shown, in
    // front, painted; the list scrolled to the top.
    struct Host
    {
        explicit Host(Variant variant, int nItems) : dlg(variant)
        {
            if (!dlg.Create(IDD_MAIN_DIALOG))
            {
                Note("cannot create the dialog");
                std::exit(2);
            }
            hList = dlg.hList;
            dlg.dialogRecorder.Install(dlg.m_hWnd);
            ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
            ::SendMessageA(hList, LB_INITSTORAGE, static_cast<WPARAM>(nItems), static_cast<LPARAM>(nItems) * 12);
            for (int n = 1; n <= nItems; ++n)
            {
                char szItem[32];
                std::snprintf(szItem, sizeof(szItem), "Item %d", n);
                const LRESULT nIndex = ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szItem));
                ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nIndex), 1000 + n);
            }
            ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
            ::InvalidateRect(hList, NULL, TRUE);
            ::ShowWindow(dlg.m_hWnd, SW_SHOW);
            ::SetForegroundWindow(dlg.m_hWnd);
            ::UpdateWindow(dlg.m_hWnd);
            PumpFor(150);
        }
        ~Host()
        {
            g_pumpFilter = nullptr;
            dlg.DestroyWindow();
            PumpFor(20);
        }

        RECT ItemRect(int nIndex) const
        {
            RECT rc = { 0, 0, 0, 0 };
            ::SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&rc));
            return rc;
        }
        // Points in item nIndex: near its top, in its middle, near its bottom.
        POINT Top(int nIndex) const { const RECT rc = ItemRect(nIndex); return POINT{ rc.left + 10, rc.top + 2 }; }
        POINT Mid(int nIndex) const { const RECT rc = ItemRect(nIndex); return POINT{ rc.left + 10, (rc.top + rc.bottom) / 2 }; }
        POINT Bottom(int nIndex) const { const RECT rc = ItemRect(nIndex); return POINT{ rc.left + 10, rc.bottom - 3 }; }
        RECT Client() const { RECT rc; ::GetClientRect(hList, &rc); return rc; }
        int ItemHeight() const { return static_cast<int>(::SendMessageA(hList, LB_GETITEMHEIGHT, 0, 0)); }
        int TopIndex() const { return static_cast<int>(::SendMessageA(hList, LB_GETTOPINDEX, 0, 0)); }
        int Count() const { return static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0)); }
        void SetTopIndex(int nTop)
        {
            ::SendMessageA(hList, LB_SETTOPINDEX, static_cast<WPARAM>(nTop), 0);
            ::UpdateWindow(hList);
            Pump();
        }

        CBenchDlg dlg;
        HWND hList = NULL;
    };

    // -----------------------------------------------------------------------------------------
    // Driving a gesture. Every variant is driven the same way: the real cursor is first moved
    // to the point with SendInput and its own mouse messages are taken off the queue
    // undelivered (the drag list reads the position from the message position, not from
    // lParam, so the real cursor must be there); then the bench sends the one mouse message
    // itself at the point, taken from LB_GETITEMRECT, and pumps the queue. Only the sent
    // message and the pumping after it are timed.

    void MoveRealCursor(POINT ptScreen, DWORD dwButton)
    {
        const int cx = ::GetSystemMetrics(SM_CXSCREEN);
        const int cy = ::GetSystemMetrics(SM_CYSCREEN);
        INPUT input = {};
        input.type = INPUT_MOUSE;
        input.mi.dx = (ptScreen.x * 65536 + cx - 1) / cx;
        input.mi.dy = (ptScreen.y * 65536 + cy - 1) / cy;
        input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | dwButton;
        ::SendInput(1, &input, sizeof(INPUT));
    }

    bool IsMouseMessage(UINT nMsg)
    {
        return nMsg >= WM_MOUSEFIRST && nMsg <= WM_MOUSELAST;
    }

    int g_nUnsettled = 0;

    // Takes the real input's mouse messages off the queue until one carries the point and the
    // queue has been quiet for 2 ms (at most 100 ms). The list's timer ticks go too (the drag
    // list's own 200 ms tick would otherwise make the move untimed); other messages are handled.
    void Settle(HWND hList, POINT ptScreen)
    {
        const double dStart = NowUs();
        double dLast = dStart;
        bool bSeen = false;
        for (;;)
        {
            MSG msg;
            if (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            {
                dLast = NowUs();
                if (IsMouseMessage(msg.message))
                {
                    bSeen = bSeen || (msg.pt.x == ptScreen.x && msg.pt.y == ptScreen.y);
                    continue;
                }
                if (msg.message == WM_TIMER && msg.hwnd == hList)
                    continue;
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
                continue;
            }
            const double dNow = NowUs();
            if (bSeen && dNow - dLast >= 2000)
                return;
            if (dNow - dStart > 100000)
            {
                ++g_nUnsettled;
                return;
            }
            ::MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
        }
    }

    // A capture of the dialog's client area, as on the screen.
    struct Snapshot
    {
        int width = 0;
        int height = 0;
        std::vector<DWORD> pixels;
    };

    Snapshot CaptureClient(HWND hWnd)
    {
        Snapshot shot;
        shot.pixels = testing_support::CaptureClientPixels(hWnd, shot.width, shot.height);
        return shot;
    }

    // Differing pixels, in the whole capture and within rcPart.
    void CountDifferences(const Snapshot& a, const Snapshot& b, const RECT& rcPart, int* pnAll, int* pnPart)
    {
        *pnAll = 0;
        *pnPart = 0;
        for (int y = 0; y < a.height && y < b.height; ++y)
        {
            for (int x = 0; x < a.width && x < b.width; ++x)
            {
                const size_t i = static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x);
                if (a.pixels[i] == b.pixels[i])
                    continue;
                ++*pnAll;
                if (x >= rcPart.left && x < rcPart.right && y >= rcPart.top && y < rcPart.bottom)
                    ++*pnPart;
            }
        }
    }

    struct OpResult
    {
        double wallUs = 0;
        double cpuUs = 0;
        int nPaint = 0;
        int nErase = 0;
        int nDialogPaint = 0;
        int nDialogErase = 0;
        int nPixelsList = -1;     // in the list's window; -1: not captured
        int nPixelsDialog = -1;   // in the whole dialog
    };

    OpResult Op(Host& host, UINT nMsg, POINT ptClient, bool bCapture)
    {
        POINT ptScreen = ptClient;
        ::ClientToScreen(host.hList, &ptScreen);
        const DWORD dwButton = nMsg == WM_LBUTTONDOWN ? MOUSEEVENTF_LEFTDOWN : nMsg == WM_LBUTTONUP ? MOUSEEVENTF_LEFTUP : 0;
        MoveRealCursor(ptScreen, dwButton);
        Settle(host.hList, ptScreen);

        Snapshot before;
        if (bCapture)
            before = CaptureClient(host.dlg.m_hWnd);
        const CRecorder& list = host.dlg.listRecorder;
        const CRecorder& dialog = host.dlg.dialogRecorder;
        const int nPaint0 = list.nPaint, nErase0 = list.nErase, nDlgPaint0 = dialog.nPaint, nDlgErase0 = dialog.nErase;

        const WPARAM wParam = nMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON;
        const double dCpu0 = g_clock.Read();
        const double dWall0 = NowUs();
        ::SendMessageA(host.hList, nMsg, wParam, MAKELPARAM(ptClient.x, ptClient.y));
        Pump();
        const double dWall1 = NowUs();
        const double dCpu1 = g_clock.Read();

        OpResult result;
        result.wallUs = dWall1 - dWall0;
        result.cpuUs = g_clock.Between(dCpu0, dCpu1);
        result.nPaint = list.nPaint - nPaint0;
        result.nErase = list.nErase - nErase0;
        result.nDialogPaint = dialog.nPaint - nDlgPaint0;
        result.nDialogErase = dialog.nErase - nDlgErase0;
        if (bCapture)
        {
            const Snapshot after = CaptureClient(host.dlg.m_hWnd);
            RECT rcList;
            ::GetWindowRect(host.hList, &rcList);
            ::MapWindowPoints(NULL, host.dlg.m_hWnd, reinterpret_cast<POINT*>(&rcList), 2);
            CountDifferences(before, after, rcList, &result.nPixelsDialog, &result.nPixelsList);
        }
        return result;
    }

    // -----------------------------------------------------------------------------------------
    // 1. The drag

    // One kind of operation of a gesture, over every gesture measured.
    struct OpStats
    {
        std::vector<double> wall, cpu, paint, erase, dialogPaint, dialogErase, pixelsList, pixelsDialog;

        void Add(const OpResult& r)
        {
            wall.push_back(r.wallUs);
            cpu.push_back(r.cpuUs);
            paint.push_back(r.nPaint);
            erase.push_back(r.nErase);
            dialogPaint.push_back(r.nDialogPaint);
            dialogErase.push_back(r.nDialogErase);
            if (r.nPixelsList >= 0)
            {
                pixelsList.push_back(r.nPixelsList);
                pixelsDialog.push_back(r.nPixelsDialog);
            }
        }
    };

    const int nGestureFrom = 2;
    const int nGestureTo = 10;

    // A gesture: press on item 2, a first move on the press point (the drag starts), then for
    // each item from 3 to 10 a move onto its top (the drop position changes) and two more
    // within it (it stays), and the drop in the middle of item 10. The list stays at the top.
    void Gesture(Host& host, bool bCapture, std::map<std::string, OpStats>* pStats, OpStats* pGesture)
    {
        std::map<std::string, OpStats> local;
        std::map<std::string, OpStats>& stats = pStats != NULL ? *pStats : local;
        OpResult total;
        auto add = [&](const char* pszKind, const OpResult& r) {
            stats[pszKind].Add(r);
            total.nPaint += r.nPaint;
            total.nErase += r.nErase;
            total.nDialogPaint += r.nDialogPaint;
            total.nDialogErase += r.nDialogErase;
            total.wallUs += r.wallUs;
            total.cpuUs += r.cpuUs;
        };
        add("press", Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom), bCapture));
        add("start", Op(host, WM_MOUSEMOVE, host.Mid(nGestureFrom), bCapture));
        for (int n = nGestureFrom + 1; n <= nGestureTo; ++n)
        {
            add("change", Op(host, WM_MOUSEMOVE, host.Top(n), bCapture));
            add("same", Op(host, WM_MOUSEMOVE, host.Mid(n), bCapture));
            add("same", Op(host, WM_MOUSEMOVE, host.Bottom(n), bCapture));
        }
        add("drop", Op(host, WM_LBUTTONUP, host.Mid(nGestureTo), bCapture));
        if (pGesture != NULL)
            pGesture->Add(total);
        PumpFor(5);
    }

    // What the platform's plain list box costs for the pieces a gesture is made of, in the
    // same dialog: the floor under each variant's figures.
    void Baselines()
    {
        Host host(kPlain, 50);
        const HWND hList = host.hList;
        const POINT ptMid = host.Mid(5);
        struct Piece
        {
            const char* pszName;
            std::function<void()> work;
        };
        const std::vector<Piece> pieces = {
            // Sending a message and pumping the queue: the timing's own floor.
            { "send_and_pump", [&] { ::SendMessageA(hList, WM_NULL, 0, 0); Pump(); } },
            // A move over the list box without a button: its own handling.
            { "hover_move", [&] { ::SendMessageA(hList, WM_MOUSEMOVE, 0, MAKELPARAM(ptMid.x, ptMid.y)); Pump(); } },
            // Two KillTimer calls for timers that do not run.
            { "two_killtimers", [&] { ::KillTimer(hList, IDT_SCROLL_DOWN); ::KillTimer(hList, IDT_SCROLL_UP); Pump(); } },
            // A window DC taken and given back, with one two-pixel line drawn on it.
            { "one_line", [&] {
                  HDC hdc = ::GetDC(hList);
                  HPEN hPen = ::CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
                  HGDIOBJ hOld = ::SelectObject(hdc, hPen);
                  ::MoveToEx(hdc, 0, 1, NULL);
                  ::LineTo(hdc, 100, 1);
                  ::SelectObject(hdc, hOld);
                  ::DeleteObject(hPen);
                  ::ReleaseDC(hList, hdc);
                  Pump();
              } },
            // The whole list repainted: what the naive list does on every move.
            { "full_repaint", [&] { ::InvalidateRect(hList, NULL, TRUE); ::UpdateWindow(hList); Pump(); } },
            // Redrawing switched off and on again, then the whole list repainted.
            { "redraw_cycle", [&] {
                  ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
                  ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
                  ::InvalidateRect(hList, NULL, TRUE);
                  ::UpdateWindow(hList);
                  Pump();
              } },
            // The item moved as the drops move it, with no drag around it.
            { "move_item", [&] { MoveListItem(hList, 2, 10); Pump(); } },
            // The list box's own one-line scroll, down and back (the figure is for one line).
            { "scroll_line", [&] {
                  ::SendMessageA(hList, LB_SETTOPINDEX, 1, 0);
                  ::UpdateWindow(hList);
                  Pump();
                  ::SendMessageA(hList, LB_SETTOPINDEX, 0, 0);
                  ::UpdateWindow(hList);
                  Pump();
              } },
            // Its pieces: the scroll bar's thumb moved and redrawn, down and back ...
            { "scrollbar_thumb", [&] {
                  ::SetScrollPos(hList, SB_VERT, 1, TRUE);
                  Pump();
                  ::SetScrollPos(hList, SB_VERT, 0, TRUE);
                  Pump();
              } },
            // ... and the client area's pixels moved by one item, with the uncovered row
            // repainted, down and back.
            { "scroll_pixels", [&] {
                  const int nHeight = host.ItemHeight();
                  ::ScrollWindowEx(hList, 0, -nHeight, NULL, NULL, NULL, NULL, SW_INVALIDATE | SW_ERASE);
                  ::UpdateWindow(hList);
                  Pump();
                  ::ScrollWindowEx(hList, 0, nHeight, NULL, NULL, NULL, NULL, SW_INVALIDATE | SW_ERASE);
                  ::UpdateWindow(hList);
                  Pump();
              } },
        };
        for (const Piece& piece : pieces)
        {
            for (int i = 0; i < 20; ++i)
                piece.work();
            std::vector<double> wall, cpu;
            for (int i = 0; i < 200; ++i)
            {
                const double dCpu0 = g_clock.Read();
                const double dWall0 = NowUs();
                piece.work();
                const double dWall1 = NowUs();
                cpu.push_back(g_clock.Between(dCpu0, g_clock.Read()));
                wall.push_back(dWall1 - dWall0);
            }
            // The pieces done down and back count as two.
            const double dTimes = std::strncmp(piece.pszName, "scroll", 6) == 0 ? 2.0 : 1.0;
            Row("baseline", piece.pszName, "wall_us", Median(wall) / dTimes);
            Row("baseline", piece.pszName, "cpu_us", Median(cpu) / dTimes);
        }
    }

    void BenchDrag()
    {
        Baselines();
        const int nWarmUp = 3;
        const int nTimed = 40;
        const int nCaptured = 4;
        for (Variant variant : { kControl, kDragList, kNaive })
        {
            Host host(variant, 50);
            const std::string strName = VariantName(variant);
            const RECT rc = host.Client();
            Row("geometry", strName, "client_width", rc.right);
            Row("geometry", strName, "client_height", rc.bottom);
            Row("geometry", strName, "item_height", host.ItemHeight());

            for (int i = 0; i < nWarmUp; ++i)
                Gesture(host, false, NULL, NULL);

            std::map<std::string, OpStats> timed;
            OpStats gestures;
            const double dCpuPass0 = ThreadTimesUs();
            const double dClockPass0 = g_clock.Read();
            for (int i = 0; i < nTimed; ++i)
                Gesture(host, false, &timed, &gestures);
            const double dCpuPass = ThreadTimesUs() - dCpuPass0;
            const double dClockPass = g_clock.Read() - dClockPass0;

            std::map<std::string, OpStats> captured;
            for (int i = 0; i < nCaptured; ++i)
                Gesture(host, true, &captured, NULL);

            for (const auto& entry : timed)
            {
                const std::string strKind = entry.first;
                const OpStats& s = entry.second;
                Row("drag", strName, strKind + ".n", static_cast<double>(s.wall.size()));
                Row("drag", strName, strKind + ".wall_us", Median(s.wall));
                Row("drag", strName, strKind + ".wall_p90_us", Quantile(s.wall, 0.9));
                Row("drag", strName, strKind + ".cpu_us", Median(s.cpu));
                Row("drag", strName, strKind + ".cpu_mean_us", Mean(s.cpu));
                Row("drag", strName, strKind + ".paint", Mean(s.paint));
                Row("drag", strName, strKind + ".erase", Mean(s.erase));
                Row("drag", strName, strKind + ".dialog_paint", Mean(s.dialogPaint));
                const OpStats& c = captured[strKind];
                Row("drag", strName, strKind + ".pixels_list", Median(c.pixelsList));
                Row("drag", strName, strKind + ".pixels_list_max", Quantile(c.pixelsList, 1.0));
                Row("drag", strName, strKind + ".pixels_dialog", Median(c.pixelsDialog));
            }
            Row("drag", strName, "gesture.n", static_cast<double>(gestures.paint.size()));
            Row("drag", strName, "gesture.paint", Mean(gestures.paint));
            Row("drag", strName, "gesture.erase", Mean(gestures.erase));
            Row("drag", strName, "gesture.dialog_paint", Mean(gestures.dialogPaint));
            Row("drag", strName, "gesture.dialog_erase", Mean(gestures.dialogErase));
            Row("drag", strName, "gesture.wall_us", Median(gestures.wall));
            Row("drag", strName, "gesture.cpu_us", Median(gestures.cpu));
            // The whole pass (settling included) by both clocks: a check of the fine one.
            Row("drag", strName, "pass.cpu_threadtimes_ms", dCpuPass / 1000);
            Row("drag", strName, "pass.cpu_clock_ms", dClockPass / 1000);
        }
    }

    // -----------------------------------------------------------------------------------------
    // 2. Growth

    void BenchGrowth()
    {
        const int nDrops = 11;
        for (int nItems : { 50, 1000, 10000, 30000 })
        {
            const std::string strSize = std::to_string(nItems);
            // The drop: item 2 in front of item 10, the list at the top. Every variant moves
            // the item the same way; what grows is the list box's own insertion and deletion.
            for (Variant variant : { kControl, kDragList, kNaive })
            {
                Host host(variant, nItems);
                std::vector<double> wall, cpu;
                for (int i = 0; i < nDrops + 1; ++i)
                {
                    Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom), false);
                    Op(host, WM_MOUSEMOVE, host.Mid(nGestureFrom), false);
                    Op(host, WM_MOUSEMOVE, host.Top(nGestureTo), false);
                    Op(host, WM_MOUSEMOVE, host.Mid(nGestureTo), false);
                    const OpResult r = Op(host, WM_LBUTTONUP, host.Mid(nGestureTo), false);
                    if (i > 0)   // the first is a warm-up
                    {
                        wall.push_back(r.wallUs);
                        cpu.push_back(r.cpuUs);
                    }
                }
                Row("growth_drop", std::string(VariantName(variant)) + "." + strSize, "wall_us", Median(wall));
                Row("growth_drop", std::string(VariantName(variant)) + "." + strSize, "cpu_us", Median(cpu));
            }

            // The auto-scroll carry of the control: from the top to the end of the list, one
            // step per WM_TIMER IDT_SCROLL_DOWN sent to it. The real timer's ticks are taken
            // off the queue meanwhile, so that every step is one the bench sent and timed.
            {
                Host host(kControl, nItems);
                CBenchListBox& list = host.dlg.m_wndList;
                Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom), false);
                Op(host, WM_MOUSEMOVE, host.Mid(nGestureFrom), false);
                const RECT rc = host.Client();
                int nRealTicks = 0;
                g_pumpFilter = [&](const MSG& msg) {
                    const bool bTick = msg.message == WM_TIMER && msg.hwnd == host.hList &&
                                       (msg.wParam == IDT_SCROLL_DOWN || msg.wParam == IDT_SCROLL_UP);
                    nRealTicks += bTick;
                    return bTick;
                };
                // Just below the bottom edge: the timer is armed and the first step taken.
                Op(host, WM_MOUSEMOVE, POINT{ 30, rc.bottom + 1 }, false);
                std::vector<double> wall;
                int nSteps = 1;
                const double dCpu0 = g_clock.Read();
                const double dWall0 = NowUs();
                while (nSteps < nItems + 100)
                {
                    const int nTop = host.TopIndex();
                    const int nDrop = list.DropIndex();
                    const double dStep0 = NowUs();
                    ::SendMessageA(host.hList, WM_TIMER, IDT_SCROLL_DOWN, 0);
                    Pump();
                    wall.push_back(NowUs() - dStep0);
                    if (host.TopIndex() == nTop && list.DropIndex() == nDrop)
                    {
                        wall.pop_back();   // nothing moved: the carry has ended
                        break;
                    }
                    ++nSteps;
                }
                const double dWall = NowUs() - dWall0;
                const double dCpu = g_clock.Between(dCpu0, g_clock.Read());
                const std::string strSubject = std::string("control.") + strSize;
                Row("growth_scroll", strSubject, "steps", nSteps);
                Row("growth_scroll", strSubject, "end_top", host.TopIndex());
                Row("growth_scroll", strSubject, "end_drop", list.DropIndex());
                Row("growth_scroll", strSubject, "wall_us", Median(wall));
                Row("growth_scroll", strSubject, "wall_first_us", Median(std::vector<double>(wall.begin(), wall.begin() + std::min<size_t>(wall.size(), 20))));
                Row("growth_scroll", strSubject, "wall_last_us", Median(std::vector<double>(wall.end() - std::min<size_t>(wall.size(), 20), wall.end())));
                Row("growth_scroll", strSubject, "cpu_us", dCpu / std::max(1, static_cast<int>(wall.size())));
                Row("growth_scroll", strSubject, "carry_ms", dWall / 1000);
                Row("growth_scroll", strSubject, "real_ticks_removed", nRealTicks);
                g_pumpFilter = nullptr;
                Op(host, WM_LBUTTONUP, POINT{ rc.right + 40, 10 }, false);
            }

            // The platform's own one-line scroll, the floor of a step: LB_SETTOPINDEX by one on
            // the plain list box of the same size, repainted; 1,000 steps from the top and
            // 1,000 up to the end (fewer where the list is shorter).
            {
                Host host(kPlain, nItems);
                std::vector<double> wall;
                const int nLastTop = std::max(0, nItems - static_cast<int>(host.Client().bottom) / std::max(1, host.ItemHeight()));
                const double dCpu0 = g_clock.Read();
                for (int nStart : { 0, std::max(1000, nLastTop - 1000) })
                {
                    host.SetTopIndex(nStart);
                    for (int nStep = 0; nStep < 1000; ++nStep)
                    {
                        const int nTop = host.TopIndex();
                        const double dStep0 = NowUs();
                        ::SendMessageA(host.hList, LB_SETTOPINDEX, static_cast<WPARAM>(nTop + 1), 0);
                        ::UpdateWindow(host.hList);
                        Pump();
                        if (host.TopIndex() == nTop)
                            break;
                        wall.push_back(NowUs() - dStep0);
                    }
                }
                const double dCpu = g_clock.Between(dCpu0, g_clock.Read());
                const std::string strSubject = std::string("plain.") + strSize;
                Row("growth_scroll", strSubject, "steps", static_cast<double>(wall.size()));
                Row("growth_scroll", strSubject, "wall_us", Median(wall));
                Row("growth_scroll", strSubject, "cpu_us", dCpu / std::max<double>(1, static_cast<double>(wall.size())));
            }
        }
    }

    // -----------------------------------------------------------------------------------------
    // 3. Rhythm

    void RowIntervals(const std::string& strSubject, const std::vector<double>& ticks)
    {
        std::vector<double> intervals;
        for (size_t i = 1; i < ticks.size(); ++i)
            intervals.push_back((ticks[i] - ticks[i - 1]) / 1000);
        Row("rhythm", strSubject, "intervals", static_cast<double>(intervals.size()));
        Row("rhythm", strSubject, "median_ms", Median(intervals));
        Row("rhythm", strSubject, "mean_ms", Mean(intervals));
        Row("rhythm", strSubject, "min_ms", Quantile(intervals, 0.0));
        Row("rhythm", strSubject, "max_ms", Quantile(intervals, 1.0));
    }

    std::vector<double>* g_pTimerTicks = NULL;

    LRESULT CALLBACK TimerWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        if (nMsg == WM_TIMER && g_pTimerTicks != NULL)
            g_pTimerTicks->push_back(NowUs());
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }

    // A plain window's timer of nPeriod ms, ticks recorded over dMs.
    std::vector<double> PlainTimer(UINT nPeriod, double dMs)
    {
        std::vector<double> ticks;
        g_pTimerTicks = &ticks;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &TimerWindowProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = "MarlowickBenchTimer";
        ::RegisterClassA(&wc);
        HWND hWnd = ::CreateWindowA("MarlowickBenchTimer", "", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
        ::SetTimer(hWnd, 1, nPeriod, NULL);
        PumpFor(dMs);
        ::KillTimer(hWnd, 1);
        ::DestroyWindow(hWnd);
        g_pTimerTicks = NULL;
        return ticks;
    }

    void BenchRhythm()
    {
        const int nBands[] = { 0, 1, 2, 4, 9 };
        {
            Host host(kControl, 1000);
            host.dlg.listRecorder.nTimerId = IDT_SCROLL_DOWN;
            for (int nBand : nBands)
            {
                const int nPeriod = 250 / (nBand + 1);
                const double dMs = std::max(1500.0, 8.0 * nPeriod);
                host.SetTopIndex(0);
                Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom), false);
                Op(host, WM_MOUSEMOVE, host.Mid(nGestureFrom), false);
                const RECT rc = host.Client();
                const POINT ptBelow = { 30, rc.bottom + nBand * host.ItemHeight() + 1 };
                host.dlg.listRecorder.ticks.clear();
                host.dlg.listRecorder.bRecordTicks = true;
                Op(host, WM_MOUSEMOVE, ptBelow, false);
                const int nTop0 = host.TopIndex();
                PumpFor(dMs);
                host.dlg.listRecorder.bRecordTicks = false;
                const std::string strSubject = "control.band" + std::to_string(nBand);
                Row("rhythm", strSubject, "nominal_ms", nPeriod);
                Row("rhythm", strSubject, "steps", host.TopIndex() - nTop0);
                RowIntervals(strSubject, host.dlg.listRecorder.ticks);
                Op(host, WM_LBUTTONUP, POINT{ rc.right + 40, 10 }, false);
                PumpFor(20);
            }
        }
        // The platform's timers at the same periods, and at 1 ms (its floor) and 10 ms.
        for (UINT nPeriod : { 250u, 125u, 83u, 50u, 25u, 10u, 1u })
        {
            const std::vector<double> ticks = PlainTimer(nPeriod, std::max(1500.0, 8.0 * nPeriod));
            const std::string strSubject = "timer." + std::to_string(nPeriod);
            Row("rhythm", strSubject, "nominal_ms", nPeriod);
            RowIntervals(strSubject, ticks);
        }
        // The drag list's own auto-scroll, for comparison: the real cursor held below the list.
        {
            Host host(kDragList, 1000);
            for (int nBand : { 0, 9 })
            {
                host.SetTopIndex(0);
                Op(host, WM_LBUTTONDOWN, host.Mid(nGestureFrom), false);
                Op(host, WM_MOUSEMOVE, host.Mid(nGestureFrom), false);
                const RECT rc = host.Client();
                const POINT ptBelow = { 30, rc.bottom + nBand * host.ItemHeight() + 1 };
                host.dlg.dragListScrollSteps.clear();
                Op(host, WM_MOUSEMOVE, ptBelow, false);
                PumpFor(2000);
                const std::string strSubject = "draglist.band" + std::to_string(nBand);
                Row("rhythm", strSubject, "steps", static_cast<double>(host.dlg.dragListScrollSteps.size()));
                RowIntervals(strSubject, host.dlg.dragListScrollSteps);
                Op(host, WM_LBUTTONUP, POINT{ rc.right + 40, 10 }, false);
                PumpFor(20);
            }
        }
    }
}

int main(int argc, char** argv)
{
    const std::string strWhat = argc > 1 ? argv[1] : "";
    if (strWhat != "drag" && strWhat != "growth" && strWhat != "rhythm")
    {
        std::fprintf(stderr, "usage: drag_bench drag|growth|rhythm\n");
        return 2;
    }
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_STANDARD_CLASSES };
    ::InitCommonControlsEx(&icc);
    g_nDragListMsg = ::RegisterWindowMessageA(DRAGLISTMSGSTRING);
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);

    const bool bPrecise = g_clock.Open();
    Row("clock", "thread_cpu", "schedstat", bPrecise ? 1 : 0);
    Row("clock", "thread_cpu", "overhead_us", g_clock.OverheadUs());

    const double dStart = NowUs();
    if (strWhat == "drag")
        BenchDrag();
    else if (strWhat == "growth")
        BenchGrowth();
    else
        BenchRhythm();
    Row("settle", "input", "unsettled", g_nUnsettled);
    Note("%s took %.1f s", strWhat.c_str(), (NowUs() - dStart) / 1e6);
    return 0;
}
