// The heap: between the end of the data and the stack, in our one data
// segment.  The program takes a few buffers, and one block for the far
// records (platform/far.cpp), from the bottom up behind a header.  Freed
// blocks are reused first-fit and never merged; the topmost goes back to
// the top.
#include "libc.h"
#include "crt.h"
#include "platform/far_memory.h"

extern "C" char __heap_start[], __heap_end[];

struct block {
	uint16_t size;		/* bytes after the header */
	block *next_free;
};

static char *heap_top;		/* end of the blocks */
static block *free_list;

// Once, at the start: the free list starts empty in the BSS.
void heap_init(void)
{
	heap_top = __heap_start;
}

static void *take_free_block(size_t size)
{
	for (block **link = &free_list; *link; link = &(*link)->next_free) {
		block *b = *link;
		if (b->size >= size) {
			*link = b->next_free;
			return (char *)b + HEAP_HEADER;
		}
	}
	return 0;
}

void *malloc(size_t size)
{
	if (size == 0 || size > 0xfff0)
		return 0;
	size = (size + 3) & ~(size_t)3;
	void *p = take_free_block(size);
	if (p)
		return p;
	if ((size_t)(__heap_end - heap_top) < size + HEAP_HEADER)
		return 0;
	block *b = (block *)heap_top;
	b->size = size;
	heap_top += size + HEAP_HEADER;
	return (char *)b + HEAP_HEADER;
}

size_t near_room(void)
{
	return __heap_end - heap_top;
}

void free(void *p)
{
	if (!p)
		return;
	block *b = (block *)((char *)p - HEAP_HEADER);
	if ((char *)p + b->size == heap_top) {
		heap_top = (char *)b;
		return;
	}
	b->next_free = free_list;
	free_list = b;
}
