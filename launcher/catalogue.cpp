// The catalogue: one far record per startable entry, in name order.
#include "libc.h"
#include "launcher/catalogue.h"
#include "launcher/fatal.h"

far_ref cat_head;
int16_t program_count;
int16_t last_page;

int16_t selected_index = -1;
char selected_name[20];
int16_t selected_kind;

enum { NAME_WORDS = NAME_LENGTH / 4, NEXT = __builtin_offsetof(progentry, next) };

// The records of the search in the order found, and what their names
// share: the AND and the OR of all of them, byte by byte.  The AND is
// the first name found itself, whatever it held before.
static far_ref first_found, last_found;
static entry_name all_and, all_or;

// Ready for the next search: nothing found.
static void forget_found(void)
{
	first_found = last_found = 0;
	all_or = entry_name();
}

// The extension is what strtok(name, ".") and then strtok(0, ".") give on
// a copy cut to NAME_LENGTH: the second run of characters between dots.
// Read in place, by string instructions where the platform has them:
// every entry of the search comes here.
static int16_t kind_of(const char *name, size_t length)
{
	const char *p = name, *end = name + length;
	while (p < end && *p == '.')
		p++;
	p = (const char *)memchr(p, '.', end - p);
	if (!p)
		return KIND_OTHER;
	while (p < end && *p == '.')
		p++;
	if (end - p < 3 || (end - p > 3 && p[3] != '.'))
		return KIND_OTHER;
	static const char extensions[] = "COMBATEXE";	/* KIND_COM, KIND_BAT, KIND_EXE */
	for (int16_t kind = KIND_COM; kind <= KIND_EXE; kind++) {
		const char *x = extensions + 3 * (kind - KIND_COM);
		if (p[0] == x[0] && p[1] == x[1] && p[2] == x[2])
			return kind;
	}
	return KIND_OTHER;
}

// The record being made or read: static, as an address in place is
// shorter than one off the stack.
static progentry in_hand;

// An entry that is not startable is never shown: it takes no memory.
void add_entry(const char *name, int32_t size, uint16_t date)
{
	size_t length = strnlen(name, NAME_LENGTH);
	progentry &e = in_hand;
	e.kind = kind_of(name, length);
	if (e.kind == KIND_OTHER)
		return;
	e.size = size;
	e.date = date;
	far_ref at = far_record();
	if (!at)
		out_of_memory();
	for (int16_t i = 0; i < NAME_WORDS; i++)
		e.name.words[i] = 0;
	e.name.text[NAME_LENGTH] = 0;
	memcpy(e.name.text, name, length);
	e.next = 0;
	for (int16_t i = 0; i < NAME_WORDS; i++) {
		all_and.words[i] &= e.name.words[i];
		all_or.words[i] |= e.name.words[i];
	}
	far_write(at, 0, &e, sizeof e);
	if (last_found) {
		far_set_word(last_found, NEXT, at);
	} else {
		first_found = at;
		all_and = e.name;
	}
	last_found = at;
	program_count++;
}

// One stable pass of the sort: the records by their byte at, which lies
// between low and high, each bucket in the order the list had.
static far_ref bucket_head[256], bucket_tail[256];

static far_ref distribute(far_ref first, uint16_t at, uint16_t low, uint16_t high)
{
	for (uint16_t b = low; b <= high; b++)
		bucket_head[b] = 0;
	for (far_ref r = first; r; r = far_word(r, NEXT)) {
		uint8_t b = far_byte(r, at);
		if (bucket_head[b])
			far_set_word(bucket_tail[b], NEXT, r);
		else
			bucket_head[b] = r;
		bucket_tail[b] = r;
	}
	far_ref head = 0, tail = 0;
	for (uint16_t b = low; b <= high; b++) {
		if (!bucket_head[b])
			continue;
		if (tail)
			far_set_word(tail, NEXT, bucket_head[b]);
		else
			head = bucket_head[b];
		tail = bucket_tail[b];
	}
	far_set_word(tail, NEXT, 0);
	return head;
}

// The search is over: the records sort into name order by their bytes,
// the last place of the names first, and since every pass is stable the
// earlier places decide, and equal names stay in search order.  A place
// where all names have one byte takes no pass; at the others each byte
// lies between the AND and the OR of them all.  Linear in the number of
// records, whatever their order.
static void sort_found(void)
{
	for (int16_t at = NAME_LENGTH - 1; first_found && at >= 0; at--)
		if (all_and.bytes[at] != all_or.bytes[at])
			first_found = distribute(first_found, at, all_and.bytes[at],
						 all_or.bytes[at]);
	cat_head = first_found;
	forget_found();
}

void end_search(void)
{
	sort_found();
	last_page = (program_count + PAGE_SIZE - 1) / PAGE_SIZE - 1;
}

void read_entry(far_ref at, progentry *e)
{
	far_read(at, 0, e, sizeof *e);
}

far_ref next_entry(far_ref at)
{
	return far_word(at, NEXT);
}

void select_entry(int16_t index, far_ref first)
{
	int16_t count = -1;
	for (far_ref r = first; r; r = next_entry(r)) {
		if (++count == index) {
			progentry &e = in_hand;
			read_entry(r, &e);
			strcpy(selected_name, e.name.text);
			selected_kind = e.kind;
			return;
		}
	}
	selected_index = -1;
}

// The records go back all at once.
void free_catalogue(void)
{
	far_release();
	cat_head = 0;
	forget_found();
}
