// Positioned text, double-line frames and the zoom-open window.  Every
// character goes out through put_at in the console's current attribute.
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"

enum {
	BOX_TOP_LEFT = 0xc9,
	BOX_TOP_RIGHT = 0xbb,
	BOX_BOTTOM_LEFT = 0xc8,
	BOX_BOTTOM_RIGHT = 0xbc,
	BOX_HORIZONTAL = 0xcd,
	BOX_VERTICAL = 0xba,
	MAX_RUN = 80,
	ZOOM_STEP_MS = 2,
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

static void put_char(int16_t column, int16_t row, uint8_t c)
{
	char text[2] = { (char)c, 0 };
	put_at(column, row, text);
}

// One positioned write of n copies of c, n cut to the screen's width.
static void put_run(int16_t column, int16_t row, uint8_t c, int n)
{
	char run[MAX_RUN + 1];
	if (n < 0)
		n = 0;
	if (n > MAX_RUN)
		n = MAX_RUN;
	memset(run, c, n);
	run[n] = 0;
	put_at(column, row, run);
}

static void square_corners(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
	put_char(left, top, BOX_TOP_LEFT);
	put_char(left, bottom, BOX_BOTTOM_LEFT);
	put_char(right, bottom, BOX_BOTTOM_RIGHT);
	put_char(right, top, BOX_TOP_RIGHT);
}

static void horizontal_edges(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
	put_run(left + 1, top, BOX_HORIZONTAL, right - left - 1);
	put_run(left + 1, bottom, BOX_HORIZONTAL, right - left - 1);
}

static void sides(int16_t left, int16_t top, int16_t right, int16_t bottom, int blank)
{
	for (int16_t r = top + 1; r <= bottom - 1; r++) {
		put_char(left, r, BOX_VERTICAL);
		put_char(right, r, BOX_VERTICAL);
		if (blank)
			put_run(left + 1, r, ' ', right - left - 1);
	}
}

// The corner cells themselves are left as they were.
static void notched_corners(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
	put_at(left, top + 1, "\xc9\xbc");
	put_at(left + 1, top, "\xc9");
	put_at(right - 1, top, "\xbb");
	put_at(right - 1, top + 1, "\xc8\xbb");
	put_at(left, bottom - 1, "\xc8\xbb");
	put_at(left + 1, bottom, "\xc8");
	put_at(right - 1, bottom - 1, "\xc9\xbc");
	put_at(right - 1, bottom, "\xbc");
}

void draw_frame(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
	square_corners(left, top, right, bottom);
	horizontal_edges(left, top, right, bottom);
	sides(left, top, right, bottom, 0);
}

void draw_notched_frame(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
	horizontal_edges(left, top, right, bottom);
	sides(left, top, right, bottom, 0);
	notched_corners(left, top, right, bottom);
}

void draw_filled_frame(int16_t left, int16_t top, int16_t right, int16_t bottom,
		       int16_t background)
{
	textbackground(background);
	square_corners(left, top, right, bottom);
	horizontal_edges(left, top, right, bottom);
	sides(left, top, right, bottom, 1);
}

void draw_notched_filled_frame(int16_t left, int16_t top, int16_t right,
			       int16_t bottom, int16_t background)
{
	textbackground(background);
	horizontal_edges(left, top, right, bottom);
	sides(left, top, right, bottom, 1);
	notched_corners(left, top, right, bottom);
}

void fill_area(int16_t left, int16_t top, int16_t right, int16_t bottom,
	       int16_t background)
{
	textbackground(background);
	for (int16_t r = top; r <= bottom; r++)
		put_run(left, r, ' ', right - left + 1);
}

static void draw_style(int16_t left, int16_t top, int16_t right, int16_t bottom,
		       int16_t background, int16_t style)
{
	switch (style) {
	case WS_FRAME:
		draw_frame(left, top, right, bottom);
		break;
	case WS_FRAME_NOTCHED:
		draw_notched_frame(left, top, right, bottom);
		break;
	case WS_FRAME_FILLED:
		draw_filled_frame(left, top, right, bottom, background);
		break;
	case WS_FRAME_NOTCHED_FILLED:
		draw_notched_filled_frame(left, top, right, bottom, background);
		break;
	case WS_FILL:
		fill_area(left, top, right, bottom, background);
		break;
	}
}

// Grows a rectangle from the centre, the longer side by the ratio of the
// sides each step, then draws the window itself.  A rectangle without
// width or height has no ratio and is drawn at once.
void open_window(int16_t left, int16_t top, int16_t right, int16_t bottom,
		 int16_t background, int16_t style)
{
	int16_t w = right - left, h = bottom - top;
	if (w > 0 && h > 0) {
		int16_t cx = (left + right) / 2, cy = (top + bottom) / 2;
		int16_t l = cx - 1, r = cx + 1, t = cy - 1, b = cy + 1;
		int16_t hstep = w > h ? w / h : 1;
		int16_t vstep = h > w ? h / w : 1;
		for (;;) {
			l -= hstep;
			r += hstep;
			t -= vstep;
			b += vstep;
			delay(ZOOM_STEP_MS);
			if (l <= left || r >= right || t <= top || b >= bottom)
				break;
			draw_style(l, t, r, b, background, style);
		}
	}
	draw_style(left, top, right, bottom, background, style);
}
