// syscolors: changes the system colours of the Wine session, for tools/screenshots' picture of a
// high-contrast scheme. Every window of the session repaints in the new colours.
//
//   syscolors high-contrast     sets a high-contrast black scheme; prints the colours it replaced
//                               as the arguments of "syscolors set", to put them back
//   syscolors set N=RRGGBB ...  sets system colour N (COLOR_WINDOW is 5, ...) to 0xRRGGBB
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <vector>

namespace
{
    struct Entry
    {
        int nElement;
        COLORREF cr;
    };

    // Light text and lines on black, a violet selection: the classic high-contrast black.
    const Entry kHighContrast[] = {
        { COLOR_WINDOW, RGB(0, 0, 0) },          { COLOR_WINDOWTEXT, RGB(255, 255, 255) },
        { COLOR_HIGHLIGHT, RGB(128, 0, 128) },   { COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255) },
        { COLOR_BTNFACE, RGB(0, 0, 0) },         { COLOR_BTNTEXT, RGB(255, 255, 255) },
        { COLOR_BTNHIGHLIGHT, RGB(255, 255, 255) }, { COLOR_BTNSHADOW, RGB(128, 128, 128) },
        { COLOR_3DDKSHADOW, RGB(255, 255, 255) }, { COLOR_3DLIGHT, RGB(192, 192, 192) },
        { COLOR_WINDOWFRAME, RGB(255, 255, 255) }, { COLOR_GRAYTEXT, RGB(0, 255, 0) },
        { COLOR_ACTIVECAPTION, RGB(128, 0, 128) }, { COLOR_GRADIENTACTIVECAPTION, RGB(128, 0, 128) },
        { COLOR_CAPTIONTEXT, RGB(255, 255, 255) }, { COLOR_ACTIVEBORDER, RGB(128, 0, 128) },
        { COLOR_SCROLLBAR, RGB(0, 0, 0) },
    };

    unsigned long Rgb(COLORREF cr) { return static_cast<unsigned long>(GetRValue(cr) << 16 | GetGValue(cr) << 8 | GetBValue(cr)); }

    void Set(const std::vector<Entry>& entries)
    {
        std::vector<int> elements;
        std::vector<COLORREF> colors;
        for (const Entry& entry : entries)
        {
            elements.push_back(entry.nElement);
            colors.push_back(entry.cr);
        }
        SetSysColors(static_cast<int>(elements.size()), elements.data(), colors.data());
    }
}

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "high-contrast") == 0)
    {
        for (const Entry& entry : kHighContrast)
            std::printf("%d=%06lx ", entry.nElement, Rgb(GetSysColor(entry.nElement)));
        std::printf("\n");
        std::fflush(stdout);
        Set(std::vector<Entry>(std::begin(kHighContrast), std::end(kHighContrast)));
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "set") == 0)
    {
        std::vector<Entry> entries;
        for (int i = 2; i < argc; ++i)
        {
            char* pEnd = NULL;
            const long nElement = std::strtol(argv[i], &pEnd, 10);
            if (pEnd == NULL || *pEnd != '=')
                continue;
            const unsigned long rgb = std::strtoul(pEnd + 1, NULL, 16);
            entries.push_back(Entry{ static_cast<int>(nElement),
                                     RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF) });
        }
        Set(entries);
        return 0;
    }
    std::fprintf(stderr, "usage: syscolors high-contrast | set N=RRGGBB ...\n");
    return 2;
}
