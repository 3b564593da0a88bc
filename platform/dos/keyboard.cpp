// Keyboard input through the DOS console: AH=07h delivers an extended
// key as 0 and then its scan code by itself.
#include "libc.h"
#include "bios.h"
#include "platform/console.h"

int16_t getch(void)
{
	dos(0x0700, 0, 0, 0);
	return dos_regs.al;
}

int16_t kbhit(void)
{
	dos(0x0b00, 0, 0, 0);
	return dos_regs.al != 0;
}
