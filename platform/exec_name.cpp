// The program's own name as DOS's EXEC writes it (exec_name.h).
#include "libc.h"
#include "platform/exec_name.h"

static int16_t separator(char c)
{
	return c == '\\' || c == '/';
}

// The name is kept as the drive, its colon and a backslash before each
// word; a word is written as it comes, and taken back when it ends if it
// is empty, "." or "..".  The root's backslash is added last.
int16_t join_path(char *name, const char *path)
{
	char *top = name + 2, *end = separator(*path) || !name[3] ? top : name + strlen(name);
	*end++ = '\\';
	for (;;) {
		char c = *path++;
		if (c && !separator(c)) {
			*end++ = toupper(c);
		} else {
			char *dots = end;
			while (dots[-1] == '.')
				dots--;
			if (dots[-1] == '\\' && end - dots <= 2) {
				// an empty word, "." or "..": back to the backslash
				// before it, and for ".." to the one before that
				int16_t up = end - dots == 2;
				end = dots - 1;
				while (up && end > top && *--end != '\\')
					;
			}
			if (!c)
				break;
			*end++ = '\\';
		}
		if (end >= name + EXEC_NAME_MAX)
			return -1;
	}
	if (end == top)
		end++;
	*end = 0;
	return 0;
}

int16_t exec_name(char *name, const char *path)
{
	char drive = getdisk() + 'A';
	if (path[1] == ':') {
		drive = *path & ~0x20;	/* a letter's capital */
		path += 2;
	}
	name[0] = drive;
	name[1] = ':';
	name[2] = '\\';
	if (getcurdir(drive - 'A' + 1, name + 3))
		return -1;
	return join_path(name, path);
}
