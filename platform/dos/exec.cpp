// Starting programs: in the launcher's place (execv, execl, exec_command),
// or as a child that the launcher waits for (system).  A COM or EXE
// program is loaded over the launcher, into its block at its PSP, by the
// loader of resident.S (overlay.cpp): nothing of us stays.  The command
// interpreter of a batch file, and a program that cannot be loaded so
// (DOS loads it high, we run loaded high, or there is no safe room for
// it), run as the child of a stub that keeps the PSP and 128 bytes.
#include "libc.h"
#include "bios.h"
#include "crt.h"
#include "loader.h"
#include "overlay.h"
#include "platform/exec.h"
#include "platform/start_plan.h"

enum {
	START_PATH_MAX = LOADER_PATH_MAX,
	FCB_SIZE = 16,		/* what DOS copies of each */
	STACK_MIN = 32,		/* EXEC's frame, 24 bytes, and a little more */
	EXECL_MAX = 64,
	SYSTEM_MAX = 123,
	KEEP_CODE = 0xff,	/* the stub's mask: the program's exit code */
	DROP_CODE = 0,		/* 0, whatever the interpreter ends with */
};

start_request rq;

extern "C" [[noreturn]] void exec_in_place(const char *path, const uint8_t *tail,
					 uint16_t env, uint16_t mask);
extern "C" int exec_child(uint32_t path, uint32_t params);
// Link-time constants of kelvo.ld and resident.S, as addresses in the
// PSP: where the stub's request puts the tail, and the top of its stack.
extern "C" char exec_request_at[], exec_stack_top[];

static uint32_t far_ptr(uint16_t seg, uint16_t off)
{
	return (uint32_t)seg << 16 | off;
}

static uint16_t near(const void *p)
{
	return (uint16_t)(uintptr_t)p;
}

// Reads the file's first bytes and size into rq, so that a missing file
// or a broken header fails before anything is given up.  A device (CON
// and the like) would wait for input here, and is no program.
static int16_t probe_file(const char *path)
{
	uint16_t got = 0;
	rq.size = 0;
	if (dos(0x3d00, 0, 0, near(path)))
		return -1;
	uint16_t handle = dos_regs.ax;
	int16_t device = dos(0x4400, handle, 0, 0) || (dos_regs.dx & 0x80);
	if (!device) {
		got = dos(0x3f00, handle, sizeof rq.head, near(rq.head)) ? 0 : dos_regs.ax;
		if (!dos(0x4202, handle, 0, 0))
			rq.size = (int32_t)((uint32_t)dos_regs.dx << 16 | dos_regs.ax);
	}
	dos(0x3e00, handle, 0, 0);
	rq.com = !is_mz(rq.head, got);
	if (device)
		return -1;
	return check_program(rq.head, got, rq.size, is_exe_name(path));
}

// The tail as DOS keeps it: length, text, CR.
static void make_tail(uint8_t *out, const char *text, int16_t n)
{
	out[0] = n;
	memcpy(out + 1, text, n);
	out[n + 1] = '\r';
}

static uint16_t env_segment(void)
{
	set_fs(psp_segment);
	return rdfs16(PSP_ENV);
}

// The program runs as the child of the stub, with the tail in rq, and
// the stub keeps the PSP and exec_kept bytes: we end when it ends, with its code masked by mask, or
// with 0 if it does not start.  Its request must leave STACK_MIN bytes
// of stack under the kept part's last word.  The environment block goes
// too: the stub moves down over it (resident.S, place_stub), and the
// child's copy of it is made where its strings then lie, in place.
static int16_t start_as_child(const char *path, uint16_t mask)
{
	if (near(exec_request_at) + rq.tail[0] + 2 + strlen(path) + 1 + STACK_MIN > near(exec_stack_top))
		return -1;
	run_exit_cleanup();
	exec_in_place(path, rq.tail, env_segment(), mask);
}

// Loaded over us when the plan finds room, else started as our child;
// the point of no return is the exit-time clean-up in either.
int execv(const char *path, char *const argv[])
{
	static char tail[TAIL_MAX + 1];	/* static: shorter code than off the stack */
	int16_t n = command_tail(tail, argv);
	if (n < 0 || strlen(path) >= START_PATH_MAX || probe_file(path))
		return -1;
	make_tail(rq.tail, tail, n);
	// the FCBs are parsed from the tail, which the CR ends
	const char *second = n ? strchr(tail + 1, ' ') : 0;
	rq.path = path;
	rq.second = near(rq.tail + 1 + (second ? second - tail : n));
	if (start_overlay() == PLAN_REFUSE)
		return -1;
	return start_as_child(path, KEEP_CODE);
}

int execl(const char *path, const char *arg0, ...)
{
	static char *argv[EXECL_MAX + 1];
	int n = 0;
	va_list ap;
	va_start(ap, arg0);
	for (const char *a = arg0; a; a = va_arg(ap, const char *)) {
		if (n == EXECL_MAX) {
			va_end(ap);
			return -1;
		}
		argv[n++] = (char *)a;
	}
	va_end(ap);
	argv[n] = 0;
	return execv(path, argv);
}

static char switch_char(void)
{
	dos(0x3700, 0, 0, 0);
	return dos_regs.al == 0 && dos_regs.dl ? dos_regs.dl : '/';
}

// The interpreter's command line, exec_command's and system's.
static char command_line[TAIL_MAX + 1];

// The interpreter COMSPEC names, with its command line in command_line:
// the switch character, c, a space and the command.  0 when there is
// none or the command is too long.
static const char *interpreter(const char *command)
{
	char *text = command_line;
	const char *comspec = getenv("COMSPEC");
	if (!comspec || strlen(command) > SYSTEM_MAX || strlen(comspec) >= START_PATH_MAX)
		return 0;
	text[0] = switch_char();
	text[1] = 'c';
	text[2] = ' ';
	strcpy(text + 3, command);
	return comspec;
}

int exec_command(const char *command)
{
	const char *comspec = interpreter(command);
	if (!comspec || probe_file(comspec))
		return -1;
	make_tail(rq.tail, command_line, strlen(command_line));
	return start_as_child(comspec, DROP_CODE);
}

int system(const char *command)
{
	static char path[START_PATH_MAX];
	static uint8_t fcb[FCB_SIZE];
	static exec_block block;
	const char *comspec = interpreter(command);
	if (!comspec)
		return -1;
	strcpy(path, comspec);
	make_tail(rq.tail, command_line, strlen(command_line));
	memset(fcb + 1, ' ', FCB_NAME_SIZE);
	uint16_t seg = ds();
	block = { 0, near(rq.tail), seg, near(fcb), seg, near(fcb), seg };
	return exec_child(far_ptr(seg, near(path)), far_ptr(seg, near(&block)));
}
