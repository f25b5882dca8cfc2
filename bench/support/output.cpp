/*
 * Prints figures as tab-separated rows on stdout and free text on stderr, so that messages never
 * mix with the rows. Samples and ratios are both reduced to single Row calls.
 */
#include "output.h"
#include "stats.h"
#include <cstdarg>
#include <cstdio>

namespace bench
{
    void Row(const std::string& strSection, const std::string& strSubject, const std::string& strMetric, double dValue)
    {
        std::printf("row\t%s\t%s\t%s\t%.6g\n", strSection.c_str(), strSubject.c_str(), strMetric.c_str(), dValue);
        // Flushed row by row, so that figures already printed survive if the program later ends
        // abnormally.
        std::fflush(stdout);
    }

    void RowSample(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& values)
    {
        // The count is printed for an empty sample too; the rest is left out, since Quantile's 0
        // would look like a measurement.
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
        // Pairs whose bottom is not above 0 are dropped, so .n can be smaller than the inputs: 6,
        // 8 over 3, 0 gives the single ratio 2.
        RowSample(strSection, strSubject, strMetric, PairedRatios(tops, bottoms));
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
