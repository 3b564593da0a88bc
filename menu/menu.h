// The selection menu: its window, keyboard and mouse events, the argument
// prompt.
#pragma once
#include <stdint.h>
#include "launcher/catalogue.h"

enum {
	KEY_EXT_BASE = 300,
	KEY_PGUP = KEY_EXT_BASE + 73,
	KEY_END = KEY_EXT_BASE + 79,
	KEY_PGDN = KEY_EXT_BASE + 81,
};

extern int mouse_present;

// The argument prompt's answer: the typed text, and 1 once it was asked.
extern char arg_text[50];
extern int16_t args_given;

int get_event(void);
int mouse_reset(void);
void mouse_show(void);
void mouse_hide(void);
int mouse_left_press(void);
int mouse_right_press(void);

// the cursor and attribute that the menu and the colour dialog put back
extern int saved_column, saved_row, saved_attr;

void run_menu(progentry *catalogue);
void leave_menu(void);
void show_page(int page, progentry *catalogue);
void prompt_arguments(void);
