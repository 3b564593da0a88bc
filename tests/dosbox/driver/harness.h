// The test driver's resident state, shared by its installer and its
// interrupt handlers.  File formats: see harness.S.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "bios.h"

enum { PATH_MAX = 80, SLOTS = 4, CELLS = 80 * 25 };

// one script record: a key, a mouse press, the end of a step, or a file
// to delete, whose path fills the next `button` records
struct script_record {
	uint8_t type;
	uint8_t button;
	uint16_t a;             // key: scan << 8 | ascii; press: horizontal
	uint16_t b;             // press: vertical
} __attribute__((packed));

enum { REC_KEY = 1, REC_PRESS = 2, REC_STEP = 3, REC_DELETE = 4 };

struct script_header {
	char magic[4];          // "KSCR"
	uint16_t version;
	uint16_t flags;
	uint16_t end_key;
	uint16_t records;
} __attribute__((packed));

enum { SCRIPT_NO_MOUSE = 1 };

struct snapshot_header {
	uint16_t magic;         // "SN"
	uint16_t seq;
	uint8_t reason;
	uint8_t trigger_int;
	uint16_t trigger_ax;
	uint16_t step;
	uint8_t cursor_col;     // 0-based, page 0
	uint8_t cursor_row;
	uint16_t cursor_shape;
	uint8_t video_mode;
	uint8_t columns;
	uint8_t last_row;
	uint8_t page;
	uint16_t keys_read;
	uint16_t end_keys;
	uint16_t mouse_resets;
	uint16_t mouse_shows;
	uint16_t mouse_hides;
	uint16_t mouse_polls;
	uint16_t mouse_other;
	int16_t mouse_level;
	uint16_t forced;
	uint16_t lost;
	uint16_t psp;           // the current process
	uint8_t pad[8];
} __attribute__((packed));

enum { SNAP_WAIT = 0, SNAP_EXIT = 1, SNAP_EXEC = 2 };

struct snapshot {
	snapshot_header h;
	uint16_t cells[CELLS];
} __attribute__((packed));

struct file_header {
	char magic[4];          // "KSNP"
	uint16_t version;
	uint16_t flags;         // the script's flags, and INDOS_KNOWN
	uint16_t indos_seg;
	uint16_t indos_off;
	uint16_t records;
	uint16_t size;          // of one snapshot
} __attribute__((packed));

enum { INDOS_KNOWN = 0x100, FORMAT_VERSION = 1 };

// Set by the installer, read by the handlers.
extern "C" {
extern script_header script_head;
extern uint16_t script_seg;     // the records, in a memory block of their own
extern char snap_path[PATH_MAX];
extern uint16_t indos_seg, indos_off;
extern uint16_t shell_psp;      // the driver's parent, which starts the program

// the hooks and the vectors they chain to (harness.S)
extern uint32_t old_vectors[3];
void hook16(void);
void hook21(void);
void hook33(void);
extern char resident_end[], __tbss_end[];

int handle_interrupt(int which, biosregs *r);
void *memcpy(void *dst, const void *src, size_t n);
void *memset(void *dst, int c, size_t n);
}

enum { HOOK_16, HOOK_21, HOOK_33 };
enum { HANDLED = 1, CHAIN = 0, CHAIN_CHANGED = 2 };

static_assert(sizeof(snapshot_header) == 48, "the snapshot header is 48 bytes");
