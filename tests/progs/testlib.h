// What the test programs and the test driver share: interrupt calls by AX
// to DX (everything else as initregs leaves it, DS = ES = ours), DOS
// files, the environment, and copies out of far memory.
#pragma once
#include <stdint.h>
#include "bios.h"

biosregs call_int(uint8_t intno, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);
// The AX that INT 21h leaves, or -1 when DOS sets the carry flag.
int32_t int21(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);

// A handle to path opened for writing at its end, or -1.
int32_t open_at_end(const char *path);
void close_file(uint16_t handle);
// A record of what a test program found: put text, then append all of it
// to path, which it makes if need be, or write it to standard output
// when path is "-".  Text past 3,300 bytes is dropped.
void put_char(char c);
void put(const char *s);
void append_record(const char *path);

// Copies the value of the variable name of our environment into buf, ""
// without it.
void env_value(const char *name, char *buf, int size);

void far_copy(void *dst, uint16_t seg, uint16_t off, uint16_t n);

static inline uint16_t near(const void *p)
{
	return (uint16_t)(uintptr_t)p;
}
