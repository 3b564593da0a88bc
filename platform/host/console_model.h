// The model of the text console: 80x25 cells, the cursor, the current
// attribute and cursor shape, scripted keys, and logs of what the program
// did with them.  Tests set it up and read it back through host::screen.
#pragma once
#include <stdint.h>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/console.h"

namespace host {

enum { SCREEN_COLUMNS = 80, SCREEN_ROWS = 25 };

struct cell {
	uint8_t ch = ' ';
	uint8_t attr = 0x07;
	bool operator==(const cell &o) const { return ch == o.ch && attr == o.attr; }
};

struct console_state {
	cell cells[SCREEN_ROWS][SCREEN_COLUMNS];	/* [row - 1][column - 1] */
	int x = 1, y = 1;			/* cursor, from 1 */
	uint8_t attr = 0x07;			/* current attribute */
	uint8_t normal_attr = 0x07;		/* the attribute at start */
	int cursor_type = _NORMALCURSOR;	/* the last _setcursortype */
	uint8_t mode = C80;			/* the BIOS video mode */
	std::deque<int> keys;			/* what getch returns next */
	std::function<void()> on_getch;		/* called as getch starts to wait */
	std::function<void()> on_idle;		/* called as kbhit finds no key */
	int idle_polls = 0;			/* kbhit calls that found no key */
	std::vector<unsigned> delays;		/* every delay() in order */
	int writes = 0;				/* cputs, cprintf, puttext and puttext_rows calls */
};

extern console_state screen;

// What getch raises when the script has no key left, instead of waiting.
struct no_key_left : std::logic_error {
	no_key_left() : std::logic_error("getch() with no scripted key left") {}
};

// A blank screen in light grey on black, cursor at (1, 1), no keys.
void reset_console();

cell &cell_at(int column, int row);

// The row's cells from left to right as UTF-8, code page 437 glyphs.
std::string screen_text(int row, int left = 1, int right = SCREEN_COLUMNS);

// Keys for getch: each character of text as a plain key; an extended key
// as 0 and its scan code.
void type_keys(const std::string &text);
void press_key(int code);
void press_extended(int scan);

// Character 7 written to standard output so far.
int bells();

}
