/*
 * Turns changes of a list's top index into timed steps: Start takes a baseline and hooks Look into
 * the pump, Look appends the steps, and the figures are computed from them on request.
 */
#include "scroll_watch.h"
#include "../support/clock.h"
#include "../support/pump.h"

namespace bench
{
    void CScrollWatch::Start(HWND hList)
    {
        m_hList = hList;
        m_steps.clear();
        m_nTop = static_cast<int>(::SendMessageA(hList, LB_GETTOPINDEX, 0, 0));
        // The observer keeps this object's address, so Stop must come before the object goes away.
        g_pumpObserver = [this] { Look(); };
    }

    void CScrollWatch::Stop()
    {
        g_pumpObserver = nullptr;
    }

    void CScrollWatch::Look()
    {
        const int nTop = static_cast<int>(::SendMessageA(m_hList, LB_GETTOPINDEX, 0, 0));
        if (nTop == m_nTop)
            return;
        m_nTop = nTop;
        m_steps.push_back(ScrollStep{ NowUs(), nTop });
    }

    double CScrollWatch::SpanMs() const
    {
        return m_steps.size() < 2 ? 0 : (m_steps.back().dTimeUs - m_steps.front().dTimeUs) / 1000;
    }

    int CScrollWatch::Items() const
    {
        // The first step only opens the span: from top 0, steps to 1, 2 and 3 at 0, 100 and 200 ms
        // give 2 items in 200 ms, 10 a second.
        return m_steps.size() < 2 ? 0 : m_steps.back().nTop - m_steps.front().nTop;
    }

    double CScrollWatch::ItemsPerSecond() const
    {
        const double dSpan = SpanMs();
        return dSpan > 0 ? Items() * 1000.0 / dSpan : 0;
    }

    std::vector<double> CScrollWatch::IntervalsMs() const
    {
        std::vector<double> intervals;
        for (size_t i = 1; i < m_steps.size(); ++i)
            intervals.push_back((m_steps[i].dTimeUs - m_steps[i - 1].dTimeUs) / 1000);
        return intervals;
    }

    std::vector<double> CScrollWatch::ItemsPerStep() const
    {
        std::vector<double> items;
        // Negative for a scroll upwards.
        for (size_t i = 1; i < m_steps.size(); ++i)
            items.push_back(m_steps[i].nTop - m_steps[i - 1].nTop);
        return items;
    }
}
