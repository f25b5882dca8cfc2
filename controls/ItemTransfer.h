// Moving items: within one list, and from one list into another. An item is its text, read and
// written in the list's own character set (a Unicode list keeps its exact text in an ANSI
// program), and its item data. A copy always goes in before the original comes out, so that a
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

namespace ItemTransfer
{
    // An item's text, read in the list's own character set, and its data.
    struct CItemCopy
    {
        BOOL bUnicode;
        CStringW strTextW;
        CStringA strTextA;
        LPARAM lParamText;
        DWORD_PTR dwItemData;
    };

    BOOL CopyItem(const CListBox& list, int nIndex, CItemCopy& item);
    // Inserts the copy in front of item nTo (-1: at the end) with its data; LB_ERR, with the
    // list as it was, if it did not go in.
    int InsertCopy(CListBox& list, CItemCopy& item, int nTo);

    // Moves item nFrom in front of item nTo (-1: to the end) and selects it, keeping the top
    // index; returns its new index, or LB_ERR with the list untouched if it could not be moved.
    // Raises EVENT_OBJECT_REORDER when the order changed. Once the item is read, only the
    // window is used: the control may be freed meanwhile.
    int MoveItem(CListBox& list, int nFrom, int nTo);

    // Moves item nFrom of list `from` into list `to`, in front of its item nTo (-1: to the end):
    // inserted and selected there, then deleted here, the item now in its place (or the new last
    // one) selected here, and both lists painted anew. Returns the new index in `to`, or LB_ERR
    // with both lists as they were. Either list may end during it (fromAlive, toAlive); both
    // raise EVENT_OBJECT_REORDER when both are still there.
    int GiveItem(CListBox& from, CCallOut& fromAlive, int nFrom, CListBox& to, CCallOut& toAlive, int nTo);
}
