// A program loaded in our place.  The plan (platform/start_plan.cpp) is
// made from what DOS tells of the memory around us while all of us
// still runs; nothing is given up unless it holds.  Then the PSP, the
// arena headers, the block's owner and the environment become what DOS's
// EXEC makes them for a program it starts, and the loader of resident.S
// takes over.
#include "libc.h"
#include "bios.h"
#include "crt.h"
#include "loader.h"
#include "overlay.h"
#include "platform/start_plan.h"

enum { PATH_MAX = 128, OWNER_NAME = 8 };

extern "C" [[noreturn]] void exec_overlay(const loader_fields *fields, uint16_t seg);

static char full[PATH_MAX];
static loader_fields fields;
static uint8_t psp_copy[PSP_SIZE];
static biosregs r;

static uint16_t header_word(uint16_t block, uint16_t field)
{
	set_fs(block - 1);
	return rdfs16(field);
}

static __attribute__((noinline)) void set_header(uint16_t block, uint16_t owner, uint16_t paras)
{
	set_fs(block - 1);
	wrfs16(owner, MCB_OWNER);
	wrfs16(paras, MCB_PARAS);
}

// INT 21h with AH, BX and ES (and what else is set in r): what DOS
// leaves in BX.
static __attribute__((noinline)) uint16_t dos_ah_bx_es(uint8_t ah, uint16_t bx, uint16_t es)
{
	initregs(&r);
	r.ah = ah;
	r.bx = bx;
	r.es = es;
	dos_call(&r);
	return r.bx;
}

// Where the program's name goes in the environment block: past the
// strings, the NUL that ends them and the count; 0 when they do not end
// inside the block.
static uint16_t name_offset(uint16_t env, uint16_t bytes)
{
	set_fs(env);
	if (!rdfs8(0))
		return 3;	/* no strings: a lone NUL */
	for (uint16_t i = 1; i < bytes; i++)
		if (!rdfs16(i - 1))
			return i + 3;
	return 0;
}

// Paragraphs from the environment block to our block's header when
// nothing but one free block lies between; 0 otherwise.
static uint16_t env_room(uint16_t env, uint16_t paras)
{
	uint16_t ours = psp_segment - 1, next = env + paras;
	if (next == ours)
		return paras;
	if (!header_word(next + 1, MCB_OWNER) && next + 1 + header_word(next + 1, MCB_PARAS) == ours)
		return ours - env;
	return 0;
}

// Asked for all, DOS says what our block can grow to; DOS 2.1 to 6 grow
// it on the way, so it is set back.  The BIOS counts conventional
// memory in KB.
static void read_arena(void)
{
	uint16_t psp = psp_segment;
	arena.psp = psp;
	arena.block = header_word(psp, MCB_PARAS);
	arena.reach = dos_ah_bx_es(0x4a, 0xffff, psp);
	dos_ah_bx_es(0x4a, arena.block, psp);
	set_fs(BIOS_DATA);
	arena.top = rdfs16(BIOS_MEMORY_KB) * 64;
	set_fs(psp);
	uint16_t env = rdfs16(PSP_ENV);
	if (!env)
		return;
	arena.env_paras = header_word(env, MCB_PARAS);
	arena.name_at = name_offset(env, arena.env_paras * 16);
	arena.env_room = env_room(env, arena.env_paras);
	if (arena.name_at)
		arena.env = env;
}

// Our PSP, moved up over the start of our block, with the header in
// front of it; the PSP's own pointers that name it follow it.
static void move_psp(void)
{
	uint16_t from = psp_segment, to = plan.psp;
	words_from_far(psp_copy, from, 0, PSP_SIZE / 2);
	words_to_far(to, 0, psp_copy, PSP_SIZE / 2);
	set_fs(from - 1);
	uint8_t signature = rdfs8(MCB_SIGNATURE);
	set_fs(to - 1);
	wrfs8(signature, MCB_SIGNATURE);
	set_header(to, to, arena.block - plan.shift);
	set_fs(to);
	if (rdfs32(PSP_HANDLES) == ((uint32_t)from << 16 | PSP_OWN_HANDLES))
		wrfs16(to, PSP_HANDLES + 2);
	if (rdfs16(PSP_PARENT) == from)
		wrfs16(to, PSP_PARENT);
	dos_ah_bx_es(0x50, to, 0);	/* the current PSP */
}

// The environment block grown: over a free block that lies before ours,
// whose rest stays free, and over the start of our block when the PSP
// moved.
static void grow_environment(void)
{
	uint16_t env = arena.env, paras = plan.env_paras;
	set_header(env, plan.psp, paras);
	if (!plan.shift && paras < arena.env_room) {
		set_fs(env + paras);
		wrfs8('M', MCB_SIGNATURE);
		set_header(env + paras + 1, 0, arena.env_room - paras - 1);
	}
}

// AH=29h parses an FCB from the tail's word at DS:SI into ES:DI; FFh
// when its drive is no drive.
static __attribute__((noinline)) uint8_t parse_fcb(uint16_t word, uint16_t fcb)
{
	initregs(&r);
	r.ax = 0x2901;
	r.si = word;
	r.es = plan.psp;
	r.di = fcb;
	intcall(0x21, &r, &r);
	return r.al == 0xff ? 0xff : 0;
}

// The tail, the FCBs, the memory's top and the block's owner, the file
// name without its extension.
static void make_psp(const overlay_request *rq)
{
	uint16_t psp = plan.psp;
	memset(psp_copy, 0, PSP_TAIL_LENGTH - PSP_FCB1);
	memcpy(psp_copy + PSP_TAIL_LENGTH - PSP_FCB1, rq->tail, PSP_SIZE - PSP_TAIL_LENGTH);
	copy_to_far(psp, PSP_FCB1, psp_copy, PSP_SIZE - PSP_FCB1);
	fields.fcbs[0] = parse_fcb(rq->words[0], PSP_FCB1);
	fields.fcbs[1] = parse_fcb(rq->words[1], PSP_FCB2);
	set_fs(psp);
	wrfs16(psp + plan.block, PSP_MEMORY_TOP);
	const char *name = strrchr(full, '\\') + 1;
	set_fs(psp - 1);
	for (uint16_t i = 0; i < OWNER_NAME; i++) {
		char c = *name && *name != '.' ? *name++ : 0;
		wrfs8(c, MCB_NAME + i);
	}
}

// The environment names the program: a count of 1, then its full path.
static void name_in_environment(void)
{
	set_fs(arena.env);
	wrfs16(1, arena.name_at - 2);
	copy_to_far(arena.env, arena.name_at, full, program.name_bytes);
}

int16_t start_overlay(const overlay_request *rq)
{
	int16_t result = read_program(rq->head, rq->size, rq->com);
	if (result != PLAN_OVERLAY)
		return result;
	initregs(&r);
	r.ah = 0x60;
	r.si = (uintptr_t)rq->path;
	r.di = (uintptr_t)full;
	if (dos_call(&r))
		return PLAN_CHILD;
	program.name_bytes = strlen(full) + 1;
	read_arena();
	result = plan_start();
	if (result != PLAN_OVERLAY)
		return result;

	run_exit_cleanup();
	if (plan.shift)
		move_psp();
	if (plan.env_paras)
		grow_environment();
	make_psp(rq);
	name_in_environment();
	memcpy(&fields, &plan, LOADER_FCBS);
	fields.com = rq->com;
	strcpy(fields.path, rq->path);
	exec_overlay(&fields, arena.psp + plan.loader);
}
