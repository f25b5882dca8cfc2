// The benchmark's sections, each run by `drag_bench SECTION` in a process of its own.
#pragma once

namespace bench
{
    // The drag per operation (with the platform's pieces under it, "baseline" rows).
    void BenchDrag();
    // The drag's moves, the drop and the auto-scroll step with 50 ... 100,000 items.
    void BenchGrowth();
    // Transfers between partner lists: the marker over the partner, the give, the partner's
    // auto-scroll.
    void BenchPartners();
    // Handles and memory over 10,000 gestures, cancelled ones included.
    void BenchLeaks();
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
