// The text console on the video memory of the current mode (B000h on a
// monochrome adapter, B800h otherwise) and the BIOS cursor of page 0.
// The position is kept here and given to the BIOS only before an
// interrupt call or a wait, the points at which anyone else can see it.
// Any interrupt call may move the BIOS cursor (DOS does when it prints),
// so after one the BIOS's position is the true one again.
#include "libc.h"
#include "bios.h"
#include "platform/console.h"
#include "platform/attribute.h"

enum {
	MIN_ROWS = 25,
	MAX_ROWS = 64,
	NORMAL_SHAPE = 0x0607,
	SOLID_SHAPE = 0x0007,
	MONO_NORMAL_SHAPE = 0x0b0c,	/* 14 scan lines a cell */
	MONO_SOLID_SHAPE = 0x000c,
	HIDDEN_SHAPE = 0x2607,	/* CH bit 5: cursor off */
};

enum { CURSOR_IN_BIOS, CURSOR_SAME, CURSOR_AHEAD };

static int16_t started;
static uint16_t video_segment;
static uint16_t columns;
static int16_t rows;
static uint8_t attribute;
static uint8_t normal_attribute;
static uint8_t cursor_state;	/* CURSOR_IN_BIOS: cursor_x and cursor_y are stale */
static int16_t cursor_x, cursor_y;

// INT 10h with AX, CX and DX, BX 0 (page 0); what the BIOS returns stays
// in video_regs.  initregs may call back into cursor_before_call, which
// makes its own call through the block, before the block is cleared.
static biosregs video_regs;

static void video_call(uint16_t ax, uint16_t cx, uint16_t dx)
{
	initregs(&video_regs);
	video_regs.ax = ax;
	video_regs.cx = cx;
	video_regs.dx = dx;
	intcall(0x10, &video_regs, &video_regs);
}

static void read_cursor(void)
{
	if (cursor_state != CURSOR_IN_BIOS)
		return;
	video_call(0x0300, 0, 0);
	cursor_x = video_regs.dl + 1;
	cursor_y = video_regs.dh + 1;
	cursor_state = CURSOR_SAME;
}

static void move_cursor(int16_t x, int16_t y)
{
	cursor_x = x;
	cursor_y = y;
	cursor_state = CURSOR_AHEAD;
}

// initregs calls it; its own call comes back here with nothing to do.
void cursor_before_call(void)
{
	uint8_t state = cursor_state;
	cursor_state = CURSOR_IN_BIOS;
	if (state != CURSOR_AHEAD)
		return;
	video_call(0x0200, 0, (uint8_t)(cursor_y - 1) << 8 | (uint8_t)(cursor_x - 1));
}

static uint16_t cell_offset(int16_t x, int16_t y)
{
	return ((y - 1) * columns + (x - 1)) * 2;
}

// The first use takes the screen as DOS left it: mode, width and height
// from the BIOS, attribute from the cell under the cursor.
static void start(void)
{
	if (started)
		return;
	set_fs(BIOS_DATA);
	video_segment = rdfs8(BIOS_MODE) == MONO ? MONO_TEXT_SEGMENT : COLOUR_TEXT_SEGMENT;
	columns = rdfs16(BIOS_COLUMNS);
	if (columns < 40 || columns > 132)
		columns = 80;
	rows = rdfs8(BIOS_LAST_ROW) + 1;
	if (rows < MIN_ROWS || rows > MAX_ROWS)
		rows = MIN_ROWS;
	read_cursor();
	int16_t x = cursor_x, y = cursor_y;
	if (x > columns || y > rows)
		x = y = 1;
	set_fs(video_segment);
	attribute = rdfs8(cell_offset(x, y) + 1);
	normal_attribute = attribute;
	started = 1;
}

// Every row one up, then the last one blank: the rows are one run of
// words in video memory, moved and filled by string instructions.  Kept
// out of cputs, whose loop would lose registers to it.
__attribute__((noinline)) static void scroll_up(void)
{
	uint16_t from = columns * 2, to = 0, moved = (rows - 1) * columns;
	asm volatile("pushw %%ds; pushw %%es; movw %w4,%%ds; movw %w4,%%es; rep movsw;"
		     " movw %w5,%%cx; rep stosw; popw %%es; popw %%ds"
		     : "+S" (from), "+D" (to), "+c" (moved)
		     : "a" (' ' | attribute << 8), "r" (video_segment), "r" (columns)
		     : "memory");
}

// The characters up to the row's end (room of them), the text's end or a
// backspace go out by string instructions, five of them a character:
// every text comes here, the menu's lines above all.  Returns the
// character it stopped at, p past it, or 9 for a full row.
static uint8_t put_run(const char **p, uint16_t *off, uint16_t *room)
{
	uint16_t ax = attribute << 8;
	asm volatile("pushw %%es; movw %w4,%%es\n"
		     "1: lodsb; cmpb $8,%%al; jbe 3f\n"
		     "4: stosw; loop 1b; movb $9,%%al; jmp 2f\n"
		     "3: je 2f; testb %%al,%%al; jnz 4b\n"
		     "2: popw %%es"
		     : "+S" (*p), "+D" (*off), "+c" (*room), "+a" (ax)
		     : "r" (video_segment) : "memory", "cc");
	return ax;
}

int16_t cputs(const char *text)
{
	start();
	read_cursor();
	int16_t x = cursor_x, y = cursor_y;
	uint16_t off = cell_offset(x, y);
	const char *p = text;
	for (;;) {
		// a cursor past the last column writes one character, then wraps
		int16_t room = columns - x + 1;
		if (room < 1)
			room = 1;
		x += room;
		uint16_t left = room;
		uint8_t c = put_run(&p, &off, &left);
		x -= left;
		if (c == 0)
			break;
		if (c == '\b') {
			if (x > 1) {
				x--;
				off -= 2;
			}
			continue;
		}
		x = 1;
		if (++y > rows) {
			scroll_up();
			y = rows;
			off = cell_offset(x, y);
		}
	}
	move_cursor(x, y);
	return p - 1 - text;
}

void gotoxy(int16_t column, int16_t row)
{
	start();
	if (column < 1 || column > columns || row < 1 || row > rows)
		return;
	move_cursor(column, row);
}

int16_t wherex(void)
{
	read_cursor();
	return cursor_x;
}

int16_t wherey(void)
{
	read_cursor();
	return cursor_y;
}

void textcolor(int16_t colour)
{
	start();
	attribute = with_text_colour(attribute, colour);
}

void textbackground(int16_t colour)
{
	start();
	attribute = with_background(attribute, colour);
}

void textattr(int16_t attr)
{
	start();
	attribute = attr;
}

void gettextinfo(text_info *info)
{
	start();
	read_cursor();
	set_fs(BIOS_DATA);
	info->winleft = 1;
	info->wintop = 1;
	info->winright = columns;
	info->winbottom = rows;
	info->attribute = attribute;
	info->normattr = normal_attribute;
	info->currmode = rdfs8(BIOS_MODE);
	info->screenheight = rows;
	info->screenwidth = columns;
	info->curx = cursor_x;
	info->cury = cursor_y;
}

static int16_t rectangle_fits(int16_t left, int16_t top, int16_t right,
			      int16_t bottom)
{
	start();
	return left >= 1 && top >= 1 && left <= right && top <= bottom &&
	       right <= columns && bottom <= rows;
}

enum { FROM_SCREEN, TO_SCREEN, ONE_ROW_TO_SCREEN };

// The rows of the rectangle to or from cells, a row of them for each, or
// the one row to every row of the rectangle.
static int16_t copy_rows(int16_t left, int16_t top, int16_t right, int16_t bottom,
			 uint16_t *cells, int16_t how)
{
	if (!rectangle_fits(left, top, right, bottom))
		return 0;
	uint16_t width = right - left + 1;
	uint16_t stride = how == ONE_ROW_TO_SCREEN ? 0 : width;
	int16_t to_screen = how != FROM_SCREEN;
	uint16_t off = cell_offset(left, top);
	for (int16_t y = top; y <= bottom; y++, cells += stride, off += columns * 2) {
		if (to_screen)
			words_to_far(video_segment, off, cells, width);
		else
			words_from_far(cells, video_segment, off, width);
	}
	return 1;
}

int16_t gettext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		void *buffer)
{
	return copy_rows(left, top, right, bottom, (uint16_t *)buffer, FROM_SCREEN);
}

// copy_rows only reads the cells it writes to the screen.
int16_t puttext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		const void *buffer)
{
	return copy_rows(left, top, right, bottom, (uint16_t *)buffer, TO_SCREEN);
}

int16_t puttext_rows(int16_t left, int16_t top, int16_t right, int16_t bottom,
		     const void *row)
{
	return copy_rows(left, top, right, bottom, (uint16_t *)row, ONE_ROW_TO_SCREEN);
}

void fill_cells(uint16_t *cells, uint16_t cell, int16_t n)
{
	if (n > 0)
		asm volatile("rep stosw" : "+D" (cells), "+c" (n) : "a" (cell) : "memory");
}

// A monochrome adapter has no cursor emulation: its shapes count the
// 14 scan lines of its cells.
static uint16_t cursor_shape(int16_t type, uint8_t mode)
{
	if (type == _NOCURSOR)
		return HIDDEN_SHAPE;
	if (mode == MONO)
		return type == _SOLIDCURSOR ? MONO_SOLID_SHAPE : MONO_NORMAL_SHAPE;
	return type == _SOLIDCURSOR ? SOLID_SHAPE : NORMAL_SHAPE;
}

// Some BIOSes hang unless AL holds the current mode.
void _setcursortype(int16_t type)
{
	set_fs(BIOS_DATA);
	uint8_t mode = rdfs8(BIOS_MODE);
	video_call(0x0100 | mode, cursor_shape(type, mode), 0);
}
