// The register block's helpers, which every DOS program links: the test
// programs with a start of their own and the test driver too.
#include "libc.h"
#include "bios.h"

uint16_t ds(void)
{
	uint16_t seg;
	asm volatile("movw %%ds,%0" : "=rm" (seg));
	return seg;
}

// A program without the console (the test driver) links none.
void cursor_before_call(void) __attribute__((weak));

// CF is preset, so that a function that does nothing reads as failed.
void initregs(biosregs *r)
{
	if (cursor_before_call)
		cursor_before_call();
	*r = biosregs();
	r->eflags |= X86_CF;
	r->ds = ds();
	r->es = ds();
}

int16_t dos_call(biosregs *r)
{
	intcall(0x21, r, r);
	return r->eflags & X86_CF ? -1 : 0;
}

biosregs dos_regs;

int16_t dos(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
	initregs(&dos_regs);
	dos_regs.ax = ax;
	dos_regs.bx = bx;
	dos_regs.cx = cx;
	dos_regs.dx = dx;
	return dos_call(&dos_regs);
}

// Kept whole: the optimiser would copy it into each caller.
__attribute__((noinline)) int16_t dos_es(uint16_t ax, uint16_t bx, uint16_t es)
{
	initregs(&dos_regs);
	dos_regs.ax = ax;
	dos_regs.bx = bx;
	dos_regs.es = es;
	return dos_call(&dos_regs);
}
