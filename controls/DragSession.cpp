#include "DragSession.h"
#include <cstdlib>

CDragSession::CDragSession()
    : m_nDragIndex(-1), m_nDropIndex(-1), m_bCaptured(FALSE), m_bTakenOver(FALSE), m_ptPress(0, 0),
      m_bRButtonCancelled(FALSE)
{
}

void CDragSession::Pick(int nIndex, CPoint ptPress)
{
    m_nDragIndex = nIndex;
    m_nDropIndex = -1;
    m_bCaptured = FALSE;
    m_bTakenOver = FALSE;
    m_ptPress = ptPress;
}

void CDragSession::BeginDrag()
{
    m_bCaptured = TRUE;
    m_nDropIndex = m_nDragIndex;
}

void CDragSession::Reset()
{
    m_nDragIndex = -1;
    m_nDropIndex = -1;
    m_bCaptured = FALSE;
    m_bTakenOver = FALSE;
}

BOOL CDragSession::IsBeyondDragRect(CPoint point, SIZE sizeDrag) const
{
    // The rectangle DragDetect uses, centred on the press point.
    return std::abs(point.x - m_ptPress.x) > sizeDrag.cx / 2 || std::abs(point.y - m_ptPress.y) > sizeDrag.cy / 2;
}

CDragSession::EEditResult CDragSession::FollowEdit(UINT message, WPARAM wParam, LRESULT lResult, int nCount)
{
    if (m_nDragIndex == -1)
        return editNone;
    // What the list box did: the index it inserted at or deleted (the answer, not the request).
    int nInserted = -1;
    int nDeleted = -1;
    switch (message)
    {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_ADDFILE:
        if (lResult < 0)
            return editNone;   // LB_ERR, LB_ERRSPACE: nothing went in
        nInserted = static_cast<int>(lResult);
        break;
    case LB_DIR:
        // The names go to the end of a list that is not sorted: no index in front moves. Only
        // the end position's marker, under the last item, has moved down.
        return lResult < 0 ? editNone : editFollowed;
    case LB_DELETESTRING:
        if (lResult == LB_ERR)
            return editNone;
        nDeleted = static_cast<int>(wParam);
        if (nDeleted == m_nDragIndex)
            return editEnds;   // the picked item is gone: the drag ends as a release outside would
        break;
    case LB_SETCOUNT:
        return lResult == LB_ERR ? editNone : editEnds;
    case LB_RESETCONTENT:
        return editEnds;
    default:
        return editNone;
    }

    if (nInserted != -1)
    {
        if (nInserted <= m_nDragIndex)
            ++m_nDragIndex;
        if (m_nDropIndex != -1 && nInserted <= m_nDropIndex)
            ++m_nDropIndex;
    }
    if (nDeleted != -1)
    {
        if (nDeleted < m_nDragIndex)
            --m_nDragIndex;
        // The item the drop went in front of may be gone: the one after it takes its place.
        if (m_nDropIndex != -1 && nDeleted < m_nDropIndex)
            --m_nDropIndex;
        if (m_nDropIndex >= nCount)
            m_nDropIndex = -1;
    }
    return editFollowed;
}
