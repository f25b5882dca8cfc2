// Reading back what is on the screen: shared by the tests and the benchmarks.
#pragma once
#include <windows.h>
#include <vector>

namespace testing_support
{
    // The pixels of a rectangle of a device context, row by row from the top, as 0x00RRGGBB.
    std::vector<DWORD> CapturePixels(HDC hdcSource, int x, int y, int cx, int cy);

    // The client area of a window as it stands on the screen; its size into width and height.
    std::vector<DWORD> CaptureClientPixels(HWND hWnd, int& width, int& height);
}
