#!/usr/bin/env python3
"""The machine's state beside a benchmark program: how busy the CPUs the run is held to were,
and with whose work, read from /proc once a second until it is stopped (SIGTERM).

    bench/cpuload.py OUT_TSV CPUS

CPUS is taskset's list of the CPUs held ("2,3"), or "all". From /proc/stat: each held CPU's busy
time (user, nice, system, irq, softirq), its idle time (idle, iowait) and the time the
hypervisor gave to another machine (steal). The run's own work is the CPU time (utime + stime,
/proc/PID/stat) of the processes allowed exactly the held CPUs (the run's, which inherit its
taskset); the rest of the busy time is other processes' work on the same CPUs, which the
benchmark's figures pay for in waiting. Writes one "sample" line a second and "row" lines of
the whole span (bench/report.py reads them):

    row  load  held  busy_pct | own_pct | others_pct | steal_pct | seconds | cpus
"""
import os
import signal
import sys
import time

TICK = os.sysconf("SC_CLK_TCK")


def parse_cpus(text):
    if text in ("", "all"):
        return None
    cpus = set()
    for part in text.split(","):
        if "-" in part:
            lo, hi = part.split("-")
            cpus.update(range(int(lo), int(hi) + 1))
        else:
            cpus.add(int(part))
    return cpus


def cpu_times(cpus):
    """Busy, idle and steal ticks summed over the CPUs (all of them: None)."""
    busy = idle = steal = 0
    with open("/proc/stat") as f:
        for line in f:
            if not line.startswith("cpu") or line.startswith("cpu "):
                continue
            fields = line.split()
            if cpus is not None and int(fields[0][3:]) not in cpus:
                continue
            v = [int(x) for x in fields[1:9]]
            busy += v[0] + v[1] + v[2] + v[5] + v[6]
            idle += v[3] + v[4]
            steal += v[7]
    return busy, idle, steal


def own_times(cpus):
    """pid -> utime + stime ticks of the processes allowed exactly the held CPUs."""
    found = {}
    if cpus is None:
        return found
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            if os.sched_getaffinity(int(entry)) != cpus:
                continue
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            found[int(entry)] = int(fields[11]) + int(fields[12])
        except (OSError, ValueError, IndexError):
            continue
    return found


def main():
    out, cpus = sys.argv[1], parse_cpus(sys.argv[2] if len(sys.argv) > 2 else "all")
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    start = time.monotonic()
    b0, i0, s0 = cpu_times(cpus)
    seen = own_times(cpus)
    own = 0
    with open(out, "w") as f:
        last = (b0, i0, s0)
        while not stop:
            time.sleep(1.0)
            now = own_times(cpus)
            for pid, ticks in now.items():
                own += ticks - seen.get(pid, 0) if pid in seen else ticks
            seen = now
            b, i, s = cpu_times(cpus)
            f.write(f"sample\t{time.monotonic() - start:.1f}\t{b - last[0]}\t{i - last[1]}\t{s - last[2]}\t{own}\n")
            f.flush()
            last = (b, i, s)
        b, i, s = cpu_times(cpus)
        span = (b - b0) + (i - i0) + (s - s0)
        if span <= 0:
            return 0
        pct = lambda ticks: f"{100.0 * ticks / span:.2f}"
        rows = [("busy_pct", pct(b - b0)), ("steal_pct", pct(s - s0)), ("seconds", f"{time.monotonic() - start:.1f}"),
                ("cpus", str(len(cpus) if cpus else os.cpu_count()))]
        if cpus is not None:
            rows += [("own_pct", pct(min(own, b - b0))), ("others_pct", pct(max(0, (b - b0) - own)))]
        for metric, value in rows:
            f.write(f"row\tload\theld\t{metric}\t{value}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
