// Positioned text, double-line frames and the zoom-open window.  Every
// character goes out in the console's current attribute.  A frame is
// drawn from a table of row shapes, each screen row one copy of cells
// made once for its shape.
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"

enum {
	BOX_HORIZONTAL = 0xcd,
	MAX_RUN = 80,
	ZOOM_STEP_MS = 2,
};

// A row of a style: the texts at its two ends, each inset cells in from
// the rectangle's edges, and the character of the run between them; a run
// of 0 is an interior, blank in the filled styles and else left alone.
struct row_shape {
	uint8_t inset;
	char left[3], right[3];
	uint8_t run;
};

enum { TOP, SIDE, BOTTOM, NOTCHED_TOP, UPPER, LOWER, NOTCHED_BOTTOM, BLANK_ROW, NO_ROW };

static const row_shape shapes[] = {
	{ 0, "\xc9", "\xbb", BOX_HORIZONTAL },		/* TOP */
	{ 0, "\xba", "\xba", 0 },			/* SIDE */
	{ 0, "\xc8", "\xbc", BOX_HORIZONTAL },		/* BOTTOM */
	{ 1, "\xc9", "\xbb", BOX_HORIZONTAL },		/* NOTCHED_TOP: the corner cells kept */
	{ 0, "\xc9\xbc", "\xc8\xbb", 0 },		/* UPPER */
	{ 0, "\xc8\xbb", "\xc9\xbc", 0 },		/* LOWER */
	{ 1, "\xc8", "\xbc", BOX_HORIZONTAL },		/* NOTCHED_BOTTOM */
	{ 0, "", "", ' ' },				/* BLANK_ROW */
};

// The rows of each style from the top: the first, the second, those
// between, the last but one and the last; and its interior, blank in the
// filled styles.  A style of NO_ROW rows draws nothing.
struct style_shape {
	uint8_t rows[5];
	uint8_t interior;
};

static const style_shape styles[] = {
	{ { TOP, SIDE, SIDE, SIDE, BOTTOM }, 0 },			/* WS_FRAME */
	{ { NOTCHED_TOP, UPPER, SIDE, LOWER, NOTCHED_BOTTOM }, 0 },	/* WS_FRAME_NOTCHED */
	{ { TOP, SIDE, SIDE, SIDE, BOTTOM }, ' ' },			/* WS_FRAME_FILLED */
	{ { NOTCHED_TOP, UPPER, SIDE, LOWER, NOTCHED_BOTTOM }, ' ' },	/* WS_FRAME_NOTCHED_FILLED */
	{ { NO_ROW, NO_ROW, NO_ROW, NO_ROW, NO_ROW }, 0 },		/* 4: nothing */
	{ { NO_ROW, NO_ROW, NO_ROW, NO_ROW, NO_ROW }, 0 },		/* 5: nothing */
	{ { BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW, BLANK_ROW }, ' ' },	/* WS_FILL */
};

struct area {
	int16_t left, top, right, bottom;
};

void put_at(int16_t column, int16_t row, const char *text)
{
	if (column == 0) {
		column = 40 - (int16_t)(strlen(text) / 2);
		// a text of 80 or more characters starts at the left edge
		if (column < 1)
			column = 1;
	}
	gotoxy(column, row);
	cputs(text);
}

// The row being made: its cells, with one to spare at each end for the
// notches of a window too narrow to hold them, its width and the
// attribute; static, as addresses in place are shorter than ones off the
// stack.
static uint16_t cells[MAX_RUN + 2];
static uint16_t *const row = cells + 1;
static int16_t row_width;
static uint16_t row_high;

// A row of the shape with run between its ends (0: the cells as they are).
__attribute__((noinline)) static void make_row(const row_shape *s, uint8_t run)
{
	uint16_t *p = row + s->inset;
	uint16_t *right = row + row_width - s->inset - strlen(s->right);
	for (const char *t = s->left; *t; t++)
		*p++ = (uint8_t)*t | row_high;
	if (run)
		fill_cells(p, run | row_high, right - p);
	for (const char *t = s->right; *t; t++)
		*right++ = (uint8_t)*t | row_high;
}

// A style as cells, each screen row one copy of a row made in memory: read
// from the screen first where the style keeps cells, else made once for
// the rows of one shape in a row and written to all of them at once.  The
// rows fall in five classes from the top: the first, the second, those
// between, the last but one and the last, each ending at its entry of
// ends; a class that ends above where it would start has no rows, and the
// lower notch wins where a low window has both.  A row is cut to MAX_RUN
// cells; the cursor is left at the bottom right corner, and rows not all
// on the screen are left out.
static void draw_by_rows(const area *w, const style_shape *st)
{
	int16_t width = w->right - w->left + 1;
	if (width < 1)
		return;
	if (width > MAX_RUN)
		width = MAX_RUN;
	row_width = width;
	int16_t left = w->left, last = left + width - 1;
	gotoxy(left, w->top);
	text_info info;
	gettextinfo(&info);
	row_high = info.attribute << 8;
	int16_t top = w->top, bottom = w->bottom;
	static int16_t ends[5];
	ends[0] = top < bottom ? top : bottom;
	ends[1] = top + 1 < bottom - 2 ? top + 1 : bottom - 2;
	ends[2] = bottom - 2;
	ends[3] = bottom - 1;
	ends[4] = bottom;
	int16_t y = top;
	for (int16_t c = 0; c < 5; c++) {
		const row_shape *s = &shapes[st->rows[c]];
		// the classes after it in the same shape go with it, to the last
		// one's end: in the styles' tables no class's rows end after that
		while (c < 4 && st->rows[c + 1] == st->rows[c])
			c++;
		int16_t end = ends[c];
		uint8_t run = s->run ? s->run : st->interior;
		int16_t keeps = !run || s->inset;
		// a row that keeps cells is read, made and written by itself
		for (int16_t next; y <= end; y = next) {
			next = keeps ? y + 1 : end + 1;
			if (keeps)
				gettext(left, y, last, y, row);
			make_row(s, run);
			puttext_rows(left, y, last, next - 1, row);
		}
	}
	gotoxy(w->right, w->bottom);
}

static void draw_style(const area *w, int16_t background, int16_t style)
{
	if (style < WS_FRAME || style > WS_FILL || styles[style].rows[0] == NO_ROW)
		return;
	const style_shape *st = &styles[style];
	if (st->interior)
		textbackground(background);
	draw_by_rows(w, st);
}

// A style at once, without the zoom.
static void draw_at(int16_t left, int16_t top, int16_t right, int16_t bottom,
		    int16_t background, int16_t style)
{
	area w = { left, top, right, bottom };
	draw_style(&w, background, style);
}

void draw_frame(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
	draw_at(left, top, right, bottom, 0, WS_FRAME);
}

void draw_filled_frame(int16_t left, int16_t top, int16_t right, int16_t bottom,
		       int16_t background)
{
	draw_at(left, top, right, bottom, background, WS_FRAME_FILLED);
}

void draw_notched_filled_frame(int16_t left, int16_t top, int16_t right,
			       int16_t bottom, int16_t background)
{
	draw_at(left, top, right, bottom, background, WS_FRAME_NOTCHED_FILLED);
}

void fill_area(int16_t left, int16_t top, int16_t right, int16_t bottom,
	       int16_t background)
{
	draw_at(left, top, right, bottom, background, WS_FILL);
}

// Grows a rectangle from the centre, the longer side by the ratio of the
// sides each step, then draws the window itself.  A rectangle without
// width or height has no ratio and is drawn at once.  The areas are
// static: addressed in place, not off the stack.
void open_window(int16_t left, int16_t top, int16_t right, int16_t bottom,
		 int16_t background, int16_t style)
{
	static area whole;
	whole = { left, top, right, bottom };
	int16_t w = right - left, h = bottom - top;
	if (w > 0 && h > 0) {
		int16_t cx = (left + right) / 2, cy = (top + bottom) / 2;
		static area step;
		step = { (int16_t)(cx - 1), (int16_t)(cy - 1), (int16_t)(cx + 1),
			 (int16_t)(cy + 1) };
		int16_t hstep = w > h ? w / h : 1;
		int16_t vstep = h > w ? h / w : 1;
		for (;;) {
			step.left -= hstep;
			step.right += hstep;
			step.top -= vstep;
			step.bottom += vstep;
			delay(ZOOM_STEP_MS);
			if (step.left <= left || step.right >= right || step.top <= top ||
			    step.bottom >= bottom)
				break;
			draw_style(&step, background, style);
		}
	}
	draw_style(&whole, background, style);
}