// The argument prompt: one line of arguments for the chosen program.
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "config/config.h"
#include "launcher/fatal.h"
#include "menu/menu.h"

enum { LEFT = 25, TOP = 10, RIGHT = 68, BOTTOM = 14, SAVE_SIZE = 1000 };
enum { FIELD_BACKGROUND = 1, ARG_LIMIT = 39 };

static_assert(SAVE_SIZE >= rectangle_bytes(LEFT, TOP, RIGHT, BOTTOM),
	      "the save buffer holds the window");

void prompt_arguments(void)
{
	char *save = (char *)malloc(SAVE_SIZE);
	if (!save) {
		leave_menu();
		out_of_memory();
	}
	_setcursortype(_NOCURSOR);
	gettext(LEFT, TOP, RIGHT, BOTTOM, save);
	textcolor(window_fg);
	open_window(LEFT, TOP, RIGHT, BOTTOM, window_bg, WS_FRAME_FILLED);
	put_at(LEFT + 2, TOP + 1, "Enter arguments");

	textbackground(FIELD_BACKGROUND);
	put_at(LEFT + 2, TOP + 2, "                                        ");
	put_at(LEFT + 2, TOP + 2, "");
	input_line(2, ARG_LIMIT);
	strncpy(arg_text, line_buf, sizeof arg_text - 1);
	arg_text[sizeof arg_text - 1] = 0;
	textbackground(window_bg);

	puttext(LEFT, TOP, RIGHT, BOTTOM, save);
	free(save);
	_setcursortype(_NORMALCURSOR);
	args_given = 1;
}
