// The driver's resident handlers: the script's keys and presses, the
// mouse counts, and the snapshots.  What they answer: harness.S.
#include "harness.h"
#include "platform/console.h"
#include "tests/progs/testlib.h"

extern "C" {
script_header script_head;
uint16_t script_seg;
char snap_path[PATH_MAX];
uint16_t indos_seg, indos_off;
uint16_t shell_psp;

// the compiler may call these for struct copies
void *memcpy(void *dst, const void *src, size_t n)
{
	char *d = (char *)dst;
	const char *s = (const char *)src;
	while (n--)
		*d++ = *s++;
	return dst;
}

void *memset(void *dst, int c, size_t n)
{
	char *d = (char *)dst;
	while (n--)
		*d++ = c;
	return dst;
}
}

enum { KEY_QUEUE = 64, BUTTONS = 3, IDLE_LIMIT = 256, NO_STEP = 0xffff };

// Presses not yet polled, and the position of the last one, which stays after the count is
// cleared.
struct button {
	uint16_t count, x, y;
};

static uint16_t next_record;            // first record not yet released
static uint16_t released;               // steps released
// NO_STEP can't equal the initial released count of 0, so the wait before the first step gets its
// snapshot too.
static uint16_t snapped = NO_STEP;      // the step of the last wait snapshot
static bool exhausted;
static uint16_t idle;                   // requests since something was consumed

static uint16_t keys[KEY_QUEUE];
static uint8_t key_head, key_count;
// The 0x100 bit keeps this nonzero even when the scan code itself is 0.
static uint16_t dos_scan;               // 0x100 | scan code still owed to a DOS read

static char doomed[PATH_MAX];           // a file to delete once DOS may be called
static int calling;                     // the hook of the call being handled

static button buttons[BUTTONS];
static uint16_t mouse_x, mouse_y;

static snapshot_header counters;        // the running counts every snapshot copies
static snapshot slots[SLOTS];
static uint8_t slot_head, slot_count;
static uint16_t seq;

// True once the program has taken all that was released: no queued key, no owed scan code and no
// unpolled press.
static bool consumed(void)
{
	if (key_count || dos_scan)
		return false;
	for (int i = 0; i < BUTTONS; i++)
		if (buttons[i].count)
			return false;
	return true;
}

static void queue_key(uint16_t key)
{
	// A key that finds 64 waiting is dropped.
	if (key_count < KEY_QUEUE)
		keys[(key_head + key_count++) % KEY_QUEUE] = key;
}

static void press(const script_record *rec)
{
	if (rec->button >= BUTTONS)
		return;
	button *b = &buttons[rec->button];
	// Presses of one button add up until polled, but only the last position is kept.
	b->count++;
	b->x = mouse_x = rec->a;
	b->y = mouse_y = rec->b;
}

static void read_record(uint16_t i, script_record *rec)
{
	// The offset is split into paragraphs and a remainder so that records past 64K can be reached:
	// record 10923 starts at 65538, which is script_seg + 0x1000, offset 2.
	uint32_t at = (uint32_t)i * sizeof *rec;
	far_copy(rec, script_seg + (at >> 4), at & 15, sizeof *rec);
}

static bool dos_may_be_called(int which)
{
	// Without the InDOS address, only a call that came in through INT 21h shows that DOS can be
	// entered. With it, both the InDOS byte and the critical error byte before it must be 0.
	if (!indos_seg && !indos_off)
		return which == HOOK_21;
	set_fs(indos_seg);
	return !rdfs8(indos_off) && !rdfs8(indos_off - 1);
}

static void delete_doomed(void)
{
	if (!doomed[0] || !dos_may_be_called(calling))
		return;
	int21(0x4100, 0, 0, near(doomed));
	// Cleared whatever DOS answered, so a file that does not exist is not tried again on each
	// call.
	doomed[0] = 0;
}

// The path of a deletion: the raw bytes of the n records after it.
static void read_doomed(uint8_t n)
{
	uint16_t len = 0;
	for (uint8_t i = 0; i < n && next_record < script_head.records; i++) {
		script_record rec;
		read_record(next_record++, &rec);
		// A full buffer stops the copying but not the outer loop: all n records are still passed
		// over, or path bytes would be read as keys and presses.
		for (uint16_t j = 0; j < sizeof rec && len < PATH_MAX - 1; j++)
			doomed[len++] = ((const char *)&rec)[j];
	}
	doomed[len] = 0;
	delete_doomed();
}

// Makes the next step's keys and presses available; false at the end.
static bool release_step(void)
{
	if (next_record >= script_head.records) {
		// Set only by a request after the last step, so that step's own keys are handed out before
		// the end key appears.
		exhausted = true;
		return false;
	}
	while (next_record < script_head.records) {
		script_record rec;
		read_record(next_record++, &rec);
		if (rec.type == REC_STEP)
			break;
		if (rec.type == REC_KEY)
			queue_key(rec.a);
		else if (rec.type == REC_PRESS)
			press(&rec);
		else if (rec.type == REC_DELETE)
			read_doomed(rec.button);
	}
	released++;
	idle = 0;
	return true;
}

static uint16_t current_psp(void)
{
	return call_int(0x21, 0x6200, 0, 0, 0).bx;
}

static void take_snapshot(uint8_t reason, int which, uint16_t ax)
{
	static const uint8_t int_numbers[] = { 0x16, 0x21, 0x33 };
	// A lost snapshot uses no seq number; it shows only in the lost count of later ones.
	if (slot_count == SLOTS) {
		counters.lost++;
		return;
	}
	snapshot *s = &slots[(slot_head + slot_count++) % SLOTS];
	// The whole header is copied first, as it would overwrite the fields set below.
	s->h = counters;
	s->h.magic = 0x4e53;
	s->h.seq = seq++;
	s->h.reason = reason;
	s->h.trigger_int = int_numbers[which];
	s->h.trigger_ax = ax;
	s->h.step = released;
	s->h.psp = current_psp();

	set_fs(BIOS_DATA);
	uint8_t page = rdfs8(BIOS_PAGE) & 7;
	uint16_t start = rdfs16(BIOS_PAGE_START);
	s->h.page = page;
	s->h.cursor_col = rdfs8(BIOS_CURSORS + 2 * page);
	s->h.cursor_row = rdfs8(BIOS_CURSORS + 1 + 2 * page);
	s->h.cursor_shape = rdfs16(BIOS_CURSOR_SHAPE);
	s->h.video_mode = rdfs8(BIOS_MODE);
	s->h.columns = rdfs8(BIOS_COLUMNS);
	s->h.last_row = rdfs8(BIOS_LAST_ROW);
	// FS leaves the BIOS data only here, after the last field is read from it.
	set_fs(s->h.video_mode == MONO ? MONO_TEXT_SEGMENT : COLOUR_TEXT_SEGMENT);
	for (int i = 0; i < CELLS; i++)
		s->cells[i] = rdfs16(start + 2 * i);
}

// Appends the waiting snapshots to the file; what fails to go stays.
static void flush(void)
{
	if (!slot_count)
		return;
	// Opened and closed within one call, so no handle stays behind in the interrupted program's
	// table.
	int32_t handle = open_at_end(snap_path);
	if (handle < 0)
		return;
	while (slot_count) {
		const snapshot *s = &slots[slot_head];
		if (int21(0x4000, handle, sizeof *s, near(s)) != (int32_t)sizeof *s)
			break;
		// A slot is freed only after its write, oldest first, which keeps the file in seq order.
		slot_head = (slot_head + 1) % SLOTS;
		slot_count--;
	}
	close_file(handle);
}

// Runs before each request is answered. A program that asks again with everything consumed has
// finished drawing, so its screen is saved before the next step is released. If something stays
// untouched, such as a press nobody polls, the 256th request in a row releases the next step
// anyway.
static void input_request(int which, uint16_t ax)
{
	if (consumed()) {
		// One wait snapshot per step; at the script's end released stops growing, so further
		// polling adds none.
		if (snapped != released) {
			take_snapshot(SNAP_WAIT, which, ax);
			snapped = released;
		}
		release_step();
	} else if (++idle >= IDLE_LIMIT && release_step()) {
		counters.forced++;
	}
}

static bool peek_key(uint16_t *key)
{
	if (key_count) {
		*key = keys[key_head];
		return true;
	}
	// From here on a key is always waiting, so a polling program gets end_key without end.
	if (exhausted) {
		*key = script_head.end_key;
		return true;
	}
	return false;
}

// A blocking read: the user goes on to the next step that brings a key.
static uint16_t read_key(void)
{
	uint16_t key;
	// Steps with only presses are passed over, their presses staying available. If input_request
	// released such a step, the next one is released here and counted as forced.
	while (!key_count && release_step())
		counters.forced++;
	if (!key_count) {
		counters.end_keys++;
		return script_head.end_key;
	}
	key = keys[key_head];
	key_head = (key_head + 1) % KEY_QUEUE;
	key_count--;
	counters.keys_read++;
	idle = 0;
	return key;
}

static void set_zf(biosregs *r, bool set)
{
	if (set)
		r->eflags |= 0x40;
	else
		r->eflags &= ~0x40u;
}

static int bios_keyboard(biosregs *r)
{
	uint16_t key;
	bool waiting;
	switch (r->ah) {
	case 0x00:
	case 0x10:
		input_request(HOOK_16, r->ax);
		r->ax = read_key();
		return HANDLED;
	case 0x01:
	case 0x11:
		input_request(HOOK_16, r->ax);
		waiting = peek_key(&key);
		if (waiting)
			r->ax = key;
		set_zf(r, !waiting);
		return HANDLED;
	}
	return CHAIN;
}

// A character for DOS: an extended key gives 0, then its scan code.
static uint8_t dos_read(void)
{
	if (dos_scan) {
		uint8_t scan = dos_scan;
		dos_scan = 0;
		return scan;
	}
	uint16_t key = read_key();
	// Key 0x3b00 gives 0 now and leaves 0x13b, so the next read returns 0x3b.
	if (!(key & 0xff))
		dos_scan = 0x100 | key >> 8;
	return key;
}

static bool dos_waiting(void)
{
	uint16_t key;
	return dos_scan || peek_key(&key);
}

static void echo(uint8_t c)
{
	int21(0x0200, 0, 0, c);
}

static int dos_input(biosregs *r, uint8_t function)
{
	input_request(HOOK_21, r->ax);
	// Asked after input_request, so a step released by this very call already counts as waiting.
	bool waiting = dos_waiting();
	switch (function) {
	case 0x01:
		r->al = dos_read();
		if (r->al)
			echo(r->al);
		break;
	case 0x06:
		set_zf(r, !waiting);
		r->al = waiting ? dos_read() : 0;
		break;
	case 0x07:
	case 0x08:
		r->al = dos_read();
		break;
	case 0x0b:
		r->al = waiting ? 0xff : 0;
		break;
	}
	return HANDLED;
}

static int dos_function(biosregs *r)
{
	switch (r->ah) {
	case 0x01:
	case 0x07:
	case 0x08:
	case 0x0b:
		return dos_input(r, r->ah);
	case 0x06:
		// Any other DL is a character to print, which DOS handles.
		return r->dl == 0xff ? dos_input(r, 0x06) : CHAIN;
	case 0x0c:
		// the type-ahead is gone, then the function in AL runs
		key_count = 0;
		dos_scan = 0;
		if (r->al == 0x01 || r->al == 0x07 || r->al == 0x08 ||
		    (r->al == 0x06 && r->dl == 0xff))
			return dos_input(r, r->al);
		if (r->al == 0x06 || r->al == 0x0a) {
			// The old handler must see the function itself in AH, not 0Ch.
			r->ah = r->al;
			return CHAIN_CHANGED;
		}
		r->al = 0;
		return HANDLED;
	case 0x4c:
		take_snapshot(SNAP_EXIT, HOOK_21, r->ax);
		return CHAIN;
	case 0x4b:	/* 03h: a program loaded over the one that starts it */
		// The shell starting the program under test is no event; only a start by another process
		// is recorded.
		if ((r->al == 0 || r->al == 3) && current_psp() != shell_psp)
			take_snapshot(SNAP_EXEC, HOOK_21, r->ax);
		return CHAIN;
	}
	return CHAIN;
}

static void poll_button(biosregs *r)
{
	input_request(HOOK_33, r->ax);
	// Kept because BX is overwritten with the press count.
	uint16_t n = r->bx;
	r->ax = 0;
	if (n < BUTTONS && buttons[n].count) {
		r->bx = buttons[n].count;
		r->cx = buttons[n].x;
		r->dx = buttons[n].y;
		// Polling consumes the presses, which lets consumed() turn true and the next step follow.
		buttons[n].count = 0;
		idle = 0;
	} else {
		r->bx = 0;
		r->cx = n < BUTTONS ? buttons[n].x : 0;
		r->dx = n < BUTTONS ? buttons[n].y : 0;
	}
}

static void count_mouse_call(uint16_t function)
{
	if (function == 0x00 || function == 0x21)
		counters.mouse_resets++;
	else if (function == 0x01)
		counters.mouse_shows++;
	else if (function == 0x02)
		counters.mouse_hides++;
	else if (function >= 0x03 && function <= 0x06 && function != 0x04)
		counters.mouse_polls++;
	else
		counters.mouse_other++;
}

static int mouse(biosregs *r)
{
	count_mouse_call(r->ax);
	if (script_head.flags & SCRIPT_NO_MOUSE) {
		// AX goes back as 0, the answer for no mouse driver.
		if (r->ax == 0x00)
			r->bx = 0;
		return HANDLED;
	}
	switch (r->ax) {
	case 0x00:
	case 0x21:
		for (int i = 0; i < BUTTONS; i++)
			buttons[i].count = 0;
		// Hidden after a reset. Shows stop at 0 while hides add up, so two hides from 0 need two
		// shows.
		counters.mouse_level = -1;
		r->ax = 0xffff;
		r->bx = 3;
		break;
	case 0x01:
		if (counters.mouse_level < 0)
			counters.mouse_level++;
		break;
	case 0x02:
		counters.mouse_level--;
		break;
	case 0x03:
		input_request(HOOK_33, r->ax);
		// No button is ever reported as held; presses are seen only through function 05h.
		r->bx = 0;
		r->cx = mouse_x;
		r->dx = mouse_y;
		break;
	case 0x04:
		mouse_x = r->cx;
		mouse_y = r->dx;
		break;
	case 0x05:
		poll_button(r);
		break;
	case 0x06:
		input_request(HOOK_33, r->ax);
		r->ax = 0;
		r->bx = 0;
		break;
	}
	return HANDLED;
}

extern "C" int handle_interrupt(int which, biosregs *r)
{
	int result;
	// Set before dispatch, since a deletion record met while releasing a step checks it deep
	// inside the handlers.
	calling = which;
	if (which == HOOK_16)
		result = bios_keyboard(r);
	else if (which == HOOK_21)
		result = dos_function(r);
	else
		result = mouse(r);
	// Files are touched only after the answer is ready. If DOS is busy, the snapshots and the
	// deletion wait for a later call.
	if (dos_may_be_called(which)) {
		delete_doomed();
		flush();
	}
	return result;
}
