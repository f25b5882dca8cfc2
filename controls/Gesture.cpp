#include "Gesture.h"
#include "DragListNotify.h"
#include <cstdlib>

CGesture::CGesture()
    : m_state(stateIdle), m_nSerial(0), m_ptPress(0, 0), m_bDoubleClick(FALSE), m_nItem(-1), m_bHasPlace(FALSE),
      m_nDropIndex(-1), m_bAnswered(FALSE), m_nAnsweredDrop(-1), m_bAllowed(FALSE), m_bRButtonOwned(FALSE),
      m_uLastEnd(0), m_bLButtonOwned(FALSE)
{
}

void CGesture::Enter(EState state)
{
    m_state = state;
    ++m_nSerial;
}

void CGesture::Press(int nIndex, CPoint ptPress, BOOL bWithheld, BOOL bDoubleClick)
{
    Enter(bWithheld ? statePressWithheld : statePressed);
    m_ptPress = ptPress;
    m_bDoubleClick = bDoubleClick;
    m_nItem = nIndex;
    m_bHasPlace = FALSE;
    m_nDropIndex = -1;
    m_bAnswered = FALSE;
    m_data.SetSize(0);
    if (m_block.SetSize(1))
        m_block[0] = nIndex;
}

BOOL CGesture::SetBlock(const CListBox& list, const int* pnIndexes, int nCount)
{
    CFixedArray<int> block;
    if (nCount < 1 || !block.SetSize(nCount))
        return FALSE;
    for (int i = 0; i < nCount; ++i)
        block[i] = pnIndexes[i];
    m_block.Swap(block);
    ReadData(list);
    return TRUE;
}

void CGesture::ReadData(const CListBox& list)
{
    if (!m_data.SetSize(m_block.GetSize()))
        return;
    for (int i = 0; i < m_block.GetSize(); ++i)
        m_data[i] = list.GetItemData(m_block[i]);
}

void CGesture::Capture()
{
    Enter(stateDragging);
    m_bHasPlace = TRUE;
    m_nDropIndex = m_nItem;
}

BOOL CGesture::StartKeyMove(const CListBox& list, const int* pnIndexes, int nCount, int nItem)
{
    Enter(stateKeyMove);
    m_nItem = nItem;
    m_bHasPlace = FALSE;
    m_bAnswered = FALSE;
    if (SetBlock(list, pnIndexes, nCount))
        return TRUE;
    End();
    return FALSE;
}

void CGesture::End(UINT uReason)
{
    // An end without a reason of its own lost the press's button to something else.
    m_uLastEnd = uReason != 0 ? uReason : DDLR_CAPTURELOST;
    Enter(stateIdle);
    m_nItem = -1;
    m_bHasPlace = FALSE;
    m_nDropIndex = -1;
    m_bAnswered = FALSE;
    m_block.SetSize(0);
    m_data.SetSize(0);
}

CDraggedItems CGesture::Items(CListBox& list) const
{
    const CDraggedItems items = { &list, m_nItem, m_block.GetData(), m_block.GetSize(),
                                  m_data.GetSize() == m_block.GetSize() ? m_data.GetData() : NULL };
    return items;
}

void CGesture::CopyItems(CListBox& list, CCopy& copy) const
{
    copy.items = Items(list);
    const int nCount = m_block.GetSize();
    const BOOL bIndexes = copy.indexes.SetSize(nCount);
    for (int i = 0; bIndexes && i < nCount; ++i)
        copy.indexes[i] = m_block[i];
    copy.items.pnItems = copy.indexes.GetData();
    copy.items.nCount = copy.indexes.GetSize();
    const BOOL bData = copy.items.pdwItemData != NULL && copy.data.SetSize(nCount);
    for (int i = 0; bData && i < nCount; ++i)
        copy.data[i] = m_data[i];
    copy.items.pdwItemData = bData ? copy.data.GetData() : NULL;
}

BOOL CGesture::Holds(const CListBox& list) const
{
    const int nCount = list.GetCount();
    if (m_state == stateIdle || m_block.GetSize() == 0 || m_data.GetSize() != m_block.GetSize())
        return FALSE;
    for (int i = 0; i < m_block.GetSize(); ++i)
    {
        if (m_block[i] < 0 || m_block[i] >= nCount || list.GetItemData(m_block[i]) != m_data[i])
            return FALSE;
    }
    return TRUE;
}

void CGesture::SetDropIndex(int nDropIndex)
{
    m_bHasPlace = TRUE;
    m_nDropIndex = nDropIndex;
}

void CGesture::ClearPlace()
{
    m_bHasPlace = FALSE;
    m_nDropIndex = m_nItem;
}

BOOL CGesture::IsNoMove(int nDropIndex, int nCount) const
{
    const int nSize = m_block.GetSize();
    if (nSize <= 1)
        return nDropIndex == m_nItem;
    const int nFirst = m_block[0];
    const int nLast = m_block[nSize - 1];
    // Only neighbours stay in place, and only in front of one of themselves or the next item.
    if (nLast - nFirst + 1 != nSize)
        return FALSE;
    const int nDrop = nDropIndex == -1 ? nCount : nDropIndex;
    return nDrop >= nFirst && nDrop <= nLast + 1;
}

void CGesture::SetDropAnswer(BOOL bAllowed)
{
    m_bAnswered = TRUE;
    m_nAnsweredDrop = m_nDropIndex;
    m_bAllowed = bAllowed;
}

BOOL CGesture::IsBeyondDragRect(CPoint point, SIZE sizeDrag) const
{
    // The rectangle DragDetect uses: the drag metrics on either side of the press point.
    return std::abs(point.x - m_ptPress.x) > sizeDrag.cx || std::abs(point.y - m_ptPress.y) > sizeDrag.cy;
}

CGesture::EEditResult CGesture::FollowEdit(UINT message, WPARAM wParam, LPARAM lParam, LRESULT lResult, int nCount)
{
    if (m_state == stateIdle)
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
        if (lResult < 0)
            return editNone;
        m_bAnswered = FALSE;
        return editFollowed;
    case LB_DELETESTRING:
        if (lResult == LB_ERR)
            return editNone;
        nDeleted = static_cast<int>(wParam);
        break;
    case LB_SETCOUNT:
        return lResult == LB_ERR ? editNone : editEnds;
    case LB_RESETCONTENT:
        return editEnds;
    case LB_SETITEMDATA:
    {
        // The parent may keep its own model in the data: an item of the gesture whose data it
        // sets is still the same item. Index -1 sets every item's.
        if (lResult == LB_ERR)
            return editNone;
        const int nIndex = static_cast<int>(wParam);
        for (int i = 0; i < m_block.GetSize() && i < m_data.GetSize(); ++i)
        {
            if (nIndex == -1 || m_block[i] == nIndex)
                m_data[i] = static_cast<DWORD_PTR>(lParam);
        }
        return editNone;
    }
    default:
        return editNone;
    }

    for (int i = 0; i < m_block.GetSize(); ++i)
    {
        if (nDeleted != -1 && nDeleted == m_block[i])
            return editEnds;   // an item of the gesture is gone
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
        if (nInserted <= m_nItem)
            ++m_nItem;
        if (m_nDropIndex != -1 && nInserted <= m_nDropIndex)
            ++m_nDropIndex;
    }
    if (nDeleted != -1)
    {
        if (nDeleted < m_nItem)
            --m_nItem;
        // The item the drop went in front of may be gone: the one after it takes its place.
        if (m_nDropIndex != -1 && nDeleted < m_nDropIndex)
            --m_nDropIndex;
        if (m_nDropIndex >= nCount)
            m_nDropIndex = -1;
    }
    // The place the parent answered for may hold another item now: it is asked again.
    m_bAnswered = FALSE;
    return editFollowed;
}
