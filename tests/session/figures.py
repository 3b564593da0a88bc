"""What the benchmarks and the memory checks share: the heap of KELVO.EXE
from its link map and the catalogue records it and DOS memory hold (as
platform/dos/far.cpp and heap.cpp count them) beside the windows' screen
buffers, BENCH.EXE's clock, and directories of many programs."""
import os
import random
import re

from session import BUILD, DosFile

RECORD = 32                 # a far record: two paragraphs
MENU_BUFFER = 2500          # the menu's screen buffer
PROMPT_BUFFER = 1000        # the argument prompt's
WINDOWS = MENU_BUFFER + PROMPT_BUFFER   # what the search leaves free: a term a window
HEAP_HEADER = 4             # a heap block's
KEPT_BLOCKS = 4             # the blocks that what is left free serves, with their headers
LEAST_REST = 64             # the least room the records take from the heap
PIT_HZ = 1193182


def map_symbol(name, program="KELVO"):
    with open(os.path.join(BUILD, f"{program}.map")) as f:
        text = f.read()
    return int(re.search(r"0x([0-9a-f]+)\s+" + name + " = ", text).group(1), 16)


def heap_bytes():
    return map_symbol("__heap_end") - map_symbol("__heap_start")


def heap_records():
    """The records the heap holds beside the windows: one block of what it
    has left, from the paragraph after its header."""
    kept = WINDOWS + KEPT_BLOCKS * (HEAP_HEADER + 3)
    room = heap_bytes()
    if room < HEAP_HEADER + kept + LEAST_REST:
        return 0
    room = min((room - HEAP_HEADER - kept) & ~3, 0xfff0)
    start = map_symbol("__heap_start") + HEAP_HEADER
    return max(0, ((start + room) // 16 - (start + 15) // 16) // (RECORD // 16))


def kept_paragraphs(program):
    """What a program of the run-time keeps of its memory block: the PSP,
    its code and the 64 KB of its data."""
    return 0x10 + map_symbol("__data_para", program) + 0x1000


def capacity(bench_a):
    """The programs KELVO holds, from what BENCH A printed in the same
    session setting: the heap's records, then those of DOS's free blocks,
    the one after BENCH's own block grown or shrunk to KELVO's."""
    psp = kept = None
    blocks = []
    for line in bench_a.split("\n"):
        words = line.split()
        if words[:1] == ["A"]:
            psp, kept = int(words[1]), int(words[2])
        elif words[:1] == ["B"]:
            blocks.append((int(words[1]), int(words[2])))
    grown = kept_paragraphs("BENCH") - kept_paragraphs("KELVO")
    paragraphs = [p + grown if seg == psp + kept + 1 else p for seg, p in blocks]
    return heap_records() + sum(p // (RECORD // 16) for p in paragraphs if p >= RECORD // 16)


def times(text):
    """Seconds at each BENCH T line."""
    out = []
    for line in text.split("\n"):
        if line.startswith("T "):
            _, ticks, count = line.split()
            out.append((int(ticks) * 65536 + int(count)) / PIT_HZ)
    return out


def many_programs(folder, count, others=0, name_order=False):
    """count empty programs P00000.EXE ... in folder, and others empty
    files D00000.DAT ... among them, in a fixed order that is not their
    names' (as a host's directory would give them), so that the catalogue
    sorts them; or, with name_order, in their names' order."""
    files = [DosFile(f"{folder}/D{i:05d}.DAT") for i in range(others)]
    files += [DosFile(f"{folder}/P{i:05d}.EXE") for i in range(count)]
    if not name_order:
        random.Random(count).shuffle(files)
    return files
