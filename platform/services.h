// DOS services the program calls by their usual names: directory search,
// paths, software interrupts.  Each side of platform/ implements them.
#pragma once
#include <stdint.h>

enum { MAXDRIVE = 3, MAXDIR = 66, MAXFILE = 9, MAXEXT = 5, MAXPATH = 80 };

enum {
	FA_RDONLY = 0x01, FA_HIDDEN = 0x02, FA_SYSTEM = 0x04,
	FA_LABEL = 0x08, FA_DIREC = 0x10, FA_ARCH = 0x20
};

// The DOS disk transfer area of a directory search, byte for byte.
struct ffblk {
	char ff_reserved[21];
	char ff_attrib;
	uint16_t ff_ftime;
	uint16_t ff_fdate;
	int32_t ff_fsize;
	char ff_name[13];
} __attribute__((packed));

// findnext goes on with the search that findfirst began on blk; one
// search runs at a time.
int16_t findfirst(const char *pattern, ffblk *blk, int16_t attrib);
int16_t findnext(ffblk *blk);

// Free space of a drive (0: the current one); df_sclus is 0xFFFF when
// there is no such drive.
struct dfree {
	uint16_t df_avail;	/* free clusters */
	uint16_t df_total;
	uint16_t df_bsec;	/* bytes a sector */
	uint16_t df_sclus;	/* sectors a cluster */
};

void getdfree(uint8_t drive, dfree *table);

int16_t fnsplit(const char *path, char *drive, char *dir, char *name,
		char *ext);
void fnmerge(char *path, const char *drive, const char *dir,
	     const char *name, const char *ext);

struct WORDREGS {
	uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};

struct BYTEREGS {
	uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};

union REGS {
	WORDREGS x;
	BYTEREGS h;
};

int16_t int86(int16_t intno, REGS *in, REGS *out);

// Whether INT 33h leads to a handler at all; when it does not, calling it
// would hang, so it must not be called.
int16_t mouse_driver_present(void);
