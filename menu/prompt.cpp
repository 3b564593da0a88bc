// The argument prompt: one line of arguments for the chosen program.
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "config/config.h"
#include "launcher/launcher.h"
#include "menu/menu.h"

enum { FIELD_BACKGROUND = 1, ARG_LIMIT = 39 };

void prompt_arguments(void)
{
	char *save = (char *)malloc(1000);
	if (!save) {
		leave_menu();
		out_of_memory();
	}
	_setcursortype(_NOCURSOR);
	gettext(25, 10, 68, 14, save);
	textcolor(window_fg);
	open_window(25, 10, 68, 14, window_bg, WS_FRAME_FILLED);
	put_at(27, 11, "Enter arguments");

	textbackground(FIELD_BACKGROUND);
	put_at(27, 12, "                                        ");
	put_at(27, 12, "");
	input_line(2, ARG_LIMIT);
	strncpy(arg_text, line_buf, sizeof arg_text - 1);
	arg_text[sizeof arg_text - 1] = 0;
	textbackground(window_bg);

	puttext(25, 10, 68, 14, save);
	free(save);
	_setcursortype(_NORMALCURSOR);
	args_given = 1;
}
