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

// CF is preset, so that a function that does nothing reads as failed.
void initregs(biosregs *r)
{
	memset(r, 0, sizeof *r);
	r->eflags |= X86_CF;
	r->ds = ds();
	r->es = ds();
}

int16_t dos_call(biosregs *r)
{
	intcall(0x21, r, r);
	return r->eflags & X86_CF ? -1 : 0;
}
