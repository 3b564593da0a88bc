// A COM or EXE program loaded in our place (overlay.cpp).
#pragma once
#include <stdint.h>
#include "platform/dos_structures.h"
#include "platform/exec.h"
#include "platform/start_plan.h"

// What EXEC is given, by the child start's stub or by system: the blank
// FCB that both of the block's FCB pointers name (DOS copies 16 bytes
// of it: the last four are the block's), the parameter block, then the
// tail as DOS keeps it (length, text, CR) and the path.
struct exec_request {
	uint8_t fcb[1 + FCB_NAME_SIZE];
	exec_block block;
	uint8_t tail[TAIL_MAX + 2 + LOADER_PATH_MAX];
} __attribute__((packed));

// A program to start, made once: the path, and the tail in the request
// that a child start gives EXEC.
struct start_request {
	const char *path;		/* as EXEC takes it */
	exec_request exec;
};

// PLAN_REFUSE when the program cannot be loaded, PLAN_CHILD when it must
// start as our child; else the program takes our place, and this does
// not return.  read_program has read its file's needs.
int16_t start_overlay(const start_request *request);
