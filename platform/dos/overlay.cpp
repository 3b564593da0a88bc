// A program loaded in our place.  The plan (platform/start_plan.cpp) is
// made from a snapshot of what DOS tells of the memory around us, taken
// while all of us still runs; nothing is given up unless it holds.  Then
// the PSP, the arena headers, the block's owner and the environment
// become what DOS's EXEC makes them for a program it starts, and the
// loader of resident.S takes over.  What lands in our block (the
// environment when it grows or moves there, the program's header and
// PSP) is made in our copy of the environment block, and the loader
// copies it there once we are gone: downwards, so each byte is read
// before anything overwrites it.  The program's header is ours, copied
// whole, with its words set.
#include <stddef.h>
#include "libc.h"
#include "bios.h"
#include "crt.h"
#include "loader.h"
#include "overlay.h"
#include "platform/exec_name.h"
#include "platform/start_plan.h"

enum {
	OWNER_NAME = 8,
	// beyond the environment's copy: the count and the name, and the
	// program's header and PSP after them
	STAGE_BYTES = 2 + EXEC_NAME_MAX + 1 + MCB_SIZE + PSP_SIZE,
};

// The header's owner and size are read in one go.
static_assert(offsetof(start_arena, next_paras) == offsetof(start_arena, next_owner) + 2 &&
	      MCB_PARAS == MCB_OWNER + 2, "the next header's words");

extern "C" [[noreturn]] void exec_overlay(const loader_fields *fields, uint16_t seg,
					 const uint8_t *from);

// The program's full name, which goes after the count in the
// environment.
static char full[EXEC_NAME_MAX];

static uint16_t &word_in(uint8_t *bytes, uint16_t at)
{
	return *(uint16_t *)(bytes + at);
}

static uint16_t header_word(uint16_t block, uint16_t field)
{
	set_fs(block - 1);
	return rdfs16(field);
}

// INT 21h AH=4Ah: the block resized; what DOS says it holds.
static uint16_t resize_block(uint16_t block, uint16_t paras)
{
	dos_es(0x4a00, paras, block);
	return dos_regs.bx;
}

// The snapshot.  Asked for all, DOS says what our block can grow to;
// DOS 2.1 to 6 grow it on the way, so it is set back.  The BIOS counts
// conventional memory in KB.  No environment where there is no room for
// its copy, which stays: a start that comes back ends the launcher.
static void read_arena(void)
{
	arena.env = 0;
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
	uint16_t paras = header_word(env, MCB_PARAS), next = env + paras + 1;
	uint16_t bytes = paras < ENV_MAX / 16 ? paras * 16 : ENV_MAX;
	uint8_t *copy = (uint8_t *)malloc(bytes + STAGE_BYTES);
	if (!copy)
		return;
	copy_from_far(copy, env, 0, bytes);
	arena.env = env;
	arena.env_paras = paras;
	arena.env_bytes = copy;
	arena.env_size = bytes;
	words_from_far(&arena.next_owner, next - 1, MCB_OWNER, 2);	/* and next_paras */
}

// The first free block below ours that holds paras (our environment's
// is ours, not free), as EXEC's first fit meets it: along the chain
// from the first header (the word before what INT 21h AH=52h returns)
// to ours.  None when the chain breaks before ours: a header that is
// not an 'M', or a size that wraps.
static void find_hole(uint16_t paras)
{
	dos(0x5200, 0, 0, 0);
	uint16_t at, hole = 0, size;
	// small: a loop in C costs twice its bytes in 32-bit arithmetic
	asm("	movw	%[list], %%fs\n"
	    "	movw	%%fs:-2(%[first]), %[at]\n"
	    "1:	cmpw	%[ours], %[at]\n"
	    "	je	3f\n"
	    "	movw	%[at], %%fs\n"
	    "	cmpb	$'M', %%fs:0\n"
	    "	jne	2f\n"
	    "	movw	%%fs:%c[size_at], %[size]\n"
	    "	testw	%[hole], %[hole]\n"
	    "	jnz	4f\n"
	    "	cmpw	$0, %%fs:%c[owner_at]\n"
	    "	jne	4f\n"
	    "	cmpw	%[paras], %[size]\n"
	    "	jb	4f\n"
	    "	movw	%[at], %[hole]\n"
	    "	incw	%[hole]\n"
	    "	movw	%[size], %[hole_paras]\n"
	    "4:	stc\n"
	    "	adcw	%[size], %[at]\n"	/* past the block: a wrap is a broken chain */
	    "	jnc	1b\n"
	    "2:	xorw	%[hole], %[hole]\n"
	    "3:\n"
	    : [at] "=&r" (at), [hole] "+r" (hole), [size] "=&r" (size),
	      [hole_paras] "+m" (arena.hole_paras)
	    : [ours] "r" ((uint16_t)(psp_segment - 1)), [paras] "r" (paras),
	      [list] "r" (dos_regs.es), [first] "b" (dos_regs.bx),
	      [size_at] "i" (MCB_PARAS), [owner_at] "i" (MCB_OWNER)
	    : "cc");
	arena.hole = hole;
}

// The owner and the size in the header before block.
static void set_header(uint16_t block, uint16_t owner, uint16_t paras)
{
	set_fs(block - 1);
	wrfs16(owner, MCB_OWNER);
	wrfs16(paras, MCB_PARAS);
}

// The program's block header: ours, with the program as owner, its
// size, and its name up to the extension, NUL-padded.
static void make_header(uint8_t *header, const char *name)
{
	words_from_far(header, psp_segment - 1, 0, MCB_SIZE / 2);
	word_in(header, MCB_OWNER) = plan.fields.psp;
	word_in(header, MCB_PARAS) = arena.block - plan.shift;
	for (uint16_t i = MCB_NAME; i < MCB_NAME + OWNER_NAME; i++)
		header[i] = *name && *name != '.' ? *name++ : 0;
}

// The environment block resized for the program, which owns it, where
// the plan puts it: a free block after it keeps the rest of the free
// memory it took; moved, its old block is freed.
static void resize_environment(void)
{
	uint16_t env = plan.fields.env, paras = plan.env_paras, rest = env + paras + 1;
	set_header(env, plan.fields.psp, paras);
	if (plan.env_rest) {
		set_fs(rest - 1);
		wrfs8('M', 0);
		set_header(rest, 0, plan.env_rest - 1);
	}
	if (plan.freed_paras)
		set_header(arena.env, 0, plan.freed_paras);
}

// The program's PSP, made from ours: the pointers in it that name our PSP
// name the plan's, the memory's top is its block's end, the environment
// is its own, the FCBs are blank and the tail is its own.
static void make_psp(uint8_t *psp, const uint8_t *tail)
{
	uint16_t from = psp_segment, to = plan.fields.psp;
	words_from_far(psp, from, 0, PSP_SIZE / 2);
	if (word_in(psp, PSP_HANDLES + 2) == from && word_in(psp, PSP_HANDLES) == PSP_OWN_HANDLES)
		word_in(psp, PSP_HANDLES + 2) = to;
	if (word_in(psp, PSP_PARENT) == from)
		word_in(psp, PSP_PARENT) = to;
	word_in(psp, PSP_MEMORY_TOP) = to + plan.fields.block;
	word_in(psp, PSP_ENV) = plan.fields.env;
	memset(psp + PSP_FCB1, 0, PSP_TAIL_LENGTH - PSP_FCB1);
	memcpy(psp + PSP_TAIL_LENGTH, tail, PSP_SIZE - PSP_TAIL_LENGTH);
}

// The file name of a full path: past its last backslash or colon.
static const char *file_name(const char *path)
{
	const char *name = path;
	for (; *path; path++)
		if (*path == '\\' || *path == ':')
			name = path + 1;
	return name;
}

// Where the second word of a tail (as DOS keeps it) begins: at the
// space after the first, or at the CR.
static const uint8_t *second_word(const uint8_t *tail)
{
	const uint8_t *end = tail + 1 + tail[0];
	for (const uint8_t *p = tail + 2; p < end; p++)
		if (*p == ' ')
			return p;
	return end;
}

// AH=29h parses an FCB from the tail's word at DS:SI into ES:DI; FFh
// when its drive is no drive.
static __attribute__((noinline)) uint8_t parse_fcb(const uint8_t *word, uint8_t *fcb)
{
	initregs(&dos_regs);
	dos_regs.ax = 0x2901;
	dos_regs.si = (uintptr_t)word;
	dos_regs.di = (uintptr_t)fcb;
	dos_call(&dos_regs);
	return dos_regs.al == 0xff ? 0xff : 0;
}

int16_t start_overlay(const start_request *request)
{
	if (exec_name(full, request->path))
		return PLAN_CHILD;
	needs.name_bytes = strlen(full) + 1;
	read_arena();
	uint16_t need = arena.env ? env_need() : 0;
	if (need)
		find_hole(need);
	int16_t result = plan_start();
	if (result != PLAN_OVERLAY)
		return result;

	run_exit_cleanup();
	// our copy of the environment block: the name after the strings and
	// the count (1, as DOS wrote it for us), then the program's header
	// and PSP
	uint8_t *env = (uint8_t *)arena.env_bytes;
	uint16_t env_words = (plan.name_at + needs.name_bytes + 1) / 2;
	memcpy(env + plan.name_at, full, needs.name_bytes);
	uint8_t *header = env + env_words * 2, *psp = header + MCB_SIZE;
	make_header(header, file_name(full));
	make_psp(psp, request->exec.tail);
	plan.fields.fcbs[0] = parse_fcb(request->exec.tail + 1, psp + PSP_FCB1);
	plan.fields.fcbs[1] = parse_fcb(second_word(request->exec.tail), psp + PSP_FCB2);
	if (plan.env_paras)
		resize_environment();
	plan.fields.env_words = env_words;
	strcpy(plan.fields.path, request->path);
	exec_overlay(&plan.fields, arena.psp + plan.loader, env);
}
