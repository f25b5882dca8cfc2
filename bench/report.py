#!/usr/bin/env python3
"""Writes docs/benchmarks.md, its plots (docs/bench-*.png), and the figures block of README.md,
from one run's results.

    bench/report.py RESULTS_DIR BENCHMARKS_MD README_MD

Every sentence that states a figure or a comparison is computed here from the results, and so
are the law, the bands, the sizes and the thresholds it compares with (the benchmark programs
write them); the fixed text only says what was measured and how.
"""
import os
import re
import struct
import sys

ARCHS = ["x86", "x64"]
LIST_SECTIONS = ["drag", "growth", "partners", "leaks", "autoscroll", "dispatch"]
SECTIONS = LIST_SECTIONS + ["startup", "size"]
README_BEGIN = "<!-- figures: written by bench/report.py from the last make bench run -->"
README_END = "<!-- end of figures -->"


# Results ------------------------------------------------------------------------------------

def load_rows(path):
    rows = {}
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\r\n").split("\t")
            if len(parts) == 5 and parts[0] == "row":
                try:
                    rows[(parts[1], parts[2], parts[3])] = float(parts[4])
                except ValueError:
                    pass
    return rows


def load_series(path):
    """The "series" lines: (section, subject, metric) -> the values round by round."""
    series = {}
    if not os.path.exists(path):
        return series
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.rstrip("\r\n").split("\t")
            if len(parts) == 5 and parts[0] == "series":
                try:
                    series[(parts[1], parts[2], parts[3])] = [float(v) for v in parts[4].split()]
                except ValueError:
                    pass
    return series


def load_pairs(path):
    pairs = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                k, _, v = line.rstrip("\r\n").partition("\t")
                pairs[k] = v
    return pairs


def load_lookup(path):
    """bench/dispatch_bench's lines: (what, median ns, extra ns, q1, q3), and its heading."""
    lines, heading = [], None
    if not os.path.exists(path):
        return heading, lines
    pattern = re.compile(r"^\s+(.+?)\s+(\d+)\s+\(extra\s+(-?\d+); quartiles (\d+)-(\d+)\)")
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\r\n")
            match = pattern.match(line)
            if match:
                lines.append((match.group(1),) + tuple(float(g) for g in match.groups()[1:]))
            elif line.strip() and heading is None:
                heading = line.strip()
    return heading, lines


def pe_manifest(path):
    """The bytes of the first RT_MANIFEST resource of a PE file, or None."""
    try:
        with open(path, "rb") as f:
            data = f.read()
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        nsections, = struct.unpack_from("<H", data, pe + 6)
        optsize, = struct.unpack_from("<H", data, pe + 20)
        opt = pe + 24
        magic, = struct.unpack_from("<H", data, opt)
        dirs = opt + (96 if magic == 0x10B else 112)
        rsrc_rva, _ = struct.unpack_from("<II", data, dirs + 2 * 8)
        if rsrc_rva == 0:
            return None
        sections = []
        for i in range(nsections):
            s = opt + optsize + 40 * i
            vsize, vaddr, rawsize, rawptr = struct.unpack_from("<IIII", data, s + 8)
            sections.append((vaddr, max(vsize, rawsize), rawptr))

        def offset(rva):
            for vaddr, size, rawptr in sections:
                if vaddr <= rva < vaddr + size:
                    return rawptr + rva - vaddr
            raise ValueError("rva outside the sections")

        base = offset(rsrc_rva)

        def entries(at):
            named, ids = struct.unpack_from("<HH", data, base + at + 12)
            for i in range(named + ids):
                name, target = struct.unpack_from("<II", data, base + at + 16 + 8 * i)
                yield name, target

        for type_id, target in entries(0):
            if type_id != 24 or not target & 0x80000000:
                continue
            node = target & 0x7FFFFFFF
            while True:
                _, child = next(entries(node))
                if child & 0x80000000:
                    node = child & 0x7FFFFFFF
                    continue
                rva, size = struct.unpack_from("<II", data, base + child)
                start = offset(rva)
                return data[start:start + size]
        return None
    except (OSError, struct.error, ValueError, StopIteration):
        return None


# Formatting ---------------------------------------------------------------------------------

def us(v):
    if v is None:
        return "n/a"
    if v >= 10000:
        return f"{v / 1000:,.1f} ms"
    if v >= 1000:
        return f"{v / 1000:,.2f} ms"
    if v >= 10:
        return f"{v:,.0f} µs"
    return f"{v:,.2f} µs"


def ms(v, digits=1):
    return "n/a" if v is None else f"{v:,.{digits}f} ms"


def num(v, digits=0):
    return "n/a" if v is None else f"{v:,.{digits}f}"


def row_of(i, after=0):
    """The row a gesture's index stands for, counted from 1, or the row that many after it."""
    return "n/a" if i is None else f"{i + 1 + after:,.0f}"


def div(a, b):
    return None if a is None or b is None or b == 0 else a / b


def times(r):
    if r is None:
        return "n/a"
    # Three significant figures, as above 1: with two, a ratio near 0.2 moves in steps of 5 %,
    # half the tolerance two runs are held to, and 0.194 against 0.208 would print as 0.19 and 0.21.
    if r < 1:
        return f"{r:#.3g}×"
    return f"{r:.2f}×" if r < 10 else f"{r:.1f}×" if r < 100 else f"{r:,.0f}×"


def with_interval(m, lo, hi):
    """A ratio and its 95 % interval: '0.451× [0.440–0.462]'."""
    if m is None:
        return "n/a"
    if lo is None or hi is None:
        return times(m)
    return f"{times(m)} [{times(lo)[:-1]}–{times(hi)}]"


def percent_change(r):
    """A ratio as 'N % more' / 'N % less' / 'the same'."""
    if r is None:
        return "n/a"
    p = (r - 1) * 100
    if abs(p) < 0.5:
        return "the same"
    # What is left of the cost keeps three significant figures, as times() gives them: 78 % less
    # could be anything from 0.215 to 0.225 of it, 78.4 % less is 0.216; 91.68 % less is 0.0832.
    digits = 2 if 0 < r < 0.1 else 1 if r < 1 else 0
    return f"{abs(p):.{digits}f} % {'more' if p > 0 else 'less'}"


class Results:
    def __init__(self, directory):
        self.dir = directory
        self.rows = {a: {} for a in ARCHS}
        for a in ARCHS:
            for s in SECTIONS:
                self.rows[a].update(load_rows(os.path.join(directory, f"{a}-{s}.tsv")))
        self.machine = load_pairs(os.path.join(directory, "machine.tsv"))
        self.load = load_pairs(os.path.join(directory, "load.tsv"))
        self.lookup = {a: load_lookup(os.path.join(directory, f"{a}-dispatch_bench.txt")) for a in ARCHS}
        self.goals = load_pairs(os.path.join(directory, "goals.tsv"))
        # Each section's own rows too: every program writes its clock rows.
        self.sections = {a: {s: load_rows(os.path.join(directory, f"{a}-{s}.tsv")) for s in LIST_SECTIONS} for a in ARCHS}
        self.series = {a: {} for a in ARCHS}
        for a in ARCHS:
            for s in SECTIONS:
                self.series[a].update(load_series(os.path.join(directory, f"{a}-{s}.tsv")))
        # The held CPUs' load while each program ran (bench/cpuload.py), by section.
        self.held_load = {a: {s: load_rows(os.path.join(directory, f"{a}-{s}.load.tsv")) for s in SECTIONS} for a in ARCHS}
        self.reference = None

    def load_of(self, a, section, metric):
        return self.held_load[a].get(section, {}).get(("load", "held", metric))

    def interval(self, a, section, subject, metric):
        """The median of a sample taken round by round and its 95 % interval (None where missing)."""
        g = lambda k: self.get(a, section, subject, f"{metric}.{k}")
        return g("median"), g("lo95"), g("hi95")

    def section_get(self, a, section, *key):
        return self.sections[a][section].get(tuple(key))

    def goal(self, key):
        try:
            return float(self.goals[key])
        except (KeyError, ValueError):
            return None

    def get(self, a, section, subject, metric):
        return self.rows[a].get((section, subject, metric))

    def med(self, a, section, subject, metric):
        return self.get(a, section, subject, metric + ".median")

    def spread(self, a, section, subject, metric):
        g = lambda k: self.get(a, section, subject, f"{metric}.{k}")
        return g("q1"), g("q3"), g("n")

    def cell(self, a, section, subject, metric, fmt=us, with_n=False):
        """'median (q1–q3)' and optionally the sample size."""
        m = self.med(a, section, subject, metric)
        if m is None:
            return "n/a"
        q1, q3, n = self.spread(a, section, subject, metric)
        text = f"{fmt(m)} ({fmt(q1)}–{fmt(q3)})"
        if with_n and n is not None:
            text += f", n={n:,.0f}"
        return text


# The document -------------------------------------------------------------------------------

VARIANTS = [("control", "control"), ("draglist", "drag list"), ("naive", "naive"), ("onchange", "repaint on change"), ("floor", "floor")]
# The growth section's lists: the control and the two alternatives it always had.
GROWTH_VARIANTS = VARIANTS[:3]
ALTERNATIVES = [("floor", "the floor"), ("onchange", "repaint on change"), ("naive", "naive"), ("draglist", "drag list")]
# The ratios every run is judged by: (section, subject, metric, label).
HEADLINES = [
    ("drag_ratio", "control/draglist", "row", "A row crossed, control ÷ drag list"),
    ("drag_ratio", "control/naive", "change", "A move that changes the drop position, control ÷ naive"),
    ("drag_ratio", "control/floor", "change", "The same, control ÷ the floor (the marker saved under)"),
    ("drag_ratio", "control/floor", "drop", "The drop, control ÷ the floor (the drop without bookkeeping)"),
    ("drag_ratio", "control", "drop/plain_repaint", "The drop, control ÷ the plain list's full repaint in the same rounds"),
    ("drag_ratio", "control", "drop_beyond_release/plain_repaint", "The same, the plain list's capture release of the same round taken off the drop"),
    ("startup_ratio", "marlowick/bare_cc", "painted", "Start-up to the first paint, Marlowick ÷ the bare dialog calling InitCommonControls"),
]
# More ratios with their intervals, printed beside the headlines but not held to them.
RATIOS_TOO = [
    ("drag_ratio", "control/draglist", "gesture", "The whole gesture, control ÷ drag list"),
    ("drag_ratio", "control/onchange", "change", "A move that changes the drop position, control ÷ repaint on change"),
    ("drag_ratio", "floor", "drop/plain_repaint", "The floor's drop ÷ the plain list's full repaint in the same rounds"),
    ("drag_ratio", "control", "change/plain_repaint", "A changing move of the control ÷ the same repaint"),
    ("drag_ratio", "floor", "change/plain_repaint", "A changing move of the floor ÷ the same repaint"),
    ("drag_ratio", "control", "drop/after", "The drop, control ÷ its own list's full repaint right after the gesture"),
]
# A headline ratio is held when its 95 % interval lies within this share of its median either side.
HELD_WITHIN = 0.10
KINDS = [("same", "move, drop position stays"), ("change", "move, drop position changes"), ("drop", "drop"),
         ("start", "first move (drag starts)"), ("press", "press"),
         ("row", "a row crossed (its three moves)"), ("gesture", "whole gesture")]
PARTS = [("cpu_us", "thread"), ("server_us", "wineserver"), ("x_us", "X server"), ("total_us", "total"), ("wall_us", "wall")]


def first(R, section, subject, metric):
    """The x86 figure, or the x64 one where x86 has none: for the method's own numbers."""
    for a in ARCHS:
        v = R.get(a, section, subject, metric)
        if v is not None:
            return v
    return None


def bands_measured(R, section="rate", prefix="control.band"):
    found = set()
    for a in ARCHS:
        for (sec, subject, metric) in R.rows[a]:
            if sec == section and subject.startswith(prefix) and metric == "band":
                found.add(int(subject[len(prefix):]))
    return sorted(found)


def growth_sizes(R):
    sizes, k = [], 0
    while True:
        v = first(R, "method", "growth", f"size{k}")
        if v is None:
            return sizes
        sizes.append(int(v))
        k += 1


def law(R, a, n):
    return R.get(a, "law", f"band{n}", "items_per_s"), R.get(a, "law", f"band{n}", "period_ms")


def run_kind(R):
    """'the long run (make bench, 150 rounds)' or the short one, as machine.tsv names it."""
    m = R.machine
    mode = m.get("mode", "long")
    what = "make bench" if mode == "long" else "make bench-quick, bench/run --short"
    sections = m.get("sections")
    text = f"the {mode} run ({what}, {m.get('rounds', '150')} rounds"
    if sections and mode == "short":
        text += f"; sections {sections.replace(',', ', ')}"
    return text + ")"


def write_document(R, plots):
    lines = []
    w = lines.append
    m = R.machine
    commit = m.get("commit", "unknown")
    dirty = m.get("dirty", "0") not in ("", "0")
    measured_at = f"commit {commit}" + (" with uncommitted changes" if dirty else "")

    w("# Marlowick benchmarks")
    w("")
    w(f"Measured at {measured_at} on {m.get('date')}, {run_kind(R)}. Generated by bench/run and bench/report.py: every figure and every comparison below comes from that one run, and the plots beside this file were drawn from it. Do not edit by hand.")
    w("")
    w("## How it was run")
    w("")
    w(f"- Machine: {m.get('nproc')} CPUs ({m.get('cpu')}), {m.get('memory')}, {m.get('kernel')}; {m.get('wine')} on a private Xvfb display with one Wine virtual desktop, as `tools/wine-session` sets it up; builds: {m.get('compiler')}, Release, static run times.")
    held = m.get("cpus_held")
    if held:
        w(f"- The run was held to CPUs {held.replace(',', ' and ')} (`taskset`): the benchmark programs, the wineserver, the X server and the sampler shared those two and no other, so that a program's call to a server does not wait for another CPU to wake from idle, a wait whose length depends on what else the machine is doing. bench/run takes the first pair of CPUs from the top that no other run holds (MARLOWICK_BENCH_CPUS names others; `all`, none).")
    else:
        w("- The run was not held to particular CPUs: its processes went wherever the scheduler put them.")
    la0, la1 = R.load.get("loadavg_start"), R.load.get("loadavg_end")
    w(f"- Load average (1, 5, 15 minutes, /proc/loadavg) at the start of the run: {la0}; at the end: {la1}.")
    try:
        peak = max(float(la0.split()[0]), float(la1.split()[0]))
        nproc = float(m.get("nproc"))
        w(f"- The busier of the two 1-minute figures is {peak:.2f} runnable tasks on {nproc:.0f} CPUs ({peak / nproc * 100:.0f} % of the CPUs).")
    except (AttributeError, ValueError, TypeError):
        pass
    durations = []
    for a in ARCHS:
        parts = [f"{s} {R.get(a, 'duration', s, 'seconds'):,.0f} s" for s in LIST_SECTIONS if R.get(a, "duration", s, "seconds") is not None]
        total = sum(R.get(a, "duration", s, "seconds") or 0 for s in LIST_SECTIONS)
        if parts:
            durations.append(f"{a} {total:,.0f} s ({', '.join(parts)})")
    whole = m.get("bench_seconds")
    w(f"- Time in the list benchmarks: {'; '.join(durations)}." + (f" The whole of bench/run (start-up, sizes and the report included) took {float(whole) / 60:,.1f} minutes." if whole else ""))
    w("- Statistics: a median is the median of the samples counted (n); the spread shown with it, in brackets, is the interquartile range (the middle half of the samples). Means are called means.")
    w(f"- **CPU figures are what the machine pays**: the benchmark thread's CPU time plus the wineserver's plus the X server's for the same operation (\"total\"), with the wall time beside them. The thread's time is its Linux scheduler clock (`/proc/PID/task/PID/schedstat` through Wine's Z: drive; the cost of reading it comes off with the null operation below, since one reading's cost moves between levels within a run). The wineserver's and the X server's are read on the Linux side by bench/sampler.py, which bench/run starts next to each benchmark program: it finds the session's wineserver, Xvfb and Wine desktop process (explorer.exe) by their command names and the Wine prefix in their environment, and meets the program in a page of shared memory (a file in /dev/shm mapped by both), so that asking costs no server call. Before and after each operation the program asks for a reading and waits for the answer; the sampler answers once the wineserver's and the X server's clocks have stood still for a moment, so that the drawing an operation sent to the X server is counted with it. A null operation (nothing between the two readings) is taken off every figure: it is measured in a burst when each program starts and again after every {num(R.get('x86', 'method', 'meter', 'null_every'))} operations, and what comes off a figure is the median of the burst until {num(R.get('x86', 'method', 'meter', 'null_later_enough'))} of the later samples are in, then the median of the later ones up to then (the burst sees the load of the program's start).")
    nulls = []
    for a in ARCHS:
        ext = R.section_get(a, "drag", "clock", "sampler", "external")
        if ext == 0:
            nulls.append(f"{a}: no sampler answered, the wineserver and X figures are missing")
        elif ext is not None:
            nulls.append(f"{a}: the null operation cost the thread {us(R.section_get(a, 'drag', 'clock', 'null', 'cpu_us'))}, the wineserver {us(R.section_get(a, 'drag', 'clock', 'null', 'server_us'))} (the thread's own clock readings go through it) and the X server {us(R.section_get(a, 'drag', 'clock', 'null', 'x_us'))}, medians of {num(R.section_get(a, 'drag', 'clock', 'null', 'samples'))} samples over the run (the wineserver's {us(R.section_get(a, 'drag', 'clock', 'null_start', 'server_us'))} in the burst of {num(R.section_get(a, 'drag', 'clock', 'null_start', 'samples'))} at the start)")
        found = R.section_get(a, "drag", "clock", "sampler", "found")
        if found is not None and int(found) & 3 != 3:
            nulls.append(f"{a}: the sampler did not find {'the wineserver' if not int(found) & 1 else 'the X server'}")
    if nulls:
        w(f"- Null operation (drag section's program): {'; '.join(nulls)}. Wine's desktop process is sampled too and left out of the total: it spent {us(R.med('x86', 'drag', 'control', 'same.desktop_us'))} per staying move and {us(R.med('x86', 'drag', 'control', 'drop.desktop_us'))} per drop of the control (x86 medians).")
    step = R.get("x86", "clock", "threadtimes", "step_us")
    w(f"- GetThreadTimes advances in steps of {ms(step / 1000 if step else None, 1)} here (over a busy loop), too coarse for one operation. The scheduler clock advances whenever the thread waits in the kernel, which every call to the wineserver makes it do, and at the scheduler's tick; work that never leaves the process shows late, which is why the message costs of section 6 are wall times.")
    checks = []
    for a in ARCHS:
        fine, coarse = R.get(a, "clock", "pass", "schedstat_ms"), R.get(a, "clock", "pass", "threadtimes_ms")
        if fine and coarse:
            checks.append(f"{a} {fine:,.0f} ms against {coarse:,.0f} ms ({times(div(fine, coarse))})")
    for a in ARCHS:
        coarse = [sec for sec in LIST_SECTIONS if R.section_get(a, sec, "clock", "thread_cpu", "schedstat") == 0]
        if coarse:
            checks.append(f"{a}: **the scheduler clock was not available in the {', '.join(coarse)} section(s), whose thread figures are GetThreadTimes and coarse**")
    if checks:
        w(f"- Clock check, the thread's scheduler clock against GetThreadTimes over the whole timed drag pass: {'; '.join(checks)}.")
    w("- Fairness: the variants compared exist side by side (dialogs at four places on the screen; where there are more dialogs than places, as in the drag section's five variants and the plain list, each is brought to the front, its list given the focus, before its turn, outside the timing) and take turns sample by sample, in an order that turns every round (A B C, B C A, C A B, ...), so that a change of the machine's load falls on all of them alike and no variant always follows the same one; the growth section's sizes take turns the same way. The same instruments sit under every variant: a recorder subclassed under the list and one under the dialog that count paint messages and find their state in a table in the process; the scrolling is watched from outside, between the messages the queue delivers and after each move the benchmark sends. No benchmark code runs inside a variant's handling of a gesture.")
    late = []
    for a in ARCHS:
        unsettled = sum(R.get(a, "settle", s, "unsettled") or 0 for s in LIST_SECTIONS)
        cursor = sum(R.get(a, "settle", s, "cursor_late") or 0 for s in LIST_SECTIONS)
        late.append(f"{a}: {unsettled:.0f} moves whose input did not arrive in time, {cursor:.0f} operations whose real cursor did not stand at the point within {num(first(R, 'method', 'input', 'cursor_wait_ms'))} ms")
    w(f"- Driving: for each operation the real cursor is moved to the point with SendInput, the mouse messages this queues are taken off the queue undelivered, and the bench waits until GetCursorPos has read the point for {num(first(R, 'method', 'input', 'cursor_stands_ms'))} ms (the drag list takes the pointer from the real cursor, which after SendInput can hold the previous point for a moment); then the one mouse message is sent to the list at that point and the queue pumped. Only the sent message and the pumping after it are timed. {'; '.join(late)}.")
    w("- The variants, each in the program's own dialog template IDD_MAIN_DIALOG created modeless by one host class:")
    w("  - **control**: CDragAndDropListBox attached with DDX_Control, as the program does.")
    w("  - **drag list**: comctl32's MakeDragList on the plain list box; the dialog answers DL_BEGINDRAG (LBItemFromPt), DL_DRAGGING (LBItemFromPt with auto-scroll, DrawInsert), DL_DROPPED (DrawInsert −1, then the item is moved), DL_CANCELDRAG.")
    w("  - **naive**: the list box subclassed so that every move of a drag does InvalidateRect(NULL, TRUE) + UpdateWindow and paints the marker (a line of the control's thickness at 96 DPI) after the list box's own WM_PAINT.")
    w("  - **repaint on change**: the naive list repainting only on the moves that change the drop position, the sensible way to draw a marker by repainting.")
    w("  - **floor** (bench/variants/floor_list.cpp): the least a subclassed list box can do and show exactly what a fresh paint shows. The marker saved under: on a move that changes the drop position the two rows it covers are copied from the screen (BitBlt from the list's DC into a bitmap made once) and put back when it moves on; nothing on any other move. The drop without bookkeeping: the list hidden by its style (no message, no paint), the copy inserted, the original deleted, the copy selected, the list shown again and validated, and the rows from the old place to the new painted by the list box into its own DC clipped to them (WM_PRINTCLIENT); the capture let go and LBN_SELCHANGE sent, as the others do. No auto-scroll, no notifications, no checks.")
    w("  - The drag list, the naive list and repaint on change move a dropped item with bench/variants/list_ops.cpp, **not** the way the control does: WM_SETREDRAW off with the window visible, the copy inserted, the original deleted, WM_SETREDRAW on (which, the window visible, redraws the scroll bar, a call that costs several full repaints here; see the pieces below) and the whole list repainted. A drop compared with theirs mostly measures that trick; the floor is the drop's yardstick.")
    w("")

    write_machine_state(R, w)
    write_headlines(R, w, plots)
    write_drag(R, w)
    write_growth(R, w, plots)
    write_partners(R, w)
    write_leaks(R, w)
    write_autoscroll(R, w, plots)
    write_dispatch(R, w)
    write_startup_and_size(R, w)
    return "\n".join(lines) + "\n"


CALIBRATION = [("calibration_rounds", "cpu_loop", "wall_us", "a fixed arithmetic loop, wall time"),
               ("calibration_rounds", "one_line", "total_us", "GetDC, one 2-px line, ReleaseDC on the plain list, total CPU"),
               ("calibration_rounds", "full_repaint", "total_us", "the plain list's full repaint, total CPU")]
# Busier than the reference: a calibration piece dearer by more than this even at the low end of
# its interval, or other processes' share of the held CPUs larger by more than these points.
BUSIER_FACTOR = 1.05
BUSIER_POINTS = 5.0


def machine_state(R, a):
    """(sentences, busier) for an architecture's drag section against the reference run."""
    ref = R.reference
    parts, busier = [], False
    for section, subject, metric, label in CALIBRATION:
        m, lo, hi = R.interval(a, section, subject, metric)
        if m is None:
            continue
        text = f"{label} {us(m)} [{us(lo)}–{us(hi)}]"
        rm = ref.interval(a, section, subject, metric)[0] if ref else None
        if rm:
            text += f", {times(m / rm)} the reference's {us(rm)}"
            if lo is not None and lo / rm > BUSIER_FACTOR:
                busier = True
        parts.append(text)
    load = []
    others = R.load_of(a, "drag", "others_pct")
    busy = R.load_of(a, "drag", "busy_pct")
    if busy is not None:
        text = f"the held CPUs were busy {busy:.1f} % of the drag section's time"
        if others is not None:
            text += f", {R.load_of(a, 'drag', 'own_pct'):.1f} % with the run's own processes and {others:.1f} % with others'"
        steal = R.load_of(a, "drag", "steal_pct")
        if steal:
            text += f" (the hypervisor took {steal:.1f} % for other machines)"
        ro = ref.load_of(a, "drag", "others_pct") if ref else None
        if others is not None and ro is not None:
            text += f"; other processes' share in the reference: {ro:.1f} %"
            if others - ro > BUSIER_POINTS:
                busier = True
        load.append(text)
    return parts, load, busier


def write_machine_state(R, w):
    w("## The machine's state")
    w("")
    ref = R.reference
    if ref is not None:
        rm = ref.machine
        w(f"Every run records the load on the CPUs it is held to (bench/cpuload.py reads /proc/stat and the run's own processes' times once a second) and times calibration pieces once a round in the drag section, beside the variants; the reference is the run kept in bench/reference/ ({rm.get('mode', 'long')} run at commit {rm.get('commit', 'unknown')}, {rm.get('date', '')}, CPUs {rm.get('cpus_held', 'not held')}). A run is **busier than the reference** when a calibration piece costs more than {BUSIER_FACTOR:g}× the reference's median even at the low end of its 95 % interval, or other processes took more than {BUSIER_POINTS:g} points more of the held CPUs. Small draws move most with the load; ratios of a small cost to a large one move with them.")
    else:
        w("Every run records the load on the CPUs it is held to (bench/cpuload.py) and times calibration pieces once a round in the drag section; no reference run is kept (bench/run --set-reference keeps one in bench/reference/), so nothing is compared.")
    w("")
    for a in ARCHS:
        parts, load, busier = machine_state(R, a)
        if not parts and not load:
            continue
        verdict = ""
        if ref is not None:
            verdict = " **Busier than the reference.**" if busier else " Not busier than the reference."
        w(f"- {a}: " + "; ".join(load + parts) + "." + verdict)
    w("")


def headline(R, a, section, subject, metric):
    m, lo, hi = R.interval(a, section, subject, metric)
    if m is None and section == "startup_ratio":
        m = R.med(a, section, subject, metric)
    return with_interval(m, lo, hi)


def write_headlines(R, w, plots):
    n = first(R, "method", "drag", "timed_rounds") or first(R, "drag", "control", "gesture.count")
    w("## Headline ratios")
    w("")
    asked, budget = first(R, "method", "drag", "rounds_asked"), first(R, "method", "drag", "budget_s")
    done = [f"{a} {num(R.get(a, 'method', 'drag', 'timed_rounds'))}" for a in ARCHS if R.get(a, "method", "drag", "timed_rounds") is not None]
    if asked and any((R.get(a, "method", "drag", "timed_rounds") or asked) < asked for a in ARCHS):
        w(f"The drag section's rounds stopped at its time budget of {num(budget)} s: {', '.join(done)} rounds of the {num(asked)} asked.")
        w("")
    w(f"Total CPU (thread + wineserver + X server). Each ratio is the median of the ratios round by round ({num(n)} rounds; start-up: launches), where the two sides were measured in the same round, with its 95 % interval in brackets: the 2.5th and 97.5th percentiles of the medians of 2,000 bootstrap resamples of those per-round ratios. Two runs agree on a ratio when their intervals overlap (bench/compare.py).")
    w("")
    w(f"| ratio | x86 | x64 |")
    w("| --- | --- | --- |")
    loose = []
    for section, subject, metric, label in HEADLINES:
        w(f"| {label} | {headline(R, 'x86', section, subject, metric)} | {headline(R, 'x64', section, subject, metric)} |")
        for a in ARCHS:
            m, lo, hi = R.interval(a, section, subject, metric)
            if None not in (m, lo, hi) and m > 0 and max(m - lo, hi - m) > HELD_WITHIN * m:
                loose.append(f"{label[0].lower() + label[1:]} on {a} ({percent_change(lo / m)} to {percent_change(hi / m)})")
    w("")
    w(f"Headline intervals wider than {HELD_WITHIN * 100:.0f} % of the median on either side: " + ("; ".join(loose) if loose else "none") + ".")
    w("")
    w("| more ratios | x86 | x64 |")
    w("| --- | --- | --- |")
    for section, subject, metric, label in RATIOS_TOO:
        w(f"| {label} | {headline(R, 'x86', section, subject, metric)} | {headline(R, 'x64', section, subject, metric)} |")
    w("")
    w("The control against the floor and against each alternative, the same way (a move a gesture makes several times counts by its gesture's median):")
    w("")
    w("| arch | operation | " + " | ".join(f"control ÷ {label}" for _, label in ALTERNATIVES) + " |")
    w("| --- | --- | " + " | ".join("---" for _ in ALTERNATIVES) + " |")
    for a in ARCHS:
        for k, label in KINDS:
            if R.med(a, "drag_ratio", "control/floor", k) is None:
                continue
            w(f"| {a} | {label} | " + " | ".join(headline(R, a, "drag_ratio", f"control/{v}", k) for v, _ in ALTERNATIVES) + " |")
    w("")
    for key in ("drift", "drop_parts"):
        if plots.get(key):
            w(f"![{'The headline ratios round by round' if key == 'drift' else 'Where a drop goes'}]({plots[key]})")
            w("")


def paired_ratio(R, a, section, top, bottom, kind):
    """top's total CPU for an operation against bottom's: the median of the ratios round by round,
    as the section writes them."""
    return R.med(a, f"{section}_ratio", f"{top}/{bottom}", kind)


def cost_table(R, w, section, rows, subjects, ratio_to=None):
    """rows: (metric prefix, label); subjects: (subject, label). Total CPU cells, and ratios of the first subject's."""
    head = "| arch | operation | n | " + " | ".join(label for _, label in subjects)
    sep = "| --- | --- | --- | " + " | ".join("---" for _ in subjects)
    if ratio_to:
        head += " | " + " | ".join(f"{subjects[0][1]} ÷ {label}" for _, label in ratio_to)
        sep += " | " + " | ".join("---" for _ in ratio_to)
    w(head + " |")
    w(sep + " |")
    for a in ARCHS:
        for k, label in rows:
            c = R.med(a, section, subjects[0][0], f"{k}.total_us")
            if c is None:
                continue
            cells = [R.cell(a, section, v, f"{k}.total_us") for v, _ in subjects]
            count = R.get(a, section, subjects[0][0], f"{k}.total_us.n")
            line = f"| {a} | {label} | {num(count)} | {' | '.join(cells)}"
            if ratio_to:
                line += " | " + " | ".join(times(paired_ratio(R, a, section, subjects[0][0], v, k)) for v, _ in ratio_to)
            w(line + " |")
    w("")


def breakdown_table(R, w, section, rows, subjects):
    w("| arch | operation | variant | thread | wineserver | X server | total | wall |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for k, label in rows:
            for v, vlabel in subjects:
                if R.med(a, section, v, f"{k}.total_us") is None:
                    continue
                w(f"| {a} | {label} | {vlabel} | " + " | ".join(us(R.med(a, section, v, f"{k}.{p}")) for p, _ in PARTS) + " |")
    w("")


def write_drag(R, w):
    cw = first(R, "geometry", "list", "client_width")
    ch = first(R, "geometry", "list", "client_height")
    ih = first(R, "geometry", "list", "item_height")
    n = first(R, "drag", "control", "gesture.count")
    dx = first(R, "geometry", "list", "drag_rect_width")
    frm, to = first(R, "method", "drag", "gesture_from"), first(R, "method", "drag", "gesture_to")
    w("## 1. The drag, per operation, per row and per gesture")
    w("")
    w(f"One gesture: press on row {row_of(frm)}, a first move in the same row {num(dx // 2 + 1 if dx is not None else None)} px to the side, just out of the system's drag rectangle ({num(dx)} px wide) around the press point (the drag starts), then for each of the rows {row_of(frm, 1)} to {row_of(to)} a move onto its top (the drop position changes) and two moves within it (it stays), and the drop on row {row_of(to)}. {num(n)} timed gestures per variant after {num(first(R, 'method', 'drag', 'warm_up_gestures'))} warm-up gestures. List client area {num(cw)}×{num(ch)} px, items {num(ih)} px high, {num(first(R, 'geometry', 'list', 'items'))} items.")
    w("")
    w("The variants do not divide their work among the operations alike (the drag list answers every move with DL_DRAGGING and hit-tests it, the naive list repaints on every move, the control works only where the drop position changes), so a per-operation ratio compares different things. **A row crossed** (the three moves over one row: onto its top, within it twice) and **the whole gesture** are the same work for all of them, and the fair comparison.")
    w("")
    w("Total CPU (thread + wineserver + X server) per operation, median (interquartile range), and the control against each alternative: the median over the rounds of the ratios of the same operation in the same round, where the variants took turns gesture by gesture (a move a gesture makes several times counts by the median of its gesture's, since the moves of one gesture share its moment):")
    w("")
    cost_table(R, w, "drag", KINDS, VARIANTS, ratio_to=VARIANTS[1:])
    w("Where the CPU goes, medians of each part (the parts' medians do not add up to the total's median exactly):")
    w("")
    breakdown_table(R, w, "drag", [k for k in KINDS if k[0] in ("same", "change", "row", "drop", "gesture")], VARIANTS)
    sentences = []
    for a in ARCHS:
        parts = []
        for k, phrase in (("row", "a row crossed"), ("gesture", "a whole gesture"), ("change", "a move that changes the drop position"), ("same", "a move within one"), ("drop", "a drop")):
            if R.med(a, "drag", "control", f"{k}.total_us") is None:
                continue
            than = lambda r: "as much as" if percent_change(r) == "the same" else f"{percent_change(r)} than"
            parts.append(f"{phrase} costs the control {than(paired_ratio(R, a, 'drag', 'control', 'draglist', k))} the drag list and {than(paired_ratio(R, a, 'drag', 'control', 'naive', k))} the naive list")
        if parts:
            sentences.append(f"On {a} (total CPU) " + "; ".join(parts) + ".")
    w(" ".join(sentences))
    w("")

    w("**Pixel checks.** In the warm-up gestures and every few timed rounds " + f"({num(first(R, 'method', 'drag', 'checked_gestures'))} gestures per variant) " + "the dialog is captured after every operation and the variant's drop indicator looked for: the marker of the control, the naive list, repaint on change and the floor as rows of the text colour across nine tenths of the list's width, the drag list's insert icon as whatever differs, left of the list, from a capture before any drag. The place a variant shows its indicator most often, relative to the top of the row it names, is its place; an operation is right when the indicator stands there for the drop position it should show (none after the press and the drop, none on the dragged row itself but for the drag list), and **lags** when it stands where the previous operation's position was. After each checked drop the list is repainted whole (the gesture's \"after\" repaint) and captured again: **unlike a fresh paint** counts the list's pixels that repaint changed, what the drop left on the screen that a fresh paint does not show (0: exact).")
    w("")
    w("| arch | variant | operations checked | right | lagging | indicator's top − row's top | indicator's rows | after a drop, pixels unlike a fresh paint (median, largest) |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    laggards = []
    for a in ARCHS:
        for v, label in VARIANTS:
            checked = R.get(a, "check", v, "all.checked")
            right = R.get(a, "check", v, "all.right")
            lag = R.get(a, "check", v, "all.lagging")
            w(f"| {a} | {label} | {num(checked)} | {num(right)} | {num(lag)} | {num(R.get(a, 'check', v, 'indicator_offset'))} px | {num(R.get(a, 'check', v, 'indicator_rows'))} | {num(R.get(a, 'check', v, 'drop.unlike_fresh_paint.median'))}, {num(R.get(a, 'check', v, 'drop.unlike_fresh_paint.max'))} |")
            if checked and right is not None and right < checked:
                kinds_off = [k for k, _ in KINDS[:5] if (R.get(a, "check", v, f"{k}.right") or 0) < (R.get(a, "check", v, f"{k}.checked") or 0)]
                laggards.append(f"{label} on {a}: {num(checked - right)} of {num(checked)} wrong, {num(lag)} lagging ({', '.join(kinds_off)})")
    w("")
    w(("Variants that showed their indicator wrong: " + "; ".join(laggards) + ".") if laggards else "Every variant showed its indicator where it should after every operation checked: none lags.")
    w("")

    w("Paint messages, means per operation (the recorders count WM_PAINT and WM_ERASEBKGND reaching the list box's own procedure, and WM_PAINT reaching the dialog's):")
    w("")
    w("| arch | variant | list WM_PAINT per gesture | list WM_ERASEBKGND per gesture | per staying move | per changing move | per drop | dialog WM_PAINT per gesture |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for v, label in VARIANTS:
            g = lambda metric: num(R.get(a, "drag", v, metric), 2)
            w(f"| {a} | {label} | {g('gesture.paint_mean')} | {g('gesture.erase_mean')} | {g('same.paint_mean')} | {g('change.paint_mean')} | {g('drop.paint_mean')} | {g('gesture.dialog_paint_mean')} |")
    w("")
    w("Pixels changed on screen per operation in the checked gestures, median (each capture against the one before it; in the list's window / in the whole dialog):")
    w("")
    w("| arch | operation | " + " | ".join(label for _, label in VARIANTS) + " |")
    w("| --- | --- | " + " | ".join("---" for _ in VARIANTS) + " |")
    for a in ARCHS:
        for k, label in KINDS[:3]:
            cells = [f"{num(R.med(a, 'drag', v, f'{k}.pixels_list'))} / {num(R.med(a, 'drag', v, f'{k}.pixels_dialog'))}" for v, _ in VARIANTS]
            w(f"| {a} | {label} | {' | '.join(cells)} |")
    w("")
    thick = first(R, "check", "control", "indicator_rows")
    changed = R.med("x86", "drag", "control", "change.pixels_list")
    if changed is not None and thick and cw:
        line = 2 * thick * cw
        verdict = "exactly as many" if changed == line else "not as many"
        w(f"The control's marker measured {num(thick)} px thick in the captures. A changing move of the control changes {num(changed)} pixels of the list on x86; erasing one {num(thick)}-px line across the {num(cw)}-px width and drawing another is {num(line)} pixels: {verdict}.")
        w("")

    w(f"What the pieces cost on the plain list box in the same dialog ({num(first(R, 'method', 'baseline', 'samples'))} samples each, the pieces taking turns), total CPU median (interquartile range):")
    w("")
    w("| piece | x86 | x64 |")
    w("| --- | --- | --- |")
    pieces = [("send_and_pump", "SendMessage(WM_NULL) + pumping the queue: the timing's own floor"),
              ("hover_move", "WM_MOUSEMOVE without a button to the plain list box"),
              ("two_killtimers", "two KillTimer calls for timers that do not run"),
              ("one_line", "GetDC, one 2-px line, ReleaseDC"),
              ("full_repaint", "InvalidateRect(NULL, TRUE) + UpdateWindow"),
              ("redraw_cycle", "WM_SETREDRAW off and on, then InvalidateRect + UpdateWindow"),
              ("move_item", "the drops' item move (redraw off, insert, delete, redraw on, repaint)"),
              ("scroll_line", "LB_SETTOPINDEX by one line, repainted"),
              ("scrollbar_thumb", "SetScrollPos by one, redrawn"),
              ("scroll_pixels", "ScrollWindowEx by one item, uncovered row repainted"),
              ("paint_rows", "the list box's paint of the drop's rows (WM_PRINTCLIENT clipped to them)"),
              ("redraw_hidden", "its redraw switch off and on, the window not visible meanwhile, the frame validated"),
              ("capture_taken", "SetCapture by the list, after a real button press"),
              ("capture_release", "ReleaseCapture after the real button-up, the real cursor over the list, and the pointer's move it brings")]
    for k, label in pieces:
        w(f"| {label} | {R.cell('x86', 'baseline', k, 'total_us')} | {R.cell('x64', 'baseline', k, 'total_us')} |")
    w("")
    for a in ARCHS:
        drop = R.med(a, "drag", "control", "drop.total_us")
        move = R.med(a, "baseline", "move_item", "total_us")
        rc = R.med(a, "baseline", "redraw_cycle", "total_us")
        fr = R.med(a, "baseline", "full_repaint", "total_us")
        own = R.med(a, "drag", "control", "after.total_us")
        plain = R.med(a, "drag", "plain", "repaint.total_us")
        if None not in (drop, move, rc, fr):
            w(f"On {a} the control's drop costs {us(drop)}: {times(drop_ratio(R, a, 'plain_repaint'))} a full repaint of the plain list in the same rounds ({us(plain)}, once a round; {us(fr)} among the pieces above) and {times(drop_ratio(R, a, 'after'))} a full repaint of its own list right after the gesture ({us(own)}: see below), each the median of the ratios gesture by gesture; the drag list's and the naive list's item move (redraw off, insert, delete, redraw on, one repaint) costs {us(move)}; switching redrawing off and on with one repaint costs {us(rc)} ({times(baseline_ratio(R, a, 'redraw_cycle'))} the repaint alone, the median of the ratios round by round).")
            rows = R.med(a, "baseline", "paint_rows", "total_us")
            hidden = R.med(a, "baseline", "redraw_hidden", "total_us")
            release = R.med(a, "baseline", "capture_release", "total_us")
            floor = R.med(a, "baseline", "send_and_pump", "total_us")
            if None not in (rows, hidden, release, floor):
                # Each piece pumps the queue once, as the drop does once: the floor comes off the
                # pieces but one.
                platform = rows + hidden + release - 2 * floor
                rest = drop - platform
                w(f"Where the control's drop goes on {a}: the list box's own paint of the rows from the old place to the new costs {us(rows)} ({times(baseline_ratio(R, a, 'paint_rows'))} the full repaint: the list box walks every visible row, clipped or not), its redraw switch with the window hidden {us(hidden)}, and letting the capture go after the button-up, with the pointer's move that brings, {us(release)}; the three together (one pumping of the queue counted) are {times(div(platform, fr))} the full repaint (the ratio of the medians; the other two, the medians of the ratios round by round). The rest of the drop, {us(rest)}, is the control's own steps: reading and inserting and deleting the items, selecting them, asking whether the list still owes a paint (a call to the window manager), taking the top-level watch away, restoring the pointer where the drag changed it, and the notifications.")
                beyond = drop_ratio(R, a, "plain_repaint", "drop_beyond_release")
                w(f"The capture's release is the platform's price of every drag, paid at the button-up: after a real button-up, ReleaseCapture brings the window under the pointer a mouse move (its hit test, WM_SETCURSOR to the list and its parent, the move itself), as it does the plain list's here. It is left in every drop figure (a user pays it); taken off round by round, the plain list's release of the same round ({us(R.med(a, 'drag', 'plain', 'capture_release.total_us'))} median) off each drop, the control's drop is {times(beyond)} the plain list's full repaint of that round.")
    w("")
    # A drop may leave work owed (a frame to paint, rows invalidated) that the list's next paint
    # pays: each timed gesture is followed, apart from it, by a full repaint of the list.
    after = [(a, [(label, R.med(a, "drag", v, "after.total_us")) for v, label in VARIANTS]) for a in ARCHS]
    if any(c for _, cells in after for _, c in cells):
        w("What a drop leaves owed shows in the list's next paint: after every timed gesture, apart from it, the list is invalidated whole and repainted (InvalidateRect + UpdateWindow), and so is the plain list once a round, total CPU median:")
        w("")
        w("| arch | " + " | ".join(label for _, label in VARIANTS) + " | the plain list's full repaint |")
        w("| --- | " + " | ".join("---" for _ in VARIANTS) + " | --- |")
        for a, cells in after:
            w(f"| {a} | " + " | ".join(us(c) for _, c in cells) + f" | {us(R.med(a, 'drag', 'plain', 'repaint.total_us'))} |")
        w("")


def baseline_ratio(R, a, piece):
    """A piece of the drag section's baselines against the full repaint of the same round: the
    median of the ratios round by round."""
    return R.med(a, "baseline_ratio", f"{piece}/full_repaint", "total")


def drop_ratio(R, a, yardstick, what="drop"):
    """The control's drop ('drop_beyond_release': with the plain list's capture release of the same
    round taken off) against a full repaint measured in the same round ('after': its own list's,
    right after the gesture; 'plain_repaint': the plain list's): the median of the ratios gesture
    by gesture."""
    return R.med(a, "drag_ratio", "control", f"{what}/{yardstick}")


def growth_ratio(R, a, kind, top, bottom):
    """The median of top's and bottom's ratios round by round, as the growth section writes it."""
    return R.med(a, "growth_ratio", kind, f"{top}/{bottom}")


def write_growth(R, w, plots):
    sizes = growth_sizes(R)
    if not sizes:
        return
    small = sizes[0]
    n = first(R, "growth_drop", f"control.{small}", "total_us.n")
    w("## 2. Growth with the number of items")
    w("")
    frm, to = first(R, "method", "drag", "gesture_from"), first(R, "method", "drag", "gesture_to")
    sizes_text = ", ".join(f"{s:,}" for s in sizes)
    staying = first(R, "method", "growth", "staying_moves_per_row")
    staying_text = "one move" if staying == 1 else f"{num(staying)} moves"
    nomove = first(R, "method", "growth", "nomove_changes")
    nomove_text = f"{num(nomove)} moves in all, the last onto row {row_of(frm, 1)}"
    w(f"A short gesture on lists of {sizes_text} items (all of them open at once, each variant's in a dialog of its own): the press on row {row_of(frm)}, the drag started, moves onto row {row_of(frm, 1)} and back onto row {row_of(frm)} by turns, {nomove_text} (each changes the position, to one where a drop moves nothing), and {staying_text} within row {row_of(frm, 1)} (the drop position stays; by turns to the row's middle and its bottom), a move onto row {row_of(to)} and {staying_text} within it, and the drop there (list at the top). {num(n)} gestures per variant and size, the sizes taking turns round by round and the variants gesture by gesture, both orders turning every round. Twenty dialogs at once are more than the recorders' table holds, so none of the lists here has the recorders under it. Total CPU median (interquartile range), and the ratio to the same variant with {small:,} items. Every ratio in these two tables is the median of the ratios within a round, where the two lists compared had one gesture each (for the moves a gesture makes several of, the {num(nomove)} changes onto row {row_of(frm, 1)} and back and the {num(2 * staying if staying is not None else None)} staying moves, the gesture's median of them), so that a change of the machine's load from round to round falls on both.")
    w("")
    w(f"The drop:")
    w("")
    w(f"| arch | items | control | ÷ {small:,} items | drag list | ÷ {small:,} items | naive | ÷ {small:,} items | control ÷ drag list | control ÷ naive |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for s in sizes:
            cells = []
            for v, _ in GROWTH_VARIANTS:
                cells.append(R.cell(a, "growth_drop", f"{v}.{s}", "total_us"))
                cells.append(times(growth_ratio(R, a, "drop", f"{v}.{s}", f"{v}.{small}")))
            w(f"| {a} | {s:,} | {' | '.join(cells)} | {times(growth_ratio(R, a, 'drop', f'control.{s}', f'draglist.{s}'))} | {times(growth_ratio(R, a, 'drop', f'control.{s}', f'naive.{s}'))} |")
    w("")
    if plots.get("drop"):
        w(f"![The drop's total CPU against the number of items]({plots['drop']})")
        w("")
    growth = []
    big = sizes[-1]
    for a in ARCHS:
        for v, label in GROWTH_VARIANTS:
            r = growth_ratio(R, a, "drop", f"{v}.{big}", f"{v}.{small}")
            if r is not None:
                growth.append(f"the {label}'s {times(r)} on {a}")
    if growth:
        w(f"From {small:,} to {big:,} items the drop's cost changes by these factors (medians of the ratios within a round): {', '.join(growth)}.")
        w("")
    w("The drag's moves on the same lists, total CPU median (interquartile range):")
    w("")
    w("| arch | items | move | control | drag list | naive | control ÷ drag list | control ÷ naive |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for s in sizes:
            moves = (("change_nomove", f"onto row {row_of(frm, 1)} or back onto row {row_of(frm)}: the position changes to one where a drop moves nothing"),
                     ("change_marker", f"onto row {row_of(to)}: the position changes"), ("same", "stays"))
            for k, label in moves:
                cells = [R.cell(a, "growth_move", f"{v}.{s}", f"{k}.total_us") for v, _ in GROWTH_VARIANTS]
                w(f"| {a} | {s:,} | {label} | {' | '.join(cells)} | {times(growth_ratio(R, a, k, f'control.{s}', f'draglist.{s}'))} | {times(growth_ratio(R, a, k, f'control.{s}', f'naive.{s}'))} |")
    w("")
    w(f"The control's auto-scroll step: during a drag with the pointer just below the list, one WM_TIMER IDT_SCROLL_DOWN sent to the control per step (the real timer's ticks are taken off the queue meanwhile), {num(first(R, 'method', 'growth', 'steps_from_top'))} steps from the top of the list, and again from {num(first(R, 'method', 'growth', 'steps_before_end'))} items before its last page to the end; {num(first(R, 'method', 'growth', 'steps_per_turn'))} steps of one size, then the next size's turn, each drag begun anew on the list's second visible row. Each step takes turns with one step of the plain list box's own one-line scroll (LB_SETTOPINDEX + 1, repainted) in a dialog of the same size. Steps that scroll the list are counted apart from the last steps, which move only the marker because the list is at its end. Total CPU median (interquartile range), n:")
    w("")
    w(f"The ratio to {small:,} items is the median over the turns of the sizes of each turn's median step against the {small:,}-item list's in the same turn; control ÷ plain is the median of each step against the plain list's step right after it.")
    w("")
    w(f"| arch | items | control, list scrolls | ÷ {small:,} items | control, marker only | plain one-line scroll | control ÷ plain |")
    w("| --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for s in sizes:
            w(f"| {a} | {s:,} | {R.cell(a, 'growth_scroll', f'control.{s}', 'scroll_total_us', with_n=True)} | {times(growth_ratio(R, a, 'scroll', f'control.{s}', f'control.{small}'))} | {R.cell(a, 'growth_scroll', f'control.{s}', 'marker_total_us', with_n=True)} | {R.cell(a, 'growth_scroll', f'plain.{s}', 'scroll_total_us', with_n=True)} | {times(growth_ratio(R, a, 'scroll', f'control.{s}', f'plain.{s}'))} |")
    w("")
    ratios = [growth_ratio(R, a, "scroll", f"control.{s}", f"plain.{s}") for a in ARCHS for s in sizes]
    ratios = [r for r in ratios if r]
    if ratios:
        w(f"Over both architectures and all sizes the control's scrolling step is {min(ratios):.2f}× to {max(ratios):.2f}× the plain list box's one-line scroll.")
        w("")


def write_partners(R, w):
    if R.get("x86", "partners", "marker", "checked") is None and R.get("x64", "partners", "marker", "checked") is None:
        return
    last = first(R, "method", "partners", "last_row")
    frm = first(R, "method", "drag", "gesture_from")
    w("## 3. Transfers between partner lists")
    w("")
    w(f"Two controls of 50 items in dialogs side by side, partnered both ways with AddPartner (as the Choose columns sample partners its two lists). A give: press on row {row_of(frm)} of one list, the drag started, then over the other list's rows {row_of(frm, 1)} to {row_of(last)} a move onto each row's top (the partner shows the marker there) and one within it, and the release over the partner's row {row_of(last)}: the item goes into the partner. The gives go one way and back; they take turns with the same moves and release inside one list, {num(first(R, 'method', 'partners', 'rounds'))} rounds, the order turning every round. Total CPU median (interquartile range), and the give against the same operation inside one list: the median over the rounds of each round's total (two gives, two gestures inside a list) against the other's:")
    w("")
    rows = [("change", "move, position changes (in the partner / in the list)"), ("same", "move, position stays"), ("drop", "release: the give / the drop")]
    cost_table(R, w, "partners", rows, [("give", "over the partner"), ("inside", "inside one list")], ratio_to=[("inside", "inside one list")])
    breakdown_table(R, w, "partners", rows, [("give", "over the partner"), ("inside", "inside one list")])
    for a in ARCHS:
        checked, right, rows_ = R.get(a, "partners", "marker", "checked"), R.get(a, "partners", "marker", "at_row_top"), R.get(a, "partners", "marker", "rows")
        gestures, moved = R.get(a, "partners", "give", "gestures"), R.get(a, "partners", "give", "moved")
        if checked is not None:
            w(f"On {a}: after {num(checked)} changing moves over the partner (captured), the partner showed its marker ({num(rows_)} px thick) at the top of the row under the pointer {num(right)} times; {num(moved)} of {num(gestures)} gives moved their item into the partner.")
    w("")
    bands = bands_measured(R, "partner_rate", "partner.band")
    if bands:
        w(f"The partner's auto-scroll: during a drag from one list the pointer is held n item heights below the bottom edge of a partner of 5,000 items beside it, for {num(first(R, 'method', 'partners', 'hold_ms'))} ms; the partner's top index is watched as in section 5.")
        w("")
        w("| arch | band n | law: items/s | partner: items/s | ÷ law | steps | the list's own top index |")
        w("| --- | --- | --- | --- | --- | --- | --- |")
        for a in ARCHS:
            for b in bands:
                s = f"partner.band{b}"
                rate = R.get(a, "partner_rate", s, "items_per_s")
                if rate is None:
                    continue
                lw, _ = law(R, a, b)
                w(f"| {a} | {b} | {num(lw)} | {num(rate, 1)} | {times(div(rate, lw))} | {num(R.get(a, 'partner_rate', s, 'steps'))} | {num(R.get(a, 'partner_rate', s, 'own_top'))} |")
        w("")


HOLDINGS = [("gdi", "GDI objects"), ("user", "USER objects"), ("kernel", "kernel handles"), ("private_kb", "private memory, KiB"), ("working_kb", "working set, KiB")]


def write_leaks(R, w):
    total = first(R, "method", "leaks", "gestures")
    if total is None:
        return
    every = first(R, "method", "leaks", "check_every")
    w("## 4. Handles and memory over many gestures")
    w("")
    kinds = [("drop", "a drop inside the list"), ("release_outside", "a release outside it (cancelled)"), ("escape", "Esc (cancelled)"), ("right_button", "the right button (cancelled)"), ("autoscroll", "an auto-scroll carry and a drop"), ("give", "a give to the partner list (and back the next time)")]
    w(f"{num(total)} gestures on a control partnered with another, after {num(first(R, 'method', 'leaks', 'warm_up'))} warm-up gestures, taking turns: {', '.join(label for _, label in kinds)}; sent as messages carrying the point (the control reads the message's point), so that they take seconds rather than minutes. Every {num(every)} gestures the process's holdings are counted. GetGuiResources answers 0 under Wine and GetProcessHandleCount does too, so the handles are counted by probing every entry of each handle table: GetObjectType on every GDI handle value (Wine takes a handle whose upper word is 0 for the entry of that index, whatever its generation), IsWindow (windows of this process), IsMenu and GetCursorFrameInfo on every USER handle value, GetHandleInformation on every kernel handle value; memory from GetProcessMemoryInfo. Two counts in a row agree (the probe itself holds nothing): " + ", ".join(f"{a} {num(R.get(a, 'leaks', 'probe', 'gdi_difference'))} / {num(R.get(a, 'leaks', 'probe', 'user_difference'))} / {num(R.get(a, 'leaks', 'probe', 'kernel_difference'))} (GDI / USER / kernel)" for a in ARCHS) + ".")
    w("")
    w("| arch | holding | after the warm-up | " + " | ".join(f"after {int(k):,}" for k in range(int(every), int(total) + 1, int(every)) if k % (int(total) // 2) == 0 or k == int(total)) + " | largest | grew by |")
    shown = [int(k) for k in range(int(every), int(total) + 1, int(every)) if k % (int(total) // 2) == 0 or k == int(total)]
    w("| --- | --- | --- | " + " | ".join("---" for _ in shown) + " | --- | --- |")
    grew = []
    for a in ARCHS:
        for key, label in HOLDINGS:
            series = [R.get(a, "leaks", f"at{k}", key) for k in range(0, int(total) + 1, int(every))]
            series = [v for v in series if v is not None]
            if not series:
                continue
            growth = series[-1] - series[0]
            w(f"| {a} | {label} | {num(series[0])} | " + " | ".join(num(R.get(a, "leaks", f"at{k}", key)) for k in shown) + f" | {num(max(series))} | {num(growth)} |")
            if growth > 0:
                grew.append(f"{label} on {a} by {num(growth)}")
    w("")
    for a in ARCHS:
        parts = [f"{label} {num(R.get(a, 'leaks', k, 'as_expected'))} of {num(R.get(a, 'leaks', k, 'done'))}" for k, label in kinds if R.get(a, "leaks", k, "done") is not None]
        if parts:
            w(f"On {a} the gestures did what they should ({'; '.join(parts)}), in {num(R.get(a, 'leaks', 'gestures', 'seconds'), 1)} s.")
    w("")
    w(("Holdings that grew from the first count to the last: " + "; ".join(grew) + ".") if grew else f"Nothing grew: the GDI, USER and kernel handle counts and the memory stood the same from the first count to the last on both architectures.")
    w("")


def write_autoscroll(R, w, plots):
    bands = bands_measured(R)
    items = first(R, "geometry", "rate", "items")
    tol = first(R, "method", "autoscroll", "law_tolerance")
    base = first(R, "law", "law", "base_period_ms")
    farthest = first(R, "law", "law", "farthest_band")
    w("## 5. Auto-scroll in real time")
    w("")
    w(f"During a drag of the control in a list of {num(items)} items the pointer is held n item heights below the list's bottom edge (band n) for at least {num(first(R, 'method', 'autoscroll', 'shortest_ms'))} ms and at least {num(first(R, 'method', 'autoscroll', 'periods_at_least'))} of the law's periods; the real timers run. The list is watched from outside (its top index after every message delivered): the rate is the items scrolled from the first step seen to the last, divided by that time; the period is the time between steps. **The law** is controls/AutoScrollLaw.h, linked into the benchmark, which writes its figures for every band into the results: one step every {num(base)}/(n+1) ms in integer milliseconds, from band {num(farthest)} on the same as there; its items a second for each band come from AutoScrollItemsPerSecond. **Plain timer** is what a list that stepped one item per timer tick would scroll: the ticks a second of a plain window's SetTimer of the band's period, measured in the same run right after the band. A band keeps the law when its rate is within {num(tol * 100 if tol is not None else None)} % of it.")
    w("")
    for a in ARCHS:
        sh = R.get(a, "geometry", "rate", "screen_height")
        lb = R.get(a, "geometry", "rate", "list_bottom_on_screen")
        ih = R.get(a, "geometry", "list", "item_height") or first(R, "geometry", "list", "item_height")
        if sh and lb and ih:
            reach = int((sh - 1 - lb - 1) // ih)
            w(f"On {a} the list's bottom edge stands at y = {num(lb)} on a {num(sh)}-px screen, so a real pointer reaches band {reach} at most; farther bands are driven by mouse messages that carry the point, which is what the control reads.")
    w("")
    if plots.get("rate"):
        w(f"![Auto-scroll rate per band against the law]({plots['rate']})")
        w("")
    w("| arch | band n | law: period | law: items/s | measured items/s | over | measured ÷ law | period: median (IQR) | items per step | plain timer, items/s | plain timer ÷ law |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    verdicts = {}
    for a in ARCHS:
        within, outside = [], []
        for n in bands:
            s = f"control.band{n}"
            lw, period = law(R, a, n)
            rate = R.get(a, "rate", s, "items_per_s")
            if rate is None or lw is None:
                continue
            span = R.get(a, "rate", s, "span_ms")
            got = R.get(a, "rate", s, "items")
            plain = R.get(a, "timer", f"period{period:.0f}", "ticks_per_s")
            ratio = div(rate, lw)
            if items is None or items >= lw:
                (within if ratio is not None and tol is not None and abs(ratio - 1) <= tol else outside).append((n, ratio))
            ips = R.med(a, "rate", s, "items_per_step")
            w(f"| {a} | {n} | {num(period)} ms | {num(lw)} | {num(rate, 1)} | {num(got)} items in {num(span / 1000 if span else None, 2)} s | {times(ratio)} | {R.cell(a, 'rate', s, 'interval_ms', fmt=lambda v: ms(v, 1))} | {num(ips, 0)} | {num(plain, 1)} | {times(div(plain, lw))} |")
        verdicts[a] = (within, outside)
    w("")
    for a in ARCHS:
        within, outside = verdicts.get(a, ([], []))
        if not within and not outside:
            continue
        text = f"On {a}, {len(within)} of {len(within) + len(outside)} bands scroll within {num(tol * 100 if tol is not None else None)} % of the law"
        if outside:
            text += "; outside it: " + ", ".join(f"band {n} at {times(r)}" for n, r in outside)
        if farthest is not None:
            far = R.get(a, "rate", f"control.band{farthest:.0f}", "items_per_s")
            lw, period = law(R, a, int(farthest))
            plain = R.get(a, "timer", f"period{period:.0f}", "ticks_per_s") if period is not None else None
            if far is not None and plain is not None:
                text += f". The farthest band, {num(farthest)}, scrolls {num(far)} items a second against the law's {num(lw)} and the plain timer's {num(plain)}"
        w(text + ".")
    w("")
    w("The platform's timer floor, a plain window's SetTimer of 1 ms:")
    w("")
    w("| arch | median interval (IQR) | n | ticks a second |")
    w("| --- | --- | --- | --- |")
    for a in ARCHS:
        w(f"| {a} | {R.cell(a, 'timer', 'floor', 'interval_ms', fmt=lambda v: ms(v, 2))} | {num(R.get(a, 'timer', 'floor', 'interval_ms.n'))} | {num(R.get(a, 'timer', 'floor', 'ticks_per_s'), 1)} |")
    w("")
    floor = R.med("x86", "timer", "floor", "interval_ms")
    if floor:
        shorter = [n for n in bands if (law(R, "x86", n)[1] or floor) < floor]
        if shorter:
            w(f"On x86 the timers tick no faster than every {ms(floor, 2)}, so the bands whose period is shorter ({shorter[0]} and up, of those measured) can keep the law only by stepping more than one item per tick.")
            w("")
    every_in, every_across = first(R, "moving", "within.band0", "every_ms"), first(R, "moving", "across.band0", "every_ms")
    w(f"The pointer moving during the drag: to and fro inside one band every {num(every_in)} ms, and to and fro across the edge between band n and band n+1 every {num(every_across)} ms (so that the period changes at each crossing and the timer is armed anew); rate and period as above:")
    w("")
    w("| arch | pointer | law: items/s | measured items/s | measured ÷ law | held in band n (above) | period: median (IQR) | steps |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    moving = bands_measured(R, "moving", "within.band")
    crossing = bands_measured(R, "moving", "across.band")
    for a in ARCHS:
        for kind, which in (("within", moving), ("across", crossing)):
            for n in which:
                s = f"{kind}.band{n}"
                rate = R.get(a, "moving", s, "items_per_s")
                if rate is None:
                    continue
                lo, _ = law(R, a, n)
                hi, _ = law(R, a, n + 1)
                if lo is None or hi is None:
                    continue
                if kind == "within":
                    label, lw, law_text = f"moving inside band {n}", lo, num(lo)
                else:
                    label, lw, law_text = f"crossing bands {n} and {n + 1}", (lo + hi) / 2, f"{num(lo)}–{num(hi)}"
                held = R.get(a, "rate", f"control.band{n}", "items_per_s")
                w(f"| {a} | {label} | {law_text} | {num(rate, 1)} | {times(div(rate, lw))} | {num(held, 1)} | {R.cell(a, 'moving', s, 'interval_ms', fmt=lambda v: ms(v, 1))} | {num(R.get(a, 'moving', s, 'steps'))} |")
    w("")
    for a in ARCHS:
        parts = []
        for n in moving:
            mv = R.get(a, "moving", f"within.band{n}", "items_per_s")
            held = R.get(a, "rate", f"control.band{n}", "items_per_s")
            if mv is not None and held:
                parts.append(f"band {n} {times(div(mv, held))}")
        if parts:
            w(f"On {a} a pointer moving inside a band scrolls at this share of the rate with the pointer held in it: {', '.join(parts)}.")
        parts = []
        for n in crossing:
            mv = R.get(a, "moving", f"across.band{n}", "items_per_s")
            lo, _ = law(R, a, n)
            hi, _ = law(R, a, n + 1)
            if mv is not None and lo is not None and hi is not None and tol is not None:
                where = "between the two bands' laws" if lo * (1 - tol) <= mv <= hi * (1 + tol) else ("above both bands' laws" if mv > hi else "below both bands' laws")
                parts.append(f"bands {n}/{n + 1} {num(mv, 1)} items a second, {where}")
        if parts:
            w(f"Crossing between two bands on {a}: {'; '.join(parts)}.")
    w("")
    dl_bands = bands_measured(R, "rate", "draglist.band")
    w(f"The drag list's own auto-scroll for comparison, the real cursor held below the list for {num(first(R, 'method', 'autoscroll', 'draglist_ms'))} ms:")
    w("")
    w("| arch | pointer | items/s | period: median (IQR) | steps |")
    w("| --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for n in dl_bands:
            s = f"draglist.band{n}"
            w(f"| {a} | {n} item heights below | {num(R.get(a, 'rate', s, 'items_per_s'), 1)} | {R.cell(a, 'rate', s, 'interval_ms', fmt=lambda v: ms(v, 1))} | {num(R.get(a, 'rate', s, 'steps'))} |")
    w("")
    w("The drag list steps at most once per tick of its timer, but not on every tick: which ticks pass without a step depends on the moment, and so its items a second over the hold change from run to run. The comparison takes each list's rate while it steps: the median of its items per step over the lower quartile of the periods between its steps. The periods of a list that skips ticks are whole numbers of ticks, and in some runs more than half of them are two, which doubles their median; their lower quartile stays at one tick unless three steps in four skip one.")
    w("")
    stepping = lambda a, s: div(R.med(a, "rate", s, "items_per_step"), div(R.get(a, "rate", s, "interval_ms.q1"), 1000))
    for a in ARCHS:
        parts = []
        for n in dl_bands:
            d, c = stepping(a, f"draglist.band{n}"), stepping(a, f"control.band{n}")
            if d and c:
                parts.append(f"{times(div(c, d))} as fast {n} item heights below the list")
        if parts:
            w(f"On {a} the control scrolls {' and '.join(parts)}.")
    w("")


# Plots --------------------------------------------------------------------------------------

def make_plots(R, docs):
    """Draws the plots into docs/ and returns their names, relative to docs/; none without matplotlib."""
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("bench/report.py: matplotlib is missing (tools/setup installs python3-matplotlib); no plots", file=sys.stderr)
        return {}
    plots = {}
    styles = {"x86": "o-", "x64": "s--"}
    # The headline ratios round by round: a run's drift shows as a slope, a burst of load as a
    # spike; the calibration pieces, each against its own median, below them.
    drifting = [a for a in ARCHS if any(R.series[a].get(h[:3]) for h in HEADLINES)]
    if drifting:
        fig, axes = plt.subplots(len(drifting) + 1, 1, figsize=(8.5, 3.4 * (len(drifting) + 1)), dpi=100, sharex=True)
        for ax, a in zip(axes, drifting):
            for section, subject, metric, label in HEADLINES:
                ys = R.series[a].get((section, subject, metric))
                if ys and section == "drag_ratio":
                    ax.plot(range(1, len(ys) + 1), ys, "-", linewidth=0.9, label=label[:70])
            ax.set_yscale("log")
            ax.set_ylabel("ratio (log scale)")
            ax.set_title(f"Headline ratios round by round, {a}")
            ax.grid(True, which="both", alpha=0.3)
            ax.legend(fontsize=6)
        for section, subject, metric, label in CALIBRATION:
            for a in ARCHS:
                ys = R.series[a].get((section, subject, metric))
                if ys:
                    mid = sorted(ys)[len(ys) // 2] or 1
                    axes[-1].plot(range(1, len(ys) + 1), [y / mid for y in ys], styles[a][1:] or "-", linewidth=0.9, label=f"{label[:60]}, {a}")
        axes[-1].set_ylabel("÷ the run's median")
        axes[-1].set_xlabel("round")
        axes[-1].set_title("Calibration pieces round by round")
        axes[-1].grid(True, alpha=0.3)
        axes[-1].legend(fontsize=6)
        fig.tight_layout()
        fig.savefig(os.path.join(docs, "bench-drift.png"))
        plt.close(fig)
        plots["drift"] = "bench-drift.png"
    # Where a drop's time goes: each variant's thread, wineserver and X server medians.
    bars = [(a, v, label) for a in ARCHS for v, label in VARIANTS if R.med(a, "drag", v, "drop.total_us") is not None]
    if bars:
        fig, ax = plt.subplots(figsize=(8.5, 4.8), dpi=100)
        colors = {"cpu_us": "tab:blue", "server_us": "tab:orange", "x_us": "tab:green"}
        names = {"cpu_us": "the program's thread", "server_us": "wineserver", "x_us": "X server"}
        xs = list(range(len(bars)))
        bottom = [0.0] * len(bars)
        for part in ("cpu_us", "server_us", "x_us"):
            heights = [(R.med(a, "drag", v, f"drop.{part}") or 0) / 1000 for a, v, _ in bars]
            ax.bar(xs, heights, bottom=bottom, color=colors[part], label=names[part])
            bottom = [b + h for b, h in zip(bottom, heights)]
        for a in ARCHS:
            fr = R.med(a, "drag", "plain", "repaint.total_us")
            if fr:
                ax.axhline(fr / 1000, color="black", linestyle="-" if a == "x86" else "--", linewidth=0.8, label=f"the plain list's full repaint, {a}")
        ax.set_xticks(xs)
        ax.set_xticklabels([f"{label}\n{a}" for a, _, label in bars], fontsize=7)
        ax.set_ylabel("drop: CPU, ms (medians of each part)")
        ax.set_title("Where a drop's time goes")
        ax.legend(fontsize=7)
        ax.grid(True, axis="y", alpha=0.3)
        fig.tight_layout()
        fig.savefig(os.path.join(docs, "bench-drop-parts.png"))
        plt.close(fig)
        plots["drop_parts"] = "bench-drop-parts.png"
    bands = bands_measured(R)
    if bands:
        fig, ax = plt.subplots(figsize=(7.5, 4.8), dpi=100)
        farthest = first(R, "law", "law", "farthest_band")
        top = int(max(bands + [farthest or 0])) + 1
        xs = list(range(0, top + 1))
        law_y = [law(R, "x86", n)[0] or law(R, "x64", n)[0] for n in xs]
        ax.plot([x + 1 for x in xs], law_y, "-", color="black", linewidth=1, label="the law (AutoScrollLaw.h)")
        for a in ARCHS:
            pts = [(n + 1, R.get(a, "rate", f"control.band{n}", "items_per_s")) for n in bands]
            pts = [(x, y) for x, y in pts if y]
            if pts:
                ax.plot(*zip(*pts), styles[a], label=f"control, {a}", markersize=5, fillstyle="none")
            tim = []
            for n in bands:
                _, period = law(R, a, n)
                v = R.get(a, "timer", f"period{period:.0f}", "ticks_per_s") if period is not None else None
                if v:
                    tim.append((n + 1, v))
            if tim and a == "x86":
                ax.plot(*zip(*tim), ":", color="gray", label="plain timer, one item per tick (x86)")
            dl = [(n + 1, R.get(a, "rate", f"draglist.band{n}", "items_per_s")) for n in bands_measured(R, "rate", "draglist.band")]
            dl = [(x, y) for x, y in dl if y]
            if dl and a == "x86":
                ax.plot(*zip(*dl), "x", color="red", markersize=8, label="Common Controls drag list (x86)")
            part = [(n + 1, R.get(a, "partner_rate", f"partner.band{n}", "items_per_s")) for n in bands_measured(R, "partner_rate", "partner.band")]
            part = [(x, y) for x, y in part if y]
            if part and a == "x86":
                ax.plot(*zip(*part), "^", color="green", markersize=6, fillstyle="none", label="partner list (x86)")
        ax.set_xscale("log")
        ax.set_yscale("log")
        ax.set_xlabel("band n + 1 (item heights beyond the edge, plus one)")
        ax.set_ylabel("items a second")
        ax.set_title("Auto-scroll rate per band, pointer held beyond the bottom edge")
        ax.grid(True, which="both", alpha=0.3)
        ax.legend(fontsize=8)
        fig.tight_layout()
        fig.savefig(os.path.join(docs, "bench-autoscroll.png"))
        plt.close(fig)
        plots["rate"] = "bench-autoscroll.png"
    sizes = growth_sizes(R)
    if sizes:
        fig, ax = plt.subplots(figsize=(7.5, 4.8), dpi=100)
        colors = {"control": "tab:blue", "draglist": "tab:red", "naive": "tab:gray"}
        for a in ARCHS:
            for v, label in GROWTH_VARIANTS:
                pts = [(s, R.med(a, "growth_drop", f"{v}.{s}", "total_us")) for s in sizes]
                pts = [(x, y / 1000) for x, y in pts if y]
                if pts:
                    ax.plot(*zip(*pts), styles[a], color=colors[v], label=f"{label}, {a}", markersize=5, fillstyle="none")
            fr = R.med(a, "baseline", "full_repaint", "total_us")
            if fr:
                ax.axhline(fr / 1000, color="black", linestyle=styles[a][1:] or "-", linewidth=0.8, label=f"one full repaint of a 50-item list, {a}")
        ax.set_xscale("log")
        ax.set_ylim(bottom=0)
        ax.set_xlabel("items in the list")
        ax.set_ylabel("drop: total CPU, ms (thread + wineserver + X)")
        ax.set_title("The drop's cost against the number of items (medians)")
        ax.grid(True, which="both", alpha=0.3)
        ax.legend(fontsize=7, ncol=2)
        fig.tight_layout()
        fig.savefig(os.path.join(docs, "bench-drop.png"))
        plt.close(fig)
        plots["drop"] = "bench-drop.png"
    return plots


def write_dispatch(R, w):
    w("## 6. What a message costs on its way to the list box")
    w("")
    w(f"A message sent from outside in batches of {num(R.get('x86', 'method', 'dispatch', 'batch'))} to four lists in dialogs of their own, the four taking turns batch by batch, {num(R.get('x86', 'method', 'dispatch', 'batches'))} batches: the plain list box; the same with the benchmark's recorder under it; the control, whose window procedure (the framework's) finds the control's object and its message map before handing the message on; and the control with the recorder, as in every other section. LB_GETITEMRECT is what LBItemFromPt sends for every row, LB_GETTOPINDEX what the control's own GetTopIndex sends. Wall time per message, median (interquartile range); the CPU clock is too coarse for a message that never leaves the process.")
    w("")
    w("| arch | message | plain list box | with the recorder | control | control with the recorder | recorder adds | control adds |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for msg in ("lb_getitemrect", "lb_gettopindex", "wm_null"):
            p = R.med(a, "dispatch", f"plain.{msg}", "wall_us")
            pr = R.med(a, "dispatch", f"plain_recorder.{msg}", "wall_us")
            c = R.med(a, "dispatch", f"control.{msg}", "wall_us")
            cells = [R.cell(a, "dispatch", f"{s}.{msg}", "wall_us") for s in ("plain", "plain_recorder", "control", "control_recorder")]
            w(f"| {a} | {msg.upper()} | {' | '.join(cells)} | {us(pr - p) if None not in (p, pr) else 'n/a'} | {us(c - p) if None not in (p, c) else 'n/a'} |")
    w("")
    for a in ARCHS:
        p = R.med(a, "dispatch", "plain.lb_getitemrect", "wall_us")
        pr = R.med(a, "dispatch", "plain_recorder.lb_getitemrect", "wall_us")
        c = R.med(a, "dispatch", "control.lb_getitemrect", "wall_us")
        if None not in (p, pr, c):
            w(f"On {a}, ten LB_GETITEMRECT cost {us(10 * p)} on the plain list box, {us(10 * pr)} through the recorder and {us(10 * c)} through the control's window procedure.")
    w("")
    if any(R.lookup[a][1] for a in ARCHS):
        w("The framework's own measurement of the lookup alone (bench/dispatch_bench.cpp: list boxes outside any dialog, the variants taking turns batch by batch), as it reports it:")
        w("")
        w("| arch | path | median per message | extra over the list box alone | interquartile range |")
        w("| --- | --- | --- | --- | --- |")
        for a in ARCHS:
            for what, median, extra, q1, q3 in R.lookup[a][1]:
                w(f"| {a} | {what} | {median:,.0f} ns | {extra:,.0f} ns | {q1:,.0f}–{q3:,.0f} ns |")
        w("")
        headings = sorted({R.lookup[a][0] for a in ARCHS if R.lookup[a][0]})
        if headings:
            w(f"(Its own heading: {'; '.join(headings)}.)")
            w("")


def startup_ratio(R, a, top, bottom):
    """top's time to the first paint against bottom's: the median of the ratios within a round."""
    return 1.0 if top == bottom and R.med(a, "startup", top, "painted_ms") is not None else R.med(a, "startup_ratio", f"{top}/{bottom}", "painted")


def write_startup_and_size(R, w):
    programs = [("marlowick", "Marlowick.exe"), ("bare", "bare_dialog.exe"), ("bare_cc", "bare_dialog_cc.exe")]
    n = R.get("x86", "startup", "marlowick", "launches")
    w("## 7. Start-up and size")
    w("")
    look_v = R.med("x86", "startup", "marlowick", "visible_look_every_ms")
    look_p = R.med("x86", "startup", "marlowick", "painted_look_every_ms")
    w(f"bench/startup_bench launches the three programs by turns, the order turning every round, {num(n)} launches each after two warm-up launches each, and measures from CreateProcess to **visible** (a top-level dialog \"Marlowick\" of that process exists and is visible; the wait looks with EnumWindows and sleeps 1 ms between looks, which made one look every {ms(look_v, 2)} on x86, median of the launches' means) and to **painted** (the screen, read back with BitBlt, shows the list's client area white with the items' text and the label with its text: the first paint as the user sees it; that wait reads the screen back again at once, a busy loop, one reading every {ms(look_p, 2)} on x86); then it closes the dialog with WM_CLOSE and measures from that close to the process's exit. The floors are bench/bare_dialog.cpp: DialogBoxParam on the same template (the program's own resources are linked in), a dialog procedure that fills the same 50 items and label and nothing else; **bare** without InitCommonControls, **bare + comctl32** calling it as the program does.")
    w("")
    for a in ARCHS:
        manifests = {label: pe_manifest(os.path.join(R.dir, f"{a}-{label}.exe")) for label, _ in programs}
        prog = manifests["marlowick"]
        if prog is None:
            text = "Marlowick.exe carries no application manifest"
            same = all(manifests[l] is None for l in ("bare", "bare_cc"))
            text += "; neither do the floors." if same else "; a floor does."
        else:
            text = f"Marlowick.exe carries an application manifest ({len(prog):,} bytes{', asking for Common Controls 6' if b'Microsoft.Windows.Common-Controls' in prog else ''})"
            same = all(manifests[l] == prog for l in ("bare", "bare_cc"))
            text += "; both floors carry the same one." if same else "; the floors do not carry the same one."
        w(f"- {a}: {text}")
    w("")
    w("The ratios are the medians of the ratios within a round, where each program launched once.")
    w("")
    w("| arch | program | painted: median (IQR) | visible | closed → exited | painted ÷ bare | painted ÷ bare + comctl32 |")
    w("| --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for v, label in programs:
            w(f"| {a} | {label} | {R.cell(a, 'startup', v, 'painted_ms', fmt=ms)} | {R.cell(a, 'startup', v, 'visible_ms', fmt=ms)} | {R.cell(a, 'startup', v, 'exited_ms', fmt=ms)} | {times(startup_ratio(R, a, v, 'bare'))} | {times(startup_ratio(R, a, v, 'bare_cc'))} |")
    w("")
    for a in ARCHS:
        p = R.med(a, "startup", "marlowick", "painted_ms")
        b = R.med(a, "startup", "bare", "painted_ms")
        bc = R.med(a, "startup", "bare_cc", "painted_ms")
        if None in (p, b, bc):
            continue
        limit = R.goal("startup_ratio")
        to_cc = startup_ratio(R, a, "marlowick", "bare_cc")
        goal = "n/a" if limit is None or to_cc is None else f"{'within' if to_cc <= limit else 'outside'} the goal of {limit:g}×"
        gap = lambda d: "at the same time as" if abs(d) < 0.05 else f"{ms(abs(d))} {'after' if d > 0 else 'before'}"
        w(f"On {a} InitCommonControls {'adds' if bc >= b else 'takes'} {ms(abs(bc - b))} {'to' if bc >= b else 'off'} the bare dialog's first paint (medians; {percent_change(startup_ratio(R, a, 'bare_cc', 'bare'))} within a round); the program paints {gap(p - bc)} the floor that loads comctl32 too ({times(to_cc)}, {goal}) and {gap(p - b)} the bare one ({times(startup_ratio(R, a, 'marlowick', 'bare'))}).")
    w("")
    w("Sizes of the executables as built (Release, linked statically with the C and C++ run times), stripped copies, and the sections:")
    w("")
    w("| arch | program | bytes as built | stripped | .text | .rdata | unwind tables (.eh_frame; x64: .pdata + .xdata) | .rsrc | ÷ bare | ÷ bare + comctl32 |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for v, label in programs:
            b = R.get(a, "size", v, "bytes")
            unwind = [R.get(a, "size", v, k) for k in ("section.eh_fram", "section.eh_frame", "section.pdata", "section.xdata")]
            w(f"| {a} | {label} | {num(b)} | {num(R.get(a, 'size', v, 'stripped'))} | {num(R.get(a, 'size', v, 'section.text'))} | {num(R.get(a, 'size', v, 'section.rdata'))} | {num(sum(x for x in unwind if x))} | {num(R.get(a, 'size', v, 'section.rsrc'))} | {times(div(b, R.get(a, 'size', 'bare', 'bytes')))} | {times(div(b, R.get(a, 'size', 'bare_cc', 'bytes')))} |")
    w("")
    for a in ARCHS:
        b = R.get(a, "size", "marlowick", "bytes")
        f = R.get(a, "size", "bare_cc", "bytes")
        if b and f:
            limit = R.goal("size_ratio")
            goal = "n/a" if limit is None else f"{'within' if b <= limit * f else 'outside'} the goal of {limit:g}×"
            w(f"On {a} Marlowick.exe is {num(b)} bytes, {times(div(b, f))} the bare dialog that calls InitCommonControls ({goal}); {num(b - f)} bytes more.")
    w("")


# The README's figures -----------------------------------------------------------------------

def readme_paragraph(R, commit):
    """Which run the figures come from: its kind, commit, date and the machine's state."""
    m = R.machine
    held = m.get("cpus_held")
    state = []
    for a in ARCHS:
        parts, load, busier = machine_state(R, a)
        others = R.load_of(a, "drag", "others_pct")
        if others is None and not parts:
            continue
        text = f"{a}: other processes took {others:.1f} % of the held CPUs" if others is not None else f"{a}:"
        if R.reference is not None:
            text += ", busier than the reference run" if busier else ", not busier than the reference run"
        state.append(text)
    return (f"Figures from {run_kind(R)} at commit {commit}, {m.get('date', 'n/a')}"
            + (f", held to CPUs {held.replace(',', ' and ')}" if held else "")
            + (f"; machine state during the drag section: {'; '.join(state)}" if state else "")
            + ". All of them, with their spread and the plots, are in [docs/benchmarks.md](docs/benchmarks.md). CPU is what the machine pays: the program's thread, the wineserver and the X server together; a ratio in brackets is the 95 % interval of its median over the rounds.")


def readme_block(R):
    m = R.machine
    commit = m.get("commit", "unknown") + (" with uncommitted changes" if m.get("dirty", "0") not in ("", "0") else "")
    rows = []

    def row(label, f):
        rows.append(f"| {label} | {f('x86')} | {f('x64')} |")

    row("Size, Marlowick.exe ÷ the bare dialog calling InitCommonControls",
        lambda a: times(div(R.get(a, "size", "marlowick", "bytes"), R.get(a, "size", "bare_cc", "bytes"))))
    ratio = lambda section, subject, metric: (lambda a: headline(R, a, section, subject, metric))
    row("Start-up to the first paint ÷ the same floor", ratio("startup_ratio", "marlowick/bare_cc", "painted"))
    row("Start-up to the first paint ÷ the bare dialog without it", ratio("startup_ratio", "marlowick/bare", "painted"))
    row("A row crossed in a drag, total CPU (thread + wineserver + X): control ÷ Common Controls drag list",
        ratio("drag_ratio", "control/draglist", "row"))
    row("A move that changes the drop position: control ÷ the floor (the marker saved under)",
        ratio("drag_ratio", "control/floor", "change"))
    row("The drop: control ÷ the floor (the drop without bookkeeping)",
        ratio("drag_ratio", "control/floor", "drop"))
    row("The drop: control ÷ the plain list's full repaint in the same rounds",
        ratio("drag_ratio", "control", "drop/plain_repaint"))
    row("The same, the plain list's capture release of the same round (the platform's, paid at every button-up) taken off the drop",
        ratio("drag_ratio", "control", "drop_beyond_release/plain_repaint"))
    farthest = first(R, "law", "law", "farthest_band")
    if farthest is not None:
        lw = first(R, "law", f"band{farthest:.0f}", "items_per_s")
        row(f"Auto-scroll, pointer {farthest:.0f} item heights out (the law: {num(lw)} items a second)",
            lambda a: f"{num(R.get(a, 'rate', f'control.band{farthest:.0f}', 'items_per_s'))} items/s")
    return "\n".join([
        README_BEGIN,
        readme_paragraph(R, commit),
        "",
        "| figure | x86 | x64 |",
        "| --- | --- | --- |",
        *rows,
        README_END,
    ])


def reference_results():
    """The reference run's machine state (bench/reference/, kept by bench/run --set-reference), or None."""
    directory = os.path.join(os.path.dirname(os.path.abspath(__file__)), "reference")
    return Results(directory) if os.path.exists(os.path.join(directory, "machine.tsv")) else None


def update_readme(R, path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError:
        return
    start, end = text.find(README_BEGIN), text.find(README_END)
    if start < 0 or end < start:
        print(f"bench/report.py: no figures block in {path}; left alone", file=sys.stderr)
        return
    text = text[:start] + readme_block(R) + text[end + len(README_END):]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"bench/report.py: updated the figures in {path}", file=sys.stderr)


def main():
    if len(sys.argv) < 3:
        print("usage: bench/report.py RESULTS_DIR BENCHMARKS_MD [README_MD]", file=sys.stderr)
        return 2
    R = Results(sys.argv[1])
    R.reference = reference_results()
    plots = make_plots(R, os.path.dirname(os.path.abspath(sys.argv[2])))
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(write_document(R, plots))
    print(f"bench/report.py: wrote {sys.argv[2]}", file=sys.stderr)
    if len(sys.argv) > 3:
        update_readme(R, sys.argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
