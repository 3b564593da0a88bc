// Keyboard input through the DOS console: AH=07h delivers an extended
// key as 0 and then its scan code by itself.
#include "libc.h"
#include "bios.h"
#include "platform/console.h"

int getch(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x07;
	return dos_int21(&r) & 0xff;
}

int kbhit(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x0b;
	return (dos_int21(&r) & 0xff) != 0;
}
