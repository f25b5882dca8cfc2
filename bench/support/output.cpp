#include "output.h"
#include "stats.h"
#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace bench
{
    void Row(const std::string& strSection, const std::string& strSubject, const std::string& strMetric, double dValue)
    {
        std::printf("row\t%s\t%s\t%s\t%.6g\n", strSection.c_str(), strSubject.c_str(), strMetric.c_str(), dValue);
        std::fflush(stdout);
    }

    void RowSample(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& values)
    {
        Row(strSection, strSubject, strMetric + ".n", static_cast<double>(values.size()));
        if (values.empty())
            return;
        Row(strSection, strSubject, strMetric + ".median", Median(values));
        Row(strSection, strSubject, strMetric + ".q1", Quantile(values, 0.25));
        Row(strSection, strSubject, strMetric + ".q3", Quantile(values, 0.75));
        Row(strSection, strSubject, strMetric + ".min", Quantile(values, 0.0));
        Row(strSection, strSubject, strMetric + ".max", Quantile(values, 1.0));
    }

    void RowRatios(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& tops, const std::vector<double>& bottoms)
    {
        RowSample(strSection, strSubject, strMetric, PairedRatios(tops, bottoms));
    }

    std::vector<double> GroupMedians(const std::vector<double>& values, size_t nGroups)
    {
        const size_t nEach = nGroups > 0 ? values.size() / nGroups : 0;
        // Each group's median as Median() takes it: the middle value, or the mean of the two.
        std::vector<double> medians, group(nEach);
        for (size_t nAt = 0; nEach > 0 && nAt + nEach <= values.size(); nAt += nEach)
        {
            std::copy(values.begin() + static_cast<std::ptrdiff_t>(nAt), values.begin() + static_cast<std::ptrdiff_t>(nAt + nEach), group.begin());
            const auto itMiddle = group.begin() + static_cast<std::ptrdiff_t>(nEach / 2);
            std::nth_element(group.begin(), itMiddle, group.end());
            double dMedian = *itMiddle;
            if (nEach % 2 == 0)
                dMedian = (dMedian + *std::max_element(group.begin(), itMiddle)) / 2;
            medians.push_back(dMedian);
        }
        return medians;
    }

    void Note(const char* pszFormat, ...)
    {
        va_list args;
        va_start(args, pszFormat);
        std::fprintf(stderr, "bench: ");
        std::vfprintf(stderr, pszFormat, args);
        std::fprintf(stderr, "\n");
        va_end(args);
    }
}
