/* The plain C example's program: the class registered, the dialog run; the
 * exit code tells how it was closed. */
#include <windows.h>
#include <commctrl.h>
#include "MarlowickDragList.h"
#include "playlist.h"
#include "playlist_resource.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    (void)hPrevInstance;
    (void)lpCmdLine;
    (void)nCmdShow;
    InitCommonControls();
    if (DragListBox_RegisterClass() == 0)
        return 1;
    return DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_PLAYLIST), NULL, PlaylistDlgProc, 0) == IDOK ? 0 : 2;
}
