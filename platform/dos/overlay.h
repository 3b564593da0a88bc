// A COM or EXE program loaded in our place (overlay.cpp).
#pragma once
#include <stdint.h>
#include "platform/dos_structures.h"
#include "platform/exec.h"

// The program to start: what the checks read of its file, and its tail.
struct start_request {
	const char *path;		/* as EXEC takes it */
	uint8_t head[MZ_HEADER_SIZE];	/* the file's first bytes */
	int32_t size;
	uint8_t com;
	uint8_t tail[TAIL_MAX + 2];	/* as DOS keeps it: length, text, CR */
	uint16_t second;		/* where its second word begins, near */
};
extern start_request rq;

// PLAN_REFUSE when the program cannot be loaded, PLAN_CHILD when it must
// start as our child; else the program takes our place, and this does
// not return.
int16_t start_overlay(void);
