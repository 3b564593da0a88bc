r"""Runs DOS programs of the build in DOSBox-X, the emulator that runs DOS
programs in web pages (npm's emulators package, headless under Node,
driven by cpu/run_cpu.mjs): the DOSBox-X back end of the session library
(session.py), beside dosrun and qemurun.  Its DOS is its own emulation,
not DOSBox's.

    from dosboxxrun import Command, DosFile, run, run_kelvo

    r = run_kelvo("/h")
    r.stdout, r.code                      # as dosrun's

    r = run([Command("C:\\KELVO.EXE D:\\GO\\", stdin=b"a")], files,
            type_after="-> Program launcher for DOS")
    r.outputs[0].code, r.c_files, r.d_files

The machine.  C: is a folder of the package's file system holding
KELVO.EXE, RC.BAT, programs (paths, or names of files in the build
folder) and c_files (name: bytes); files go to D:, a FAT floppy image of
kilobytes (fat.make_image) attached with imgmount.  cputype and cycles
are DOSBox-X's own (auto, 386, 8086...; max, fixed 20000...).

The session.  As dosrun's: steps run in cwd; a str is an autoexec line
as it stands, a Command (an OnScreen too) a line whose standard output
is kept, with its exit code, and whose standard input, given stdin,
comes from a file.  With type_after, a console text, a Command's stdin
is typed on the keyboard instead, once the console shows that text
after the Command began: the keys of a user who waits for the program.  The output is
taken from the console, the stream of what DOS writes, between marks
echoed around the Command, as text of ASCII, and holds what it writes
to standard error too: the package's DOSBox-X traps in its own code now
and then as a program ends that waited while its standard output went
to a file (a RuntimeError out of DOS_Terminate's DOS_CloseFile, for a
COM that only waits for a key at the prompt too, never with the output
on the console).  No screens are taken.  A session that outlasts
timeout seconds, or whose emulator failed, raises HarnessError with the
end of its console.
"""
import base64
import json
import os
import shutil
import subprocess
import tempfile

from dosrun import errorlevel_batch
from fat import make_image
from harness import HarnessError
from session import (BUILD, Command, DosFile, OnScreen, Output, Session, c_drive,
                     one_program_runs, read_outputs, step_lines)

__all__ = ["Command", "DosFile", "Output", "Session", "run", "run_kelvo", "run_program"]

HERE = os.path.dirname(os.path.abspath(__file__))
DRIVER = os.path.join(HERE, "cpu", "run_cpu.mjs")
EMULATORS = os.path.join(BUILD, "npm", "node_modules", "emulators", "dist")
SESSION_TIMEOUT = 60
END = "KELVO-SESSION-END"
MARK = "KELVO-COMMAND-{}"   # echoed before the n-th Command
DONE = "KELVO-DONE"         # echoed by RC.BAT before it records the code

CONF = """[dosbox]
memsize=16
[cpu]
core=normal
cputype={cputype}
cycles={cycles}
[autoexec]
mount c c
imgmount d disk.img -t floppy
"""

# The package's key codes are GLFW's: a letter's is its capital's ASCII
# code, and so for digits and the unshifted punctuation.
GLFW_SHIFT, GLFW_CTRL = 340, 341
GLFW_NAMED = {27: 256, 13: 257, 9: 258, 8: 259}
PLAIN = "0123456789 ',-./;=[\\]`"
SHIFTED = dict(zip(')!@#$%^&*(:"<>?_+{|}~', "0123456789;',./-=[\\]`"))


def chords(data):
    """The keys a user presses for each byte of data, a chord of GLFW
    codes a byte: a letter, Shift with a capital, Ctrl with the letter of
    codes 1 to 26."""
    out = []
    for byte in data:
        c = chr(byte)
        if byte in GLFW_NAMED:
            out.append([GLFW_NAMED[byte]])
        elif "a" <= c <= "z" or c in PLAIN:
            out.append([ord(c.upper())])
        elif "A" <= c <= "Z":
            out.append([GLFW_SHIFT, byte])
        elif c in SHIFTED:
            out.append([GLFW_SHIFT, ord(SHIFTED[c])])
        elif 1 <= byte <= 26:
            out.append([GLFW_CTRL, 64 + byte])
        else:
            raise ValueError(f"no key types byte {byte:#04x}")
    return out


def marked(steps, type_after):
    """steps with each Command after a mark, its standard output on the
    console and its line not echoed; with type_after its stdin taken out
    to be typed after the mark and type_after, as the driver's keys."""
    out, keys, count = [], [], 0
    for step in steps:
        if not isinstance(step, Command):
            out.append(step)
            continue
        mark = MARK.format(count)
        count += 1
        stdin = step.stdin
        if type_after and stdin is not None:
            keys.append({"after": [mark + "\r\n", type_after], "press": chords(stdin)})
            stdin = None
        out += ["@ECHO " + mark, OnScreen("@" + step.line, stdin)]
    return out, keys


def console_outputs(console, count):
    """The files of outputs that the console holds, as a machine that
    redirects would leave them: On.TXT for the n-th Command."""
    files, at = {}, 0
    for n in range(count):
        mark = MARK.format(n) + "\r\n"
        start = console.find(mark, at)
        end = console.find(DONE + "\r\n", start)
        if start < 0 or end < 0:
            break
        files[f"O{n + 1}.TXT"] = console[start + len(mark):end].encode("cp437", "replace")
        at = end
    return files


def drive_once(path, timeout):
    """The driver's JSON result of the session in path, or HarnessError."""
    try:
        done = subprocess.run(["node", DRIVER, path], capture_output=True, timeout=timeout + 30)
    except subprocess.TimeoutExpired:
        raise HarnessError("DOSBox-X's driver did not end") from None
    if done.returncode != 0 or not done.stdout:
        # without the lines of the package's minified code, which Node shows
        said = [line for line in done.stderr.decode(errors="replace").splitlines()
                if len(line) < 300]
        raise HarnessError(f"DOSBox-X failed ({done.returncode}): " + "\n".join(said[-20:]))
    return json.loads(done.stdout)


def drive(scratch, conf, inputs, keys, timeout):
    """The driver's JSON result of one session, or HarnessError."""
    path = os.path.join(scratch, "session.json")
    with open(path, "w") as f:
        json.dump({"dist": EMULATORS, "conf": conf, "files": inputs, "keys": keys,
                   "until": END + "\r\n", "read": ["c/", "disk.img"],
                   "timeout": timeout * 1000}, f)
    result = drive_once(path, timeout)
    if not result["finished"]:
        how = f"failed: {result['error']}" if result.get("error") else "did not end in time"
        raise HarnessError(f"DOSBox-X {how}; the end of its console:\n"
                           f"{result['console'][-1500:]}")
    return result


def run(steps, files=(), cwd="D:\\", kilobytes=1440, programs=(), c_files=None,
        type_after=None, cputype="auto", cycles="max", timeout=SESSION_TIMEOUT):
    """Runs steps in one DOSBox-X session and returns its Session; the
    module's text tells the rest."""
    steps, keys = marked(steps, type_after)
    rc_bat = errorlevel_batch().replace("\r\n", f"\r\nECHO {DONE}\r\n", 1)
    put = c_drive({"RC.BAT": rc_bat.encode()}, programs, c_files)
    lines, count = step_lines(steps, put, "@CALL C:\\RC.BAT")
    autoexec = [cwd[:2], f"cd {cwd[2:] or chr(92)}"] + lines + ["@ECHO " + END]
    conf = CONF.format(cputype=cputype, cycles=cycles) + "\n".join(autoexec) + "\n"
    scratch = tempfile.mkdtemp(prefix="kelvo-dbx-")
    try:
        inputs = {"disk.img": os.path.join(scratch, "disk.img")}
        make_image(inputs["disk.img"], files, kilobytes)
        for name, data in put.items():
            inputs[f"c/{name}"] = os.path.join(scratch, name)
            with open(inputs[f"c/{name}"], "wb") as f:
                f.write(data)
        result = drive(scratch, conf, inputs, keys, timeout)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    left = {name: base64.b64decode(data) for name, data in result["files"].items()
            if data is not None}
    c_files = {name[2:]: data for name, data in left.items() if name.startswith("c/")}
    outputs = read_outputs(dict(c_files, **console_outputs(result["console"], count)), count)
    return Session(outputs, c_files, left.get("disk.img", b""))


run_program, run_kelvo = one_program_runs(run)
