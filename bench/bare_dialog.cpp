// The program's main dialog with no framework at all: the same template (the program's own
// resources are linked in, whatever they hold), the same fifty items and label, a dialog
// procedure and nothing else. It is what start-up time and file size cannot go below for this
// dialog, and it has no drag and drop: the list is the plain list box. Built twice: as
// bare_dialog, and with MARLOWICK_BARE_COMMON_CONTROLS as bare_dialog_cc, which also calls
// InitCommonControls as the program must (it loads comctl32).
#include <windows.h>
#ifdef MARLOWICK_BARE_COMMON_CONTROLS
#include <commctrl.h>
#endif
#include <cstdio>
#include "resource.h"

namespace
{
    void ShowSelection(HWND hDlg)
    {
        HWND hList = ::GetDlgItem(hDlg, IDC_ITEM_LIST);
        const LRESULT nSel = ::SendMessageA(hList, LB_GETCURSEL, 0, 0);
        char szText[64] = "None";
        if (nSel != LB_ERR && ::SendMessageA(hList, LB_GETTEXTLEN, static_cast<WPARAM>(nSel), 0) < 63)
            ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(nSel), reinterpret_cast<LPARAM>(szText));
        ::SetDlgItemTextA(hDlg, IDC_SELECTED_ITEM, szText);
    }

    INT_PTR CALLBACK DialogProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM /*lParam*/)
    {
        switch (nMsg)
        {
        case WM_INITDIALOG:
            for (int n = 1; n <= 50; ++n)
            {
                char szItem[16];
                std::snprintf(szItem, sizeof(szItem), "Item %d", n);
                ::SendDlgItemMessageA(hDlg, IDC_ITEM_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(szItem));
            }
            ::SetDlgItemTextA(hDlg, IDC_SELECTED_ITEM, "None");
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            {
                ::EndDialog(hDlg, LOWORD(wParam));
                return TRUE;
            }
            if (LOWORD(wParam) == IDC_ITEM_LIST && HIWORD(wParam) == LBN_SELCHANGE)
            {
                ShowSelection(hDlg);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
        }
    }
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/, int /*nCmdShow*/)
{
#ifdef MARLOWICK_BARE_COMMON_CONTROLS
    ::InitCommonControls();
#endif
    return static_cast<int>(::DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_MAIN_DIALOG), NULL, &DialogProc, 0));
}
