r"""The DOS kernels that the QEMU sessions boot (qemurun), a record of data
each: the folder of tests/freedos that holds its files, its CONFIG.SYS,
and what its shell does that a test meets.  A new kernel is a folder (its
files, a README.md with their source and licence, SHA256SUMS) and a
record in KERNELS; every scene of the label freedos then runs on it too, as
freedos.<name>.<scene> (the build reads the names from this file).

    k = session_kernel()                # the one KELVO_KERNEL names, or FreeDOS 2040
    k.fail_prompt, k.call_keeps_errorlevel

    python3 tests/freedos/kernels.py    # the names, a line each
"""
import os
from dataclasses import dataclass

HERE = os.path.dirname(os.path.abspath(__file__))


@dataclass(frozen=True)
class Kernel:
    """A DOS the sessions boot: its files (a folder of tests/freedos) and
    what its shell does that a test meets.  A: holds boot_files, in that
    order (a loader may want the first in the first clusters), under the
    folder's BOOT144.BIN, with CONFIG.SYS's lines and the SHELL= line
    that starts the folder's COMMAND.COM from C:."""
    name: str                   # as KELVO_KERNEL names it
    title: str                  # as a report names it
    folder: str
    boot_files: tuple           # (name, attributes) on A:
    config: tuple               # CONFIG.SYS's lines before SHELL=
    shell_args: str             # after SHELL=C:\COMMAND.COM
    fail_prompt: str            # how the shell offers Fail at a critical error
    copy_says: str              # a pattern of what COPY prints as it copies one file or
                                # refuses to ("" for nothing)
    errorlevel_variable: bool = True    # the shell expands %ERRORLEVEL%
    call_keeps_errorlevel: bool = True  # FreeCOM 0.85a's CALL sets 0
    reloads_shell: bool = False         # from COMSPEC after each program
    exec_resolves_dots: bool = True     # EXEC writes a program's name with . and .. gone
    # the shell hands EXEC a program's true name (INT 21h AH=60h: SUBST's
    # drive as the directory it stands for, . and .. gone), so that is the
    # name a program typed at the prompt finds; Kelvo writes the one EXEC
    # writes for the path as the menu built it
    shell_execs_true_name: bool = False
    # the shell keeps the environment block EXEC made for it, below its
    # own blocks (OpenDOS's COMMAND.COM; FreeCOM frees it, and the next
    # program's environment takes the hole).  So from the menu the batch
    # file's interpreter has its environment right above the stub, and
    # the machine's shell has its last block right below it, both named
    # COMMAND: the layout of COMSPEC /C at the prompt with the stub's 400
    # bytes put in where the interpreter's blocks begin, as elsewhere
    shell_keeps_exec_environment: bool = False
    # the arena scene's cases (by what) known to leave the arena otherwise
    # from the menu on this kernel (none today)
    known_gaps: tuple = ()

    def record_setup(self):
        """The lines that start a session whose exit codes record_code
        finds by IF ERRORLEVEL: its three digits set before any program
        runs, so that every program gets an environment of one size."""
        return [] if self.errorlevel_variable else ["SET H=0", "SET T=0", "SET U=0"]

    def record_code(self):
        """The lines after a Command that append its exit code to
        C:\\RCS.TXT: %ERRORLEVEL% where the shell has it, else the code's
        digits found by IF ERRORLEVEL (which means "at least"; over 255
        some shells compare the number's low byte)."""
        if self.errorlevel_variable:
            return ["ECHO RC %ERRORLEVEL% >> C:\\RCS.TXT"]
        tens, units = "0 1 2 3 4 5 6 7 8 9", "0 1 2 3 4 5"
        return [
            "FOR %%H IN (0 1 2) DO IF ERRORLEVEL %%H00 SET H=%%H",
            f"IF %H%==2 FOR %%T IN ({units}) DO IF ERRORLEVEL %H%%%T0 SET T=%%T",
            f"IF NOT %H%==2 FOR %%T IN ({tens}) DO IF ERRORLEVEL %H%%%T0 SET T=%%T",
            f"IF %H%%T%==25 FOR %%U IN ({units}) DO IF ERRORLEVEL %H%%T%%%U SET U=%%U",
            f"IF NOT %H%%T%==25 FOR %%U IN ({tens}) DO IF ERRORLEVEL %H%%T%%%U SET U=%%U",
            "ECHO RC %H%%T%%U% >> C:\\RCS.TXT"]

    def file(self, name):
        with open(os.path.join(HERE, self.folder, name), "rb") as f:
            return f.read()


BARE_CONFIG = ("FILES=30", "BUFFERS=20")    # the kernels that boot without HIMEM
KERNELS = {k.name: k for k in [
    Kernel("fd2040", "FreeDOS 2040, FreeCOM 0.82pl3", "machine",
           (("KERNEL.SYS", ""), ("HIMEM.EXE", "")),
           # SWITCHES: no F5/F8 and no pause for them
           ("SWITCHES=/N /F", "DEVICE=A:\\HIMEM.EXE", "DOS=HIGH", "FILES=20"),
           "C:\\ /E:2048 /P", "(F)ail?", ""),
    Kernel("fd13", "FreeDOS 1.3 (kernel 2043), FreeCOM 0.85a", "fd13",
           (("KERNEL.SYS", ""),), ("SWITCHES=/N /F",) + BARE_CONFIG, "C:\\ /E:2048 /P",
           "(F)ail?", r"\S+ =>> \S+\n", call_keeps_errorlevel=False),
    Kernel("edrdos", "Enhanced DR-DOS 20250427, SvarCOM 2025.1", "edrdos",
           (("KERNEL.SYS", ""),), BARE_CONFIG, "/E:2048 /P", "(F)ail?",
           r"\n\S+ > \S+\n(1 file\(s\) copied|Access denied)\n", errorlevel_variable=False,
           reloads_shell=True, exec_resolves_dots=False, shell_execs_true_name=True),
    Kernel("opendos", "OpenDOS 7.01", "opendos",
           (("IBMBIO.COM", "hsr"), ("IBMDOS.COM", "hsr")), BARE_CONFIG, "C:\\ /E:2048 /P",
           "Fail ?", r"\n? +[01] File\(s\) copied\n", errorlevel_variable=False,
           exec_resolves_dots=False, shell_keeps_exec_environment=True),
]}
DEFAULT_KERNEL = "fd2040"


def session_kernel(name=None):
    """The Kernel of that name; by default the one KELVO_KERNEL names, or
    FreeDOS 2040."""
    name = name or os.environ.get("KELVO_KERNEL") or DEFAULT_KERNEL
    if name not in KERNELS:
        raise KeyError(f"no kernel {name!r}: {', '.join(KERNELS)}")
    return KERNELS[name]


if __name__ == "__main__":
    print("\n".join(KERNELS))
