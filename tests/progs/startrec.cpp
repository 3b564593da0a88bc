// A program for the start tests, built as a COM and as an EXE.  It
// appends what it was given to the file that the variable PROBE names
// (C:\PROBE.TXT without it): its command tail byte for byte, the number of
// space-separated words in it, the drive and name of its two FCBs, the
// size of its memory block, the free memory below it, the largest block
// DOS would still give it, the files open in DOS's file table, its own
// path and the variable KTEST.  The
// first word /X=n makes n its exit code.  With PROBE=CON, for people to
// read, MEM and KTEST carry a label; with PROBE=- the record goes to its
// standard output.
//
// It has its own start: the run-time's would shrink the block first.
#include <stdint.h>
#include "bios.h"
#include "testlib.h"

extern "C" {
uint16_t psp_segment;
uint16_t code_segment;
}

enum { SFT_ENTRY = 0x3b };	/* DOS 4 on */

static bool to_screen;

static void label(const char *s)
{
	if (to_screen)
		put(s);
}

static void put_number(uint32_t v)
{
	char digits[12];
	int n = 0;
	do {
		digits[n++] = '0' + v % 10;
		v /= 10;
	} while (v);
	while (n)
		put_char(digits[--n]);
}

// Offset of the first byte after the environment's strings, or 0.
static uint16_t env_end(uint16_t env)
{
	set_fs(env);
	uint16_t i = 0;
	while (i < 0x7ff0 && (rdfs8(i) || rdfs8(i + 1)))
		i++;
	return i + 2;
}

static void put_own_path(void)
{
	set_fs(psp_segment);
	uint16_t env = rdfs16(PSP_ENV);
	if (!env)
		return;
	uint16_t at = env_end(env) + 2;
	set_fs(env);
	for (int n = 0; n < 128 && rdfs8(at + n); n++)
		put_char(rdfs8(at + n));
}

static int count_words(const char *s, int n)
{
	int words = 0;
	for (int i = 0; i < n; i++)
		if (s[i] != ' ' && (i == 0 || s[i - 1] == ' '))
			words++;
	return words;
}

// The first word that begins /X=, as a number.
static uint8_t exit_code(const char *s, int n)
{
	for (int i = 0; i + 3 <= n; i++) {
		if ((i && s[i - 1] != ' ') || s[i] != '/' || s[i + 1] != 'X' || s[i + 2] != '=')
			continue;
		unsigned v = 0;
		for (i += 3; i < n && s[i] >= '0' && s[i] <= '9'; i++)
			v = v * 10 + s[i] - '0';
		return v;
	}
	return 0;
}

// The bytes of the free blocks below ours in DOS's chain of blocks: a
// hole that a start left under a resident program.
static uint32_t free_below(void)
{
	biosregs r = call_int(0x21, 0x5200, 0, 0, 0);
	set_fs(r.es);
	uint16_t mcb = rdfs16(r.bx - 2);
	uint32_t free = 0;
	while (mcb < psp_segment - 1) {
		set_fs(mcb);
		uint16_t size = rdfs16(MCB_PARAS);
		if (!rdfs16(1))
			free += (uint32_t)size * 16;
		if (rdfs8(0) != 'M')
			break;
		mcb += size + 1;
	}
	return free;
}

static uint32_t largest_free(void)
{
	return (uint32_t)call_int(0x21, 0x4800, 0xffff, 0, 0).bx * 16;
}

// The entries of DOS's system file table that some handle holds; DOSBox
// keeps its files elsewhere.
static uint16_t open_files(void)
{
	biosregs r = call_int(0x21, 0x5200, 0, 0, 0);
	set_fs(r.es);
	uint16_t off = rdfs16(r.bx + 4), seg = rdfs16(r.bx + 6), used = 0;
	for (int tables = 0; tables < 16 && off != 0xffff; tables++) {
		set_fs(seg);
		uint16_t count = rdfs16(off + 4);
		for (uint16_t i = 0; i < count && i < 255; i++)
			used += rdfs16(off + 6 + i * SFT_ENTRY) != 0;
		uint16_t next = rdfs16(off);
		seg = rdfs16(off + 2);
		off = next;
	}
	return used;
}

extern "C" [[noreturn]] void dos_start(void)
{
	char tail[128], file[80], ktest[80];
	env_value("PROBE", file, sizeof file);
	to_screen = (file[0] | 0x20) == 'c' && (file[1] | 0x20) == 'o' &&
		    (file[2] | 0x20) == 'n' && !file[3];
	set_fs(psp_segment);
	int len = rdfs8(PSP_TAIL_LENGTH);
	if (len > 127)
		len = 127;
	far_copy(tail, psp_segment, PSP_TAIL_TEXT, len);
	set_fs(psp_segment - 1);
	uint32_t block = (uint32_t)rdfs16(MCB_PARAS) * 16;

	put(code_segment == psp_segment ? "PROG=COM\r\nTAIL=" : "PROG=EXE\r\nTAIL=");
	for (int i = 0; i < len; i++)
		put_char(tail[i]);
	put("\r\nARGS=");
	put_number(count_words(tail, len));
	put("\r\nFCBS=");
	for (uint16_t fcb = PSP_FCB1; fcb <= PSP_FCB2; fcb += PSP_FCB2 - PSP_FCB1) {
		set_fs(psp_segment);
		put_number(rdfs8(fcb));
		put_char(':');
		for (int i = 1; i < 12; i++)
			put_char(rdfs8(fcb + i));
		put_char(' ');
	}
	put("\r\nMEM=");
	put_number(block);
	label("   bytes of memory this program was given");
	put("\r\nFREE=");
	put_number(free_below());
	put("\r\nLARGEST=");
	put_number(largest_free());
	put("\r\nOPEN=");
	put_number(open_files());
	put("\r\nPATH=");
	put_own_path();
	env_value("KTEST", ktest, sizeof ktest);
	put("\r\nKTEST=");
	put(ktest);
	label("   the variable KTEST, which the tests set");
	put("\r\nEND\r\n");

	append_record(file[0] ? file : "C:\\PROBE.TXT");

	int21(0x4c00 | exit_code(tail, len), 0, 0, 0);
	for (;;)
		;
}
