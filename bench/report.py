#!/usr/bin/env python3
"""Writes docs/benchmarks.md, and the figures block of README.md, from one run's results.

    bench/report.py RESULTS_DIR BENCHMARKS_MD README_MD

Every sentence that states a figure or a comparison is computed here from the results; the
fixed text only says what was measured and how.
"""
import os
import re
import struct
import sys

ARCHS = ["x86", "x64"]
SECTIONS = ["drag", "growth", "autoscroll", "dispatch", "startup", "size"]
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


def div(a, b):
    return None if a is None or b is None or b == 0 else a / b


def times(r):
    if r is None:
        return "n/a"
    return f"{r:.2f}×" if r < 10 else f"{r:.1f}×" if r < 100 else f"{r:,.0f}×"


def percent_change(r):
    """A ratio as 'N % more' / 'N % less' / 'the same'."""
    if r is None:
        return "n/a"
    p = (r - 1) * 100
    if abs(p) < 0.5:
        return "the same"
    return f"{abs(p):.0f} % {'more' if p > 0 else 'less'}"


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

def write_document(R):
    lines = []
    w = lines.append
    m = R.machine
    commit = m.get("commit", "unknown")
    dirty = m.get("dirty", "0") not in ("", "0")
    measured_at = f"commit {commit}" + (" with uncommitted changes" if dirty else "")

    w("# Marlowick benchmarks")
    w("")
    w(f"Measured at {measured_at} on {m.get('date')}. Generated by `make bench` (bench/run, bench/report.py): every figure and every comparison below comes from that one run. Do not edit by hand.")
    w("")
    w("## How it was run")
    w("")
    w(f"- Machine: {m.get('nproc')} CPUs ({m.get('cpu')}), {m.get('memory')}, {m.get('kernel')}; {m.get('wine')} on a private Xvfb display with one Wine virtual desktop, as `tools/wine-session` sets it up; builds: {m.get('compiler')}, Release, static run times.")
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
        total = sum(R.get(a, "duration", s, "seconds") or 0 for s in ("drag", "growth", "autoscroll", "dispatch"))
        durations.append(f"{a} {total:,.0f} s")
    w(f"- Time in the list benchmarks: {', '.join(durations)} (start-up and sizes come on top).")
    w("- Statistics: a median is the median of the samples counted (n); the spread shown with it, in brackets, is the interquartile range (the middle half of the samples). Means are called means.")
    w("- Fairness: the variants compared exist side by side (dialogs at places on the screen that do not overlap) and take turns sample by sample (A B C A B C ...), so a change of the machine's load falls on all of them alike. The same instruments sit under every variant: a recorder subclassed under the list and one under the dialog that count paint messages and find their state in a table in the process (no window property, no call to the window server); the scrolling is watched from outside, between the messages the queue delivers and after each move the benchmark sends. No benchmark code runs inside a variant's handling of a gesture.")
    step = R.get("x86", "clock", "threadtimes", "step_us")
    w(f"- Times: QueryPerformanceCounter around the operation (wall), and the thread's own CPU time around it: GetThreadTimes advanced in steps of {ms(step / 1000 if step else None, 1)} here (over a busy loop), so the per-operation CPU time is the thread's Linux scheduler clock (`/proc/PID/task/PID/schedstat` through Wine's Z: drive), the cost of one reading taken off. That clock advances whenever the thread waits in the kernel, which every call to the wineserver makes it do, and at the scheduler's tick; work that never leaves the process shows late or not at all, which is why the message costs of section 4 are wall times.")
    checks = []
    for a in ARCHS:
        fine, coarse = R.get(a, "clock", "pass", "schedstat_ms"), R.get(a, "clock", "pass", "threadtimes_ms")
        if fine and coarse:
            checks.append(f"{a} {fine:,.0f} ms against {coarse:,.0f} ms ({times(div(fine, coarse))})")
        if R.get(a, "clock", "thread_cpu", "schedstat") == 0:
            checks.append(f"{a}: the scheduler clock was not available, CPU figures are GetThreadTimes and coarse")
    if checks:
        w(f"- Clock check, the scheduler clock against GetThreadTimes over the whole timed drag pass: {'; '.join(checks)}.")
    for a in ARCHS:
        unsettled = sum(R.get(a, "settle", s, "unsettled") or 0 for s in ("drag", "growth", "autoscroll", "dispatch"))
        if unsettled:
            w(f"- {a}: {unsettled:.0f} real-input moves did not arrive within 100 ms (their operation ran anyway).")
    w("- The variants, each in the program's own dialog template IDD_MAIN_DIALOG created modeless by one host class:")
    w("  - **control**: CDragAndDropListBox attached with DDX_Control, as the program does.")
    w("  - **drag list**: comctl32's MakeDragList on the plain list box; the dialog answers DL_BEGINDRAG (LBItemFromPt), DL_DRAGGING (LBItemFromPt with auto-scroll, DrawInsert), DL_DROPPED (DrawInsert −1, then the item is moved), DL_CANCELDRAG.")
    w("  - **naive**: the list box subclassed so that every move of a drag does InvalidateRect(NULL, TRUE) + UpdateWindow and paints the same 2-px marker after the list box's own WM_PAINT.")
    w("  - The drag list and the naive list move a dropped item the way the control does (WM_SETREDRAW off, insert the copy, delete the original, redraw on, one repaint).")
    w("- Driving: for each operation the real cursor is moved to the point with SendInput and the mouse messages this queues are taken off the queue undelivered (the drag list takes the pointer from the real cursor); then the one mouse message is sent to the list at that point and the queue pumped. Only the sent message and the pumping after it are timed.")
    w("")

    write_drag(R, w)
    write_growth(R, w)
    write_autoscroll(R, w)
    write_dispatch(R, w)
    write_startup_and_size(R, w)
    return "\n".join(lines) + "\n"


def write_drag(R, w):
    cw = R.get("x86", "geometry", "list", "client_width")
    ch = R.get("x86", "geometry", "list", "client_height")
    ih = R.get("x86", "geometry", "list", "item_height")
    n = R.get("x86", "drag", "control", "gesture.count")
    dx = R.get("x86", "geometry", "list", "drag_rect_width")
    frm, to = R.get("x86", "method", "drag", "gesture_from"), R.get("x86", "method", "drag", "gesture_to")
    row = lambda i: "n/a" if i is None else f"{i + 1:.0f}"
    w("## 1. The drag, per operation")
    w("")
    w(f"One gesture: press on row {row(frm)}, a first move in the same row {num(dx // 2 + 1 if dx is not None else None)} px to the side, just out of the system's drag rectangle ({num(dx)} px wide) around the press point (the drag starts), then for each of the rows {row(frm + 1 if frm is not None else None)} to {row(to)} a move onto its top (the drop position changes) and two moves within it (it stays), and the drop on row {row(to)}. {num(n)} timed gestures per variant after {num(R.get('x86', 'method', 'drag', 'warm_up_gestures'))} warm-up gestures, then {num(R.get('x86', 'method', 'drag', 'captured_gestures'))} more with screen captures. List client area {num(cw)}×{num(ch)} px, items {num(ih)} px high, {num(R.get('x86', 'geometry', 'list', 'items'))} items.")
    w("")
    w("CPU time per operation, median (interquartile range), and the control's median against each alternative's:")
    w("")
    w("| arch | operation | n | control | drag list | naive | control ÷ drag list | control ÷ naive |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    kinds = [("same", "move, drop position stays"), ("change", "move, drop position changes"), ("drop", "drop"),
             ("start", "first move (drag starts)"), ("press", "press"), ("gesture", "whole gesture")]
    for a in ARCHS:
        for k, label in kinds:
            c = R.med(a, "drag", "control", f"{k}.cpu_us")
            cells = [R.cell(a, "drag", v, f"{k}.cpu_us") for v in ("control", "draglist", "naive")]
            count = R.get(a, "drag", "control", f"{k}.cpu_us.n")
            w(f"| {a} | {label} | {num(count)} | {' | '.join(cells)} | {times(div(c, R.med(a, 'drag', 'draglist', f'{k}.cpu_us')))} | {times(div(c, R.med(a, 'drag', 'naive', f'{k}.cpu_us')))} |")
    w("")
    w("Wall time per operation, median (interquartile range):")
    w("")
    w("| arch | operation | control | drag list | naive |")
    w("| --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for k, label in kinds:
            w(f"| {a} | {label} | {' | '.join(R.cell(a, 'drag', v, f'{k}.wall_us') for v in ('control', 'draglist', 'naive'))} |")
    w("")
    sentences = []
    for a in ARCHS:
        parts = []
        for k, label in kinds[:3]:
            c = R.med(a, "drag", "control", f"{k}.cpu_us")
            d = R.med(a, "drag", "draglist", f"{k}.cpu_us")
            nv = R.med(a, "drag", "naive", f"{k}.cpu_us")
            if c is None:
                continue
            phrase = {"same": "a move within one drop position", "change": "a move that changes it", "drop": "a drop"}[k]
            parts.append(f"{phrase} costs the control {percent_change(div(c, d))} CPU than it costs the drag list and {percent_change(div(c, nv))} than the naive list")
        if parts:
            sentences.append(f"On {a} " + "; ".join(parts) + ".")
    w(" ".join(sentences))
    w("")

    w("Paint messages, means per operation (the recorders count WM_PAINT and WM_ERASEBKGND reaching the list box's own procedure, and WM_PAINT reaching the dialog's):")
    w("")
    w("| arch | variant | list WM_PAINT per gesture | list WM_ERASEBKGND per gesture | per staying move | per changing move | per drop | dialog WM_PAINT per gesture |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for v, label in (("control", "control"), ("draglist", "drag list"), ("naive", "naive")):
            g = lambda metric: num(R.get(a, "drag", v, metric), 2)
            w(f"| {a} | {label} | {g('gesture.paint_mean')} | {g('gesture.erase_mean')} | {g('same.paint_mean')} | {g('change.paint_mean')} | {g('drop.paint_mean')} | {g('gesture.dialog_paint_mean')} |")
    w("")
    w("Pixels changed on screen per operation, median over the captured gestures (captures of the dialog's client area before and after each operation; in the list's window / in the whole dialog):")
    w("")
    w("| arch | operation | control | drag list | naive |")
    w("| --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for k, label in kinds[:3]:
            cells = []
            for v in ("control", "draglist", "naive"):
                cells.append(f"{num(R.med(a, 'drag', v, f'{k}.pixels_list'))} / {num(R.med(a, 'drag', v, f'{k}.pixels_dialog'))}")
            w(f"| {a} | {label} | {' | '.join(cells)} |")
    w("")
    line = None if cw is None else 2 * 2 * cw
    changed = R.med("x86", "drag", "control", "change.pixels_list")
    if changed is not None and line is not None:
        verdict = "exactly" if changed == line else "not"
        w(f"A changing move of the control changes {num(changed)} pixels of the list on x86; erasing one 2-px line across the {num(cw)}-px width and drawing another is {num(line)} pixels, which this is {verdict} the same as.")
        w("")

    w(f"What the pieces cost on the plain list box in the same dialog ({num(R.get('x86', 'method', 'baseline', 'samples'))} samples each, the pieces taking turns), CPU median (interquartile range):")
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
              ("scroll_pixels", "ScrollWindowEx by one item, uncovered row repainted")]
    for k, label in pieces:
        w(f"| {label} | {R.cell('x86', 'baseline', k, 'cpu_us')} | {R.cell('x64', 'baseline', k, 'cpu_us')} |")
    w("")
    drop = R.med("x86", "drag", "control", "drop.cpu_us")
    move = R.med("x86", "baseline", "move_item", "cpu_us")
    rc = R.med("x86", "baseline", "redraw_cycle", "cpu_us")
    fr = R.med("x86", "baseline", "full_repaint", "cpu_us")
    if None not in (drop, move, rc, fr):
        w(f"On x86 the item move alone costs {us(move)}, {div(move, drop) * 100:.0f} % of the control's drop ({us(drop)}); switching redrawing off and on with one repaint costs {us(rc)} against {us(fr)} for the repaint alone ({times(div(rc, fr))}).")
        w("")


def write_growth(R, w):
    sizes = ["50", "1000", "10000", "30000"]
    n = R.get("x86", "growth_drop", "control.50", "cpu_us.n")
    w("## 2. Growth with the number of items")
    w("")
    frm, to = R.get("x86", "method", "drag", "gesture_from"), R.get("x86", "method", "drag", "gesture_to")
    w(f"The drop (row {num(frm + 1 if frm is not None else None)} in front of row {num(to + 1 if to is not None else None)}, list at the top), {num(n)} drops per variant and size, the variants taking turns drop by drop; CPU median (interquartile range), and the ratio to the same variant with 50 items:")
    w("")
    w("| arch | items | control | ÷ 50 items | drag list | ÷ 50 items | naive | ÷ 50 items | control ÷ drag list | control ÷ naive |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for s in sizes:
            cells = []
            for v in ("control", "draglist", "naive"):
                cells.append(R.cell(a, "growth_drop", f"{v}.{s}", "cpu_us"))
                cells.append(times(div(R.med(a, "growth_drop", f"{v}.{s}", "cpu_us"), R.med(a, "growth_drop", f"{v}.50", "cpu_us"))))
            c = R.med(a, "growth_drop", f"control.{s}", "cpu_us")
            w(f"| {a} | {int(s):,} | {' | '.join(cells)} | {times(div(c, R.med(a, 'growth_drop', f'draglist.{s}', 'cpu_us')))} | {times(div(c, R.med(a, 'growth_drop', f'naive.{s}', 'cpu_us')))} |")
    w("")
    growth = []
    for a in ARCHS:
        for v, label in (("control", "the control's"), ("draglist", "the drag list's"), ("naive", "the naive list's")):
            r = div(R.med(a, "growth_drop", f"{v}.30000", "cpu_us"), R.med(a, "growth_drop", f"{v}.50", "cpu_us"))
            if r is not None:
                growth.append(f"{label} {times(r)} on {a}")
    if growth:
        w(f"From 50 to 30,000 items the drop's median changes by these factors: {', '.join(growth)}.")
        w("")
    w(f"The control's auto-scroll step: during a drag with the pointer just below the list, one WM_TIMER IDT_SCROLL_DOWN sent to the control per step (the real timer's ticks are taken off the queue meanwhile), at most {num(R.get('x86', 'method', 'growth', 'steps_from_top'))} steps from the top of the list, and again from {num(R.get('x86', 'method', 'growth', 'steps_before_end'))} items before its last page to the end; each step takes turns with one step of the plain list box's own one-line scroll (LB_SETTOPINDEX + 1, repainted) in a dialog of the same size. Steps that scroll the list are counted apart from the last steps, which move only the marker because the list is at its end. CPU median (interquartile range), n:")
    w("")
    w("| arch | items | control, list scrolls | ÷ 50 items | control, marker only | plain one-line scroll | control ÷ plain |")
    w("| --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for s in sizes:
            c = R.med(a, "growth_scroll", f"control.{s}", "scroll_cpu_us")
            p = R.med(a, "growth_scroll", f"plain.{s}", "scroll_cpu_us")
            w(f"| {a} | {int(s):,} | {R.cell(a, 'growth_scroll', f'control.{s}', 'scroll_cpu_us', with_n=True)} | {times(div(c, R.med(a, 'growth_scroll', 'control.50', 'scroll_cpu_us')))} | {R.cell(a, 'growth_scroll', f'control.{s}', 'marker_cpu_us', with_n=True)} | {R.cell(a, 'growth_scroll', f'plain.{s}', 'scroll_cpu_us', with_n=True)} | {times(div(c, p))} |")
    w("")
    ratios = [div(R.med(a, "growth_scroll", f"control.{s}", "scroll_cpu_us"), R.med(a, "growth_scroll", f"plain.{s}", "scroll_cpu_us")) for a in ARCHS for s in sizes]
    ratios = [r for r in ratios if r]
    if ratios:
        w(f"Over both architectures and all sizes the control's scrolling step is {min(ratios):.2f}× to {max(ratios):.2f}× the plain list box's one-line scroll.")
        w("")


def write_autoscroll(R, w):
    bands = [0, 1, 2, 4, 9, 14, 19, 24, 29, 39, 49, 74, 99, 149, 199, 249]
    items = R.get("x86", "geometry", "rate", "items")
    w("## 3. Auto-scroll in real time")
    w("")
    w(f"During a drag of the control in a list of {num(items)} items the pointer is held n item heights below the list's bottom edge (band n) for at least {num(R.get('x86', 'method', 'autoscroll', 'shortest_ms'))} ms and at least {num(R.get('x86', 'method', 'autoscroll', 'periods_at_least'))} of the law's periods; the real timers run. The list is watched from outside (its top index after every message delivered): the rate is the items scrolled from the first step seen to the last, divided by that time; the period is the time between steps. The law: one step every 250/(n+1) ms (integer milliseconds, as the control computes it), (n+1)·4 items a second. **Before** is the rate the control had when each tick stepped one item: one item per tick of a plain window's SetTimer of the band's period, measured in the same run right after the band.")
    w("")
    for a in ARCHS:
        sh = R.get(a, "geometry", "rate", "screen_height")
        lb = R.get(a, "geometry", "rate", "list_bottom_on_screen")
        ih = R.get(a, "geometry", "list", "item_height") or R.get("x86", "geometry", "list", "item_height")
        if sh and lb and ih:
            reach = int((sh - 1 - lb - 1) // ih)
            w(f"On {a} the list's bottom edge stands at y = {num(lb)} on a {num(sh)}-px screen, so a real pointer reaches band {reach} at most; farther bands are driven by mouse messages that carry the point, which is what the control reads.")
    w("")
    w("| arch | band n | law: period | law: items/s | measured items/s | over | measured ÷ law | period: median (IQR) | items per step | before, items/s | before ÷ law |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |")
    verdicts = {}
    for a in ARCHS:
        within, outside = [], []
        for n in bands:
            s = f"control.band{n}"
            period = 250 // (n + 1)
            law = (n + 1) * 4
            rate = R.get(a, "rate", s, "items_per_s")
            span = R.get(a, "rate", s, "span_ms")
            got = R.get(a, "rate", s, "items")
            before = R.get(a, "timer", f"period{period}", "ticks_per_s")
            ratio = div(rate, law)
            if rate is None:
                continue
            if items is None or items >= law:
                (within if ratio is not None and abs(ratio - 1) <= 0.10 else outside).append((n, ratio))
            ips = R.med(a, "rate", s, "items_per_step")
            w(f"| {a} | {n} | {period} ms | {law:,} | {num(rate, 1)} | {num(got)} items in {num(span / 1000 if span else None, 2)} s | {times(ratio)} | {R.cell(a, 'rate', s, 'interval_ms', fmt=lambda v: ms(v, 1))} | {num(ips, 0)} | {num(before, 1)} | {times(div(before, law))} |")
        verdicts[a] = (within, outside)
    w("")
    for a in ARCHS:
        within, outside = verdicts.get(a, ([], []))
        if not within and not outside:
            continue
        text = f"On {a}, {len(within)} of {len(within) + len(outside)} bands scroll within 10 % of the law"
        if outside:
            text += "; outside it: " + ", ".join(f"band {n} at {times(r)}" for n, r in outside)
        far = R.get(a, "rate", "control.band249", "items_per_s")
        before = R.get(a, "timer", "period1", "ticks_per_s")
        if far is not None and before is not None:
            text += f". The farthest band, 249, scrolls {num(far)} items a second against the law's 1,000 and {num(before)} before"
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
        shorter = [n for n in bands if 250 // (n + 1) < floor]
        if shorter:
            w(f"On x86 the timers tick no faster than every {ms(floor, 2)}, so the bands whose period is shorter ({shorter[0]} and up, of those measured) can keep the law only by stepping more than one item per tick.")
            w("")
    w(f"The pointer moving during the drag: to and fro inside one band every {num(R.get('x86', 'moving', 'within.band0', 'every_ms'))} ms, and to and fro across the edge between band n and band n+1 every {num(R.get('x86', 'moving', 'across.band0', 'every_ms'))} ms (so that the period changes at each crossing and the timer is armed anew); rate and period as above:")
    w("")
    w("| arch | pointer | law: items/s | measured items/s | measured ÷ law | held in band n (above) | period: median (IQR) | steps |")
    w("| --- | --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for kind in ("within", "across"):
            for n in bands + [x for x in (0, 4, 24, 99) if x not in bands]:
                s = f"{kind}.band{n}"
                rate = R.get(a, "moving", s, "items_per_s")
                if rate is None:
                    continue
                if kind == "within":
                    label, law = f"moving inside band {n}", (n + 1) * 4
                    law_text = f"{law:,}"
                else:
                    label, law = f"crossing bands {n} and {n + 1}", (n + 1.5) * 4
                    law_text = f"{(n + 1) * 4:,}–{(n + 2) * 4:,}"
                held = R.get(a, "rate", f"control.band{n}", "items_per_s")
                w(f"| {a} | {label} | {law_text} | {num(rate, 1)} | {times(div(rate, law))} | {num(held, 1)} | {R.cell(a, 'moving', s, 'interval_ms', fmt=lambda v: ms(v, 1))} | {num(R.get(a, 'moving', s, 'steps'))} |")
    w("")
    for a in ARCHS:
        parts = []
        for n in (0, 4, 9, 24, 99):
            mv = R.get(a, "moving", f"within.band{n}", "items_per_s")
            held = R.get(a, "rate", f"control.band{n}", "items_per_s")
            if mv is not None and held:
                parts.append(f"band {n} {times(div(mv, held))}")
        if parts:
            w(f"On {a} a pointer moving inside a band scrolls at this share of the rate with the pointer held in it: {', '.join(parts)}.")
        parts = []
        for n in (0, 4, 24, 99):
            mv = R.get(a, "moving", f"across.band{n}", "items_per_s")
            if mv is not None:
                lo, hi = (n + 1) * 4, (n + 2) * 4
                where = "between the two bands' laws" if lo * 0.9 <= mv <= hi * 1.1 else ("above both bands' laws" if mv > hi else "below both bands' laws")
                parts.append(f"bands {n}/{n + 1} {num(mv, 1)} items a second, {where}")
        if parts:
            w(f"Crossing between two bands on {a}: {'; '.join(parts)}.")
    w("")
    w(f"The drag list's own auto-scroll for comparison, the real cursor held below the list for {num(R.get('x86', 'method', 'autoscroll', 'draglist_ms'))} ms:")
    w("")
    w("| arch | pointer | items/s | period: median (IQR) | steps |")
    w("| --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for n in (0, 9):
            s = f"draglist.band{n}"
            w(f"| {a} | {n} item heights below | {num(R.get(a, 'rate', s, 'items_per_s'), 1)} | {R.cell(a, 'rate', s, 'interval_ms', fmt=lambda v: ms(v, 1))} | {num(R.get(a, 'rate', s, 'steps'))} |")
    w("")
    for a in ARCHS[:1]:
        d0, d9 = R.get(a, "rate", "draglist.band0", "items_per_s"), R.get(a, "rate", "draglist.band9", "items_per_s")
        c0, c9 = R.get(a, "rate", "control.band0", "items_per_s"), R.get(a, "rate", "control.band9", "items_per_s")
        if None not in (d0, d9, c0, c9):
            w(f"On {a} the control scrolls {times(div(c0, d0))} as fast as the drag list just below the list and {times(div(c9, d9))} as fast nine item heights below it.")
            w("")


def write_dispatch(R, w):
    w("## 4. What a message costs on its way to the list box")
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


def write_startup_and_size(R, w):
    programs = [("marlowick", "Marlowick.exe"), ("bare", "bare_dialog.exe"), ("bare_cc", "bare_dialog_cc.exe")]
    n = R.get("x86", "startup", "marlowick", "launches")
    w("## 5. Start-up and size")
    w("")
    w(f"bench/startup_bench launches the three programs by turns, the order turning every round, {num(n)} launches each after two warm-up launches each, and measures from CreateProcess to **visible** (a top-level dialog \"Marlowick\" of that process exists and is visible, polled every 1 ms) and to **painted** (the screen, read back with BitBlt, shows the list's client area white with the items' text and the label with its text: the first paint as the user sees it); then it closes the dialog with WM_CLOSE and measures from that close to the process's exit. The floors are bench/bare_dialog.cpp: DialogBoxParam on the same template (the program's own resources are linked in), a dialog procedure that fills the same 50 items and label and nothing else; **bare** without InitCommonControls, **bare + comctl32** calling it as the program does.")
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
    w("| arch | program | painted: median (IQR) | visible | closed → exited | painted ÷ bare | painted ÷ bare + comctl32 |")
    w("| --- | --- | --- | --- | --- | --- | --- |")
    for a in ARCHS:
        for v, label in programs:
            p = R.med(a, "startup", v, "painted_ms")
            w(f"| {a} | {label} | {R.cell(a, 'startup', v, 'painted_ms', fmt=ms)} | {R.cell(a, 'startup', v, 'visible_ms', fmt=ms)} | {R.cell(a, 'startup', v, 'exited_ms', fmt=ms)} | {times(div(p, R.med(a, 'startup', 'bare', 'painted_ms')))} | {times(div(p, R.med(a, 'startup', 'bare_cc', 'painted_ms')))} |")
    w("")
    for a in ARCHS:
        p = R.med(a, "startup", "marlowick", "painted_ms")
        b = R.med(a, "startup", "bare", "painted_ms")
        bc = R.med(a, "startup", "bare_cc", "painted_ms")
        if None in (p, b, bc):
            continue
        goal = "within" if p <= 1.1 * bc else "outside"
        gap = lambda d: "at the same time as" if abs(d) < 0.05 else f"{ms(abs(d))} {'after' if d > 0 else 'before'}"
        w(f"On {a} InitCommonControls {'adds' if bc >= b else 'takes'} {ms(abs(bc - b))} {'to' if bc >= b else 'off'} the bare dialog's first paint ({percent_change(div(bc, b))}); the program paints {gap(p - bc)} the floor that loads comctl32 too ({times(div(p, bc))}, {goal} 1.1×) and {gap(p - b)} the bare one ({times(div(p, b))}).")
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
            goal = "within" if b <= 2 * f else "outside"
            w(f"On {a} Marlowick.exe is {num(b)} bytes, {times(div(b, f))} the bare dialog that calls InitCommonControls ({goal} 2×); {num(b - f)} bytes more.")
    w("")


# The README's figures -----------------------------------------------------------------------

def readme_block(R):
    m = R.machine
    commit = m.get("commit", "unknown") + (" with uncommitted changes" if m.get("dirty", "0") not in ("", "0") else "")
    rows = []

    def row(label, f):
        rows.append(f"| {label} | {f('x86')} | {f('x64')} |")

    row("Size, Marlowick.exe ÷ the bare dialog calling InitCommonControls",
        lambda a: times(div(R.get(a, "size", "marlowick", "bytes"), R.get(a, "size", "bare_cc", "bytes"))))
    row("Start-up to the first paint ÷ the same floor",
        lambda a: times(div(R.med(a, "startup", "marlowick", "painted_ms"), R.med(a, "startup", "bare_cc", "painted_ms"))))
    row("Start-up to the first paint ÷ the bare dialog without it",
        lambda a: times(div(R.med(a, "startup", "marlowick", "painted_ms"), R.med(a, "startup", "bare", "painted_ms"))))
    row("A move within one drop position, CPU: control ÷ Common Controls drag list",
        lambda a: times(div(R.med(a, "drag", "control", "same.cpu_us"), R.med(a, "drag", "draglist", "same.cpu_us"))))
    row("Auto-scroll, pointer 249 item heights out (the law: 1,000 items a second)",
        lambda a: f"{num(R.get(a, 'rate', 'control.band249', 'items_per_s'))} items/s")
    return "\n".join([
        README_BEGIN,
        f"Figures from the last `make bench` run (commit {commit}; all of them, with their spread, in [docs/benchmarks.md](docs/benchmarks.md)):",
        "",
        "| figure | x86 | x64 |",
        "| --- | --- | --- |",
        *rows,
        README_END,
    ])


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
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(write_document(R))
    print(f"bench/report.py: wrote {sys.argv[2]}", file=sys.stderr)
    if len(sys.argv) > 3:
        update_readme(R, sys.argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main())
