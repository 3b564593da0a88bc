r"""The batch file's start from the menu against the same batch run by the
interpreter at the prompt, the same on DOSBox and on FreeDOS: the batch
runs the start recorder, then ARENA.COM, whose walk of the arena shows
where the stub lies.

    table = run_starts(run, comspec)    # run: dosrun.run or qemurun.run
    o = table[0]                        # a Start a case, with its
    o.held, o.prompt, o.menu            # bytes less from the menu, and walks

Each case runs at the prompt as "COMSPEC /C" of the batch and from the
menu of KELVO.EXE on its folder, with the environment block as the
machine gives it and, where the interpreter is one TIGHT.COM can start
(DOSBox's; not FreeCOM, an EXE with relocations), through TIGHT.COM,
which sizes it to the strings and the name, as MS-DOS does.  The menu's
walk is the prompt's with the stub's block put in where the
interpreter's blocks begin: nothing of the start lies below the stub (a
hole, or the interpreter's environment block apart from its own block).
Through TIGHT.COM the interpreter's environment block from the menu is
the one the machine's own EXEC makes, which DOSBox makes larger than
TIGHT.COM does: there only what lies below the stub is compared.
"""
from dataclasses import dataclass

from arenas import parse_walks, stub_paras, walker
from launchrun import parse_probes, prog
from session import Command, DosFile

BATCH = b"@D:\\B\\GO.EXE\r\n@C:\\ARENA.COM\r\n"
TIGHT = "progs/TIGHT.COM"


@dataclass
class Start:
    tight: bool
    prompt: object          # arenas.Walk while the batch's program has ended
    menu: object
    mem: tuple              # the recorder's block at the prompt and from the menu

    @property
    def held(self):
        return self.mem[0] - self.mem[1]

    def __str__(self):
        return "the environment sized to the name" if self.tight else "the environment as given"


def run_starts(run, comspec, tight=(False, True), **options):
    """The cases of tight in one session of run, COMSPEC being comspec: a
    Start each."""
    files = [DosFile("B/GO.BAT", BATCH), DosFile("B/GO.EXE", prog("PEXE.EXE"))]
    lines = ["@ECHO OFF", "SET KTEST=hi"]
    for i, sized in enumerate(tight):
        starter = "C:\\TIGHT.COM " if sized else ""
        lines += [f"SET PROBE=C:\\P{i}.TXT", f"SET ARENA=C:\\A{i}.TXT",
                  Command(f"{starter}{comspec} /C D:\\B\\GO.BAT"),
                  f"SET PROBE=C:\\M{i}.TXT", f"SET ARENA=C:\\W{i}.TXT",
                  Command(f"{starter}C:\\KELVO.EXE D:\\B\\", stdin=b"a")]
    whole = run(lines, files, programs=[TIGHT], c_files={"ARENA.COM": walker()}, **options)
    starts = []
    for i, sized in enumerate(tight):
        prompt, menu = (parse_walks(whole.c_files.get(f"{n}{i}.TXT")) for n in "AW")
        mem = tuple(int(parse_probes(whole.c_files.get(f"{n}{i}.TXT"))[0]["MEM"]) for n in "PM")
        starts.append(Start(sized, prompt[0], menu[0], mem))
    return starts


def stub_at(walk):
    """The index of the stub's block in a walk from the menu."""
    return next(i for i, (_, kind, size, _) in enumerate(walk.blocks)
                if kind == "PSP" and size == stub_paras() - 1)


def shape(walk):
    """A walk's blocks but the walker's own, which is what is left."""
    return [(kind, size, name) for _, kind, size, name in walk.blocks
            if (kind, size) != ("SELF", walk.own)]


def check(test, start, shell_keeps_exec_environment=False):
    """Below the stub lies what lies below the interpreter at the prompt;
    above it, as the environment is given, what lies above that; the
    stub holds its own 400 bytes there.  shell_keeps_exec_environment:
    the interpreter keeps the environment block EXEC made for it, just
    below its own blocks (kernels.py)."""
    prompt, menu = shape(start.prompt), shape(start.menu)
    at = stub_at(start.menu)
    test.assertEqual(menu[:at], prompt[:at], "below the stub")
    # not between the interpreter's environment block and its own
    if shell_keeps_exec_environment:
        # there the block above the stub is the batch's interpreter's
        # environment, named COMMAND as the machine's shell below it is:
        # past it come the interpreter's own blocks, those of the machine's
        # shell (between DOS's block and the stub) over again.  The walk
        # names owners; it does not tell two programs of one name apart.
        shell = menu[1:at]
        test.assertEqual(menu[at + 2:at + 2 + len(shell)], shell, "the interpreter past the stub")
    else:
        test.assertNotEqual(menu[at - 1][2], menu[at + 1][2], "the owners around the stub")
    if not start.tight:
        test.assertEqual(menu[at + 1:], prompt[at:], "above the stub")
        test.assertEqual(start.held, stub_paras() * 16)
    test.assertTrue(start.menu.whole)
