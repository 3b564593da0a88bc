// Starting programs: in the launcher's place (execv, execl), or as a child
// that the launcher waits for (system).  resident.S holds the part that
// stays in memory while a program runs in our place.
#include "libc.h"
#include "bios.h"
#include "crt.h"
#include "platform/exec.h"

extern "C" int exec_child(uint32_t path, uint32_t params, uint16_t keep,
			  uint16_t full, uint16_t save_len, uint16_t save_buf);
// Link-time constants, as addresses: where resident.S copies its stub in
// the PSP and how long it is, the code bytes kept after the PSP
// (kelvo.ld), and where the code that a refused start needs begins.
extern "C" char exec_stub_at[], exec_stub_size[], exec_kept[], exec_back[];

enum {
	PATH_MAX = 128,
	START_PATH_MAX = 80,	/* DOS's longest path, its NUL included */
	FCB_SIZE = 16,		/* what DOS copies of each */
	FCB_NAME = 11,
	STACK_MIN = 32,		/* EXEC's frame, 24 bytes, and a little more */
	SAVE_MAX = 1024,
	NO_SAVE = 0xffff,
	EXECL_MAX = 64,
	SYSTEM_MAX = 123,
};

// Whatever DOS writes past our kept paragraphs before it refuses a
// program: the free block's header, the child's environment, one more.
static uint8_t saved_code[SAVE_MAX];

static uint32_t far_ptr(uint16_t seg, uint16_t off)
{
	return (uint32_t)seg << 16 | off;
}

static void put_far(uint16_t seg, uint16_t off, const void *src, uint16_t n)
{
	const uint8_t *s = (const uint8_t *)src;
	set_fs(seg);
	for (uint16_t i = 0; i < n; i++)
		wrfs8(s[i], off + i);
}

static int16_t handle_call(uint16_t ax, uint16_t handle, biosregs *r)
{
	initregs(r);
	r->ax = ax;
	r->bx = handle;
	return dos_call(r);
}

// Reads the file's first bytes and size, so that a missing file or a
// broken header fails before anything is given up.  A device (CON and
// the like) would wait for input here, and is no program.
static int16_t probe_file(const char *path)
{
	uint8_t head[MZ_HEADER_SIZE];
	uint16_t got = 0;
	int32_t size = 0;
	biosregs r;
	initregs(&r);
	r.ax = 0x3d00;
	r.dx = (uint16_t)(uintptr_t)path;
	if (dos_call(&r))
		return -1;
	uint16_t handle = r.ax;
	int16_t device = handle_call(0x4400, handle, &r) || (r.dx & 0x80);
	if (!device) {
		initregs(&r);
		r.ah = 0x3f;
		r.bx = handle;
		r.cx = sizeof head;
		r.dx = (uint16_t)(uintptr_t)head;
		got = dos_call(&r) ? 0 : r.ax;
		if (!handle_call(0x4202, handle, &r))
			size = (int32_t)((uint32_t)r.dx << 16 | r.ax);
	}
	handle_call(0x3e00, handle, &r);
	if (device)
		return -1;
	return check_program(head, got, size, is_exe_name(path));
}

static void make_blank_fcb(uint8_t *fcb)
{
	memset(fcb, 0, FCB_SIZE);
	memset(fcb + 1, ' ', 11);
}

// The tail as DOS keeps it: length, text, CR.
static uint16_t make_tail(uint8_t *out, const char *text, int16_t n)
{
	out[0] = n;
	memcpy(out + 1, text, n);
	out[n + 1] = '\r';
	return n + 2;
}

static uint16_t mcb_paras(uint16_t seg)
{
	set_fs(seg - 1);
	return rdfs16(MCB_PARAS);
}

static uint16_t env_used(uint16_t env)
{
	uint16_t limit = mcb_paras(env) * 16;
	set_fs(env);
	uint16_t i = 0;
	while (i + 1 < limit && (rdfs8(i) || rdfs8(i + 1)))
		i++;
	return i + 2;
}

static int16_t free_block(uint16_t seg)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x49;
	r.es = seg;
	return dos_call(&r);
}

// After a failed start: take the environment block back if DOS hands out
// the same paragraphs, or go on without one.
static void reclaim_env(uint16_t env, uint16_t paras)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x48;
	r.bx = paras;
	if (dos_call(&r))
		return;
	if (r.ax != env) {
		free_block(r.ax);
		return;
	}
	set_fs(psp_segment);
	wrfs16(env, PSP_ENV);
}

static uint16_t save_past_kept(uint16_t keep, uint16_t env)
{
	uint16_t at = keep * 16 - PSP_SIZE;	/* offset in the code segment */
	uint16_t env_paras = env ? (env_used(env) + 2 + PATH_MAX + 15) / 16 : 1;
	uint32_t len = 16 + env_paras * 16 + 16;
	if (len > SAVE_MAX || at + len > (uint32_t)(uintptr_t)exec_back)
		return NO_SAVE;
	set_fs(code_segment);
	for (uint16_t i = 0; i < len; i++)
		saved_code[i] = rdfs8(at + i);
	return len;
}

// The request, where it stays while the program runs: after the stub in
// the PSP, the blank FCB that both pointers use (DOS copies 16 bytes: the
// last four are the block's), the parameter block, the tail and the path.
// The stack that EXEC runs on takes the rest of the kept part, from under
// its last word (resident.S) down.  Returns the paragraphs to keep from
// the PSP on, or 0 when that stack would be too small.
static uint16_t write_request(const char *path, const char *tail, int16_t n,
			      uint16_t env, uint16_t *block_at, uint16_t *path_at)
{
	uint16_t psp = psp_segment;
	uint16_t fcb_at = (uintptr_t)exec_stub_at + (uintptr_t)exec_stub_size;
	*block_at = fcb_at + 1 + FCB_NAME;
	uint16_t tail_at = *block_at + sizeof(exec_block);
	uint8_t tail_bytes[TAIL_MAX + 2];
	uint16_t tail_len = make_tail(tail_bytes, tail, n);
	*path_at = tail_at + tail_len;
	uint16_t path_len = strlen(path) + 1;
	uint16_t kept = PSP_SIZE + (uintptr_t)exec_kept;
	if (*path_at + path_len + STACK_MIN > kept - 2)	/* the last word */
		return 0;
	uint8_t fcb[FCB_SIZE];
	make_blank_fcb(fcb);
	put_far(psp, fcb_at, fcb, 1 + FCB_NAME);
	exec_block block = { env, tail_at, psp, fcb_at, psp, fcb_at, psp };
	put_far(psp, *block_at, &block, sizeof block);
	put_far(psp, tail_at, tail_bytes, tail_len);
	put_far(psp, *path_at, path, path_len);
	return kept / 16;
}

// The environment block goes too: the program's copy of it is made from
// the freed block, and fills the hole it leaves.
static int16_t replace_launcher(const char *path, const char *tail, int16_t n)
{
	uint16_t psp = psp_segment;
	set_fs(psp);
	uint16_t env = rdfs16(PSP_ENV);
	uint16_t block_at, path_at;
	uint16_t keep = write_request(path, tail, n, env, &block_at, &path_at);
	if (!keep)
		return -1;
	uint16_t full = mcb_paras(psp);
	uint16_t save_len = save_past_kept(keep, env);
	uint16_t env_paras = env ? mcb_paras(env) : 0;

	run_exit_cleanup();
	int16_t released = env && !free_block(env);
	if (released) {
		set_fs(psp);
		wrfs16(0, PSP_ENV);
	}
	exec_child(far_ptr(psp, path_at), far_ptr(psp, block_at), keep, full,
		   save_len, (uint16_t)(uintptr_t)saved_code);
	if (released)
		reclaim_env(env, env_paras);
	return -1;
}

int execv(const char *path, char *const argv[])
{
	char tail[TAIL_MAX + 1];
	int16_t n = command_tail(tail, argv);
	if (n < 0 || strlen(path) >= START_PATH_MAX || probe_file(path))
		return -1;
	return replace_launcher(path, tail, n);
}

int execl(const char *path, const char *arg0, ...)
{
	char *argv[EXECL_MAX + 1];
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
	biosregs r;
	initregs(&r);
	r.ax = 0x3700;
	intcall(0x21, &r, &r);
	return r.al == 0 && r.dl ? r.dl : '/';
}

int system(const char *command)
{
	static char interpreter[PATH_MAX];
	static uint8_t fcb[FCB_SIZE], tail[TAIL_MAX + 2];
	static exec_block block;
	const char *comspec = getenv("COMSPEC");
	if (!command)
		return comspec != 0;
	if (!comspec || strlen(command) > SYSTEM_MAX || strlen(comspec) >= PATH_MAX)
		return -1;
	strcpy(interpreter, comspec);

	char text[TAIL_MAX + 1] = { switch_char(), 'c', ' ' };
	strcpy(text + 3, command);
	make_tail(tail, text, strlen(text));
	make_blank_fcb(fcb);
	uint16_t seg = ds();
	block = { 0, (uint16_t)(uintptr_t)tail, seg, (uint16_t)(uintptr_t)fcb, seg,
		  (uint16_t)(uintptr_t)fcb, seg };
	return exec_child(far_ptr(seg, (uint16_t)(uintptr_t)interpreter),
			  far_ptr(seg, (uint16_t)(uintptr_t)&block), 0, 0, 0, 0);
}
