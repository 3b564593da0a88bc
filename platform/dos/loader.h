// The loader's fields (loader_fields, start_plan.h) as the loader of
// resident.S reads them: they go to the start of the loader's segment,
// its code follows them there, then its stack up to LOADER_SIZE.  The
// offsets are macros for the assembly, checked here against the
// structure.
#pragma once
#include "platform/start_plan.h"

#define LOADER_BLOCK	0x00	/* paragraphs of the program's block */
#define LOADER_PSP	0x02
#define LOADER_LOAD	0x04	/* EXEC's load-overlay block: load segment, relocation */
#define LOADER_SP	0x08
#define LOADER_SS	0x0a
#define LOADER_IP	0x0c
#define LOADER_CS	0x0e
#define LOADER_FCBS	0x10	/* AL, AH: FFh where an FCB's drive is no drive */
#define LOADER_COM	0x12	/* 1: a COM program, with a word of 0 on its stack */
#define LOADER_ENV_WORDS	0x14	/* what it copies first: so many words */
#define LOADER_ENV	0x16	/* to this segment */
#define LOADER_PATH	0x18	/* the program, as EXEC takes it */
#define LOADER_CODE	0x68
#define LOADER_STACK	0x100	/* the least the code leaves below LOADER_SIZE */
// What BP and CX hold when DOS starts a program: where its own stack
// began, and FFh.
#define DOS_ENTRY_BP	0x91c
#define DOS_ENTRY_CX	0xff

#ifndef __ASSEMBLER__
#include <stddef.h>

static_assert(offsetof(loader_fields, block) == LOADER_BLOCK &&
	      offsetof(loader_fields, psp) == LOADER_PSP &&
	      offsetof(loader_fields, load) == LOADER_LOAD &&
	      offsetof(loader_fields, sp) == LOADER_SP && offsetof(loader_fields, ss) == LOADER_SS &&
	      offsetof(loader_fields, ip) == LOADER_IP && offsetof(loader_fields, cs) == LOADER_CS &&
	      offsetof(loader_fields, fcbs) == LOADER_FCBS &&
	      offsetof(loader_fields, com) == LOADER_COM &&
	      offsetof(loader_fields, env_words) == LOADER_ENV_WORDS &&
	      offsetof(loader_fields, env) == LOADER_ENV &&
	      offsetof(loader_fields, path) == LOADER_PATH &&
	      sizeof(loader_fields) == LOADER_CODE,
	      "loader_fields and its offsets disagree");
static_assert(LOADER_CODE + LOADER_STACK < LOADER_SIZE, "no room for the loader's code");
#endif
