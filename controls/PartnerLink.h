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
// CPartnerHandle names a partner across a call that may run someone else's code: Resolve() gives
// the partner back only while it is still in the table (its object not freed) with the same
// window (not destroyed), so no pointer to a partner is kept across such a call.
//
// CDropTargetRole is a list's side of a partner's drag: whether one is over it, the list it comes
// from, and the drop position it shows there, which follows this list's edits as the list's own
// drag does; apart from the list's own drag.
#pragma once
#include "afxwin.h"
#include "CallOut.h"
#include "DraggedItems.h"

class CPartnerLink;

struct CPartnerHandle
{
    const CPartnerLink* pLink;   // compared, never followed: the table says whether it lives
    UINT nSerial;                // the link's serial: another object at the same place is another
    HWND hWnd;                   // the partner's window then
};

class CDropPartner
{
public:
    virtual CListBox& PartnerList() = 0;
    virtual CPartnerLink& PartnerLinks() = 0;
    virtual CCallOutChain& PartnerCallOuts() = 0;
    // The window is there, visible and enabled, and of a style that is reordered.
    virtual BOOL CanTakeItems() const = 0;
    // Where a release of `items` at a client point of this list would drop them: the position
    // under the point, or the one a drag over this list placed there, if this list's edits have
    // moved it since.
    virtual int DropPositionAt(const CDraggedItems& items, CPoint point) = 0;
    // A partner's drag of `items` is over this list at a client point of this list: the marker
    // at the place under it; bBeyondEdge: the point is above or below the list, which scrolls.
    // TRUE: a release there would drop (the parent took them).
    virtual BOOL TrackPartnerDrag(const CDraggedItems& items, CPoint point, BOOL bBeyondEdge) = 0;
    // The partner's drag has left this list (or ended): no marker, no scrolling.
    virtual void LeavePartnerDrag() = 0;
    // The items this list's own drag carries now; FALSE if no drag is under way.
    virtual BOOL GetDraggedItems(CDraggedItems& items) = 0;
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
    CDropTargetRole() : m_hSource(NULL), m_nDropIndex(-1), m_nAnswered(-1), m_bAnswered(FALSE), m_bAllowed(FALSE), m_bFollowed(FALSE) {}

    BOOL IsActive() const { return m_hSource != NULL; }
    // A partner's drag from hSource is over this list, its drop position at nDropIndex here.
    void Enter(HWND hSource, int nDropIndex)
    {
        if (m_hSource != hSource)
            m_bAnswered = FALSE;
        m_hSource = hSource;
        m_nDropIndex = nDropIndex;
        m_bFollowed = FALSE;
    }
    void SetDropIndex(int nDropIndex)
    {
        m_nDropIndex = nDropIndex;
        m_bFollowed = FALSE;
    }
    void Leave()
    {
        m_hSource = NULL;
        m_nDropIndex = -1;
        m_bAnswered = FALSE;
        m_bFollowed = FALSE;
    }

    HWND Source() const { return m_hSource; }
    BOOL IsFor(const CDraggedItems& items) const { return items.pList != NULL && items.pList->m_hWnd == m_hSource; }
    int DropIndex() const { return m_nDropIndex; }
    // The position has moved with this list's edits since the pointer placed it: it names the
    // same place, which the pointer's point no longer does.
    BOOL IsFollowed() const { return m_bFollowed; }

    // The parent's answer for the drop position; any edit of this list drops it.
    BOOL IsAnswered() const { return m_bAnswered && m_nAnswered == m_nDropIndex; }
    BOOL IsAllowed() const { return IsAnswered() && m_bAllowed; }
    void SetAnswer(BOOL bAllowed)
    {
        m_bAnswered = TRUE;
        m_nAnswered = m_nDropIndex;
        m_bAllowed = bAllowed;
    }
    // After this list's edit (message, its answer lResult, nCount items now): the position
    // follows the item it stood in front of. FALSE: nothing changed.
    BOOL FollowEdit(UINT message, WPARAM wParam, LRESULT lResult, int nCount);

private:
    HWND m_hSource;        // the list the drag over this one comes from; NULL: none
    int m_nDropIndex;      // where the items would go here: in front of this item; -1: at the end
    int m_nAnswered;       // the drop position the parent answered for
    BOOL m_bAnswered;
    BOOL m_bAllowed;       // its answer: a release there drops
    BOOL m_bFollowed;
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

    // A handle of a partner of this list's, or of this list itself.
    CPartnerHandle HandleOf(CDropPartner& partner) const;
    CPartnerHandle SelfHandle() const;
    // The partner a handle names, if it is still a partner of this list with the same window.
    CDropPartner* Resolve(const CPartnerHandle& handle) const;
    // The partner whose window is hWnd, if any.
    CDropPartner* PartnerOf(HWND hWnd) const;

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
    UINT m_nSerial;
    CEntry m_entries[nMaxPartners];
    int m_nPartners;
    CDropPartner* m_pDropTarget;   // the partner the drag is over; NULL: none

    CPartnerLink(const CPartnerLink&);
    CPartnerLink& operator=(const CPartnerLink&);
};
