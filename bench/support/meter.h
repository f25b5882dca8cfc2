// What an operation costs the machine: the wall time, the benchmark thread's CPU time, and the
// CPU time the wineserver, the X server and Wine's desktop process spend for it meanwhile.
//
// The thread's clock is its own (CThreadClock). The other three are read on the Linux side by
// bench/sampler.py, which bench/run starts next to the program; the two meet in a page of shared
// memory named by MARLOWICK_BENCH_SAMPLER (a file under /dev/shm seen through the Z: drive). At
// Begin and at End the program asks for a reading and waits for the answer: the sampler answers
// once the server's and the X server's clocks have stood still for a moment, so that the X work
// an operation queued is counted with it. A null operation (Begin then End at once) is taken off
// every figure: the thread's own clock readings and the asking cost the wineserver something too.
// It is measured in a burst when the meter opens and again after every few operations; what is
// taken off is the median of the burst until a few of the later samples are in, then the median
// of all the later ones so far. A figure of a few tens of microseconds moves with it, and the
// burst sees only the load of the program's start, which here cost the wineserver up to twice
// what the null operation costs it later in the run.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace bench
{
    struct Cost
    {
        double wallUs = 0;
        double threadUs = 0;    // the benchmark thread
        double serverUs = 0;    // the wineserver
        double xUs = 0;         // the X server
        double desktopUs = 0;   // Wine's desktop process (explorer.exe), apart from the total
        // What the machine pays: the thread, the wineserver and the X server.
        double TotalUs() const { return threadUs + serverUs + xUs; }
        Cost& operator+=(const Cost& other);
    };

    // Writes a cost sample as rows: METRIC.wall_us, .cpu_us (thread), .server_us, .x_us,
    // .desktop_us and .total_us, each as a sample (see RowSample).
    class CCostSample
    {
    public:
        // Out of line: GCC 12's link-time optimiser stops with an internal error on the inline
        // ones when several sections make these.
        CCostSample();
        ~CCostSample();
        CCostSample(const CCostSample& other);
        CCostSample& operator=(const CCostSample& other);
        void Add(const Cost& cost);
        size_t Size() const { return m_wall.size(); }
        void Rows(const std::string& strSection, const std::string& strSubject, const std::string& strPrefix) const;
        const std::vector<double>& Total() const { return m_total; }
        const std::vector<double>& Wall() const { return m_wall; }
        const std::vector<double>& Thread() const { return m_thread; }
        // The median of each clock.
        Cost Medians() const;

    private:
        std::vector<double> m_wall, m_thread, m_server, m_x, m_desktop, m_total;
    };

    // A null operation is measured again after this many operations; the later samples stand in
    // for the start's burst once there are this many.
    const int nNullEvery = 10;
    const size_t nNullLaterEnough = 11;

    class CMeter
    {
    public:
        // Opens the shared page (once) and measures the null operation. False without a sampler:
        // then the server, X and desktop figures stay 0.
        bool Open();
        bool External() const { return m_pPage != NULL; }
        void Begin();
        Cost End();
        // The null operation's medians, taken off every figure, and the number of samples they
        // are the medians of.
        const Cost& Null() const { return m_null; }
        size_t NullSamples() const { return NullSource().Size(); }
        // Which of the three processes the sampler found (bit 0 server, 1 X, 2 desktop).
        int Found() const { return m_nFound; }

    private:
        // Asks the sampler for a reading, once the clocks stand still; false if it did not answer.
        bool Sample(ULONGLONG readings[3]);
        Cost Raw();
        // One more null operation measured into a sample; the medians taken again.
        void SampleNull(CCostSample& sample);
        // The null samples whose medians are taken off: the burst's, until the later ones are enough.
        const CCostSample& NullSource() const { return m_nullLater.Size() >= nNullLaterEnough ? m_nullLater : m_nullStart; }

        volatile LONG* m_pPage = NULL;
        LONG m_nRequest = 0;
        int m_nFound = 0;
        ULONGLONG m_begin[3] = {};
        double m_dWall0 = 0;
        double m_dCpu0 = 0;
        Cost m_null;
        CCostSample m_nullStart;   // the burst at the start
        CCostSample m_nullLater;   // one after every nNullEvery operations
        int m_nSinceNull = 0;
    };

    // The one meter of the process, opened by main().
    CMeter& Meter();

}
