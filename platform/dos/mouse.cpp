// Whether a mouse driver holds INT 33h.  Where none was ever loaded the
// vector is often 0000:0000 or points at a bare IRET: a call through the
// first runs the vector table as code.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"

enum { MOUSE_INT = 0x33, IRET = 0xcf };

// DOS's get-vector call reports no carry, so it goes through intcall
// rather than dos_call, which would read initregs' preset CF as failure.
int16_t mouse_driver_present(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x35;
	r.al = MOUSE_INT;
	intcall(0x21, &r, &r);
	if (!r.bx && !r.es)
		return 0;
	set_fs(r.es);
	return rdfs8(r.bx) != IRET;
}
