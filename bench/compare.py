#!/usr/bin/env python3
"""Holds two runs against each other: do they agree on every ratio the report prints?

    bench/compare.py [RESULTS_DIR [OTHER_DIR]]   (default: build/bench-results and .prev)

Writes the report of each run to a scratch file (plots left out), takes every ratio it prints
(the figures written "N×", and "N % more" or "less"), pairs them by their place (the line with its figures blanked out,
and the ratio's order in it), and lists how many agree within 10 % and every pair that does not.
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


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    a = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "bench-results")
    b = sys.argv[2] if len(sys.argv) > 2 else a + ".prev"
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
