// Directory search through the DTA, which is the caller's ffblk itself,
// and the free space of a drive.  findfirst sets the DTA once a search:
// findnext goes on with the search in it.  Only this file sets the DTA,
// and no search spans another one or a program start, which moves it.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"

int16_t findfirst(const char *pattern, ffblk *blk, int16_t attrib)
{
	dos(0x1a00, 0, 0, (uint16_t)(uintptr_t)blk);	/* the DTA */
	return dos(0x4e00, 0, attrib, (uint16_t)(uintptr_t)pattern);
}

// Called once an entry, so DOS is called directly, without the register
// block: whatever it changes is saved around it, and the direction flag
// is cleared after it as intcall clears it.
int16_t findnext(ffblk *)
{
	cursor_before_call();
	int16_t failed;
	asm volatile("pushw %%ds; pushw %%es; pushal; movb $0x4f,%%ah; int $0x21;"
		     " popal; popw %%es; popw %%ds; cld; sbbw %0,%0"
		     : "=r" (failed) : : "memory", "cc");
	return failed;
}

void getdfree(uint8_t drive, dfree *table)
{
	dos(0x3600, 0, 0, drive);	/* no drive: AX = FFFFh; the carry says nothing */
	table->df_sclus = dos_regs.ax;
	table->df_avail = dos_regs.bx;
	table->df_bsec = dos_regs.cx;
	table->df_total = dos_regs.dx;
}
