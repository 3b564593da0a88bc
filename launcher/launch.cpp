// Starting the chosen program: a COM or EXE program in the launcher's
// place, a batch file through the command interpreter, which runs in our
// place too and ends the launcher with code 0.
#include "libc.h"
#include "launcher/launch.h"
#include "launcher/launcher.h"
#include "launcher/catalogue.h"

char arg_text[50];
int16_t args_given;
char launch_path[128];
char *arg_vector[25];

enum { LAST_SLOT = sizeof arg_vector / sizeof arg_vector[0] - 1 };

static void append_to_path(const char *s)
{
	size_t len = strlen(launch_path);
	while (*s && len < sizeof launch_path - 1)
		launch_path[len++] = *s++;
	launch_path[len] = 0;
}

// The words as strtok(arg_text, " ") gives them, cut in place, from slot
// 1 on.  Slot 0 repeats the first word: the program start passes the
// words on only when slot 0 is set.  The last slot always stays null.
void split_arguments(void)
{
	char *p = arg_text;
	int16_t slot = 1;
	for (;;) {
		while (*p == ' ')
			p++;
		if (!*p || slot == LAST_SLOT)
			break;
		arg_vector[slot++] = p;
		while (*p && *p != ' ')
			p++;
		if (*p)
			*p++ = 0;
	}
	arg_vector[slot] = 0;
	arg_vector[0] = arg_vector[1];
	if (slot == 1)
		args_given = 0;
}

void launch_selected(void)
{
	fnmerge(launch_path, pat_drive, pat_dir, "", "");
	append_to_path(selected_name);

	if (selected_kind == KIND_BAT) {
		if (args_given == 1) {
			append_to_path(" ");
			append_to_path(arg_text);
		}
		exec_command(launch_path);
		return;
	}
	if (args_given == 1) {
		split_arguments();
		execv(launch_path, arg_vector);
	} else {
		execl(launch_path, (char *)0);
	}
}
