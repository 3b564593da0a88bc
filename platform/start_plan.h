// The plan of a program loaded in our place: the block DOS's EXEC would
// give it, the environment block it would give it, and where the loader
// goes, worked out while all of us still runs.  Sizes are paragraphs and
// places paragraphs from our PSP, unless said otherwise.
#pragma once

// The loader's fields, code and stack, and how far the PSP may move up
// to make room for the program's name in the environment block: the new
// PSP's first paragraphs go over the start-up code, dead by then, which
// kelvo.ld keeps that long.  Macros, for the assembly and kelvo.ld too.
#define LOADER_SIZE	0x200
#define LOADER_PARAS	(LOADER_SIZE / 16)
#define MAX_SHIFT	8

#ifndef __ASSEMBLER__
#include <stdint.h>
#include "platform/dos_structures.h"

enum {
	COM_STACK_PARAS = 0x10,	/* what a COM program needs beyond its image */
	COM_SEGMENT_PARAS = 0x1000,
};

// What the memory around us looks like.
struct start_arena {
	uint16_t psp;		/* our PSP's segment */
	uint16_t block;		/* our block now; its header follows it */
	uint16_t reach;		/* the most our block can grow to */
	uint16_t top;		/* the first segment past conventional memory */
	uint16_t env;		/* our environment block's segment; 0: none */
	uint16_t env_paras;	/* its size */
	// Paragraphs from the environment block to our block's header, when
	// nothing but one free block lies between (then the environment may
	// grow over it and into the start of our block); else 0.
	uint16_t env_room;
	uint16_t name_at;	/* bytes before the name: the strings and the count */
	uint16_t own_name_bytes; /* the name there now, ours, and its NUL */
};

// What the program's file asks for.
struct start_program {
	uint8_t com;
	uint16_t image;		/* paragraphs from the PSP to the image's end */
	uint16_t least, most;	/* the block it needs and the block it asks for */
	uint16_t cs, ip, ss, sp; /* an EXE's, relative to the image */
	uint16_t name_bytes;	/* its full path and the NUL */
};

enum { PLAN_REFUSE = -1, PLAN_OVERLAY = 0, PLAN_CHILD = 1 };

// Its first words are laid out as the loader's fields (loader.h).
struct start_plan {
	uint16_t block;		/* the program's block */
	uint16_t psp;		/* the program's PSP, a segment */
	uint16_t load, relocation; /* where the image goes, a segment, twice */
	uint16_t sp, ss, ip, cs; /* the stack and the entry, segments absolute */
	int16_t shift;		/* how far the PSP moves up; down when less than 0 */
	uint16_t env_paras;	/* the environment block's new size; 0: as it is */
	uint16_t loader;	/* the loader's first paragraph */
};

// The plan's input and its result: the side that starts the program
// fills in arena and program, plan_start makes the plan.
extern start_arena arena;
extern start_program program;
extern start_plan plan;

// PLAN_REFUSE when the program cannot be loaded: less memory than it
// needs; PLAN_CHILD when it must start as our child: we run loaded high,
// or there is no safe room for the loader or the name; PLAN_OVERLAY with
// the plan.
int16_t plan_start(void);
// program's needs from the first bytes of its file (MZ_HEADER_SIZE of
// them for an EXE) and its size: PLAN_REFUSE for a header no DOS loads,
// PLAN_CHILD for one that DOS loads at the top of memory.
int16_t read_program(const uint8_t *head, int32_t size, uint8_t com);
#endif
