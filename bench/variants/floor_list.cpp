#include "floor_list.h"
#include "list_ops.h"
#include "window_table.h"   // tests/support, with the pixel capture
#include <string>

namespace bench
{
    namespace
    {
        testing_support::WindowTable<CFloorList> g_floorLists;
        // The marker's thickness at 96 DPI, as the control's and the naive list's.
        const int nMarkerRows = 2;
    }

    void CFloorList::Attach(HWND hWnd)
    {
        m_hWnd = hWnd;
        g_floorLists.Add(hWnd, this);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        m_nWidth = rc.right;
        // Made once: the floor pays nothing per gesture for its tools.
        HDC hdc = ::GetDC(hWnd);
        m_hdcSave = ::CreateCompatibleDC(hdc);
        m_hbmSave = ::CreateCompatibleBitmap(hdc, m_nWidth, nMarkerRows);
        ::ReleaseDC(hWnd, hdc);
        m_hbmOld = ::SelectObject(m_hdcSave, m_hbmSave);
        m_hbrMarker = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOWTEXT));
        m_pfnOld = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }

    LRESULT CALLBACK CFloorList::Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        return g_floorLists.Find(hWnd)->Handle(nMsg, wParam, lParam);
    }

    LRESULT CFloorList::Default(UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        return ::CallWindowProcA(m_pfnOld, m_hWnd, nMsg, wParam, lParam);
    }

    int CFloorList::ItemAt(POINT pt, bool* pbInClient) const
    {
        return ItemAtPoint(m_hWnd, pt, pbInClient);
    }

    int CFloorList::MarkerTop(int nDrop) const
    {
        RECT rcItem;
        if (nDrop == -1)
        {
            const int nLast = static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)) - 1;
            ::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nLast), reinterpret_cast<LPARAM>(&rcItem));
            return rcItem.bottom - 1;
        }
        ::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nDrop), reinterpret_cast<LPARAM>(&rcItem));
        return rcItem.top;
    }

    void CFloorList::RestoreMarker(HDC hdc)
    {
        if (!m_bSaved)
            return;
        ::BitBlt(hdc, 0, m_nSavedTop, m_nWidth, nMarkerRows, m_hdcSave, 0, 0, SRCCOPY);
        m_bSaved = false;
    }

    void CFloorList::MoveMarker(int nDrop)
    {
        HDC hdc = ::GetDC(m_hWnd);
        RestoreMarker(hdc);
        if (nDrop != m_nDrag)
        {
            m_nSavedTop = MarkerTop(nDrop);
            ::BitBlt(m_hdcSave, 0, 0, m_nWidth, nMarkerRows, hdc, 0, m_nSavedTop, SRCCOPY);
            m_bSaved = true;
            const RECT rcMarker = { 0, m_nSavedTop, m_nWidth, m_nSavedTop + nMarkerRows };
            ::FillRect(hdc, &rcMarker, m_hbrMarker);
        }
        ::ReleaseDC(m_hWnd, hdc);
    }

    void CFloorList::Drop(int nFrom, int nTo)
    {
        const int nLength = static_cast<int>(::SendMessageA(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nFrom), 0));
        if (nLength < 0)
            return;
        std::string strText(static_cast<size_t>(nLength) + 1, '\0');
        ::SendMessageA(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nFrom), reinterpret_cast<LPARAM>(&strText[0]));
        const LRESULT lData = ::SendMessageA(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nFrom), 0);

        // Hidden by its style alone: the list box paints nothing meanwhile, and showing it again
        // owes no frame (WM_SETREDRAW TRUE would redraw the scroll bar).
        const LONG_PTR lStyle = ::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
        ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, lStyle & ~static_cast<LONG_PTR>(WS_VISIBLE));
        const int nAt = nTo == -1 ? static_cast<int>(::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0)) : nTo;
        int nNew = static_cast<int>(::SendMessageA(m_hWnd, LB_INSERTSTRING, static_cast<WPARAM>(nAt),
                                                   reinterpret_cast<LPARAM>(strText.c_str())));
        if (nNew >= 0)
        {
            ::SendMessageA(m_hWnd, LB_SETITEMDATA, static_cast<WPARAM>(nNew), lData);
            const int nOld = nNew <= nFrom ? nFrom + 1 : nFrom;
            ::SendMessageA(m_hWnd, LB_DELETESTRING, static_cast<WPARAM>(nOld), 0);
            if (nOld < nNew)
                --nNew;
            ::SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nNew), 0);
        }
        ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, lStyle);
        ::RedrawWindow(m_hWnd, NULL, NULL, RDW_VALIDATE | RDW_NOFRAME | RDW_NOCHILDREN);

        // The rows between the two places, the marker's among them, as a fresh paint has them.
        RECT rcFrom, rcTo, rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        ::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nFrom), reinterpret_cast<LPARAM>(&rcFrom));
        ::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(nNew >= 0 ? nNew : nFrom), reinterpret_cast<LPARAM>(&rcTo));
        const int nTop = rcFrom.top < rcTo.top ? rcFrom.top : rcTo.top;
        int nBottom = rcFrom.bottom > rcTo.bottom ? rcFrom.bottom : rcTo.bottom;
        if (m_bSaved && m_nSavedTop + nMarkerRows > nBottom)
            nBottom = m_nSavedTop + nMarkerRows;
        HDC hdc = ::GetDC(m_hWnd);
        if (m_bSaved && (m_nSavedTop < nTop || m_nSavedTop + nMarkerRows > nBottom))
            RestoreMarker(hdc);
        m_bSaved = false;
        ::IntersectClipRect(hdc, rcClient.left, nTop, rcClient.right, nBottom);
        ::SendMessageA(m_hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT);
        ::ReleaseDC(m_hWnd, hdc);
    }

    LRESULT CFloorList::Handle(UINT nMsg, WPARAM wParam, LPARAM lParam)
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
            m_bSaved = false;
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
                if (bIn && nItem != m_nDrop)
                {
                    m_nDrop = nItem;
                    MoveMarker(nItem);
                }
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
                if (::PtInRect(&rc, pt) && m_nDrop != m_nDrag)
                {
                    Drop(m_nDrag, m_nDrop);
                }
                else
                {
                    HDC hdc = ::GetDC(m_hWnd);
                    RestoreMarker(hdc);
                    ::ReleaseDC(m_hWnd, hdc);
                }
                if (::PtInRect(&rc, pt))
                    NotifySelChange(m_hWnd);
            }
            return 0;
        case WM_CAPTURECHANGED:
            if (m_bDragging && reinterpret_cast<HWND>(lParam) != m_hWnd)
            {
                m_bDragging = false;
                m_bSaved = false;
                ::InvalidateRect(m_hWnd, NULL, TRUE);
            }
            return Default(nMsg, wParam, lParam);
        case WM_NCDESTROY:
            ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOld));
            g_floorLists.Remove(m_hWnd);
            ::SelectObject(m_hdcSave, m_hbmOld);
            ::DeleteDC(m_hdcSave);
            ::DeleteObject(m_hbmSave);
            ::DeleteObject(m_hbrMarker);
            return ::CallWindowProcA(m_pfnOld, m_hWnd, nMsg, wParam, lParam);
        default:
            return Default(nMsg, wParam, lParam);
        }
    }
}
