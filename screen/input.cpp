// The one-line input field with its cursor character, Backspace and bell.
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "screen/keys.h"

enum { MAX_INPUT = 80 };

char line_buf[MAX_INPUT + 1];	/* typed into directly: nothing reads it meanwhile */
static const char bell[] = "\a";

static char cursor_char(int16_t style)
{
	switch (style) {
	case FIELD_CURSOR_TWO:
		return '2';
	case FIELD_CURSOR_BLOCK:
		return '\xdb';
	default:
		return '_';
	}
}

char *input_line(int16_t style, int16_t max_length)
{
	text_info ti;
	gettextinfo(&ti);
	int16_t x0 = ti.curx, y0 = ti.cury, n = 0;
	char cc = cursor_char(style);
	// static, as addresses in place are shorter than ones off the stack
	static char echo[3], back[4] = { 0, ' ', '\b' };
	echo[0] = back[0] = cc;
	echo[1] = 0;

	put_at(x0, y0, echo);
	while (n < MAX_INPUT) {
		int16_t c = read_key();
		if (c == KEY_ENTER)
			break;
		if (c == KEY_BACKSPACE) {
			if (n > 0) {
				n--;
				put_at(x0 + n, y0, back);
			}
			continue;
		}
		if (n == max_length) {
			write_stdout(bell, 1);
			continue;
		}
		// an extended key (KEY_EXT_BASE and up) is no character: no
		// arrow key comes out as a letter
		if (c >= 32 && c <= 126) {
			echo[0] = (char)c;
			echo[1] = cc;
			put_at(x0 + n, y0, echo);
			line_buf[n++] = (char)c;
		}
	}
	put_at(x0 + n, y0, " ");
	line_buf[n] = 0;
	return line_buf;
}
