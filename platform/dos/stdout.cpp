// Standard output on DOS handle 1, a line feed written as CR LF so that
// redirected output is an ordinary DOS text file.
#include "libc.h"
#include "bios.h"
#include "crt.h"

static void write_handle(const char *s, uint16_t n)
{
	dos(0x4000, 1, n, (uint16_t)(uintptr_t)s);
}

void write_stdout(const char *s, int n)
{
	char buf[128];
	uint16_t len = 0;
	for (int i = 0; i < n; i++) {
		if (len >= sizeof buf - 2) {
			write_handle(buf, len);
			len = 0;
		}
		if (s[i] == '\n')
			buf[len++] = '\r';
		buf[len++] = s[i];
	}
	if (len)
		write_handle(buf, len);
}
