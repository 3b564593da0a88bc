// int86: the register block of the usual DOS form, over intcall.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"

int16_t int86(int16_t intno, REGS *in, REGS *out)
{
	biosregs r;
	initregs(&r);
	r.ax = in->x.ax;
	r.bx = in->x.bx;
	r.cx = in->x.cx;
	r.dx = in->x.dx;
	r.si = in->x.si;
	r.di = in->x.di;
	r.eflags &= ~X86_CF;	/* a handler that leaves CF alone (INT 33h) reports no carry */
	intcall(intno, &r, &r);
	out->x.ax = r.ax;
	out->x.bx = r.bx;
	out->x.cx = r.cx;
	out->x.dx = r.dx;
	out->x.si = r.si;
	out->x.di = r.di;
	out->x.cflag = r.eflags & X86_CF;
	out->x.flags = (uint16_t)r.eflags;
	return r.ax;
}
