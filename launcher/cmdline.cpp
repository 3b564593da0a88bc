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

// The banner and the usage text keep the phrases they repeat once: a
// character below PHRASE_END in them stands for the phrase at
// phrase_at[n] in phrases, and no other character of theirs lies below it
// (a line feed is 10).
#define NAME "\1"
#define NOTICE_LINE "\2"
#define INDENT "\3"
#define KELVO "\4"
#define DISPLAYS_ALL "\5"
#define DIRECTORY_LINE "\6"
#define START_APPLICATION "\7"
#define BY_PRESSING "\10"
enum { PHRASE_END = 9 };

static constexpr char phrases[] =
	KELVO_VERSION " - " KELVO_DATE "\0" KELVO_NOTICE "\n\0   \0Kelvo \0;displays all \0"
	" directory\n\0Start application \0by pressing ";

// Where phrase n begins: past the n - 1 NULs before it.
static constexpr uint8_t phrase_offset(int16_t n)
{
	uint8_t at = 0;
	for (; n > 1; at++)
		n -= !phrases[at];
	return at;
}

static const uint8_t phrase_at[PHRASE_END] = {
	0, phrase_offset(1), phrase_offset(2), phrase_offset(3), phrase_offset(4),
	phrase_offset(5), phrase_offset(6), phrase_offset(7), phrase_offset(8),
};
static_assert(sizeof phrases <= 255 && phrase_offset(PHRASE_END) == sizeof phrases,
	      "the phrases are PHRASE_END - 1, each found by a byte");

static constexpr char banner[] =
	"-> " KELVO NAME " (" KELVO "/h for help)\n-> " NOTICE_LINE;

static constexpr char usage[] =
	"\n"
	INDENT KELVO NAME "\n"
	INDENT NOTICE_LINE
	INDENT "Usage : " KELVO "[/options] or [Path/Filename]\n"
	INDENT START_APPLICATION BY_PRESSING "corresponding key (a to k)\n"
	INDENT START_APPLICATION "and pass arguments " BY_PRESSING "Ctrl + key\n"
	INDENT "Options can be:\n"
	INDENT "/h      : this help\n"
	INDENT "/cfg    : change kelvo config in kelvo.exe in !current!" DIRECTORY_LINE
	"\n"
	INDENT "Examples:\n"
	INDENT KELVO "        " DISPLAYS_ALL "programs in current" DIRECTORY_LINE
	INDENT KELVO "c:\\dos\\ " DISPLAYS_ALL "programs in c:\\dos\\" DIRECTORY_LINE
	INDENT KELVO "*.bat   " DISPLAYS_ALL "batch files in current" DIRECTORY_LINE
	"\n";

// The length of a text with its phrases written out.
static constexpr size_t expanded_length(const char *text)
{
	size_t n = 0;
	for (; *text; text++) {
		uint8_t c = *text;
		if (c >= PHRASE_END)
			n++;
		else
			for (const char *p = phrases + phrase_offset(c); *p; p++)
				n++;
	}
	return n;
}

// The texts written out, each in one write: they need no formatting, and
// printf would cut them to its buffer.
static char text_out[expanded_length(usage)];
static_assert(expanded_length(banner) <= sizeof text_out, "the banner fits as the usage text does");

static void print_text(const char *text)
{
	char *out = text_out;
	for (uint8_t c; (c = *text++);) {
		if (c >= PHRASE_END) {
			*out++ = c;
			continue;
		}
		for (const char *phrase = phrases + phrase_at[c]; *phrase;)
			*out++ = *phrase++;
	}
	write_stdout(text_out, out - text_out);
}

void print_banner(void)
{
	print_text(banner);
}

void print_usage(void)
{
	print_text(usage);
}
