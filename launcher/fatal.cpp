// The program-wide fatal exit.
#include "libc.h"
#include "launcher/fatal.h"

void out_of_memory(void)
{
	printf("\nError: Not enough memory for malloc\n");
	exit(1);
}
