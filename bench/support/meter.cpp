/*
 * Measures an operation between Begin and End on the wall clock, the thread's clock and three
 * clocks read by an outside sampler through a shared page. Sample does the exchange with the
 * sampler, Raw takes the differences, and End subtracts the null operation's medians. Begin and
 * End must come in pairs that do not nest, since there is one set of starting values. Open comes
 * first, because it maps the page and takes the first null samples.
 */
#include "meter.h"
#include "clock.h"
#include "output.h"
#include "stats.h"
#include <vector>

namespace bench
{
    namespace
    {
        const int nNullSamples = 41;
        const double dAnswerWithinUs = 2e6;

        // Not clamped at 0: a small cost read below the null operation is as likely as one read
        // above it, and a clamp would leave only the second in the medians.
        double Net(double dValue, double dNull) { return dValue - dNull; }
    }

    Cost& Cost::operator+=(const Cost& other)
    {
        wallUs += other.wallUs;
        threadUs += other.threadUs;
        serverUs += other.serverUs;
        xUs += other.xUs;
        desktopUs += other.desktopUs;
        return *this;
    }

    bool CMeter::Open()
    {
        char szPath[MAX_PATH] = "";
        if (m_pPage == NULL && ::GetEnvironmentVariableA("MARLOWICK_BENCH_SAMPLER", szPath, sizeof(szPath)) > 0)
        {
            HANDLE hFile = ::CreateFileA(szPath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                         OPEN_EXISTING, 0, NULL);
            if (hFile != INVALID_HANDLE_VALUE)
            {
                HANDLE hMapping = ::CreateFileMappingA(hFile, NULL, PAGE_READWRITE, 0, 4096, NULL);
                if (hMapping != NULL)
                {
                    // The view keeps the mapping alive, so both handles can be closed while
                    // m_pPage stays in use.
                    m_pPage = static_cast<volatile LONG*>(::MapViewOfFile(hMapping, FILE_MAP_WRITE, 0, 0, 4096));
                    ::CloseHandle(hMapping);
                }
                ::CloseHandle(hFile);
            }
            if (m_pPage != NULL)
            {
                // Counting goes on from the last number answered. If the page holds 7, the first
                // request is 8, and the old answer cannot pass for a new one.
                m_nRequest = m_pPage[2];
                ULONGLONG readings[3];
                // A trial request: without an answer the page is given up, so that later
                // operations do not each wait out the two-second limit.
                if (!Sample(readings))
                {
                    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast): the page is volatile for the sampler's writes; unmapping reads none of it
                    ::UnmapViewOfFile(const_cast<LONG*>(m_pPage));
                    m_pPage = NULL;
                }
            }
        }
        for (int i = 0; i < nNullSamples; ++i)
            SampleNull(m_nullStart);
        return External();
    }

    bool CMeter::Sample(ULONGLONG readings[3])
    {
        readings[0] = readings[1] = readings[2] = 0;
        if (m_pPage == NULL)
            return false;
        const LONG nRequest = ++m_nRequest;
        m_pPage[1] = 1;
        ::MemoryBarrier();
        // The request number is written last, behind the barrier, so the sampler finds the rest of
        // the request in place when it sees the number change.
        m_pPage[0] = nRequest;
        const double dStart = NowUs();
        while (m_pPage[2] != nRequest)
        {
            if (NowUs() - dStart > dAnswerWithinUs)
                return false;
            ::SwitchToThread();
        }
        ::MemoryBarrier();
        // The three 64-bit values fill LONGs 4 to 9 of the page, and the mask of processes found
        // follows in 10.
        const volatile ULONGLONG* pValues = reinterpret_cast<const volatile ULONGLONG*>(m_pPage + 4);
        for (int i = 0; i < 3; ++i)
            readings[i] = pValues[i];
        m_nFound = static_cast<int>(m_pPage[10]);
        return true;
    }

    void CMeter::Begin()
    {
        // The sampler is asked first and the wall clock read last. Raw goes the other way round,
        // which keeps the wait for the sampler out of the wall and thread figures.
        Sample(m_begin);
        m_dCpu0 = CpuClock().Read();
        m_dWall0 = NowUs();
    }

    Cost CMeter::Raw()
    {
        Cost cost;
        cost.wallUs = NowUs() - m_dWall0;
        cost.threadUs = CpuClock().Between(m_dCpu0, CpuClock().Read());
        ULONGLONG end[3];
        // Without an answer the three outside figures stay 0.
        if (Sample(end))
        {
            cost.serverUs = static_cast<double>(end[0] - m_begin[0]) / 1000.0;
            cost.xUs = static_cast<double>(end[1] - m_begin[1]) / 1000.0;
            cost.desktopUs = static_cast<double>(end[2] - m_begin[2]) / 1000.0;
        }
        return cost;
    }

    Cost CMeter::End()
    {
        Cost cost = Raw();
        cost.wallUs = Net(cost.wallUs, m_null.wallUs);
        cost.threadUs = Net(cost.threadUs, m_null.threadUs);
        cost.serverUs = Net(cost.serverUs, m_null.serverUs);
        cost.xUs = Net(cost.xUs, m_null.xUs);
        cost.desktopUs = Net(cost.desktopUs, m_null.desktopUs);
        // The operation is over: a null one now costs it nothing.
        if (++m_nSinceNull >= nNullEvery)
        {
            m_nSinceNull = 0;
            // This calls Begin again and overwrites the starting values, so it has to wait until
            // the cost is worked out. The new medians apply from the next operation on.
            SampleNull(m_nullLater);
        }
        return cost;
    }

    void CMeter::SampleNull(CCostSample& sample)
    {
        Begin();
        // Raw and not End: the null cost must be stored without a null cost taken off, and End
        // would count it as an operation. The later samples take over after 11 of them, which is
        // 110 operations.
        sample.Add(Raw());
        m_null = NullSource().Medians();
    }

    CMeter& Meter()
    {
        static CMeter meter;
        return meter;
    }

    CCostSample::CCostSample() = default;
    CCostSample::~CCostSample() = default;
    CCostSample::CCostSample(const CCostSample& other) = default;
    CCostSample& CCostSample::operator=(const CCostSample& other) = default;

    void CCostSample::Add(const Cost& cost)
    {
        m_wall.push_back(cost.wallUs);
        m_thread.push_back(cost.threadUs);
        m_server.push_back(cost.serverUs);
        m_x.push_back(cost.xUs);
        m_desktop.push_back(cost.desktopUs);
        // The total is kept for each operation because medians do not add up. Thread and server
        // costs of 1+5, 2+1 and 9+2 have medians 2 and 2, but their totals 6, 3 and 11 have the
        // median 6.
        m_total.push_back(cost.TotalUs());
    }

    Cost CCostSample::Medians() const
    {
        Cost cost;
        cost.wallUs = Median(m_wall);
        cost.threadUs = Median(m_thread);
        cost.serverUs = Median(m_server);
        cost.xUs = Median(m_x);
        cost.desktopUs = Median(m_desktop);
        return cost;
    }

    void CCostSample::Rows(const std::string& strSection, const std::string& strSubject, const std::string& strPrefix) const
    {
        // Nothing is put between prefix and name, so the prefix must bring its own dot.
        RowSample(strSection, strSubject, strPrefix + "wall_us", m_wall);
        RowSample(strSection, strSubject, strPrefix + "cpu_us", m_thread);
        RowSample(strSection, strSubject, strPrefix + "server_us", m_server);
        RowSample(strSection, strSubject, strPrefix + "x_us", m_x);
        RowSample(strSection, strSubject, strPrefix + "desktop_us", m_desktop);
        RowSample(strSection, strSubject, strPrefix + "total_us", m_total);
    }
}
