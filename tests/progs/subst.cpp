// SUBST.COM X: C:\DIR: makes drive X: stand for the directory C:\DIR, as
// SUBST tools do, by writing X:'s entry in DOS's current directory
// structure (the List of Lists, INT 21h AH=52h, points at it): C:'s entry
// with the directory as its path and root, marked substituted.  The
// directory is given in capitals, without a backslash at its end.  Ends
// with code 0, or 1 when the drive is past LASTDRIVE or the line is not
// of that form.
//
// It has its own start, as the start recorder has.
#include <stdint.h>
#include "bios.h"
#include "testlib.h"

extern "C" {
uint16_t psp_segment;
uint16_t code_segment;
}

// An entry of the structure, DOS 4 on (FreeDOS and MS-DOS alike).  The
// DR-DOS line keeps the same size and the same first fields, but reads
// the start cluster as the current directory's, found again from the
// path only when it is FFFFh (and, on kernels that know FAT32, its high
// word at 51h too), and keeps the cluster of a substituted drive's root
// at 4Bh (high word 53h), found again from the path when it is FFFFh.
// Copied from the drive the directory is on, those fields name that
// drive's own directories: Enhanced DR-DOS reads E:'s current directory
// at cluster FFFFh, past the disk ("READ FAILURE"), and "CD \" fails.
enum {
	CDS_SIZE = 0x58,
	CDS_PATH_MAX = 67,
	CDS_FLAGS = 0x43,
	CDS_START_CLUSTER = 0x49,
	CDS_ROOT = 0x4f,	/* where the drive's root backslash is in the path */
	CDS_SUBST = 0x1000,
	DR_ROOT_CLUSTER = 0x4b,
	DR_START_CLUSTER_HIGH = 0x51,
	DR_ROOT_CLUSTER_HIGH = 0x53,
	LOL_CDS = 0x16,
	LOL_LASTDRIVE = 0x21,
	NEVER_READ = 0xffff,	/* the start cluster of a directory not yet found */
	DR_DOS_VERSION = 0x4452,	/* INT 21h: carry clear only on the DR-DOS line */
};

static uint8_t entry[CDS_SIZE];

static uint8_t substitute(const char *line)
{
	while (*line == ' ')
		line++;
	uint8_t drive = (line[0] & ~0x20) - 'A';
	if (line[1] != ':')
		return 1;
	line += 2;
	while (*line == ' ')
		line++;
	uint16_t n = 0;
	while (line[n] > ' ')
		n++;
	if (n < 3 || n >= CDS_PATH_MAX || line[1] != ':')
		return 1;
	biosregs lol = call_int(0x21, 0x5200, 0, 0, 0);
	set_fs(lol.es);
	uint16_t cds_off = rdfs16(lol.bx + LOL_CDS), cds_seg = rdfs16(lol.bx + LOL_CDS + 2);
	if (drive >= rdfs8(lol.bx + LOL_LASTDRIVE))
		return 1;
	far_copy(entry, cds_seg, cds_off + ((line[0] & ~0x20) - 'A') * CDS_SIZE, CDS_SIZE);
	for (uint16_t i = 0; i < CDS_PATH_MAX; i++)
		entry[i] = i < n ? line[i] : 0;
	*(uint16_t *)(entry + CDS_FLAGS) |= CDS_SUBST;
	*(uint16_t *)(entry + CDS_START_CLUSTER) = NEVER_READ;
	*(uint16_t *)(entry + CDS_ROOT) = n;
	if (int21(DR_DOS_VERSION, 0, 0, 0) >= 0) {
		*(uint16_t *)(entry + DR_ROOT_CLUSTER) = NEVER_READ;
		*(uint16_t *)(entry + DR_START_CLUSTER_HIGH) = NEVER_READ;
		*(uint16_t *)(entry + DR_ROOT_CLUSTER_HIGH) = NEVER_READ;
	}
	copy_to_far(cds_seg, cds_off + drive * CDS_SIZE, entry, CDS_SIZE);
	return 0;
}

extern "C" [[noreturn]] void dos_start(void)
{
	static char line[128];
	set_fs(psp_segment);
	uint8_t length = rdfs8(PSP_TAIL_LENGTH);
	far_copy(line, psp_segment, PSP_TAIL_LENGTH + 1, length);
	line[length] = 0;
	int21(0x4c00 | substitute(line), 0, 0, 0);
	for (;;)
		;
}
