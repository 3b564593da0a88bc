// Keyboard input through the DOS console: AH=07h delivers an extended
// key as 0 and then its scan code by itself.
#include "libc.h"
#include "bios.h"
#include "platform/console.h"

int16_t getch(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x07;
	intcall(0x21, &r, &r);
	return r.al;
}

int16_t kbhit(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x0b;
	intcall(0x21, &r, &r);
	return r.al != 0;
}
