// Splitting and joining DOS paths, cut to the DOS limits.
#include "libc.h"
#include "platform/services.h"

enum { WILDCARDS = 1, EXTENSION = 2, FILENAME = 4, DIRECTORY = 8, DRIVE = 16 };

static void copy_cut(char *dst, const char *src, size_t n, size_t max)
{
	if (!dst)
		return;
	if (n > max)
		n = max;
	memcpy(dst, src, n);
	dst[n] = 0;
}

static const char *last_separator(const char *s)
{
	const char *last = 0;
	for (; *s; s++)
		if (*s == '\\' || *s == '/')
			last = s;
	return last;
}

int16_t fnsplit(const char *path, char *drive, char *dir, char *name, char *ext)
{
	int16_t flags = 0;
	const char *p = path;
	size_t drive_len = p[0] && p[1] == ':' ? 2 : 0;
	copy_cut(drive, p, drive_len, MAXDRIVE - 1);
	if (drive_len)
		flags |= DRIVE;
	p += drive_len;

	const char *sep = last_separator(p);
	size_t dir_len = sep ? sep - p + 1 : 0;
	copy_cut(dir, p, dir_len, MAXDIR - 1);
	if (dir_len)
		flags |= DIRECTORY;
	p += dir_len;

	const char *dot = strrchr(p, '.');
	if (dot && (!strcmp(p, ".") || !strcmp(p, "..")))
		dot = 0;
	size_t name_len = dot ? (size_t)(dot - p) : strlen(p);
	copy_cut(name, p, name_len, MAXFILE - 1);
	if (name_len)
		flags |= FILENAME;
	const char *e = p + name_len;
	copy_cut(ext, e, strlen(e), MAXEXT - 1);
	if (*e)
		flags |= EXTENSION;
	if (strchr(p, '*') || strchr(p, '?'))
		flags |= WILDCARDS;
	return flags;
}

static size_t append(char *path, size_t len, const char *s)
{
	while (*s && len < MAXPATH - 1)
		path[len++] = *s++;
	path[len] = 0;
	return len;
}

void fnmerge(char *path, const char *drive, const char *dir,
	     const char *name, const char *ext)
{
	size_t len = 0;
	if (drive && *drive) {
		path[len++] = drive[0];
		path[len++] = ':';
	}
	path[len] = 0;
	if (dir && *dir) {
		len = append(path, len, dir);
		char last = path[len - 1];
		if (last != '\\' && last != '/')
			len = append(path, len, "\\");
	}
	if (name)
		len = append(path, len, name);
	if (ext && *ext) {
		if (*ext != '.')
			len = append(path, len, ".");
		append(path, len, ext);
	}
}
