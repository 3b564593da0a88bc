"""The MZ header of a DOS executable, by the names of
platform/dos_structures.h: its words read and set, the file length it
gives, and a header made from nothing.

    mz.word(exe, "ip"), mz.length(exe)
    mz.with_words(exe, min_alloc=0xFFFF)
    mz.header(size, header_paras=2, sp=0x100)
"""
import struct

SIGNATURE = b"MZ"
WORDS = ("signature", "last_page", "pages", "relocations", "header_paras", "min_alloc",
         "max_alloc", "ss", "sp", "checksum", "ip", "cs", "reloc_table", "overlay")
OFFSET = {name: 2 * i for i, name in enumerate(WORDS)}
PAGE = 512


def word(data, name):
    return struct.unpack_from("<H", data, OFFSET[name])[0]


def with_words(data, **words):
    """data with those words of its header set."""
    out = bytearray(data)
    for name, value in words.items():
        struct.pack_into("<H", out, OFFSET[name], value)
    return bytes(out)


def length(data):
    """The file length the header gives: whole pages, the last one
    last_page bytes long (0: a whole page)."""
    return (word(data, "pages") - 1) * PAGE + (word(data, "last_page") or PAGE)


def header(size, **words):
    """The 28 bytes of a header for a file of size bytes; other words 0."""
    blank = SIGNATURE + bytes(2 * len(WORDS) - len(SIGNATURE))
    return with_words(blank, last_page=size % PAGE, pages=(size + PAGE - 1) // PAGE, **words)
