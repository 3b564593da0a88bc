// The current drive and a drive's current directory, as DOS keeps them.
#include "libc.h"
#include "bios.h"
#include "platform/exec_name.h"

int16_t getdisk(void)
{
	dos(0x1900, 0, 0, 0);
	return dos_regs.al;
}

int16_t getcurdir(int16_t drive, char *directory)
{
	initregs(&dos_regs);
	dos_regs.ah = 0x47;
	dos_regs.dl = drive;
	dos_regs.si = (uintptr_t)directory;
	return dos_call(&dos_regs);
}
