// Moving items: within one list, and from one list into another. An item is its text, read and
// written in the list's own character set (a Unicode list keeps its exact text in an ANSI
// program), and its item data; in an owner-drawn list without strings, its data alone, moved
// within the list by setting the data of the items in between (no item is inserted or deleted,
// so the owner is told of no deletion, and the items keep their heights). A copy always goes in before the original comes out, so that a
// failed insertion (LB_ERR, LB_ERRSPACE) loses nothing; the original's data is cleared before
// its deletion, so that a parent that frees what WM_DELETEITEM names does not free what the copy
// holds. The list paints once, with redraw off meanwhile.
//
// The insertions and deletions may run the parents' code (an owner-drawn list measures a new
// item; WM_DELETEITEM), which may free the control or end its window. A move within one list
// goes on through the window alone while the window lasts; a give between lists takes every step
// under the call-out guards the caller gives, and touches nothing after one of them reports its
// list gone. Called by CDragAndDropListBox.
#pragma once
#include "afxwin.h"
#include "CallOut.h"
#include "FixedArray.h"

namespace ItemTransfer
{
    // An item's text, read in the list's own character set, and its data.
    struct CItemCopy
    {
        BOOL bText;        // the list keeps the item's text; without strings the data is the item
        BOOL bUnicode;
        CStringW strTextW;
        CStringA strTextA;
        LPARAM lParamText;
        DWORD_PTR dwItemData;
    };

    BOOL CopyItem(const CListBox& list, int nIndex, CItemCopy& item);
    // Inserts the copy in front of item nTo (-1: at the end) with its data; LB_ERR, with the
    // list as it was, if it did not go in.
    int InsertCopy(HWND hWnd, CItemCopy& item, int nTo);

    // Whether the list keeps its items' text: not an owner-drawn list without LBS_HASSTRINGS,
    // whose items are their data (objects the owner draws).
    BOOL KeepsStrings(HWND hWnd);
    // Whether the list lets several items be selected (made with LBS_MULTIPLESEL or
    // LBS_EXTENDEDSEL).
    BOOL IsMultipleSelection(HWND hWnd);
    // Selects nCount items from nFirst on, and only them, the caret and the anchor on nCaret; in
    // a list of one selection, selects nFirst.
    void SelectBlock(HWND hWnd, int nFirst, int nCount, int nCaret);
    // In a list of several selections, the caret and the anchor on item nIndex, as a press on it
    // puts them.
    void SetCaretAndAnchor(HWND hWnd, int nIndex);

    // Moves the nCount items at pnFrom (ascending) of the list, in their order, in front of item
    // nTo (-1: to the end), with the gaps between them closed; they are selected, the caret on
    // the one that was at nCaretFrom, and the top index is kept. Returns the new index of the
    // first, or LB_ERR with the list untouched if they could not be moved. Raises
    // EVENT_OBJECT_REORDER when the order changed. Paints the rows from the first place to the
    // last one (the end reaches the bottom edge) and those of the old selection and caret, once;
    // the scroll bar is not drawn again when the count and the top are as before. Once the items
    // are read, only the window is used: the control may be freed meanwhile.
    int MoveItems(CListBox& list, const int* pnFrom, int nCount, int nTo, int nCaretFrom);

    // Moves the nCount items at pnFrom (ascending) of list `from` into list `to`, in their order,
    // in front of its item nTo (-1: to the end): all are inserted and selected there, then
    // deleted here (the caret there on the one that was at nCaretFrom), the item now in the first
    // one's place (or the new last one) selected here,
    // and both lists painted anew. Returns the index of the first in `to`, or LB_ERR with both
    // lists as they were (the copies already inserted are taken out again). Either list may end
    // during it (fromAlive, toAlive); both raise EVENT_OBJECT_REORDER when both are still there.
    int GiveItems(CListBox& from, CCallOut& fromAlive, const int* pnFrom, int nCount, int nCaretFrom,
                  CListBox& to, CCallOut& toAlive, int nTo);
}
