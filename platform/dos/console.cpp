// The text console on video memory at B800h and the BIOS cursor of page 0.
// The BIOS cursor is the one true position: DOS moves it when it prints,
// so it is read back whenever a position is needed.
#include "libc.h"
#include "bios.h"
#include "platform/console.h"

enum {
	BIOS_DATA = 0x40,
	VIDEO_SEGMENT = 0xb800,
	ROWS = 25,
	NORMAL_SHAPE = 0x0607,
	SOLID_SHAPE = 0x0007,
	HIDDEN_SHAPE = 0x2607,	/* CH bit 5: cursor off */
};

static int16_t started;
static uint16_t columns;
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

// The first use takes the screen as DOS left it: width from the BIOS,
// attribute from the cell under the cursor.
static void start(void)
{
	if (started)
		return;
	set_fs(BIOS_DATA);
	columns = rdfs16(0x4a);
	if (columns < 40 || columns > 132)
		columns = 80;
	int16_t x, y;
	read_cursor(&x, &y);
	if (x > columns || y > ROWS)
		x = y = 1;
	set_fs(VIDEO_SEGMENT);
	attribute = rdfs8(cell_offset(x, y) + 1);
	normal_attribute = attribute;
	started = 1;
}

static void scroll_up(void)
{
	set_fs(VIDEO_SEGMENT);
	uint16_t last = cell_offset(1, ROWS);
	for (uint16_t off = 0; off < last; off += 2)
		wrfs16(rdfs16(off + columns * 2), off);
	for (int16_t x = 1; x <= columns; x++)
		wrfs16(' ' | attribute << 8, cell_offset(x, ROWS));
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
		set_fs(VIDEO_SEGMENT);
		wrfs16((uint8_t)*p | attribute << 8, cell_offset(x, y));
		if (++x > columns) {
			x = 1;
			if (++y > ROWS) {
				scroll_up();
				y = ROWS;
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
	if (column < 1 || column > columns || row < 1 || row > ROWS)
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
	info->winbottom = ROWS;
	info->attribute = attribute;
	info->normattr = normal_attribute;
	info->currmode = rdfs8(0x49);
	info->screenheight = ROWS;
	info->screenwidth = columns;
	info->curx = x;
	info->cury = y;
}

static int16_t rectangle_fits(int16_t left, int16_t top, int16_t right,
			      int16_t bottom)
{
	start();
	return left >= 1 && top >= 1 && left <= right && top <= bottom &&
	       right <= columns && bottom <= ROWS;
}

int16_t gettext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		void *buffer)
{
	if (!rectangle_fits(left, top, right, bottom))
		return 0;
	uint16_t *out = (uint16_t *)buffer;
	set_fs(VIDEO_SEGMENT);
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
	set_fs(VIDEO_SEGMENT);
	for (int16_t y = top; y <= bottom; y++)
		for (int16_t x = left; x <= right; x++)
			wrfs16(*in++, cell_offset(x, y));
	return 1;
}

// Some BIOSes hang unless AL holds the current mode.
void _setcursortype(int16_t type)
{
	biosregs r;
	initregs(&r);
	set_fs(BIOS_DATA);
	r.ah = 0x01;
	r.al = rdfs8(0x49);
	r.cx = type == _NOCURSOR ? HIDDEN_SHAPE :
	       type == _SOLIDCURSOR ? SOLID_SHAPE : NORMAL_SHAPE;
	video_call(&r);
}
