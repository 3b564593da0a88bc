// Register block, the interrupt call and far-memory accessors of the DOS
// side, and the machine's fixed places: the BIOS data area, the text
// screens, the timer's ports.
#pragma once
#include <stdint.h>
#include "platform/dos_structures.h"

// The BIOS data area, and the offsets in it.
enum {
	BIOS_DATA = 0x40,	/* its segment */
	BIOS_MEMORY_KB = 0x13,	/* conventional memory */
	BIOS_MODE = 0x49,	/* the video mode */
	BIOS_COLUMNS = 0x4a,
	BIOS_PAGE_START = 0x4e,	/* the active page's offset in video memory */
	BIOS_CURSORS = 0x50,	/* a word a page: column, row, from 0 */
	BIOS_CURSOR_SHAPE = 0x60,
	BIOS_PAGE = 0x62,	/* the active page */
	BIOS_TICKS = 0x6c,	/* since midnight, PIT_CLOCKS_PER_TICK each */
	BIOS_LAST_ROW = 0x84,	/* rows - 1; CGA and MDA BIOSes leave it unset */
};

// The text screen's segment: a monochrome adapter's (mode 7), any other.
enum { MONO_TEXT_SEGMENT = 0xb000, COLOUR_TEXT_SEGMENT = 0xb800 };

// The timer (PIT): counter 0 drives the BIOS tick.
enum {
	PIT_HZ = 1193182,
	PIT_CLOCKS_PER_TICK = 65536,	/* the BIOS's reload value */
	PIT_COUNTER0 = 0x40,
	PIT_CONTROL = 0x43,
	PIT_LATCH_COUNTER0 = 0x00,	/* commands to PIT_CONTROL */
	PIT_READ_BACK_STATUS0 = 0xe2,
	PIT_READ_BACK_COUNTER0 = 0xc2,	/* status, then the count */
	PIT_OUT = 0x80,			/* the status's OUT bit */
};

// Laid out as pushal leaves the registers, then the segments and flags:
// intcall copies it straight to and from the stack.
struct biosregs {
	union {
		struct {
			uint32_t edi, esi, ebp, _esp, ebx, edx, ecx, eax;
			uint16_t gs, fs, es, ds;
			uint32_t eflags;
		};
		struct {
			uint16_t di, hdi, si, hsi, bp, hbp, _sp, _hsp;
			uint16_t bx, hbx, dx, hdx, cx, hcx, ax, hax;
		};
		struct {
			uint8_t dil, dih, edi2, edi3, sil, sih, esi2, esi3;
			uint8_t bpl, bph, ebp2, ebp3, _spl, _sph, _esp2, _esp3;
			uint8_t bl, bh, ebx2, ebx3, dl, dh, edx2, edx3;
			uint8_t cl, ch, ecx2, ecx3, al, ah, eax2, eax3;
		};
	};
};

enum { X86_CF = 1 };

extern "C" void intcall(uint8_t intno, const biosregs *in, biosregs *out);
// Clears the block, presets CF, DS and ES, and first gives the BIOS the
// console's cursor (console.cpp), where the program has a console.
void initregs(biosregs *regs);
void cursor_before_call(void);
// INT 21h on r, in and out: 0, or -1 when DOS sets the carry flag.
int16_t dos_call(biosregs *r);
// The short forms: INT 21h with AX, BX, CX and DX, and ES our segment or
// es, the rest as initregs leaves it; dos_regs holds what DOS returned.
extern biosregs dos_regs;
int16_t dos(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx);
int16_t dos_es(uint16_t ax, uint16_t bx, uint16_t es);

extern "C" uint16_t psp_segment;
extern "C" uint16_t code_segment;
uint16_t ds(void);

static inline void set_fs(uint16_t seg)
{
	asm volatile("movw %0,%%fs" : : "rm" (seg));
}

static inline uint8_t rdfs8(uint16_t addr)
{
	uint8_t v;
	asm volatile("movb %%fs:%1,%0" : "=q" (v) : "m" (*(uint8_t *)(uintptr_t)addr));
	return v;
}

static inline uint16_t rdfs16(uint16_t addr)
{
	uint16_t v;
	asm volatile("movw %%fs:%1,%0" : "=r" (v) : "m" (*(uint16_t *)(uintptr_t)addr));
	return v;
}

static inline uint32_t rdfs32(uint16_t addr)
{
	uint32_t v;
	asm volatile("movl %%fs:%1,%0" : "=r" (v) : "m" (*(uint32_t *)(uintptr_t)addr));
	return v;
}

static inline void wrfs8(uint8_t v, uint16_t addr)
{
	asm volatile("movb %1,%%fs:%0" : "+m" (*(uint8_t *)(uintptr_t)addr) : "qi" (v));
}

static inline void wrfs16(uint16_t v, uint16_t addr)
{
	asm volatile("movw %1,%%fs:%0" : "+m" (*(uint16_t *)(uintptr_t)addr) : "ri" (v));
}

// Block moves between our segment and seg:off with the string
// instructions, n bytes (by dwords, then the odd bytes) or n words; the
// segment register they borrow is put back.  The odd count is read after
// the moves: the early clobbers keep it out of the registers they change,
// which an equal value would otherwise share.
static inline void copy_from_far(void *dst, uint16_t seg, uint16_t off, uint16_t n)
{
	uint16_t odd = n & 3;
	n >>= 2;
	asm volatile("pushw %%ds; movw %w4,%%ds; rep movsl; movw %w3,%%cx; rep movsb; popw %%ds"
		     : "+&D" (dst), "+&S" (off), "+&c" (n) : "r" (odd), "r" (seg) : "memory");
}

static inline void copy_to_far(uint16_t seg, uint16_t off, const void *src, uint16_t n)
{
	uint16_t odd = n & 3;
	n >>= 2;
	asm volatile("pushw %%es; movw %w4,%%es; rep movsl; movw %w3,%%cx; rep movsb; popw %%es"
		     : "+&D" (off), "+&S" (src), "+&c" (n) : "r" (odd), "r" (seg) : "memory");
}

static inline void words_from_far(void *dst, uint16_t seg, uint16_t off, uint16_t n)
{
	asm volatile("pushw %%ds; movw %w3,%%ds; rep movsw; popw %%ds"
		     : "+D" (dst), "+S" (off), "+c" (n) : "r" (seg) : "memory");
}

static inline void words_to_far(uint16_t seg, uint16_t off, const void *src, uint16_t n)
{
	asm volatile("pushw %%es; movw %w3,%%es; rep movsw; popw %%es"
		     : "+D" (off), "+S" (src), "+c" (n) : "r" (seg) : "memory");
}

static inline uint8_t inb(uint16_t port)
{
	uint8_t v;
	asm volatile("inb %1,%0" : "=a" (v) : "dN" (port));
	return v;
}

static inline void outb(uint8_t v, uint16_t port)
{
	asm volatile("outb %0,%1" : : "a" (v), "dN" (port));
}

// Interrupts off around a sequence the timer interrupt must not split.
static inline uint32_t irq_save(void)
{
	uint32_t flags;
	asm volatile("pushfl; popl %0; cli" : "=rm" (flags) : : "memory");
	return flags;
}

static inline void irq_restore(uint32_t flags)
{
	asm volatile("pushl %0; popfl" : : "rm" (flags) : "memory", "cc");
}
