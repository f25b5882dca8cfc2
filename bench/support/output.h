// What the benchmark programs print: one line per figure,
// "row <TAB> section <TAB> subject <TAB> metric <TAB> value", read by bench/report.py.
#pragma once
#include <string>
#include <vector>

namespace bench
{
    void Row(const std::string& strSection, const std::string& strSubject, const std::string& strMetric, double dValue);

    // A sample as metric.n, .median, .q1, .q3, .min and .max: the spread goes with every median.
    void RowSample(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& values);

    // A sample taken one value a round (ratios, mostly) as RowSample writes it, with a 95 % interval of its median
    // (metric.lo95, .hi95: the bootstrap's, see MedianInterval) and the ratios themselves in
    // their order, one "series" line, for the report's plots of a run's drift.
    void RowRounds(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& values);

    // The ratios of two samples taken side by side (tops[i] / bottoms[i]), as RowRounds writes them.
    void RowRatios(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& tops, const std::vector<double>& bottoms);

    // A 95 % interval of a sample's median: the 2.5th and 97.5th percentiles of the medians of
    // resamples drawn with replacement, by a generator of a fixed seed (one sample, one interval).
    void MedianInterval(const std::vector<double>& values, double* pdLow, double* pdHigh);

    void Note(const char* pszFormat, ...);
}
