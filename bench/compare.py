#!/usr/bin/env python3
"""Compares two runs' results: does each median of one run fall within the other's spread?

    bench/compare.py [RESULTS_DIR [OTHER_DIR]]   (default: build/bench-results and .prev)

For every median both runs have, per architecture and section: how many differ by at most
10 %, and how many lie within the other run's interquartile range; the ten farthest apart.
Then the same for the ratios the report states between variants measured side by side (the
control's or the program's median over another variant's): a change of the machine's load
moves every variant of a run alike, and these ratios show how much of a difference is that.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from report import ARCHS, Results  # noqa: E402


def ratios(R, arch):
    """(section, subject, other, metric) -> reference median / other median."""
    out = {}
    rows = R.rows[arch]
    for (section, subject, metric), value in rows.items():
        if not metric.endswith(".median") or not value:
            continue
        variant, _, rest = subject.partition(".")
        if variant not in ("control", "marlowick"):
            continue
        for (s2, sub2, m2), other in rows.items():
            if s2 != section or m2 != metric or not other:
                continue
            v2, _, rest2 = sub2.partition(".")
            if v2 != variant and rest2 == rest:
                out[(section, subject, sub2, metric)] = value / other
    return out


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build")
    a_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "bench-results")
    b_dir = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "bench-results.prev")
    A, B = Results(a_dir), Results(b_dir)
    worst = []
    for arch in ARCHS:
        groups = {}
        for (section, subject, metric), value in A.rows[arch].items():
            if not metric.endswith(".median") and metric not in ("items_per_s", "ticks_per_s"):
                continue
            other = B.rows[arch].get((section, subject, metric))
            if other is None or value == 0 or other == 0:
                continue
            rel = abs(value - other) / max(abs(value), abs(other))
            base = metric[:-len(".median")] if metric.endswith(".median") else None
            inside = None
            if base:
                q1, q3 = B.rows[arch].get((section, subject, base + ".q1")), B.rows[arch].get((section, subject, base + ".q3"))
                if q1 is not None and q3 is not None:
                    inside = q1 <= value <= q3
            g = groups.setdefault(section, [0, 0, 0, 0])
            g[0] += 1
            g[1] += rel <= 0.10
            if inside is not None:
                g[2] += 1
                g[3] += inside
            worst.append((rel, arch, section, subject, metric, value, other))
        for section, (n, close, spread_n, inside) in sorted(groups.items()):
            print(f"{arch} {section:14} {close:4}/{n:<4} within 10 %   {inside:4}/{spread_n:<4} within the other run's IQR")
    ratio_worst = []
    for arch in ARCHS:
        ra, rb = ratios(A, arch), ratios(B, arch)
        groups = {}
        for key, value in ra.items():
            other = rb.get(key)
            if other is None:
                continue
            rel = abs(value - other) / max(value, other)
            g = groups.setdefault(key[0], [0, 0])
            g[0] += 1
            g[1] += rel <= 0.10
            ratio_worst.append((rel, arch) + key + (value, other))
        for section, (n, close) in sorted(groups.items()):
            print(f"{arch} {section:14} {close:4}/{n:<4} ratios between variants within 10 %")
    print("ratios farthest apart:")
    for rel, arch, section, subject, other_subject, metric, value, other in sorted(ratio_worst, reverse=True)[:10]:
        print(f"  {rel * 100:5.1f} %  {arch} {section} {subject} / {other_subject} {metric}: {value:.3g} vs {other:.3g}")
    print("medians farthest apart:")
    for rel, arch, section, subject, metric, value, other in sorted(worst, reverse=True)[:10]:
        print(f"  {rel * 100:5.1f} %  {arch} {section} {subject} {metric}: {value:.4g} vs {other:.4g}")


if __name__ == "__main__":
    main()
