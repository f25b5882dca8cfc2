// What a CDragAndDropListBox tells its parent, and asks it, through WM_NOTIFY. The parent
// handles them with ON_NOTIFY(code, id, handler) in its message map:
//
//     afx_msg void OnBeginDrag(NMHDR* pNotifyStruct, LRESULT* pResult);
//
// pNotifyStruct points to an NMDRAGLISTBOX. For a question, *pResult = nonzero refuses; a parent
// that does not handle it (0) lets everything through. A class derived from the control can
// answer without its parent by overriding the matching virtual function of the control.
//
// The codes are positive: every common control's notification codes are negative (0U - n), so
// these collide with none of them.
//
//   DDLN_BEGINDRAG      asks, before a drag begins (once the pointer has left the drag
//                       rectangle) and before a keyboard move: may this item be moved at all?
//                       Refused, the gesture stays a click, and the key moves nothing.
//   DDLN_CANDROP        asks the list that would take the item (this one, or a partner) each
//                       time the drop position changes, and before a keyboard move: may it go
//                       in front of iTarget (-1: at the end)? Refused, that place shows no
//                       marker, the pointer is the "unavailable" one and a release there
//                       cancels. Asked once while the pointer stays in the same place.
//   DDLN_MOVED          tells: items moved within the list, from piItems to iTarget on.
//   DDLN_TAKEN          tells the list that took items from a partner (hwndSource, piItems):
//                       they stand from iTarget on now.
//   DDLN_GIVEN          tells the list that gave items (its piItems, now gone) to a partner
//                       (hwndTarget), where they stand from iTarget on. Their WM_DELETEITEM
//                       came with itemData 0: what the data names lives on in the partner.
//   In every DDLN_MOVED, iTarget is the new index of the first item; a move within an
//   owner-drawn list without strings deletes nothing at all.
//   DDLN_DRAGCANCELLED  tells: a drag ended with nothing moved; uReason says why.
//
// Each "told" notification comes before the LBN_SELCHANGE that follows every drop and every
// keyboard move; after a transfer the list that took the item notifies first.
#pragma once
#include <windows.h>
#include <commctrl.h>

#define DDLN_FIRST          0x0D00u
#define DDLN_BEGINDRAG      (DDLN_FIRST + 0)
#define DDLN_CANDROP        (DDLN_FIRST + 1)
#define DDLN_MOVED          (DDLN_FIRST + 2)
#define DDLN_TAKEN          (DDLN_FIRST + 3)
#define DDLN_GIVEN          (DDLN_FIRST + 4)
#define DDLN_DRAGCANCELLED  (DDLN_FIRST + 5)
#define DDLN_LAST           (DDLN_FIRST + 0x3F)

// NMDRAGLISTBOX.uFlags
#define DDLF_KEYBOARD       0x0001u   // a keyboard move (Alt+arrow), not a drag

// NMDRAGLISTBOX.uReason, for DDLN_DRAGCANCELLED
#define DDLR_ESCAPE         1u   // the user pressed Esc
#define DDLR_RBUTTON        2u   // the right button
#define DDLR_OUTSIDE        3u   // released where no list takes it (outside, beyond an edge)
#define DDLR_REFUSED        4u   // released on a place the parent refused
#define DDLR_INPLACE        5u   // released where the item already stands
#define DDLR_CAPTURELOST    6u   // another window took the mouse, or the button came up unseen
#define DDLR_FOCUSLOST      7u   // the list lost the keyboard focus
#define DDLR_ITEMGONE       8u   // the dragged item was deleted, or the list emptied
#define DDLR_FAILED         9u   // the item could not be inserted; nothing was lost

// In a list of several selections a drag carries every selected item, in list order; piItems
// and pdwItemData then list them all (cItems of each, valid while the notification is handled).
// For one item they point to iItem and dwItemData.
// Tagged, so that a C program names it as a C++ one does (MarlowickDragList.h).
typedef struct tagNMDRAGLISTBOX
{
    NMHDR hdr;                      // the list that notifies: its window, its id, the code
    HWND hwndSource;                // the list the items come from
    int iItem;                      // the pressed (or caret) item's index there, before the move
    DWORD_PTR dwItemData;           // its item data
    int cItems;                     // how many items move together
    const int* piItems;             // their indexes in hwndSource before the move, ascending
    const DWORD_PTR* pdwItemData;   // their item data, in the same order
    HWND hwndTarget;                // the list they go to, or would go to
    int iTarget;                    // asks: in front of this item, -1 at the end; tells: the
                                    // new index of the first of them
    UINT uFlags;                    // DDLF_*
    UINT uReason;                   // DDLN_DRAGCANCELLED: DDLR_*
} NMDRAGLISTBOX, *LPNMDRAGLISTBOX;
