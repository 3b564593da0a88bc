// getenv: the environment block named in the PSP.
#include "libc.h"
#include "bios.h"

enum { ENV_LIMIT = 0x8000 };

static char value[256];

// The value is copied into our segment, cut to 255 characters; the next
// call overwrites it.  A string is skipped from where it stops matching.
char *getenv(const char *name)
{
	set_fs(psp_segment);
	uint16_t env = rdfs16(PSP_ENV);
	if (!env || !*name)
		return 0;
	set_fs(env);
	uint16_t at = 0;
	while (at < ENV_LIMIT && rdfs8(at)) {
		const char *n = name;
		for (; *n && rdfs8(at) == (uint8_t)*n; n++)
			at++;
		if (!*n && rdfs8(at) == '=') {
			// what follows the value's NUL is never read; the last
			// byte stays the BSS's 0
			copy_from_far(value, env, at + 1, sizeof value - 1);
			return value;
		}
		while (at < ENV_LIMIT && rdfs8(at))
			at++;
		at++;
	}
	return 0;
}
