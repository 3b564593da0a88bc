r"""What a session is made of on either machine: the files put on its
disks, its steps, what it leaves; dosrun runs one in DOSBox, qemurun on
FreeDOS under QEMU, dosboxxrun in DOSBox-X, and each gives a Session.

    from session import Command, DosFile

    steps = ["SET X=1", Command("C:\\KELVO.EXE", stdin=b"\x1b"), "COPY D:\\A C:\\B"]
    r = dosrun.run(steps, [DosFile("A", b"text")])      # or qemurun.run
    r.outputs[0].code, r.outputs[0].stdout, r.c_files["B"], r.d_files["A"]

A step is a str, a line of the session's batch as it stands, or a
Command, a line whose standard output (and, given stdin, standard input)
goes to a file of C: and whose exit code is kept: the n-th Command's
input is C:\In.TXT, its output C:\On.TXT, and a line of the machine's
own after it appends "RC code" to C:\RCS.TXT.  C: holds KELVO.EXE, what
the machine needs, programs (paths, or names of files in the build
folder, under their own names) and c_files (name: bytes), which may
replace any of them.  With KELVO_PICTURES set to a folder, the screens a
session took are left there as PNGs.
"""
import os
import re
import subprocess
import tempfile
from dataclasses import dataclass, field
from functools import cached_property

BUILD = os.environ.get("KELVO_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
KELVO_EXE = os.environ.get("KELVO_EXE", os.path.join(BUILD, "KELVO.EXE"))
# The FreeDOS machine's files: its kernel and shell, and the programs
# nobody here wrote that the scenes of both machines run (CTMOUSE.EXE).
MACHINE = os.path.join(os.path.dirname(__file__), "..", "freedos", "machine")


def machine_file(name):
    with open(os.path.join(MACHINE, name), "rb") as f:
        return f.read()


@dataclass
class DosFile:
    """A file to put on an image: path below its root, content, attributes."""
    name: str
    data: bytes = b""
    attrib: str = ""          # letters of r, h, s, a
    date: str = "1992-08-17 10:00"


@dataclass
class Command:
    """A command line of the session whose output and exit code are kept;
    stdin, when given, is bytes fed to it as its standard input."""
    line: str
    stdin: bytes = None
    on_screen = False       # a class's choice: its output not redirected


@dataclass
class OnScreen(Command):
    """A Command whose standard output stays on the screen, so that its
    Output's stdout is empty: a batch file that FreeCOM runs for a program
    whose output goes to a file gets nothing from its own ECHO > file."""
    on_screen = True


@dataclass
class Output:
    """What a Command left: its standard output, CR LF turned into LF, the
    same as bytes, and its exit code (-1 when it did not end)."""
    stdout: str
    stdout_bytes: bytes
    code: int


def built(name):
    """The bytes of a file of the build, by its path below the build folder."""
    with open(os.path.join(BUILD, name), "rb") as f:
        return f.read()


def image_files(image):
    """Every file of an image (mtools' name: "disk.img@@32256" for a
    partition), by its path below the root: its content."""
    listing = subprocess.run(["mdir", "-/", "-b", "-a", "-i", image, "::"], check=True,
                             capture_output=True, text=True).stdout.split()
    return {n[3:]: subprocess.run(["mcopy", "-n", "-i", image, n, "-"], check=True,
                                  capture_output=True).stdout
            for n in listing if not n.endswith("/")}


@dataclass
class Session:
    """What one session left: an Output per Command, and stdout,
    stdout_bytes and code of the last; c_files, what C:\\ holds afterwards;
    d_files, the files of the disk of files afterwards, by path; the
    screens taken, and of them the waits and the last."""
    outputs: list               # an Output per Command, in order
    c_files: dict               # name: bytes, every file of C:\\ afterwards
    image: bytes                # the disk of files as the session left it
    snapshots: list = field(default_factory=list)
    offset: int = 0             # where its FAT volume starts in image: a partition's offset

    @property
    def stdout(self):
        return self.outputs[-1].stdout

    @property
    def stdout_bytes(self):
        return self.outputs[-1].stdout_bytes

    @property
    def code(self):
        return self.outputs[-1].code

    @cached_property
    def d_files(self):
        """Every file of the disk of files afterwards, by its path below the root."""
        with tempfile.TemporaryDirectory() as d:
            image = os.path.join(d, "disk.img")
            with open(image, "wb") as f:
                f.write(self.image)
            return image_files(f"{image}@@{self.offset}" if self.offset else image)

    @property
    def waits(self):
        """The wait snapshots: waits[k] is the screen after k steps."""
        return [s for s in self.snapshots if s.reason == "wait"]

    @property
    def final(self):
        """The last snapshot: the exit screen when the program ended."""
        return self.snapshots[-1]


def c_drive(machine_files, programs, c_files):
    """The files that C: starts with, by name: the machine's own, KELVO.EXE,
    programs of the build, then c_files over them."""
    put = dict(machine_files)
    put["KELVO.EXE"] = built(KELVO_EXE)
    for program in programs:
        put[os.path.basename(program).upper()] = built(program)
    put.update(c_files or {})
    return put


def step_lines(steps, put, record_code):
    """The batch lines of steps and how many Commands they hold: a str as
    it stands; the n-th Command with its standard input, if any, from
    C:\\In.TXT (into put), its standard output into C:\\On.TXT unless it
    is on_screen, then record_code, the line (or list of lines) that
    keeps its exit code."""
    record = [record_code] if isinstance(record_code, str) else list(record_code)
    lines, count = [], 0
    for step in steps:
        if isinstance(step, str):
            lines.append(step)
            continue
        count += 1
        line = step.line
        if step.stdin is not None:
            put[f"I{count}.TXT"] = step.stdin
            line += f" < C:\\I{count}.TXT"
        if not step.on_screen:
            line += f" > C:\\O{count}.TXT"
        lines += [line] + record
    return lines, count


def read_outputs(left, count):
    """An Output for each of count Commands, from the files left on C:."""
    codes = (left.get("RCS.TXT") or b"").split()[1::2]
    outputs = []
    for i in range(1, count + 1):
        out = left.get(f"O{i}.TXT") or b""
        code = int(codes[i - 1]) if i <= len(codes) else -1
        outputs.append(Output(out.decode("cp437").replace("\r\n", "\n"), out, code))
    return outputs


_pictures = 0


def save_pictures(snapshots, steps, machine=""):
    """With KELVO_PICTURES set, each of a session's snapshots as a PNG
    there, named for the machine, this process, the session, its last
    Command and the snapshot."""
    global _pictures
    folder = os.environ.get("KELVO_PICTURES")
    if not folder or not snapshots:
        return
    _pictures += 1
    lines = [s.line for s in steps if isinstance(s, Command)] or ["session"]
    tag = re.sub(r"[^A-Za-z0-9]+", "_", lines[-1]).strip("_")
    os.makedirs(folder, exist_ok=True)
    for s in snapshots:
        s.png(os.path.join(folder, f"{machine}{os.getpid()}-{_pictures:03d}-{tag}-"
                                   f"{s.seq:03d}-{s.reason}.png"))


def stuff(answers):
    """The line that types the answers, each with Enter, and a closing key
    into the BIOS keyboard buffer; STUFFKEY.EXE must be among programs."""
    text = "".join(a + "\r" for a in answers) + " "
    assert len(text) <= 15, "the BIOS buffer holds 15 keys"
    return "C:\\STUFFKEY.EXE " + " ".join(f"{ord(c):02X}" for c in text)


def one_program_runs(run):
    """run_program and run_kelvo over a machine's run(steps, files, ...)."""
    def run_program(program, args="", files=(), before=(), after=(), stdin=None, **options):
        """A program of the build (a path, or a name in the build folder)
        put on C: and run once with args, between the lines before and
        after; the other options are run's."""
        name = os.path.basename(program).upper()
        programs = [program] + list(options.pop("programs", ()))
        steps = list(before) + [Command(f"C:\\{name} {args}", stdin)] + list(after)
        return run(steps, files, programs=programs, **options)

    def run_kelvo(args="", files=(), before=(), after=(), stdin=None, **options):
        """C:\\KELVO.EXE run once with args, as run_program runs a program."""
        steps = list(before) + [Command(f"C:\\KELVO.EXE {args}", stdin)] + list(after)
        return run(steps, files, **options)
    return run_program, run_kelvo
