// The selection menu: its window, keyboard and mouse events, the argument
// prompt.
#pragma once
#include <stdint.h>
#include "launcher/catalogue.h"
#include "screen/keys.h"

// An entry line: its letter, two blanks, the name in 14 columns, a blank,
// the size right-aligned in 7 (more when it needs them), two blanks, the
// date.
enum {
	ENTRY_NAME = 3, ENTRY_NAME_WIDTH = 14,
	ENTRY_SIZE = ENTRY_NAME + ENTRY_NAME_WIDTH + 1, ENTRY_SIZE_WIDTH = 7,
	ENTRY_DATE = ENTRY_SIZE + ENTRY_SIZE_WIDTH + 2, DATE_WIDTH = 8,
	ENTRY_WIDTH = ENTRY_DATE + DATE_WIDTH,
};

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
	LIST_END_COLUMN = LIST_COLUMN + ENTRY_WIDTH - 1,	/* the end of its date */
	HINT_ROW = MENU_BOTTOM,
	HINT_COLUMN = 22,				/* "\xb9 Pageup | Pagedown \xcc" */
	HINT_BAR_COLUMN = HINT_COLUMN + 9,		/* the "|" (menu.cpp checks) */
	ARROWS_COLUMN = 44,				/* "\xb9", the two arrows, "\xcc" */
	PAGE_NUMBER_COLUMN = 49,
};

// The argument prompt's window, over the menu's.
enum { PROMPT_LEFT = 25, PROMPT_TOP = 10, PROMPT_RIGHT = 68, PROMPT_BOTTOM = 14,
       PROMPT_SAVE_SIZE = 1000 };

// The screen buffers of the menu and the windows over it, which are open
// at once: what the search leaves free (far_keep_near), one term a window.
enum { MENU_WINDOWS_SIZE = MENU_SAVE_SIZE + PROMPT_SAVE_SIZE };

extern int16_t mouse_present;

// The date of a menu line, day/month/year in two digits each: date_text
// writes it into date_buf, over the one before.
extern char date_buf[30];
char *date_text(uint16_t date);

int16_t get_event(void);
int16_t mouse_reset(void);
void mouse_show(void);
void mouse_hide(void);
int16_t mouse_left_press(void);
int16_t mouse_right_press(void);

void run_menu(far_ref catalogue);
void leave_menu(void);
void prompt_arguments(void);
