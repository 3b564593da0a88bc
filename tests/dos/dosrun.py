"""Runs the real KELVO.EXE in headless DOSBox.

The directory under test is a FAT floppy image made with mtools, attached
with imgmount as D:, so that DOS shows its real directory order and its
hidden and system files.  C: is a scratch folder of the host: it holds
KELVO.EXE, standard output and the exit code.
"""
import os
import shutil
import subprocess
import tempfile
import time
from dataclasses import dataclass, field

BUILD = os.environ.get("KELVO_BUILD", os.path.join(os.path.dirname(__file__), "..", "..", "build"))
KELVO_EXE = os.environ.get("KELVO_EXE", os.path.join(BUILD, "KELVO.EXE"))
DOSBOX_TIMEOUT = 60
# mkfs.fat lives in /usr/sbin, which a plain user's PATH may lack.
MKFS_FAT = shutil.which("mkfs.fat") or "/usr/sbin/mkfs.fat"

ATTRIBUTES = {"r": "+r", "h": "+h", "s": "+s", "a": "+a"}


@dataclass
class DosFile:
    """A file to put on the image: path below its root, content, attributes."""
    name: str
    data: bytes = b""
    attrib: str = ""          # letters of r, h, s, a
    date: str = "1992-08-17 10:00"


@dataclass
class Result:
    stdout: str
    code: int
    scratch: str
    image: str
    extra: dict = field(default_factory=dict)
    timed_out: bool = False

    def read(self, name):
        """A file the run left in the scratch folder (C:), or None."""
        path = os.path.join(self.scratch, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()


def make_image(path, files, kilobytes=1440, cluster_sectors=None):
    """A fresh FAT image holding files in the order given."""
    cluster = ["-s", str(cluster_sectors)] if cluster_sectors else []
    subprocess.run([MKFS_FAT] + cluster + ["-C", path, str(kilobytes)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    stage = tempfile.mkdtemp(prefix="kelvo-stage-")
    try:
        made = set()
        for f in files:
            parts = f.name.replace("\\", "/").split("/")
            for i in range(1, len(parts)):
                d = "/".join(parts[:i])
                if d not in made:
                    subprocess.run(["mmd", "-i", path, "::/" + d], check=True)
                    made.add(d)
            local = os.path.join(stage, "f")
            with open(local, "wb") as out:
                out.write(f.data)
            stamp = time.mktime(time.strptime(f.date, "%Y-%m-%d %H:%M"))
            os.utime(local, (stamp, stamp))
            target = "::/" + "/".join(parts)
            subprocess.run(["mcopy", "-m", "-i", path, local, target], check=True)
            flags = [ATTRIBUTES[c] for c in f.attrib]
            if flags:
                subprocess.run(["mattrib", "-i", path] + flags + [target], check=True)
    finally:
        shutil.rmtree(stage)


def errorlevel_batch():
    """RC.BAT: writes the ERRORLEVEL it finds to C:\\RC.TXT."""
    lines = ["@ECHO OFF"]
    lines += [f"IF ERRORLEVEL {n} GOTO L{n}" for n in range(255, 0, -1)]
    lines += ["ECHO RC 0 > C:\\RC.TXT", "GOTO END"]
    for n in range(255, 0, -1):
        lines += [f":L{n}", f"ECHO RC {n} > C:\\RC.TXT", "GOTO END"]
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
[autoexec]
"""


def dosbox(scratch, autoexec, cycles="max", timeout=DOSBOX_TIMEOUT, machine="svga_s3",
           cputype="auto"):
    """Runs DOSBox on a config of our own; autoexec lines end with exit.

    machine is DOSBox's type of machine (svga_s3, ega, hercules, cga),
    cputype its processor (auto, 386, 486_slow...).
    False when it had to be stopped after timeout seconds.
    """
    conf = os.path.join(scratch, "dosbox.conf")
    with open(conf, "w") as f:
        f.write(CONF.format(cycles=cycles, machine=machine, cputype=cputype))
        f.write("\n".join(autoexec + ["exit"]) + "\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    try:
        subprocess.run(["dosbox", "-conf", conf, "-noconsole"], env=env, cwd=scratch,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=timeout, check=False)
    except subprocess.TimeoutExpired:
        return False
    return True


def run_kelvo(args="", files=(), cwd="D:\\", before=(), after=(), exe=None,
              kilobytes=1440, cycles="max", keep=False, program="KELVO.EXE",
              scratch_files=None, timeout=DOSBOX_TIMEOUT, stdin=None,
              cluster_sectors=None, image=None, machine="svga_s3", cputype="auto"):
    """Runs KELVO.EXE with args in cwd on a fresh image of files, or on a
    copy of a ready image (a path) when image is given.

    exe is copied to C:\\ as program; scratch_files (name: bytes) go to
    C:\\ too; stdin, when given, is bytes fed to the program as its
    standard input; cluster_sectors sets the image's cluster size.
    Returns its standard output (CR LF turned into LF), its exit code and
    the scratch folder, which is removed unless keep is set.  A run that
    outlasts timeout seconds raises TimeoutError, unless keep is set: then
    the result says timed_out.  machine and cputype are DOSBox's.
    """
    scratch = tempfile.mkdtemp(prefix="kelvo-dos-")
    ready, image = image, os.path.join(scratch, "disk.img")
    if ready:
        shutil.copy(ready, image)
    else:
        make_image(image, files, kilobytes, cluster_sectors)
    shutil.copy(exe or KELVO_EXE, os.path.join(scratch, program))
    for name, data in (scratch_files or {}).items():
        with open(os.path.join(scratch, name), "wb") as f:
            f.write(data)
    redirect = ""
    if stdin is not None:
        with open(os.path.join(scratch, "IN.TXT"), "wb") as f:
            f.write(stdin)
        redirect = " < C:\\IN.TXT"
    with open(os.path.join(scratch, "RC.BAT"), "w", newline="") as f:
        f.write(errorlevel_batch())
    drive, path = cwd[:2], cwd[2:]
    lines = [f"mount c \"{scratch}\"", f"imgmount d \"{image}\" -t floppy",
             drive, f"cd {path or chr(92)}"]
    lines += list(before)
    lines += [f"C:\\{program} {args}{redirect} > C:\\OUT.TXT", "CALL C:\\RC.BAT"]
    lines += list(after)
    finished = dosbox(scratch, lines, cycles, timeout, machine, cputype)
    result = Result(stdout="", code=-1, scratch=scratch, image=image,
                    timed_out=not finished)
    out = result.read("OUT.TXT")
    rc = result.read("RC.TXT")
    result.stdout_bytes = out or b""
    result.stdout = (out or b"").decode("cp437").replace("\r\n", "\n")
    if rc:
        result.code = int(rc.split()[1])
    if not keep:
        shutil.rmtree(scratch, ignore_errors=True)
        if not finished:
            raise TimeoutError(f"DOSBox did not end within {timeout} s")
    return result


def run_program(exe, args="", **kwargs):
    """Runs another DOS program of the build (a path) as run_kelvo does."""
    return run_kelvo(args, exe=exe, program=os.path.basename(exe).upper(), **kwargs)
