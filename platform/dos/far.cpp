// The memory of the far records on DOS: a block of the near heap, which
// lies in the data segment, and blocks of DOS memory (INT 21h AH=48h).  A
// record's reference is its segment.
#include "libc.h"
#include "bios.h"
#include "crt.h"
#include "platform/far_memory.h"

static void *near_rest;

far_span take_near_rest(uint16_t size)
{
	far_span s = {};
	if (!(near_rest = malloc(size)))
		return s;
	uint16_t from = (uintptr_t)near_rest;
	s.first = ds() + (from + 15) / 16;
	s.end = ds() + (from + size) / 16;
	return s;
}

void give_near_rest(void)
{
	free(near_rest);
}

// INT 21h AH=48h (take bx paragraphs) or AH=49h (give back block): 0, or
// -1 with bx what DOS has.
static int16_t dos_memory(uint8_t ah, uint16_t bx, uint16_t block, biosregs *r)
{
	initregs(r);
	r->ah = ah;
	r->bx = bx;
	if (block)
		r->es = block;
	return dos_call(r);
}

// Asked for FFFFh paragraphs, DOS fails and says how many it has.
far_span take_dos_block(uint16_t least)
{
	biosregs r;
	far_span s = {};
	dos_memory(0x48, 0xffff, 0, &r);
	uint16_t paras = r.bx;
	if (paras < least || dos_memory(0x48, paras, 0, &r))
		return s;
	s.first = r.ax;
	s.end = r.ax + paras;
	return s;
}

void give_dos_block(uint16_t segment)
{
	biosregs r;
	dos_memory(0x49, 0, segment, &r);
}

void far_record_taken(far_ref)
{
}

void far_read(far_ref r, uint16_t offset, void *dst, uint16_t n)
{
	copy_from_far(dst, r, offset, n);
}

void far_write(far_ref r, uint16_t offset, const void *src, uint16_t n)
{
	copy_to_far(r, offset, src, n);
}
