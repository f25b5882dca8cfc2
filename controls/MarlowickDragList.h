// The reorderable list box for any Win32 program: C functions over a list box's handle, in a
// static library (Marlowick::DragListC) or in MarlowickDragList.dll (Marlowick::DragListDll).
// The same control as CDragAndDropListBox: the same gestures, keys and partners, and its parent
// hears the same WM_NOTIFY codes with the same NMDRAGLISTBOX (DragListNotify.h). Compiles as C
// and as C++; a resource script may include it for WC_DRAGLISTBOX.
//
//     DragListBox_Attach(GetDlgItem(hDlg, IDC_LIST));      // in WM_INITDIALOG
//
//     case WM_NOTIFY:
//         if (((const NMHDR*)lParam)->code == DDLN_MOVED) { ... }
//
// Or, with DragListBox_RegisterClass() called once before the dialog is made, in its template:
//
//     CONTROL "", IDC_LIST, WC_DRAGLISTBOX, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, ...
//
// Every function is called on the thread that owns the list: the control handles its messages
// there.
#ifndef MARLOWICK_DRAGLIST_H
#define MARLOWICK_DRAGLIST_H

// The window class of a list box reorderable from its creation.
#define WC_DRAGLISTBOXA     "MarlowickDragListBox"
#define WC_DRAGLISTBOXW     L"MarlowickDragListBox"
#ifdef RC_INVOKED
#define WC_DRAGLISTBOX      WC_DRAGLISTBOXA
#else

#include <windows.h>
#include "DragListNotify.h"

#ifdef UNICODE
#define WC_DRAGLISTBOX      WC_DRAGLISTBOXW
#else
#define WC_DRAGLISTBOX      WC_DRAGLISTBOXA
#endif

// The DLL exports these functions by their plain names; a program that links its import library
// is built with MARLOWICK_DRAGLIST_DLL (Marlowick::DragListDll sets it).
#if defined(MARLOWICK_DRAGLIST_EXPORTS)
#define MARLOWICK_DRAGLIST_API __declspec(dllexport)
#elif defined(MARLOWICK_DRAGLIST_DLL)
#define MARLOWICK_DRAGLIST_API __declspec(dllimport)
#else
#define MARLOWICK_DRAGLIST_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Makes an existing list box reorderable. FALSE, with nothing changed, for a window that is not
// a list box, one of another thread, one attached already, or a style the control cannot
// reorder: sorted (LBS_SORT), LBS_NODATA, multi-column, owner drawn without LBS_HASSTRINGS. The
// control stays until the list is destroyed or detached.
MARLOWICK_DRAGLIST_API BOOL WINAPI DragListBox_Attach(HWND hList);

// Makes the list a plain list box again: a drag under way is cancelled (DDLN_DRAGCANCELLED),
// its partnerships end. FALSE if the control is not attached to it.
MARLOWICK_DRAGLIST_API BOOL WINAPI DragListBox_Detach(HWND hList);

// Lets hList give its items to hPartner, by drag and drop and by Alt+Left/Right; with bBothWays
// hPartner gives to hList too. Both must be attached. FALSE, with nothing changed, otherwise,
// or if either list has 8 partners already.
MARLOWICK_DRAGLIST_API BOOL WINAPI DragListBox_AddPartner(HWND hList, HWND hPartner, BOOL bBothWays);

// Ends the partnership of the two lists in both directions.
MARLOWICK_DRAGLIST_API void WINAPI DragListBox_RemovePartner(HWND hList, HWND hPartner);

// Registers WC_DRAGLISTBOX, a list box that attaches the control when it is created (a style the
// control cannot reorder stays a plain list box), for every module of the process. Returns the
// class's atom, the same one on later calls; 0 if it could not be registered.
MARLOWICK_DRAGLIST_API ATOM WINAPI DragListBox_RegisterClass(void);

#ifdef __cplusplus
}
#endif

#endif // RC_INVOKED
#endif // MARLOWICK_DRAGLIST_H
