#!/usr/bin/env python3
"""The Linux side of the benchmark's CPU figures: reads the scheduler clocks of the session's
wineserver, X server and Wine desktop process (explorer.exe) when the Windows program asks.

    bench/sampler.py SHARED_FILE WINEPREFIX

The program under Wine cannot name Linux processes, and a read of /proc through Wine's Z: drive
is itself a wineserver call; so this process finds the three by their command name and the Wine
prefix in their environment (tools/wine-session starts them with it), and the two sides meet in
a page of shared memory (SHARED_FILE, mapped by both; no call to any server on the way):

    0   u32  request number, written by the program after the kind
    4   u32  kind: 1 read once the clocks have stood still for QUIET_MS, 2 quit
    8   u32  answer: the request number answered, written last
    16  u64  the wineserver's clock, ns (all its threads)
    24  u64  the X server's
    32  u64  the desktop process's
    40  u32  found: bit 0 wineserver, 1 X server, 2 desktop
    44  u32  how long the clocks took to stand still, us

An X server does its work after the client has sent it, so the program's reading after an
operation waits here until neither clock has moved for QUIET_MS: the operation's X work is done.
"""
import mmap
import os
import struct
import sys
import time

QUIET_MS = 1.0
POLL_S = 0.0002
LONGEST_MS = 50.0
IDLE_S = 0.0001


def find(prefix, names):
    """The pids of processes whose command is one of names and whose environment has the prefix."""
    wanted = f"WINEPREFIX={prefix}".encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/comm", "rb") as f:
                comm = f.read().strip().decode(errors="replace")
            if comm not in names:
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
        except OSError:
            continue
        found.setdefault(names[comm], int(entry))
    return found


def clock_ns(pid):
    """The sum of the scheduler clocks (schedstat's first field) of every thread of a process."""
    total = 0
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            try:
                with open(f"/proc/{pid}/task/{tid}/schedstat", "rb") as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        return 0
    return total


def main():
    path, prefix = sys.argv[1], sys.argv[2]
    names = {"wineserver": "server", "wineserver64": "server", "Xvfb": "x", "explorer.exe": "desktop"}
    fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o600)
    os.ftruncate(fd, 4096)
    page = mmap.mmap(fd, 4096)
    pids = {}
    answered = struct.unpack_from("<I", page, 8)[0]
    while True:
        request, kind = struct.unpack_from("<II", page, 0)
        if request == answered:
            time.sleep(IDLE_S)
            continue
        if kind == 2:
            break
        # The desktop process starts with the first Wine program: look again until all are known.
        if len(pids) < 3:
            pids = find(prefix, names)
        read = lambda: tuple(clock_ns(pids[k]) if k in pids else 0 for k in ("server", "x", "desktop"))
        start = time.monotonic()
        last = read()
        still_since = start
        while True:
            time.sleep(POLL_S)
            now_values = read()
            now = time.monotonic()
            if now_values[:2] != last[:2]:
                last, still_since = now_values, now
            elif (now - still_since) * 1000 >= QUIET_MS or (now - start) * 1000 >= LONGEST_MS:
                last = now_values
                break
        found = sum(1 << i for i, k in enumerate(("server", "x", "desktop")) if k in pids)
        struct.pack_into("<QQQII", page, 16, *last, found, int((time.monotonic() - start) * 1e6))
        struct.pack_into("<I", page, 8, request)
        answered = request
    page.close()
    os.close(fd)


if __name__ == "__main__":
    main()
