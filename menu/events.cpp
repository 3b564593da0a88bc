// Keyboard and mouse presses, translated into one set of key codes.
#include "libc.h"
#include "platform/console.h"
#include "menu/menu.h"

// Row 22 holds the paging hint (22-42) and the arrows (44-47); the regions
// stay live whether or not they are drawn.
static int paging_code(int column)
{
	if (column == 45 || (column >= 23 && column <= 30))
		return KEY_PGUP;
	if (column == 46 || (column >= 32 && column <= 44))
		return KEY_PGDN;
	return 0;
}

static int on_entry_line(int column, int row)
{
	return row >= 2 && row <= 21 && column >= 23 && column <= 57;
}

static int left_press_code(int press)
{
	int row = press & 0xff;
	int column = press >> 8;
	if (row == 22)
		return paging_code(column);
	if (row == 1 && column == 22)
		return KEY_END;
	if (on_entry_line(column, row))
		return row + 63;
	return 0;
}

static int right_press_code(int press)
{
	int row = press & 0xff;
	int column = press >> 8;
	return on_entry_line(column, row) ? row - 1 : 0;
}

int get_event(void)
{
	for (;;) {
		if (kbhit()) {
			int c = getch();
			if (c)
				return c;
			return KEY_EXT_BASE + getch();
		}
		if (!mouse_present)
			continue;
		int p = mouse_left_press();
		int code = p ? left_press_code(p) : 0;
		if (code)
			return code;
		p = mouse_right_press();
		code = p ? right_press_code(p) : 0;
		if (code)
			return code;
	}
}
