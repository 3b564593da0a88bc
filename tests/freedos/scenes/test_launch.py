"""Programs started from the menu on each kernel: COM and EXE programs
with their tails and exit codes, a batch file that the shell runs with its
parameters, and the memory a started program gets, against the same
program started at the prompt, also when a batch file runs it.  The
started programs are the start recorders of launchrun (PCOM.COM,
PEXE.EXE) and ARGS.BAT."""
import unittest
from dataclasses import dataclass, field

from fdscenes import BATCH_HELD, HELD, in_parallel, typed, wait_menu, wait_prompt
from harness import ctrl
from launchrun import ANSWERS, DEEP_DIR, Start, args_bat, prog, report_memory, session
from qemurun import DosFile, run
from texts import BANNER

CODES = (0, 1, 7, 200, 255)
BIG_ENVIRONMENT = [f"SET BIG{i}={'x' * 95}" for i in range(9)]     # 909 bytes
LONG_DIR = "D:" + DEEP_DIR
LONG_TAIL = "abcdefghi " * 3 + "abcdefghi"                         # 39, the prompt's most


@dataclass
class FromMenu:
    """KELVO.EXE args, then the user's keys, with the text typed at the
    argument prompt when answer is given."""
    keys: list = field(default_factory=list)
    answer: str = None
    args: str = ""
    on_screen: bool = False


def starts(files, steps, before=()):
    """One session of steps, each a FromMenu or the command line of a
    start at the prompt, recorded as launchrun records a Start; an Outcome
    each."""
    def start(step):
        if isinstance(step, str):
            return Start(step)
        return Start(f"C:\\KELVO.EXE {step.args}", on_screen=step.on_screen,
                     after=["C:\\HOLD.COM"])

    def play(m):
        for step in steps:
            if isinstance(step, str):
                continue
            wait_menu(m)
            m.keys(*step.keys)
            if step.answer is not None:
                wait_prompt(m)
                m.keys(*typed(step.answer))
            m.held()
    outcomes, _ = session(files, list(before) + [start(s) for s in steps], run=run, play=play)
    return outcomes


PROGRAMS = [DosFile("GO.COM", prog("PCOM.COM")), DosFile("GO.EXE", prog("PEXE.EXE"))]
KINDS = [("GO.COM", "a"), ("GO.EXE", "b")]

EXIT_CODES = [(name, code, FromMenu([ctrl(letter)], f"/X={code}"))
              for name, letter in KINDS for code in CODES]
TAILS = [(name, answer, tail, words, FromMenu([ctrl(letter)], answer))
         for name, letter in KINDS for answer, tail, words in ANSWERS]
BATCH = [(" one  two   three ", "[GO.BAT] [one] [two] [three] [] [] [] [] [] []\r\n"),
         (None, "[GO.BAT] [] [] [] [] [] [] [] [] []\r\n")]
RUN_BAT = DosFile("B/RUN.BAT", b"@D:\\GO.EXE\r\n")
MEMORY = [   # what, the files, the command at the prompt, Kelvo's start, lines before, held
    ("COM", PROGRAMS, "D:\\GO.COM", FromMenu(["a"]), [], (HELD, HELD)),
    ("EXE", PROGRAMS, "D:\\GO.EXE", FromMenu(["b"]), [], (HELD, HELD)),
    ("79-character path, 39-character tail",
     [DosFile(DEEP_DIR[1:].replace("\\", "/") + "ABCDEFGH.COM", prog("PCOM.COM"))],
     f"{LONG_DIR}ABCDEFGH.COM {LONG_TAIL}", FromMenu([ctrl("a")], LONG_TAIL, LONG_DIR), [],
     (HELD, HELD)),
    ("COM, 909-byte environment", PROGRAMS, "D:\\GO.COM", FromMenu(["a"]), BIG_ENVIRONMENT,
     (HELD, HELD)),
    ("EXE run by RUN.BAT, against COMMAND /C RUN.BAT", PROGRAMS + [RUN_BAT],
     "C:\\COMMAND.COM /C D:\\B\\RUN.BAT", FromMenu(["a"], args="D:\\B\\"), [], (0, BATCH_HELD)),
]


def part_outcomes(part):
    if part == "codes":
        return starts(PROGRAMS, [s for *_, s in EXIT_CODES])
    if part == "tails":
        return starts(PROGRAMS, [s for *_, s in TAILS])
    if part == "batch":
        return starts([DosFile("GO.BAT", args_bat())],
                      [FromMenu([ctrl("a")] if a is not None else ["a"], a, on_screen=True)
                       for a, _ in BATCH])
    _, files, direct, start, before, _ = MEMORY[part]
    return starts(files, [direct, start], before)


class Starts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        parts = ["codes", "tails", "batch"] + list(range(len(MEMORY)))
        cls.outcomes = dict(zip(parts, in_parallel(part_outcomes, parts)))

    def test_exit_code_reaches_errorlevel(self):
        for (name, code, _), out in zip(EXIT_CODES, self.outcomes["codes"]):
            with self.subTest(name=name, code=code):
                self.assertEqual(out.code, code)
                self.assertEqual(out.stdout, BANNER)
                self.assertEqual([p["PROG"] for p in out.probes], [name[-3:]])

    def test_typed_words_reach_com_and_exe_programs(self):
        for (name, answer, tail, words, _), out in zip(TAILS, self.outcomes["tails"]):
            with self.subTest(name=name, answer=answer):
                self.assertEqual(out.code, 0)
                self.assertEqual([(p["PROG"], p["TAIL"], p["ARGS"], p["KTEST"]) for p in out.probes],
                                 [(name[-3:], tail, words, "hi")])

    def test_batch_file_runs_in_freecom_with_its_parameters(self):
        for (answer, recorded), out in zip(BATCH, self.outcomes["batch"]):
            with self.subTest(answer=answer):
                self.assertEqual(out.code, 0)
                self.assertEqual(out.bat, recorded)

    def test_started_program_gets_what_it_gets_at_the_prompt(self):
        print()
        for i, (what, _, _, _, _, (least, most)) in enumerate(MEMORY):
            direct, started = self.outcomes[i]
            with self.subTest(what):
                self.assertEqual(len(started.probes), 1)
                self.assertEqual(started.probes[0]["PATH"], direct.probes[0]["PATH"])
                self.assertEqual(started.probes[0]["TAIL"], direct.probes[0]["TAIL"].rstrip())
            report_memory(self, what, direct, started, "from the menu", most, least)


if __name__ == "__main__":
    unittest.main()
