// The benchmark's sections, each run by `drag_bench SECTION` in a process of its own.
#pragma once

namespace bench
{
    // The drag per operation (with the platform's pieces under it, "baseline" rows).
    void BenchDrag();
    // The drop and the auto-scroll step with 50 ... 30,000 items.
    void BenchGrowth();
    // Auto-scroll in real time: step rate and period per band with the pointer held, moving
    // inside a band and moving across bands, beside the law and the platform's timers.
    void BenchAutoScroll();
    // What a message costs on its way to the list box: plain, through the recorder, through
    // the framework's dispatch to the control.
    void BenchDispatch();

    // Shared by the sections: the gesture's rows.
    const int nGestureFrom = 2;
    const int nGestureTo = 10;
}
