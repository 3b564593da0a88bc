"""The chosen program starts from the real KELVO.EXE's menu.

Each test is one DOSBox run: the screen driver is installed once and
plays one script to KELVO.EXE run many times in a row, each run taking
its own keys.  The started programs are the probes of launchrun.

The argument prompt's field takes only the characters 32 to 126, so a tab
cannot be typed there: a word holding a tab is shown through LT.EXE in
test_launch.
"""
import unittest
from dataclasses import dataclass, field

import launchrun
from dosrun import KELVO_EXE, DosFile, built
from harness import ENTER, Delete, HarnessError, Press, Snapshot, count_steps, ctrl
from launchrun import (ANSWERS, Outcome, Start, args_bat, broken_header, check_probe, prog,
                       report_memory)
from figures import heap_records, many_programs
from texts import BANNER


@dataclass
class Kelvo:
    """KELVO.EXE run once with args, the user doing events in it.  With
    marked, a probe runs just before it, so that the screen before KELVO
    is seen."""
    args: str
    events: list
    env: dict = field(default_factory=dict)
    marked: bool = False


@dataclass
class Run:
    outcome: Outcome
    waits: list                 # the screens at KELVO's input requests
    final: Snapshot             # the screen as KELVO ended
    before: Snapshot            # the screen before KELVO ran, when marked


def _with_screens(snaps, runs):
    """Deals out the snapshots: each run's waits by their steps, then its
    end, KELVO's own exit (its child's exits come from PSPs above it; the
    stub of a child start ends from below, where the environment block
    was).  A step that brings no key to a blocking read has no wait of its
    own."""
    first = 0
    bounds = []
    for run in runs:
        steps = count_steps(run.events)
        waits = [s for s in snaps if s.reason == "wait" and first <= s.step < first + steps]
        if not waits or waits[0].step != first:
            raise HarnessError(f"KELVO {run.args!r} did not begin at step {first}")
        bounds.append(waits)
        first += steps
    results = []
    for i, waits in enumerate(bounds):
        later = [s for s in snaps if s.seq > waits[-1].seq]
        final = next((s for s in later if s.reason == "exit" and s.psp <= waits[0].psp), None)
        if not final:
            raise HarnessError(f"KELVO {runs[i].args!r} did not end")
        before = snaps[waits[0].seq - 1] if runs[i].marked else None
        if before and before.reason != "exit":
            raise HarnessError(f"KELVO {runs[i].args!r} started after {before}")
        results.append((waits, final, before))
    return results


def kelvo_session(files, steps, cwd="D:\\"):
    """One DOSBox run; steps are Kelvo runs, launchrun Starts and autoexec
    lines.  Returns a Run for each Kelvo and an Outcome for each Start."""
    runs = [s for s in steps if isinstance(s, Kelvo)]
    starts = []
    for step in steps:
        if isinstance(step, Kelvo):
            if step.marked:
                starts.append(Start("C:\\PCOM.COM"))
            step = Start(f"C:\\KELVO.EXE {step.args}", step.env)
        starts.append(step)
    done, whole = launchrun.session(files, starts, cwd, c_files={"PCOM.COM": prog("PCOM.COM")},
                                    events=[e for run in runs for e in run.events])
    screens = iter(_with_screens(whole.snapshots, runs))
    outcomes = iter(done)
    results = []
    for step in steps:
        if isinstance(step, Kelvo):
            if step.marked:
                next(outcomes)
            results.append(Run(next(outcomes), *next(screens)))
        elif isinstance(step, Start):
            results.append(next(outcomes))
    return results


# what COMSPEC holds in DOSBox, whose autoexec does not expand %COMSPEC%
COMSPEC = "Z:\\COMMAND.COM"


def typed(text):
    """Text typed at the argument prompt, then Enter."""
    return list(text) + [ENTER]


class Paths(unittest.TestCase):
    def test_started_from_the_searched_directory(self):
        exe, com = prog("PEXE.EXE"), prog("PCOM.COM")
        files = [DosFile("GO.EXE", exe), DosFile("ZZ.COM", com), DosFile("SUB/GO.EXE", exe),
                 DosFile("SUB/GO.COM", com), DosFile("DOS/A.COM", com),
                 DosFile("DOS/GO.EXE", exe)]
        cases = [
            ("D:\\DOS\\", ["b"], "D:\\DOS\\GO.EXE"),
            ("", ["b"], "D:\\SUB\\GO.EXE"),
            ("", [Press("left", 30, 2)], "D:\\SUB\\GO.COM"),
            ("..", ["a"], "D:\\GO.EXE"),
            # a directory part of 65 characters, the longest taken
            ("\\" + ".\\" * 30 + "SUB\\", ["b"], "D:\\SUB\\GO.EXE"),
        ]
        runs = kelvo_session(files, [Kelvo(a, e) for a, e, _ in cases], cwd="D:\\SUB")
        for (args, events, path), run in zip(cases, runs):
            with self.subTest(args=args, events=events):
                out = run.outcome
                self.assertEqual(out.code, 0)
                self.assertEqual(out.stdout, BANNER)
                self.assertEqual([p["PATH"] for p in out.probes], [path])
                self.assertEqual(out.probes[0]["KTEST"], "hi", "environment copied")


class Arguments(unittest.TestCase):
    def test_typed_words_reach_com_and_exe_programs(self):
        files = [DosFile("GO.COM", prog("PCOM.COM")), DosFile("GO.EXE", prog("PEXE.EXE"))]
        cases = [(name, [ctrl(letter)] + typed(a), a, tail, words)
                 for name, letter in [("GO.COM", "a"), ("GO.EXE", "b")]
                 for a, tail, words in ANSWERS]
        cases.append(("GO.EXE", [Press("right", 30, 3)] + typed(" x "), " x ", " x", "1"))
        runs = kelvo_session(files, [Kelvo("", events) for _, events, *_ in cases])
        for (name, _, answer, tail, words), run in zip(cases, runs):
            with self.subTest(name=name, answer=answer):
                out = run.outcome
                self.assertEqual(out.code, 0)
                self.assertEqual(out.stdout, BANNER)
                check_probe(self, out, PROG=name[-3:], TAIL=tail, ARGS=words)

    def test_batch_file_gets_the_text_as_typed(self):
        # With a probe as the command interpreter, its tail is the command
        # line; then the real one runs the batch file.
        files = [DosFile("GO.BAT", args_bat()), DosFile("SH.COM", prog("PCOM.COM"))]
        probe_shell = {"COMSPEC": "D:\\SH.COM"}
        cases = [
            (["a"], probe_shell, "/c GO.BAT", None),
            ([ctrl("a")] + typed(""), probe_shell, "/c GO.BAT ", None),
            ([ctrl("a")] + typed("  a  b   c  "), probe_shell, "/c GO.BAT   a  b   c  ", None),
            ([ctrl("a")] + typed(" one  two   three "), {"COMSPEC": "Z:\\COMMAND.COM"}, None,
             "[GO.BAT] [one] [two] [three] [] [] [] [] [] []\r\n"),
        ]
        runs = kelvo_session(files, [Kelvo("", e, env) for e, env, _, _ in cases])
        for (events, _, line, recorded), run in zip(cases, runs):
            with self.subTest(events=events):
                out = run.outcome
                self.assertEqual(out.code, 0)
                self.assertEqual(out.stdout, BANNER)
                self.assertEqual([p["TAIL"] for p in out.probes], [line] if line else [])
                self.assertEqual(out.bat, recorded)


class ExitCodes(unittest.TestCase):
    def test_program_exit_code_reaches_the_batch_file(self):
        files = [DosFile("GO.COM", prog("PCOM.COM")), DosFile("GO.EXE", prog("PEXE.EXE"))]
        cases = [(letter, code) for letter in "ab" for code in (0, 1, 7, 255)]
        runs = kelvo_session(files, [Kelvo("", [ctrl(letter)] + typed(f"/X={code}"))
                                     for letter, code in cases])
        for (letter, code), run in zip(cases, runs):
            with self.subTest(letter=letter, code=code):
                self.assertEqual(run.outcome.code, code)
                self.assertEqual(len(run.outcome.probes), 1)


class Failures(unittest.TestCase):
    def test_no_start_no_message_and_the_screen_as_before(self):
        exe, com = prog("PEXE.EXE"), prog("PCOM.COM")
        files = [DosFile("GONE/GO.EXE", exe), DosFile("GONE/GO.COM", com),
                 DosFile("BROKEN/GO.EXE", broken_header(exe)), DosFile("BAT/GO.BAT", args_bat())]
        cases = [
            # directory, events, environment, the chosen line
            ("D:\\GONE\\", [Delete("D:\\GONE\\GO.EXE"), "b"], {}, "B  GO.EXE"),
            ("D:\\GONE\\", [ctrl("a"), Delete("D:\\GONE\\GO.COM")] + typed("x"), {}, "A  GO.COM"),
            ("D:\\BROKEN\\", ["a"], {}, "A  GO.EXE"),
            ("D:\\BAT\\", ["a"], {"COMSPEC": ""}, "A  GO.BAT"),
        ]
        before, *runs, after = kelvo_session(
            files, [Start("C:\\PCOM.COM")] +
            [Kelvo(a, e, env, marked=True) for a, e, env, _ in cases] + [Start("C:\\PCOM.COM")])
        self.assertEqual(after.probes[0]["MEM"], before.probes[0]["MEM"], "all memory back")
        for (args, events, env, line), run in zip(cases, runs):
            with self.subTest(args=args, events=events, env=env):
                out = run.outcome
                self.assertEqual(out.code, 0)
                self.assertEqual(out.stdout, BANNER)
                self.assertEqual(out.probes, [])
                self.assertIsNone(out.bat)
                self.assertIn(line, run.waits[0].text(20, 1, 62, 22), "listed when chosen")
                self.assertEqual(run.final.diff(run.before), [], run.final)
                self.assertEqual((run.final.cursor, run.final.cursor_shape),
                                 (run.before.cursor, run.before.cursor_shape))


class Memory(unittest.TestCase):
    def test_benchmark_memory_of_a_program_started_from_the_menu(self):
        """Prints the memory block a probe is given, started directly and from
        the menu: all of it for a COM or EXE; run by a batch file, at most
        400 bytes less than the same batch run by the command interpreter."""
        com, exe = prog("PCOM.COM"), prog("PEXE.EXE")
        files = [DosFile("GO.COM", com), DosFile("GO.EXE", exe),
                 DosFile("B/RUN.BAT", b"@D:\\GO.EXE\r\n")]
        kinds = [("the COM probe", Start("D:\\GO.COM"), "", "a", 0),
                 ("the EXE probe", Start("D:\\GO.EXE"), "", "b", 0),
                 ("the EXE probe run by RUN.BAT", Start(f"{COMSPEC} /C D:\\B\\RUN.BAT"), "D:\\B\\",
                  "a", 400)]
        steps = []
        for _, direct, args, letter, _ in kinds:
            steps += [direct, Kelvo(args, [letter])]
        results = kelvo_session(files, steps)
        print()
        for i, (label, _, _, _, most) in enumerate(kinds):
            report_memory(self, label, results[2 * i], results[2 * i + 1].outcome,
                          "from the menu", most)

    def test_ten_kelvos_nested_hold_nothing(self):
        # each KELVO starts the next from the menu, the tenth the probe
        files = [DosFile("N/GO.COM", prog("PCOM.COM")), DosFile("N/KELVO.EXE", built(KELVO_EXE))]
        direct, run = kelvo_session(files, [Start("D:\\N\\GO.COM"),
                                            Kelvo("", ["b"] * 10 + ["a"])], cwd="D:\\N")
        self.assertEqual(run.outcome.stdout, BANNER * 11)
        self.assertEqual(run.outcome.probes[0]["PATH"], "D:\\N\\GO.COM")
        self.assertEqual(run.outcome.probes[0]["MEM"], direct.probes[0]["MEM"])

    def test_resident_program_started_from_the_menu_leaves_no_hole(self):
        # GONE.COM stays resident; what is free below the next program is
        # the same as after it was started at the prompt.  A resident
        # program ends no run the screen driver could see: the key comes
        # from standard input.
        files = [DosFile("T/GONE.COM", prog("GONE.COM"))]
        (prompt, menu), _ = launchrun.session(files, [
            "D:\\T\\GONE.COM", Start("C:\\PCOM.COM"),
            "C:\\KELVO.EXE D:\\T\\ < C:\\KEY.TXT > NUL", Start("C:\\PCOM.COM")],
            c_files={"PCOM.COM": prog("PCOM.COM"), "KEY.TXT": b"a"})
        self.assertEqual(menu.probes[0]["FREE"], prompt.probes[0]["FREE"])

    def test_memory_of_the_catalogue_goes_back_before_the_start(self):
        """A directory whose records fill the heap and go on into DOS memory:
        a program started from its menu still gets what the small one's gets."""
        files = [DosFile("BIG/GO.COM", prog("PCOM.COM"))] + many_programs("BIG", heap_records() + 100)
        results = kelvo_session(files, [Start("D:\\BIG\\GO.COM"), Kelvo("D:\\BIG\\", ["a"])])
        print()
        report_memory(self, "the COM probe", results[0], results[1].outcome,
                      f"from the menu of {len(files)} programs")


if __name__ == "__main__":
    unittest.main()
