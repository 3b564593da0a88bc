#!/usr/bin/env python3
"""Where the built KELVO.EXE spends its time to the waiting menu.

    profile.py [programs [runs]]     50 programs and 20 runs unless given

KELVO runs that many times on a directory of that many programs in
random order (figures.many_programs), Esc typed ahead, at cycles=fixed
3000 under PROF.COM, which notes CS:IP at 8,192 Hz from the CMOS clock's
periodic interrupt.  The samples in KELVO's code segment are told by the
symbols of build/KELVO.elf and printed as milliseconds a run, the
functions first, then the busiest addresses, which objdump of the ELF
file places inside a function that others were inlined into.  The
sampling itself costs some time: the waits are as long as they are, and
the rest comes out about a tenth longer than table.py times it.
"""
import bisect
import collections
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, ".."), os.path.join(HERE, "..", "..", "session")]
from dosrun import BUILD, run  # noqa: E402
from figures import many_programs  # noqa: E402

RATE = 8192


def samples(programs, runs):
    """[(cs, ip)] of runs of KELVO on programs programs."""
    steps = ["@ECHO OFF", "C:\\PROF.COM"]
    steps += ["C:\\BENCH.EXE K", "C:\\KELVO.EXE D:\\P\\ > NUL"] * runs
    steps += ["C:\\PROF.COM D"]
    r = run(steps, many_programs("P", programs), cycles="fixed 3000",
            programs=["BENCH.EXE", "PROF.COM"], timeout=900,
            kilobytes=2880, cluster_sectors=1, fat=16)
    data = r.c_files["PROF.DAT"]
    return [struct.unpack_from("<HH", data, i)[::-1] for i in range(0, len(data), 4)]


def symbols():
    """[(address, name)] of the code symbols, in order."""
    nm = subprocess.run(["nm", "-n", "-C", os.path.join(BUILD, "KELVO.elf")],
                        capture_output=True, text=True, check=True).stdout
    found = []
    for line in nm.splitlines():
        words = line.split(None, 2)
        if len(words) == 3 and words[1] in "tTW":
            found.append((int(words[0], 16), words[2].split("(")[0]))
    return sorted(found)


def main():
    programs = int(sys.argv[1]) if len(sys.argv) > 1 else 50
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    taken = samples(programs, runs)
    # KELVO's code segment: the one with the most samples below the ROM
    kelvo = collections.Counter(cs for cs, _ in taken if cs < 0xa000).most_common(1)[0][0]
    ips = [ip for cs, ip in taken if cs == kelvo]
    table = symbols()
    starts = [a for a, _ in table]
    ms = 1000 / RATE / runs
    by_name, by_ip = collections.Counter(), collections.Counter(ips)
    for ip in ips:
        i = bisect.bisect_right(starts, ip) - 1
        by_name[table[i][1] if i >= 0 else "?"] += 1
    print(f"{programs} programs, {runs} runs: {len(ips) * ms:.1f} ms a run in KELVO, "
          f"{(len(taken) - len(ips)) * ms:.1f} elsewhere")
    for name, n in by_name.most_common():
        if n * ms >= 0.05:
            print(f"  {n * ms:7.2f} ms  {name}")
    print("the busiest addresses:")
    for ip, n in by_ip.most_common(12):
        print(f"  {n * ms:7.2f} ms  {ip:04x}")


if __name__ == "__main__":
    main()
