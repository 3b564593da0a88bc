"""The program start on the real DOS.

LT.EXE stands in for the menu: it reads selections from a file and hands
each to the launcher's own launch_selected, so that a start can be given
what the menu cannot (a word holding a tab, a name that is no file), and
it says when the launcher came back.  XV.EXE calls execv itself, for
paths and tails as long as execv takes.  The started programs are probes
(PCOM.COM, PEXE.EXE) that record the command tail, the word count, their
FCBs, their memory block and the free memory below it, their own path and
the variable KTEST.  GONE.COM, resident, deletes a program as DOS is asked
to load it.
"""
import unittest
from dataclasses import dataclass, field

import dosrun
import launchrun
from dosrun import DosFile
from launchrun import (DEEP_DIR, TWENTY, Start, args_bat, broken_header, check_probe,
                       loaded_high, needs_memory, prog, report_memory, words)

COM, BAT, EXE = 1, 2, 3


@dataclass
class Pick:
    """A selection as the menu and the argument prompt leave it."""
    name: str
    kind: int
    answer: str = None          # None: the prompt was not shown
    drive: str = ""
    dir: str = ""

    def lines(self):
        given = "0" if self.answer is None else "1"
        return [self.drive, self.dir, self.name, str(self.kind), given, self.answer or ""]


@dataclass
class Launch:
    """LT.EXE run once with these selections, after the SET lines of env."""
    picks: list
    env: dict = field(default_factory=dict)


@dataclass
class Direct:
    """A program started by the command interpreter itself."""
    command: str


@dataclass
class Execv:
    """XV.EXE run once: execv(path, the path and the words) for each
    (path, words) of starts, words one space apart."""
    starts: list


def session(files, steps, cwd="D:\\"):
    """One DOSBox run over a fresh image of files: every Launch, Execv and
    Direct of steps gives one Outcome, in order; plain lines go to the
    autoexec."""
    converted = []
    for i, step in enumerate(steps):
        if isinstance(step, Launch):
            name = f"S{i}.TXT"
            text = "\r\n".join(l for p in step.picks for l in p.lines()) + "\r\n"
            step = Start(f"C:\\LT.EXE C:\\{name}", step.env, {name: text.encode("cp437")})
        elif isinstance(step, Execv):
            name = f"X{i}.TXT"
            text = "".join(f"{path}\r\n{words}\r\n" for path, words in step.starts)
            step = Start(f"C:\\XV.EXE C:\\{name}", files={name: text.encode("cp437")})
        elif isinstance(step, Direct):
            step = Start(step.command)
        converted.append(step)
    programs = {"LT.EXE": prog("LT.EXE"), "XV.EXE": dosrun.built("XV.EXE"),
                "GONE.COM": prog("GONE.COM")}
    outcomes, _ = launchrun.session(files, converted, cwd, c_files=programs)
    return outcomes


RETURNED = "returned KTEST=hi\n"     # LT.EXE after launch_selected came back, XV.EXE after execv
DEEP = "D:" + DEEP_DIR
HELD = 0                            # what a program started in our place gets less
BIG_ENV = [f"SET BIG{i}={'x' * 96}" for i in range(9)]     # 900 bytes more environment


def image_path(path):
    return path[3:].replace("\\", "/")


class Paths(unittest.TestCase):
    def test_started_from_the_searched_directory(self):
        files = [DosFile("GO.EXE", prog("PEXE.EXE")), DosFile("DOS/GO.EXE", prog("PEXE.EXE")),
                 DosFile("SUB/GO.COM", prog("PCOM.COM"))]
        cases = [
            ("D:\\", Pick("GO.EXE", EXE, drive="D:", dir="\\DOS\\"), "D:\\DOS\\GO.EXE"),
            ("D:\\", Pick("GO.EXE", EXE), "D:\\GO.EXE"),
            ("D:\\SUB", Pick("GO.EXE", EXE, dir="..\\"), "D:\\GO.EXE"),
            ("D:\\", Pick("GO.COM", COM, dir="SUB\\"), "D:\\SUB\\GO.COM"),
        ]
        steps = []
        for cwd, pick, _ in cases:
            steps += [f"cd {cwd[2:]}", Launch([pick])]
        for (cwd, pick, path), out in zip(cases, session(files, steps)):
            with self.subTest(cwd=cwd, dir=pick.dir, name=pick.name):
                self.assertEqual(out.code, 0)
                self.assertEqual(out.stdout, "", "the launcher did not come back")
                self.assertEqual(len(out.probes), 1)
                self.assertEqual(out.probes[0]["PATH"], path)
                self.assertEqual(out.probes[0]["KTEST"], "hi", "environment copied")


class Arguments(unittest.TestCase):
    # and what only LT.EXE can give: a tab, no prompt at all
    ANSWERS = launchrun.ANSWERS + [("a\tb", " a\tb", "1"), (None, "", "0")]

    def test_words_reach_com_and_exe_programs(self):
        files = [DosFile("GO.COM", prog("PCOM.COM")), DosFile("GO.EXE", prog("PEXE.EXE"))]
        cases = [(name, kind, a) for name, kind in [("GO.COM", COM), ("GO.EXE", EXE)]
                 for a in self.ANSWERS]
        steps = [Launch([Pick(name, kind, answer)]) for name, kind, (answer, _, _) in cases]
        for (name, kind, (answer, tail, count)), out in zip(cases, session(files, steps)):
            with self.subTest(name=name, answer=answer):
                self.assertEqual(out.code, 0)
                check_probe(self, out, PROG=name[-3:], TAIL=tail, ARGS=count)

    def test_fcbs_hold_the_first_two_words(self):
        # as DOS parses them for the command interpreter: drive, name, extension
        blank = " " * 11
        files = [DosFile("GO.COM", prog("PCOM.COM")), DosFile("GO.EXE", prog("PEXE.EXE"))]
        cases = [("GO.COM", COM, "d:foo.txt *.dat", f"4:FOO     TXT 0:????????DAT "),
                 ("GO.EXE", EXE, "  x  c:y.z  w", f"0:X{blank[1:]} 3:Y       Z   "),
                 ("GO.COM", COM, None, f"0:{blank} 0:{blank} ")]
        steps = [Launch([Pick(name, kind, answer)]) for name, kind, answer, _ in cases]
        for (name, _, answer, fcbs), out in zip(cases, session(files, steps)):
            with self.subTest(name=name, answer=answer):
                check_probe(self, out, FCBS=fcbs)

    def test_batch_file_gets_the_text_as_typed(self):
        # With the probe as command interpreter, its tail is the command line;
        # the launcher ends with 0 whatever the interpreter's code (/X=7).
        files = [DosFile("GO.BAT", args_bat()), DosFile("SH.COM", prog("PCOM.COM"))]
        cases = [("  a  b   c  ", "/c D:\\GO.BAT   a  b   c  "),
                 ("", "/c D:\\GO.BAT "),
                 (None, "/c D:\\GO.BAT"),
                 ("/X=7", "/c D:\\GO.BAT /X=7")]
        steps = [Launch([Pick("GO.BAT", BAT, answer, drive="D:", dir="\\")],
                        env={"COMSPEC": "D:\\SH.COM"}) for answer, _ in cases]
        for (answer, line), out in zip(cases, session(files, steps)):
            with self.subTest(answer=answer):
                self.assertEqual(out.code, 0)
                self.assertEqual(out.stdout, "", "the launcher ended with the interpreter")
                self.assertEqual([p["TAIL"] for p in out.probes], [line])

    def test_batch_file_runs_with_its_parameters(self):
        files = [DosFile("GO.BAT", args_bat())]
        cases = [(" one  two   three ", "[D:\\GO.BAT] [one] [two] [three] [] [] [] [] [] []"),
                 (None, "[D:\\GO.BAT] [] [] [] [] [] [] [] [] []")]
        steps = [Launch([Pick("GO.BAT", BAT, answer, drive="D:", dir="\\")]) for answer, _ in cases]
        for (answer, recorded), out in zip(cases, session(files, steps)):
            with self.subTest(answer=answer):
                self.assertEqual(out.code, 0)
                self.assertEqual(out.stdout, "")
                self.assertEqual(out.bat, recorded + "\r\n")


class ExitCodes(unittest.TestCase):
    def test_program_exit_code_reaches_the_batch_file(self):
        files = [DosFile("GO.COM", prog("PCOM.COM")), DosFile("GO.EXE", prog("PEXE.EXE"))]
        cases = [(name, kind, code) for name, kind in [("GO.COM", COM), ("GO.EXE", EXE)]
                 for code in (0, 1, 7, 255)]
        steps = [Launch([Pick(name, kind, f"/X={code}")]) for name, kind, code in cases]
        for (name, kind, code), out in zip(cases, session(files, steps)):
            with self.subTest(name=name, code=code):
                self.assertEqual(out.code, code)
                self.assertEqual(len(out.probes), 1)


    def test_exe_that_dos_loads_high_starts_from_the_stub_with_its_code(self):
        files = [DosFile("HIGH.EXE", loaded_high(42))]
        out, = session(files, [Launch([Pick("HIGH.EXE", EXE), Pick("HIGH.EXE", EXE)])])
        self.assertEqual(out.code, 42)
        self.assertEqual(out.stdout, "", "the launcher did not come back")


class Failures(unittest.TestCase):
    def test_program_that_cannot_start_leaves_the_launcher_running(self):
        exe = prog("PEXE.EXE")
        files = [DosFile("MZ.EXE", b"MZ"), DosFile("BROKEN.EXE", broken_header(exe)),
                 DosFile("TEXT.EXE", b"echo hello\r\n"), DosFile("EMPTY.COM", b""),
                 DosFile("HUGE.COM", b"\x90" * 65300),
                 DosFile("GREEDY.EXE", needs_memory(exe, 0xFFFF))]
        names = ["GONE.EXE", "CON", "MZ.EXE", "BROKEN.EXE", "TEXT.EXE", "EMPTY.COM", "HUGE.COM",
                 "GREEDY.EXE"]
        steps = [Launch([Pick(n, EXE if n.endswith("EXE") else COM)]) for n in names]
        for name, out in zip(names, session(files, steps)):
            with self.subTest(name=name):
                self.assertEqual(out.code, 0)
                self.assertEqual(out.stdout, RETURNED)
                self.assertEqual(out.probes, [])

    def test_com_images_up_to_ff00h_bytes_start(self):
        com = prog("PCOM.COM")
        sizes = [0xFF00 - 2, 0xFF00 - 1, 0xFF00, 0xFF00 + 1]
        files = [DosFile(f"S{n}.COM", com + b"\0" * (n - len(com))) for n in sizes]
        steps = [Launch([Pick(f"S{n}.COM", COM)]) for n in sizes]
        for n, out in zip(sizes, session(files, steps)):
            with self.subTest(size=n):
                if n <= 0xFF00:
                    self.assertEqual(out.stdout, "")
                    self.assertEqual([p["PROG"] for p in out.probes], ["COM"])
                else:
                    self.assertEqual(out.stdout, RETURNED)
                    self.assertEqual(out.probes, [])

    # how it is started, GO.EXE's path, the tail
    REFUSED = [
        (Launch, "GO.EXE", None),       # a short path and no tail
        (Launch, "D:\\PROGRAMS\\OF\\THIS\\TEST\\IN\\A\\DEEP\\TREE\\GO.EXE", TWENTY),  # past the PSP
        (Execv, DEEP + "ABCDEFGH.EXE", words(125)),     # the longest path and tail execv takes
    ]

    def test_a_refused_start_leaves_the_launcher_whole(self):
        # GREEDY.EXE, beside GO.EXE, asks for a minimum of FFFFh paragraphs:
        # the plan refuses it from its header, before anything is given up,
        # twice, and GO.EXE then starts with the path, the tail and the
        # memory it gets when it is the first start.
        exe = prog("PEXE.EXE")
        files, steps = [], []
        for how, go, tail in self.REFUSED:
            folder = go[:go.rfind("\\") + 1]
            greedy = folder + "GREEDY.EXE"
            files += [DosFile(image_path(go) if folder else go, exe),
                      DosFile(image_path(greedy) if folder else greedy, needs_memory(exe, 0xFFFF))]
            if how is Execv:
                steps += [Execv([(go, tail)]), Execv([(greedy, tail), (greedy, tail), (go, tail)])]
                continue
            ok, bad = (Pick(name, EXE, tail, drive=folder[:2], dir=folder[2:])
                       for name in ("GO.EXE", "GREEDY.EXE"))
            steps += [Launch([ok]), Launch([bad, bad, ok])]
        outcomes = session(files, steps)
        for (how, go, tail), first, after in zip(self.REFUSED, outcomes[0::2], outcomes[1::2]):
            with self.subTest(path=go, tail=tail):
                self.assertEqual(after.stdout, RETURNED * 2)
                self.assertEqual(after.code, 0)
                self.assertEqual(first.probes[0]["TAIL"], " " + tail if tail else "")
                for key in ("PATH", "TAIL", "MEM"):
                    self.assertEqual(after.probes[0][key], first.probes[0][key], key)

    def test_program_gone_when_dos_loads_it_ends_the_launcher_with_all_memory_back(self):
        # GONE.COM deletes each program as its start reaches DOS, after every
        # check: loaded over the launcher, started by the stub (an EXE that
        # DOS loads high), or the interpreter of a batch file.  The launcher
        # ends with code 0, and the next program gets all the memory, with a
        # 900-byte environment too.
        exe, com = prog("PEXE.EXE"), prog("PCOM.COM")
        files = [DosFile("GO.EXE", exe), DosFile("A.EXE", exe), DosFile("B.COM", com),
                 DosFile("HIGH.EXE", loaded_high(0)), DosFile("GO.BAT", args_bat()),
                 DosFile("SH.COM", com)]
        gone = "C:\\GONE.COM D:\\A.EXE D:\\B.COM D:\\HIGH.EXE D:\\SH.COM"
        picks = [Pick("A.EXE", EXE, drive="D:", dir="\\"), Pick("B.COM", COM, drive="D:", dir="\\"),
                 Pick("HIGH.EXE", EXE, drive="D:", dir="\\"),
                 Pick("GO.BAT", BAT, drive="D:", dir="\\")]
        steps = BIG_ENV + ["SET COMSPEC=D:\\SH.COM", gone, Direct("D:\\GO.EXE")]
        for pick in picks:
            steps += [Launch([pick, Pick("GO.EXE", EXE)]), Direct("D:\\GO.EXE")]
        before, *outcomes = session(files, steps)
        for pick, launched, after in zip(picks, outcomes[0::2], outcomes[1::2]):
            with self.subTest(name=pick.name):
                self.assertEqual(launched.code, 0)
                self.assertEqual(launched.stdout, "")
                self.assertEqual(launched.probes, [])
                self.assertEqual(after.probes[0]["MEM"], before.probes[0]["MEM"])

    def test_no_command_interpreter_no_batch_file(self):
        files = [DosFile("GO.BAT", args_bat())]
        out, = session(files, [Launch([Pick("GO.BAT", BAT, "x", drive="D:", dir="\\")],
                                      env={"COMSPEC": ""})])
        self.assertEqual(out.code, 0)
        self.assertEqual(out.stdout, RETURNED)
        self.assertIsNone(out.bat)


class Lengths(unittest.TestCase):
    LONGEST = DEEP + "ABCDEFGH.COM"
    CASES = [   # path, words; a tail is one more
        ("D:\\GO.COM", "a"),
        ("D:\\SPILL\\GO.COM", words(47)),   # path and tail 66 bytes: they filled the PSP
        ("D:\\SPILL\\GO.COM", words(48)),   # 67: they went past it
        (LONGEST, ""),
        (LONGEST, words(125)),
        ("D:\\GO.COM", words(125)),
    ]

    def test_held_memory_is_the_same_at_every_length(self):
        # and with a 900-byte environment
        self.assertEqual(len(self.LONGEST), 79)
        com = prog("PCOM.COM")
        files = [DosFile(image_path(path), com) for path in {p for p, _ in self.CASES}]
        steps, cases = [], []
        for env in ([], BIG_ENV):
            steps += env
            for path, w in self.CASES:
                steps += [Direct(path), Execv([(path, w)])]
                cases.append((path, w, len(env)))
        outcomes = session(files, steps)
        for i, (path, w, env) in enumerate(cases):
            direct, started = outcomes[2 * i], outcomes[2 * i + 1]
            with self.subTest(path=len(path), tail=len(w) + 1 if w else 0, env=env):
                self.assertEqual(started.stdout, "", "execv came back")
                self.assertEqual(len(started.probes), 1)
                probe = started.probes[0]
                self.assertEqual(probe["PATH"], path)
                self.assertEqual(probe["TAIL"], " " + w if w else "")
                self.assertEqual(probe["KTEST"], "hi", "environment copied")
                self.assertEqual(int(direct.probes[0]["MEM"]) - int(probe["MEM"]), HELD)


class Memory(unittest.TestCase):
    def test_benchmark_started_program_gets_the_memory_back(self):
        """Prints the memory block a probe is given, started directly and by
        the launcher: all of it."""
        exe = prog("PEXE.EXE")
        files = [DosFile("GO.COM", prog("PCOM.COM")), DosFile("GO.EXE", exe),
                 DosFile("A/LONGER/PATH/GO.EXE", exe)]
        runs = [("COM", "GO.COM", COM, "", 0), ("EXE", "GO.EXE", EXE, "", 0),
                ("EXE, longer path", "GO.EXE", EXE, "\\A\\LONGER\\PATH\\", 0)]
        steps = []
        for _, name, kind, d, _ in runs:
            steps += [Direct(f"D:{d}{name}"), Launch([Pick(name, kind, drive="D:", dir=d)])]
        outcomes = session(files, steps)
        print()
        for i, (label, _, _, _, most) in enumerate(runs):
            report_memory(self, label, outcomes[2 * i], outcomes[2 * i + 1], "by the launcher",
                          most)


if __name__ == "__main__":
    unittest.main()
