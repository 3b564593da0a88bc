// Whether a mouse driver holds INT 33h.  Where none was ever loaded the
// vector is often 0000:0000 or points at a bare IRET: a call through the
// first runs the vector table as code.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"

enum { MOUSE_VECTOR = 0x33 * 4, IRET = 0xcf };

int mouse_driver_present(void)
{
	set_fs(0);
	uint16_t off = rdfs16(MOUSE_VECTOR);
	uint16_t seg = rdfs16(MOUSE_VECTOR + 2);
	if (!off && !seg)
		return 0;
	set_fs(seg);
	return rdfs8(off) != IRET;
}
