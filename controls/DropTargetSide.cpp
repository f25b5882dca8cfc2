// CDragAndDropListBox as a partner's drop target: where a drop over this list would go, the
// marker and the scrolling of a partner's drag over it, the parent's answer for each place, the
// place following this list's edits, and the news of items taken. What a partner asks of this
// list (CDropPartner, PartnerLink.h).
#include "DragAndDropListBox.h"
#include <algorithm>

int CDragAndDropListBox::DropPositionAt(const CDraggedItems& items, CPoint point)
{
    // The place the pointer chose here has moved with this list's edits since: it is the one
    // that counts, as in a list's own drag.
    if (m_target.IsActive() && m_target.IsFor(items) && m_target.IsFollowed())
        return m_target.DropIndex();
    return PositionUnder(point);
}

int CDragAndDropListBox::PositionUnder(CPoint point)
{
    CRect rectClient;
    GetClientRect(rectClient);
    BOOL bOutside = FALSE;
    const int nIndex = IndexFromPoint(point, bOutside);
    // The empty area below the last item, or the last item's lower half scrolled to the end.
    if (bOutside || IsEndTarget(point, nIndex, rectClient))
        return -1;
    return nIndex;
}

BOOL CDragAndDropListBox::TrackPartnerDrag(const CDraggedItems& items, CPoint point, BOOL bBeyondEdge)
{
    CCallOut callOut(m_callOuts, *this);
    // Beyond the edge a release cancels, and the marker shows it.
    m_marker.SetDrops(!bBeyondEdge);
    if (!callOut.IsAlive())
        return FALSE;
    CRect rectClient;
    GetClientRect(rectClient);
    // Beyond the edge the marker stays where it stood, and the scroll steps walk it on, as in a
    // single list. Come straight to the edge, the drag starts at the item along it.
    if (!bBeyondEdge || !m_target.IsActive())
    {
        const CPoint ptAt(point.x, std::min(std::max(point.y, rectClient.top), rectClient.bottom - 1));
        const int nDropIndex = PositionUnder(ptAt);
        if (!m_target.IsActive() || !m_target.IsFor(items) || nDropIndex != m_target.DropIndex())
        {
            m_target.Enter(items.pList->m_hWnd, nDropIndex);
            if (!AnswerPartnerDrop(items) || !m_target.IsActive())
                return FALSE;
        }
    }
    if (!bBeyondEdge)
    {
        m_scroller.Stop();
        return m_target.IsAllowed();
    }
    const int nStepNow = m_scroller.Aim(point, rectClient);
    if (nStepNow != 0)
        ScrollStep(nStepNow, 1);
    return FALSE;
}

BOOL CDragAndDropListBox::AnswerPartnerDrop(const CDraggedItems& items)
{
    const int nDropIndex = m_target.DropIndex();
    CCallOut callOut(m_callOuts, *this);
    if (!m_target.IsAnswered())
    {
        const BOOL bAllowed = CanDrop(items, nDropIndex, 0);
        if (!callOut.IsAlive())
            return FALSE;
        if (!m_target.IsActive() || m_target.DropIndex() != nDropIndex)
            return TRUE;
        m_target.SetAnswer(bAllowed);
    }
    if (m_target.IsAllowed())
        m_marker.Show(nDropIndex);
    else
        m_marker.Hide();
    return callOut.IsAlive();
}

BOOL CDragAndDropListBox::AllowsDrop(const CDraggedItems& items, int nPosition, UINT uFlags)
{
    if ((uFlags & DDLF_KEYBOARD) == 0 && m_target.IsActive() && m_target.IsFor(items) &&
        m_target.DropIndex() == nPosition && m_target.IsAnswered())
        return m_target.IsAllowed();
    return CanDrop(items, nPosition, uFlags);
}

void CDragAndDropListBox::LeavePartnerDrag()
{
    // Its window may be gone by now: then there is nothing to repaint, and its timers went with it.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    {
        m_scroller.Stop();
        m_marker.Hide();
    }
    m_marker.Forget();
    m_scroller.Forget();
    m_target.Leave();
}

BOOL CDragAndDropListBox::GetDraggedItems(CDraggedItems& items)
{
    if (!m_gesture.IsAllowed())
        return FALSE;
    items = m_gesture.Items(*this);
    return TRUE;
}

BOOL CDragAndDropListBox::PartnerDragItems(CDraggedItems& items)
{
    CDropPartner* pSource = m_target.IsActive() ? m_partners.PartnerOf(m_target.Source()) : NULL;
    return pSource != NULL && pSource->GetDraggedItems(items);
}

void CDragAndDropListBox::FollowTargetEdit(UINT message, WPARAM wParam, LRESULT lResult)
{
    if (!m_target.FollowEdit(message, wParam, lResult, GetCount()))
        return;
    // The list box has moved rows under the partner's marker: the list is painted afresh without
    // it, then the marker goes to the same place, asked about again.
    m_marker.Forget();
    CCallOut callOut(m_callOuts, *this);
    InvalidateRect(NULL, TRUE);
    UpdateWindow();
    CDraggedItems items;
    if (callOut.IsAlive() && m_target.IsActive() && PartnerDragItems(items))
        AnswerPartnerDrop(items);
}

BOOL CDragAndDropListBox::AnnounceTakenItems(const CDraggedItems& items, int nIndex, UINT uFlags)
{
    CCallOut callOut(m_callOuts, *this);
    OnItemsTaken(items, nIndex, uFlags);
    return callOut.IsAlive() && NotifySelChange();
}
