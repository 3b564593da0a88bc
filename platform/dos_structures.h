// The structures of DOS that the program reads and writes, as offsets of
// their fields: the program segment prefix, the memory control block, the
// MZ header (which platform/dos/kelvo.ld writes for KELVO.EXE), and the
// parameter block of EXEC.
#pragma once
#include <stdint.h>

// The program segment prefix: the 256 bytes before a program's image.
enum {
	PSP_PARENT = 0x16,	/* the parent's PSP segment */
	PSP_ENV = 0x2c,		/* the environment's segment; 0: none */
	PSP_FCB1 = 0x5c,
	PSP_FCB2 = 0x6c,
	PSP_TAIL_LENGTH = 0x80,	/* the command tail: length, text, CR */
	PSP_TAIL_TEXT = 0x81,
	PSP_SIZE = 0x100,
};

// The memory control block: the paragraph before each block DOS hands out.
enum {
	MCB_PARAS = 3,		/* the block's size in paragraphs */
};

// The MZ header at the start of an EXE file.
enum {
	MZ_SIGNATURE = 0x00,	/* "MZ" (or "ZM") */
	MZ_LAST_PAGE = 0x02,	/* bytes in the last 512-byte page; 0: all */
	MZ_PAGES = 0x04,	/* 512-byte pages of the file, the header included */
	MZ_RELOCATIONS = 0x06,
	MZ_HEADER_PARAS = 0x08,
	MZ_MIN_ALLOC = 0x0a,	/* paragraphs needed beyond the image */
	MZ_MAX_ALLOC = 0x0c,
	MZ_SS = 0x0e,		/* relative to the image */
	MZ_SP = 0x10,
	MZ_CHECKSUM = 0x12,
	MZ_IP = 0x14,
	MZ_CS = 0x16,		/* relative to the image */
	MZ_RELOC_TABLE = 0x18,
	MZ_OVERLAY = 0x1a,
	MZ_HEADER_SIZE = 0x1c,
};

// The parameter block of EXEC (INT 21h AX=4B00h).
struct exec_block {
	uint16_t env;
	uint16_t tail_off, tail_seg;
	uint16_t fcb1_off, fcb1_seg;
	uint16_t fcb2_off, fcb2_seg;
} __attribute__((packed));
