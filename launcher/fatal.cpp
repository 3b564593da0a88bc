// The program-wide fatal exit.
#include "libc.h"
#include "launcher/fatal.h"

void out_of_memory(void)
{
	puts("\nError: Not enough memory for malloc");
	exit(1);
}

void *malloc_or_die(size_t size)
{
	void *p = malloc(size);
	if (!p)
		out_of_memory();
	return p;
}
