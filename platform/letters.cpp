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
	for (;; x++, y++) {
		int fx = fold(*x), fy = fold(*y);
		if (!fx || fx != fy)
			return fx - fy;
	}
}

int toupper(int c)
{
	return fold(c);
}
