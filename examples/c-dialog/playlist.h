/* The plain C example's dialog procedure, shared by its program (main.c) and its tests. */
#pragma once
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The dialog of template IDD_PLAYLIST; DragListBox_RegisterClass() must have been called. */
INT_PTR CALLBACK PlaylistDlgProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam);

#ifdef __cplusplus
}
#endif
