// The drop marker's pixel check, shared by the tests: the list as it stands on the screen against
// a fresh paint of the same list in the same state by the list box itself. Every pixel must be
// the same, except the marker's rows, which must hold the marker's colour.
#pragma once
#include "listhost.h"
#include "pixels.h"
#include <sstream>
#include <string>

namespace testing_support
{
    inline int ListDpi(HWND hList)
    {
        HDC hDC = ::GetDC(hList);
        const int nDpi = ::GetDeviceCaps(hDC, LOGPIXELSY);
        ::ReleaseDC(hList, hDC);
        return nDpi;
    }

    // Two pixels at 96 DPI, the same apparent thickness at any other.
    inline int MarkerThickness(int nDpi) { return ::MulDiv(2, nDpi, 96); }

    // Where a release drops, the marker is a solid line; where a release cancels (the pointer is
    // the "unavailable" one), it is dotted: squares as wide as the line is thick, one square apart,
    // counted from the list's left edge.
    enum class MarkerForm { Solid, Dotted };

    // The form that says what the drag's pointer says now.
    inline MarkerForm FormOfPointer()
    {
        return ::GetCursor() == ::LoadCursor(NULL, IDC_NO) ? MarkerForm::Dotted : MarkerForm::Solid;
    }

    // Whether a pixel of the marker's rows holds the marker's colour.
    inline bool IsMarkerPixel(MarkerForm form, int x, int nThickness)
    {
        return form == MarkerForm::Solid || (x / nThickness) % 2 == 0;
    }

    // The marker's rows for a drop position (-1: the end position), across the item's width and
    // clipped to the client area; empty if the position is out of view or names no place. An
    // item's marker covers its top rows; the end position's is centred on the last item's bottom
    // edge, and in an empty list it covers the top rows.
    inline RECT MarkerRectAt(HWND hList, int nDropIndex)
    {
        RECT rectMarker = { 0, 0, 0, 0 };
        RECT rectClient;
        ::GetClientRect(hList, &rectClient);
        const int t = MarkerThickness(ListDpi(hList));
        const int nCount = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0));
        RECT rectRows = { rectClient.left, rectClient.top, rectClient.right, rectClient.top + t };
        if (nDropIndex != -1 || nCount > 0)
        {
            const int nItem = nDropIndex == -1 ? nCount - 1 : nDropIndex;
            RECT rectItem;
            if (::SendMessageA(hList, LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rectItem)) == LB_ERR)
                return rectMarker;
            int nTop = rectItem.top;
            if (nDropIndex == -1)
            {
                if (rectItem.bottom >= rectClient.bottom)
                    return rectMarker;
                nTop = rectItem.bottom - t / 2;
            }
            else if (rectItem.top < 0 || rectItem.top >= rectClient.bottom)
            {
                return rectMarker;
            }
            rectRows = RECT{ rectItem.left, nTop, rectItem.right, nTop + t };
        }
        ::IntersectRect(&rectMarker, &rectRows, &rectClient);
        return rectMarker;
    }

    // Where the marker of the list's own drag must stand now; empty for none.
    inline RECT ExpectedMarker(HWND hList, const CInspectableListBox& list)
    {
        if (!list.Captured() || list.DragIndex() == -1 || list.DropIndex() == list.DragIndex())
            return RECT{ 0, 0, 0, 0 };
        return MarkerRectAt(hList, list.DropIndex());
    }

    // The list box's own paint of the client area into a bitmap (WM_PRINTCLIENT), with no marker:
    // the control draws the marker over its WM_PAINT only, so a fresh paint holds the marker too.
    inline Snapshot PrintedClient(HWND hList)
    {
        RECT rect;
        ::GetClientRect(hList, &rect);
        Snapshot snapshot;
        HDC hdcWindow = ::GetDC(hList);
        HDC hdcMem = ::CreateCompatibleDC(hdcWindow);
        HBITMAP hbm = ::CreateCompatibleBitmap(hdcWindow, rect.right, rect.bottom);
        HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
        ::SendMessage(hList, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdcMem), PRF_CLIENT | PRF_ERASEBKGND);
        snapshot.width = rect.right;
        snapshot.height = rect.bottom;
        for (DWORD dw : CapturePixels(hdcMem, 0, 0, rect.right, rect.bottom))
            snapshot.pixels.push_back(RGB((dw >> 16) & 0xFF, (dw >> 8) & 0xFF, dw & 0xFF));
        ::SelectObject(hdcMem, hOld);
        ::DeleteObject(hbm);
        ::DeleteDC(hdcMem);
        ::ReleaseDC(hList, hdcWindow);
        return snapshot;
    }

    // Compares the list as shown with a fresh paint, every pixel but those of rectMarker, which
    // must hold crMarker (in a dotted marker, its dots; its gaps are the fresh paint); then leaves
    // the list freshly painted. Returns what differs ("" if nothing); recorder is the one under
    // the control, which sees the list box's own WM_PAINT. strState names the drag in the
    // report; pFresh, if given, receives the fresh paint.
    inline std::string DifferencesFromFreshPaint(HWND hList, const RECT& rectMarker, const MessageRecorder& recorder,
                                                 COLORREF crMarker, const std::string& strState,
                                                 Snapshot* pFresh = nullptr, MarkerForm form = MarkerForm::Solid)
    {
        const int nThickness = MarkerThickness(ListDpi(hList));
        const Snapshot shown = CaptureClient(hList);

        // No pumping from here on: no timer tick may change the state in between.
        const int nPaints = recorder.Count(WM_PAINT);
        ::InvalidateRect(hList, NULL, TRUE);
        ::UpdateWindow(hList);
        if (recorder.Count(WM_PAINT) == nPaints)
            return "the reference is no paint by the list box; ";
        const Snapshot fresh = CaptureClient(hList);
        if (pFresh != nullptr)
            *pFresh = fresh;
        if (shown.Differences(fresh) < 0)
            return "the list changed its size; ";
        // Between a dotted marker's dots the list's own paint shows: the printed one, which is
        // the fresh paint everywhere the fresh paint has no marker.
        const bool bDotted = form == MarkerForm::Dotted && !::IsRectEmpty(&rectMarker);
        const Snapshot printed = bDotted ? PrintedClient(hList) : Snapshot();
        if (bDotted)
        {
            if (printed.Differences(fresh) < 0)
                return "the printed list has another size; ";
            for (int y = 0; y < fresh.height; ++y)
            {
                for (int x = 0; x < fresh.width; ++x)
                {
                    const POINT pt = { x, y };
                    if (!::PtInRect(&rectMarker, pt) && printed.At(x, y) != fresh.At(x, y))
                        return "the list box prints itself otherwise than it paints; ";
                }
            }
        }

        std::ostringstream why;
        int nBad = 0;
        for (int y = 0; y < shown.height; ++y)
        {
            int nRowBad = 0;
            std::ostringstream first;
            for (int x = 0; x < shown.width; ++x)
            {
                const POINT pt = { x, y };
                const bool bMarker = ::PtInRect(&rectMarker, pt) != FALSE && IsMarkerPixel(form, x, nThickness);
                const COLORREF crWant = bMarker ? crMarker : bDotted && ::PtInRect(&rectMarker, pt) ? printed.At(x, y)
                                                                                                : fresh.At(x, y);
                if (shown.At(x, y) != crWant && nRowBad++ == 0)
                {
                    first << std::hex << "the first at x " << std::dec << x << ": 0x" << std::hex
                          << shown.At(x, y) << " shown, 0x" << crWant
                          << (bMarker ? " (the marker)" : " (the list's own paint)");
                }
            }
            if (nRowBad != 0 && nBad++ < 6)
                why << "\n  row " << y << ": " << nRowBad << " pixels differ, " << first.str();
        }
        if (nBad == 0)
            return std::string();
        std::ostringstream os;
        os << nBad << " rows differ from a fresh paint; ";
        if (::IsRectEmpty(&rectMarker))
            os << "no marker expected";
        else
            os << (form == MarkerForm::Dotted ? "dotted" : "solid") << " marker expected at rows " << rectMarker.top
               << ".." << rectMarker.bottom - 1;
        os << " (" << strState << ")" << why.str() << "\n; ";
        return os.str();
    }

    // The same for the list's own drag: the marker where its state says, in the form given.
    inline std::string DifferencesFromFreshPaint(HWND hList, const CInspectableListBox& list,
                                                 const MessageRecorder& recorder, COLORREF crMarker,
                                                 MarkerForm form)
    {
        std::ostringstream state;
        state << "drop " << list.DropIndex() << ", drag " << list.DragIndex();
        return DifferencesFromFreshPaint(hList, ExpectedMarker(hList, list), recorder, crMarker, state.str(), nullptr,
                                         form);
    }
}
