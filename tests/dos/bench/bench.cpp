// BENCH T: prints the time since midnight in PIT counts (1193182 a second);
// BENCH K: puts Esc in the BIOS keyboard buffer for the next program.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"

static uint32_t pit_counter(void)
{
	uint8_t lo, hi;
	asm volatile("movb $0, %%al\n\toutb %%al, $0x43\n\t"
		     "inb $0x40, %%al\n\tmovb %%al, %0\n\t"
		     "inb $0x40, %%al\n\tmovb %%al, %1"
		     : "=m" (lo), "=m" (hi) : : "al");
	return lo | (uint32_t)hi << 8;
}

// The tick count and the counter are read twice so that a tick that
// falls between the two reads is not lost.
static void print_time(void)
{
	uint32_t ticks, again, count;
	set_fs(0x40);
	do {
		ticks = rdfs32(0x6c);
		count = pit_counter();
		again = rdfs32(0x6c);
	} while (ticks != again);
	printf("T %lu %lu\n", ticks, 65535 - count);
}

static void stuff_escape(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x05;
	r.cx = 0x011b;
	intcall(0x16, &r, 0);
}

static void search_only(const char *pattern)
{
	ffblk blk;
	int n = 0;
	for (int rc = findfirst(pattern, &blk, 0); rc == 0; rc = findnext(&blk))
		n++;
	printf("F %d\n", n);
}

int main(int argc, char **argv)
{
	if (argc > 2 && argv[1][0] == 'F')
		search_only(argv[2]);
	else if (argc > 1 && argv[1][0] == 'K')
		stuff_escape();
	else
		print_time();
	return 0;
}
