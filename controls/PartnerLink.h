// Partnered lists: a list that gives its items to other lists by drag and drop and by
// Alt+Left/Right.
//
// CDropPartner is all that one list asks of another: its window, whether it can take an item
// now, where a drop at a point would go, to show or take away a partner's drag over it, and to
// take an item. CDragAndDropListBox implements it; lists talk to each other only through it.
//
// CPartnerLink owns a list's partner table (each partnership known to both lists, so that either
// can forget the other), the geometry that finds a partner under a point, beyond its edge or on
// a side, and the partner the list's own drag is over now (its drop target). A small fixed table:
// the shipped program carries no std::vector.
//
// CDropTargetRole is a list's side of a partner's drag: whether one is over it, and the drop
// position it shows there, apart from the list's own drag.
#pragma once
#include "afxwin.h"
#include "CallOut.h"
#include "DragSession.h"

class CPartnerLink;

class CDropPartner
{
public:
    virtual CListBox& PartnerList() = 0;
    virtual CPartnerLink& PartnerLinks() = 0;
    virtual CCallOutChain& PartnerCallOuts() = 0;
    // The window is there, visible and enabled, and of a style that is reordered.
    virtual BOOL CanTakeItems() const = 0;
    // The drop position under a client point of this list.
    virtual int DropPositionAt(CPoint point) = 0;
    // A partner's drag of `items` is over this list at a client point of this list: the marker
    // at the place under it; bBeyondEdge: the point is above or below the list, which scrolls.
    // TRUE: a release there would drop (the parent took them).
    virtual BOOL TrackPartnerDrag(const CDraggedItems& items, CPoint point, BOOL bBeyondEdge) = 0;
    // The partner's drag has left this list (or ended): no marker, no scrolling.
    virtual void LeavePartnerDrag() = 0;
    // Whether this list takes `items` in front of its item nPosition (-1: at the end); its
    // parent is asked unless it has answered for that place already.
    virtual BOOL AllowsDrop(const CDraggedItems& items, int nPosition, UINT uFlags) = 0;
    // `items` (their indexes as they were in their list) have been given to this list, the
    // first at nIndex: tells the list's parent. FALSE: the parent's handler ended the list.
    virtual BOOL AnnounceTakenItems(const CDraggedItems& items, int nIndex, UINT uFlags) = 0;

protected:
    ~CDropPartner() {}
};

class CDropTargetRole
{
public:
    CDropTargetRole() : m_items(), m_nDropIndex(-1), m_nAnswered(-1), m_bAnswered(FALSE), m_bAllowed(FALSE) {}

    BOOL IsActive() const { return m_items.pList != NULL; }
    // A partner's drag of `items` is over this list, its drop position at nDropIndex here.
    void Enter(const CDraggedItems& items, int nDropIndex)
    {
        if (m_items.pList != items.pList || m_items.nItem != items.nItem || m_items.nCount != items.nCount)
            m_bAnswered = FALSE;
        m_items = items;
        m_nDropIndex = nDropIndex;
    }
    void SetDropIndex(int nDropIndex) { m_nDropIndex = nDropIndex; }
    void Leave()
    {
        const CDraggedItems none = { NULL, -1, NULL, 0 };
        m_items = none;
        m_nDropIndex = -1;
        m_bAnswered = FALSE;
    }

    // What the partner's drag carries over this list (its pointers live as long as that drag).
    const CDraggedItems& Items() const { return m_items; }
    BOOL IsFor(const CDraggedItems& items) const
    {
        return m_items.pList == items.pList && m_items.nItem == items.nItem && m_items.nCount == items.nCount;
    }
    int DropIndex() const { return m_nDropIndex; }

    // The parent's answer for the drop position, kept while the same item stays over it.
    BOOL IsAnswered() const { return m_bAnswered && m_nAnswered == m_nDropIndex; }
    BOOL IsAllowed() const { return IsAnswered() && m_bAllowed; }
    void SetAnswer(BOOL bAllowed)
    {
        m_bAnswered = TRUE;
        m_nAnswered = m_nDropIndex;
        m_bAllowed = bAllowed;
    }

private:
    CDraggedItems m_items; // what the drag over this list carries; pList NULL: none
    int m_nDropIndex;      // where the item would go here: in front of this item; -1: at the end
    int m_nAnswered;       // the drop position the parent answered for
    BOOL m_bAnswered;
    BOOL m_bAllowed;       // its answer: a release there drops
};

class CPartnerLink
{
public:
    enum { nMaxPartners = 8 };

    explicit CPartnerLink(CDropPartner& self);

    // Lets this list give to `other`; with bBothWays the other gives to this one too. FALSE,
    // with nothing changed, if either table is full.
    BOOL Add(CPartnerLink& other, BOOL bBothWays);
    // Ends the partnership in both directions; a drag of either over the other leaves it.
    void Remove(CPartnerLink& other);
    // This list is going away: a partner's drag over it forgets it without repainting it, and
    // every partnership ends.
    void LeaveAll();
    // This list's window is going: a partner's drag over it goes on as if the pointer had left
    // it, without repainting it.
    void ForgetAsDropTarget();
    BOOL IsEmpty() const { return m_nPartners == 0; }

    // A partner this list gives to under a client point of this list, that can take the item.
    CDropPartner* PartnerAt(CPoint point) const;
    // A partner this list gives to whose top or bottom edge a client point of this list is
    // beyond, within the partner's width, nearer than this list's own: that partner scrolls.
    CDropPartner* PartnerBeyondEdge(CPoint point) const;
    // The nearest partner this list gives to whose window lies on that side (-1 left, +1 right).
    CDropPartner* PartnerOnSide(int nSide) const;
    // A client point of this list in a partner's client coordinates.
    CPoint PointIn(CDropPartner& other, CPoint point) const;
    // How far a point lies above or below a client area, within its width; INT_MAX elsewhere.
    static int DistanceBeyondEdge(CPoint point, const CRect& rectClient);

    // The partner this list's drag of `items` is over: it tracks the point (a client point of
    // this list); NULL leaves the one before. TRUE: a release there would drop.
    BOOL SetDropTarget(CDropPartner* pTarget, const CDraggedItems* pItems = NULL, CPoint point = CPoint(0, 0),
                       BOOL bBeyondEdge = FALSE);
    CDropPartner* DropTarget() const { return m_pDropTarget; }

private:
    struct CEntry
    {
        CPartnerLink* pLink;
        BOOL bGives;   // this list gives its items to pLink's list
    };
    CEntry* Find(const CPartnerLink* pLink);
    // The other side's half of Add and Remove.
    CEntry* Enter(CPartnerLink& other);
    void Forget(const CPartnerLink& other);
    // A partner that goes away: if this list's drag is over it, the drag forgets it.
    void ForgetDropTarget(const CPartnerLink& other);
    CWnd& Window() const { return m_self.PartnerList(); }

    CDropPartner& m_self;
    CEntry m_entries[nMaxPartners];
    int m_nPartners;
    CDropPartner* m_pDropTarget;   // the partner the drag is over; NULL: none

    CPartnerLink(const CPartnerLink&);
    CPartnerLink& operator=(const CPartnerLink&);
};
