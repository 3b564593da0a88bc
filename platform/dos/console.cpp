// The text console on the video memory of the current mode (B000h on a
// monochrome adapter, B800h otherwise) and the BIOS cursor of page 0.
// The BIOS cursor is the one true position: DOS moves it when it prints,
// so it is read back whenever a position is needed.
#include "libc.h"
#include "bios.h"
#include "platform/console.h"

enum {
	BIOS_DATA = 0x40,
	COLOUR_SEGMENT = 0xb800,
	MONO_SEGMENT = 0xb000,
	MONO_MODE = 7,
	MIN_ROWS = 25,
	MAX_ROWS = 64,
	NORMAL_SHAPE = 0x0607,
	SOLID_SHAPE = 0x0007,
	MONO_NORMAL_SHAPE = 0x0b0c,	/* 14 scan lines a cell */
	MONO_SOLID_SHAPE = 0x000c,
	HIDDEN_SHAPE = 0x2607,	/* CH bit 5: cursor off */
};

static int16_t started;
static uint16_t video_segment;
static uint16_t columns;
static int16_t rows;
static uint8_t attribute;
static uint8_t normal_attribute;

static void video_call(biosregs *r)
{
	intcall(0x10, r, r);
}

static void read_cursor(int16_t *x, int16_t *y)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x03;
	r.bh = 0;
	video_call(&r);
	*x = r.dl + 1;
	*y = r.dh + 1;
}

static void place_cursor(int16_t x, int16_t y)
{
	biosregs r;
	initregs(&r);
	r.ah = 0x02;
	r.bh = 0;
	r.dl = x - 1;
	r.dh = y - 1;
	video_call(&r);
}

static uint16_t cell_offset(int16_t x, int16_t y)
{
	return ((y - 1) * columns + (x - 1)) * 2;
}

// The first use takes the screen as DOS left it: mode, width and height
// from the BIOS, attribute from the cell under the cursor.  CGA and MDA
// BIOSes leave the row count at 0040:0084h unset.
static void start(void)
{
	if (started)
		return;
	set_fs(BIOS_DATA);
	video_segment = rdfs8(0x49) == MONO_MODE ? MONO_SEGMENT : COLOUR_SEGMENT;
	columns = rdfs16(0x4a);
	if (columns < 40 || columns > 132)
		columns = 80;
	rows = rdfs8(0x84) + 1;
	if (rows < MIN_ROWS || rows > MAX_ROWS)
		rows = MIN_ROWS;
	int16_t x, y;
	read_cursor(&x, &y);
	if (x > columns || y > rows)
		x = y = 1;
	set_fs(video_segment);
	attribute = rdfs8(cell_offset(x, y) + 1);
	normal_attribute = attribute;
	started = 1;
}

static void scroll_up(void)
{
	set_fs(video_segment);
	uint16_t last = cell_offset(1, rows);
	for (uint16_t off = 0; off < last; off += 2)
		wrfs16(rdfs16(off + columns * 2), off);
	for (int16_t x = 1; x <= columns; x++)
		wrfs16(' ' | attribute << 8, cell_offset(x, rows));
}

int16_t cputs(const char *text)
{
	start();
	int16_t x, y, n = 0;
	read_cursor(&x, &y);
	for (const char *p = text; *p; p++, n++) {
		if (*p == '\b') {
			if (x > 1)
				x--;
			continue;
		}
		set_fs(video_segment);
		wrfs16((uint8_t)*p | attribute << 8, cell_offset(x, y));
		if (++x > columns) {
			x = 1;
			if (++y > rows) {
				scroll_up();
				y = rows;
			}
		}
	}
	place_cursor(x, y);
	return n;
}

int16_t cprintf(const char *fmt, ...)
{
	char text[256];
	va_list ap;
	va_start(ap, fmt);
	vsnprintf(text, sizeof text, fmt, ap);
	va_end(ap);
	return cputs(text);
}

void gotoxy(int16_t column, int16_t row)
{
	start();
	if (column < 1 || column > columns || row < 1 || row > rows)
		return;
	place_cursor(column, row);
}

int16_t wherex(void)
{
	int16_t x, y;
	read_cursor(&x, &y);
	return x;
}

int16_t wherey(void)
{
	int16_t x, y;
	read_cursor(&x, &y);
	return y;
}

void textcolor(int16_t colour)
{
	start();
	attribute = (attribute & 0x70) | (colour & 0x8f);
}

void textbackground(int16_t colour)
{
	start();
	attribute = (attribute & 0x8f) | (colour & 7) << 4;
}

void textattr(int16_t attr)
{
	start();
	attribute = attr;
}

void gettextinfo(text_info *info)
{
	start();
	int16_t x, y;
	read_cursor(&x, &y);
	set_fs(BIOS_DATA);
	info->winleft = 1;
	info->wintop = 1;
	info->winright = columns;
	info->winbottom = rows;
	info->attribute = attribute;
	info->normattr = normal_attribute;
	info->currmode = rdfs8(0x49);
	info->screenheight = rows;
	info->screenwidth = columns;
	info->curx = x;
	info->cury = y;
}

static int16_t rectangle_fits(int16_t left, int16_t top, int16_t right,
			      int16_t bottom)
{
	start();
	return left >= 1 && top >= 1 && left <= right && top <= bottom &&
	       right <= columns && bottom <= rows;
}

int16_t gettext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		void *buffer)
{
	if (!rectangle_fits(left, top, right, bottom))
		return 0;
	uint16_t *out = (uint16_t *)buffer;
	set_fs(video_segment);
	for (int16_t y = top; y <= bottom; y++)
		for (int16_t x = left; x <= right; x++)
			*out++ = rdfs16(cell_offset(x, y));
	return 1;
}

int16_t puttext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		const void *buffer)
{
	if (!rectangle_fits(left, top, right, bottom))
		return 0;
	const uint16_t *in = (const uint16_t *)buffer;
	set_fs(video_segment);
	for (int16_t y = top; y <= bottom; y++)
		for (int16_t x = left; x <= right; x++)
			wrfs16(*in++, cell_offset(x, y));
	return 1;
}

// A monochrome adapter has no cursor emulation: its shapes count the
// 14 scan lines of its cells.
static uint16_t cursor_shape(int type, uint8_t mode)
{
	if (type == _NOCURSOR)
		return HIDDEN_SHAPE;
	if (mode == MONO_MODE)
		return type == _SOLIDCURSOR ? MONO_SOLID_SHAPE : MONO_NORMAL_SHAPE;
	return type == _SOLIDCURSOR ? SOLID_SHAPE : NORMAL_SHAPE;
}

// Some BIOSes hang unless AL holds the current mode.
void _setcursortype(int16_t type)
{
	biosregs r;
	initregs(&r);
	set_fs(BIOS_DATA);
	r.ah = 0x01;
	r.al = rdfs8(0x49);
	r.cx = cursor_shape(type, r.al);
	video_call(&r);
}
