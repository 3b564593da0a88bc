// The catalogue: one heap record per found entry, kept in name order.
#include "libc.h"
#include "launcher/catalogue.h"
#include "launcher/fatal.h"

progentry *cat_head;
static progentry *last_added;	/* where the next walk may begin */
int16_t program_count;
int16_t last_page;

int16_t selected_index = -1;
char selected_name[20];
int16_t selected_kind;

char arg_text[50];
int16_t args_given;

char date_buf[30];

static progentry *new_record(const char *name, int32_t size, uint16_t date)
{
	progentry *e = (progentry *)malloc(sizeof *e);
	if (!e)
		out_of_memory();
	strncpy(e->name, name, sizeof e->name - 1);
	e->name[sizeof e->name - 1] = 0;
	e->kind = KIND_OTHER;
	e->size = size;
	e->date = date;
	e->next = 0;
	return e;
}

// Equal names do not stop the walk: a later duplicate goes after.  The
// walk may begin at the record added last when its name is not above the
// new one, since every record before it is not above it either: the place
// found is the same, and a directory that DOS returns in name order, or
// nearly so, costs one comparison an entry instead of a walk to the end.
void add_entry(const char *name, int32_t size, uint16_t date)
{
	progentry *e = new_record(name, size, date);
	if (!cat_head)
		last_added = 0;
	progentry *before = 0;
	progentry *at = cat_head;
	if (last_added && strcmp(last_added->name, e->name) <= 0) {
		before = last_added;
		at = last_added->next;
	}
	while (at && strcmp(at->name, e->name) <= 0) {
		before = at;
		at = at->next;
	}
	e->next = at;
	if (before)
		before->next = e;
	else
		cat_head = e;
	last_added = e;
}

static int16_t kind_of(const char *name)
{
	char copy[13];
	strncpy(copy, name, sizeof copy - 1);
	copy[sizeof copy - 1] = 0;
	strtok(copy, ".");
	const char *ext = strtok(0, ".");
	if (!ext)
		return KIND_OTHER;
	if (!strcmp(ext, "COM"))
		return KIND_COM;
	if (!strcmp(ext, "BAT"))
		return KIND_BAT;
	if (!strcmp(ext, "EXE"))
		return KIND_EXE;
	return KIND_OTHER;
}

void classify_entries(progentry *first)
{
	for (progentry *e = first; e; e = e->next) {
		e->kind = kind_of(e->name);
		if (e->kind != KIND_OTHER)
			program_count++;
	}
	last_page = program_count / PAGE_SIZE + (program_count % PAGE_SIZE > 0) - 1;
}

void select_entry(int16_t index, progentry *first)
{
	int16_t count = -1;
	for (progentry *e = first; e; e = e->next) {
		if (e->kind == KIND_OTHER)
			continue;
		if (++count == index) {
			strcpy(selected_name, e->name);
			selected_kind = e->kind;
			return;
		}
	}
	selected_index = -1;
}

void free_catalogue(progentry *first)
{
	while (first) {
		progentry *next = first->next;
		free(first);
		first = next;
	}
	cat_head = 0;
	last_added = 0;
}

char *date_text(uint16_t date)
{
	int16_t day = date & 0x1f;
	int16_t month = (date >> 5) & 0x0f;
	int16_t year = ((date >> 9) + 80) % 100;
	sprintf(date_buf, "%02d/%02d/%02d", day, month, year);
	return date_buf;
}
