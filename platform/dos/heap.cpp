// The heap: between the end of the data and the stack, in our one data
// segment.  The program allocates many small records (the catalogue's)
// and a few buffers.  Blocks of up to SMALL bytes come from the top down
// in slots of SMALL bytes with no header: an address from small_bottom up
// is a slot.  Larger blocks come from the bottom up behind a header.
// Freed blocks are reused first-fit and never merged.
#include "libc.h"
#include "crt.h"

extern "C" char __heap_start[], __heap_end[];

struct block {
	uint16_t size;		/* bytes after the header */
	block *next_free;
};

struct slot {
	slot *next_free;
};

enum { HEADER = 4, SMALL = 25 };	/* SMALL: a packed catalogue record */

static char *heap_top;		/* end of the large blocks */
static block *free_list;
static char *small_bottom;	/* the lowest slot */
static slot *free_slots;
static uint16_t slots_held;

void heap_init(void)
{
	heap_top = __heap_start;
	free_list = 0;
	small_bottom = __heap_end;
	free_slots = 0;
	slots_held = 0;
}

static void *take_slot(void)
{
	slot *s = free_slots;
	if (s)
		free_slots = s->next_free;
	else if (small_bottom - heap_top >= SMALL)
		s = (slot *)(small_bottom -= SMALL);
	if (s)
		slots_held++;
	return s;
}

// The last slot given back gives the whole top back to large blocks.
static void give_slot(slot *s)
{
	s->next_free = free_slots;
	free_slots = s;
	if (--slots_held == 0) {
		small_bottom = __heap_end;
		free_slots = 0;
	}
}

static void *take_free_block(size_t size)
{
	for (block **link = &free_list; *link; link = &(*link)->next_free) {
		block *b = *link;
		if (b->size >= size) {
			*link = b->next_free;
			return (char *)b + HEADER;
		}
	}
	return 0;
}

void *malloc(size_t size)
{
	if (size == 0 || size > 0xfff0)
		return 0;
	if (size <= SMALL)
		return take_slot();
	size = (size + 3) & ~(size_t)3;
	void *p = take_free_block(size);
	if (p)
		return p;
	if ((size_t)(small_bottom - heap_top) < size + HEADER)
		return 0;
	block *b = (block *)heap_top;
	b->size = size;
	heap_top += size + HEADER;
	return (char *)b + HEADER;
}

void free(void *p)
{
	if (!p)
		return;
	if ((char *)p >= small_bottom) {
		give_slot((slot *)p);
		return;
	}
	block *b = (block *)((char *)p - HEADER);
	if ((char *)p + b->size == heap_top) {
		heap_top = (char *)b;
		return;
	}
	b->next_free = free_list;
	free_list = b;
}
