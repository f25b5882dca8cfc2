// What finding a window's C++ object costs per message. Three list boxes answer the same
// message (LB_GETITEMRECT, which Wine's drag list sends once per row): one alone, one attached
// to a CListBox (the framework's own lookup, then its map, then the list box), one under a
// procedure that finds its object through a window property (GetProp), as the framework once
// did. The variants alternate batch by batch; each figure is the median of the batches, in
// nanoseconds per message, with the list box alone subtracted for the extra cost.
//   dispatch_bench [batches] [messages per batch]
#include "afxwin.h"
#include "benchclock.h"
#include <stdio.h>
#include <stdlib.h>
#include <vector>

namespace
{
    const char szObjectProp[] = "Bench.Object";

    struct CPropSubclass
    {
        WNDPROC pfnOld;
        long nMessages;
    };

    LRESULT CALLBACK PropProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        CPropSubclass* pThis = static_cast<CPropSubclass*>(::GetPropA(hWnd, szObjectProp));
        ++pThis->nMessages;
        return ::CallWindowProcA(pThis->pfnOld, hWnd, nMsg, wParam, lParam);
    }

    HWND CreateList()
    {
        HWND hList = ::CreateWindowExA(0, "LISTBOX", "", WS_POPUP | LBS_NOTIFY, 0, 0, 200, 300,
                                       NULL, NULL, ::GetModuleHandleA(NULL), NULL);
        for (int n = 1; n <= 50; ++n)
        {
            char sz[16];
            wsprintfA(sz, "Item %d", n);
            ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sz));
        }
        return hList;
    }

    // Wall time of nMessages LB_GETITEMRECT to the window, in nanoseconds per message.
    double Batch(HWND hWnd, int nMessages)
    {
        RECT rect;
        const double dStart = bench::NowUs();
        for (int i = 0; i < nMessages; ++i)
            ::SendMessageA(hWnd, LB_GETITEMRECT, static_cast<WPARAM>(i % 50), reinterpret_cast<LPARAM>(&rect));
        return (bench::NowUs() - dStart) * 1000.0 / nMessages;
    }
}

int main(int argc, char** argv)
{
    const int nBatches = argc > 1 ? atoi(argv[1]) : 201;
    const int nMessages = argc > 2 ? atoi(argv[2]) : 1000;

    const HWND hAlone = CreateList();
    const HWND hFramework = CreateList();
    const HWND hProp = CreateList();
    CListBox list;
    if (!list.SubclassWindow(hFramework))
        return 1;
    CPropSubclass prop = { NULL, 0 };
    ::SetPropA(hProp, szObjectProp, &prop);
    prop.pfnOld = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hProp, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PropProc)));

    const HWND variants[] = { hAlone, hFramework, hProp };
    const char* const names[] = { "list box alone", "through the framework (in-process map)",
                                  "through a window-property lookup" };
    std::vector<double> samples[3];
    Batch(hAlone, nMessages);   // warm up every path once
    Batch(hFramework, nMessages);
    Batch(hProp, nMessages);
    for (int nBatch = 0; nBatch < nBatches; ++nBatch)
    {
        // ABC, BCA, CAB, ...: no variant always runs first.
        for (int i = 0; i < 3; ++i)
        {
            const int v = (nBatch + i) % 3;
            samples[v].push_back(Batch(variants[v], nMessages));
        }
    }

    const double dAlone = bench::Median(samples[0]);
    printf("dispatch cost, %d batches of %d LB_GETITEMRECT, median ns per message\n", nBatches, nMessages);
    for (int v = 0; v < 3; ++v)
    {
        const double dMedian = bench::Median(samples[v]);
        std::vector<double> sorted = samples[v];
        std::sort(sorted.begin(), sorted.end());
        printf("  %-40s %9.0f  (extra %7.0f; quartiles %.0f-%.0f)\n", names[v], dMedian, dMedian - dAlone,
               sorted[sorted.size() / 4], sorted[sorted.size() * 3 / 4]);
    }

    ::SetWindowLongPtrA(hProp, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(prop.pfnOld));
    ::RemovePropA(hProp, szObjectProp);
    list.UnsubclassWindow();
    ::DestroyWindow(hAlone);
    ::DestroyWindow(hFramework);
    ::DestroyWindow(hProp);
    return 0;
}
