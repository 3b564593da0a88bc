// What the test programs and the test driver share; the driver keeps it
// resident (harness.ld).
#include "testlib.h"

biosregs call_int(uint8_t intno, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
	biosregs r;
	initregs(&r);
	r.ax = ax;
	r.bx = bx;
	r.cx = cx;
	r.dx = dx;
	intcall(intno, &r, &r);
	return r;
}

int32_t int21(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
	biosregs r = call_int(0x21, ax, bx, cx, dx);
	return r.eflags & X86_CF ? -1 : r.ax;
}

int32_t open_at_end(const char *path)
{
	int32_t handle = int21(0x3d01, 0, 0, near(path));
	if (handle >= 0 && int21(0x4202, handle, 0, 0) < 0) {
		close_file(handle);
		return -1;
	}
	return handle;
}

void close_file(uint16_t handle)
{
	int21(0x3e00, handle, 0, 0);
}

static char record[3300];
static uint16_t record_len;

void put_char(char c)
{
	if (record_len < sizeof record)
		record[record_len++] = c;
}

void put(const char *s)
{
	while (*s)
		put_char(*s++);
}

void append_record(const char *path)
{
	if (path[0] == '-' && !path[1]) {
		int21(0x4000, 1, record_len, near(record));
		return;
	}
	int32_t handle = open_at_end(path);
	if (handle < 0)
		handle = int21(0x3c00, 0, 0, near(path));
	if (handle < 0)
		return;
	int21(0x4000, handle, record_len, near(record));
	close_file(handle);
}

void env_value(const char *name, char *buf, int size)
{
	buf[0] = 0;
	set_fs(psp_segment);
	uint16_t env = rdfs16(PSP_ENV);
	if (!env)
		return;
	set_fs(env);
	for (uint16_t at = 0; at < 0x7ff0 && rdfs8(at);) {
		int i = 0;
		while (name[i] && rdfs8(at + i) == (uint8_t)name[i])
			i++;
		if (!name[i] && rdfs8(at + i) == '=') {
			int n = 0;
			for (uint16_t v = at + i + 1; rdfs8(v) && n < size - 1; v++)
				buf[n++] = rdfs8(v);
			buf[n] = 0;
			return;
		}
		while (rdfs8(at))
			at++;
		at++;
	}
}

void far_copy(void *dst, uint16_t seg, uint16_t off, uint16_t n)
{
	uint8_t *d = (uint8_t *)dst;
	set_fs(seg);
	for (uint16_t i = 0; i < n; i++)
		d[i] = rdfs8(off + i);
}
