// The clock and the statistic the benchmark programs share.
#pragma once
#include <windows.h>
#include <algorithm>
#include <vector>

namespace bench
{
    // Wall time from the performance counter, in microseconds.
    inline double NowUs()
    {
        static const double dTicksPerUs = [] {
            LARGE_INTEGER frequency;
            ::QueryPerformanceFrequency(&frequency);
            return static_cast<double>(frequency.QuadPart) / 1e6;
        }();
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart) / dTicksPerUs;
    }

    inline double Median(std::vector<double> values)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const size_t n = values.size();
        return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    }
}
