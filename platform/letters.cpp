// Case folding as DOS does it, shared by both sides of platform/.
#include "libc.h"

// Only a to z fold: DOS names may hold code page 437 letters, which stay.
static int fold(int c)
{
	return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int stricmp(const char *a, const char *b)
{
	const unsigned char *x = (const unsigned char *)a;
	const unsigned char *y = (const unsigned char *)b;
	while (*x && fold(*x) == fold(*y)) {
		x++;
		y++;
	}
	return fold(*x) - fold(*y);
}

int toupper(int c)
{
	return fold(c);
}
