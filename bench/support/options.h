// What a run asks of a section: bench/run passes NAME=VALUE arguments after the section's name
// (rounds=40 for the short run), read once at the start.
#pragma once

namespace bench
{
    void ReadOptions(int argc, char** argv);

    // The option's value, or nDefault where the run names none (or names it badly).
    int Option(const char* pszName, int nDefault);
}
