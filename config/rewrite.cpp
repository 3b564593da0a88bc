// "/cfg": kelvo.exe is copied to kelvo.new with the new colours in its
// block, and the command interpreter copies that back over kelvo.exe.
// An incomplete kelvo.new is never copied back: any read or write error
// deletes it and ends the program with kelvo.exe untouched.  On a full
// disk DOS and the copy command can report success on a short file, so
// kelvo.new is read back before the copy and kelvo.exe after it, and
// kelvo.new is deleted only when kelvo.exe is whole; a kelvo.exe still
// the old one after the copy is an error too.
#include "libc.h"
#include "platform/services.h"
#include "config/config.h"
#include "launcher/texts.h"

// Length and a position-weighted sum of a file's bytes.
struct digest {
	int32_t length;
	uint32_t sum, weighted;
};

static FILE *exe_file;
static FILE *new_file;
static digest exe_read;		/* kelvo.exe as the copy loop read it */
static digest new_written;	/* what went into kelvo.new */

static void add_byte(digest *d, int c)
{
	d->length++;
	d->sum += (uint8_t)c;
	d->weighted += d->sum;
}

static int16_t same(const digest *a, const digest *b)
{
	return a->length == b->length && a->sum == b->sum && a->weighted == b->weighted;
}

// The digest of the file as it reads back now; 0 when it cannot be read.
static int16_t digest_of(const char *name, digest *d)
{
	*d = digest{};
	FILE *f = fopen(name, "rb");
	if (!f)
		return 0;
	for (int c; (c = fgetc(f)) != EOF;)	/* a byte is 0 to 255 */
		add_byte(d, c);
	int16_t ok = !ferror(f);
	fclose(f);
	return ok;
}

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

// Every failure of the rewrite ends so, with code 2.
[[noreturn]] static void fail(const char *message)
{
	print_text(message);
	exit(2);
}

// A failure before the copy: kelvo.new goes.
[[noreturn]] static void give_up(const char *message)
{
	print_text(message);
	print_text("," P_KELVO_EXE " is unchanged\n");
	if (new_file)
		fclose(new_file);
	fclose(exe_file);
	unlink("kelvo.new");
	exit(2);
}

// The next byte of kelvo.exe; the caller asks feof for the end.
static int read_byte(void)
{
	int c = fgetc(exe_file);
	if (ferror(exe_file))
		give_up(P_ERROR P_COULD_NOT "read" P_KELVO_EXE);
	if (!feof(exe_file))
		add_byte(&exe_read, c);
	return c;
}

static void write_byte(int c)
{
	if (fputc(c, new_file) == EOF)
		give_up(P_ERROR P_COULD_NOT "write" P_KELVO_NEW);
	add_byte(&new_written, c);
}

// A close can report success and leave the file short: only reading it
// back tells.
static void close_new_file(void)
{
	int bad = fclose(new_file);
	new_file = 0;
	digest back;
	if (bad || !digest_of("kelvo.new", &back) || !same(&back, &new_written))
		give_up(P_ERROR P_COULD_NOT "write" P_KELVO_NEW);
}

// With no free cluster some DOS versions (DOSBox's among them) report
// every write done and put the bytes in sectors of no file, the root
// directory's among them; reading the file back still shows them.  So
// nothing is written to such a disk.
static int16_t no_free_cluster(void)
{
	dfree d;
	getdfree(0, &d);
	return d.df_sclus != 0xffff && d.df_avail == 0;
}

static void open_files(void)
{
	exe_file = fopen("kelvo.exe", "rb");
	if (!exe_file)
		fail(P_ERROR P_COULD_NOT "find" P_KELVO_EXE P_IN_CURRENT P_DIRECTORY_LINE);
	new_file = fopen("kelvo.new", "wb");
	if (!new_file)
		fail(P_ERROR P_COULD_NOT "create" P_KELVO_NEW "\n");
	if (no_free_cluster())
		give_up(P_ERROR P_COULD_NOT "write" P_KELVO_NEW);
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

// kelvo.new is whole and kelvo.exe is not: put kelvo.new in its place,
// which needs no room on the disk.
[[noreturn]] static void rebuild_exe(void)
{
	unlink("kelvo.exe");
	if (!rename("kelvo.new", "kelvo.exe")) {
		digest now;
		if (digest_of("kelvo.exe", &now) && same(&now, &new_written))
			fail(P_ERROR P_COULD_NOT "copy" P_KELVO_NEW "," P_KELVO_EXE " was rebuilt from" P_KELVO_NEW "\n");
		rename("kelvo.exe", "kelvo.new");
	}
	fail(P_ERROR P_COULD_NOT "rebuild" P_KELVO_EXE "," P_KELVO_NEW
	     " holds the complete new program\n");
}

// The copy command says nothing reliable: what kelvo.exe holds now tells
// whether kelvo.new may go, and whether the colours were stored.  An
// interpreter that is missing, or a COPY that refuses a read-only
// kelvo.exe, leaves the old program whole.
static void settle_copy(void)
{
	digest now;
	if (!digest_of("kelvo.exe", &now) ||
	    !(same(&now, &new_written) || same(&now, &exe_read)))
		rebuild_exe();
	unlink("kelvo.new");
	if (!same(&now, &new_written))
		fail(P_ERROR P_COULD_NOT "copy" P_KELVO_NEW " over" P_KELVO_EXE
		     ", the colours were not stored\n");
}

// The copy command writes a fresh kelvo.exe before it lets the old one
// go, so a disk with no free cluster left gets kelvo.new renamed instead.
static void copy_back(void)
{
	if (no_free_cluster())
		rebuild_exe();
	system("copy kelvo.new kelvo.exe");
	settle_copy();
}

void rewrite_executable(void)
{
	exe_read = new_written = digest{};
	open_files();
	if (!copy_through_marker()) {
		print_text("\n" P_COULD_NOT "find config info in" P_KELVO_EXE "\n");
		close_new_file();
		fclose(exe_file);
		return;
	}
	colour_dialog();
	write_block();
	copy_rest();
	close_new_file();
	fclose(exe_file);
	copy_back();
}
