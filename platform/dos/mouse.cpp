// Whether a mouse driver holds INT 33h.  Where none was ever loaded the
// vector is often 0000:0000 or points at a bare IRET: a call through the
// first runs the vector table as code.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"

enum { MOUSE_INT = 0x33, IRET = 0xcf };

// DOS's get-vector call reports no carry: what dos returns says nothing.
int16_t mouse_driver_present(void)
{
	dos(0x3500 | MOUSE_INT, 0, 0, 0);
	uint16_t seg = dos_regs.es, off = dos_regs.bx;
	if (!off && !seg)
		return 0;
	set_fs(seg);
	return rdfs8(off) != IRET;
}
