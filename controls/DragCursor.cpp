#include "DragCursor.h"

namespace
{
    // The system's shared cursors are never destroyed: each is loaded once (loading one is a
    // search of the system's resources, dearer under Wine than the rest of a move).
    HCURSOR SystemCursor(BOOL bArrow)
    {
        static const HCURSOR hArrow = ::LoadCursor(NULL, IDC_ARROW);
        static const HCURSOR hNo = ::LoadCursor(NULL, IDC_NO);
        return bArrow ? hArrow : hNo;
    }

    void SetCursorIfOther(HCURSOR hCursor)
    {
        // Setting the pointer is a call to the display, even for the one it shows already.
        if (::GetCursor() != hCursor)
            ::SetCursor(hCursor);
    }
}

void CDragCursor::Show(BOOL bDrops)
{
    const HCURSOR hCursor = SystemCursor(bDrops);
    if (hCursor != ClassCursor())
        m_bOwn = TRUE;
    SetCursorIfOther(hCursor);
}

void CDragCursor::Restore()
{
    // Asking which pointer shows is a call to the window manager under Wine; the release of the
    // capture brings WM_SETCURSOR to whatever window is under the pointer either way.
    if (!m_bOwn)
        return;
    m_bOwn = FALSE;
    SetCursorIfOther(ClassCursor());
}

HCURSOR CDragCursor::ClassCursor() const
{
    const HCURSOR hCursor = reinterpret_cast<HCURSOR>(::GetClassLongPtr(m_list.m_hWnd, GCLP_HCURSOR));
    return hCursor != NULL ? hCursor : SystemCursor(TRUE);
}
