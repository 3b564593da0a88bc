// The argument prompt: one line of arguments for the chosen program.
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "config/config.h"
#include "launcher/fatal.h"
#include "launcher/launch.h"
#include "menu/menu.h"

enum {
	FIELD_BACKGROUND = 1, ARG_LIMIT = 39,
	FIELD_LEFT = PROMPT_LEFT + 2, FIELD_ROW = PROMPT_TOP + 2, FIELD_WIDTH = 40,
};

// strncpy pads a shorter line with NULs, and the last byte stays 0
static_assert(ARG_LIMIT < sizeof arg_text - 1, "the arguments end inside arg_text");
static_assert(PROMPT_SAVE_SIZE >=
		      rectangle_bytes(PROMPT_LEFT, PROMPT_TOP, PROMPT_RIGHT, PROMPT_BOTTOM),
	      "the save buffer holds the window");

void prompt_arguments(void)
{
	char *save = (char *)malloc(PROMPT_SAVE_SIZE);
	if (!save) {
		leave_menu();
		out_of_memory();
	}
	_setcursortype(_NOCURSOR);
	gettext(PROMPT_LEFT, PROMPT_TOP, PROMPT_RIGHT, PROMPT_BOTTOM, save);
	textcolor(window_fg);
	open_window(PROMPT_LEFT, PROMPT_TOP, PROMPT_RIGHT, PROMPT_BOTTOM, window_bg, WS_FRAME_FILLED);
	put_at(PROMPT_LEFT + 2, PROMPT_TOP + 1, "Enter arguments");

	// the field: 40 blanks on its own background, the cursor at its start
	fill_area(FIELD_LEFT, FIELD_ROW, FIELD_LEFT + FIELD_WIDTH - 1, FIELD_ROW, FIELD_BACKGROUND);
	gotoxy(FIELD_LEFT, FIELD_ROW);
	input_line(FIELD_CURSOR_UNDERSCORE, ARG_LIMIT);
	strncpy(arg_text, line_buf, sizeof arg_text - 1);
	// the field's background stays: the menu closes next and puts its
	// own attribute back

	puttext(PROMPT_LEFT, PROMPT_TOP, PROMPT_RIGHT, PROMPT_BOTTOM, save);
	free(save);
	_setcursortype(_NORMALCURSOR);
	args_given = 1;
}
