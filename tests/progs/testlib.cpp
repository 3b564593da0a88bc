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

void far_copy(void *dst, uint16_t seg, uint16_t off, uint16_t n)
{
	uint8_t *d = (uint8_t *)dst;
	set_fs(seg);
	for (uint16_t i = 0; i < n; i++)
		d[i] = rdfs8(off + i);
}
