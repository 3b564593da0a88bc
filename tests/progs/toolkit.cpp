// TOOLKIT: the screen toolkit on the real screen.
//   TOOLKIT style N   a window in style N (2: in the configured colours)
//   TOOLKIT input [M] the input field, M characters (39 unless given)
//   TOOLKIT palette   the sixteen colours
//   TOOLKIT delay     how long delay() really waits, from the BIOS clock
//   TOOLKIT cursor    the console's cursor against DOS output and a wait
//   TOOLKIT text      text past the row's end and the screen's, backspaces
// A scene waits for a key, then puts the screen back.  With "dump" it
// also prints the screen before, while open and after, as hex, so that
// tests can read the real video memory.
#include "libc.h"
#include "bios.h"
#include "testlib.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "config/config.h"

enum { COLUMNS = 80, ROWS = 25, US_PER_TICK = 54925 };

struct rectangle {
	int16_t left, top, right, bottom, background, colour;
};

// The menu's, the prompt's and the dialog's places, and a free one.
static const rectangle style_places[] = {
	{ 20, 1, 62, 22, 0, 14 },	/* 0 */
	{ 25, 10, 68, 14, 0, 10 },	/* 1 */
	{ 20, 1, 62, 22, -1, -1 },	/* 2: window_fg on window_bg */
	{ 20, 1, 70, 12, 1, 7 },	/* 3 */
	{ 10, 5, 30, 10, 2, 15 },	/* 4 and beyond */
};

static int dumping;

static uint32_t bios_ticks(void)
{
	set_fs(BIOS_DATA);
	return rdfs32(BIOS_TICKS);
}

static uint16_t cursor_shape(void)
{
	return call_int(0x10, 0x0300, 0, 0, 0).cx;
}

// Read from video memory directly, not through the console.
static void dump(const char *label)
{
	if (!dumping)
		return;
	text_info ti;
	gettextinfo(&ti);
	printf("%s cursor %d %d shape %04x attr %02x\n", label, ti.curx, ti.cury,
	       cursor_shape(), ti.attribute);
	static const char hex[] = "0123456789abcdef";
	char half[COLUMNS * 2 + 1];
	for (int y = 0; y < ROWS; y++) {
		printf("%s row %d ", label, y + 1);
		for (int part = 0; part < 2; part++) {
			char *p = half;
			for (int x = part * 40; x < part * 40 + 40; x++) {
				set_fs(COLOUR_TEXT_SEGMENT);
				uint16_t cell = rdfs16((y * COLUMNS + x) * 2);
				*p++ = hex[cell >> 4 & 15];
				*p++ = hex[cell & 15];
				*p++ = hex[cell >> 12 & 15];
				*p++ = hex[cell >> 8 & 15];
			}
			*p = 0;
			printf("%s", half);
		}
		printf("\n");
	}
}

static void show_style(int16_t style)
{
	const rectangle *p = &style_places[style >= 0 && style < 4 ? style : 4];
	int16_t bg = p->background, fg = p->colour;
	if (bg < 0) {
		bg = window_bg;
		fg = window_fg;
	}
	textcolor(fg);
	textbackground(bg);
	open_window(p->left, p->top, p->right, p->bottom, bg, style);
}

static void show_input(int16_t max_length)
{
	textcolor(window_fg);
	open_window(25, 10, 68, 14, window_bg, WS_FRAME_FILLED);
	put_at(0, 11, "Type a line:");
	textbackground(1);
	put_at(27, 12, "");
	char *text = input_line(FIELD_CURSOR_UNDERSCORE, max_length);
	dump("input");
	printf("line [%s]\n", text);
}

static const char *const colour_names[16] = {
	"black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
	"dark grey", "light blue", "light green", "light cyan", "light red",
	"light magenta", "yellow", "white",
};

static void show_palette(void)
{
	textattr(0x07);
	open_window(20, 2, 62, 21, 0, WS_FRAME_FILLED);
	for (int c = 0; c < 16; c++) {
		textattr(c == 0 ? 0x70 : c);
		gotoxy(23, 4 + c);
		cprintf("%2d \xdb\xdb\xdb %-14s", c, colour_names[c]);
		if (c < 8) {
			textattr(c << 4 | 15);
			gotoxy(48, 4 + c);
			cprintf(" bg %d ", c);
		}
	}
}

// Through DOS to the console (handle 2, which stays there when standard
// output is redirected): DOS prints at the BIOS cursor and moves it.
static void dos_print(const char *text)
{
	call_int(0x21, 0x4000, 2, strlen(text), near(text));
}

// DOS prints where the console left off, the console goes on where DOS
// left off, and a wait shows the BIOS the console's cursor (read from the
// BIOS data, without a call that would pass it on).
static void show_cursor_rules(void)
{
	textattr(0x07);
	gotoxy(10, 5);
	cputs("ab");
	dos_print("X");
	int x = wherex(), y = wherey();
	cputs("c");
	gotoxy(30, 7);
	delay(1);
	set_fs(BIOS_DATA);
	uint16_t bios = rdfs16(BIOS_CURSORS);
	printf("after DOS %d %d; waiting at %d %d\n", x, y, (bios & 0xff) + 1, (bios >> 8) + 1);
}

// Past the last column the text goes on in the next row, past the last
// row the screen scrolls; a backspace steps left but never past column 1,
// and every other character shows as it is.
static void show_text_rules(void)
{
	textattr(0x07);
	gotoxy(78, 3);
	int16_t wrapped = cputs("abcd");
	gotoxy(1, 6);
	int16_t controls = cputs("\bx\x01\t\by\x07\xdb");
	gotoxy(79, 25);
	int16_t scrolled = cputs("12345");
	printf("text %d %d %d at %d %d\n", wrapped, controls, scrolled, wherex(), wherey());
}

static void measure(unsigned ms, int calls)
{
	uint32_t t = bios_ticks();
	for (uint32_t spin = 0; bios_ticks() == t && spin < 10000000; spin++)
		;
	uint32_t start = bios_ticks();
	for (int i = 0; i < calls; i++)
		delay(ms);
	uint32_t ticks = bios_ticks() - start;
	uint32_t real_us = ticks * US_PER_TICK;
	uint32_t ratio = real_us / (calls * ms);	/* thousandths */
	printf("delay(%u) x %d: %lu ticks = %lu ms for %lu ms, ratio %lu.%03lu\n",
	       ms, calls, ticks, real_us / 1000, (uint32_t)calls * ms,
	       ratio / 1000, ratio % 1000);
}

int main(int argc, char **argv)
{
	const char *scene = argc > 1 ? argv[1] : "";
	int16_t number = -1;
	for (int i = 2; i < argc; i++) {
		if (!stricmp(argv[i], "dump"))
			dumping = 1;
		else
			number = atoi(argv[i]);
	}
	if (!stricmp(scene, "delay")) {
		measure(2, 2000);
		measure(100, 20);
		return 0;
	}

	static char saved[COLUMNS * ROWS * 2];
	text_info ti;
	gettextinfo(&ti);
	gettext(1, 1, COLUMNS, ROWS, saved);
	dump("before");
	_setcursortype(_NOCURSOR);

	if (!stricmp(scene, "style"))
		show_style(number);
	else if (!stricmp(scene, "input"))
		show_input(number < 0 ? 39 : number);
	else if (!stricmp(scene, "palette"))
		show_palette();
	else if (!stricmp(scene, "cursor"))
		show_cursor_rules();
	else if (!stricmp(scene, "text"))
		show_text_rules();
	else {
		printf("usage: TOOLKIT style N | input [M] | palette | cursor | text | delay [dump]\n");
		return 1;
	}
	dump("open");
	getch();

	puttext(1, 1, COLUMNS, ROWS, saved);
	gotoxy(ti.curx, ti.cury);
	textattr(ti.attribute);
	_setcursortype(_NORMALCURSOR);
	dump("after");
	return 0;
}
