// Start-up and exit: memory and the command line.  No program of the
// run-time has a static constructor, and kelvo.ld makes sure none does.
#include "libc.h"
#include "bios.h"
#include "crt.h"

extern "C" {
uint16_t psp_segment;
uint16_t code_segment;
}

int main(int argc, char **argv);

enum { MAX_ARGS = 64 };
static char tail[128];
// argv[0]: no program of the run-time reads its own path, so it is empty
// rather than copied from the environment's end
static char no_path[1];
static char *argv_table[MAX_ARGS + 1];

// Keep the code, the PSP and our 64 KB data segment; programs started
// later get the rest.
static void shrink_memory(void)
{
	dos_es(0x4a00, ds() - psp_segment + 0x1000, psp_segment);
}

static void copy_tail(void)
{
	set_fs(psp_segment);
	uint8_t len = rdfs8(PSP_TAIL_LENGTH);
	if (len > 126)
		len = 126;
	copy_from_far(tail, psp_segment, PSP_TAIL_TEXT, len);	/* the NUL after it is the BSS's */
}

static int is_blank(char c)
{
	return c == ' ' || c == '\t';
}

static int split_tail(void)
{
	int argc = 1;
	argv_table[0] = no_path;
	char *p = tail;
	while (*p && argc < MAX_ARGS) {
		while (is_blank(*p))
			p++;
		if (!*p)
			break;
		argv_table[argc++] = p;
		while (*p && !is_blank(*p))
			p++;
		if (*p)
			*p++ = 0;
	}
	return argc;	/* the null after the last is the BSS's */
}

// Runs once, from .text.start, over which a program start later writes.
[[gnu::noinline, gnu::section(".text.start")]] static int start_up(void)
{
	shrink_memory();
	heap_init();
	copy_tail();
	return split_tail();
}

extern "C" [[noreturn]] void dos_start(void)
{
	exit(main(start_up(), argv_table));
}

// What exit and a program start do before the process ends or is replaced.
void run_exit_cleanup(void)
{
	close_streams();
}

void exit(int code)
{
	run_exit_cleanup();
	dos(0x4c00 | (uint8_t)code, 0, 0, 0);
	for (;;)
		;
}
