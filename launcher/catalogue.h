// The catalogue of found directory entries, and the selection state.
#pragma once
#include <stdint.h>
#include "platform/far.h"

enum { KIND_OTHER = 0, KIND_COM = 1, KIND_BAT = 2, KIND_EXE = 3 };
enum { PAGE_SIZE = 20, NAME_LENGTH = 12 };

static_assert(NAME_LENGTH % 4 == 0, "the search takes the names a dword at a time");

// A name padded with NULs and ended by one more, so that whole fields
// compare as strcmp does; the search keeps the AND and the OR of all
// names, a dword at a time.
union entry_name {
	char text[NAME_LENGTH + 1];
	uint8_t bytes[NAME_LENGTH + 1];
	uint32_t words[NAME_LENGTH / 4];
} __attribute__((packed));

// A record as it lies outside the data segment, one far record each, and
// as read_entry copies it in.
struct progentry {
	entry_name name;
	int16_t kind;
	int32_t size;
	uint16_t date;
	far_ref next;		/* 0 at the last */
} __attribute__((packed));

static_assert(sizeof(progentry) <= FAR_RECORD_SIZE, "a record fits a far record");

extern far_ref cat_head;
extern int16_t program_count;
extern int16_t last_page;

extern int16_t selected_index;
extern char selected_name[20];
extern int16_t selected_kind;

// add_entry keeps only startable entries, kind set, and counts them
// (program_count); the search counts the rest.  The records wait in
// search order: cat_head stays 0 until end_search sorts them into the
// list and sets last_page.  free_catalogue gives every record back, also
// those of a search not ended.
void add_entry(const char *name, int32_t size, uint16_t date);
void end_search(void);
void select_entry(int16_t index, far_ref first);
void free_catalogue(void);
void read_entry(far_ref at, progentry *e);
far_ref next_entry(far_ref at);
