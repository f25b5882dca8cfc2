/*
 * Gives the calling thread's CPU time, from GetThreadTimes or, where it can be had, from the Linux
 * scheduler's own figures for that thread. Open searches /proc through Wine's Z: drive for exactly
 * one process matching this one, opens its main thread's schedstat and keeps the handle only if a
 * busy loop confirms it. Until that has succeeded, Read falls back to GetThreadTimes. Open has to
 * run on the main thread, the one to be timed, because the check compares that thread's work with
 * the file.
 */
#include "clock.h"
#include "stats.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench
{
    namespace
    {
        ULONGLONG FileTimeValue(const FILETIME& ft)
        {
            return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
        }

        // Reads until nothing more comes instead of asking for the size, since files under /proc
        // report a size of 0. A file that cannot be opened gives an empty string, so a process
        // that has ended since the listing simply fails to match.
        std::string ReadWhole(const std::string& strPath)
        {
            std::string strData;
            FILE* pFile = std::fopen(strPath.c_str(), "rb");
            if (pFile == NULL)
                return strData;
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof(buf), pFile)) > 0)
                strData.append(buf, n);
            std::fclose(pFile);
            return strData;
        }

        bool EnvironmentHas(const std::string& strEnv, const std::string& strWanted)
        {
            for (size_t nAt = 0; nAt < strEnv.size();)
            {
                const size_t nEnd = strEnv.find('\0', nAt);
                // The whole entry is compared, so A=12 is not taken for A=1. With A=1 and B=2,
                // each closed by a zero byte, the entries start at 0 and 4, and nAt then reaches
                // the size, 8.
                if (strEnv.compare(nAt, nEnd == std::string::npos ? std::string::npos : nEnd - nAt, strWanted) == 0)
                    return true;
                if (nEnd == std::string::npos)
                    break;
                nAt = nEnd + 1;
            }
            return false;
        }
    }

    double ThreadTimesUs()
    {
        FILETIME ftCreate, ftExit, ftKernel, ftUser;
        ::GetThreadTimes(::GetCurrentThread(), &ftCreate, &ftExit, &ftKernel, &ftUser);
        // FILETIME counts units of 100 ns, so ten of them make a microsecond.
        return static_cast<double>(FileTimeValue(ftKernel) + FileTimeValue(ftUser)) / 10.0;
    }

    double ThreadTimesStepUs()
    {
        double dStep = 0;
        double dLast = ThreadTimesUs();
        const double dEnd = NowUs() + 100000;
        while (NowUs() < dEnd)
        {
            const double dNow = ThreadTimesUs();
            // The smallest change is kept because a pass that was held up can see several steps at
            // once. The result stays 0 if the reading never moved.
            if (dNow != dLast && (dStep == 0 || dNow - dLast < dStep))
                dStep = dNow - dLast;
            dLast = dNow;
        }
        return dStep;
    }

    bool CThreadClock::Open()
    {
        char szModule[MAX_PATH] = "";
        ::GetModuleFileNameA(NULL, szModule, MAX_PATH);
        std::string strName = szModule;
        const size_t nSlash = strName.find_last_of("\\/");
        if (nSlash != std::string::npos)
            strName = strName.substr(nSlash + 1);
        if (strName.size() > 15)
            strName.resize(15);   // the kernel keeps 15 characters of a name

        char szToken[128] = "";
        const bool bToken = ::GetEnvironmentVariableA("MARLOWICK_BENCH_TOKEN", szToken, sizeof(szToken)) > 0;
        const std::string strWanted = std::string("MARLOWICK_BENCH_TOKEN=") + szToken;

        std::vector<std::string> candidates;
        WIN32_FIND_DATAA fd;
        HANDLE hFind = ::FindFirstFileA("Z:\\proc\\*", &fd);
        if (hFind == INVALID_HANDLE_VALUE)
            return false;
        do
        {
            if (fd.cFileName[0] < '0' || fd.cFileName[0] > '9')
                continue;
            const std::string strDir = std::string("Z:\\proc\\") + fd.cFileName;
            std::string strComm = ReadWhole(strDir + "\\comm");
            // The kernel ends comm with a newline, which would spoil the comparison with the bare
            // name.
            while (!strComm.empty() && (strComm.back() == '\n' || strComm.back() == '\0'))
                strComm.pop_back();
            if (strComm != strName)
                continue;
            if (bToken && !EnvironmentHas(ReadWhole(strDir + "\\environ"), strWanted))
                continue;
            candidates.push_back(fd.cFileName);
        } while (::FindNextFileA(hFind, &fd));
        ::FindClose(hFind);
        // With several matches a guess could time another process, so the search must end with
        // exactly one.
        if (candidates.size() != 1)
            return false;

        // The main thread's id is the process id.
        const std::string strStat = "Z:\\proc\\" + candidates[0] + "\\task\\" + candidates[0] + "\\schedstat";
        m_hStat = ::CreateFileA(strStat.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                OPEN_EXISTING, 0, NULL);
        if (m_hStat == INVALID_HANDLE_VALUE)
            return false;
        // The clock must be this thread's: over a busy loop, its time on the CPU and its time
        // waiting for one (a loaded machine) add up to about what the performance counter
        // measured.
        double dWait0 = 0, dWait1 = 0;
        const double dCpu0 = ReadSchedUs(&dWait0);
        const double dWall0 = NowUs();
        volatile unsigned nSpin = 0;
        while (NowUs() - dWall0 < 30000)
            nSpin = nSpin + 1;
        const double dCpu = ReadSchedUs(&dWait1) - dCpu0;
        const double dWall = NowUs() - dWall0;
        const double dBusy = dCpu + (dWait1 - dWait0);
        // Over a wall time of 30 ms the sum must lie between 21 and 39 ms: 18 ms running plus 11
        // ms waiting passes. A failed read returns 0 and so tends to be refused here too.
        if (dCpu <= 0 || dBusy < 0.7 * dWall || dBusy > 1.3 * dWall)
        {
            ::CloseHandle(m_hStat);
            // Precise() tests this value, so resetting it sends Read back to GetThreadTimes.
            m_hStat = INVALID_HANDLE_VALUE;
            return false;
        }
        // What one reading costs the thread itself, as it stands now.
        std::vector<double> overheads;
        for (int i = 0; i < 41; ++i)
        {
            // Two readings with nothing between them differ by the cost of one.
            const double d0 = ReadSchedUs();
            overheads.push_back(ReadSchedUs() - d0);
        }
        m_dOverheadUs = Median(overheads);
        return true;
    }

    double CThreadClock::Between(double dFrom, double dTo) const
    {
        const double d = dTo - dFrom;
        return d > 0 ? d : 0;
    }

    double CThreadClock::ReadSchedUs(double* pdWaitUs)
    {
        char buf[128];
        DWORD nRead = 0;
        // The zero offset makes each ReadFile start at the beginning of the file, so one open
        // handle serves for every reading without a seek.
        OVERLAPPED ov = {};
        if (!::ReadFile(m_hStat, buf, sizeof(buf) - 1, &nRead, &ov))
            return 0;
        buf[nRead] = '\0';
        // "time on the CPU, time waiting on a run queue, time slices", in nanoseconds.
        char* pEnd = NULL;
        // The first number ends at a space, where the second parse goes on: "1500000 250000 7"
        // gives 1500 µs running and 250 µs waiting.
        const double dRun = static_cast<double>(std::strtoull(buf, &pEnd, 10)) / 1000.0;
        if (pdWaitUs != NULL)
            *pdWaitUs = static_cast<double>(std::strtoull(pEnd, NULL, 10)) / 1000.0;
        return dRun;
    }

    CThreadClock& CpuClock()
    {
        static CThreadClock clock;
        return clock;
    }
}
