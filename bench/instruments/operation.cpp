#include "operation.h"
#include "../support/clock.h"
#include "../support/input.h"
#include "../support/pump.h"
#include "pixels.h"
#include <algorithm>
#include <vector>

namespace bench
{
    namespace
    {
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
    }

    OpResult Op(Host& host, UINT nMsg, POINT ptClient, bool bCapture)
    {
        POINT ptScreen = ptClient;
        ::ClientToScreen(host.hList, &ptScreen);
        const DWORD dwButton = nMsg == WM_LBUTTONDOWN ? MOUSEEVENTF_LEFTDOWN : nMsg == WM_LBUTTONUP ? MOUSEEVENTF_LEFTUP : 0;
        // Beyond the screen's edge the real cursor stops at the edge; the message still
        // carries the point.
        POINT ptCursor = ptScreen;
        ptCursor.x = std::max(0L, std::min(ptCursor.x, static_cast<LONG>(::GetSystemMetrics(SM_CXSCREEN) - 1)));
        ptCursor.y = std::max(0L, std::min(ptCursor.y, static_cast<LONG>(::GetSystemMetrics(SM_CYSCREEN) - 1)));
        MoveRealCursor(ptCursor, dwButton);
        Settle(host.hList, ptCursor);

        Snapshot before;
        if (bCapture)
            before = CaptureClient(host.dlg.m_hWnd);
        const CRecorder& list = host.dlg.listRecorder;
        const CRecorder& dialog = host.dlg.dialogRecorder;
        const int nPaint0 = list.nPaint, nErase0 = list.nErase, nDlgPaint0 = dialog.nPaint, nDlgErase0 = dialog.nErase;

        const WPARAM wParam = nMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON;
        CThreadClock& clock = CpuClock();
        const double dCpu0 = clock.Read();
        const double dWall0 = NowUs();
        ::SendMessageA(host.hList, nMsg, wParam, MAKELPARAM(ptClient.x, ptClient.y));
        Pump();
        const double dWall1 = NowUs();
        const double dCpu1 = clock.Read();

        OpResult result;
        result.wallUs = dWall1 - dWall0;
        result.cpuUs = clock.Between(dCpu0, dCpu1);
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
}
