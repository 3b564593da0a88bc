// The command line: its globals, the argument's class, the banner and the
// usage text.
#include "libc.h"
#include "launcher/launcher.h"
#include "launcher/texts.h"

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

static constexpr char banner[] =
	"-> " P_KELVO P_VERSION_LINE " (" P_KELVO "/h for help)\n-> " P_NOTICE_LINE;

static constexpr char usage[] =
	"\n"
	P_INDENT P_KELVO P_VERSION_LINE "\n"
	P_INDENT P_NOTICE_LINE
	P_INDENT "Usage : " P_KELVO "[/options] or [Path/Filename]\n"
	P_INDENT P_START_APPLICATION P_BY_PRESSING "corresponding key (a to k)\n"
	P_INDENT P_START_APPLICATION "and pass arguments " P_BY_PRESSING "Ctrl + key\n"
	P_INDENT "Options can be:\n"
	P_INDENT "/h      : this help\n"
	P_INDENT "/cfg    : change kelvo config in" P_KELVO_EXE " in !current!" P_DIRECTORY_LINE
	"\n"
	P_INDENT "Examples:\n"
	P_INDENT P_KELVO "        " P_DISPLAYS_ALL "programs" P_IN_CURRENT P_DIRECTORY_LINE
	P_INDENT P_KELVO "c:\\dos\\ " P_DISPLAYS_ALL "programs in c:\\dos\\" P_DIRECTORY_LINE
	P_INDENT P_KELVO "*.bat   " P_DISPLAYS_ALL "batch files" P_IN_CURRENT P_DIRECTORY_LINE
	"\n";

static_assert(expanded_length(usage) <= LONGEST_TEXT && expanded_length(banner) <= LONGEST_TEXT,
	      "the texts fit print_text's buffer");

void print_banner(void)
{
	print_text(banner);
}

void print_usage(void)
{
	print_text(usage);
}
