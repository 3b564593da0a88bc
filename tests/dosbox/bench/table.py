#!/usr/bin/env python3
"""The benchmark figures of the built KELVO.EXE (tools/bench runs this).

    time to the waiting menu     50, 500, 1,400, 2,000 and 10,000 programs, in
                                 name order and in random directory order, at
                                 cycles=fixed 3000 (a 386SX-class speed), in
                                 emulated time, and the ratio of the two
    capacity                     the largest directory of programs that still
                                 shows its menu and opens the argument prompt,
                                 from what the memory gives and checked; then
                                 that many among 20,000 other files, and 100
                                 among 20,000, in a FAT16 subdirectory
    size                         of KELVO.EXE
    memory held                  while a started program runs: the memory block
                                 a probe gets started directly, less the one it
                                 gets started from the menu (a short path, the
                                 longest path with the longest arguments) or by
                                 execv alone (XV.EXE: up to the longest path
                                 with a 126-character tail), COM and EXE; for a
                                 batch file, that of a probe it runs from the
                                 menu against the same batch run by the
                                 interpreter at the prompt; each with and
                                 without a 900-byte environment more, and
                                 with and without upper memory (umb=true)
    held across EXE headers      the block the next program gets after an EXE
                                 started at the prompt, less after the same EXE
                                 started from the menu, for each header of the
                                 arena scenes (tests/session/arenas.py)
    memory held at every path    the same, for KELVO.EXE at a path of 12 and
                                 of 67 characters and the program at one of 8
                                 and of 78, with the environment block as
                                 DOSBox gives it and sized to the program's
                                 name (tests/session/pathstarts.py), and
                                 with a resident program loaded first;
                                 tests/freedos/bench/held.py gives FreeDOS's

The clock is BENCH T: the BIOS tick count and PIT counter 0 read back with
its OUT bit, exact to the PIT clock.  "times" as the only argument prints
the times alone.  A time is the span from a BENCH T to
the next one with KELVO in between, less the same span without it: what
remains is KELVO's whole run, from its load to its exit, Esc waiting in
the keyboard buffer so that it ends at its first wait.  The bare search
of the largest directory by BENCH F, timed the same way, is the floor
that the program's own work stands on.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, ".."), os.path.join(HERE, "..", "..", "session")]
import arenas  # noqa: E402
from dosrun import BUILD, KELVO_EXE, Command, DosFile, built, run  # noqa: E402
from harness import ctrl as ctrl_code  # noqa: E402
from figures import capacity as predicted_capacity, many_programs, times  # noqa: E402
from launchrun import DEEP_DIR, words  # noqa: E402
import pathstarts  # noqa: E402
from texts import NO_MEMORY  # noqa: E402

SIZES = (50, 500, 1400, 2000, 10000)
OTHERS = 20000
LONG_ARGS = "one two three four five six seven eight"     # 39: the prompt's most
# A FAT16 subdirectory holds up to 65,535 entries; an image of 2,880 KB
# with clusters of a sector takes every directory below at once.
BIG_DISK = dict(kilobytes=2880, cluster_sectors=1, fat=16)
COMSPEC = "Z:\\COMMAND.COM"       # DOSBox's, which its autoexec does not expand
BIG_ENV = [f"SET BIG{i}={'x' * 96}" for i in range(9)]     # 900 bytes more environment


def ctrl(letter):
    return bytes([ctrl_code(letter)])


def times_to_menu():
    """(programs, order): milliseconds, all in one run at fixed cycles, or
    None where KELVO ended without its menu; ("search", n): the bare search
    of the 1,400 by BENCH F."""
    cases = [(n, order) for n in SIZES for order in ("name", "random")]
    files = []
    for n, order in cases:
        files += many_programs(f"{order[0].upper()}{n}", n, name_order=order == "name")
    stamp = "C:\\BENCH.EXE T >> C:\\T.TXT"
    commands = [f"C:\\KELVO.EXE D:\\{order[0].upper()}{n}\\ > C:\\K{i}.TXT"
                for i, (n, order) in enumerate(cases)]
    cases.append(("search", 1400))
    commands.append("C:\\BENCH.EXE F D:\\N1400\\*.* > NUL")
    steps = ["@ECHO OFF"]
    for command in commands:
        steps += [stamp, "C:\\BENCH.EXE K", stamp, stamp, "C:\\BENCH.EXE K", command, stamp]
    r = run(steps, files, cycles="fixed 3000", programs=["BENCH.EXE"], timeout=900, **BIG_DISK)
    t = times(r.c_files["T.TXT"].decode())
    if len(t) != 4 * len(cases):
        sys.exit(f"expected {4 * len(cases)} clock readings, got {len(t)}")
    out = {}
    for i, case in enumerate(cases):
        bare, timed = t[4 * i + 1] - t[4 * i], t[4 * i + 3] - t[4 * i + 2]
        said = r.c_files.get(f"K{i}.TXT", b"").decode("cp437").replace("\r\n", "\n")
        out[case] = None if NO_MEMORY in said else (timed - bare) * 1000
    return out


def menus_shown(folders):
    """Whether KELVO shows the menu and the argument prompt for each folder
    (name: its files), in one run: Ctrl+A and Enter start the first
    program (an empty file, which fails to start), so the run ends with
    code 0 and prints no error."""
    files = [f for listing in folders.values() for f in listing]
    steps = [Command(f"C:\\KELVO.EXE D:\\{name}\\", stdin=b"\x01\r") for name in folders]
    outputs = run(steps, files, timeout=900, **BIG_DISK).outputs
    return [o.code == 0 and NO_MEMORY not in o.stdout for o in outputs]


def capacity():
    """The largest directory of programs that shows its menu: the figure
    that the heap and the free memory of DOS give (BENCH A), checked at it
    and one more in one DOSBox run; should that miss, searched from there
    by doubling and bisection, a run a step."""
    probe = run([Command("C:\\BENCH.EXE A")], programs=["BENCH.EXE"]).stdout
    guess = predicted_capacity(probe)
    at, above = menus_shown({"MANY": many_programs("MANY", guess),
                             "MORE": many_programs("MORE", guess + 1)})
    if at and not above:
        return guess

    def shown(n):
        return menus_shown({"MANY": many_programs("MANY", n)})[0]
    fits, fails = (guess + 1, 2 * guess + 2) if above else (0, guess)
    while shown(fails):
        fits, fails = fails, fails * 2
    while fails - fits > 1:
        middle = (fits + fails) // 2
        if shown(middle):
            fits = middle
        else:
            fails = middle
    return fits


def among_others(programs):
    """Whether programs show their menu among 20,000 other files, shuffled in."""
    return menus_shown({"MIXED": many_programs("MIXED", programs, OTHERS)})[0]


def memory_held():
    """[(kind, how, path, tail length, environment, upper, bytes)]: what a
    probe gets less started from the menu, or by XV.EXE, than started
    directly; for a batch file, what the probe it runs gets less when the
    menu runs it than when the command interpreter runs it at the prompt.
    Each start is made four times: with a 900-byte environment more or
    not, with upper memory or not."""
    files, starts, c_files = [], [], {}
    for letter, kind in (("b", "COM"), ("c", "EXE")):
        probe = built(os.path.join("progs", f"P{kind}.{kind}"))
        short, longest = f"D:\\SHORT\\GO.{kind}", f"D:{DEEP_DIR}ABCDEFGH.{kind}"
        files += [DosFile(short[3:].replace("\\", "/"), probe),
                  DosFile(longest[3:].replace("\\", "/"), probe)]
        starts += [(kind, "menu", short, "", short,
                    Command("C:\\KELVO.EXE D:\\SHORT\\", stdin=letter.encode())),
                   (kind, "menu", longest, " " + LONG_ARGS, f"{longest} {LONG_ARGS}",
                    Command(f"C:\\KELVO.EXE D:{DEEP_DIR}",
                            stdin=ctrl(letter) + LONG_ARGS.encode() + b"\r"))]
    short, longest = "D:\\SHORT\\GO.COM", f"D:{DEEP_DIR}ABCDEFGH.COM"
    for path, n in [(short, 1), (short, 47), (short, 48), (short, 125), (longest, 0),
                    (longest, 125)]:
        request = f"R{len(c_files)}.TXT"
        c_files[request] = f"{path}\r\n{words(n)}\r\n".encode()
        starts.append(("COM", "execv", path, " " + words(n) if n else "",
                       f"{path} {words(n)}", f"C:\\XV.EXE C:\\{request}"))
    batch = b"@D:\\SHORT\\GO.EXE\r\n"
    short, longest = "D:\\SHORT\\GO.BAT", f"D:{DEEP_DIR}ABCDEFGH.BAT"
    files += [DosFile(short[3:].replace("\\", "/"), batch),
              DosFile(longest[3:].replace("\\", "/"), batch)]
    starts += [("BAT", "menu", short, "", f"{COMSPEC} /C {short}",
                Command("C:\\KELVO.EXE D:\\SHORT\\", stdin=b"a")),
               ("BAT", "menu", longest, " " + LONG_ARGS, f"{COMSPEC} /C {longest} {LONG_ARGS}",
                Command(f"C:\\KELVO.EXE D:{DEEP_DIR}",
                        stdin=ctrl("a") + LONG_ARGS.encode() + b"\r"))]
    held = []
    # one run each: DOSBox's autoexec holds 4 KB
    for env, upper in [(env, upper) for upper in (False, True) for env in ([], BIG_ENV)]:
        steps = list(env)
        for i, start in enumerate(starts):
            steps += [f"SET PROBE=C:\\D{i}.TXT", start[4], f"SET PROBE=C:\\S{i}.TXT", start[5]]
        left = run(steps, files, programs=["XV.EXE"], c_files=c_files, upper=upper).c_files

        def fields(name):
            record = left.get(name, b"")
            return dict(line.split(b"=", 1) for line in record.split(b"\r\n") if b"=" in line)
        for i, (kind, how, path, tail, _, _) in enumerate(starts):
            started = fields(f"S{i}.TXT")
            if kind != "BAT" and started.get(b"TAIL", b"").decode() != tail:
                sys.exit(f"the probe started by {how} from {path} did not get its tail")
            direct = int(fields(f"D{i}.TXT").get(b"MEM", b"-1"))
            held.append((kind, how, path, len(tail), sum(len(e) - 3 for e in env), upper,
                         direct - int(started.get(b"MEM", b"-1"))))
    return held


def held_across_headers():
    """[(header, bytes held, the arena whole)]: each header's EXE in a pair
    of sessions of its own, so that a start that breaks the arena spoils
    no other; bytes held None where a session did not end."""
    cases = arenas.header_cases(arenas.largest_free(run))
    results = arenas.run_pairs(run, {case.what: [case] for case in cases}, timeout=20)
    rows = []
    for case in cases:
        prompt, menu = results[case.what]
        if prompt.error or menu.error:
            rows.append((case.what, None, False))
            continue
        p, m = prompt.outcomes[0], menu.outcomes[0]
        rows.append((case.what, arenas.held(p, m), bool(m.walk and m.walk.whole)))
    return rows


def print_times():
    t = times_to_menu()

    def ms(case):
        return "no menu" if t[case] is None else f"{t[case]:.1f}"
    print("time to the waiting menu at cycles=fixed 3000, in emulated ms:")
    print("  programs   name order   random order   random / name")
    for n in SIZES:
        name, rand = t[(n, "name")], t[(n, "random")]
        ratio = f"{rand / name:.2f}" if name and rand else ""
        print(f"  {n:8}   {ms((n, 'name')):>10}   {ms((n, 'random')):>12}   {ratio:>13}")
    print(f"  (the bare search of the 1400 by a DOS program, BENCH F: "
          f"{t[('search', 1400)]:.1f} ms)")


def main():
    for name in ("KELVO.EXE", "BENCH.EXE", "XV.EXE", os.path.join("progs", "PCOM.COM")):
        if not os.path.exists(os.path.join(BUILD, name)):
            sys.exit(f"{name} is not built: run tools/build")
    print(f"KELVO.EXE: {os.path.getsize(KELVO_EXE)} bytes")
    print_times()
    if sys.argv[1:] == ["times"]:
        return
    held = memory_held()
    print("memory held while a started program runs (a batch file's: against the "
          "interpreter run at the prompt):")
    for kinds in (("COM", "EXE"), ("BAT",)):
        print(f"  {' and '.join(kinds)}: {max(h for k, *_, h in held if k in kinds)} bytes at most")
    for kind, how, path, tail, env, upper, h in held:
        print(f"  {h:5} bytes, {kind} started by {how:5} with path and tail of {len(path):2} + "
              f"{tail:3} characters, {env:3} bytes more environment"
              f"{', upper memory' if upper else ''}")
    print("memory held across EXE headers (the next program's block after the EXE at the "
          "prompt, less after it from the menu):")
    for what, h, whole in held_across_headers():
        said = "the session did not end" if h is None else f"{h:6} bytes"
        print(f"  {said}, {what}{'' if whole else ', the arena broken'}")
    pathstarts.report([o for part in pathstarts.parts()
                       for o in pathstarts.run_cases(run, part).outcomes], "DOSBox")
    pathstarts.report([o for part in pathstarts.parts()
                       for o in pathstarts.run_cases(run, part, True).outcomes],
                      "DOSBox, a resident program loaded first")
    most = capacity()
    print(f"capacity: {most} programs show their menu, {most + 1} do not")
    print(f"  {most} programs among {OTHERS} other files: "
          f"{'menu' if among_others(most) else 'no menu'}")
    print(f"  100 programs among {OTHERS} other files: "
          f"{'menu' if among_others(100) else 'no menu'}")


if __name__ == "__main__":
    main()
