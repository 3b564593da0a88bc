// printf and puts to standard output, over whichever vsnprintf the program links:
// platform/format.cpp's whole family, or KELVO.EXE's short one
// (platform/dos/print.cpp).
#include "libc.h"

int printf(const char *fmt, ...)
{
	char text[256];
	va_list ap;
	va_start(ap, fmt);
	int n = vsnprintf(text, sizeof text, fmt, ap);
	va_end(ap);
	if (n > (int)sizeof text - 1)
		n = sizeof text - 1;
	write_stdout(text, n);
	return n;
}

// Fixed text needs no formatting: a program that says nothing else links
// no vsnprintf.
int puts(const char *text)
{
	write_stdout(text, strlen(text));
	write_stdout("\n", 1);
	return 1;
}
