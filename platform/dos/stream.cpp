// Buffered byte streams on DOS handles, always untranslated: 0x1A and
// CR LF are bytes like any other.
#include "libc.h"
#include "bios.h"
#include "crt.h"

// /cfg reads KELVO.EXE and writes KELVO.NEW: two streams are all it needs.
enum { STREAM_COUNT = 2, STREAM_BUFFER = 512 };
enum { SEEN_EOF = 1, SEEN_ERROR = 2 };

struct FILE {
	uint8_t in_use;
	uint8_t writing;
	uint16_t handle;
	uint8_t flags;
	uint16_t pos;		/* next byte of buf */
	uint16_t len;		/* bytes in buf when reading */
	uint8_t buf[STREAM_BUFFER];
};

static FILE streams[STREAM_COUNT];

static FILE *free_slot(void)
{
	for (int i = 0; i < STREAM_COUNT; i++)
		if (!streams[i].in_use)
			return &streams[i];
	return 0;
}

// "r..." opens an existing file for reading, "w..." creates or empties one
// for writing; a "b" changes nothing.
FILE *fopen(const char *name, const char *mode)
{
	FILE *f = free_slot();
	if (!f || (mode[0] != 'r' && mode[0] != 'w'))
		return 0;
	/* open for reading / create */
	if (dos(mode[0] == 'r' ? 0x3d00 : 0x3c00, 0, 0, (uint16_t)(uintptr_t)name))
		return 0;
	f->in_use = 1;
	f->handle = dos_regs.ax;
	f->writing = mode[0] == 'w';
	f->flags = 0;
	f->pos = 0;
	f->len = 0;
	return f;
}

// Handle read or write of n bytes of the buffer; the count done, or -1.
static int transfer(FILE *f, uint8_t ah, uint16_t n)
{
	return dos(ah << 8, f->handle, n, (uint16_t)(uintptr_t)f->buf) ? -1 : dos_regs.ax;
}

int fgetc(FILE *f)
{
	if (f->writing || f->flags)
		return EOF;
	if (f->pos == f->len) {
		int n = transfer(f, 0x3f, STREAM_BUFFER);
		if (n <= 0) {
			f->flags |= n < 0 ? SEEN_ERROR : SEEN_EOF;
			return EOF;
		}
		f->len = n;
		f->pos = 0;
	}
	return f->buf[f->pos++];
}

// DOS reports a full disk as a short count without an error.
static int flush(FILE *f)
{
	uint16_t n = f->pos;
	f->pos = 0;
	if (n && transfer(f, 0x40, n) != n) {
		f->flags |= SEEN_ERROR;
		return EOF;
	}
	return 0;
}

int fputc(int c, FILE *f)
{
	if (!f->writing || (f->flags & SEEN_ERROR))
		return EOF;
	if (f->pos == STREAM_BUFFER && flush(f))
		return EOF;
	f->buf[f->pos++] = c;
	return (uint8_t)c;
}

int feof(FILE *f)
{
	return f->flags & SEEN_EOF;
}

int ferror(FILE *f)
{
	return f->flags & SEEN_ERROR;
}

// Flushes and closes, and frees the stream even when that fails.
int fclose(FILE *f)
{
	int bad = f->writing && ((f->flags & SEEN_ERROR) || flush(f));
	if (dos(0x3e00, f->handle, 0, 0))
		bad = 1;
	f->in_use = 0;
	return bad ? EOF : 0;
}

void close_streams(void)
{
	for (int i = 0; i < STREAM_COUNT; i++)
		if (streams[i].in_use)
			fclose(&streams[i]);
}

int unlink(const char *name)
{
	return dos(0x4100, 0, 0, (uint16_t)(uintptr_t)name);
}

// Renames within a directory; fails when the new name is taken.
int rename(const char *old_name, const char *new_name)
{
	initregs(&dos_regs);
	dos_regs.ah = 0x56;
	dos_regs.dx = (uint16_t)(uintptr_t)old_name;
	dos_regs.di = (uint16_t)(uintptr_t)new_name;	/* ES:DI, ES = DS */
	return dos_call(&dos_regs);
}
