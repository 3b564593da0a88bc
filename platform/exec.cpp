// The command tail and the test of a program file's name.
#include "libc.h"
#include "platform/exec.h"

// Each word's space and characters are written while they fit: the
// tail's NUL always does.
int16_t command_tail(char *tail, char *const argv[])
{
	int16_t len = 0;
	for (char *const *word = argv && argv[0] ? argv + 1 : 0; word && *word && **word; word++) {
		const char *c = *word;
		char next = ' ';
		do {
			if (len == TAIL_MAX)
				return -1;
			tail[len++] = next;
		} while ((next = *c++));
	}
	tail[len] = 0;
	return len;
}

int16_t is_exe_name(const char *path)
{
	size_t n = strlen(path);
	return n >= 4 && !stricmp(path + n - 4, ".EXE");
}
