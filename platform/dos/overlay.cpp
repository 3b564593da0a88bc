// A program loaded in our place.  The plan (platform/start_plan.cpp) is
// made from what DOS tells of the memory around us while all of us
// still runs; nothing is given up unless it holds.  Then the PSP, the
// arena headers, the block's owner and the environment become what DOS's
// EXEC makes them for a program it starts, and the loader of resident.S
// takes over.  The PSP and the headers are made in our segment and
// written whole.
#include "libc.h"
#include "bios.h"
#include "crt.h"
#include "loader.h"
#include "overlay.h"
#include "platform/exec_name.h"
#include "platform/start_plan.h"

enum { PATH_MAX = 128, OWNER_NAME = 8, HEADER_SIZE = 16 };

extern "C" [[noreturn]] void exec_overlay(const loader_fields *fields, uint16_t seg);

// The environment's name as it is written there: a count of 1, then the
// program's full path.
static struct {
	uint16_t count;
	char full[PATH_MAX];
} name;
static loader_fields fields;
static uint8_t psp[PSP_SIZE];
static uint8_t header[HEADER_SIZE];

static uint16_t &word_in(uint8_t *bytes, uint16_t at)
{
	return *(uint16_t *)(bytes + at);
}

static uint16_t header_word(uint16_t block, uint16_t field)
{
	set_fs(block - 1);
	return rdfs16(field);
}

// The block's header read into header, and written back in front of
// block with its owner and size.
static void read_header(uint16_t block)
{
	copy_from_far(header, block - 1, 0, HEADER_SIZE);
}

static void write_header(uint16_t block, uint16_t owner, uint16_t paras)
{
	word_in(header, MCB_OWNER) = owner;
	word_in(header, MCB_PARAS) = paras;
	copy_to_far(block - 1, 0, header, HEADER_SIZE);
}

// INT 21h AH=4Ah: the block resized; what DOS says it holds.
static uint16_t resize_block(uint16_t block, uint16_t paras)
{
	dos_es(0x4a00, paras, block);
	return dos_regs.bx;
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
	uint16_t ours = psp_segment - 1, next = env + paras + 1;
	if (next == psp_segment)
		return paras;
	if (!header_word(next, MCB_OWNER) && next + header_word(next, MCB_PARAS) == ours)
		return ours - env;
	return 0;
}

// Asked for all, DOS says what our block can grow to; DOS 2.1 to 6 grow
// it on the way, so it is set back.  The BIOS counts conventional
// memory in KB.
static void read_arena(void)
{
	uint16_t ours = psp_segment;
	arena.psp = ours;
	arena.block = header_word(ours, MCB_PARAS);
	arena.reach = resize_block(ours, 0xffff);
	resize_block(ours, arena.block);
	set_fs(BIOS_DATA);
	arena.top = rdfs16(BIOS_MEMORY_KB) * 64;
	set_fs(ours);
	uint16_t env = rdfs16(PSP_ENV);
	if (!env)
		return;
	uint16_t paras = header_word(env, MCB_PARAS);
	arena.env_paras = paras;
	uint16_t at = name_offset(env, paras * 16), n = 0;
	arena.name_at = at;
	arena.env_room = env_room(env, paras);
	if (!at)
		return;
	arena.env = env;
	set_fs(env);
	while (at + n < paras * 16 && rdfs8(at + n))
		n++;
	arena.own_name_bytes = n + 1;
}

// The environment block resized: grown over a free block that lies
// before ours, whose rest stays free, or over the start of our block, or
// shrunk, when the PSP moves.
static void grow_environment(void)
{
	uint16_t env = arena.env, paras = plan.env_paras;
	read_header(env);
	write_header(env, plan.psp, paras);
	if (!plan.shift && paras < arena.env_room)
		write_header(env + paras + 1, 0, arena.env_room - paras - 1);
}

// Our PSP and its header, moved by the plan's shift over the start of
// our block or the end of the environment block, with the pointers in
// the PSP that name it; the tail, the memory's top, and the block's
// owner: the file name without its extension.
static void make_psp(void)
{
	uint16_t from = psp_segment, to = plan.psp;
	copy_from_far(psp, from, 0, PSP_SIZE);
	read_header(from);
	if (word_in(psp, PSP_HANDLES + 2) == from && word_in(psp, PSP_HANDLES) == PSP_OWN_HANDLES)
		word_in(psp, PSP_HANDLES + 2) = to;
	if (word_in(psp, PSP_PARENT) == from)
		word_in(psp, PSP_PARENT) = to;
	word_in(psp, PSP_MEMORY_TOP) = to + plan.block;
	memset(psp + PSP_FCB1, 0, PSP_TAIL_LENGTH - PSP_FCB1);
	memcpy(psp + PSP_TAIL_LENGTH, rq.tail, PSP_SIZE - PSP_TAIL_LENGTH);
	copy_to_far(to, 0, psp, PSP_SIZE);
	const char *file = strrchr(name.full, '\\') + 1;
	for (uint16_t i = 0; i < OWNER_NAME; i++)
		header[MCB_NAME + i] = *file && *file != '.' ? *file++ : 0;
	write_header(to, to, arena.block - plan.shift);
	dos(0x5000, to, 0, 0);	/* the current PSP */
}

// AH=29h parses an FCB from the tail's word at DS:SI into ES:DI; FFh
// when its drive is no drive.
static __attribute__((noinline)) uint8_t parse_fcb(uint16_t word, uint16_t fcb)
{
	initregs(&dos_regs);
	dos_regs.ax = 0x2901;
	dos_regs.si = word;
	dos_regs.es = plan.psp;
	dos_regs.di = fcb;
	dos_call(&dos_regs);
	return dos_regs.al == 0xff ? 0xff : 0;
}

int16_t start_overlay(void)
{
	int16_t result = read_program(rq.head, rq.size, rq.com);
	if (result != PLAN_OVERLAY)
		return result;
	if (exec_name(name.full, rq.path))
		return PLAN_CHILD;
	program.name_bytes = strlen(name.full) + 1;
	read_arena();
	result = plan_start();
	if (result != PLAN_OVERLAY)
		return result;

	run_exit_cleanup();
	if (plan.env_paras)
		grow_environment();
	make_psp();
	fields.fcbs[0] = parse_fcb((uintptr_t)(rq.tail + 1), PSP_FCB1);
	fields.fcbs[1] = parse_fcb(rq.second, PSP_FCB2);
	name.count = 1;
	copy_to_far(arena.env, arena.name_at - 2, &name, 2 + program.name_bytes);
	memcpy(&fields, &plan, LOADER_FCBS);
	fields.com = rq.com;
	strcpy(fields.path, rq.path);
	exec_overlay(&fields, arena.psp + plan.loader);
}
