r"""What the scenes of DOS's memory arena share, in DOSBox and on FreeDOS:
ARENA.COM's walks, the programs whose starts they check, and pairs of
sessions that run the same programs at the prompt and from the menu.

    class Arena(arenas.Scene, unittest.TestCase):   # a scene: a test a group
        machine = staticmethod(dosrun.run)

    free = largest_free(dosrun.run)         # what the first program gets
    results = run_pairs(dosrun.run, {"h": header_cases(free)})
    check(test, header_cases(free), *results["h"])

ARENA.COM (tests/progs/arena.cpp) runs after every start and appends
a walk of the arena to C:\ARENA.TXT: each block's owner kind (FREE, DOS,
SELF for its own blocks, PSP for another program's) with the owner's name
and the block's size, the block DOS gave it (what the next program gets)
and the largest free block besides it, the block of the program started
before it (the test programs here leave its size for it at 0040:00F4),
and whether the chain is whole.

A Case is a program on D:, the line that starts it at the prompt and the
keys that start it from the menu of KELVO.EXE on its folder.  A group's
two sessions run its cases in the same order, one at the prompt and one
from the menu, with a walk first and one after each start; since a
resident program stays, the walks after the k-th start of the two
sessions must match.
"""
import os
import re
import unittest
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

import mz
from session import KELVO_EXE, Command, DosFile, built, machine_file
from harness import ESC, HarnessError, ctrl

ROOT = Path(__file__).resolve().parents[2]
WALK = "C:\\ARENA.COM"
IMAGE_PARAS = 0x2E              # a tiny program's PSP and image: a page less the header
SESSIONS = 4                    # sessions run at once
REFUSED = "refused"             # a Case's code: the start ends with 0, nothing started
SAME = "same"                   # a Case's code: whatever it is at the prompt


def loader_paras(text=None):
    """The loader's block, its fields, code and stack, as
    platform/start_plan.h sizes it."""
    text = (ROOT / "platform" / "start_plan.h").read_text() if text is None else text
    return int(re.search(r"^#define\s+LOADER_SIZE\s+(\w+)", text, re.M).group(1), 0) // 16


def stub_paras(text=None):
    """What the child start keeps, as platform/dos/kelvo.ld sizes it: the
    stub's PSP, the code bytes kept after it and the block's header."""
    text = (ROOT / "platform" / "dos" / "kelvo.ld").read_text() if text is None else text
    kept = int(re.search(r"^exec_kept = (\w+);", text, re.M).group(1), 0)
    return (0x100 + kept) // 16 + 1


def kelvo_block():
    """Kelvo's block as it runs: the PSP, the code and 64 KB of data."""
    return 0x1010 + mz.word(built(KELVO_EXE), "ss")


# --- the programs

# Leaves the size of the program's block at 0040:00F4 for ARENA.COM.
TELL_BLOCK = bytes([0x8C, 0xC0, 0x48, 0x8E, 0xD8,     # mov ax, es: the PSP; dec ax; mov ds, ax
                    0xA1, 0x03, 0x00,                 # mov ax, [3]
                    0xBB, 0x40, 0x00, 0x8E, 0xDB,     # mov bx, 40h; mov ds, bx
                    0xA3, 0xF4, 0x00])                # mov [0F4h], ax


def tiny_exe(code, min_alloc, max_alloc, body=TELL_BLOCK):
    """An EXE of one page, its stack in the image, that runs body and
    ends with code.  A whole page, for some DOSes load a part page whole."""
    image = (body + bytes([0xB8, code, 0x4C, 0xCD, 0x21])).ljust(mz.PAGE - 32, b"\0")
    head = mz.header(mz.PAGE, header_paras=2, sp=len(image), min_alloc=min_alloc,
                     max_alloc=max_alloc)
    return head.ljust(32, b"\0") + image


def exe_of_block(code, paragraphs):
    """A tiny EXE whose block DOS makes paragraphs long."""
    return tiny_exe(code, paragraphs - IMAGE_PARAS, paragraphs - IMAGE_PARAS)


FREE_ENVIRONMENT = bytes([0x8E, 0x06, 0x2C, 0x00,     # mov es, [2Ch]
                          0xB4, 0x49, 0xCD, 0x21])    # mov ah, 49h; int 21h


def stay(code, keep):
    """Code that ends resident (AH=31h) with code, keeping keep paragraphs."""
    return bytes([0xBA, keep & 0xFF, keep >> 8, 0xB8, code, 0x31, 0xCD, 0x21])


def resident_exe(code, block, keep, free_environment=False):
    """A tiny EXE of a block of block paragraphs that stays resident with
    keep of them, having freed its environment first if told."""
    body = (FREE_ENVIRONMENT if free_environment else b"") + stay(code, keep)   # DS the PSP
    return tiny_exe(code, block - IMAGE_PARAS, block - IMAGE_PARAS, body)


def squeeze(leave):
    """A COM that stays resident with all of its block (the largest) but
    leave paragraphs, which stay free."""
    return bytes([0xA1, 0x02, 0x00,                    # mov ax, [2]: the memory top
                  0x8C, 0xCA, 0x29, 0xD0,              # mov dx, cs; sub ax, dx
                  0x2D, leave & 0xFF, leave >> 8,      # sub ax, leave
                  0x89, 0xC2, 0xB8, 0x00, 0x31,        # mov dx, ax; mov ax, 3100h
                  0xCD, 0x21])


def com(code, size):
    """A COM of size bytes that tells its block and ends with code; of one
    byte, a RET to the PSP's INT 20h, code 0."""
    if size == 1:
        return b"\xC3"
    return (TELL_BLOCK + bytes([0xB8, code, 0x4C, 0xCD, 0x21])).ljust(size, b"\0")


# --- the cases

@dataclass
class Case:
    """A program on D:\\folder\\ as name, started at the prompt with args,
    or from the menu by keys (its letter, or Ctrl with it and args); code
    is what it ends with (REFUSED, SAME), leaves a file it makes on C:,
    less the paragraphs its own block may lack from the menu while it
    runs.  before and after are lines around the start in either session."""
    what: str
    folder: str
    name: str
    data: bytes
    code: object
    args: str = ""
    keys: bytes = b"a"
    leaves: str = None
    less: int = 0
    more: list = field(default_factory=list)    # other DosFiles of the folder
    before: list = field(default_factory=list)
    after: list = field(default_factory=list)

    def files(self):
        return [DosFile(f"{self.folder}/{self.name}", self.data)] + self.more

    def at_prompt(self):
        return f"D:\\{self.dos_folder}\\{self.name} {self.args}".rstrip()

    def from_menu(self):
        return f"C:\\KELVO.EXE D:\\{self.dos_folder}\\"

    @property
    def dos_folder(self):
        return self.folder.replace("/", "\\")


def header_cases(free):
    """EXE headers, free the largest block at the prompt."""
    ours = kelvo_block()
    blocks = [("block just under Kelvo's", ours - 1), ("block of Kelvo's size", ours),
              ("block just over Kelvo's", ours + 1),
              ("block of Kelvo's + the loader's", ours + loader_paras()),
              ("block of the largest free block", free)]
    headers = [("minalloc = maxalloc = 0", 0, 0), ("minalloc = maxalloc = 10h", 0x10, 0x10),
               ("minalloc = maxalloc = 1C1h", 0x1C1, 0x1C1)]
    headers += [(what, block - IMAGE_PARAS, block - IMAGE_PARAS) for what, block in blocks]
    headers += [("minalloc 667h, maxalloc 767h", 0x667, 0x767),
                ("maxalloc 313h below minalloc CC6h", 0xCC6, 0x313),
                ("minalloc 10h, maxalloc FFFFh", 0x10, 0xFFFF)]
    cases = [Case(what, f"H{i}", "GO.EXE", tiny_exe(10 + i, low, high), 10 + i)
             for i, (what, low, high) in enumerate(headers)]
    cases[0].less = stub_paras()    # DOS loads it high: it starts from the stub
    refused = [("minalloc = maxalloc = FFFFh", 0xFFFF),
               ("block one paragraph over the largest free block", free + 1 - IMAGE_PARAS)]
    cases += [Case(what, f"R{i}", "GO.EXE", tiny_exe(40 + i, alloc, alloc), REFUSED,
                   keys=b"a" + bytes([ESC]))
              for i, (what, alloc) in enumerate(refused)]
    return cases


def com_cases():
    """COMs, then one larger than what is free while Kelvo runs: a
    resident program keeps all but 16 KB beside Kelvo's block."""
    leave = kelvo_block() + 0x400
    tight = ["D:\\S\\SQUEEZE.COM"]
    return [
        Case("COM of 1 byte", "C1", "ONE.COM", com(0, 1), 0),
        Case("COM of FF00h bytes", "C2", "BIG.COM", com(21, 0xFF00), 21),
        Case("COM of FF00h bytes, 16 KB free beside Kelvo", "C3", "BIG.COM", com(22, 0xFF00), 22,
             more=[DosFile("S/SQUEEZE.COM", squeeze(leave))], before=tight),
    ]


def shell_case(what, folder, shell):
    """A command interpreter with a command typed at the argument prompt.
    FreeCOM's echo to a redirected standard output comes out empty: its
    command is a copy, which shows it ran."""
    command = f"/C COPY D:\\{folder}\\HI.TXT C:\\{folder}.TXT"
    return Case(f"{what} {command}", folder, "COMMAND.COM", shell, 0, args=command,
                keys=bytes([ctrl("a")]) + command.encode() + b"\r",
                more=[DosFile(f"{folder}/HI.TXT", b"HI\r\n")], leaves=f"{folder}.TXT")


def real_cases(shell=None):
    """FreeCOM's COMMAND.COM, the machine's own shell when given (bytes),
    and the mouse driver, which stays resident where it finds a mouse."""
    cases = [shell_case("FreeCOM's COMMAND.COM", "I", machine_file("COMMAND.COM"))]
    if shell is not None:
        cases.append(shell_case("the machine's COMMAND.COM", "J", shell))
    return cases + [Case("CTMOUSE.EXE", "M", "CTMOUSE.EXE", machine_file("CTMOUSE.EXE"), SAME)]


def resident_cases():
    return [
        Case("EXE of 40h paragraphs keeping 30h", "T1", "KEEP.EXE",
             resident_exe(31, 0x40, 0x30), 31),
        Case("EXE keeping 20h, its environment freed", "T2", "FREE.EXE",
             resident_exe(32, 0x40, 0x20, free_environment=True), 32),
        Case("COM keeping 20h and its environment", "T3", "ENV.COM", stay(33, 0x20), 33),
    ]


def first_cases(more_environment=False):
    """A resident program that frees its environment, loaded at the prompt
    before Kelvo as a mouse driver or DOSKEY is: DOS puts Kelvo's
    environment in the block it left free below itself, where a longer
    name does not fit.  Then a program four folders down, whose name is
    longer than Kelvo's at C:\\, and CuteMouse, made resident from the
    menu above it.  more_environment: 1 KB more strings set first."""
    before = [f"SET LONG{i}={'x' * 110}" for i in range(9)] if more_environment else []
    first = DosFile("F/FIRST.EXE", resident_exe(50, 0x40, 0x20, free_environment=True))
    return [Case("a program four folders down, a resident program loaded first",
                 "GAMES/ADVENTUR/DATA/BIN", "GO.EXE", tiny_exe(51, 0x10, 0xFFFF), 51,
                 more=[first], before=before + ["D:\\F\\FIRST.EXE"]),
            Case("CTMOUSE.EXE above the resident program", "M", "CTMOUSE.EXE",
                 machine_file("CTMOUSE.EXE"), SAME)]


NESTED = 10


def nested_cases():
    """Ten Kelvos, each started from the last one's menu (A, KELVO.EXE,
    in the current directory), the tenth starting a resident EXE (B)."""
    kelvo = DosFile("N/KELVO.EXE", built(KELVO_EXE))
    return [Case(f"{NESTED} Kelvos nested, then an EXE of 40h keeping 30h", "N", "TSR.EXE",
                 resident_exe(34, 0x40, 0x30), 34, keys=b"a" * (NESTED - 1) + b"b",
                 more=[kelvo], before=["CD \\N"], after=["CD \\"])]


def groups(free, shell=None):
    """The groups of cases, a pair of sessions each: by name; shell, the
    machine's own command interpreter where it is not FreeCOM 0.82."""
    return {"headers": header_cases(free), "coms": com_cases(), "real": real_cases(shell),
            "residents": resident_cases(), "nested": nested_cases(),
            "first": first_cases(), "first, 1 KB more environment": first_cases(True)}


# --- the sessions

@dataclass
class Walk:
    blocks: list                # (segment, kind, paragraphs, name)
    own: int                    # the walker's block: what the next program got
    largest: int                # the largest free block besides it
    started: int                # the block of the program before, if it told
    whole: bool
    text: str

    @property
    def shape(self):
        return [(kind, size, name) for _, kind, size, name in self.blocks]


def parse_walks(data):
    walks = []
    for record in (data or b"").decode("cp437").split("END\r\n")[:-1]:
        blocks, values = [], {}
        for line in record.split("\r\n"):
            words = line.split(" ")
            if len(words) == 4 and words[1] in ("FREE", "DOS", "SELF", "PSP"):
                blocks.append((int(words[0], 16), words[1], int(words[2], 16), words[3]))
            elif len(words) == 2:
                values[words[0]] = words[1]
        own, largest, started = (int(values.get(k, "0"), 16) for k in ("OWN", "LARGEST", "STARTED"))
        walks.append(Walk(blocks, own, largest, started, values.get("CHAIN") == "WHOLE",
                          record.strip()))
    return walks


@dataclass
class Outcome:
    code: int
    walk: Walk                  # None when no walk came after the start


def session_steps(cases, menu):
    """A session's lines: a walk, then each case's start and a walk."""
    steps = ["@ECHO OFF", WALK]
    for case in cases:
        start = Command(case.from_menu(), stdin=case.keys) if menu else Command(case.at_prompt())
        steps += case.before + [start] + case.after + [WALK]
    return steps


@dataclass
class Result:
    """What a group's session left: an Outcome per case, or the error
    that ended it."""
    outcomes: list
    left: set = frozenset()     # the files of C: afterwards
    error: str = None


def run_session(run, cases, menu, **options):
    files = [f for case in cases for f in case.files()]
    try:
        whole = run(session_steps(cases, menu), files, c_files={"ARENA.COM": walker()}, **options)
    except HarnessError as e:
        return Result([], error=str(e))
    walks = parse_walks(whole.c_files.get("ARENA.TXT"))[1:]     # the first is before any start
    walks += [None] * (len(cases) - len(walks))
    return Result([Outcome(out.code, walk) for out, walk in zip(whole.outputs, walks)],
                  set(whole.c_files))


def walker():
    return built(os.path.join("progs", "ARENA.COM"))


def largest_free(run, **options):
    """The block the first program of a session gets, in paragraphs."""
    walks = parse_walks(run([WALK], c_files={"ARENA.COM": walker()}, **options)
                        .c_files.get("ARENA.TXT"))
    return walks[0].own


def run_pairs(run, groups, **options):
    """Each group's sessions at the prompt and from the menu, several at
    once: by the group's name, the pair of run_session's results."""
    jobs = [(name, menu) for name in groups for menu in (False, True)]
    with ThreadPoolExecutor(SESSIONS) as pool:
        done = list(pool.map(lambda job: run_session(run, groups[job[0]], job[1], **options), jobs))
    return {name: (done[2 * i], done[2 * i + 1]) for i, name in enumerate(groups)}


def held(prompt, menu):
    """Bytes the next program gets less after the start from the menu."""
    return (prompt.walk.own - menu.walk.own) * 16 if prompt.walk and menu.walk else None


def check(test, cases, prompt, menu, only=None):
    """For each case (or those whose what is in only): its exit code; from
    the menu the arena whole, of the shape the prompt leaves, and the same
    block for the next program."""
    for session, where in ((prompt, "at the prompt"), (menu, "from the menu")):
        if session.error:
            test.fail(f"the session {where} failed: {session.error}")
    for case, p, m in zip(cases, prompt.outcomes, menu.outcomes):
        if only is not None and case.what not in only:
            continue
        with test.subTest(case.what):
            test.assertIsNotNone(p.walk, f"no walk after {case.at_prompt()}")
            test.assertIsNotNone(m.walk, "no walk after the start from the menu")
            test.assertTrue(m.walk.whole,
                            f"the arena after the start from the menu:\n{m.walk.text}")
            if case.code == REFUSED:
                test.assertEqual((m.code, m.walk.started), (0, 0), "nothing started")
            elif case.code == SAME:
                test.assertEqual(m.code, p.code)
            else:
                test.assertEqual((p.code, m.code), (case.code, case.code))
            if case.leaves:
                test.assertIn(case.leaves, prompt.left)
                test.assertIn(case.leaves, menu.left)
            test.assertEqual(m.walk.shape, p.walk.shape,
                             f"at the prompt:\n{p.walk.text}\nfrom the menu:\n{m.walk.text}")
            test.assertEqual((m.walk.own, m.walk.largest), (p.walk.own, p.walk.largest),
                             "the next program's block and the largest free block")
            if case.code != REFUSED:
                test.assertIn(p.walk.started - m.walk.started, range(case.less + 1),
                              f"the program's own block: {p.walk.started:#x} paragraphs at the "
                              f"prompt, {m.walk.started:#x} from the menu")


class Scene:
    """The tests of a scene, mixed into its unittest.TestCase with
    machine, the function that runs a session on its machine; shell, the
    machine's own command interpreter (bytes) where it is not FreeCOM
    0.82; and known_gaps, the cases (by what) known to leave the arena
    otherwise from the menu on that machine: they are checked apart, as
    an expected failure, so that the day they pass the scene says so."""
    machine = None
    known_gaps = ()
    shell = None

    @classmethod
    def setUpClass(cls):
        cls.groups = groups(largest_free(cls.machine), cls.shell)
        cls.results = run_pairs(cls.machine, cls.groups)

    def check_group(self, name):
        cases = self.groups[name]
        check(self, cases, *self.results[name],
              only={c.what for c in cases if c.what not in self.known_gaps})

    @unittest.expectedFailure
    def test_known_gaps(self):
        if not self.known_gaps:
            raise unittest.SkipTest("no known gap on this machine")
        for name, cases in self.groups.items():
            prompt, menu = self.results[name]
            for case, p, m in zip(cases, prompt.outcomes, menu.outcomes):
                if case.what in self.known_gaps:
                    print(f"\nknown gap, {case.what}: the next program gets {held(p, m)} bytes "
                          "less from the menu")
            check(self, cases, prompt, menu, only=set(self.known_gaps))

    def test_exe_headers(self):
        self.check_group("headers")

    def test_com_programs(self):
        self.check_group("coms")

    def test_command_interpreter_and_mouse_driver(self):
        self.check_group("real")

    def test_resident_programs(self):
        self.check_group("residents")

    def test_ten_kelvos_nested(self):
        self.check_group("nested")

    def test_a_resident_program_loaded_first(self):
        self.check_group("first")

    def test_a_resident_program_loaded_first_with_1_kb_more_environment(self):
        self.check_group("first, 1 KB more environment")
