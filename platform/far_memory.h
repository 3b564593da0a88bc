// What each side gives the far records of platform/far.cpp: the rest of
// the near heap and the free blocks of DOS, taken and given back as spans
// of whole paragraphs.  The policy of which to take, and how much, is
// far.cpp's alone.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "platform/far.h"

// The near heap's header before each of its blocks, which it sizes in
// whole dwords.
enum { HEAP_HEADER = 4 };

// Segments: the first paragraph, and the one after the last.
struct far_span {
	uint16_t first, end;
};

// The bytes the near heap has free in one piece.
size_t near_room(void);
// A block of size bytes from the near heap, its whole paragraphs; an
// empty span when the heap cannot give it.
far_span take_near_rest(uint16_t size);
void give_near_rest(void);
// The largest free block of DOS when it holds least paragraphs; an empty
// span otherwise.
far_span take_dos_block(uint16_t least);
void give_dos_block(uint16_t segment);
// A record handed out: the model marks it for its checks of every access;
// DOS has nothing to do.
void far_record_taken(far_ref r);

// What the near heap must keep free so that blocks taken after the
// records find keep bytes there, with their headers and rounding.
size_t near_kept(uint16_t keep);
