r"""The start at every path, the same on DOSBox and on FreeDOS: KELVO.EXE at
a path of 12 and of 67 characters starts a start recorder (PCOM.COM,
PEXE.EXE) at a path of 8 and of 78 characters from its menu, with the
argument prompt's text, against the recorder typed at the prompt with
that text.

Each pair runs twice: at the prompt as it is, and through TIGHT.COM
(tests/progs/tightenv.cpp), which gives the program it starts the
environment block of a DOS that sizes it to the strings, the count and
the program's name.  There "typed at the prompt" is TIGHT.COM starting
the recorder itself, and "from the menu" TIGHT.COM starting KELVO.EXE.

With a resident program first, FIRST.EXE is loaded at the session's
start and stays: it frees its environment as a mouse driver or DOSKEY
does, and DOS puts the environments that fit the block it leaves below
itself there, KELVO.EXE's at 12 characters among them.

Every program's standard output goes to a file of D:, a FAT disk on both
machines, and the recorders write their records there (PROBE=-), so that
a start that loses the output handle loses the record.  A recorder run
before all the starts and one after them count the files open in DOS's
file table (OPEN=): a start that leaves a handle behind, inherited once
too often, leaves its file open.  DOSBox keeps no such table.

    table = run_cases(run, part)            # run: dosrun.run or qemurun.run
                                            # part: one of parts(), a session's cases
    table = run_cases(run, part, resident=True)     # FIRST.EXE loaded first
    o = table.outcomes[0]                   # an Outcome a case
    o.prompt, o.menu                        # the two records of a case, dicts
    o.held                                  # what the menu's start gets less
    table.open_files                        # (before, after)
"""
from dataclasses import dataclass

from arenas import resident_exe
from session import Command, DosFile, built
from harness import ctrl
from launchrun import DEEP_DIR, parse_probes, prog
from texts import BANNER

KELVO_PATHS = ("D:\\KELVO.EXE",
               "D:\\KELVO\\ABCDEFGH.IJK\\LMNOPQRS.TUV\\WXYZABCD.EFG\\HIJKLMN.P\\KELVO.EXE")
PROGRAM_NAMES = ("D:\\P", "D:" + DEEP_DIR + "ABCDEFG")     # and .COM or .EXE
assert [len(p) for p in KELVO_PATHS] == [12, 67]
assert [len(p) + 4 for p in PROGRAM_NAMES] == [8, 78]
TAIL = "one two"
TIGHT = "progs/TIGHT.COM"
FIRST = "D:\\F\\FIRST.EXE"


class ToFile(Command):
    """A Command whose line names its own standard output."""
    on_screen = True


@dataclass
class Case:
    kelvo: str
    program: str
    tight: bool

    def __str__(self):
        how = "tight environment" if self.tight else "environment as DOS gives it"
        return (f"{self.program[-3:]}, KELVO.EXE of {len(self.kelvo)} characters, "
                f"program of {len(self.program)}, {how}")

    @property
    def folder(self):
        return self.program[2:].rsplit("\\", 1)[0] or "\\"


CASES = [Case(kelvo, name + kind, tight) for tight in (False, True) for kelvo in KELVO_PATHS
         for name in PROGRAM_NAMES for kind in (".COM", ".EXE")]


def parts(kinds=False):
    """The cases by session: one for each environment (DOSBox's autoexec
    holds 4 KB), and with kinds for each kind of program too."""
    by_kind = (".COM", ".EXE") if kinds else ("",)
    split = [(tight, kind) for tight in (False, True) for kind in by_kind]
    return [[c for c in CASES if c.tight == tight and c.program.endswith(kind)]
            for tight, kind in split]


def files():
    """D:'s files: both KELVO.EXEs, both recorders in both folders and
    FIRST.EXE."""
    exe = built("KELVO.EXE")
    put = [DosFile(path[3:].replace("\\", "/"), exe) for path in KELVO_PATHS]
    put.append(DosFile("F/FIRST.EXE", resident_exe(50, 0x40, 0x20, free_environment=True)))
    for name in PROGRAM_NAMES:
        for kind in ("COM", "EXE"):
            put.append(DosFile(f"{name[3:]}.{kind}".replace("\\", "/"), prog(f"P{kind}.{kind}")))
    return put


def menu_letter(case, listed):
    """The letter of the case's program in the menu of its folder, whose
    startable files are listed (paths)."""
    here = sorted(p.rsplit("\\", 1)[1] for p in listed if p.rsplit("\\", 1)[0] ==
                  case.program.rsplit("\\", 1)[0])
    return "abcdefghijklmnopqrst"[here.index(case.program.rsplit("\\", 1)[1])]


def steps(cases, resident=False):
    """The session's lines: FIRST.EXE first when resident; for each case,
    in the program's folder, the recorder at the prompt, then KELVO.EXE,
    which starts it; the n-th start's output goes to D:\\On.TXT."""
    listed = list(KELVO_PATHS) + [n + k for n in PROGRAM_NAMES for k in (".COM", ".EXE")]
    lines = ["@ECHO OFF", "SET KTEST=hi", "SET PROBE=C:\\OPEN1.TXT", "D:\\P.COM",
             "SET PROBE=-"] + ([FIRST] if resident else [])
    for i, case in enumerate(cases):
        starter = "C:\\TIGHT.COM " if case.tight else ""
        keys = bytes([ctrl(menu_letter(case, listed))]) + TAIL.encode() + b"\r"
        lines += ["D:", f"CD {case.folder}",
                  ToFile(f"{starter}{case.program} {TAIL} > D:\\O{2 * i + 1}.TXT"),
                  ToFile(f"{starter}{case.kelvo} > D:\\O{2 * i + 2}.TXT", stdin=keys)]
    return lines + ["SET PROBE=C:\\OPEN2.TXT", "D:\\P.COM"]


@dataclass
class Outcome:
    case: Case
    codes: tuple                # the exit codes at the prompt and from the menu
    outputs: tuple              # both starts' whole standard output, bytes
    prompt: dict                # the recorder's record at the prompt, or None
    menu: dict                  # from the menu, or None

    @property
    def held(self):
        return int(self.prompt["MEM"]) - int(self.menu["MEM"])


def only_record(data, before=b""):
    """The one whole record of output that holds before and then a record
    alone, or None."""
    if not data.startswith(before) or not data.endswith(b"END\r\n"):
        return None
    records = parse_probes(data[len(before):])
    return records[0] if len(records) == 1 else None


@dataclass
class Table:
    outcomes: list
    open_files: tuple           # OPEN= before and after the starts


def outcomes(cases, session):
    """An Outcome for each case of a session run from steps(cases)."""
    banner = BANNER.replace("\n", "\r\n").encode()
    left = session.d_files
    out = []
    for i, case in enumerate(cases):
        prompt, menu = (left.get(f"O{2 * i + n}.TXT", b"") for n in (1, 2))
        codes = tuple(o.code for o in session.outputs[2 * i:2 * i + 2])
        out.append(Outcome(case, codes, (prompt, menu), only_record(prompt),
                           only_record(menu, banner)))
    return out


def run_cases(run, cases, resident=False, **options):
    """The cases in one session of run (dosrun.run or qemurun.run), with
    FIRST.EXE loaded first when resident: a Table."""
    session = run(steps(cases, resident), files(), programs=[TIGHT], **options)
    counts = tuple(only_record(session.c_files.get(f"OPEN{n}.TXT", b"")) for n in (1, 2))
    return Table(outcomes(cases, session), tuple(c and int(c["OPEN"]) for c in counts))


def check(test, o):
    """Asserts what every case must show: both starts ended with code 0
    and left their whole output; the program had its path and tail; from
    the menu it got no less memory than at the prompt."""
    test.assertEqual(o.codes, (0, 0))
    test.assertIsNotNone(o.prompt, o.outputs[0])
    test.assertIsNotNone(o.menu, o.outputs[1])
    test.assertEqual([o.prompt["PATH"], o.menu["PATH"]], [o.case.program] * 2)
    test.assertEqual([o.prompt["TAIL"].rstrip(), o.menu["TAIL"]], [" " + TAIL] * 2)
    test.assertLessEqual(o.held, 0, "bytes less than at the prompt")


def report(outcomes, machine):
    """Prints each case's memory at the prompt and from the menu."""
    held = [o.held for o in outcomes if o.prompt and o.menu]
    print(f"\nmemory block of a program started from the menu on {machine}, against the prompt "
          f"(at most {max(held, default=0)} bytes less):")
    for o in outcomes:
        if o.prompt and o.menu:
            print(f"  {o.held:6} bytes less, {o.prompt['MEM']} at the prompt, "
                  f"{o.menu['MEM']} from the menu: {o.case}")
        else:
            print(f"  no record: {o.case}")
