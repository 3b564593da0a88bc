r"""Runs DOS programs of the build in headless DOSBox: one session, one
DOSBox run, for every end-to-end test; the DOSBox back end of the session
library (session.py), whose Commands, DosFiles and Sessions it takes and
gives.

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

What a step, a DosFile, C: and the Session are is session.py's.  Here
D: is a fresh FAT image (fat.make_image: laid out as mkfs.fat lays out a
floppy of kilobytes, with clusters of cluster_sectors, FAT12 or FAT16 as
fat says or else by the size) holding files in the order given, so that
DOS shows a directory order of the test's choosing and its hidden and
system files; C: is a host folder.  The steps run in the current
directory cwd after the mounts; the autoexec echoes its lines unless a
step says @ECHO OFF.  With events (even empty ones) the screen driver
HARNESS.COM is installed before the steps and plays them, as harness
tells, to whatever program reads the keyboard or the mouse; mouse=False
leaves no mouse driver; end_key answers key reads past the script.
cycles is DOSBox's speed ("fixed 3000" for benchmarks), machine its type
of machine (svga_s3, the default; ega, hercules, cga), cputype its
processor (auto, 386...).  upper=True gives 128 KB of upper memory, one
block at D000h, for LH (no EMS, whose page frame takes half of it).
With events the Session also holds the driver's snapshots, waits and
final.  A session that outlasts timeout seconds, or whose driver did not
start or lost snapshots, raises HarnessError with the last screen seen.

run_program and run_kelvo run one Command between the lines before and
after.  stuff(answers) is the line that types answers ahead into the
BIOS keyboard buffer, for programs that read no standard input.  built,
make_image and image_files read the build, write and read images.
"""
import os
import shutil
import subprocess
import tempfile

from fat import make_image
from harness import ESC, HarnessError, make_script, parse_snapshots
from session import (BUILD, KELVO_EXE, Command, DosFile, Output, Session, built, c_drive,
                     image_files, one_program_runs, read_outputs, save_pictures, step_lines, stuff)

__all__ = ["BUILD", "KELVO_EXE", "Command", "DosFile", "Output", "Session", "built",
           "errorlevel_batch", "image_files", "make_image", "run", "run_kelvo", "run_program",
           "stuff"]

HARNESS_COM = os.path.join(BUILD, "HARNESS.COM")
DOSBOX_TIMEOUT = 60
DRIVER = "C:\\HARNESS.COM C:\\SCRIPT.BIN C:\\SNAPS.BIN > C:\\DRV.TXT"


def errorlevel_batch():
    """RC.BAT: adds a line "RC n" with the ERRORLEVEL it finds to C:\\RCS.TXT."""
    lines = ["@ECHO OFF"]
    lines += [f"IF ERRORLEVEL {n} GOTO L{n}" for n in range(255, 0, -1)]
    lines += ["ECHO RC 0 >> C:\\RCS.TXT", "GOTO END"]
    for n in range(255, 0, -1):
        lines += [f":L{n}", f"ECHO RC {n} >> C:\\RCS.TXT", "GOTO END"]
    lines += [":END"]
    return "\r\n".join(lines) + "\r\n"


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
    the 128 KB upper block.  False
    when it had to be stopped after timeout seconds."""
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


def _c_drive(programs, c_files, events, mouse, end_key):
    """The files that C: starts with, by name."""
    own = {"RC.BAT": errorlevel_batch().encode()}
    if events is not None:
        own["HARNESS.COM"] = built(HARNESS_COM)
        own["SCRIPT.BIN"] = make_script(events, mouse, end_key)
    return c_drive(own, programs, c_files)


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
        save_pictures(session.snapshots, steps)
    _check(session, finished, driver)
    return session


run_program, run_kelvo = one_program_runs(run)
