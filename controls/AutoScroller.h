// CAutoScroller: scrolls a list by itself while a drag's pointer is beyond its top or bottom
// edge, at the rate of the auto-scroll law (AutoScrollLaw.h) for the pointer's distance. It owns
// the two scroll timers on the list's window (IDT_SCROLL_DOWN, IDT_SCROLL_UP), the running
// period, the band, and the elapsed-time credit that lets a rate faster than the platform's
// timers step several items per tick. It measures distances in the list's item heights: in a
// list of items of their own heights (LBS_OWNERDRAWVARIABLE), in the heights of the items beyond
// the edge, those the scroll brings into view next.
//
// It decides when and how far to step; the owner of the drop position (the list's own drag, or
// the list as a partner's drop target) walks its position and then calls ScrollBy. Owned by
// CDragAndDropListBox; only its list's handlers call it.
#pragma once
#include "afxwin.h"

class CAutoScroller
{
public:
    explicit CAutoScroller(CListBox& list);

    // For a point of the drag (client coordinates of the list): beyond the top or bottom edge,
    // starts or retunes the timer of that direction and stops the other; elsewhere, stops.
    // Returns the direction of a step due at once (+1 down, -1 up), 0 for none: a timer armed
    // anew steps at once, not one period later, unless the last step in that direction (before a
    // stop too) came less than one step at the new band's rate ago: then its first tick comes
    // when that step is due.
    int Aim(CPoint point, const CRect& rectClient);
    // A WM_TIMER tick: how many items to step now, in Direction(). 0 for a tick of a timer this
    // scroller did not arm, or that arrived after it stopped.
    int StepsDue(UINT_PTR nIDEvent);
    // Stops the timers, if any runs.
    void Stop();
    // The window went with its timers: nothing runs any more, nothing is killed.
    void Forget() { m_nInterval = 0; }

    BOOL IsRunning() const { return m_nInterval != 0; }
    // The period of the running timer in ms; 0: none runs.
    int Interval() const { return m_nInterval; }
    // +1: scrolling down; -1: up; 0: not running.
    int Direction() const;

    // Scrolls the list nSteps items in nDirection and paints the rows that came into view.
    void ScrollBy(int nDirection, int nSteps);
    // Where a drop position goes after nSteps steps in nDirection, in a list of nCount items:
    // 0, 1, ..., nCount - 1, then the end position (-1), and no further.
    static int WalkDropIndex(int nDropIndex, int nDirection, int nSteps, int nCount);

private:
    // The band of a point nDistance pixels beyond the bottom (+1) or top (-1) edge.
    int BandAt(int nDirection, int nDistance, int nClientHeight) const;
    // A step is taken now (performance counter llNow), in Direction().
    void NoteStep(LONGLONG llNow);

    CListBox& m_list;
    int m_nInterval;           // period of the running scroll timer in ms; 0: none runs
    UINT_PTR m_nIDEvent;       // the timer that runs
    int m_nBand;               // whole item heights beyond the edge of the running scroll
    LONGLONG m_llClock;        // performance counter the credit runs from
    LONGLONG m_llCredit;       // steps owed, in items times counter ticks a second
    LONGLONG m_llLastStep;     // performance counter at the last step, kept across stops
    int m_nLastDirection;      // the direction of that step; 0: none yet
    BOOL m_bFirstTickDue;      // the timer was armed to tick first when a step is due, not at its period

    CAutoScroller(const CAutoScroller&);
    CAutoScroller& operator=(const CAutoScroller&);
};
