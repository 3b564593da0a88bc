r"""Runs DOS programs of the build in headless DOSBox: one session, one
DOSBox run, for every end-to-end test.

    from dosrun import Command, DosFile, run, run_kelvo, run_program
    from harness import ESC, PGDN, Press

    r = run_kelvo("/h", [DosFile("GO.EXE", b"MZ")])
    r.stdout, r.stdout_bytes, r.code      # standard output, CR LF as LF; exit code

    r = run_kelvo("D:\\SUB\\", files, events=["b", PGDN, Press("left", 30, 5), ESC])
    r.waits[0].text(20, 1, 62, 22)        # the screen before the first event
    r.final, r.snapshots                  # see harness

    r = run(["SET X=1", Command("C:\\KELVO.EXE", stdin=b"\x1b"), "COPY D:\\A C:\\B",
             Command("C:\\BENCH.EXE T")], files, kilobytes=160, programs=["BENCH.EXE"])
    r.outputs[0].code, r.c_files["B"], r.d_files["A"]

The disk.  D: is a fresh FAT image (mkfs.fat, of kilobytes, with clusters
of cluster_sectors, FAT12 or FAT16 as fat says or else as mkfs.fat chooses
by the size) holding files, DosFiles, written in the order given, so that
DOS shows a directory order of the test's choosing and its hidden and
system files.  C: is a host folder holding KELVO.EXE, programs (paths,
or names of files in the build folder, under their own names) and c_files
(name: bytes), which may replace either.

The session.  steps run in the current directory cwd after the mounts:
a str is an autoexec line as it stands, a Command is a command line whose
standard output (and, given stdin, standard input) goes to a file of C:
and whose exit code is kept.  The autoexec echoes its lines unless a step
says @ECHO OFF.  With events (even empty ones) the screen driver
HARNESS.COM is installed before the steps and plays them, as harness
tells, to whatever program reads the keyboard or the mouse; mouse=False
leaves no mouse driver; end_key answers key reads past the script.
cycles is DOSBox's speed ("fixed 3000" for benchmarks), machine its type
of machine (svga_s3, the default; ega, hercules, cga), cputype its
processor (auto, 386...).  upper=True gives 128 KB of upper memory, one
block at D000h, for LH (no EMS, whose page frame takes half of it).

The result, a Session: an Output (stdout, stdout_bytes, code) for each
Command, and stdout, stdout_bytes and code of the last; c_files, what C:
holds afterwards; d_files, the files of D: afterwards, by path; and with
events the driver's snapshots, waits and final.  A session that outlasts
timeout seconds, or whose driver did not start or lost snapshots, raises
HarnessError with the last screen seen.  With KELVO_PICTURES set to a
folder, every session under the driver leaves a PNG of each snapshot there.

run_program and run_kelvo run one Command between the lines before and
after.  stuff(answers) is the line that types answers ahead into the
BIOS keyboard buffer, for programs that read no standard input.  built,
make_image, put_files and image_files read the build, write and read images.
"""
import os
import re
import shutil
import subprocess
import tempfile
import time
from dataclasses import dataclass, field
from functools import cached_property

from harness import ESC, HarnessError, make_script, parse_snapshots

BUILD = os.environ.get("KELVO_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "..", "build"))
KELVO_EXE = os.environ.get("KELVO_EXE", os.path.join(BUILD, "KELVO.EXE"))
HARNESS_COM = os.path.join(BUILD, "HARNESS.COM")
DOSBOX_TIMEOUT = 60
# mkfs.fat lives in /usr/sbin, which a plain user's PATH may lack.
MKFS_FAT = shutil.which("mkfs.fat") or "/usr/sbin/mkfs.fat"

ATTRIBUTES = {"r": "+r", "h": "+h", "s": "+s", "a": "+a"}
DRIVER = "C:\\HARNESS.COM C:\\SCRIPT.BIN C:\\SNAPS.BIN > C:\\DRV.TXT"


@dataclass
class DosFile:
    """A file to put on the image: path below its root, content, attributes."""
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


def _stage(stage, n, f):
    """The host file, named as on the image, that mcopy copies for f."""
    folder = os.path.join(stage, str(n))
    os.mkdir(folder)
    local = os.path.join(folder, f.name.replace("\\", "/").split("/")[-1])
    with open(local, "wb") as out:
        out.write(f.data)
    stamp = time.mktime(time.strptime(f.date, "%Y-%m-%d %H:%M"))
    os.utime(local, (stamp, stamp))
    return local


def _copy(image, folder, attrib, staged):
    """Copies the staged files, in order, into folder of the image."""
    if not staged:
        return
    target = "::/" + folder + ("/" if folder else "")
    subprocess.run(["mcopy", "-m", "-i", image] + staged + [target], check=True)
    flags = [ATTRIBUTES[c] for c in attrib]
    if flags:
        names = [target + os.path.basename(local) for local in staged]
        subprocess.run(["mattrib", "-i", image] + flags + names, check=True)


def make_image(path, files, kilobytes=1440, cluster_sectors=None, fat=None):
    """A fresh FAT image holding files in the order given; fat (12 or 16)
    chooses the FAT's width, mkfs.fat by the size without it."""
    cluster = ["-s", str(cluster_sectors)] if cluster_sectors else []
    cluster += ["-F", str(fat)] if fat else []
    subprocess.run([MKFS_FAT] + cluster + ["-C", path, str(kilobytes)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    put_files(path, files)


def put_files(image, files):
    """Writes files onto a FAT image (mtools' image name, so "disk.img@@32256"
    for a partition) in the order given.

    Each run of files with one folder and one set of attributes is one
    mcopy, so that a directory of a thousand programs takes a moment."""
    stage = tempfile.mkdtemp(prefix="kelvo-stage-")
    try:
        made, staged, run_of = set(), [], ("", "")
        for n, f in enumerate(files):
            parts = f.name.replace("\\", "/").split("/")
            here = ("/".join(parts[:-1]), f.attrib)
            if here != run_of:
                _copy(image, *run_of, staged)
                staged, run_of = [], here
            for i in range(1, len(parts)):
                d = "/".join(parts[:i])
                if d not in made:
                    subprocess.run(["mmd", "-i", image, "::/" + d], check=True)
                    made.add(d)
            staged.append(_stage(stage, n, f))
        _copy(image, *run_of, staged)
    finally:
        shutil.rmtree(stage)


def image_files(image):
    """Every file of an image, by its path below the root: its content."""
    listing = subprocess.run(["mdir", "-/", "-b", "-a", "-i", image, "::"], check=True,
                             capture_output=True, text=True).stdout.split()
    return {n[3:]: subprocess.run(["mcopy", "-n", "-i", image, n, "-"], check=True,
                                  capture_output=True).stdout
            for n in listing if not n.endswith("/")}


def errorlevel_batch():
    """RC.BAT: adds a line "RC n" with the ERRORLEVEL it finds to C:\\RCS.TXT."""
    lines = ["@ECHO OFF"]
    lines += [f"IF ERRORLEVEL {n} GOTO L{n}" for n in range(255, 0, -1)]
    lines += ["ECHO RC 0 >> C:\\RCS.TXT", "GOTO END"]
    for n in range(255, 0, -1):
        lines += [f":L{n}", f"ECHO RC {n} >> C:\\RCS.TXT", "GOTO END"]
    lines += [":END"]
    return "\r\n".join(lines) + "\r\n"


def stuff(answers):
    """The line that types the answers, each with Enter, and a closing key
    into the BIOS keyboard buffer; STUFFKEY.EXE must be among programs."""
    text = "".join(a + "\r" for a in answers) + " "
    assert len(text) <= 15, "the BIOS buffer holds 15 keys"
    return "C:\\STUFFKEY.EXE " + " ".join(f"{ord(c):02X}" for c in text)


CONF = """[sdl]
output=surface
[dosbox]
machine={machine}
memsize=16
[cpu]
core=normal
cputype={cputype}
cycles={cycles}
[mixer]
nosound=true
[speaker]
pcspeaker=false
[sblaster]
sbtype=none
[gus]
gus=false
[midi]
mpu401=none
[serial]
serial1=disabled
serial2=disabled
{dos}[autoexec]
"""
UPPER_MEMORY = "[dos]\nems=false\numb=true\n"


def dosbox(folder, autoexec, cycles="max", timeout=DOSBOX_TIMEOUT, machine="svga_s3",
           cputype="auto", upper=False):
    """Runs DOSBox on a config of our own in folder; autoexec lines end
    with exit.  machine is DOSBox's type of machine (svga_s3, ega,
    hercules, cga), cputype its processor (auto, 386, 486_slow...), upper
    the 128 KB upper block.  False when it had to be stopped after timeout
    seconds."""
    conf = os.path.join(folder, "dosbox.conf")
    with open(conf, "w") as f:
        f.write(CONF.format(cycles=cycles, machine=machine, cputype=cputype,
                            dos=UPPER_MEMORY if upper else ""))
        f.write("\n".join(autoexec + ["exit"]) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    try:
        subprocess.run(["dosbox", "-conf", conf, "-noconsole"], env=env, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        return False
    return True


@dataclass
class Session:
    """What one session left; see the module's text."""
    outputs: list               # an Output per Command, in order
    c_files: dict               # name: bytes, every file of C:\\ afterwards
    image: bytes                # D: as the session left it
    snapshots: list = field(default_factory=list)
    offset: int = 0             # where D:'s FAT starts in image: a partition's offset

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
        """Every file of D:\\ afterwards, by its path below the root."""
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

    def save_pictures(self, folder, label="run"):
        os.makedirs(folder, exist_ok=True)
        for s in self.snapshots:
            s.png(os.path.join(folder, f"{label}-{s.seq:03d}-{s.reason}.png"))


def _c_drive(programs, c_files, events, mouse, end_key):
    """The files that C: starts with, by name."""
    put = {"KELVO.EXE": built(KELVO_EXE), "RC.BAT": errorlevel_batch().encode()}
    for program in programs:
        put[os.path.basename(program).upper()] = built(program)
    if events is not None:
        put["HARNESS.COM"] = built(HARNESS_COM)
        put["SCRIPT.BIN"] = make_script(events, mouse, end_key)
    put.update(c_files or {})
    return put


def _autoexec(steps, cwd, scratch, driver, put):
    """The autoexec lines: the mounts of the scratch folder's c and
    disk.img, the driver, then steps; a Command's standard input goes
    into put."""
    drive, path = cwd[:2], cwd[2:]
    lines = [f'mount c "{scratch}/c"', f'imgmount d "{scratch}/disk.img" -t floppy',
             drive, f"cd {path or chr(92)}"]
    if driver:
        lines.append(DRIVER)
    more, count = step_lines(steps, put, "CALL C:\\RC.BAT")
    return lines + more, count


def step_lines(steps, put, record_code):
    """The batch lines of steps and how many Commands they hold: a str as
    it stands; the n-th Command with its standard input, if any, from
    C:\\In.TXT (into put), its standard output into C:\\On.TXT unless it
    is on_screen, then record_code, the line that keeps its exit code."""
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
        lines += [line, record_code]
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


def _save_pictures(session, steps):
    global _pictures
    folder = os.environ.get("KELVO_PICTURES")
    if not folder:
        return
    _pictures += 1
    lines = [s.line for s in steps if isinstance(s, Command)] or ["session"]
    tag = re.sub(r"[^A-Za-z0-9]+", "_", lines[-1]).strip("_")
    session.save_pictures(folder, f"{os.getpid()}-{_pictures:03d}-{tag}")


def _left(folder):
    """Every file of folder: its content."""
    left = {}
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                left[name] = f.read()
    return left


def _check(session, finished, driver):
    if driver and not session.c_files.get("SNAPS.BIN"):
        text = (session.c_files.get("DRV.TXT") or b"").decode("cp437").strip()
        raise HarnessError(f"the driver did not start: {text or 'no output'}")
    snaps = session.snapshots
    last = f"\nlast screen: {snaps[-1]}" if snaps else ""
    if not finished:
        raise HarnessError(f"DOSBox did not end in time{last}")
    if any(s.lost for s in snaps) or [s.seq for s in snaps] != list(range(len(snaps))):
        raise HarnessError(f"the driver lost snapshots{last}")


def run(steps, files=(), cwd="D:\\", kilobytes=1440, cluster_sectors=None, fat=None, programs=(),
        c_files=None, events=None, mouse=True, end_key=ESC, cycles="max",
        timeout=DOSBOX_TIMEOUT, machine="svga_s3", cputype="auto", upper=False):
    """Runs steps in one DOSBox session and returns its Session; the
    module's text tells the rest."""
    driver = events is not None
    scratch = tempfile.mkdtemp(prefix="kelvo-dos-")
    try:
        folder = os.path.join(scratch, "c")
        os.mkdir(folder)
        make_image(os.path.join(scratch, "disk.img"), files, kilobytes, cluster_sectors, fat)
        put = _c_drive(programs, c_files, events, mouse, end_key)
        lines, count = _autoexec(steps, cwd, scratch, driver, put)
        for name, data in put.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
        finished = dosbox(scratch, lines, cycles, timeout, machine, cputype, upper)
        left = _left(folder)
        with open(os.path.join(scratch, "disk.img"), "rb") as f:
            image = f.read()
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    session = Session(read_outputs(left, count), left, image)
    if driver and left.get("SNAPS.BIN"):
        session.snapshots = parse_snapshots(left["SNAPS.BIN"])
        _save_pictures(session, steps)
    _check(session, finished, driver)
    return session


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


run_program, run_kelvo = one_program_runs(run)
