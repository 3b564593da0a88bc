// The program's own name as DOS's EXEC writes it after the environment's
// strings: the path qualified with the drive and that drive's current
// directory, as the user would have typed it, not the true name.
#pragma once
#include <stdint.h>

enum {
	EXEC_NAME_MAX = 128,	/* DOS's longest name, its NUL included */
	CURDIR_MAX = 64,	/* AH=47h's answer, its NUL included */
};

// DOS's current drive, 0 for A: (INT 21h AH=19h), and a drive's current
// directory, 1 for A: (AH=47h), without its drive and first backslash:
// 0, or -1 when there is no such drive.  Each side answers them.
int16_t getdisk(void);
int16_t getcurdir(int16_t drive, char directory[CURDIR_MAX]);

// path joined onto name, which holds a drive, its colon and a directory
// ("C:\" or "C:\DOS"): a path from the root replaces the directory, "."
// stays and ".." goes up, never past the root; '/' separates as '\' does,
// and a to z are made capitals (code page 437's letters stay, as in the
// rest of Kelvo).  SUBST, JOIN, ASSIGN and network drives stay as they
// are.  0, or -1 when the name would not fit.
int16_t join_path(char name[EXEC_NAME_MAX], const char *path);
// The name EXEC writes for path, which is not empty, from DOS's current
// drive and the drive's current directory: 0, or -1.
int16_t exec_name(char name[EXEC_NAME_MAX], const char *path);
