// BENCH T: prints the time since midnight: BIOS ticks and PIT clocks into
// the tick (1193182 clocks a second, 65536 a tick);
// BENCH K: puts Esc in the BIOS keyboard buffer for the next program;
// BENCH F pattern: searches pattern and prints how many entries it found;
// BENCH M: checks the clock over 30000 readings in a row;
// BENCH A: the DOS memory a program of the run-time could hold, taken as
// KELVO's far records take it (platform/dos/far.cpp): its PSP and the
// paragraphs it keeps, then each free block, the largest first, up to 8.
#include "libc.h"
#include "bios.h"
#include "platform/services.h"

enum {
	PIC_COMMAND = 0x20,
	PIC_READ_IRR = 0x0a,
	HALF_TICK = PIT_CLOCKS_PER_TICK / 2,
};

// The BIOS runs counter 0 in mode 3: the count runs down by two from
// 65536 twice a tick, OUT high in the first half and low in the second,
// and the tick interrupt comes as OUT rises.  DOSBox shows 0 at the end
// of a half, not at its start.
static uint32_t clocks_into_tick(uint8_t status, uint16_t count)
{
	uint32_t run = (PIT_CLOCKS_PER_TICK - (uint32_t)count) / 2;
	return status & PIT_OUT ? run : HALF_TICK + run;
}

// With interrupts off, so that the tick count and the counter are read
// at one moment; a tick whose interrupt is still pending is counted too.
static void read_time(uint32_t *ticks, uint32_t *clocks)
{
	uint32_t flags = irq_save();
	set_fs(BIOS_DATA);
	uint32_t t = rdfs32(BIOS_TICKS);
	outb(PIT_READ_BACK_COUNTER0, PIT_CONTROL);
	uint8_t status = inb(PIT_COUNTER0);
	uint8_t lo = inb(PIT_COUNTER0);
	uint8_t hi = inb(PIT_COUNTER0);
	outb(PIC_READ_IRR, PIC_COMMAND);
	uint8_t pending = inb(PIC_COMMAND) & 1;
	irq_restore(flags);
	uint32_t c = clocks_into_tick(status, lo | hi << 8);
	if (pending && c < HALF_TICK)
		t++;
	*ticks = t;
	*clocks = c;
}

static void print_time(void)
{
	uint32_t ticks, clocks;
	read_time(&ticks, &clocks);
	printf("T %lu %lu\n", ticks, clocks);
}

// Readings in a row must never go back nor leap: prints how often they
// went back and the longest step between two, in clocks.
static void check_clock(void)
{
	uint32_t t0, c0, t, c, longest = 0;
	int back = 0;
	read_time(&t0, &c0);
	uint32_t first = t0;
	for (int i = 0; i < 30000; i++) {
		read_time(&t, &c);
		uint32_t before = t0 * PIT_CLOCKS_PER_TICK + c0, now = t * PIT_CLOCKS_PER_TICK + c;
		if (now < before)
			back++;
		else if (now - before > longest)
			longest = now - before;
		t0 = t;
		c0 = c;
	}
	printf("M %d backwards, longest step %lu clocks, over %lu ticks\n", back, longest,
	       t - first);
}

static void stuff_escape(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x05;
	r.cx = 0x011b;
	intcall(0x16, &r, 0);
}

static int16_t dos_alloc(uint16_t paras, uint16_t *got)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x48;
	r.bx = paras;
	int16_t failed = dos_call(&r);
	*got = failed ? r.bx : r.ax;
	return failed;
}

static void free_blocks(void)
{
	printf("A %u %u\n", psp_segment, ds() - psp_segment + 0x1000);
	uint16_t taken[8], n = 0, paras, seg;
	while (n < 8 && dos_alloc(0xffff, &paras) && paras >= 2 && !dos_alloc(paras, &seg)) {
		printf("B %u %u\n", seg, paras);
		taken[n++] = seg;
	}
	while (n) {
		biosregs r;
		initregs(&r);
		r.ah = 0x49;
		r.es = taken[--n];
		dos_call(&r);
	}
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
	else if (argc > 1 && argv[1][0] == 'M')
		check_clock();
	else if (argc > 1 && argv[1][0] == 'A')
		free_blocks();
	else
		print_time();
	return 0;
}
