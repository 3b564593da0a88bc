// int86: the register block of the usual DOS form, over intcall.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"

// Where the words of WORDREGS lie in the block, in their order: ax, bx,
// cx, dx, si, di.
static const uint8_t places[] = {
	__builtin_offsetof(biosregs, ax), __builtin_offsetof(biosregs, bx),
	__builtin_offsetof(biosregs, cx), __builtin_offsetof(biosregs, dx),
	__builtin_offsetof(biosregs, si), __builtin_offsetof(biosregs, di),
};

static uint16_t *word_at(biosregs *r, int16_t i)
{
	return (uint16_t *)((uint8_t *)r + places[i]);
}

int16_t int86(int16_t intno, REGS *in, REGS *out)
{
	biosregs r;
	initregs(&r);
	for (int16_t i = 0; i < (int16_t)sizeof places; i++)
		*word_at(&r, i) = (&in->x.ax)[i];
	r.eflags &= ~X86_CF;	/* a handler that leaves CF alone (INT 33h) reports no carry */
	intcall(intno, &r, &r);
	for (int16_t i = 0; i < (int16_t)sizeof places; i++)
		(&out->x.ax)[i] = *word_at(&r, i);
	out->x.cflag = r.eflags & X86_CF;
	out->x.flags = (uint16_t)r.eflags;
	return r.ax;
}
