#include "naive_list.h"
#include "list_ops.h"
#include "window_table.h"   // tests/support, with the pixel capture

namespace bench
{
    namespace
    {
        // Found in-process, as the recorder finds itself.
        testing_support::WindowTable<CNaiveList> g_naiveLists;
    }

    void CNaiveList::Attach(HWND hWnd, bool bOnChange)
    {
        m_hWnd = hWnd;
        m_bOnChange = bOnChange;
        g_naiveLists.Add(hWnd, this);
        m_pfnOld = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }

    LRESULT CALLBACK CNaiveList::Proc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        return g_naiveLists.Find(hWnd)->Handle(nMsg, wParam, lParam);
    }

    LRESULT CNaiveList::Default(UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        return ::CallWindowProcA(m_pfnOld, m_hWnd, nMsg, wParam, lParam);
    }

    int CNaiveList::ItemAt(POINT pt, bool* pbInClient) const
    {
        return ItemAtPoint(m_hWnd, pt, pbInClient);
    }

    LRESULT CNaiveList::Handle(UINT nMsg, WPARAM wParam, LPARAM lParam)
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
                const int nWas = m_nDrop;
                if (bIn)
                    m_nDrop = nItem;
                // Every move (or every change of the position): the whole list again.
                if (!m_bOnChange || m_nDrop != nWas)
                {
                    ::InvalidateRect(m_hWnd, NULL, TRUE);
                    ::UpdateWindow(m_hWnd);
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
            g_naiveLists.Remove(m_hWnd);
            return ::CallWindowProcA(m_pfnOld, m_hWnd, nMsg, wParam, lParam);
        default:
            return Default(nMsg, wParam, lParam);
        }
    }

    void CNaiveList::PaintMarker()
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
            // One row below the item's top, to keep the upper half of the two-pixel line inside
            // the item.
            ptFrom = POINT{ rcItem.left, rcItem.top + 1 };
            ptTo = POINT{ rcItem.right - 1, rcItem.top + 1 };
        }
        // The test undoes that one-row shift: for an item top at 32 the line is at 33 and row 32
        // is tested. The end position is tested as it is, so no marker appears when the last item
        // ends exactly at the client's bottom.
        if (!::PtInRect(&rcClient, POINT{ ptFrom.x, ptFrom.y - (m_nDrop == -1 ? 0 : 1) }))
            return;
        // GetDC rather than BeginPaint, because the list box has already validated the update
        // region.
        HDC hdc = ::GetDC(m_hWnd);
        HPEN hPen = ::CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
        // The old pen is kept to be put back, since a pen must not be deleted while selected.
        HGDIOBJ hOld = ::SelectObject(hdc, hPen);
        ::MoveToEx(hdc, ptFrom.x, ptFrom.y, NULL);
        ::LineTo(hdc, ptTo.x, ptTo.y);
        ::SelectObject(hdc, hOld);
        ::DeleteObject(hPen);
        ::ReleaseDC(m_hWnd, hdc);
    }
}
