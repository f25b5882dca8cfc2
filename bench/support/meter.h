// What an operation costs the machine: the wall time, the benchmark thread's CPU time, and the
// CPU time the wineserver, the X server and Wine's desktop process spend for it meanwhile.
//
// The thread's clock is its own (CThreadClock). The other three are read on the Linux side by
// bench/sampler.py, which bench/run starts next to the program; the two meet in a page of shared
// memory named by MARLOWICK_BENCH_SAMPLER (a file under /dev/shm seen through the Z: drive). At
// Begin and at End the program asks for a reading and waits for the answer: the sampler answers
// once the server's and the X server's clocks have stood still for a moment, so that the X work
// an operation queued is counted with it. A null operation (Begin then End at once) is measured
// when the meter opens and taken off every figure: the thread's own clock readings and the
// asking cost the wineserver something too.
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

    class CMeter
    {
    public:
        // Opens the shared page (once) and measures the null operation. False without a sampler:
        // then the server, X and desktop figures stay 0.
        bool Open();
        bool External() const { return m_pPage != NULL; }
        void Begin();
        Cost End();
        // The null operation's medians, taken off every figure.
        const Cost& Null() const { return m_null; }
        // Which of the three processes the sampler found (bit 0 server, 1 X, 2 desktop).
        int Found() const { return m_nFound; }

    private:
        // Asks the sampler for a reading, once the clocks stand still; false if it did not answer.
        bool Sample(ULONGLONG readings[3]);
        Cost Raw();

        volatile LONG* m_pPage = NULL;
        LONG m_nRequest = 0;
        int m_nFound = 0;
        ULONGLONG m_begin[3] = {};
        double m_dWall0 = 0;
        double m_dCpu0 = 0;
        Cost m_null;
    };

    // The one meter of the process, opened by main().
    CMeter& Meter();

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
        std::vector<double> Total() const { return m_total; }

    private:
        std::vector<double> m_wall, m_thread, m_server, m_x, m_desktop, m_total;
    };
}
