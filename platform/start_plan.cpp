// The plan of a program loaded in our place (start_plan.h).
#include "libc.h"
#include "platform/start_plan.h"
#include "platform/dos_structures.h"

start_arena arena;
program_needs needs;
start_plan plan;

enum {
	MZ_MAX_PAGES = 0x800,	/* 1 MB: more than real mode holds */
	// DOS loads a COM image of up to FF00h bytes: with the PSP it fills
	// the segment, and the word of 0 pushed at FFFEh lands on its last
	// two bytes.
	COM_MAX = 0xff00,
};

static int16_t is_mz(const uint8_t *head, uint16_t got)
{
	return got >= 2 && ((head[0] == 'M' && head[1] == 'Z') ||
			    (head[0] == 'Z' && head[1] == 'M'));
}

// DOS loads what the header promises without looking further: a header
// that claims more than the file holds would start garbage.
static int16_t sound_mz(const mz_words *h, uint16_t got, int32_t size)
{
	if (got < MZ_HEADER_SIZE || h->pages == 0 || h->pages >= MZ_MAX_PAGES ||
	    h->last_page >= 512 || h->header_paras < 2)
		return 0;
	int32_t image_end = (int32_t)h->pages * 512 - (h->last_page ? 512 - h->last_page : 0);
	int32_t header = (int32_t)h->header_paras * 16;
	if (header > image_end || header > size)
		return 0;
	return (int32_t)h->reloc_table + (int32_t)h->relocations * 4 <= size;
}

// DOS's sizes: a COM program gets all there is and needs its image and
// a little stack; an EXE asks for its image in whole pages less the
// header and the header's maximum beyond, and needs its minimum beyond.
int16_t read_program(const uint8_t *head, uint16_t got, int32_t size, int16_t named_exe)
{
	uint8_t com = !is_mz(head, got);
	needs.com = com;
	if (size <= 0)
		return PLAN_REFUSE;
	if (com) {
		if (named_exe || size > COM_MAX)
			return PLAN_REFUSE;
		needs.image = ((uint16_t)size + 15) / 16 + PSP_PARAS;
		needs.least = needs.image + COM_STACK_PARAS;
		needs.most = 0xffff;
		return PLAN_OVERLAY;
	}
	const mz_words *h = (const mz_words *)head;
	if (!sound_mz(h, got, size))
		return PLAN_REFUSE;
	if (!h->min_alloc && !h->max_alloc)
		return PLAN_CHILD;	/* loaded at the top of memory */
	uint16_t image = h->pages * 32 - h->header_paras + PSP_PARAS;
	uint16_t least = image + h->min_alloc, most = image + h->max_alloc;
	if (least < image)
		return PLAN_REFUSE;
	needs.image = image;
	needs.least = least;
	// a maximum under the minimum gives the maximum, as DOS gives it
	needs.most = most < image ? 0xffff : most;
	needs.cs = h->cs;
	needs.ip = h->ip;
	needs.ss = h->ss;
	needs.sp = h->sp;
	return PLAN_OVERLAY;
}

// Where the program's name goes in the environment block: past the
// strings, the NUL that ends them and the count; 0 when they do not end
// inside the block.  A lone NUL is no strings.
static uint16_t name_offset(const uint8_t *env, uint16_t bytes)
{
	for (uint16_t i = 0; i < bytes; i++)
		if (!env[i] && (!i || !env[i - 1]))
			return i + 3;
	return 0;
}

// The name there now, ours, and its NUL.
static uint16_t own_name_bytes(void)
{
	uint16_t at = plan.name_at, n = 0;
	while (at + n < arena.env_size && arena.env_bytes[at + n])
		n++;
	return n + 1;
}

// The environment block's size for a name after name_at bytes.
static uint16_t env_paras_for(uint16_t name_at, uint16_t name_bytes)
{
	return (name_at + name_bytes + 15) / 16;
}

uint16_t env_need(void)
{
	plan.name_at = name_offset(arena.env_bytes, arena.env_size);
	return plan.name_at ? env_paras_for(plan.name_at, needs.name_bytes) : 0;
}

// The environment block the program needs.  A kernel that sizes the
// block to the strings, the count and the name (as ours is sized to our
// own name) gives the program the block its name needs; one that leaves
// room to spare gives the same block whatever the name, which holds the
// program's unless it is much longer.  Where it goes is EXEC's first
// fit, our block and environment counted free: a hole below it that
// holds the need (a resident program's freed environment, too small for
// ours), where the block right before ours joins the program's; else in
// place, over a free block after it, or over one that lies between it
// and ours and, past that, into the start of our block, which moves our
// PSP up; else the first free block above it that holds the need; else
// the start of our block, our PSP past it.  Moved, its old block is
// freed.  Shorter, it shrinks only where it lies right before our block,
// whose PSP then moves down.
static int16_t plan_environment(uint16_t need)
{
	uint16_t have = arena.env_paras, at = plan.name_at;
	uint16_t ours = arena.psp - 1, next = arena.env + have + 1;
	int16_t next_to_us = next == arena.psp;
	plan.shift = 0;
	plan.env_paras = 0;
	plan.fields.env = arena.env;
	plan.env_rest = 0;
	plan.freed_paras = 0;
	if (need == have)
		return PLAN_OVERLAY;
	if (need < have && have != env_paras_for(at, own_name_bytes()))
		return PLAN_OVERLAY;
	uint16_t room = next_to_us ? have : 0, run = have;
	if (!arena.next_owner) {
		run += 1 + arena.next_paras;
		if (next + arena.next_paras == ours || run >= need)
			room = run;
	}
	uint16_t hole = arena.hole;
	if (hole && (hole < arena.env || !room)) {
		plan.env_paras = need;
		plan.fields.env = hole;
		plan.env_rest = arena.hole_paras - need;
		if (next_to_us)
			plan.shift = arena.env - arena.psp;
		else
			plan.freed_paras = run;
		return PLAN_OVERLAY;
	}
	if (need < have && !next_to_us)
		return PLAN_OVERLAY;
	plan.env_paras = need;
	if (!room) {
		plan.fields.env = arena.psp;
		plan.shift = need + 1;
		plan.freed_paras = run;
		return PLAN_OVERLAY;
	}
	if (need > room || need < have)
		plan.shift = need - room;
	else
		plan.env_rest = room - need;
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
	// the PSP may move down by a whole environment block
	int32_t image_end = (int32_t)plan.shift + needs.image;
	uint16_t lowest = first_free > image_end ? first_free : image_end;
	uint16_t block_end = plan.shift + plan.fields.block;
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
	loader_fields &f = plan.fields;
	uint16_t load = f.psp + PSP_PARAS;
	f.load = f.relocation = load;
	f.com = needs.com;
	if (needs.com) {
		f.cs = f.ss = f.psp;
		f.ip = 0x100;
		f.sp = f.block >= COM_SEGMENT_PARAS ? 0 : f.block * 16;
		return;
	}
	f.cs = load + needs.cs;
	f.ip = needs.ip;
	f.ss = load + needs.ss;
	f.sp = needs.sp;
}

int16_t plan_start(void)
{
	// loaded high, our block cannot grow into conventional memory, where
	// DOS would put the program
	if (arena.psp >= arena.top || !arena.env)
		return PLAN_CHILD;
	uint16_t need = env_need();
	if (!need)
		return PLAN_CHILD;
	int16_t result = plan_environment(need);
	if (result != PLAN_OVERLAY)
		return result;
	uint16_t reach = arena.reach - plan.shift;
	if (needs.least > reach)
		return PLAN_REFUSE;
	plan.fields.block = needs.most < reach ? needs.most : reach;
	plan.fields.psp = arena.psp + plan.shift;
	result = plan_loader();
	if (result != PLAN_OVERLAY)
		return result;
	plan_entry();
	return PLAN_OVERLAY;
}
