"""The processor check at the entry of KELVO.EXE.

It is run on DOSBox-X's models of the 8086, 186 and 286, and on its 386
(npm's emulators package under Node, through dosboxxrun).  DOSBox itself
emulates a 386 or later only: the 386 path is run there too.

The entry code is also checked as objdump decodes it for the 8086, run
by a small model of the instructions it uses, on each processor's way
with FLAGS bits 12-15 (the one difference the check tests).  That shows
what no emulator run here can: a 386 under a V86 monitor (DOSBox-X's
EMS leaves DOS in real mode), and that each instruction run before the
386 path is an 8086 one: no operand-size, address-size or FS/GS prefix,
no 0Fh opcode, none of the 186's additions.  DOSBox-X's 8086 runs 66h
and 0Fh as a 386 does, so such a slip shows there only as a hang on its
186 or 286, and a 186 addition only as a hang on its 8086.
"""
import os
import re
import subprocess
import unittest
from concurrent.futures import ThreadPoolExecutor

import dosboxxrun
import mz
from dosrun import BUILD, KELVO_EXE, Command, DosFile, run_kelvo
from harness import HarnessError
from texts import BANNER, OLD_PROCESSOR, USAGE

HEADER = 0x20
MESSAGE = OLD_PROCESSOR.replace("\n", "\r\n")    # as the image holds it
# first bytes that no 8086 decodes as the same instruction
NOT_8086 = {0x0F, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B,
            0x6C, 0x6D, 0x6E, 0x6F, 0xC0, 0xC1, 0xC8, 0xC9}
REGS16 = ["ax", "cx", "dx", "bx", "sp", "bp", "si", "di"]


# What POPF leaves in FLAGS and PUSHF then reads back, by processor.
def flags_8086(value):      # and 186: bits 12-15 always set
    return value & 0x0FD5 | 0xF002


def flags_286(value):       # real mode: bits 12-15 always clear
    return value & 0x0FD5 | 0x0002


def flags_386(value):       # bit 15 always clear
    return value & 0x7FD5 | 0x0002


def flags_386_v86(value):   # under a V86 monitor with IOPL 3: IOPL stays
    return value & 0x4FD5 | 0x3002


def cpu_ok_address():
    """The code offset of the 386 path, from the linker's map."""
    with open(os.path.join(BUILD, "KELVO.map")) as f:
        for line in f:
            m = re.match(r"\s+0x([0-9a-f]+)\s+cpu_ok$", line)
            if m:
                return int(m.group(1), 16)
    raise AssertionError("no cpu_ok in KELVO.map")


def decode(path, start, stop):
    """{code offset: (bytes, mnemonic, operands)} of [start, stop)."""
    out = subprocess.run(["objdump", "-D", "-b", "binary", "-m", "i8086",
                          f"--start-address={HEADER + start}", f"--stop-address={HEADER + stop}",
                          path], check=True, capture_output=True, text=True).stdout
    code = {}
    for line in out.splitlines():
        m = re.match(r"\s*([0-9a-f]+):\t([0-9a-f ]+)\t(\S+)\s*(.*)$", line)
        if m:
            code[int(m.group(1), 16) - HEADER] = (bytes.fromhex(m.group(2)), m.group(3),
                                                  m.group(4).split(","))
    return code


class Machine:
    """The entry code run on one processor, from DOS's start of an EXE."""

    def __init__(self, image, code, flags_of):
        self.image, self.code, self.flags_of = image, code, flags_of
        self.regs = dict.fromkeys(REGS16, 0)
        self.segs = {"cs": "code", "ds": "psp", "es": "psp", "ss": "data"}
        self.stack = []
        self.flags = flags_of(0x0202)
        self.printed = ""

    def value(self, operand):
        if operand.startswith("$"):
            return int(operand[1:], 16)
        return self.regs[operand[1:]]

    def set_logic(self, result):
        self.zf = result & 0xFFFF == 0
        return result & 0xFFFF

    def dos(self):
        ah, al = self.regs["ax"] >> 8, self.regs["ax"] & 0xFF
        if ah == 0x09:
            assert self.segs["ds"] == "code", "the message is addressed from CS"
            at = HEADER + self.regs["dx"]
            self.printed += self.image[at:self.image.index(b"$", at)].decode("ascii")
            return None
        if ah == 0x4C:
            return ("exit", al)
        raise AssertionError(f"INT 21h AH={ah:02X}h")

    def step(self, at):
        """Runs one instruction; the next offset, or how the program ended."""
        raw, op, args = self.code[at]
        if raw[0] in NOT_8086 or any("%e" in a or "%fs" in a or "%gs" in a for a in args):
            raise AssertionError(f"{op} {','.join(args)} at {at:#x} is not 8086 code")
        nxt = at + len(raw)
        if op == "pushf":
            self.stack.append(self.flags)
        elif op == "popf":
            self.flags = self.flags_of(self.stack.pop())
        elif op == "push":
            reg = args[0][1:]
            self.stack.append(self.regs[reg] if reg in self.regs else self.segs[reg])
        elif op == "pop":
            reg = args[0][1:]
            if reg in self.regs:
                self.regs[reg] = self.stack.pop()
            else:
                self.segs[reg] = self.stack.pop()
        elif op == "mov" and args[1][1:] in self.regs:
            self.regs[args[1][1:]] = self.value(args[0])
        elif op == "mov" and args[1] in ("%ah", "%al"):
            shift = 8 if args[1] == "%ah" else 0
            self.regs["ax"] = self.regs["ax"] & ~(0xFF << shift) | self.value(args[0]) << shift
        elif op in ("and", "or"):
            reg = args[1][1:]
            a, b = self.regs[reg], self.value(args[0])
            self.regs[reg] = self.set_logic(a & b if op == "and" else a | b)
        elif op == "test":
            self.set_logic(self.value(args[0]) & self.value(args[1]))
        elif op == "cmp":
            self.zf = self.value(args[1]) == self.value(args[0])
        elif op in ("je", "jne", "jmp"):
            taken = op == "jmp" or (op == "je") == self.zf
            return int(args[0], 16) - HEADER if taken else nxt
        elif op == "int" and args[0] == "$0x21":
            return self.dos() or nxt
        else:
            raise AssertionError(f"{op} {','.join(args)} at {at:#x}: not in this model")
        return nxt


def run_entry(flags_of):
    """How the entry code ends on that processor: ("386 path", flags) or
    ("exit", code), with what it printed."""
    with open(KELVO_EXE, "rb") as f:
        image = f.read()
    entry = mz.word(image, "ip")
    assert mz.word(image, "cs") == 0, "the entry is in the code segment at 0"
    cpu_ok = cpu_ok_address()
    machine = Machine(image, decode(KELVO_EXE, entry, cpu_ok), flags_of)
    at = entry
    for _ in range(100):
        if at == cpu_ok:
            return ("386 path", machine.flags), machine.printed
        at = machine.step(at)
        if isinstance(at, tuple):
            return at, machine.printed
    raise AssertionError("the check does not end")


GO_COM = bytes([0xB8, 0x07, 0x4C, 0xCD, 0x21])     # mov ax,4C07h; int 21h
MACHINE_TIMEOUT = 30    # seconds; a run takes about two


def on_processor(cputype):
    """KELVO.EXE on a menu of GO.COM in DOSBox-X on cputype, at the speed
    and core the refusal was first seen at; once the banner shows, A is
    typed, which starts GO.COM (exit code 7).  What KELVO printed and its
    exit code, or how the session failed."""
    try:
        r = dosboxxrun.run([Command("C:\\KELVO.EXE D:\\GO\\", stdin=b"a")],
                           [DosFile("GO/GO.COM", GO_COM)], type_after=BANNER.splitlines()[-1],
                           cputype=cputype, cycles="fixed 20000", timeout=MACHINE_TIMEOUT)
    except HarnessError as e:
        return str(e)
    return r.stdout, r.code


class ProcessorModels(unittest.TestCase):
    def test_older_processors_are_refused_and_a_386_shows_the_menu(self):
        cases = [("8086", OLD_PROCESSOR, 1),
                 ("80186", OLD_PROCESSOR, 1),
                 ("286", OLD_PROCESSOR, 1),
                 ("386", BANNER, 7)]        # GO.COM's code: the menu started it
        with ThreadPoolExecutor(len(cases)) as pool:
            ends = list(pool.map(on_processor, [cputype for cputype, _, _ in cases]))
        for (cputype, printed, code), end in zip(cases, ends):
            with self.subTest(cputype=cputype):
                if isinstance(end, str):
                    self.fail(end)
                self.assertEqual(end, (printed, code))


class ProcessorCheck(unittest.TestCase):
    def test_older_processors_are_refused_and_a_386_goes_on(self):
        start = flags_386(0x0202)
        cases = [("8086, 8088, 186", flags_8086, ("exit", 1), MESSAGE),
                 ("286", flags_286, ("exit", 1), MESSAGE),
                 ("386", flags_386, ("386 path", start), ""),
                 ("386 under a V86 monitor", flags_386_v86,
                  ("386 path", flags_386_v86(0x0202)), "")]
        for name, flags_of, end, printed in cases:
            with self.subTest(processor=name):
                self.assertEqual(run_entry(flags_of), (end, printed))

    def test_a_386_in_dosbox_runs_the_program(self):
        r = run_kelvo("/h", cputype="386")
        self.assertTrue(r.stdout.startswith(USAGE), r.stdout)
        self.assertNotIn("80386", r.stdout)
        self.assertEqual(r.code, 0)


if __name__ == "__main__":
    unittest.main()
