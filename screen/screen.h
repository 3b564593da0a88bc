// Positioned text, framed windows and the line input field.
#pragma once
#include <stdint.h>

enum {
	WS_FRAME = 0,
	WS_FRAME_NOTCHED = 1,
	WS_FRAME_FILLED = 2,
	WS_FRAME_NOTCHED_FILLED = 3,
	WS_FILL = 6,
};

// input_line's styles: the cursor character that stands behind the text.
enum {
	FIELD_CURSOR_TWO = 0,		/* "2" */
	FIELD_CURSOR_BLOCK = 1,		/* "\xdb" */
	FIELD_CURSOR_UNDERSCORE = 2,	/* "_" */
};

extern char line_buf[81];

// What gettext keeps of a rectangle: a character and an attribute a cell.
constexpr int rectangle_bytes(int left, int top, int right, int bottom)
{
	return 2 * (right - left + 1) * (bottom - top + 1);
}

void put_at(int16_t column, int16_t row, const char *text);
void open_window(int16_t left, int16_t top, int16_t right, int16_t bottom,
		 int16_t background, int16_t style);
void fill_area(int16_t left, int16_t top, int16_t right, int16_t bottom,
	       int16_t background);
void draw_frame(int16_t left, int16_t top, int16_t right, int16_t bottom);
void draw_filled_frame(int16_t left, int16_t top, int16_t right, int16_t bottom,
		       int16_t background);
void draw_notched_filled_frame(int16_t left, int16_t top, int16_t right,
			       int16_t bottom, int16_t background);
char *input_line(int16_t style, int16_t max_length);
