// The program-wide fatal exit.
#include "libc.h"
#include "launcher/fatal.h"
#include "launcher/texts.h"

void out_of_memory(void)
{
	print_text("\n" P_ERROR "Not enough memory for malloc\n");
	exit(1);
}

void *malloc_or_die(size_t size)
{
	void *p = malloc(size);
	if (!p)
		out_of_memory();
	return p;
}
