// e2e_probe: looks at a running dialog of the built programs from another process, for
// tests/e2e/ and tools/screenshots, which drive the programs with real input through the X
// server. It changes nothing in the program: it only reads, one command a run, and prints
// key=value lines.
//
//   e2e_probe exists            exit code 0 if the dialog is open, 1 if not
//   e2e_probe state             the list's items in order, selection, top index, the label
//   e2e_probe geometry [i...]   dialog rectangle, list client area and item height on the screen,
//                               the screen rectangle of each item i, the close box's centre
//   e2e_probe lists ID...       each list box ID of the dialog: items, their data, selection,
//                               top index, client area on the screen, item height, as ID.key=...;
//                               for a list of several selections also the selected indexes, the
//                               caret and the anchor; then which window has the capture and the
//                               focus
//   e2e_probe controls ID...    each control ID of the dialog: its screen rectangle, its centre,
//                               its text, whether it is enabled
//   e2e_probe gui               which of the dialog's windows is active, has the focus, the capture
//   e2e_probe hit X Y           the dialog's WM_NCHITTEST answer for the screen point X,Y
// E2E_PROBE_TITLE and E2E_PROBE_LIST name another dialog (its caption) and list (its id).
// Windows are named "none", "list" (the list), "dialog", "ok", or by their control id.
//
// Only messages that Wine and Windows carry across processes are used: the wide forms of
// LB_GETTEXT and WM_GETTEXT (the buffer is copied back), and plain numbers. LB_GETITEMRECT
// would leave its RECT in this process's memory, so item rectangles are worked out here from
// the client area, the item height and the top index, as the list box lays them out.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    const int nListId = 1000;
    const int nLabelId = 1001;
    const UINT nTimeout = 5000;   // ms for one cross-process message

    bool Send(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
    {
        DWORD_PTR dwResult = 0;
        if (!SendMessageTimeoutW(hWnd, nMsg, wParam, lParam, SMTO_ABORTIFHUNG, nTimeout, &dwResult))
            return false;
        result = static_cast<LRESULT>(dwResult);
        return true;
    }

    std::string Utf8(const std::wstring& text)
    {
        if (text.empty())
            return std::string();
        const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                          NULL, 0, NULL, NULL);
        std::string out(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n,
                            NULL, NULL);
        return out;
    }

    bool ItemText(HWND hList, int nIndex, std::string& text)
    {
        LRESULT nLength = 0;
        if (!Send(hList, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0, nLength) || nLength < 0)
            return false;
        std::vector<WCHAR> buffer(static_cast<size_t>(nLength) + 1, L'\0');
        LRESULT nCopied = 0;
        if (!Send(hList, LB_GETTEXT, static_cast<WPARAM>(nIndex),
                  reinterpret_cast<LPARAM>(buffer.data()), nCopied) || nCopied < 0)
            return false;
        text = Utf8(std::wstring(buffer.data(), static_cast<size_t>(nCopied)));
        return true;
    }

    bool WindowText(HWND hWnd, std::string& text)
    {
        WCHAR buffer[512] = {};
        LRESULT nCopied = 0;
        if (!Send(hWnd, WM_GETTEXT, sizeof(buffer) / sizeof(buffer[0]),
                  reinterpret_cast<LPARAM>(buffer), nCopied) || nCopied < 0)
            return false;
        text = Utf8(std::wstring(buffer, static_cast<size_t>(nCopied)));
        return true;
    }

    int Fail(const char* what)
    {
        std::fprintf(stderr, "e2e_probe: %s\n", what);
        return 2;
    }

    int State(HWND hDlg, HWND hList)
    {
        LRESULT nCount = 0, nSel = 0, nTop = 0;
        if (!Send(hList, LB_GETCOUNT, 0, 0, nCount) || !Send(hList, LB_GETCURSEL, 0, 0, nSel) ||
            !Send(hList, LB_GETTOPINDEX, 0, 0, nTop))
            return Fail("the list does not answer");
        std::string items;
        for (int i = 0; i < static_cast<int>(nCount); ++i)
        {
            std::string text;
            if (!ItemText(hList, i, text))
                return Fail("cannot read an item");
            if (i > 0)
                items += ',';
            items += text;
        }
        std::string label;
        HWND hLabel = GetDlgItem(hDlg, nLabelId);
        if (hLabel == NULL || !WindowText(hLabel, label))
            return Fail("cannot read the label");
        std::printf("count=%d\n", static_cast<int>(nCount));
        std::printf("sel=%d\n", static_cast<int>(nSel));
        std::printf("top=%d\n", static_cast<int>(nTop));
        std::printf("label=%s\n", label.c_str());
        std::printf("items=%s\n", items.c_str());
        return 0;
    }

    int Geometry(HWND hDlg, HWND hList, int argc, char** argv)
    {
        RECT rectWindow, rectClient;
        POINT ptOrigin = {0, 0};
        if (!GetWindowRect(hDlg, &rectWindow) || !GetClientRect(hList, &rectClient) ||
            !ClientToScreen(hList, &ptOrigin))
            return Fail("cannot read the window rectangles");
        LRESULT nItemHeight = 0, nTop = 0, nCount = 0;
        if (!Send(hList, LB_GETITEMHEIGHT, 0, 0, nItemHeight) ||
            !Send(hList, LB_GETTOPINDEX, 0, 0, nTop) || !Send(hList, LB_GETCOUNT, 0, 0, nCount))
            return Fail("the list does not answer");

        std::printf("window=%ld %ld %ld %ld\n", rectWindow.left, rectWindow.top, rectWindow.right,
                    rectWindow.bottom);
        std::printf("client_origin=%ld %ld\n", ptOrigin.x, ptOrigin.y);
        std::printf("client_size=%ld %ld\n", rectClient.right, rectClient.bottom);
        std::printf("item_height=%d\n", static_cast<int>(nItemHeight));
        std::printf("top=%d\n", static_cast<int>(nTop));
        std::printf("count=%d\n", static_cast<int>(nCount));

        // The close box: the right end of the caption, inside the frame, one caption button wide.
        const int nFrameX = GetSystemMetrics(SM_CXFIXEDFRAME);
        const int nFrameY = GetSystemMetrics(SM_CYFIXEDFRAME);
        const int nButton = GetSystemMetrics(SM_CXSIZE);
        const int nCaption = GetSystemMetrics(SM_CYCAPTION);
        std::printf("close_box=%ld %ld\n", rectWindow.right - nFrameX - nButton / 2,
                    rectWindow.top + nFrameY + nCaption / 2);

        // Items stand one below the other from the top of the client area, the top index first.
        for (int i = 2; i < argc; ++i)
        {
            const int nIndex = std::atoi(argv[i]);
            const long nTopY = ptOrigin.y + (nIndex - static_cast<long>(nTop)) * static_cast<long>(nItemHeight);
            std::printf("item%d=%ld %ld %ld %ld\n", nIndex, ptOrigin.x, nTopY,
                        ptOrigin.x + rectClient.right, nTopY + static_cast<long>(nItemHeight));
        }
        return 0;
    }

    std::string Name(HWND hWnd, HWND hDlg, HWND hList)
    {
        if (hWnd == NULL)
            return "none";
        if (hWnd == hList)
            return "list";
        if (hWnd == hDlg)
            return "dialog";
        if (hWnd == GetDlgItem(hDlg, IDOK))
            return "ok";
        if (GetParent(hWnd) == hDlg)
            return std::to_string(GetDlgCtrlID(hWnd));
        return "other";
    }

    bool GuiInfo(HWND hDlg, GUITHREADINFO& info)
    {
        std::memset(&info, 0, sizeof(info));
        info.cbSize = sizeof(info);
        return GetGUIThreadInfo(GetWindowThreadProcessId(hDlg, NULL), &info) != FALSE;
    }

    // Each list's contents and place on the screen, then the capture and the focus, read in one
    // run: every Wine process costs time.
    int Lists(HWND hDlg, int argc, char** argv)
    {
        if (argc < 3)
            return Fail("lists needs the lists' ids");
        for (int i = 2; i < argc; ++i)
        {
            const int nId = std::atoi(argv[i]);
            HWND hList = GetDlgItem(hDlg, nId);
            if (hList == NULL)
                return Fail("the dialog has no such list");
            LRESULT nCount = 0, nSel = 0, nTop = 0, nItemHeight = 0;
            if (!Send(hList, LB_GETCOUNT, 0, 0, nCount) || !Send(hList, LB_GETCURSEL, 0, 0, nSel) ||
                !Send(hList, LB_GETTOPINDEX, 0, 0, nTop) ||
                !Send(hList, LB_GETITEMHEIGHT, 0, 0, nItemHeight))
                return Fail("the list does not answer");
            // A list of several selections counts them; one of a single selection answers
            // LB_ERR, and its LB_GETCURSEL (sel) is all there is. In the other, LB_GETCURSEL
            // answers the caret: the selected indexes come from each item's LB_GETSEL, a plain
            // number (LB_GETSELITEMS would fill a buffer in this process).
            LRESULT nSelCount = 0;
            if (!Send(hList, LB_GETSELCOUNT, 0, 0, nSelCount))
                return Fail("the list does not answer");
            const bool bMultiple = nSelCount != LB_ERR;
            std::string items, data, selected;
            for (int n = 0; n < static_cast<int>(nCount); ++n)
            {
                std::string text;
                LRESULT nData = 0;
                if (!ItemText(hList, n, text) ||
                    !Send(hList, LB_GETITEMDATA, static_cast<WPARAM>(n), 0, nData))
                    return Fail("cannot read an item");
                if (n > 0)
                {
                    items += ',';
                    data += ',';
                }
                items += text;
                data += std::to_string(static_cast<long long>(nData));
                LRESULT nIsSelected = 0;
                if (bMultiple && !Send(hList, LB_GETSEL, static_cast<WPARAM>(n), 0, nIsSelected))
                    return Fail("cannot read an item's selection");
                if (bMultiple && nIsSelected > 0)
                {
                    if (!selected.empty())
                        selected += ',';
                    selected += std::to_string(n);
                }
            }
            LRESULT nCaret = LB_ERR, nAnchor = LB_ERR;
            if (bMultiple && (!Send(hList, LB_GETCARETINDEX, 0, 0, nCaret) ||
                              !Send(hList, LB_GETANCHORINDEX, 0, 0, nAnchor)))
                return Fail("the list does not answer");
            RECT rectClient;
            POINT ptOrigin = {0, 0};
            if (!GetClientRect(hList, &rectClient) || !ClientToScreen(hList, &ptOrigin))
                return Fail("cannot read the list's rectangle");
            std::printf("%d.count=%d\n", nId, static_cast<int>(nCount));
            std::printf("%d.sel=%d\n", nId, static_cast<int>(nSel));
            std::printf("%d.top=%d\n", nId, static_cast<int>(nTop));
            std::printf("%d.items=%s\n", nId, items.c_str());
            std::printf("%d.data=%s\n", nId, data.c_str());
            std::printf("%d.client_origin=%ld %ld\n", nId, ptOrigin.x, ptOrigin.y);
            std::printf("%d.client_size=%ld %ld\n", nId, rectClient.right, rectClient.bottom);
            std::printf("%d.item_height=%d\n", nId, static_cast<int>(nItemHeight));
            if (bMultiple)
            {
                std::printf("%d.selcount=%d\n", nId, static_cast<int>(nSelCount));
                std::printf("%d.selected=%s\n", nId, selected.c_str());
                std::printf("%d.caret=%d\n", nId, static_cast<int>(nCaret));
                std::printf("%d.anchor=%d\n", nId, static_cast<int>(nAnchor));
            }
        }
        GUITHREADINFO info;
        if (!GuiInfo(hDlg, info))
            return Fail("GetGUIThreadInfo failed");
        std::printf("capture=%s\n", Name(info.hwndCapture, hDlg, NULL).c_str());
        std::printf("focus=%s\n", Name(info.hwndFocus, hDlg, NULL).c_str());
        return 0;
    }

    // Buttons and other controls of the dialog, for clicks on them.
    int Controls(HWND hDlg, int argc, char** argv)
    {
        if (argc < 3)
            return Fail("controls needs the controls' ids");
        for (int i = 2; i < argc; ++i)
        {
            const int nId = std::atoi(argv[i]);
            HWND hControl = GetDlgItem(hDlg, nId);
            RECT rect;
            std::string text;
            if (hControl == NULL || !GetWindowRect(hControl, &rect) || !WindowText(hControl, text))
                return Fail("the dialog has no such control");
            std::printf("%d.rect=%ld %ld %ld %ld\n", nId, rect.left, rect.top, rect.right, rect.bottom);
            std::printf("%d.centre=%ld %ld\n", nId, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            std::printf("%d.text=%s\n", nId, text.c_str());
            std::printf("%d.enabled=%d\n", nId, IsWindowEnabled(hControl) ? 1 : 0);
        }
        return 0;
    }

    int Gui(HWND hDlg, HWND hList)
    {
        GUITHREADINFO info;
        if (!GuiInfo(hDlg, info))
            return Fail("GetGUIThreadInfo failed");
        std::printf("active=%s\n", Name(info.hwndActive, hDlg, hList).c_str());
        std::printf("focus=%s\n", Name(info.hwndFocus, hDlg, hList).c_str());
        std::printf("capture=%s\n", Name(info.hwndCapture, hDlg, hList).c_str());
        std::printf("foreground=%s\n", Name(GetForegroundWindow(), hDlg, hList).c_str());
        return 0;
    }

    int Hit(HWND hDlg, int argc, char** argv)
    {
        if (argc < 4)
            return Fail("hit needs X Y");
        const int x = std::atoi(argv[2]);
        const int y = std::atoi(argv[3]);
        LRESULT nHit = 0;
        if (!Send(hDlg, WM_NCHITTEST, 0, MAKELPARAM(x, y), nHit))
            return Fail("the dialog does not answer");
        std::printf("hit=%d\n", static_cast<int>(nHit));
        return 0;
    }
}

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: e2e_probe exists|state|geometry [index...]|lists ID...|controls ID...|gui|hit X Y\n");
        return 2;
    }
    const std::string command = argv[1];

    // Another dialog and list, for the samples: E2E_PROBE_TITLE and E2E_PROBE_LIST (its id).
    const char* pszTitle = std::getenv("E2E_PROBE_TITLE");
    const char* pszList = std::getenv("E2E_PROBE_LIST");
    if (pszTitle == NULL || *pszTitle == '\0')
        pszTitle = "Marlowick";
    HWND hDlg = FindWindowA(NULL, pszTitle);
    if (command == "exists")
        return hDlg != NULL && IsWindowVisible(hDlg) ? 0 : 1;
    if (hDlg == NULL)
        return Fail("no such dialog");
    if (command == "controls")
    {
        const int nResult = Controls(hDlg, argc, argv);
        std::fflush(stdout);
        return nResult;
    }
    if (command == "lists")
    {
        const int nResult = Lists(hDlg, argc, argv);
        std::fflush(stdout);
        return nResult;
    }
    HWND hList = GetDlgItem(hDlg, pszList != NULL && *pszList != '\0' ? std::atoi(pszList) : nListId);
    if (hList == NULL)
        return Fail("the dialog has no such list");

    int nResult;
    if (command == "state")
        nResult = State(hDlg, hList);
    else if (command == "geometry")
        nResult = Geometry(hDlg, hList, argc, argv);
    else if (command == "gui")
        nResult = Gui(hDlg, hList);
    else if (command == "hit")
        nResult = Hit(hDlg, argc, argv);
    else
        nResult = Fail("unknown command");
    std::fflush(stdout);
    return nResult;
}
