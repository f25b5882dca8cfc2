// CDragCursor: the pointer a drag shows: the arrow where a release drops, the "unavailable" one
// where it cancels, set on every move (with the capture held no WM_SETCURSOR comes); at the
// drag's end the list box's own pointer again, if the drag showed another. Owned by
// CDragAndDropListBox.
#pragma once
#include "afxwin.h"

class CDragCursor
{
public:
    explicit CDragCursor(CWnd& list) : m_list(list), m_bOwn(FALSE) {}

    void Show(BOOL bDrops);
    // The drag has ended: the list box's pointer, if the drag showed another; a drag that showed
    // only the list box's own has nothing to give back.
    void Restore();
    // A new drag has shown nothing yet; a window gone has no pointer to give back.
    void Forget() { m_bOwn = FALSE; }

private:
    HCURSOR ClassCursor() const;

    CWnd& m_list;
    BOOL m_bOwn;   // the drag has shown a pointer other than the list box's own

    CDragCursor(const CDragCursor&);
    CDragCursor& operator=(const CDragCursor&);
};
