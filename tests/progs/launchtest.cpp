// The program start on the real DOS without the menu: reads selections
// from the file its argument names and hands each to launch_selected, as
// main does after the menu.  Six lines a selection:
// drive, directory, name, kind, args_given, argument text (kept byte for
// byte).  Each time launch_selected returns, it says so on standard
// output, with the variable KTEST to show that the environment is still
// there, and goes on with the next selection.
#include "libc.h"
#include "launcher/launcher.h"
#include "launcher/catalogue.h"
#include "launcher/launch.h"

static char text[1000];

static int16_t read_file(const char *name)
{
	FILE *f = fopen(name, "rb");
	if (!f)
		return -1;
	size_t n = 0;
	for (int c; n < sizeof text - 1 && (c = fgetc(f)) != EOF;)
		text[n++] = c;
	text[n] = 0;
	fclose(f);
	return 0;
}

// The next line of the text, cut to size - 1 characters.
static char *next_line(char *at, char *out, size_t size)
{
	size_t n = 0;
	while (*at && *at != '\r' && *at != '\n') {
		if (n < size - 1)
			out[n++] = *at;
		at++;
	}
	out[n] = 0;
	if (*at == '\r')
		at++;
	if (*at == '\n')
		at++;
	return at;
}

int main(int argc, char **argv)
{
	char number[8];
	if (argc != 2 || read_file(argv[1])) {
		printf("usage: launchtest FILE\n");
		return 3;
	}
	for (char *at = text; *at;) {
		at = next_line(at, pat_drive, sizeof pat_drive);
		at = next_line(at, pat_dir, sizeof pat_dir);
		at = next_line(at, selected_name, sizeof selected_name);
		at = next_line(at, number, sizeof number);
		selected_kind = atoi(number);
		at = next_line(at, number, sizeof number);
		args_given = atoi(number);
		at = next_line(at, arg_text, sizeof arg_text);
		selected_index = 0;

		launch_selected();

		const char *ktest = getenv("KTEST");
		printf("returned KTEST=%s\n", ktest ? ktest : "");
	}
	return 0;
}
