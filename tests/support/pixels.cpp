/*
 * Copies a rectangle of a device context into a 32-bit DIB section and returns its pixels as a
 * plain vector. The window call sizes the rectangle from the client area and borrows the window's
 * own DC for it.
 */
#include "pixels.h"

namespace testing_support
{
    std::vector<DWORD> CapturePixels(HDC hdcSource, int x, int y, int cx, int cy)
    {
        std::vector<DWORD> pixels;
        if (cx <= 0 || cy <= 0)
            return pixels;

        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;   // top-down
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = NULL;
        HDC hdcMem = ::CreateCompatibleDC(hdcSource);
        HBITMAP hbm = ::CreateDIBSection(hdcSource, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
        if (hdcMem != NULL && hbm != NULL)
        {
            HGDIOBJ hOld = ::SelectObject(hdcMem, hbm);
            ::BitBlt(hdcMem, 0, 0, cx, cy, hdcSource, x, y, SRCCOPY);
            ::GdiFlush();
            const DWORD* pPixels = static_cast<const DWORD*>(pBits);
            // At 32 bits a pixel the rows have no padding, so the bits are one run: 3 by 2 gives 6
            // DWORDs.
            pixels.assign(pPixels, pPixels + static_cast<size_t>(cx) * static_cast<size_t>(cy));
            // The high byte of a BI_RGB pixel carries no colour; cleared, equal colours compare
            // equal.
            for (DWORD& dw : pixels)
                dw &= 0xFFFFFF;
            ::SelectObject(hdcMem, hOld);
        }
        if (hbm != NULL)
            ::DeleteObject(hbm);
        if (hdcMem != NULL)
            ::DeleteDC(hdcMem);
        return pixels;
    }

    std::vector<DWORD> CaptureClientPixels(HWND hWnd, int& width, int& height)
    {
        RECT rect;
        ::GetClientRect(hWnd, &rect);
        // A client rectangle starts at 0,0, so right and bottom are the size.
        width = rect.right;
        height = rect.bottom;
        HDC hdcWindow = ::GetDC(hWnd);
        std::vector<DWORD> pixels = CapturePixels(hdcWindow, 0, 0, width, height);
        ::ReleaseDC(hWnd, hdcWindow);
        return pixels;
    }
}
