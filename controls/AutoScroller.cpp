#include "AutoScroller.h"
#include "AutoScrollLaw.h"
#include "DragListBoxIds.h"
#include <algorithm>

CAutoScroller::CAutoScroller(CListBox& list)
    : m_list(list), m_nInterval(0), m_nIDEvent(0), m_nBand(0), m_llClock(0), m_llCredit(0), m_llLastStep(0),
      m_nLastDirection(0), m_bFirstTickDue(FALSE)
{
}

int CAutoScroller::Direction() const
{
    if (m_nInterval == 0)
        return 0;
    return m_nIDEvent == IDT_SCROLL_DOWN ? +1 : -1;
}

int CAutoScroller::Aim(CPoint point, const CRect& rectClient)
{
    const int nHeight = rectClient.bottom - rectClient.top;
    UINT_PTR nIDEvent = 0;
    UINT_PTR nIDOther = 0;
    int nDistance = 0;
    if (point.y >= nHeight)
    {
        // The row y = height is the first below, at distance 1, as y = -1 is the first above.
        nIDEvent = IDT_SCROLL_DOWN;
        nIDOther = IDT_SCROLL_UP;
        nDistance = point.y - nHeight + 1;
    }
    else if (point.y < 0)
    {
        nIDEvent = IDT_SCROLL_UP;
        nIDOther = IDT_SCROLL_DOWN;
        nDistance = -point.y;
    }
    else
    {
        // Beside the list.
        Stop();
        return 0;
    }

    const int nBand = BandAt(nIDEvent == IDT_SCROLL_DOWN ? +1 : -1, nDistance, nHeight);
    const int nPeriod = AutoScrollPeriod(nBand);
    // Bands that share a period still differ in rate.
    m_nBand = nBand;

    // Only one direction scrolls: arming one stops the other, and turning round re-arms even
    // when the period stays the same.
    const BOOL bTurned = m_nInterval != 0 && m_list.KillTimer(nIDOther);
    if (nPeriod == m_nInterval && !bTurned)
        return 0;

    m_nInterval = nPeriod;
    m_nIDEvent = nIDEvent;
    LARGE_INTEGER llNow, llFrequency;
    ::QueryPerformanceCounter(&llNow);
    ::QueryPerformanceFrequency(&llFrequency);
    m_llCredit = 0;
    // A timer armed anew steps at once, unless the last step this way came sooner than one step
    // at the band's rate: a hand trembling across a band's edge, or the list's, re-arms at every
    // crossing, and would otherwise scroll at the rate of its trembling. Then the first tick
    // comes when that step is due, and the credit runs from the last step.
    const int nDirection = Direction();
    const LONGLONG llRate = AutoScrollItemsPerSecond(nBand);
    // What is still to pass of one step's time, in counter ticks times items a second.
    const LONGLONG llEarly = llFrequency.QuadPart - (llNow.QuadPart - m_llLastStep) * llRate;
    if (nDirection == m_nLastDirection && llEarly > 0)
    {
        const LONGLONG llScale = llRate * llFrequency.QuadPart;
        const LONGLONG llDueMs = (llEarly * 1000 + llScale - 1) / llScale;
        m_list.SetTimer(nIDEvent, static_cast<UINT>(std::min<LONGLONG>(llDueMs, nPeriod)), NULL);
        m_bFirstTickDue = TRUE;
        m_llClock = m_llLastStep;
        return 0;
    }
    m_list.SetTimer(nIDEvent, static_cast<UINT>(nPeriod), NULL);
    m_bFirstTickDue = FALSE;
    m_llClock = llNow.QuadPart;
    NoteStep(llNow.QuadPart);
    return nDirection;
}

void CAutoScroller::NoteStep(LONGLONG llNow)
{
    m_llLastStep = llNow;
    m_nLastDirection = Direction();
}

int CAutoScroller::BandAt(int nDirection, int nDistance, int nClientHeight) const
{
    if ((::GetWindowLongPtr(m_list.m_hWnd, GWL_STYLE) & LBS_OWNERDRAWVARIABLE) == 0)
        return AutoScrollBand(nDistance, m_list.GetItemHeight(0));

    // Items of their own heights: the band counts the whole items within the distance, from the
    // first one the scroll brings into view on that side (below: the first not wholly shown).
    const int nCount = m_list.GetCount();
    int nIndex = m_list.GetTopIndex() - 1;
    if (nDirection > 0)
    {
        int nBottom = 0;
        for (nIndex = nIndex + 1; nIndex < nCount; ++nIndex)
        {
            nBottom += m_list.GetItemHeight(nIndex);
            if (nBottom > nClientHeight)
                break;
        }
    }
    // Past the first or the last item the nearest one's height goes on.
    int nItemHeight = m_list.GetItemHeight(std::min(std::max(nIndex, 0), std::max(nCount - 1, 0)));
    int nBand = 0;
    while (nBand < nAutoScrollFarthestBand)
    {
        if (nIndex >= 0 && nIndex < nCount)
            nItemHeight = std::max(m_list.GetItemHeight(nIndex), 1);
        if (nDistance < nItemHeight)
            break;
        nDistance -= nItemHeight;
        ++nBand;
        nIndex += nDirection;
    }
    return nBand;
}

int CAutoScroller::StepsDue(UINT_PTR nIDEvent)
{
    if (m_nInterval == 0 || nIDEvent != m_nIDEvent)
        return 0;
    // The first tick came when a step was due; the others come at the band's period.
    if (m_bFirstTickDue)
    {
        m_bFirstTickDue = FALSE;
        m_list.SetTimer(m_nIDEvent, static_cast<UINT>(m_nInterval), NULL);
    }
    LARGE_INTEGER llNow, llFrequency;
    ::QueryPerformanceCounter(&llNow);
    // A period the platform's timers honour: one step per tick, as the period says.
    if (m_nInterval >= static_cast<int>(USER_TIMER_MINIMUM))
    {
        NoteStep(llNow.QuadPart);
        return 1;
    }

    // A shorter one: the timer ticks as often as it can, and each tick steps as many items as
    // the band's rate asks for over the time since the last step.
    ::QueryPerformanceFrequency(&llFrequency);
    const LONGLONG llRate = AutoScrollItemsPerSecond(m_nBand);
    m_llCredit += (llNow.QuadPart - m_llClock) * llRate;
    m_llClock = llNow.QuadPart;
    // After a stall of the message loop the list catches up a tenth of a second at most.
    const LONGLONG llMostSteps = std::max<LONGLONG>(llRate / 10, 1);
    m_llCredit = std::min(m_llCredit, llMostSteps * llFrequency.QuadPart);
    const LONGLONG llSteps = m_llCredit / llFrequency.QuadPart;
    m_llCredit -= llSteps * llFrequency.QuadPart;
    if (llSteps > 0)
        NoteStep(llNow.QuadPart);
    return static_cast<int>(llSteps);
}

void CAutoScroller::Stop()
{
    // A scroll timer runs only with m_nInterval set: every move over the list would otherwise
    // pay two round trips to the window manager for nothing.
    if (m_nInterval == 0)
        return;
    m_list.KillTimer(IDT_SCROLL_DOWN);
    m_list.KillTimer(IDT_SCROLL_UP);
    m_nInterval = 0;
}

void CAutoScroller::ScrollBy(int nDirection, int nSteps)
{
    const int nTopIndex = m_list.GetTopIndex();
    m_list.SetTopIndex(nTopIndex + nDirection * nSteps);
    // The rows the scroll brings into view are painted now, with the marker if it stands there
    // (scrolling up, the new drop position comes into view only with this step).
    m_list.UpdateWindow();
}

int CAutoScroller::WalkDropIndex(int nDropIndex, int nDirection, int nSteps, int nCount)
{
    if (nDirection > 0)
        return nDropIndex == -1 ? -1 : (nDropIndex + nSteps < nCount ? nDropIndex + nSteps : -1);
    // From the end position the first step up reaches the last item.
    return std::max(nDropIndex == -1 ? nCount - nSteps : nDropIndex - nSteps, 0);
}
