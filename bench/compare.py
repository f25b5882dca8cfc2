#!/usr/bin/env python3
"""Holds two runs against each other: do they agree on every ratio the report prints?

    bench/compare.py [RESULTS_DIR [OTHER_DIR]]   (default: build/bench-results and .prev)

First by their intervals: every ratio a run measured round by round carries a 95 % interval of
its median (the bootstrap's, written beside it as .lo95 and .hi95). Two runs agree on such a
ratio when their intervals overlap; each run's median inside the other's interval is the
stronger agreement. The headline ratios (bench/report.py's HEADLINES) come first, and an exit
status of 1 says that one of them disagrees. Then the two runs' machine states, side by side.
Last the ratios the report prints without an interval (figures written "N×", and "N % more" or
"less", paired by their place in the report), held to 10 % as before, for what they are worth.
"""
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import report  # noqa: E402

# "the same within a round" and "as much as" are how the report writes a ratio of 1 in words: counted
# as ratios, so that the ratios after them in the sentence keep their places.
RATIO = re.compile(r"(\d[\d,]*(?:\.\d+)?)×|(\d+(?:\.\d+)?) % (more|less)|(the same)(?= within a round)|(as much as)")
TOLERANCE = 0.10
INTERVAL = re.compile(r"\[[^\]]*\]")


def ratios(results_dir):
    """(place, order) -> (ratio, line). A table cell's place is its table (the section and the
    header line), its row's order in the table and its column; a sentence's is its section and
    its order among the section's sentences."""
    R = report.Results(results_dir)
    text = report.write_document(R, {})
    found = {}
    heading, header, row, sentence = "", "", 0, 0
    for line in text.splitlines():
        if line.startswith("#"):
            heading, sentence = line, 0
            continue
        # The ratios with intervals are judged by them (judge_intervals); the machine's state is
        # shown side by side.
        if heading in ("## Headline ratios", "## The machine's state"):
            continue
        line = INTERVAL.sub("", line)
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not header:
                header, row = line, -1
                continue
            row += 1
            for column, cell in enumerate(cells):
                for i, match in enumerate(RATIO.findall(cell)):
                    found[(heading, header, row, column, i)] = (value(*match), line)
            continue
        header = ""
        if not line.strip():
            continue
        sentence += 1
        for i, match in enumerate(RATIO.findall(line)):
            found[(heading, "", sentence, 0, i)] = (value(*match), line)
    return found


def value(x, p, more, same="", as_much=""):
    if same or as_much:
        return 1.0
    return float(x.replace(",", "")) if x else 1 + (float(p) if more == "more" else -float(p)) / 100


def intervals(R):
    """(arch, section, subject, metric) -> (median, lo95, hi95) of every ratio with an interval."""
    found = {}
    for arch in report.ARCHS:
        for (section, subject, metric), v in R.rows[arch].items():
            if not metric.endswith(".lo95"):
                continue
            base = metric[:-len(".lo95")]
            m, lo, hi = R.interval(arch, section, subject, base)
            if None not in (m, lo, hi) and (section.endswith("_ratio") or section.endswith("_rounds")):
                found[(arch, section, subject, base)] = (m, lo, hi)
    return found


def judge_intervals(A, B):
    """Prints the verdicts; returns the number of headline ratios that disagree."""
    ia, ib = intervals(A), intervals(B)
    headlines = {(h[0], h[1], h[2]): h[3] for h in report.HEADLINES}
    order = {(h[0], h[1], h[2]): i for i, h in enumerate(report.HEADLINES)}
    common = sorted(set(ia) & set(ib), key=lambda k: (order.get(k[1:], len(order)), k[1:], k[0]))
    counts = {"contained": 0, "overlap": 0, "apart": 0}
    lines, bad_headlines = [], 0
    for key in common:
        (ma, la, ha), (mb, lb, hb) = ia[key], ib[key]
        if la <= mb <= ha and lb <= ma <= hb:
            verdict = "contained"
        elif la <= hb and lb <= ha:
            verdict = "overlap"
        else:
            verdict = "apart"
        counts[verdict] += 1
        label = headlines.get(key[1:])
        if label and verdict == "apart":
            bad_headlines += 1
        if label or verdict == "apart":
            name = label or f"{key[1]} {key[2]} {key[3]}"
            lines.append(f"  {'HEADLINE ' if label else ''}{key[0]} {name}: {ma:.3g} [{la:.3g}–{ha:.3g}] against {mb:.3g} [{lb:.3g}–{hb:.3g}]: {verdict}")
    print(f"{len(common)} ratios with an interval in both runs: {counts['contained']} each median inside the other's interval, "
          f"{counts['overlap']} intervals overlapping only, {counts['apart']} apart"
          + (f"; {len(set(ia) ^ set(ib))} in one run only" if set(ia) ^ set(ib) else ""))
    print("The headline ratios, and every ratio whose intervals are apart:")
    for line in lines:
        print(line)
    print(f"Headline ratios apart: {bad_headlines}")
    return bad_headlines


def machine_states(A, B, a, b):
    print("The machine's state (drag section; calibration medians):")
    for arch in report.ARCHS:
        for name, R in ((a, A), (b, B)):
            if R.get(arch, "calibration", "one_line", "total_us.median") is None:
                continue
            cal = "; ".join(f"{subject}.{metric} {R.interval(arch, section, subject, metric)[0]:.0f} µs"
                            for section, subject, metric, _ in report.CALIBRATION if R.interval(arch, section, subject, metric)[0] is not None)
            others = R.load_of(arch, "drag", "others_pct")
            print(f"  {arch} {name}: others' share of the held CPUs {others if others is not None else 'n/a'} %; {cal}")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    a = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "bench-results")
    b = sys.argv[2] if len(sys.argv) > 2 else a + ".prev"
    A, B = report.Results(a), report.Results(b)
    bad = judge_intervals(A, B)
    machine_states(A, B, a, b)
    print("Ratios printed without an interval, held to 10 %:")
    ra, rb = ratios(a), ratios(b)
    common = sorted(set(ra) & set(rb))
    apart = []
    for key in common:
        va, vb = ra[key][0], rb[key][0]
        if va == vb or (va > 0 and vb > 0 and max(va, vb) / min(va, vb) - 1 <= TOLERANCE):
            continue
        apart.append((max(va, vb) / min(va, vb) if min(va, vb) > 0 else float("inf"), key, va, vb))
    print(f"{len(common)} ratios in both runs; {len(common) - len(apart)} agree within {TOLERANCE * 100:.0f} %; {len(apart)} do not"
          + (f"; {len(set(ra) ^ set(rb))} printed by one run only" if set(ra) ^ set(rb) else ""))
    for factor, key, va, vb in sorted(apart, reverse=True):
        line = ra[key][1]
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            columns = [c.strip() for c in key[1].strip().strip("|").split("|")]
            label = " | ".join(cells[:3]) + f" | column \"{columns[key[3]] if key[3] < len(columns) else key[3]}\""
        else:
            label = line[:90] + f"... [ratio {key[4] + 1}]"
        print(f"  {va:g} / {vb:g} ({factor:.2f}): {key[0]}: {label}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
