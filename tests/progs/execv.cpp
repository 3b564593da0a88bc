// XV FILE: the platform's execv without the launcher around it, so that
// a start can be given a path and a tail as long as execv takes, past
// what the menu and the argument prompt can give.  FILE holds two lines a
// start: the program's path, then the words of its tail, one space
// between two.  Each time execv returns, it says so on standard output,
// with the variable KTEST to show that the environment is still there,
// and goes on with the next start; it ends with code 0.
#include "libc.h"

enum { WORDS_MAX = 64 };

static char text[1000];
static char *argv_out[WORDS_MAX + 2];

// Cuts the text at the end of its line; returns the next line.
static char *cut_line(char *at)
{
	while (*at && *at != '\r' && *at != '\n')
		at++;
	if (*at == '\r')
		*at++ = 0;
	if (*at == '\n')
		*at++ = 0;
	return at;
}

int main(int argc, char **argv)
{
	FILE *f = argc == 2 ? fopen(argv[1], "rb") : 0;
	if (!f) {
		printf("usage: xv FILE\n");
		return 3;
	}
	size_t n = 0;
	for (int c; n < sizeof text - 1 && (c = fgetc(f)) != EOF;)
		text[n++] = c;
	fclose(f);
	text[n] = 0;
	for (char *path = text; *path;) {
		char *words = cut_line(path);
		char *next = cut_line(words);
		int i = 0;
		argv_out[i++] = path;
		for (char *w = strtok(words, " "); w && i <= WORDS_MAX; w = strtok(0, " "))
			argv_out[i++] = w;
		argv_out[i] = 0;
		execv(path, argv_out);
		const char *ktest = getenv("KTEST");
		printf("returned KTEST=%s\n", ktest ? ktest : "");
		path = next;
	}
	return 0;
}
