// VMODE: sets a video mode for the next program, fills the text screen
// with a pattern of characters and attributes, and places the cursor.
//   VMODE mode [/8] [column row]
// mode in decimal (7 monochrome, 3 colour, 1 40 columns, 4 or 19
// graphics); /8 loads the 8x8 font after it (43 rows on EGA, 50 on VGA);
// the cursor position counts from 1.
#include "libc.h"
#include "bios.h"
#include "testlib.h"

static void place_cursor(int column, int row)
{
	call_int(0x10, 0x0200, 0, 0, (row - 1) << 8 | (column - 1));
}

// The cell (c, r) gets a letter and an attribute that vary with both.
static void fill_screen(void)
{
	set_fs(BIOS_DATA);
	int columns = rdfs16(BIOS_COLUMNS);
	int rows = rdfs8(BIOS_LAST_ROW) + 1;
	if (rows < 25)
		rows = 25;
	for (int r = 1; r <= rows; r++)
		for (int c = 1; c <= columns; c++) {
			place_cursor(c, r);
			uint8_t attr = (r % 8) << 4 | (c % 15 + 1);
			call_int(0x10, 0x0900 | ('A' + (r + c) % 26), attr, 1, 0);
		}
}

int main(int argc, char **argv)
{
	if (argc < 2)
		return 1;
	call_int(0x10, atoi(argv[1]) & 0xff, 0, 0, 0);
	int i = 2;
	if (i < argc && !strcmp(argv[i], "/8")) {
		call_int(0x10, 0x1112, 0, 0, 0);
		i++;
	}
	fill_screen();
	place_cursor(1, 1);
	if (i + 1 < argc)
		place_cursor(atoi(argv[i]), atoi(argv[i + 1]));
	return 0;
}
