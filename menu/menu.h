// The selection menu: its window, keyboard and mouse events, the argument
// prompt.
#pragma once
#include <stdint.h>
#include "launcher/catalogue.h"
#include "screen/keys.h"

// The menu window, and what sits on its frame and in it: the drawing and
// the click regions both go by these.
enum {
	MENU_LEFT = 20, MENU_TOP = 1, MENU_RIGHT = 62, MENU_BOTTOM = 22,
	MENU_SAVE_SIZE = 2500,
	TITLE_COLUMN = 24,
	CLOSE_BOX_COLUMN = MENU_LEFT,			/* the corner, then "[\xfe]" */
	CLOSE_BUTTON_COLUMN = CLOSE_BOX_COLUMN + 2,	/* the \xfe */
	LIST_ROW = MENU_TOP + 1,			/* the first entry's line */
	LIST_COLUMN = 23,				/* an entry's letter */
	LIST_END_COLUMN = LIST_COLUMN + 34,		/* the end of its date */
	HINT_ROW = MENU_BOTTOM,
	HINT_COLUMN = 22,				/* "\xb9 Pageup | Pagedown \xcc" */
	HINT_BAR_COLUMN = HINT_COLUMN + 9,		/* the "|" */
	ARROWS_COLUMN = 44,				/* "\xb9", the two arrows, "\xcc" */
	PAGE_NUMBER_COLUMN = 49,
};

// The argument prompt's window, over the menu's.
enum { PROMPT_LEFT = 25, PROMPT_TOP = 10, PROMPT_RIGHT = 68, PROMPT_BOTTOM = 14,
       PROMPT_SAVE_SIZE = 1000 };

extern int16_t mouse_present;

int16_t get_event(void);
int16_t mouse_reset(void);
void mouse_show(void);
void mouse_hide(void);
int16_t mouse_left_press(void);
int16_t mouse_right_press(void);

void run_menu(progentry *catalogue);
void leave_menu(void);
void show_page(int16_t page, progentry *catalogue);
void prompt_arguments(void);
