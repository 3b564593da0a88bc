// The plan of a program loaded in our place (start_plan.h).
#include "libc.h"
#include "platform/start_plan.h"
#include "platform/dos_structures.h"

start_arena arena;
start_program program;
start_plan plan;

enum { MZ_MAX_PAGES = 0x800 };	/* 1 MB: more than real mode holds */

// DOS's sizes: a COM program gets all there is and needs its image and
// a little stack; an EXE asks for its image in whole pages less the
// header and the header's maximum beyond, and needs its minimum beyond.
int16_t read_program(const uint8_t *head, int32_t size, uint8_t com)
{
	program.com = com;
	if (com) {
		program.image = ((uint16_t)size + 15) / 16 + PSP_PARAS;
		program.least = program.image + COM_STACK_PARAS;
		program.most = 0xffff;
		return PLAN_OVERLAY;
	}
	const mz_words *h = (const mz_words *)head;
	if (h->pages >= MZ_MAX_PAGES)
		return PLAN_REFUSE;
	if (!h->min_alloc && !h->max_alloc)
		return PLAN_CHILD;	/* loaded at the top of memory */
	uint16_t image = h->pages * 32 - h->header_paras + PSP_PARAS;
	uint16_t least = image + h->min_alloc, most = image + h->max_alloc;
	if (least < image)
		return PLAN_REFUSE;
	program.image = image;
	program.least = least;
	// a maximum under the minimum gives the maximum, as DOS gives it
	program.most = most < image ? 0xffff : most;
	program.cs = h->cs;
	program.ip = h->ip;
	program.ss = h->ss;
	program.sp = h->sp;
	return PLAN_OVERLAY;
}

// The environment block's size for a name after name_at bytes.
static uint16_t env_paras_for(uint16_t name_at, uint16_t name_bytes)
{
	return (name_at + name_bytes + 15) / 16;
}

// The environment block the program needs.  A kernel that sizes the
// block to the strings, the count and the name (as ours is sized to our
// own name) gives the program the block its name needs; one that leaves
// room to spare gives the same block whatever the name, which holds the
// program's unless it is much longer.  A block grows over a free block
// that lies between it and ours and, past that, into the start of our
// block, which moves our PSP up: by MAX_SHIFT at the most, for the block
// held the strings and our own name, and DOS's names are 128 bytes at
// the most.  It shrinks only where it lies next to our block, whose PSP
// then moves down.
static int16_t plan_environment(void)
{
	uint16_t have = arena.env_paras;
	uint16_t need = env_paras_for(arena.name_at, program.name_bytes);
	uint16_t sized = env_paras_for(arena.name_at, arena.own_name_bytes);
	plan.shift = 0;
	plan.env_paras = 0;
	if (need == have || (need < have && (have != sized || arena.env_room != have)))
		return PLAN_OVERLAY;
	if (!arena.env_room)
		return PLAN_CHILD;
	plan.env_paras = need;
	if (need > arena.env_room || need < have)
		plan.shift = need - arena.env_room;
	return PLAN_OVERLAY;
}

// The loader runs after our block is given up, and must lie on nothing
// that is still needed until it jumps: not on our block or the arena
// header after it, which stay until it runs; not under the image it
// loads; not on the header DOS writes past the program's block.  At the
// top of the program's block, else past the block and that header.
static int16_t plan_loader(void)
{
	uint16_t first_free = arena.block + 1;
	uint16_t image_end = plan.shift + program.image;
	uint16_t lowest = first_free > image_end ? first_free : image_end;
	uint16_t block_end = plan.shift + plan.block;
	if (block_end >= lowest + LOADER_PARAS) {
		plan.loader = block_end - LOADER_PARAS;
		return PLAN_OVERLAY;
	}
	uint16_t past = block_end + 1 > lowest ? block_end + 1 : lowest;
	if (past + LOADER_PARAS > arena.reach)
		return PLAN_CHILD;
	plan.loader = past;
	return PLAN_OVERLAY;
}

// An EXE's entry and stack by its header; a COM program's at the top of
// its segment, or of its block below 64 KB, where the loader pushes a
// word of 0.
static void plan_entry(void)
{
	uint16_t load = plan.psp + PSP_PARAS;
	plan.load = plan.relocation = load;
	if (program.com) {
		plan.cs = plan.ss = plan.psp;
		plan.ip = 0x100;
		plan.sp = plan.block >= COM_SEGMENT_PARAS ? 0 : plan.block * 16;
		return;
	}
	plan.cs = load + program.cs;
	plan.ip = program.ip;
	plan.ss = load + program.ss;
	plan.sp = program.sp;
}

int16_t plan_start(void)
{
	// loaded high, our block cannot grow into conventional memory, where
	// DOS would put the program
	if (arena.psp >= arena.top || !arena.env)
		return PLAN_CHILD;
	int16_t result = plan_environment();
	if (result != PLAN_OVERLAY)
		return result;
	uint16_t reach = arena.reach - plan.shift;
	if (program.least > reach)
		return PLAN_REFUSE;
	plan.block = program.most < reach ? program.most : reach;
	plan.psp = arena.psp + plan.shift;
	result = plan_loader();
	if (result != PLAN_OVERLAY)
		return result;
	plan_entry();
	return PLAN_OVERLAY;
}
