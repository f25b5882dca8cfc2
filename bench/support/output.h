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

    // The ratios of two samples taken side by side (tops[i] / bottoms[i]) as a sample.
    void RowRatios(const std::string& strSection, const std::string& strSubject, const std::string& strMetric,
                   const std::vector<double>& tops, const std::vector<double>& bottoms);

    void Note(const char* pszFormat, ...);
}
