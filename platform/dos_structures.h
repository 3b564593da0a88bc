// The structures of DOS that the program reads and writes, as offsets of
// their fields: the program segment prefix, the memory control block, the
// MZ header (which platform/dos/kelvo.ld writes for KELVO.EXE), and the
// parameter block of EXEC.  The offsets are macros, for the assembly of
// the program start (resident.S) too.
#pragma once

// The program segment prefix: the 256 bytes before a program's image.
#define PSP_MEMORY_TOP	0x02	/* the segment past the program's block */
#define PSP_PARENT	0x16	/* the parent's PSP segment */
#define PSP_ENV		0x2c	/* the environment's segment; 0: none */
#define PSP_HANDLES	0x34	/* a far pointer to the handle table */
#define PSP_OWN_HANDLES	0x18	/* where it points unless it was moved */
#define PSP_FCB1	0x5c
#define PSP_FCB2	0x6c
#define PSP_TAIL_LENGTH	0x80	/* the command tail: length, text, CR; the first DTA */
#define PSP_TAIL_TEXT	0x81
#define PSP_SIZE	0x100
#define PSP_PARAS	0x10
#define FCB_NAME_SIZE	11	/* an FCB's name and extension, blank-padded */

// The memory control block: the paragraph before each block DOS hands
// out, 'M' (or 'Z' for the last) and then these.
#define MCB_OWNER	0x01	/* the owner's PSP; 0: free */
#define MCB_PARAS	0x03	/* the block's size in paragraphs */
#define MCB_NAME	0x08	/* the owner's name, 8 bytes, NUL-padded */
#define MCB_SIZE	0x10

// The MZ header at the start of an EXE file.
#define MZ_SIGNATURE	0x00	/* "MZ" (or "ZM") */
#define MZ_LAST_PAGE	0x02	/* bytes in the last 512-byte page; 0: all */
#define MZ_PAGES	0x04	/* 512-byte pages of the file, the header included */
#define MZ_RELOCATIONS	0x06
#define MZ_HEADER_PARAS	0x08
#define MZ_MIN_ALLOC	0x0a	/* paragraphs needed beyond the image */
#define MZ_MAX_ALLOC	0x0c
#define MZ_SS		0x0e	/* relative to the image */
#define MZ_SP		0x10
#define MZ_IP		0x14
#define MZ_CS		0x16	/* relative to the image */
#define MZ_RELOC_TABLE	0x18
#define MZ_HEADER_SIZE	0x1c

#ifndef __ASSEMBLER__
#include <stdint.h>

// The MZ header's words, as the file has them (both sides are
// little-endian).
struct mz_words {
	uint16_t signature, last_page, pages, relocations, header_paras;
	uint16_t min_alloc, max_alloc, ss, sp, checksum, ip, cs, reloc_table, overlay;
};
static_assert(sizeof(mz_words) == MZ_HEADER_SIZE && __builtin_offsetof(mz_words, cs) == MZ_CS &&
	      __builtin_offsetof(mz_words, min_alloc) == MZ_MIN_ALLOC &&
	      __builtin_offsetof(mz_words, reloc_table) == MZ_RELOC_TABLE,
	      "mz_words and the header disagree");

// The parameter block of EXEC (INT 21h AX=4B00h).
struct exec_block {
	uint16_t env;
	uint16_t tail_off, tail_seg;
	uint16_t fcb1_off, fcb1_seg;
	uint16_t fcb2_off, fcb2_seg;
} __attribute__((packed));
#endif
