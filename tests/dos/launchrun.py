"""What the DOSBox tests of the program start share: the probe programs,
what they record, and one DOSBox run of many starts in a row.

The probes (PCOM.COM, PEXE.EXE, tests/dos/progs/probe.cpp) record the
command tail, the word count, their memory block, their own path and the
variable KTEST; ARGS.BAT records its %0 to %9.
"""
import os
import shutil
import struct
import tempfile
from dataclasses import dataclass, field

from dosrun import BUILD, dosbox, errorlevel_batch, make_image

PROGS = os.path.join(BUILD, "progs")
HERE = os.path.dirname(os.path.abspath(__file__))


def prog(name):
    with open(os.path.join(PROGS, name), "rb") as f:
        return f.read()


def args_bat():
    with open(os.path.join(HERE, "progs", "ARGS.BAT"), "rb") as f:
        return f.read()


def needs_memory(exe, paragraphs):
    """The EXE with its header's minimum extra memory set."""
    data = bytearray(exe)
    data[0x0A:0x0C] = struct.pack("<H", paragraphs)
    return bytes(data)


def broken_header(exe):
    """The EXE with a header that claims to run past the end of the file."""
    data = bytearray(exe)
    data[8:10] = struct.pack("<H", 0x400)
    return bytes(data)


@dataclass
class Start:
    """A command of the autoexec whose outcome is recorded, run after the
    SET lines of env (which stay set for the commands after it); files go
    to C:\\ first."""
    command: str
    env: dict = field(default_factory=dict)
    files: dict = field(default_factory=dict)


@dataclass
class Outcome:
    code: int
    stdout: str
    probes: list                # one dict per start of a probe
    bat: str                    # what ARGS.BAT recorded, or None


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


@dataclass
class Session:
    outcomes: list              # one Outcome per Start, in order
    fetched: dict               # name: the bytes the run left in C:\\, or None


def session(files, steps, cwd="D:\\", scratch_files=None, prelude=(), fetch=()):
    """One DOSBox run over a fresh image of files, with KTEST=hi set and
    echo off, so that nothing but the programs writes on the screen.

    prelude lines run first, in cwd; then steps, each a Start or a plain
    autoexec line.  Each Start gets its own probe file (PROBE=C:\\Pn.TXT),
    standard output and exit code.  fetch names files of C:\\ to return.
    """
    scratch = tempfile.mkdtemp(prefix="kelvo-launch-")
    try:
        image = os.path.join(scratch, "disk.img")
        make_image(image, files)
        for name, data in (scratch_files or {}).items():
            with open(os.path.join(scratch, name), "wb") as f:
                f.write(data)
        with open(os.path.join(scratch, "RC.BAT"), "w", newline="") as f:
            f.write(errorlevel_batch().replace("> C:\\RC.TXT", ">> C:\\RCS.TXT"))
        drive = cwd[:2]
        lines = ["@ECHO OFF", f"mount c \"{scratch}\"", f"imgmount d \"{image}\" -t floppy",
                 drive, f"cd {cwd[2:] or chr(92)}", "SET KTEST=hi"]
        lines += list(prelude)
        count = 0
        for step in steps:
            if isinstance(step, str):
                lines.append(step)
                continue
            count += 1
            for name, data in step.files.items():
                with open(os.path.join(scratch, name), "wb") as f:
                    f.write(data)
            lines.append(f"SET PROBE=C:\\P{count}.TXT")
            lines += [f"SET {k}={v}" for k, v in step.env.items()]
            lines += [f"{step.command} > C:\\O{count}.TXT", "CALL C:\\RC.BAT",
                      "C:", f"IF EXIST BAT.TXT REN BAT.TXT B{count}.TXT", drive]
        dosbox(scratch, lines)

        def read(name):
            path = os.path.join(scratch, name)
            if not os.path.exists(path):
                return None
            with open(path, "rb") as f:
                return f.read()

        codes = (read("RCS.TXT") or b"").split()[1::2]
        outcomes = []
        for i in range(1, count + 1):
            code = int(codes[i - 1]) if i <= len(codes) else -1
            out = (read(f"O{i}.TXT") or b"").decode("cp437").replace("\r\n", "\n")
            bat = read(f"B{i}.TXT")
            outcomes.append(Outcome(code, out, parse_probes(read(f"P{i}.TXT")),
                                    bat.decode("cp437") if bat is not None else None))
        return Session(outcomes, {name: read(name) for name in fetch})
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
