// Start-up and exit: memory, the command line, static constructors.
#include "libc.h"
#include "bios.h"
#include "crt.h"

extern "C" {
uint16_t psp_segment;
uint16_t code_segment;
}

extern "C" char __init_array_start[], __init_array_end[];

int main(int argc, char **argv);

enum { MAX_ARGS = 64 };
static char tail[128];
static char program_path[128];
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
	for (uint8_t i = 0; i < len; i++)
		tail[i] = rdfs8(PSP_TAIL_TEXT + i);
	tail[len] = 0;
}

// argv[0]: the path DOS 3+ leaves after the environment's last string.
static void copy_program_path(void)
{
	set_fs(psp_segment);
	uint16_t env = rdfs16(PSP_ENV);
	program_path[0] = 0;
	if (!env)
		return;
	set_fs(env);
	uint16_t i = 0;
	while (i < 0x7ff0 && (rdfs8(i) || rdfs8(i + 1)))
		i++;
	i += 2;
	if (rdfs16(i) < 1)
		return;
	i += 2;
	for (int n = 0; n < (int)sizeof program_path - 1; n++) {
		char c = rdfs8(i + n);
		program_path[n] = c;
		if (!c)
			return;
	}
	program_path[sizeof program_path - 1] = 0;
}

static int is_blank(char c)
{
	return c == ' ' || c == '\t';
}

static int split_tail(void)
{
	int argc = 1;
	argv_table[0] = program_path;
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
	argv_table[argc] = 0;
	return argc;
}

static void run_constructors(void)
{
	typedef void (*ctor)(void);
	for (char *p = __init_array_start; p < __init_array_end; p += sizeof(ctor))
		(*(ctor *)p)();
}

// Runs once, from .text.start, over which a program start later writes.
[[gnu::noinline, gnu::section(".text.start")]] static int start_up(void)
{
	shrink_memory();
	heap_init();
	copy_tail();
	copy_program_path();
	run_constructors();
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
