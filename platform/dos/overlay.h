// A COM or EXE program loaded in our place (overlay.cpp).
#pragma once
#include <stdint.h>
#include "platform/dos_structures.h"
#include "platform/exec.h"

struct overlay_request {
	const char *path;		/* as EXEC takes it */
	const uint8_t *tail;		/* as DOS keeps it: length, text, CR */
	uint16_t words[2];		/* near: where its first two words begin */
	const uint8_t *head;		/* the file's first MZ_HEADER_SIZE bytes */
	int32_t size;
	uint8_t com;
};

// PLAN_REFUSE when the program cannot be loaded, PLAN_CHILD when it must
// start as our child; else the program takes our place, and this does
// not return.
int16_t start_overlay(const overlay_request *request);
