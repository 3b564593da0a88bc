// "/cfg": kelvo.exe is copied to kelvo.new with the new colours in its
// block, and the command interpreter copies that back over kelvo.exe.
// An incomplete kelvo.new is never copied back: any read or write error
// deletes it and ends the program with kelvo.exe untouched.
#include "libc.h"
#include "config/config.h"

static FILE *exe_file;
static FILE *new_file;

// What follows the marker: the terminator and the colours.
enum { BLOCK_TAIL = sizeof(config_block_layout) - sizeof config_block.marker };

// The marker search's next state: the count of marker characters matched
// so far, or MARKER_FOUND.  Character constants, not a copy of the text,
// keep the block's marker the only one in the image.
int16_t marker_step(int16_t state, int16_t byte)
{
	if (byte == 'I')
		return 1;
	if ((state == 1 && byte == 'N') || (state == 2 && byte == 'F'))
		return state + 1;
	if (state == 3 && byte == 'O')
		return MARKER_FOUND;
	return 0;
}

[[noreturn]] static void give_up(const char *what)
{
	printf("Error: Could not %s, kelvo.exe is unchanged\n", what);
	if (new_file)
		fclose(new_file);
	fclose(exe_file);
	new_file = exe_file = 0;
	unlink("kelvo.new");
	exit(2);
}

// The next byte of kelvo.exe; the caller asks feof for the end.
static int read_byte(void)
{
	int c = fgetc(exe_file);
	if (ferror(exe_file))
		give_up("read kelvo.exe");
	return c;
}

static void write_byte(int c)
{
	if (fputc(c, new_file) == EOF)
		give_up("write kelvo.new");
}

static void close_new_file(void)
{
	int bad = fclose(new_file);
	new_file = 0;
	if (bad)
		give_up("write kelvo.new");
}

static void open_files(void)
{
	exe_file = fopen("kelvo.exe", "rb");
	if (!exe_file) {
		printf("Error: Could not find kelvo.exe in current directory\n");
		exit(2);
	}
	new_file = fopen("kelvo.new", "wb");
	if (!new_file) {
		printf("Error: Could not create kelvo.new\n");
		exit(2);
	}
}

// Copies up to and including the first marker; 0 when the file has none.
static int copy_through_marker(void)
{
	int16_t state = 0;
	for (;;) {
		int c = read_byte();
		if (feof(exe_file))
			return 0;
		write_byte(c);
		state = marker_step(state, c);
		if (state == MARKER_FOUND)
			return 1;
	}
}

// The old block's bytes give way to those of the running program's block.
static void write_block(void)
{
	const uint8_t *tail = (const uint8_t *)&config_block + sizeof config_block.marker;
	for (int i = 0; i < BLOCK_TAIL; i++)
		read_byte();
	for (int i = 0; i < BLOCK_TAIL; i++)
		write_byte(tail[i]);
}

static void copy_rest(void)
{
	for (;;) {
		int c = read_byte();
		if (feof(exe_file))
			return;
		write_byte(c);
	}
}

void rewrite_executable(void)
{
	open_files();
	if (!copy_through_marker()) {
		printf("\nCould not find config info in kelvo.exe\n");
		close_new_file();
		fclose(exe_file);
		return;
	}
	colour_dialog();
	write_block();
	copy_rest();
	close_new_file();
	fclose(exe_file);
	system("copy kelvo.new kelvo.exe");
	unlink("kelvo.new");
}
