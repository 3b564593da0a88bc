// The command line: its globals, the argument's class, the usage text.
#include "libc.h"
#include "launcher/launcher.h"

char search_pattern[PATTERN_SIZE];
char pat_drive[MAXDRIVE];
char pat_dir[MAXDIR];
int16_t files_found;

static const char *const suffixes[] = { "", "\\*.*", "*.*", ".*" };

// 2: empty or a directory ending in a backslash; 1: "..", or a path
// ending in "\.."; 3: "*" alone; 0: anything else.
int16_t classify_argument(const char *text)
{
	size_t len = strlen(text);
	const char *end = text + len;
	if (len == 0 || end[-1] == '\\')
		return 2;
	if (len >= 2 && end[-1] == '.' && end[-2] == '.' && (len == 2 || end[-3] == '\\'))
		return 1;
	if (len == 1 && text[0] == '*')
		return 3;
	return 0;
}

void build_search_pattern(const char *arg)
{
	strncpy(search_pattern, arg, PATTERN_SIZE - 5);
	search_pattern[PATTERN_SIZE - 5] = 0;
	strcat(search_pattern, suffixes[classify_argument(search_pattern)]);
}

// fnsplit cuts a longer directory to fit pat_dir, and the launch would
// then start a program of another directory.  DOS keeps directories to
// 64 characters: only redundant parts such as .\ make a longer one.
int16_t directory_fits(const char *pattern)
{
	const char *p = pattern[0] && pattern[1] == ':' ? pattern + 2 : pattern;
	size_t dir_len = 0;
	for (size_t i = 0; p[i]; i++)
		if (p[i] == '\\' || p[i] == '/')
			dir_len = i + 1;
	return dir_len <= MAXDIR - 1;
}

// One write: the text needs no formatting, and printf would cut it to
// its buffer.
static const char usage[] =
	"\n   Kelvo " KELVO_VERSION " - " KELVO_DATE "\n"
	"   " KELVO_NOTICE "\n"
	"   Usage : Kelvo [/options] or [Path/Filename]\n"
	"   Start application by pressing corresponding key (a to k)\n"
	"   Start application and pass arguments by pressing Ctrl + key\n"
	"   Options can be:\n"
	"   /h      : this help\n"
	"   /cfg    : change kelvo config in kelvo.exe in !current! directory\n"
	"\n   Examples:\n"
	"   Kelvo         ;displays all programs in current directory\n"
	"   Kelvo c:\\dos\\ ;displays all programs in c:\\dos\\ directory\n"
	"   Kelvo *.bat   ;displays all batch files in current directory\n"
	"\n";

void print_usage(void)
{
	write_stdout(usage, sizeof usage - 1);
}
