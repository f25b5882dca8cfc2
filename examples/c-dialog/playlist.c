/* A playlist put together from a library of songs with two reorderable lists, in plain C on
 * nothing but Win32 and MarlowickDragList.h. The library comes from the template as a
 * WC_DRAGLISTBOX; the playlist is a plain LISTBOX made reorderable with DragListBox_Attach. The
 * two are partners: songs are dragged from one to the other, or moved with Alt+Left/Right. The
 * dialog hears what moved through WM_NOTIFY and keeps the first song of the playlist where it is
 * (the one playing). */
#include "playlist.h"
#include "MarlowickDragList.h"
#include "playlist_resource.h"

static const char* const g_songs[] = { "Intro", "Harbour", "Lanterns", "Saltmarsh", "Tidewater", "Undertow" };

static void SetStatus(HWND hDlg, const char* pszWhat, const NMDRAGLISTBOX* pnm)
{
    char szText[128];
    wsprintfA(szText, "%s: %d item(s) from %d, at %d", pszWhat, pnm->cItems, pnm->iItem, pnm->iTarget);
    SetDlgItemTextA(hDlg, IDC_STATUS, szText);
}

/* The item data 1 marks the song that is playing: it may not move, and nothing goes above it. */
static BOOL IsPlaying(const NMDRAGLISTBOX* pnm)
{
    int i;
    for (i = 0; i < pnm->cItems; ++i)
    {
        if (pnm->pdwItemData[i] == 1)
            return TRUE;
    }
    return FALSE;
}

static LRESULT OnDragNotify(HWND hDlg, const NMDRAGLISTBOX* pnm)
{
    const HWND hPlaylist = GetDlgItem(hDlg, IDC_PLAYLIST);
    switch (pnm->hdr.code)
    {
    case DDLN_BEGINDRAG:
        return IsPlaying(pnm);   /* nonzero refuses */
    case DDLN_CANDROP:
        return pnm->hdr.hwndFrom == hPlaylist && pnm->iTarget == 0 && SendMessageA(hPlaylist, LB_GETITEMDATA, 0, 0) == 1;
    case DDLN_MOVED:
        SetStatus(hDlg, "moved", pnm);
        return 0;
    case DDLN_TAKEN:
        SetStatus(hDlg, "taken", pnm);
        return 0;
    case DDLN_GIVEN:
        /* After DDLN_TAKEN of the partner: this line is what stays shown. */
        SetStatus(hDlg, "given", pnm);
        return 0;
    case DDLN_DRAGCANCELLED:
        SetStatus(hDlg, "cancelled", pnm);
        return 0;
    default:
        return 0;
    }
}

INT_PTR CALLBACK PlaylistDlgProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_INITDIALOG:
    {
        const HWND hLibrary = GetDlgItem(hDlg, IDC_LIBRARY);
        const HWND hPlaylist = GetDlgItem(hDlg, IDC_PLAYLIST);
        int i;
        for (i = 0; i < (int)(sizeof g_songs / sizeof g_songs[0]); ++i)
        {
            const LRESULT nIndex = SendMessageA(i == 0 ? hPlaylist : hLibrary, LB_ADDSTRING, 0, (LPARAM)g_songs[i]);
            SendMessageA(i == 0 ? hPlaylist : hLibrary, LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)(i + 1));
        }
        DragListBox_Attach(hPlaylist);
        DragListBox_AddPartner(hLibrary, hPlaylist, TRUE);
        return TRUE;
    }
    case WM_NOTIFY:
    {
        const NMHDR* pnmh = (const NMHDR*)lParam;
        if (pnmh->code >= DDLN_FIRST && pnmh->code <= DDLN_LAST)
        {
            SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, OnDragNotify(hDlg, (const NMDRAGLISTBOX*)lParam));
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
