// The far records in two paragraphs each: first in what the near heap has
// left, less what must stay free there, then in the free blocks of DOS,
// the largest first.  Nothing else takes DOS memory while they are held,
// and all of it goes back before a program starts.
#include "libc.h"
#include "platform/far_memory.h"

enum { RECORD_PARAS = FAR_RECORD_SIZE / 16, MAX_BLOCKS = 8 };
// KEPT_BLOCKS: how many blocks the kept bytes serve; LEAST_REST: less
// than that is not worth a block of records.
enum { KEPT_BLOCKS = 4, LEAST_REST = 64 };

static uint16_t near_keep;
static int8_t near_taken;
static uint16_t blocks[MAX_BLOCKS];	/* from DOS, in the order taken */
static uint16_t block_count;
static far_span rest;			/* what the block in use has left */

void far_keep_near(uint16_t bytes)
{
	near_keep = bytes;
}

size_t near_kept(uint16_t keep)
{
	return keep + KEPT_BLOCKS * (HEAP_HEADER + 3);
}

// What the near heap can give as one block beyond what it keeps, in
// whole dwords; 0 when that is hardly anything.
static uint16_t near_rest_size(void)
{
	size_t room = near_room();
	size_t kept = near_kept(near_keep);
	if (room < HEAP_HEADER + kept + LEAST_REST)
		return 0;
	room = (room - HEAP_HEADER - kept) & ~(size_t)3;
	return room > 0xfff0 ? 0xfff0 : room;
}

static int16_t rest_holds_a_record(void)
{
	return rest.end >= rest.first + RECORD_PARAS;
}

static int16_t take_near_block(void)
{
	uint16_t size;
	if (near_taken || !(size = near_rest_size()))
		return 0;
	rest = take_near_rest(size);
	near_taken = rest.end != 0;
	return rest_holds_a_record();
}

static int16_t take_dos_memory(void)
{
	if (block_count == MAX_BLOCKS)
		return 0;
	rest = take_dos_block(RECORD_PARAS);
	if (!rest.end)
		return 0;
	blocks[block_count++] = rest.first;
	return 1;
}

far_ref far_record(void)
{
	if (!rest_holds_a_record() && !take_near_block() && !take_dos_memory())
		return 0;
	far_ref r = rest.first;
	rest.first += RECORD_PARAS;
	far_record_taken(r);
	return r;
}

void far_release(void)
{
	while (block_count)
		give_dos_block(blocks[--block_count]);
	if (near_taken)
		give_near_rest();
	near_taken = 0;
	rest = far_span();
}
