// The plan of a program loaded in our place: the block DOS's EXEC would
// give it, the environment block it would give it, and where the loader
// goes, worked out while all of us still runs, from a snapshot of what
// DOS tells of the memory around us.  Sizes are paragraphs and places
// paragraphs from our PSP, unless said otherwise.
#pragma once

// The loader's block: its fields, code and stack; and DOS's longest
// path, its NUL included.  Macros: resident.S passes them on to
// kelvo.ld's checks.
#define LOADER_SIZE	0x240
#define LOADER_PARAS	(LOADER_SIZE / 16)
#define LOADER_PATH_MAX	80

#ifndef __ASSEMBLER__
#include <stdint.h>
#include "platform/dos_structures.h"

enum {
	COM_STACK_PARAS = 0x10,	/* what a COM program needs beyond its image */
	COM_SEGMENT_PARAS = 0x1000,
	ENV_MAX = 0x8000,	/* DOS's environments hold 32 KB at the most */
};

// What the loader of resident.S reads: the plan's part and, filled in by
// the side that starts the program, the FCBs' drives, what it copies
// first and the path.  Its layout is the assembly's (loader.h).
struct loader_fields {
	uint16_t block;		/* the program's block */
	uint16_t psp;		/* the program's PSP, a segment */
	uint16_t load, relocation; /* where the image goes, a segment, twice */
	uint16_t sp, ss, ip, cs; /* the stack and the entry, segments absolute */
	uint8_t fcbs[2];	/* FFh where an FCB's drive is no drive */
	uint8_t com;		/* 1: a COM program, with a word of 0 on its stack */
	uint8_t unused;
	// The environment block's bytes, env_words of them, go to the
	// segment env; the 16 bytes after them, the program's block header,
	// and its PSP go before the PSP's segment.
	uint16_t env_words;
	uint16_t env;		/* the environment block: ours, or where it moves */
	char path[LOADER_PATH_MAX]; /* the program, as EXEC takes it */
};

// What DOS tells of the memory around us, as it stands.
struct start_arena {
	uint16_t psp;		/* our PSP's segment */
	uint16_t block;		/* our block now; its header follows it */
	uint16_t reach;		/* the most our block can grow to */
	uint16_t top;		/* the first segment past conventional memory */
	uint16_t env;		/* our environment block's segment; 0: none */
	uint16_t env_paras;	/* its size */
	// The header right after the environment block: its owner (0: a
	// free block) and its size.
	uint16_t next_owner, next_paras;
	// The environment block's first bytes: all of them, ENV_MAX at the
	// most.
	const uint8_t *env_bytes;
	uint16_t env_size;
	// The first free block below ours, other than the environment block,
	// that holds the environment the program needs (env_need): where
	// EXEC's first fit puts it.  0: none, or the chain of headers broke.
	uint16_t hole, hole_paras;
};

// What the program's file asks for.
struct program_needs {
	uint8_t com;
	uint16_t image;		/* paragraphs from the PSP to the image's end */
	uint16_t least, most;	/* the block it needs and the block it asks for */
	uint16_t cs, ip, ss, sp; /* an EXE's, relative to the image */
	uint16_t name_bytes;	/* its full path and the NUL */
};

enum { PLAN_REFUSE = -1, PLAN_OVERLAY = 0, PLAN_CHILD = 1 };

struct start_plan {
	loader_fields fields;
	int16_t shift;		/* how far the PSP moves up; down when less than 0 */
	uint16_t env_paras;	/* the environment block's new size; 0: as it is */
	// What is left after the resized environment block in the free
	// memory it took, a header and a free block; 0: nothing.
	uint16_t env_rest;
	// Where it moves, its old block is freed, and joins the free block
	// after it: the size of the free block it leaves; 0: none.
	uint16_t freed_paras;
	uint16_t name_at;	/* bytes before the program's name in the environment */
	uint16_t loader;	/* the loader's first paragraph */
};

// The plan's input and its result: the side that starts the program
// takes the snapshot in arena and the file's needs in needs, plan_start
// makes the plan.
extern start_arena arena;
extern program_needs needs;
extern start_plan plan;

// needs from the first bytes of the program's file (got of them) and
// its size: PLAN_REFUSE for a file no DOS loads (a file named .EXE must
// be an MZ image), PLAN_CHILD for a header that DOS loads at the top of
// memory.
int16_t read_program(const uint8_t *head, uint16_t got, int32_t size, int16_t named_exe);
// The environment block the program's name needs, after the strings in
// the snapshot's bytes; 0 when they do not end inside it.
uint16_t env_need(void);
// PLAN_REFUSE when the program cannot be loaded: less memory than it
// needs; PLAN_CHILD when it must start as our child: we run loaded high,
// there is no environment or its strings do not end inside it, or there
// is no safe room for the loader; PLAN_OVERLAY with the plan.
int16_t plan_start(void);
#endif
