// Helpers for tests that drive real windows: pumping the queue, sending mouse input at client
// coordinates, reading a list box back, and recording what reaches a window's previous procedure.
#pragma once
#include <windows.h>
#include <tchar.h>
#include <functional>
#include <string>
#include <vector>

namespace testing_support
{
    // Text as the build's TCHAR has it: 8-bit in the ANSI build, UTF-16 in the Unicode build.
    typedef std::basic_string<TCHAR> tstring;

    // Dispatches every waiting message once, then keeps pumping for dwMilliseconds.
    void PumpMessages(DWORD dwMilliseconds = 0);

    // Pumps until pred() holds or dwTimeout ms have passed; returns pred().
    bool PumpUntil(const std::function<bool()>& pred, DWORD dwTimeout);

    // Sends a mouse message (WM_LBUTTONDOWN, WM_MOUSEMOVE, ...) with the key flags at a client point.
    LRESULT SendMouse(HWND hWnd, UINT nMsg, UINT nFlags, POINT pt);
    // The same to hList at a client point of hOf (another list, say), then pumps the queue.
    void SendMouseAt(HWND hList, UINT nMsg, UINT nFlags, HWND hOf, POINT pt);
    // Presses item nIndex of hList and moves just past the drag rectangle, pumping after each.
    void PressAndLeaveDragRect(HWND hList, int nIndex);

    // Real input, as the X server delivers it under Wine: the pointer moved to a client point of
    // hWnd (absolute, aimed at the pixel), or a button event (MOUSEEVENTF_LEFTDOWN, ...) where the
    // pointer is. Each pumps the queue for dwPumpMs afterwards.
    void RealPointerTo(HWND hWnd, POINT ptClient, DWORD dwPumpMs);
    void RealButton(DWORD dwFlags, DWORD dwPumpMs);
    // The real pointer moved to a client point of hWnd, and waited for: the X server can report a
    // warped pointer's previous point late, and a button pressed then lands there. The pointer
    // counts as there once the system's cursor has stood at the point for three reads in a row.
    void PointerSettledAt(HWND hWnd, POINT ptClient);
    // Which key of an Alt combination the hand lets go first: the key (Alt is held until it is
    // up), or Alt, as fast typists and `xdotool key alt+Down` do.
    enum class Release { KeyFirst, AltFirst };
    // One key stroke as the keyboard makes it (the arrows, Home, End, Page Up and Page Down as
    // extended keys), with Alt held when bAlt; pumps the queue for 30 ms afterwards.
    void RealKey(WORD wVk, bool bAlt = false, Release release = Release::KeyFirst);

    // The list box's item rectangle (client coordinates); asserts the index names an item.
    RECT ItemRect(HWND hList, int nIndex);
    // A point well inside item nIndex (a few pixels below its top edge, near the left).
    POINT PointInItem(HWND hList, int nIndex);

    struct ListItem
    {
        tstring text;
        DWORD_PTR data;
        bool operator==(const ListItem& other) const { return text == other.text && data == other.data; }
    };
    std::vector<ListItem> ReadList(HWND hList);
    std::vector<tstring> ReadTexts(HWND hList);
    tstring WindowText(HWND hWnd);

    // Subclasses a window and records every message that reaches it, before handing it to the
    // window's procedure. Installed on a control before the C++ object attaches, it sees what
    // that object passes to default processing. Optionally a filter may answer a message
    // itself (return true and set the result) instead of handing it on. It finds itself in an
    // in-process table (window_table.h) and keeps a Unicode window Unicode. One recorder per
    // window.
    class MessageRecorder
    {
    public:
        typedef std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> Filter;

        MessageRecorder() = default;
        ~MessageRecorder();
        MessageRecorder(const MessageRecorder&) = delete;
        MessageRecorder& operator=(const MessageRecorder&) = delete;

        void Install(HWND hWnd);
        void Remove();
        void Clear() { messages.clear(); }
        int Count(UINT nMsg) const;
        int Count(UINT nMsg, WPARAM wParam) const;

        Filter filter;
        std::vector<MSG> messages;

    private:
        static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
        HWND m_hWnd = NULL;
        WNDPROC m_pfnOld = NULL;
        BOOL m_bUnicode = FALSE;
    };
}

namespace testing_support
{
    // The client area of a window as it stands on the screen, one COLORREF a pixel, row by row.
    struct Snapshot
    {
        int width = 0;
        int height = 0;
        std::vector<COLORREF> pixels;

        COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
        // The rows in which every pixel from x0 to x1 (exclusive) has the colour.
        std::vector<int> RowsOf(COLORREF cr, int x0, int x1) const;
        // How many pixels differ from another snapshot of the same size.
        int Differences(const Snapshot& other) const;
    };
    Snapshot CaptureClient(HWND hWnd);
}
