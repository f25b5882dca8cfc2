// What the drag list and the naive lists do on a drop, the same for all: the item (text and
// data) moves in front of nTo with redrawing off, the list is repainted once, and the parent is
// told as the list box tells it of a selection change. And which item a point falls on, for the
// subclassed lists.
#pragma once
#include <windows.h>

namespace bench
{
    void MoveListItem(HWND hList, int nFrom, int nTo);
    void NotifySelChange(HWND hList);
    // The item under a point of the list's client area, -1 below the last one (the end
    // position); whether the point is in the client area into pbInClient.
    int ItemAtPoint(HWND hList, POINT pt, bool* pbInClient);
}
