// NOMOUSE: leaves INT 33h as on a PC where no mouse driver was ever
// loaded, for the next program.  With no argument the vector becomes
// 0000:0000; with IRET it points at an IRET byte put in the
// inter-application area at 0000:04F0.
#include "libc.h"
#include "bios.h"

enum { MOUSE_VECTOR = 0x33 * 4, IRET_AT = 0x4f0, IRET = 0xcf };

int main(int argc, char **argv)
{
	uint16_t off = 0;
	if (argc > 1 && !stricmp(argv[1], "IRET")) {
		set_fs(0);
		wrfs8(IRET, IRET_AT);
		off = IRET_AT;
	} else if (argc > 1) {
		return 1;
	}
	uint32_t flags = irq_save();
	set_fs(0);
	wrfs16(off, MOUSE_VECTOR);
	wrfs16(0, MOUSE_VECTOR + 2);
	irq_restore(flags);
	return 0;
}
