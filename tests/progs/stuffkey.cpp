// STUFFKEY: puts keys into the BIOS keyboard buffer for the next program
// to read.  Each argument is one key in hex: two digits for a character
// (0D is Enter), four for scan code and character (4B00 is Left).
// Ends with code 1 if a key is malformed or the buffer (15 keys) is full.
#include "libc.h"
#include "bios.h"

static int hex_digit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

static int parse_key(const char *s, uint16_t *key)
{
	int n = strlen(s);
	if (n != 2 && n != 4)
		return 0;
	*key = 0;
	for (int i = 0; i < n; i++) {
		int d = hex_digit(s[i]);
		if (d < 0)
			return 0;
		*key = *key * 16 + d;
	}
	return 1;
}

int main(int argc, char **argv)
{
	for (int i = 1; i < argc; i++) {
		uint16_t key;
		if (!parse_key(argv[i], &key))
			return 1;
		biosregs r;
		initregs(&r);
		r.ah = 0x05;
		r.cx = key;
		intcall(0x16, &r, &r);
		if (r.al)
			return 1;
	}
	return 0;
}
