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
//   DDLN_MOVED          tells: an item moved within the list, from iItem to its new index
//                       iTarget.
//   DDLN_TAKEN          tells the list that took an item from a partner (hwndSource, iItem):
//                       it stands at iTarget now.
//   DDLN_GIVEN          tells the list that gave an item (its iItem, now gone) to a partner
//                       (hwndTarget), where it stands at iTarget.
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

struct NMDRAGLISTBOX
{
    NMHDR hdr;              // the list that notifies: its window, its id, the code
    HWND hwndSource;        // the list the item comes from
    int iItem;              // its index there (before it moved)
    DWORD_PTR dwItemData;   // its item data
    int cItems;             // how many items move together
    HWND hwndTarget;        // the list it goes to, or would go to
    int iTarget;            // asks: in front of this item, -1 at the end; tells: its new index
    UINT uFlags;            // DDLF_*
    UINT uReason;           // DDLN_DRAGCANCELLED: DDLR_*
};
typedef NMDRAGLISTBOX* LPNMDRAGLISTBOX;
