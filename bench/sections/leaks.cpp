// What 10,000 gestures leave behind on the control: GDI objects, USER objects, kernel handles
// and memory counted (bench/instruments/handles.h) after a warm-up and then every 1,000 gestures.
// The gestures take turns: a drop inside the list, a release outside it, Esc, the right button,
// an auto-scroll carry and a drop back inside, a give to the partner list (and, the next time,
// back). They are sent as messages with the point (the control reads the message's point), so
// that ten thousand take seconds and not minutes.
#include "sections.h"
#include "../instruments/handles.h"
#include "../support/clock.h"
#include "../support/output.h"
#include "../support/pump.h"
#include "../variants/host.h"
#include "resource.h"
#include <string>

namespace bench
{
    namespace
    {
        const int nGestures = 10000;
        const int nWarmUp = 100;
        const int nCheckEvery = 1000;
        const int nKinds = 6;
        const char* const kindNames[nKinds] = { "drop", "release_outside", "escape", "right_button", "autoscroll", "give" };

        void Send(HWND hList, UINT nMsg, WPARAM wParam, POINT pt)
        {
            ::SendMessageA(hList, nMsg, wParam, MAKELPARAM(pt.x, pt.y));
            Pump();
        }

        POINT Into(const Host& from, const Host& to, POINT ptInTo)
        {
            ::MapWindowPoints(to.hList, from.hList, &ptInTo, 1);
            return ptInTo;
        }

        // One gesture of a kind from list a (b its partner); true if it moved an item as it
        // should (the drops and the gives) or left the items as they were (the cancels).
        bool Gesture(int nKind, Host& a, Host& b)
        {
            const HWND hList = a.hList;
            const int nCountA = a.Count(), nCountB = b.Count();
            const LRESULT lData = ::SendMessageA(hList, LB_GETITEMDATA, nGestureFrom, 0);
            Send(hList, WM_LBUTTONDOWN, MK_LBUTTON, a.Mid(nGestureFrom));
            Send(hList, WM_MOUSEMOVE, MK_LBUTTON, a.Start(nGestureFrom));
            Send(hList, WM_MOUSEMOVE, MK_LBUTTON, a.Top(nGestureTo));
            switch (nKind)
            {
            case 0:
                Send(hList, WM_LBUTTONUP, 0, a.Mid(nGestureTo));
                return ::SendMessageA(hList, LB_GETITEMDATA, nGestureTo - 1, 0) == lData;
            case 1:
                Send(hList, WM_LBUTTONUP, 0, POINT{ a.Client().right + 40, 10 });
                break;
            case 2:
                ::SendMessageA(hList, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
                ::SendMessageA(hList, WM_KEYUP, VK_ESCAPE, static_cast<LPARAM>(0xC0010001u));
                Send(hList, WM_LBUTTONUP, 0, a.Mid(nGestureTo));
                break;
            case 3:
                Send(hList, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, a.Mid(nGestureTo));
                Send(hList, WM_RBUTTONUP, MK_LBUTTON, a.Mid(nGestureTo));
                Send(hList, WM_LBUTTONUP, 0, a.Mid(nGestureTo));
                break;
            case 4:
            {
                Send(hList, WM_MOUSEMOVE, MK_LBUTTON, a.Below(2));
                for (int n = 0; n < 3; ++n)
                    Send(hList, WM_TIMER, IDT_SCROLL_DOWN, POINT{ 0, 0 });
                const int nTop = a.TopIndex();
                Send(hList, WM_MOUSEMOVE, MK_LBUTTON, a.Top(nTop + 5));
                Send(hList, WM_LBUTTONUP, 0, a.Mid(nTop + 5));
                // The list scrolled, and the drop kept every item.
                const bool bScrolled = nTop > 0 && a.Count() == nCountA;
                a.SetTopIndex(0);
                return bScrolled;
            }
            default:
                Send(hList, WM_MOUSEMOVE, MK_LBUTTON, Into(a, b, b.Top(nGestureTo)));
                Send(hList, WM_LBUTTONUP, 0, Into(a, b, b.Mid(nGestureTo)));
                return a.Count() == nCountA - 1 && b.Count() == nCountB + 1;
            }
            return a.Count() == nCountA && ::SendMessageA(hList, LB_GETITEMDATA, nGestureFrom, 0) == lData;
        }

        void RowHoldings(const std::string& strSubject, const Holdings& h)
        {
            Row("leaks", strSubject, "gdi", h.nGdi);
            Row("leaks", strSubject, "gdi_dc", h.nGdiDc);
            Row("leaks", strSubject, "gdi_pen", h.nGdiPen);
            Row("leaks", strSubject, "gdi_brush", h.nGdiBrush);
            Row("leaks", strSubject, "gdi_font", h.nGdiFont);
            Row("leaks", strSubject, "gdi_bitmap", h.nGdiBitmap);
            Row("leaks", strSubject, "gdi_region", h.nGdiRegion);
            Row("leaks", strSubject, "user", h.User());
            Row("leaks", strSubject, "user_windows", h.nUserWindows);
            Row("leaks", strSubject, "user_cursors", h.nUserCursors);
            Row("leaks", strSubject, "user_menus", h.nUserMenus);
            Row("leaks", strSubject, "kernel", h.nKernel);
            Row("leaks", strSubject, "private_kb", h.dPrivateKb);
            Row("leaks", strSubject, "working_kb", h.dWorkingKb);
        }
    }

    void BenchLeaks()
    {
        Host a(kControl, 50, 0);
        Host b(kControl, 50, 1);
        a.dlg.m_wndList.AddPartner(b.dlg.m_wndList);
        a.Activate();
        Row("method", "leaks", "gestures", nGestures);
        Row("method", "leaks", "warm_up", nWarmUp);
        Row("method", "leaks", "check_every", nCheckEvery);

        // The probe itself must hold nothing: two counts in a row agree.
        const Holdings first = CountHoldings();
        const Holdings second = CountHoldings();
        Row("leaks", "probe", "gdi_difference", second.nGdi - first.nGdi);
        Row("leaks", "probe", "user_difference", second.User() - first.User());
        Row("leaks", "probe", "kernel_difference", second.nKernel - first.nKernel);

        int nGives = 0;
        int done[nKinds] = {}, right[nKinds] = {};
        const double dStart = NowUs();
        for (int n = -nWarmUp; n < nGestures; ++n)
        {
            if (n >= 0 && n % nCheckEvery == 0)
                RowHoldings("at" + std::to_string(n), CountHoldings());
            const int nKind = (n + nWarmUp) % nKinds;
            // The gives go to the partner and back, so that both lists keep their length.
            const bool bBack = nKind == 5 && nGives++ % 2 == 1;
            const bool bRight = bBack ? Gesture(nKind, b, a) : Gesture(nKind, a, b);
            if (n >= 0)
            {
                ++done[nKind];
                right[nKind] += bRight;
            }
        }
        RowHoldings("at" + std::to_string(nGestures), CountHoldings());
        Row("leaks", "gestures", "seconds", (NowUs() - dStart) / 1e6);
        for (int k = 0; k < nKinds; ++k)
        {
            Row("leaks", kindNames[k], "done", done[k]);
            Row("leaks", kindNames[k], "as_expected", right[k]);
        }
    }
}
