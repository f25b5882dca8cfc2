// Order statistics of a sample: every figure the benchmarks call a median is one.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench
{
    // The q-quantile (0 <= q <= 1), interpolated between the two nearest order statistics.
    inline double Quantile(std::vector<double> values, double q)
    {
        if (values.empty())
            return 0;
        std::sort(values.begin(), values.end());
        const double dAt = q * static_cast<double>(values.size() - 1);
        const size_t nLow = static_cast<size_t>(dAt);
        const size_t nHigh = std::min(nLow + 1, values.size() - 1);
        return values[nLow] + (values[nHigh] - values[nLow]) * (dAt - static_cast<double>(nLow));
    }

    inline double Median(const std::vector<double>& values) { return Quantile(values, 0.5); }

    // The median of each group of a sample made of nGroups groups of equal size in their order
    // (the values themselves when a group holds one). Always a new vector: GCC 12's link-time
    // optimiser fails on a return of values itself here.
    inline std::vector<double> GroupMedians(const std::vector<double>& values, size_t nGroups)
    {
        const size_t nEach = nGroups > 0 ? values.size() / nGroups : 0;
        std::vector<double> medians;
        for (size_t nAt = 0; nEach > 0 && nAt + nEach <= values.size(); nAt += nEach)
        {
            const auto itGroup = values.begin() + static_cast<std::ptrdiff_t>(nAt);
            medians.push_back(Median(std::vector<double>(itGroup, itGroup + static_cast<std::ptrdiff_t>(nEach))));
        }
        return medians;
    }

    // The ratios of two samples taken in turns, one pair per turn (a[i] / b[i]): a change of the
    // machine's load between turns falls on both sides of each.
    inline std::vector<double> PairedRatios(const std::vector<double>& a, const std::vector<double>& b)
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        {
            if (b[i] > 0)
                ratios.push_back(a[i] / b[i]);
        }
        return ratios;
    }
}
