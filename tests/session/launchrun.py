"""What the scenes of the program start share on either machine: the
probe programs, what they record, and one session of many starts in a
row.

The start recorders (PCOM.COM, PEXE.EXE, tests/progs/startrec.cpp) record the
command tail, the word count, their FCBs, their memory block, the free
memory below it, the largest block left, the files open, their own path
and the variable KTEST; ARGS.BAT records its %0 to %9.
"""
import itertools
import os
from dataclasses import dataclass, field

import mz
from session import Command, OnScreen, built

HERE = os.path.dirname(os.path.abspath(__file__))


TWENTY = " ".join("abcdefghijklmnopqrst")
# text that any argument prompt takes: typed, the tail a probe records, its words
ANSWERS = [
    ("  a  b   c  ", " a b c", "3"),
    ("", "", "0"),
    (TWENTY, " " + TWENTY, "20"),
]


def prog(name):
    """A test program of the build's progs folder."""
    return built(os.path.join("progs", name))


def args_bat():
    with open(os.path.join(HERE, "..", "progs", "ARGS.BAT"), "rb") as f:
        return f.read()


# 63 characters of directory: with "D:" and a name, the longest path DOS
# takes, 79 characters
DEEP_DIR = "\\ABCDEFGH.IJK\\LMNOPQRS.TUV\\WXYZABCD.EFG\\HIJKLMNO.PQR\\STUVWXYZ.AB\\"


def words(n):
    """n characters of words, one space between two: the tail of n + 1
    that execv makes of them."""
    return ("abcdefghi " * 13)[:n - 1] + "z" if n else ""


def needs_memory(exe, paragraphs):
    """The EXE with its header's minimum extra memory set."""
    return mz.with_words(exe, min_alloc=paragraphs)


def loaded_high(code):
    """A tiny EXE that asks for no memory beyond its image, which DOS
    therefore loads at the top of its block, its stack in the image; it
    ends with code."""
    image = bytes([0xB8, code, 0x4C, 0xCD, 0x21]).ljust(256, b"\0")   # mov ax, 4Cxxh; int 21h
    head = mz.header(32 + len(image), header_paras=2, sp=len(image))
    return head.ljust(32, b"\0") + image


def broken_header(exe):
    """The EXE with a header that claims to run past the end of the file."""
    return mz.with_words(exe, header_paras=0x400)


@dataclass
class Start:
    """A command of the session whose outcome is recorded, run after the
    SET lines of env (which stay set for the commands after it); files go
    to C:\\ first.  With on_screen its standard output stays on the screen
    (session.OnScreen); after are lines run before its record is kept (on
    FreeDOS, C:\\HOLD.COM to hold the screen it leaves)."""
    command: str
    env: dict = field(default_factory=dict)
    files: dict = field(default_factory=dict)
    on_screen: bool = False
    after: tuple = ()


@dataclass
class Outcome:
    code: int
    stdout: str
    probes: list                # one dict per start of a probe
    bat: str                    # what ARGS.BAT recorded, or None


def check_probe(test, out, **fields):
    """Asserts that out started one probe and that it recorded fields."""
    test.assertEqual(len(out.probes), 1, out.stdout)
    test.assertEqual({k: out.probes[0].get(k) for k in fields}, fields)


def report_memory(test, what, direct, launched, how, most=0, least=0):
    """Prints and checks the memory block of each outcome's probe, direct
    started directly and launched started how: the launcher keeps at
    least least and at most most bytes of it."""
    direct, launched = (int(out.probes[0]["MEM"]) for out in (direct, launched))
    print(f"memory block of {what}: {direct} bytes started directly, "
          f"{launched} started {how}, difference {direct - launched}")
    with test.subTest(what):
        test.assertGreaterEqual(direct - launched, least)
        test.assertLessEqual(direct - launched, most)


def parse_probes(data):
    records = []
    for block in (data or b"").split(b"END\r\n"):
        fields = {}
        for line in block.split(b"\r\n"):
            if b"=" in line:
                key, value = line.split(b"=", 1)
                fields[key.decode()] = value.decode("cp437")
        if fields:
            records.append(fields)
    return records


def _start_lines(step, n, drive):
    """The lines of the n-th Start: its probe file, its SET lines, the
    command and the lines after it, and ARGS.BAT's record kept as Bn.TXT."""
    kind = OnScreen if step.on_screen else Command
    return ([f"SET PROBE=C:\\P{n}.TXT"] + [f"SET {k}={v}" for k, v in step.env.items()] +
            [kind(step.command)] + list(step.after) +
            ["C:", f"IF EXIST BAT.TXT REN BAT.TXT B{n}.TXT", drive])


def session(files, steps, cwd="D:\\", c_files=None, run=None, **options):
    """One session over a fresh image of files, with KTEST=hi set and
    echo off, so that nothing but the programs writes on the screen.

    steps are Starts and plain lines of the session, run in cwd.  Each
    Start gets its own probe file (PROBE=C:\\Pn.TXT), standard output and
    exit code.  run is a machine's (qemurun.run; dosrun.run unless given),
    and c_files and the other options are its.  Returns an Outcome per
    Start and the Session.
    """
    if run is None:
        from dosrun import run      # most start scenes play in DOSBox
    c_files = dict(c_files or {})
    lines = ["@ECHO OFF", "SET KTEST=hi"]
    number = itertools.count(1)
    for step in steps:
        if isinstance(step, str):
            lines.append(step)
        else:
            lines += _start_lines(step, next(number), cwd[:2])
            c_files.update(step.files)
    whole = run(lines, files, cwd, c_files=c_files, **options)
    outcomes = []
    for i, out in enumerate(whole.outputs, 1):
        probes = parse_probes(whole.c_files.get(f"P{i}.TXT"))
        bat = whole.c_files.get(f"B{i}.TXT")
        outcomes.append(Outcome(out.code, out.stdout, probes,
                                bat.decode("cp437") if bat is not None else None))
    return outcomes, whole
