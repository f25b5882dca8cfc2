/*
 * Carries out one measured mouse operation on a list and finds drop indicators in captured pixels.
 * Op places the real cursor, notes the recorders' counts, sends the message and pumps between the
 * meter's Begin and End, then returns the differences. The captures are separate from the timing:
 * FindMarker searches one capture for a colour, while FindInsertIcon compares two. Both use
 * ListInDialog to turn capture rows into rows of the list's client area.
 */
#include "operation.h"
#include "../support/clock.h"
#include "../support/input.h"
#include "../support/pump.h"
#include "pixels.h"
#include <algorithm>
#include <vector>

namespace bench
{
    int g_nCursorLate = 0;

    namespace
    {

        // A list's client rectangle in its dialog's client coordinates.
        RECT ListInDialog(HWND hDlg, HWND hList)
        {
            RECT rc;
            ::GetClientRect(hList, &rc);
            ::MapWindowPoints(hList, hDlg, reinterpret_cast<POINT*>(&rc), 2);
            return rc;
        }
    }

    Snapshot Capture(HWND hWnd)
    {
        Snapshot shot;
        shot.pixels = testing_support::CaptureClientPixels(hWnd, shot.width, shot.height);
        return shot;
    }

    // Compares the area both captures share, so a difference in size is not itself counted. The
    // right and bottom edges of rcPart are exclusive.
    void CountDifferences(const Snapshot& a, const Snapshot& b, const RECT& rcPart, int* pnAll, int* pnPart)
    {
        *pnAll = 0;
        *pnPart = 0;
        for (int y = 0; y < a.height && y < b.height; ++y)
        {
            for (int x = 0; x < a.width && x < b.width; ++x)
            {
                if (a.At(x, y) == b.At(x, y))
                    continue;
                ++*pnAll;
                if (x >= rcPart.left && x < rcPart.right && y >= rcPart.top && y < rcPart.bottom)
                    ++*pnPart;
            }
        }
    }

    Indicator FindMarker(const Snapshot& shot, HWND hDlg, HWND hList, DWORD dwColor)
    {
        Indicator found;
        const RECT rc = ListInDialog(hDlg, hList);
        const int nWidth = rc.right - rc.left;
        for (int y = std::max(0L, rc.top); y < rc.bottom && y < shot.height; ++y)
        {
            // Nine tenths is tested in whole numbers: in a list 200 pixels wide, 180 matching
            // pixels make a marker row and 179 do not.
            int nMarked = 0;
            for (int x = std::max(0L, rc.left); x < rc.right && x < shot.width; ++x)
                nMarked += shot.At(x, y) == dwColor;
            // A row of text never covers nine tenths of the width with its colour; the marker does.
            const bool bMarker = nMarked * 10 >= nWidth * 9;
            if (bMarker && !found.bFound)
            {
                found.bFound = true;
                found.nTop = y - rc.top;
            }
            // The height grows with each adjoining marker row, and the first other row after them
            // ends the search, so a later run of the colour is ignored.
            if (bMarker)
                found.nRows = y - rc.top - found.nTop + 1;
            else if (found.bFound)
                break;
        }
        return found;
    }

    // Looks left of the list's window edge, border excluded, but reports rows from the top of its
    // client area; nTop is therefore negative for an icon that starts higher.
    Indicator FindInsertIcon(const Snapshot& shot, const Snapshot& reference, HWND hDlg, HWND hList)
    {
        Indicator found;
        RECT rcWindow;
        ::GetWindowRect(hList, &rcWindow);
        ::MapWindowPoints(NULL, hDlg, reinterpret_cast<POINT*>(&rcWindow), 2);
        const RECT rc = ListInDialog(hDlg, hList);
        for (int y = 0; y < shot.height && y < reference.height; ++y)
        {
            bool bDiffers = false;
            for (int x = 0; x < rcWindow.left && x < shot.width && !bDiffers; ++x)
                bDiffers = shot.At(x, y) != reference.At(x, y);
            if (bDiffers && !found.bFound)
            {
                found.bFound = true;
                found.nTop = y - rc.top;
            }
            // There is no early exit, so the height spans the first to the last differing row,
            // gaps included: differences in rows 100 to 103 and in row 110 give 11.
            if (bDiffers)
                found.nRows = y - rc.top - found.nTop + 1;
        }
        return found;
    }

    void PlaceRealCursor(HWND hList, POINT ptClient, DWORD dwButton)
    {
        POINT ptScreen = ptClient;
        ::ClientToScreen(hList, &ptScreen);
        // Beyond the screen's edge the real cursor stops at the edge; the message still
        // carries the point.
        ptScreen.x = std::max(0L, std::min(ptScreen.x, static_cast<LONG>(::GetSystemMetrics(SM_CXSCREEN) - 1)));
        ptScreen.y = std::max(0L, std::min(ptScreen.y, static_cast<LONG>(::GetSystemMetrics(SM_CYSCREEN) - 1)));
        MoveRealCursor(ptScreen, dwButton);
        Settle(hList, ptScreen);
        const double dStart = NowUs();
        double dSince = 0;
        for (;;)
        {
            POINT pt;
            ::GetCursorPos(&pt);
            const double dNow = NowUs();
            if (pt.x == ptScreen.x && pt.y == ptScreen.y)
            {
                // Zero means the cursor was not at the point on the last reading; otherwise this
                // is when it was first seen there.
                if (dSince == 0)
                    dSince = dNow;
                if (dNow - dSince >= dCursorStandsUs)
                {
                    // Takes off the mouse messages the placing caused, so that they are not pumped
                    // inside the timed part of Op.
                    DrainInput(hList);
                    return;
                }
            }
            else
            {
                // Leaving the point restarts the count: the cursor must stand there for
                // dCursorStandsUs without a break between readings.
                dSince = 0;
            }
            if (dNow - dStart > dCursorWaitUs)
            {
                // Giving up does not cancel the operation; Op still sends its message, and the
                // counter records that the cursor was late.
                ++g_nCursorLate;
                return;
            }
            ::Sleep(0);
            DrainInput(hList);
        }
    }

    OpResult Op(Host& host, UINT nMsg, POINT ptClient, HWND hList)
    {
        if (hList == NULL)
            hList = host.hList;
        // The real button goes down or up together with the cursor's move, to agree with the
        // message sent afterwards; other messages leave the button alone.
        const DWORD dwButton = nMsg == WM_LBUTTONDOWN ? MOUSEEVENTF_LEFTDOWN : nMsg == WM_LBUTTONUP ? MOUSEEVENTF_LEFTUP : 0;
        PlaceRealCursor(hList, ptClient, dwButton);

        const CRecorder& list = host.dlg.listRecorder;
        const CRecorder& dialog = host.dlg.dialogRecorder;
        // The recorders keep running totals, so the counts are noted after the cursor is placed;
        // painting during the placing is then left out.
        const int nPaint0 = list.nPaint, nErase0 = list.nErase, nDlgPaint0 = dialog.nPaint, nDlgErase0 = dialog.nErase;

        // A release carries no button flag, as the button is already up; a move is sent with the
        // left button held, as in a drag.
        const WPARAM wParam = nMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON;
        CMeter& meter = Meter();
        meter.Begin();
        ::SendMessageA(hList, nMsg, wParam, MAKELPARAM(ptClient.x, ptClient.y));
        // Pumping before End brings painting that the message left in the queue into both the cost
        // and the paint counts.
        Pump();
        OpResult result;
        result.cost = meter.End();
        result.nPaint = list.nPaint - nPaint0;
        result.nErase = list.nErase - nErase0;
        result.nDialogPaint = dialog.nPaint - nDlgPaint0;
        result.nDialogErase = dialog.nErase - nDlgErase0;
        return result;
    }
}
