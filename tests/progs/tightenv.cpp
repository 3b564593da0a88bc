// TIGHT.COM path [tail]: starts the program at path with the tail and the
// environment block of a DOS that sizes a child's block to its strings,
// the count and the program's name, rounded up to a paragraph (DOSBox and
// the FreeDOS kernel leave 83 bytes more).  It loads the program with
// EXEC's load call (AX=4B01h), shrinks the environment block that DOS made
// to that size and moves the loaded program down onto what that frees, so
// that no free block is left between the two and the program's block
// begins where such a DOS would begin it; then it makes the program's PSP
// the current one and enters it with the registers DOS gives a program.
// It ends with the program's exit code; 253 to 255 when it could not
// start the program (an image with segment relocations among them).
//
// It has its own start: it keeps its whole segment, 64 KB, and no more.
#include <stdint.h>
#include "bios.h"
#include "testlib.h"

extern "C" {
uint16_t psp_segment;
uint16_t code_segment;
}

// EXEC's parameter block for the load call, with what DOS fills in.
struct load_block {
	exec_block exec;
	uint16_t sp, ss, ip, cs;
} __attribute__((packed));

// tightenv.S
struct start_entry {
	uint16_t ip, cs, ss, sp, psp, ax;
} __attribute__((packed));
extern "C" int32_t exec_load(const char *path, load_block *block);
extern "C" [[noreturn]] void enter_program(void);
extern "C" start_entry program_entry;
extern "C" char program_ended[];

enum {
	OWN_PARAS = 0x1000,
	FCB_SIZE = 37,
	CHUNK_PARAS = 16,
	PSP_TERMINATE = 0x0a,	/* where the program's end goes */
	PSP_SIGNATURE = 0x20cd,
};

static char path[128];
static char tail[130];			// length, text, CR
static uint8_t fcbs[2][FCB_SIZE];

// After the load the program's PSP may be the current one: ours again.
[[noreturn]] static void fail(uint8_t code)
{
	static const char said[] = "TIGHT: the program was not started\r\n";
	call_int(0x21, 0x5000, psp_segment, 0, 0);
	int21(0x4000, 1, sizeof said - 1, near(said));
	int21(0x4c00 | code, 0, 0, 0);
	for (;;)
		;
}

// Our tail: the path up to the first space, the rest the program's tail.
static void split_tail(void)
{
	set_fs(psp_segment);
	uint8_t len = rdfs8(PSP_TAIL_LENGTH);
	uint8_t at = 0, n = 0;
	if (len > 126)
		len = 126;
	while (at < len && rdfs8(PSP_TAIL_TEXT + at) == ' ')
		at++;
	while (at < len && rdfs8(PSP_TAIL_TEXT + at) != ' ' && n < sizeof path - 1)
		path[n++] = rdfs8(PSP_TAIL_TEXT + at++);
	path[n] = 0;
	tail[0] = len - at;
	far_copy(tail + 1, psp_segment, PSP_TAIL_TEXT + at, len - at);
	tail[1 + len - at] = '\r';
}

// Parses the tail's first two words into the FCBs as DOS's command
// interpreter does; the AX a program starts with: FFh in AL or AH for an
// FCB whose drive does not exist.
static uint16_t parse_fcbs(void)
{
	biosregs r;
	initregs(&r);
	r.si = near(tail + 1);
	uint16_t ax = 0;
	for (int i = 0; i < 2; i++) {
		r.ax = 0x2901;
		r.di = near(fcbs[i]);
		intcall(0x21, &r, &r);
		if (r.al == 0xff)
			ax |= 0xff << (8 * i);
	}
	return ax;
}

static int16_t set_block(uint16_t seg, uint16_t paras)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x4a;
	r.es = seg;
	r.bx = paras;
	return dos_call(&r);
}

// The PSP that the load made: the block that owns itself, whose parent we are.
static uint16_t loaded_psp(void)
{
	biosregs r = call_int(0x21, 0x5200, 0, 0, 0);
	set_fs(r.es);
	uint16_t mcb = rdfs16(r.bx - 2);
	for (int n = 0; n < 1000; n++) {
		set_fs(mcb);
		uint16_t owner = rdfs16(1), size = rdfs16(MCB_PARAS);
		uint8_t kind = rdfs8(0);
		set_fs(owner);
		if (owner == mcb + 1 && owner != psp_segment && rdfs16(0) == PSP_SIGNATURE &&
		    rdfs16(PSP_PARENT) == psp_segment)
			return owner;
		if (kind != 'M')
			break;
		mcb += size + 1;
	}
	return 0;
}

// The strings, their double NUL, the count and the name with its NUL.
static uint16_t tight_paras(uint16_t env)
{
	set_fs(env);
	uint16_t i = 0;
	while (i < 0x7ff0 && (rdfs8(i) || rdfs8(i + 1)))
		i++;
	i += 2 + 2;
	while (i < 0x7ff0 && rdfs8(i))
		i++;
	return (i + 1 + 15) / 16;
}

// paras paragraphs from seg down to the lower to, a chunk at a time from
// the bottom, so that nothing is overwritten before it is read.
static void move_down(uint16_t seg, uint16_t to, uint16_t paras)
{
	static uint8_t chunk[CHUNK_PARAS * 16];
	for (uint16_t done = 0; done < paras; done += CHUNK_PARAS) {
		uint16_t n = paras - done < CHUNK_PARAS ? paras - done : CHUNK_PARAS;
		words_from_far(chunk, seg + done, 0, n * 8);
		words_to_far(to + done, 0, chunk, n * 8);
	}
}

// Shrinks the loaded program's environment block, which DOS put just
// below the program's block, and moves the program's block (its arena
// header, PSP and image) down onto the paragraphs that frees, its top
// where it was: the arena as DOS leaves it when it gives the
// environment that size at first.  The image must hold no segment
// relocation.  Returns the PSP's new segment.
static uint16_t tighten(uint16_t psp, load_block *block)
{
	set_fs(psp);
	uint16_t env = rdfs16(PSP_ENV);
	if (!env)
		fail(253);
	set_fs(env - 1);
	if (env + rdfs16(MCB_PARAS) + 1 != psp)
		fail(253);
	uint16_t tight = tight_paras(env);
	uint16_t to = env + tight + 1, by = psp - to;
	set_fs(psp - 1);
	uint16_t paras = rdfs16(MCB_PARAS);
	move_down(psp - 1, to - 1, paras + 1);
	set_fs(to - 1);
	wrfs16(to, MCB_OWNER);
	wrfs16(paras + by, MCB_PARAS);
	set_fs(env - 1);
	wrfs16(to, MCB_OWNER);
	wrfs16(tight, MCB_PARAS);
	set_fs(to);
	if (rdfs16(PSP_HANDLES) == PSP_OWN_HANDLES && rdfs16(PSP_HANDLES + 2) == psp)
		wrfs16(to, PSP_HANDLES + 2);
	block->ss -= by;
	block->cs -= by;
	return to;
}

static bool has_relocations(const char *file)
{
	mz_words head = {};
	int32_t handle = int21(0x3d00, 0, 0, near(file));
	if (handle < 0)
		return false;
	int21(0x3f00, handle, sizeof head, near(&head));
	close_file(handle);
	return (head.signature == 0x5a4d || head.signature == 0x4d5a) && head.relocations;
}

static void copy_fcbs(uint16_t psp)
{
	set_fs(psp);
	for (int i = 0; i < 16; i++) {
		wrfs8(fcbs[0][i], PSP_FCB1 + i);
		wrfs8(fcbs[1][i], PSP_FCB2 + i);
	}
}

extern "C" [[noreturn]] void dos_start(void)
{
	split_tail();
	if (set_block(psp_segment, OWN_PARAS) < 0)
		fail(255);
	load_block block = {};
	block.exec.tail_off = near(tail);
	block.exec.fcb1_off = near(fcbs[0]);
	block.exec.fcb2_off = near(fcbs[1]);
	block.exec.tail_seg = block.exec.fcb1_seg = block.exec.fcb2_seg = psp_segment;
	uint16_t ax = parse_fcbs();
	if (has_relocations(path))
		fail(253);
	if (exec_load(path, &block) < 0)
		fail(255);
	uint16_t psp = loaded_psp();
	if (!psp)
		fail(254);
	psp = tighten(psp, &block);
	copy_fcbs(psp);
	set_fs(psp);
	wrfs16(near(program_ended), PSP_TERMINATE);
	wrfs16(code_segment, PSP_TERMINATE + 2);
	call_int(0x21, 0x5000, psp, 0, 0);

	biosregs r;
	initregs(&r);
	r.ah = 0x1a;
	r.ds = psp;
	r.dx = PSP_TAIL_LENGTH;
	intcall(0x21, &r, &r);
	// DOS leaves the AX it would start the program with on its stack
	program_entry = {block.ip, block.cs, block.ss, (uint16_t)(block.sp + 2), psp, ax};
	enter_program();
}
