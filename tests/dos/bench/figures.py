#!/usr/bin/env python3
"""The benchmark figures of the built KELVO.EXE (tools/bench runs this).

    time to the waiting menu     50, 500 and 1,400 programs, in name order and
                                 in random directory order, at cycles=fixed 3000
                                 (a 386SX-class speed), in emulated time
    the ratio                    random against name order at 1,400
    capacity                     the largest directory of programs that still
                                 shows its menu and opens the argument prompt,
                                 found by search; then that many among 5,000
                                 other files, and 100 among 5,000
    size                         of KELVO.EXE
    memory held                  while a started program runs: the memory block
                                 a probe gets started directly, less the one it
                                 gets started from the menu, for a short path
                                 and tail and for path and tail past 66 bytes

The clock is BENCH T: the BIOS tick count and PIT counter 0 read back with
its OUT bit, exact to the PIT clock.  A time is the span from a BENCH T to
the next one with KELVO in between, less the same span without it: what
remains is KELVO's whole run, from its load to its exit, Esc waiting in
the keyboard buffer so that it ends at its first wait.  The bare search
of the largest directory by BENCH F, timed the same way, is the floor
that the program's own work stands on.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import dosrun  # noqa: E402

PIT_HZ = 1193182
SIZES = (50, 500, 1400)
OTHERS = 5000
LONG_DIR = "\\KELVOBEN\\CHMARKSL\\ONGERPAT\\HTOAPROG\\"
LONG_TAIL = "one two three four five six seven"


def program_names(count):
    return [f"P{i:05d}.EXE" for i in range(count)]


def shuffled(names, seed):
    names = list(names)
    random.Random(seed).shuffle(names)
    return names


def image_of(path, folders, kilobytes=1440):
    """A FAT image with each folder (name: file names, in directory
    order) holding empty files, or the given bytes (name: data)."""
    subprocess.run([dosrun.MKFS_FAT, "-C", path, str(kilobytes)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stage = tempfile.mkdtemp(prefix="kelvo-figures-")
    try:
        for folder, files in folders.items():
            parts = folder.strip("\\").split("\\")
            for i in range(1, len(parts) + 1):
                subprocess.run(["mmd", "-D", "s", "-i", path, "::/" + "/".join(parts[:i])],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            local = []
            for name in files:
                local.append(os.path.join(stage, name))
                with open(local[-1], "wb") as f:
                    f.write(files[name] if isinstance(files, dict) else b"")
            for i in range(0, len(local), 2000):
                subprocess.run(["mcopy", "-i", path] + local[i:i + 2000]
                               + ["::/" + "/".join(parts)], check=True)
            for name in local:
                os.remove(name)
    finally:
        shutil.rmtree(stage)


def session(folders, lines, cycles="max", scratch_files=None, kilobytes=1440):
    """Runs lines with C: a scratch folder (KELVO.EXE, BENCH.EXE and
    scratch_files) and D: an image of folders; returns C:'s files."""
    scratch = tempfile.mkdtemp(prefix="kelvo-figures-")
    try:
        image_of(os.path.join(scratch, "disk.img"), folders, kilobytes)
        for name in ("KELVO.EXE", "BENCH.EXE"):
            shutil.copy(os.path.join(dosrun.BUILD, name), os.path.join(scratch, name))
        for name, data in (scratch_files or {}).items():
            with open(os.path.join(scratch, name), "wb") as f:
                f.write(data)
        with open(os.path.join(scratch, "RC.BAT"), "w", newline="") as f:
            f.write(dosrun.errorlevel_batch().replace("> C:\\RC.TXT", ">> C:\\RCS.TXT"))
        if not dosrun.dosbox(scratch, ["@ECHO OFF", f'mount c "{scratch}"',
                                       f'imgmount d "{scratch}/disk.img" -t floppy', "d:"]
                             + lines, cycles, timeout=600):
            sys.exit("DOSBox did not finish")
        return {name: open(os.path.join(scratch, name), "rb").read()
                for name in os.listdir(scratch)}
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def seconds(text):
    out = []
    for line in text.decode().split("\n"):
        if line.startswith("T "):
            _, ticks, clocks = line.split()
            out.append((int(ticks) * 65536 + int(clocks)) / PIT_HZ)
    return out


def times_to_menu():
    """(programs, order): milliseconds, all in one run at fixed cycles;
    ("search", n): the bare search of the largest directory by BENCH F."""
    cases = [(n, order) for n in SIZES for order in ("name", "random")]
    folders = {f"{order[0].upper()}{n}": program_names(n) if order == "name"
               else shuffled(program_names(n), n) for n, order in cases}
    stamp = "C:\\BENCH.EXE T >> C:\\T.TXT"
    commands = [f"C:\\KELVO.EXE D:\\{order[0].upper()}{n}\\ > NUL" for n, order in cases]
    cases.append(("search", SIZES[-1]))
    commands.append(f"C:\\BENCH.EXE F D:\\N{SIZES[-1]}\\*.* > NUL")
    lines = []
    for command in commands:
        lines += [stamp, "C:\\BENCH.EXE K", stamp, stamp, "C:\\BENCH.EXE K", command, stamp]
    t = seconds(session(folders, lines, "fixed 3000")["T.TXT"])
    if len(t) != 4 * len(cases):
        sys.exit(f"expected {4 * len(cases)} clock readings, got {len(t)}")
    out = {}
    for i, case in enumerate(cases):
        bare, timed = t[4 * i + 1] - t[4 * i], t[4 * i + 3] - t[4 * i + 2]
        out[case] = (timed - bare) * 1000
    return out


def menus_shown(folders):
    """Whether KELVO shows the menu and the argument prompt for each folder:
    Ctrl+A and Enter start the first program (an empty file, which fails
    to start), so the run ends with code 0 and prints no error."""
    lines = []
    for i, folder in enumerate(folders):
        lines += [f"C:\\KELVO.EXE D:{folder}\\ < C:\\KEYS.TXT > C:\\O{i}.TXT", "CALL C:\\RC.BAT"]
    files = session(folders, lines, scratch_files={"KEYS.TXT": b"\x01\r"})
    codes = (files.get("RCS.TXT") or b"").split()[1::2]
    shown = []
    for i in range(len(folders)):
        out = files.get(f"O{i}.TXT", b"")
        shown.append(i < len(codes) and int(codes[i]) == 0 and b"Not enough memory" not in out)
    return shown


def capacity():
    """The largest directory of programs that shows its menu: doubling,
    then bisection, each step one DOSBox run."""
    fits, fails = 0, 1000
    while menus_shown({"\\MANY": program_names(fails)})[0]:
        fits, fails = fails, fails * 2
    while fails - fits > 1:
        middle = (fits + fails) // 2
        if menus_shown({"\\MANY": program_names(middle)})[0]:
            fits = middle
        else:
            fails = middle
    return fits


def among_others(programs):
    """Whether programs show their menu among 5,000 other files, shuffled in."""
    others = [f"D{i:05d}.DAT" for i in range(OTHERS)]
    return menus_shown({"\\MIXED": shuffled(program_names(programs) + others, programs)})[0]


def probe_memory(lines, probe_files):
    with open(os.path.join(dosrun.BUILD, "progs", "PCOM.COM"), "rb") as f:
        probe = f.read()
    folders = {"\\SHORT": {"GO.COM": probe}, LONG_DIR.rstrip("\\"): {"GO.COM": probe}}
    files = session(folders, lines, scratch_files=probe_files)
    mem = []
    for i in range(4):
        record = files.get(f"P{i}.TXT", b"")
        fields = dict(l.split(b"=", 1) for l in record.split(b"\r\n") if b"=" in l)
        mem.append(int(fields.get(b"MEM", b"-1")))
    return mem


def memory_held():
    """(short, long): bytes a probe started from the menu gets less than
    the probe started directly with the same tail."""
    keys = {"A.TXT": b"a", "B.TXT": b"\x01" + LONG_TAIL.encode() + b"\r"}
    lines = [
        "SET PROBE=C:\\P0.TXT", "D:\\SHORT\\GO.COM",
        "SET PROBE=C:\\P1.TXT", "C:\\KELVO.EXE D:\\SHORT\\ < C:\\A.TXT > NUL",
        "SET PROBE=C:\\P2.TXT", f"D:{LONG_DIR}GO.COM {LONG_TAIL}",
        "SET PROBE=C:\\P3.TXT", f"C:\\KELVO.EXE D:{LONG_DIR} < C:\\B.TXT > NUL",
    ]
    mem = probe_memory(lines, keys)
    return mem[0] - mem[1], mem[2] - mem[3]


def main():
    for name in ("KELVO.EXE", "BENCH.EXE", os.path.join("progs", "PCOM.COM")):
        if not os.path.exists(os.path.join(dosrun.BUILD, name)):
            sys.exit(f"{name} is not built: run tools/build")
    size = os.path.getsize(os.path.join(dosrun.BUILD, "KELVO.EXE"))
    print(f"KELVO.EXE: {size} bytes")
    t = times_to_menu()
    print("time to the waiting menu at cycles=fixed 3000, in emulated ms:")
    print("  programs   name order   random order")
    for n in SIZES:
        print(f"  {n:8}   {t[(n, 'name')]:10.1f}   {t[(n, 'random')]:12.1f}")
    print(f"  random / name at {SIZES[-1]}: {t[(SIZES[-1], 'random')] / t[(SIZES[-1], 'name')]:.2f}")
    print(f"  (the bare search of the {SIZES[-1]} by a DOS program, BENCH F: "
          f"{t[('search', SIZES[-1])]:.1f} ms)")
    short, long = memory_held()
    print(f"memory held while a started program runs: {short} bytes; "
          f"{long} with path and tail of {len('D:' + LONG_DIR + 'GO.COM')} + {len(LONG_TAIL)} bytes")
    most = capacity()
    print(f"capacity: {most} programs show their menu, {most + 1} do not")
    print(f"  {most} programs among {OTHERS} other files: "
          f"{'menu' if among_others(most) else 'no menu'}")
    print(f"  100 programs among {OTHERS} other files: "
          f"{'menu' if among_others(100) else 'no menu'}")


if __name__ == "__main__":
    main()
