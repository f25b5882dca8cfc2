// CDraggedItems: the items that a drag or a keyboard move carries, as the control's virtual
// functions (CDragAndDropListBox::CanBeginDrag and the others) see them. Valid for the length of
// the call that hands them over; copy what you keep.
#pragma once
#include "afxwin.h"

struct CDraggedItems
{
    CListBox* pList;                // the list they come from
    int nItem;                      // the pressed item (for a keyboard move the caret's), its
                                    // index in pList
    const int* pnItems;             // every item's index in pList, ascending; nItem among them.
                                    // Before a move: where they stand; after it: where they stood
    int nCount;                     // how many items move together (1 in a list of one selection)
    const DWORD_PTR* pdwItemData;   // each item's data, in the order of pnItems, as the items
                                    // are moved; NULL if it could not be read
};
