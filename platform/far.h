// Records outside the data segment, for lists that outgrow it: blocks of
// FAR_RECORD_SIZE bytes known by a 16-bit reference (0: none), read and
// written only through the accessors here.  platform/far.cpp hands them
// out of the memory each side gives (platform/far_memory.h): the near
// heap and the free memory of DOS, or a model of them on the host; the
// accessors are each side's own.
#pragma once
#include <stdint.h>

typedef uint16_t far_ref;

enum { FAR_RECORD_SIZE = 32 };

// The near heap the records leave free, for what is taken after them.
void far_keep_near(uint16_t bytes);
// A record of its own, its contents undefined; 0 when memory is out.
far_ref far_record(void);
// Every record goes back; the references are dead.
void far_release(void);

void far_read(far_ref r, uint16_t offset, void *dst, uint16_t n);
void far_write(far_ref r, uint16_t offset, const void *src, uint16_t n);

// far_byte, far_word and far_set_word: the side's own, inline.
#include "far_access.h"
