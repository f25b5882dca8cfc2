/*
 * Keeps one list's table of partners and finds, by window geometry, which of them a drag or a
 * sideways move should reach. A partnership is entered in both tables, and each entry has its own
 * flag for the direction in which items may go. The lookups only read the table and return a
 * partner or NULL; SetDropTarget then records the drag's partner and passes it the point in its
 * own coordinates. The recorded partner must stay in the table, because a list that goes away
 * clears other lists' drop targets by walking its own entries. FollowEdit works apart from the
 * table, on the receiving list's side.
 */
#include "PartnerLink.h"
#include <climits>

namespace
{
    UINT g_nNextSerial = 0;
}

CPartnerLink::CPartnerLink(CDropPartner& self)
    : m_self(self), m_nSerial(++g_nNextSerial), m_entries(), m_nPartners(0), m_pDropTarget(NULL)
{
}

CPartnerHandle CPartnerLink::HandleOf(CDropPartner& partner) const
{
    const CPartnerLink& link = partner.PartnerLinks();
    const CPartnerHandle handle = { &link, link.m_nSerial, partner.PartnerList().m_hWnd };
    return handle;
}

CPartnerHandle CPartnerLink::SelfHandle() const
{
    return HandleOf(m_self);
}

CDropPartner* CPartnerLink::Resolve(const CPartnerHandle& handle) const
{
    for (int i = 0; i < m_nPartners; ++i)
    {
        // Only the table's own pointer is followed, and only after the addresses match; the
        // handle's pointer may name a freed object.
        const CPartnerLink* pLink = m_entries[i].pLink;
        // In the table, the link is alive: it takes itself out when its object ends.
        if (pLink != handle.pLink || pLink->m_nSerial != handle.nSerial)
            continue;
        const HWND hWnd = pLink->m_self.PartnerList().m_hWnd;
        return hWnd == handle.hWnd && hWnd != NULL && ::IsWindow(hWnd) ? &pLink->m_self : NULL;
    }
    return NULL;
}

CPartnerLink::CEntry* CPartnerLink::Find(const CPartnerLink* pLink)
{
    for (int i = 0; i < m_nPartners; ++i)
    {
        if (m_entries[i].pLink == pLink)
            return &m_entries[i];
    }
    return NULL;
}

CPartnerLink::CEntry* CPartnerLink::Enter(CPartnerLink& other)
{
    CEntry* pEntry = Find(&other);
    if (pEntry == NULL)
    {
        // No bounds check here: Add has made sure of room in both tables. A new entry starts
        // without giving, so being known to a list does not yet let items flow to it.
        pEntry = &m_entries[m_nPartners++];
        pEntry->pLink = &other;
        pEntry->bGives = FALSE;
    }
    return pEntry;
}

BOOL CPartnerLink::Add(CPartnerLink& other, BOOL bBothWays)
{
    if (&other == this)
        return FALSE;
    // Both tables are tested before either is written, so a refusal leaves no half-made
    // partnership. A pair already entered passes even with 8 partners, as it needs no new slot.
    if ((Find(&other) == NULL && m_nPartners == nMaxPartners) ||
        (other.Find(this) == NULL && other.m_nPartners == nMaxPartners))
        return FALSE;
    // Flags are only ever set here: adding a known partner again one way does not withdraw the
    // other direction.
    Enter(other)->bGives = TRUE;
    CEntry* pTheirs = other.Enter(*this);
    if (bBothWays)
        pTheirs->bGives = TRUE;
    return TRUE;
}

void CPartnerLink::Forget(const CPartnerLink& other)
{
    CEntry* pEntry = Find(&other);
    if (pEntry == NULL)
        return;
    // The partners keep their order: the nearest one on a side is found by position anyway.
    for (CEntry* pNext = pEntry + 1; pNext < m_entries + m_nPartners; ++pNext)
        pNext[-1] = *pNext;
    --m_nPartners;
}

void CPartnerLink::Remove(CPartnerLink& other)
{
    // Drop targets go before the entries: once out of the table, a partner could no longer clear a
    // pointer to itself when it ends.
    if (m_pDropTarget == &other.m_self)
        SetDropTarget(NULL);
    if (other.m_pDropTarget == &m_self)
        other.SetDropTarget(NULL);
    Forget(other);
    other.Forget(*this);
}

void CPartnerLink::ForgetDropTarget(const CPartnerLink& other)
{
    if (m_pDropTarget == &other.m_self)
        m_pDropTarget = NULL;
}

void CPartnerLink::ForgetAsDropTarget()
{
    for (int i = 0; i < m_nPartners; ++i)
        m_entries[i].pLink->ForgetDropTarget(*this);
}

void CPartnerLink::LeaveAll()
{
    // The window may outlive the object: nothing is repainted through it from here.
    ForgetAsDropTarget();
    // Each Remove shortens this table by one, which ends the loop; taking the last entry spares
    // shifting the others.
    while (m_nPartners > 0)
        Remove(*m_entries[m_nPartners - 1].pLink);
}

CDropPartner* CPartnerLink::PartnerOf(HWND hWnd) const
{
    // Without the NULL test, a partner that has no window would match a NULL handle.
    for (int i = 0; hWnd != NULL && i < m_nPartners; ++i)
    {
        CDropPartner& partner = m_entries[i].pLink->m_self;
        if (partner.PartnerList().m_hWnd == hWnd)
            return &partner;
    }
    return NULL;
}

CPoint CPartnerLink::PointIn(CDropPartner& other, CPoint point) const
{
    ::MapWindowPoints(Window().m_hWnd, other.PartnerList().m_hWnd, &point, 1);
    return point;
}

CDropPartner* CPartnerLink::PartnerAt(CPoint point) const
{
    if (m_nPartners == 0)
        return NULL;
    // The window really under the pointer: a partner covered by another window takes nothing.
    CPoint ptScreen = point;
    ::ClientToScreen(Window().m_hWnd, &ptScreen);
    const HWND hUnder = ::WindowFromPoint(ptScreen);
    for (int i = 0; i < m_nPartners; ++i)
    {
        const CEntry& entry = m_entries[i];
        CDropPartner& partner = entry.pLink->m_self;
        if (!entry.bGives || partner.PartnerList().m_hWnd != hUnder || !partner.CanTakeItems())
            continue;
        // The window under the pointer includes its border and scroll bars; only the client area
        // counts as a hit.
        CRect rectClient;
        partner.PartnerList().GetClientRect(rectClient);
        if (rectClient.PtInRect(PointIn(partner, point)))
            return &partner;
    }
    return NULL;
}

CDropPartner* CPartnerLink::PartnerBeyondEdge(CPoint point) const
{
    // Of the lists whose top or bottom edge the point is beyond, within their width, the one
    // with the nearest edge scrolls; this list itself on a tie (lists stacked one above the other
    // share the gap between them).
    CRect rectMine;
    Window().GetClientRect(rectMine);
    // This list's own distance is the one to beat, and the strict comparison below gives it the
    // ties. INT_MAX can never win, so a partner the point is beside or over is passed by.
    int nNearest = DistanceBeyondEdge(point, rectMine);
    CDropPartner* pNearest = NULL;
    for (int i = 0; i < m_nPartners; ++i)
    {
        const CEntry& entry = m_entries[i];
        CDropPartner& partner = entry.pLink->m_self;
        if (!entry.bGives || !partner.CanTakeItems())
            continue;
        CRect rectClient;
        partner.PartnerList().GetClientRect(rectClient);
        const int nDistance = DistanceBeyondEdge(PointIn(partner, point), rectClient);
        if (nDistance < nNearest)
        {
            pNearest = &partner;
            nNearest = nDistance;
        }
    }
    return pNearest;
}

int CPartnerLink::DistanceBeyondEdge(CPoint point, const CRect& rectClient)
{
    // INT_MAX: beside the list, or over it.
    if (point.x < rectClient.left || point.x >= rectClient.right)
        return INT_MAX;
    if (point.y < rectClient.top)
        return rectClient.top - point.y;
    // The bottom edge is exclusive, hence the + 1: with top 0 and bottom 100, y = -1 and y = 100
    // are both at distance 1.
    if (point.y >= rectClient.bottom)
        return point.y - rectClient.bottom + 1;
    return INT_MAX;
}

CDropPartner* CPartnerLink::PartnerOnSide(int nSide) const
{
    CRect rectMine;
    ::GetWindowRect(Window().m_hWnd, rectMine);
    CDropPartner* pNearest = NULL;
    int nNearest = 0;
    for (int i = 0; i < m_nPartners; ++i)
    {
        const CEntry& entry = m_entries[i];
        CDropPartner& partner = entry.pLink->m_self;
        if (!entry.bGives || !partner.CanTakeItems())
            continue;
        CRect rectTheirs;
        ::GetWindowRect(partner.PartnerList().m_hWnd, rectTheirs);
        // Centre against centre, so that lists of different widths compare fairly.
        const int nDistance = (rectTheirs.left + rectTheirs.right - rectMine.left - rectMine.right) * nSide;
        // The sums are twice the centres: this list at 100..300 and a partner at 350..450 give 800
        // - 400 = 400 for side +1, and -400, passed over, for side -1.
        if (nDistance > 0 && (pNearest == NULL || nDistance < nNearest))
        {
            pNearest = &partner;
            nNearest = nDistance;
        }
    }
    return pNearest;
}

BOOL CPartnerLink::SetDropTarget(CDropPartner* pTarget, const CDraggedItems* pItems, CPoint point, BOOL bBeyondEdge)
{
    if (m_pDropTarget != NULL && m_pDropTarget != pTarget)
        m_pDropTarget->LeavePartnerDrag();
    // Recorded before the partner is called, so that a partnership ended during that call still
    // finds the target and clears it.
    m_pDropTarget = pTarget;
    if (pTarget == NULL || pItems == NULL)
        return FALSE;
    return pTarget->TrackPartnerDrag(*pItems, PointIn(*pTarget, point), bBeyondEdge);
}

BOOL CDropTargetRole::FollowEdit(UINT message, WPARAM wParam, LRESULT lResult, int nCount)
{
    if (m_hSource == NULL)
        return FALSE;
    switch (message)
    {
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_ADDFILE:
        if (lResult < 0)
            return FALSE;
        // With the drop in front of item 3, an insertion at 3 moves it to 4, while one at 4 leaves
        // it. -1 stays the end however many items are added.
        if (m_nDropIndex != -1 && static_cast<int>(lResult) <= m_nDropIndex)
            ++m_nDropIndex;
        break;
    case LB_DIR:
        if (lResult < 0)
            return FALSE;
        break;
    case LB_DELETESTRING:
        if (lResult == LB_ERR)
            return FALSE;
        // The item the drop went in front of may be gone: the one after it takes its place.
        if (m_nDropIndex != -1 && static_cast<int>(wParam) < m_nDropIndex)
            --m_nDropIndex;
        // nCount is the count after the deletion: of 5 items with the drop at 4, deleting item 4
        // leaves 4, so the drop becomes the end.
        if (m_nDropIndex >= nCount)
            m_nDropIndex = -1;
        break;
    case LB_RESETCONTENT:
    case LB_SETCOUNT:
        m_nDropIndex = -1;
        break;
    default:
        return FALSE;
    }
    // The answer was given for the old contents, so it lapses even where the index came out the
    // same.
    m_bAnswered = FALSE;
    m_bFollowed = TRUE;
    return TRUE;
}
