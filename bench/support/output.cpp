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

    void MedianInterval(const std::vector<double>& values, double* pdLow, double* pdHigh)
    {
        *pdLow = *pdHigh = Median(values);
        if (values.size() < 2)
            return;
        const int nResamples = 2000;
        std::vector<double> medians, resample(values.size());
        medians.reserve(nResamples);
        unsigned long long ullState = 0x9E3779B97F4A7C15ULL;
        for (int n = 0; n < nResamples; ++n)
        {
            for (double& d : resample)
            {
                // xorshift64: any generator will do that is the same from run to run.
                ullState ^= ullState << 13;
                ullState ^= ullState >> 7;
                ullState ^= ullState << 17;
                d = values[static_cast<size_t>(ullState % values.size())];
            }
            medians.push_back(Median(resample));
        }
        *pdLow = Quantile(medians, 0.025);
        *pdHigh = Quantile(medians, 0.975);
    }

    void RowRounds(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& values)
    {
        RowSample(strSection, strSubject, strMetric, values);
        if (values.empty())
            return;
        double dLow = 0, dHigh = 0;
        MedianInterval(values, &dLow, &dHigh);
        Row(strSection, strSubject, strMetric + ".lo95", dLow);
        Row(strSection, strSubject, strMetric + ".hi95", dHigh);
        std::string strLine = "series\t" + strSection + "\t" + strSubject + "\t" + strMetric + "\t";
        char szValue[32];
        for (size_t i = 0; i < values.size(); ++i)
        {
            std::snprintf(szValue, sizeof(szValue), i == 0 ? "%.5g" : " %.5g", values[i]);
            strLine += szValue;
        }
        std::printf("%s\n", strLine.c_str());
        std::fflush(stdout);
    }

    void RowRatios(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& tops, const std::vector<double>& bottoms)
    {
        RowRounds(strSection, strSubject, strMetric, PairedRatios(tops, bottoms));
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
