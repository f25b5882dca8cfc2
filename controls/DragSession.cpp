#include "DragSession.h"
#include <cstdlib>

CDragSession::CDragSession()
    : m_nDragIndex(-1), m_nDropIndex(-1), m_bCaptured(FALSE), m_bTakenOver(FALSE), m_ptPress(0, 0),
      m_bRButtonCancelled(FALSE), m_bPressWithheld(FALSE), m_bDoubleClick(FALSE), m_bAnswered(FALSE),
      m_nAnsweredDrag(-1), m_nAnsweredDrop(-1), m_bAllowed(FALSE)
{
}

void CDragSession::Pick(int nIndex, CPoint ptPress, BOOL bWithheld, BOOL bDoubleClick)
{
    m_bDoubleClick = bDoubleClick;
    m_nDragIndex = nIndex;
    m_nDropIndex = -1;
    m_bCaptured = FALSE;
    m_bTakenOver = FALSE;
    m_ptPress = ptPress;
    m_bPressWithheld = bWithheld;
    m_bAnswered = FALSE;
    if (m_block.SetSize(1))
        m_block[0] = nIndex;
}

BOOL CDragSession::SetBlock(const int* pnIndexes, int nCount)
{
    CFixedArray<int> block;
    if (nCount < 1 || !block.SetSize(nCount))
        return FALSE;
    for (int i = 0; i < nCount; ++i)
        block[i] = pnIndexes[i];
    m_block.Swap(block);
    return TRUE;
}

CDraggedItems CDragSession::CopyItems(CListBox& list, CFixedArray<int>& block) const
{
    CDraggedItems items = Items(list);
    const BOOL bCopied = block.SetSize(m_block.GetSize());
    for (int i = 0; bCopied && i < block.GetSize(); ++i)
        block[i] = m_block[i];
    items.pnItems = block.GetData();
    items.nCount = block.GetSize();
    return items;
}

BOOL CDragSession::IsInBlock(int nIndex) const
{
    for (int i = 0; i < m_block.GetSize(); ++i)
    {
        if (m_block[i] == nIndex)
            return TRUE;
    }
    return FALSE;
}

BOOL CDragSession::DropChangesNothing(int nDropIndex, int nCount) const
{
    const int nSize = m_block.GetSize();
    if (nSize == 0)
        return TRUE;
    const int nFirst = m_block[0];
    const int nLast = m_block[nSize - 1];
    // Only neighbours stay in place, and only in front of one of themselves or the next item.
    if (nLast - nFirst + 1 != nSize)
        return FALSE;
    const int nDrop = nDropIndex == -1 ? nCount : nDropIndex;
    return nDrop >= nFirst && nDrop <= nLast + 1;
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
    m_bAnswered = FALSE;
    m_bPressWithheld = FALSE;
    m_block.SetSize(0);
}

void CDragSession::SetDropAnswer(BOOL bAllowed)
{
    m_bAnswered = TRUE;
    m_nAnsweredDrag = m_nDragIndex;
    m_nAnsweredDrop = m_nDropIndex;
    m_bAllowed = bAllowed;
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
        if (nDeleted == m_nDragIndex || IsInBlock(nDeleted))
            return editEnds;   // a dragged item is gone: the drag ends as a release outside would
        break;
    case LB_SETCOUNT:
        return lResult == LB_ERR ? editNone : editEnds;
    case LB_RESETCONTENT:
        return editEnds;
    default:
        return editNone;
    }

    for (int i = 0; i < m_block.GetSize(); ++i)
    {
        if (nInserted != -1 && nInserted <= m_block[i])
            ++m_block[i];
        if (nDeleted != -1 && nDeleted < m_block[i])
            --m_block[i];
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
