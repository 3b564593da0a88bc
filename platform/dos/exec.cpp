// Starting programs: in the launcher's place (execv, execl, exec_command),
// or as a child that the launcher waits for (system).  A COM or EXE
// program is loaded over the launcher, into its block at its PSP, by the
// loader of resident.S (overlay.cpp): nothing of us stays.  The command
// interpreter of a batch file, and a program that cannot be loaded so
// (DOS loads it high, we run loaded high, or there is no safe room for
// it), run as the child of a stub that keeps the PSP and 128 bytes.
#include <stddef.h>
#include "libc.h"
#include "bios.h"
#include "crt.h"
#include "overlay.h"
#include "platform/exec.h"
#include "platform/start_plan.h"

enum {
	STACK_MIN = 32,		/* EXEC's frame, 24 bytes, and a little more */
	SYSTEM_MAX = 123,
	KEEP_CODE = 0xff,	/* the stub's mask: the program's exit code */
	DROP_CODE = 0,		/* 0, whatever the interpreter ends with */
};

static_assert(offsetof(exec_request, block) == 1 + FCB_NAME_SIZE, "resident.S's block");

extern "C" [[noreturn]] void exec_in_place(const exec_request *request, uint16_t size,
					 uint16_t path, uint16_t mask);
// Link-time constants of resident.S and kelvo.ld, as addresses in the
// PSP: where the stub's request goes, and the word that masks its exit
// code, with its stack under it.
extern "C" char exec_request_at[], exec_mask_at[];

static uint16_t near(const void *p)
{
	return (uint16_t)(uintptr_t)p;
}

enum { TAIL_AT = offsetof(exec_request, tail) };

// The request of start made to lie at seg:at, with the environment that
// its block holds already; where its path begins, from its start.
static uint16_t make_request(uint16_t seg, uint16_t at, start_request *start)
{
	exec_request &r = start->exec;
	uint16_t n = r.tail[0] + 2;
	memset(r.fcb + 1, ' ', FCB_NAME_SIZE);
	r.block.tail_off = at + TAIL_AT;
	r.block.fcb1_off = r.block.fcb2_off = at;
	r.block.tail_seg = r.block.fcb1_seg = r.block.fcb2_seg = seg;
	strcpy((char *)r.tail + n, start->path);
	return TAIL_AT + n;
}

// The start that path asks for (read_program), read from its first
// bytes and size, so that a missing file or a broken header fails
// before anything is given up.  A device (CON and the like) would wait
// for input here, and is no program.
static int16_t probe_file(const char *path)
{
	static uint8_t head[MZ_HEADER_SIZE];
	int16_t result = PLAN_REFUSE;
	if (dos(0x3d00, 0, 0, near(path)))
		return result;
	uint16_t handle = dos_regs.ax;
	if (!dos(0x4400, handle, 0, 0) && !(dos_regs.dx & 0x80)) {
		uint16_t got = dos(0x3f00, handle, sizeof head, near(head)) ? 0 : dos_regs.ax;
		int32_t size = 0;
		if (!dos(0x4202, handle, 0, 0))
			size = (int32_t)((uint32_t)dos_regs.dx << 16 | dos_regs.ax);
		result = read_program(head, got, size, is_exe_name(path));
	}
	dos(0x3e00, handle, 0, 0);
	return result;
}

// The request of a start of path, whose tail's text its maker writes
// at tail + 1.
static start_request *start_of(const char *path)
{
	static start_request start;
	start.path = path;
	return &start;
}

// The tail as DOS keeps it: length, the n characters of text, CR.
static void end_tail(uint8_t *tail, uint16_t n)
{
	tail[0] = n;
	tail[n + 1] = '\r';
}

// The program runs as the child of the stub, which keeps the PSP and
// exec_kept bytes: we end when it ends, with its code masked by mask, or
// with 0 if it does not start.  The stub's request must leave STACK_MIN
// bytes of stack under the mask.  The environment block goes too: the
// stub moves down over it (resident.S, place_stub), and the child's copy
// of it is made where its strings then lie, in place.
static int16_t start_as_child(start_request *start, uint16_t mask)
{
	uint16_t at = near(exec_request_at);
	uint16_t path_at = make_request(psp_segment, at, start);
	uint16_t size = path_at + strlen(start->path) + 1;
	if (at + size + STACK_MIN > near(exec_mask_at))
		return -1;
	run_exit_cleanup();
	exec_in_place(&start->exec, size, at + path_at, mask);
}

// Loaded over us when the plan finds room, else started as our child;
// the point of no return is the exit-time clean-up in either.
int execv(const char *path, char *const argv[])
{
	start_request *start = start_of(path);
	int16_t n = command_tail((char *)start->exec.tail + 1, argv);
	if (n < 0 || strlen(path) >= LOADER_PATH_MAX)
		return -1;
	int16_t kind = probe_file(path);
	if (kind == PLAN_REFUSE)
		return -1;
	end_tail(start->exec.tail, n);
	if (kind == PLAN_OVERLAY && start_overlay(start) == PLAN_REFUSE)
		return -1;
	return start_as_child(start, KEEP_CODE);
}

// A variadic call passes every argument on the stack, in order: from
// arg0 on they are the vector execv takes, up to the null.  Kept out of
// line, where the caller's arguments are.
__attribute__((noipa)) int execl(const char *path, const char *arg0, ...)
{
	return execv(path, (char *const *)&arg0);
}

static char switch_char(void)
{
	dos(0x3700, 0, 0, 0);
	return dos_regs.al == 0 && dos_regs.dl ? dos_regs.dl : '/';
}

// The interpreter COMSPEC names, with its command line the switch
// character, c, a space and the command; null when there is none or the
// command is too long.
static start_request *interpreter(const char *command)
{
	const char *comspec = getenv("COMSPEC");
	if (!comspec || strlen(command) > SYSTEM_MAX || strlen(comspec) >= LOADER_PATH_MAX)
		return 0;
	start_request *start = start_of(comspec);
	char *line = (char *)start->exec.tail + 1;
	line[0] = switch_char();
	line[1] = 'c';
	line[2] = ' ';
	strcpy(line + 3, command);
	end_tail(start->exec.tail, strlen(line));
	return start;
}

int exec_command(const char *command)
{
	start_request *start = interpreter(command);
	if (!start || probe_file(start->path) == PLAN_REFUSE)
		return -1;
	return start_as_child(start, DROP_CODE);
}

// The interpreter runs as our child, and we wait for it: 0, or -1 if it
// did not start.
int system(const char *command)
{
	start_request *start = interpreter(command);
	if (!start)
		return -1;
	uint16_t at = near(&start->exec);
	uint16_t path_at = make_request(ds(), at, start);
	return dos(0x4b00, at + offsetof(exec_request, block), 0, at + path_at);
}
