// Benchmarks of the reorderable list against the Common Controls drag list and a naive list,
// each side of a comparison in the same run, the same dialog and under the same instruments
// (bench/variants, bench/instruments); one section per run (bench/sections):
//
//   drag_bench drag        cost per operation, row and gesture; paint messages; pixels checked
//   drag_bench growth      the drag's moves, the drop and the auto-scroll step, 50 ... 100,000 items
//   drag_bench partners    transfers between partner lists: marker, give, the partner's auto-scroll
//   drag_bench leaks       handles and memory over 10,000 gestures
//   drag_bench autoscroll  auto-scroll in real time: rate and period per band, moving pointer
//   drag_bench dispatch    what a message costs on its way to the list box
//
// Every result is one line: "row <TAB> section <TAB> subject <TAB> metric <TAB> value".
#include "sections/sections.h"
#include "support/clock.h"
#include "support/input.h"
#include "support/meter.h"
#include "support/options.h"
#include "instruments/operation.h"
#include "support/output.h"
#include "variants/host.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    struct Section
    {
        const char* pszName;
        void (*pfnRun)();
    };
    const Section sections[] = {
        { "drag", &bench::BenchDrag },
        { "growth", &bench::BenchGrowth },
        { "partners", &bench::BenchPartners },
        { "leaks", &bench::BenchLeaks },
        { "autoscroll", &bench::BenchAutoScroll },
        { "dispatch", &bench::BenchDispatch },
    };
    const Section* pSection = NULL;
    for (const Section& section : sections)
    {
        if (argc > 1 && std::strcmp(argv[1], section.pszName) == 0)
            pSection = &section;
    }
    if (pSection == NULL)
    {
        std::fprintf(stderr, "usage: drag_bench drag|growth|partners|leaks|autoscroll|dispatch [rounds=N] [baseline_rounds=N]\n");
        return 2;
    }
    // NAME=VALUE after the section: what the run asks of it (rounds=N).
    bench::ReadOptions(argc - 1, argv + 1);
    INITCOMMONCONTROLSEX icc = { sizeof(icc), ICC_STANDARD_CLASSES };
    ::InitCommonControlsEx(&icc);
    bench::RegisterDragListMessage();
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_HIGHEST);

    bench::CThreadClock& clock = bench::CpuClock();
    const bool bPrecise = clock.Open();
    bench::Row("clock", "thread_cpu", "schedstat", bPrecise ? 1 : 0);
    bench::Row("clock", "thread_cpu", "overhead_us", clock.OverheadUs());
    bench::Row("clock", "threadtimes", "step_us", bench::ThreadTimesStepUs());
    bench::Row("method", "input", "cursor_stands_ms", bench::dCursorStandsUs / 1000);
    bench::Row("method", "input", "cursor_wait_ms", bench::dCursorWaitUs / 1000);
    bench::CMeter& meter = bench::Meter();
    bench::Row("clock", "sampler", "external", meter.Open() ? 1 : 0);
    bench::Row("clock", "sampler", "found", meter.Found());
    // The null operation as taken off at the start (the burst), and at the end of the run (the
    // later samples; see CMeter).
    const auto nullRows = [&](const char* pszSubject) {
        bench::Row("clock", pszSubject, "wall_us", meter.Null().wallUs);
        bench::Row("clock", pszSubject, "cpu_us", meter.Null().threadUs);
        bench::Row("clock", pszSubject, "server_us", meter.Null().serverUs);
        bench::Row("clock", pszSubject, "x_us", meter.Null().xUs);
        bench::Row("clock", pszSubject, "desktop_us", meter.Null().desktopUs);
        bench::Row("clock", pszSubject, "samples", static_cast<double>(meter.NullSamples()));
    };
    bench::Row("method", "meter", "null_every", bench::nNullEvery);
    bench::Row("method", "meter", "null_later_enough", static_cast<double>(bench::nNullLaterEnough));
    nullRows("null_start");

    const double dStart = bench::NowUs();
    pSection->pfnRun();
    nullRows("null");
    bench::Row("settle", pSection->pszName, "unsettled", bench::g_nUnsettled);
    bench::Row("settle", pSection->pszName, "cursor_late", bench::g_nCursorLate);
    bench::Note("%s took %.1f s", pSection->pszName, (bench::NowUs() - dStart) / 1e6);
    return 0;
}
