// The driver's installer: reads the script, starts the snapshot file,
// hooks INT 16h, 21h and 33h and stays resident without itself.
#include "libc.h"
#include "harness.h"
#include "tests/progs/testlib.h"

static void say(const char *s)
{
	int n = 0;
	while (s[n])
		n++;
	write_stdout(s, n);
}

[[noreturn]] static void fail(const char *why)
{
	say("HARNESS: ");
	say(why);
	say("\n");
	int21(0x4c01, 0, 0, 0);
	for (;;)
		;
}

// The next blank-separated word of the command tail, copied into out.
static const char *take_word(const char *p, const char *end, char *out, int size)
{
	while (p < end && *p == ' ')
		p++;
	int n = 0;
	while (p < end && *p != ' ' && *p != '\r') {
		if (n == size - 1)
			fail("path too long");
		out[n++] = *p++;
	}
	out[n] = 0;
	if (!n)
		fail("usage: HARNESS script-file snapshot-file");
	return p;
}

static bool is_script(void)
{
	const char *m = script_head.magic;
	return m[0] == 'K' && m[1] == 'S' && m[2] == 'C' && m[3] == 'R' &&
	       script_head.version == FORMAT_VERSION;
}

static uint16_t read_far(uint16_t handle, uint16_t seg, uint16_t off, uint16_t size)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x3f;
	r.bx = handle;
	r.cx = size;
	r.ds = seg;
	r.dx = off;
	return dos_call(&r) ? 0 : r.ax;
}

// Our block ends with the installer; the script's block comes after it.
static void shrink_to_installer(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x4a;
	r.es = ds();
	r.bx = ((uint16_t)(uintptr_t)__tbss_end + 15) / 16;
	if (dos_call(&r))
		fail("cannot shrink its memory");
}

static void read_records(uint16_t handle)
{
	uint32_t bytes = (uint32_t)script_head.records * sizeof(script_record);
	int32_t seg = int21(0x4800, (bytes + 15) / 16 + 1, 0, 0);
	if (seg < 0)
		fail("no memory for the script");
	script_seg = seg;
	for (uint32_t done = 0; done < bytes; ) {
		uint16_t chunk = bytes - done > 0x8000 ? 0x8000 : bytes - done;
		if (read_far(handle, script_seg + (done >> 4), 0, chunk) != chunk)
			fail("script cut short");
		done += chunk;
	}
}

// Opens (AX=3D00h) or creates (AX=3C00h) the file: its handle, or the
// installer ends with why.
static uint16_t open_file(uint16_t ax, const char *path, const char *why)
{
	int32_t handle = int21(ax, 0, 0, near(path));
	if (handle < 0)
		fail(why);
	return handle;
}

static void read_script(const char *path)
{
	uint16_t handle = open_file(0x3d00, path, "cannot open the script");
	if (read_far(handle, ds(), (uint16_t)(uintptr_t)&script_head,
		     sizeof script_head) != sizeof script_head || !is_script())
		fail("not a script");
	read_records(handle);
	close_file(handle);
}

static void start_snapshot_file(const char *path)
{
	file_header h;
	memcpy(h.magic, "KSNP", sizeof h.magic);
	h.version = FORMAT_VERSION;
	h.flags = script_head.flags | ((indos_seg || indos_off) ? INDOS_KNOWN : 0);
	h.indos_seg = indos_seg;
	h.indos_off = indos_off;
	h.records = script_head.records;
	h.size = sizeof(snapshot);

	uint16_t handle = open_file(0x3c00, path, "cannot create the snapshot file");
	if (int21(0x4000, handle, sizeof h, near(&h)) != (int32_t)sizeof h)
		fail("cannot write the snapshot file");
	close_file(handle);
}

// DOS 2 and later answer AH=34h; a DOS that does not leaves ES:BX alone.
static void find_indos(void)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x34;
	r.es = 0;
	r.bx = 0;
	intcall(0x21, &r, &r);
	if (r.es || r.bx) {
		indos_seg = r.es;
		indos_off = r.bx;
	}
}

static void hook(int i, uint8_t intno, void (*handler)(void))
{
	biosregs r = call_int(0x21, 0x3500 | intno, 0, 0, 0);
	old_vectors[i] = (uint32_t)r.es << 16 | r.bx;
	int21(0x2500 | intno, 0, 0, (uint16_t)(uintptr_t)handler);
}

// Closes the standard handles (a redirected one would stay open for
// good) and gives back the environment.
static void let_go(void)
{
	biosregs r;
	for (uint16_t h = 0; h < 5; h++)
		close_file(h);
	set_fs(ds());
	uint16_t env = rdfs16(PSP_ENV);
	if (env) {
		initregs(&r);
		r.ah = 0x49;
		r.es = env;
		intcall(0x21, &r, 0);
		wrfs16(0, PSP_ENV);
	}
}

extern "C" [[noreturn]] void install_main(void)
{
	static char script_path[PATH_MAX];
	set_fs(ds());
	shell_psp = rdfs16(PSP_PARENT);
	uint8_t len = rdfs8(PSP_TAIL_LENGTH);
	const char *tail = (const char *)PSP_TAIL_TEXT;
	const char *p = take_word(tail, tail + len, script_path, sizeof script_path);
	take_word(p, tail + len, snap_path, sizeof snap_path);

	shrink_to_installer();
	read_script(script_path);
	find_indos();
	start_snapshot_file(snap_path);
	hook(HOOK_16, 0x16, hook16);
	hook(HOOK_21, 0x21, hook21);
	hook(HOOK_33, 0x33, hook33);
	let_go();

	int21(0x3100, 0, 0, (near(resident_end) + 15) / 16);
	for (;;)
		;
}
