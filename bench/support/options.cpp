/*
 * Keeps the command line's NAME=VALUE arguments and looks numbers up among them. ReadOptions must
 * run before Option, which otherwise finds nothing and returns the default.
 */
#include "options.h"
#include "output.h"
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench
{
    namespace
    {
        std::vector<std::string>& Options()
        {
            static std::vector<std::string> options;
            return options;
        }
    }

    void ReadOptions(int argc, char** argv)
    {
        for (int i = 0; i < argc; ++i)
        {
            if (std::strchr(argv[i], '=') != NULL)
                Options().emplace_back(argv[i]);
        }
    }

    int Option(const char* pszName, int nDefault)
    {
        const std::string strPrefix = std::string(pszName) + "=";
        for (const std::string& strOption : Options())
        {
            // The prefix includes the equals sign, so "items" does not match "items2=5".
            if (strOption.compare(0, strPrefix.size(), strPrefix) != 0)
                continue;
            char* pszEnd = NULL;
            const long lValue = std::strtol(strOption.c_str() + strPrefix.size(), &pszEnd, 10);
            // A value such as 50x or 1000000 is noted and skipped, and the search goes on; the
            // first acceptable one wins.
            if (pszEnd != NULL && *pszEnd == '\0' && lValue >= 0 && lValue < 1000000)
                return static_cast<int>(lValue);
            Note("option %s ignored", strOption.c_str());
        }
        return nDefault;
    }
}
