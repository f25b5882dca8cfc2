/* The same list in a plain C program, on MarlowickDragList.dll: the system's LISTBOX of the same
 * template, made reorderable with DragListBox_Attach; DDLN_MOVED counted on the status line. */
#include <windows.h>
#include <commctrl.h>
#include "MarlowickDragList.h"
#include "consumer_resource.h"

static int g_nMoves;

static INT_PTR CALLBACK TodoDlgProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    static const char* const tasks[] = { "Water the plants", "Post the letter", "Mend the fence",
                                         "Call the plumber", "Pay the rent", "Sort the shed" };
    switch (nMsg)
    {
    case WM_INITDIALOG:
    {
        int i;
        for (i = 0; i < (int)(sizeof tasks / sizeof tasks[0]); ++i)
            SendDlgItemMessageA(hDlg, IDC_TASKS, LB_ADDSTRING, 0, (LPARAM)tasks[i]);
        if (!DragListBox_Attach(GetDlgItem(hDlg, IDC_TASKS)))
            EndDialog(hDlg, 3);
        return TRUE;
    }
    case WM_NOTIFY:
        if (((const NMHDR*)lParam)->code == DDLN_MOVED)
        {
            const NMDRAGLISTBOX* pnm = (const NMDRAGLISTBOX*)lParam;
            char szText[64];
            wsprintfA(szText, "Moved %d to %d (%d moves)", pnm->iItem, pnm->iTarget, ++g_nMoves);
            SetDlgItemTextA(hDlg, IDC_STATUS, szText);
        }
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            EndDialog(hDlg, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    (void)hPrevInstance;
    (void)lpCmdLine;
    (void)nCmdShow;
    InitCommonControls();
    return DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_TODO), NULL, TodoDlgProc, 0) == IDOK ? 0 : 1;
}
