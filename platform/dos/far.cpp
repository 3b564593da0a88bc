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

// Asked for FFFFh paragraphs (INT 21h AH=48h), DOS fails and says how
// many it has.
far_span take_dos_block(uint16_t least)
{
	far_span s = {};
	dos(0x4800, 0xffff, 0, 0);
	uint16_t paras = dos_regs.bx;
	if (paras < least || dos(0x4800, paras, 0, 0))
		return s;
	s.first = dos_regs.ax;
	s.end = dos_regs.ax + paras;
	return s;
}

void give_dos_block(uint16_t segment)
{
	dos_es(0x4900, 0, segment);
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
