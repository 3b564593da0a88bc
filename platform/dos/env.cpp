// getenv: the environment block named in the PSP.
#include "libc.h"
#include "bios.h"

enum { ENV_LIMIT = 0x8000 };

static char value[256];

static int16_t name_matches(uint16_t at, const char *name)
{
	uint16_t i = 0;
	for (; name[i]; i++)
		if (rdfs8(at + i) != (uint8_t)name[i])
			return 0;
	return rdfs8(at + i) == '=';
}

// The value is copied into our segment, cut to 255 characters; the next
// call overwrites it.
char *getenv(const char *name)
{
	set_fs(psp_segment);
	uint16_t env = rdfs16(PSP_ENV);
	if (!env || !*name)
		return 0;
	set_fs(env);
	uint16_t at = 0;
	while (at < ENV_LIMIT && rdfs8(at)) {
		if (name_matches(at, name)) {
			uint16_t from = at + strlen(name) + 1, n = 0;
			while (n < sizeof value - 1 && rdfs8(from + n)) {
				value[n] = rdfs8(from + n);
				n++;
			}
			value[n] = 0;
			return value;
		}
		while (at < ENV_LIMIT && rdfs8(at))
			at++;
		at++;
	}
	return 0;
}
