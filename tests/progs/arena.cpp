// ARENA: walks DOS's chain of memory blocks from its first header and
// appends what it found to the file that the variable ARENA names
// (C:\ARENA.TXT without it): a line a block, its header's segment, the
// owner's kind (FREE, DOS, SELF for our own blocks, PSP for any other
// program's), its size in paragraphs and the owner's name; then the
// block DOS gave us, the largest free block besides it, the block of the
// last test program that left its size at 0040:00F4 (0 for none: we clear
// it), and whether the chain is whole.  Ends with code 0 when it is, 1
// when not.
//
// The chain ends at the first 'Z' header: where DOS links the upper
// memory in, that is the last one up there.  A header that is neither
// 'M' nor 'Z', or a block that runs past the last paragraph, breaks it.
//
// It has its own start: the run-time's would shrink the block first.
#include <stdint.h>
#include "bios.h"
#include "testlib.h"

extern "C" {
uint16_t psp_segment;
uint16_t code_segment;
}

enum { OWNER_FREE = 0, OWNER_DOS = 8, MOST_BLOCKS = 100, NAME_SIZE = 8 };
enum { STARTED_BLOCK = 0xf4 };	/* in the BIOS data's inter-application area */

static bool names;		/* DOS 4 on keeps them */

static void put_hex(uint16_t v)
{
	for (int shift = 12; shift >= 0; shift -= 4)
		put_char("0123456789ABCDEF"[v >> shift & 15]);
}

// The name in the header of owner's own block, if that block is owner's.
static void put_owner_name(uint16_t owner)
{
	set_fs(owner - 1);
	uint8_t kind = rdfs8(0);
	if (!names || (kind != 'M' && kind != 'Z') || rdfs16(1) != owner) {
		put("?");
		return;
	}
	for (int i = 0; i < NAME_SIZE; i++) {
		uint8_t c = rdfs8(MCB_NAME + i);
		if (!c)
			break;
		put_char(c > ' ' && c < 127 ? c : '.');
	}
}

static void put_block(uint16_t mcb, uint16_t owner, uint16_t size)
{
	put_hex(mcb);
	if (owner == OWNER_FREE)
		put(" FREE ");
	else if (owner == OWNER_DOS)
		put(" DOS ");
	else if (owner == psp_segment)
		put(" SELF ");
	else
		put(" PSP ");
	put_hex(size);
	put_char(' ');
	if (owner != OWNER_FREE && owner != OWNER_DOS)
		put_owner_name(owner);
	put("\r\n");
}

// Puts a line for each block; 0 when the chain is whole.
static uint8_t walk(void)
{
	biosregs r = call_int(0x21, 0x5200, 0, 0, 0);
	set_fs(r.es);
	uint16_t mcb = rdfs16(r.bx - 2);
	for (int n = 0; n < MOST_BLOCKS; n++) {
		set_fs(mcb);
		uint8_t kind = rdfs8(0);
		uint16_t owner = rdfs16(1), size = rdfs16(MCB_PARAS);
		if (kind != 'M' && kind != 'Z') {
			put("BROKEN ");
			put_hex(mcb);
			put(" header byte ");
			put_hex(kind);
			put("\r\n");
			return 1;
		}
		put_block(mcb, owner, size);
		if (kind == 'Z')
			return 0;
		if ((uint32_t)mcb + size + 1 > 0xffff) {
			put("BROKEN past the last paragraph\r\n");
			return 1;
		}
		mcb += size + 1;
	}
	put("BROKEN more than 100 blocks\r\n");
	return 1;
}

extern "C" [[noreturn]] void dos_start(void)
{
	char file[80];
	env_value("ARENA", file, sizeof file);
	names = (call_int(0x21, 0x3000, 0, 0, 0).al >= 4);
	uint8_t broken = walk();
	set_fs(psp_segment - 1);
	put("OWN ");
	put_hex(rdfs16(MCB_PARAS));
	put("\r\nLARGEST ");
	put_hex(call_int(0x21, 0x4800, 0xffff, 0, 0).bx);
	set_fs(BIOS_DATA);
	put("\r\nSTARTED ");
	put_hex(rdfs16(STARTED_BLOCK));
	wrfs16(0, STARTED_BLOCK);
	put(broken ? "\r\nCHAIN BROKEN\r\nEND\r\n" : "\r\nCHAIN WHOLE\r\nEND\r\n");
	append_record(file[0] ? file : "C:\\ARENA.TXT");
	int21(0x4c00 | broken, 0, 0, 0);
	for (;;)
		;
}
