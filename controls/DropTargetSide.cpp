// CDragAndDropListBox as a partner's drop target: where a drop over this list would go, the
// marker and the scrolling of a partner's drag over it, the parent's answer for each place, and
// the news of items taken. What a partner asks of this list (CDropPartner, PartnerLink.h).
#include "DragAndDropListBox.h"
#include <algorithm>

int CDragAndDropListBox::DropPositionAt(CPoint point)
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
    // Beyond the edge a release cancels, and the marker shows it.
    m_marker.SetDrops(!bBeyondEdge);
    CRect rectClient;
    GetClientRect(rectClient);
    // Beyond the edge the marker stays where it stood, and the scroll steps walk it on, as in a
    // single list. Come straight to the edge, the drag starts at the item along it.
    if (!bBeyondEdge || !m_target.IsActive())
    {
        const CPoint ptAt(point.x, std::min(std::max(point.y, rectClient.top), rectClient.bottom - 1));
        const int nDropIndex = DropPositionAt(ptAt);
        if (!m_target.IsActive() || nDropIndex != m_target.DropIndex())
        {
            m_target.Enter(items, nDropIndex);
            if (!AnswerPartnerDrop() || !m_target.IsActive())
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

BOOL CDragAndDropListBox::AnswerPartnerDrop()
{
    const int nDropIndex = m_target.DropIndex();
    if (!m_target.IsAnswered())
    {
        CCallOut callOut(m_callOuts, *this);
        const BOOL bAllowed = CanDrop(m_target.Items(), nDropIndex, 0);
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
    return TRUE;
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

BOOL CDragAndDropListBox::AnnounceTakenItems(const CDraggedItems& items, int nIndex, UINT uFlags)
{
    CCallOut callOut(m_callOuts, *this);
    OnItemsTaken(items, nIndex, uFlags);
    return callOut.IsAlive() && NotifySelChange();
}

