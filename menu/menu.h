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

int get_event(void);
int mouse_reset(void);
void mouse_show(void);
void mouse_hide(void);
int mouse_left_press(void);
int mouse_right_press(void);

void run_menu(progentry *catalogue);
void show_page(int page, progentry *catalogue);
void prompt_arguments(void);
