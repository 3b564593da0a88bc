// Starting the chosen program: a COM or EXE program in the launcher's
// place, a batch file through the command interpreter, which runs in our
// place too and ends the launcher with code 0.  The choice is read once,
// here; what starts it gets it as its arguments.
#include "libc.h"
#include "launcher/launch.h"
#include "launcher/launcher.h"
#include "launcher/catalogue.h"

char arg_text[50];
int16_t args_given;

enum { PATH_SIZE = 128, VECTOR_SLOTS = 25 };

static void append_to_path(char *path, const char *s)
{
	size_t len = strlen(path);
	while (*s && len < PATH_SIZE - 1)
		path[len++] = *s++;
	path[len] = 0;
}

// The words of text as strtok(text, " ") gives them, cut in place, into
// vector from slot 1 on.  Slot 0 repeats the first word: the program
// start passes the words on only when slot 0 is set.  The last slot
// always stays null.
static void split_arguments(char *text, char **vector)
{
	char *p = text;
	int16_t slot = 1;
	for (;;) {
		while (*p == ' ')
			p++;
		if (!*p || slot == VECTOR_SLOTS - 1)
			break;
		vector[slot++] = p;
		while (*p && *p != ' ')
			p++;
		if (*p)
			*p++ = 0;
	}
	vector[slot] = 0;
	vector[0] = vector[1];
}

void launch_selected(void)
{
	static char launch_path[PATH_SIZE];
	static char *arg_vector[VECTOR_SLOTS];
	fnmerge(launch_path, pat_drive, pat_dir, "", "");
	append_to_path(launch_path, selected_name);

	if (selected_kind == KIND_BAT) {
		if (args_given == 1) {
			append_to_path(launch_path, " ");
			append_to_path(launch_path, arg_text);
		}
		exec_command(launch_path);
		return;
	}
	if (args_given == 1) {
		split_arguments(arg_text, arg_vector);
		execv(launch_path, arg_vector);
	} else {
		execl(launch_path, (char *)0);
	}
}
