// Start-up to the first paint on screen: launches each program given, by turns (the order
// turning every round), and times it from CreateProcess to
//   visible  a top-level dialog "Marlowick" of that process exists and is visible
//   painted  the screen shows it painted: the list's client area white with the items' text
//            in it, and the label below the list with its text (read back from the screen)
// then closes it (WM_CLOSE) and times its exit from that close.
//
//   startup_bench ROUNDS LABEL PATH [LABEL PATH ...]
//
// Output lines: "row <TAB> startup <TAB> label <TAB> metric <TAB> value".
#include "pixels.h"
#include "benchclock.h"
#include "support/output.h"
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    double NowMs() { return bench::NowUs() / 1000; }

    struct FindData
    {
        DWORD dwProcessId;
        HWND hWnd;
    };

    BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
    {
        FindData* pData = reinterpret_cast<FindData*>(lParam);
        DWORD dwPid = 0;
        ::GetWindowThreadProcessId(hWnd, &dwPid);
        if (dwPid != pData->dwProcessId)
            return TRUE;
        char szClass[16] = "", szTitle[32] = "";
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        ::GetWindowTextA(hWnd, szTitle, sizeof(szTitle));
        if (lstrcmpA(szClass, "#32770") == 0 && lstrcmpA(szTitle, "Marlowick") == 0)
        {
            pData->hWnd = hWnd;
            return FALSE;
        }
        return TRUE;
    }

    // Counts white and dark pixels of a screen rectangle.
    void ReadScreen(const RECT& rc, int* pnWhite, int* pnDark)
    {
        *pnWhite = 0;
        *pnDark = 0;
        const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
        if (cx <= 0 || cy <= 0)
            return;
        HDC hdcScreen = ::GetDC(NULL);
        for (DWORD dw : testing_support::CapturePixels(hdcScreen, rc.left, rc.top, cx, cy))
        {
            if (dw == 0xFFFFFF)
                ++*pnWhite;
            else if (((dw >> 16) & 0xFF) < 96 && ((dw >> 8) & 0xFF) < 96 && (dw & 0xFF) < 96)
                ++*pnDark;
        }
        ::ReleaseDC(NULL, hdcScreen);
    }

    RECT ScreenRectOf(HWND hWnd, bool bClient)
    {
        RECT rc;
        if (bClient)
        {
            ::GetClientRect(hWnd, &rc);
            ::MapWindowPoints(hWnd, NULL, reinterpret_cast<POINT*>(&rc), 2);
        }
        else
        {
            ::GetWindowRect(hWnd, &rc);
        }
        return rc;
    }

    struct Launch
    {
        bool ok = false;
        double visible = 0, painted = 0, exited = 0;   // exited: from the close
        // How often each wait looked: the visible wait sleeps 1 ms between looks, the painted
        // wait reads the screen back again at once.
        int nVisibleLooks = 0, nPaintedLooks = 0;
    };

    Launch Run(const std::string& strPath)
    {
        Launch launch;
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        std::string strCommand = "\"" + strPath + "\"";
        const double dStart = NowMs();
        if (!::CreateProcessA(strPath.c_str(), &strCommand[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        {
            std::fprintf(stderr, "startup_bench: cannot start %s (%lu)\n", strPath.c_str(), ::GetLastError());
            return launch;
        }
        HWND hDlg = NULL;
        while (NowMs() - dStart < 20000)
        {
            FindData data = { pi.dwProcessId, NULL };
            ++launch.nVisibleLooks;
            ::EnumWindows(&FindDialog, reinterpret_cast<LPARAM>(&data));
            if (data.hWnd != NULL && ::IsWindowVisible(data.hWnd))
            {
                hDlg = data.hWnd;
                launch.visible = NowMs() - dStart;
                break;
            }
            ::Sleep(1);
        }
        if (hDlg != NULL)
        {
            HWND hList = ::GetDlgItem(hDlg, 1000);
            HWND hLabel = ::GetDlgItem(hDlg, 1001);
            while (NowMs() - dStart < 20000)
            {
                ++launch.nPaintedLooks;
                const RECT rcList = ScreenRectOf(hList, true);
                const RECT rcLabel = ScreenRectOf(hLabel, false);
                int nWhite = 0, nDark = 0, nLabelWhite = 0, nLabelDark = 0;
                ReadScreen(rcList, &nWhite, &nDark);
                ReadScreen(rcLabel, &nLabelWhite, &nLabelDark);
                const int nArea = (rcList.right - rcList.left) * (rcList.bottom - rcList.top);
                if (nArea > 0 && nWhite > nArea / 2 && nDark > 200 && nLabelDark > 10)
                {
                    launch.painted = NowMs() - dStart;
                    break;
                }
            }
        }
        const double dClose = NowMs();
        if (hDlg != NULL)
            ::PostMessageA(hDlg, WM_CLOSE, 0, 0);
        const bool bExited = ::WaitForSingleObject(pi.hProcess, 20000) == WAIT_OBJECT_0;
        if (!bExited)
            ::TerminateProcess(pi.hProcess, 1);
        launch.exited = NowMs() - dClose;
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        launch.ok = hDlg != NULL && launch.painted > 0 && bExited;
        return launch;
    }

}

int main(int argc, char** argv)
{
    if (argc < 4 || (argc - 2) % 2 != 0)
    {
        std::fprintf(stderr, "usage: startup_bench ROUNDS LABEL PATH [LABEL PATH ...]\n");
        return 2;
    }
    const int nRounds = std::atoi(argv[1]);
    std::vector<std::string> labels, paths;
    for (int i = 2; i + 1 < argc; i += 2)
    {
        labels.push_back(argv[i]);
        paths.push_back(argv[i + 1]);
    }
    const size_t nPrograms = labels.size();
    std::vector<std::vector<Launch>> results(nPrograms);
    // painted[i] / painted[j] within each round where both launched: a change of the machine's
    // load from round to round falls on both.
    std::vector<std::vector<std::vector<double>>> ratios(nPrograms, std::vector<std::vector<double>>(nPrograms));
    int nFailed = 0;
    // Two warm-up launches each, then the rounds; the order turns every round.
    for (int nRound = -2; nRound < nRounds; ++nRound)
    {
        std::vector<double> painted(nPrograms, 0);
        for (size_t k = 0; k < nPrograms; ++k)
        {
            const size_t i = (static_cast<size_t>(nRound + 2) + k) % nPrograms;
            const Launch launch = Run(paths[i]);
            if (!launch.ok)
            {
                ++nFailed;
                continue;
            }
            if (nRound >= 0)
                results[i].push_back(launch);
            painted[i] = launch.painted;
        }
        for (size_t i = 0; i < nPrograms && nRound >= 0; ++i)
        {
            for (size_t j = 0; j < nPrograms; ++j)
            {
                if (i != j && painted[i] > 0 && painted[j] > 0)
                    ratios[i][j].push_back(painted[i] / painted[j]);
            }
        }
    }
    for (size_t i = 0; i < nPrograms; ++i)
    {
        std::vector<double> visible, painted, exited, visibleEvery, paintedEvery;
        for (const Launch& l : results[i])
        {
            visible.push_back(l.visible);
            painted.push_back(l.painted);
            exited.push_back(l.exited);
            if (l.nVisibleLooks > 0)
                visibleEvery.push_back(l.visible / l.nVisibleLooks);
            if (l.nPaintedLooks > 0)
                paintedEvery.push_back((l.painted - l.visible) / l.nPaintedLooks);
        }
        bench::RowSample("startup", labels[i], "visible_look_every_ms", visibleEvery);
        bench::RowSample("startup", labels[i], "painted_look_every_ms", paintedEvery);
        bench::Row("startup", labels[i], "launches", static_cast<double>(results[i].size()));
        bench::RowSample("startup", labels[i], "visible_ms", visible);
        bench::RowSample("startup", labels[i], "painted_ms", painted);
        bench::RowSample("startup", labels[i], "exited_ms", exited);
        for (size_t j = 0; j < nPrograms; ++j)
        {
            if (j != i)
                bench::RowRounds("startup_ratio", labels[i] + "/" + labels[j], "painted", ratios[i][j]);
        }
    }
    bench::Row("startup", "all", "failed", nFailed);
    return nFailed == 0 ? 0 : 1;
}
