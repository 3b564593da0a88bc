#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "model.h"
#include "fixture.h"
#include "screen_helpers.h"
#include "console_model.h"
#include "libc.h"
#include "launcher/catalogue.h"
#include "launcher/launch.h"
#include "menu/menu.h"
#include "config/config.h"

namespace {

using host::cell_at;
using host::screen_text;
using test::all_cells;
using test::fill_screen;
using test::first_difference;
using test::repeat;

// Runs the menu on these keys until it waits for one more; returns the
// bottom frame line.
std::string run_until_wait(std::vector<int> keys)
{
	for (int k : keys)
		host::press_key(k);
	try {
		run_menu(cat_head);
	} catch (const host::no_key_left &) {
	}
	return screen_text(22, 20, 62);
}

struct Menu : ::testing::Test {
	void SetUp() override { test::reset(); }
	void TearDown() override { free_catalogue(); }

	static void catalogue_of(int programs, const std::vector<std::string> &others = {})
	{
		for (int i = 0; i < programs; i++) {
			char name[20];
			snprintf(name, sizeof name, "P%02d.%s", i, i % 3 == 0 ? "EXE" : i % 3 == 1 ? "COM" : "BAT");
			add_entry(name, 1000 + i, (12 << 9) | (8 << 5) | 17);
		}
		for (auto &o : others)
			add_entry(o.c_str(), 5, 0);
		end_search();
	}

	static void with_mouse()
	{
		host::dos.mouse_installed = true;
		mouse_present = mouse_reset();
	}

	static void run() { run_menu(cat_head); }
};

TEST_F(Menu, DrawsOnePageOfEntriesInTheirColours)
{
	add_entry("GO.EXE", 12345, (12 << 9) | (8 << 5) | 17);
	add_entry("A%dB.COM", 7, (20 << 9) | (1 << 5) | 1);
	add_entry("NOTES.TXT", 1, 0);
	add_entry("RUN.BAT", 1234567, 0);
	end_search();
	run_until_wait({});
	EXPECT_EQ(screen_text(1, 20, 62), "╔═══╣ Kelvo Program launcher for DOS ╠════╗");
	EXPECT_EQ(screen_text(2, 21, 61), "  A  A%dB.COM             7  01/01/00    ");
	EXPECT_EQ(screen_text(3, 23, 57), "B  GO.EXE           12345  17/08/92");
	EXPECT_EQ(screen_text(4, 23, 57), "C  RUN.BAT        1234567  00/00/80");
	EXPECT_EQ(screen_text(5, 21, 61), std::string(41, ' '));
	EXPECT_EQ(screen_text(22, 20, 62), "╚" + repeat("═", 41) + "╝");
	EXPECT_EQ(cell_at(23, 2).attr, 0x10 | com_color);
	EXPECT_EQ(cell_at(23, 3).attr, 0x10 | exe_color);
	EXPECT_EQ(cell_at(23, 4).attr, 0x10 | bat_color);
	EXPECT_EQ(cell_at(20, 1).attr, 0x17);
	EXPECT_EQ(cell_at(61, 21).attr, 0x17);
}

TEST_F(Menu, ClosingRestoresScreenCursorAndAttribute)
{
	catalogue_of(3);
	size_t catalogue_heap = host::dos.heap_used;
	fill_screen();
	test::screen_cells before = all_cells();
	gotoxy(5, 24);
	textattr(0x4e);
	_setcursortype(_SOLIDCURSOR);
	for (auto key : { "\x1b", " ", "b" }) {
		host::type_keys(key);
		run();
		EXPECT_EQ(first_difference(before), "") << key;
		EXPECT_EQ(wherex(), 5);
		EXPECT_EQ(wherey(), 24);
		EXPECT_EQ(host::screen.attr, 0x4e);
		EXPECT_EQ(host::screen.cursor_type, _NORMALCURSOR);
		EXPECT_EQ(host::dos.heap_used, catalogue_heap) << "the save buffer is given back";
	}
}

TEST_F(Menu, KeysChooseLeaveOrAreIgnored)
{
	struct {
		int programs;
		std::vector<int> keys;
		int selected;
		int args_given;
	} cases[] = {
		{ 3, { 27 }, -1, 0 },
		{ 3, { ' ' }, -1, 0 },
		{ 3, { 0, 79 }, -1, 0 },			/* End */
		{ 3, { 'D', 'k', 4, 'X', 'c' }, 2, 0 },	/* past the last line, then c */
		{ 3, { 'a' }, 0, 0 },
		{ 30, { 'T' }, 19, 0 },
		{ 30, { 0, 81, 'J' }, 29, 0 },			/* PgDn, then the last line */
		{ 30, { 0, 81, 'K', 0, 73, 'K' }, 10, 0 },	/* past the end, PgUp, K */
		{ 30, { 0, 73, 0, 73, 'B' }, 1, 0 },		/* PgUp on the first page */
		{ 30, { 0, 81, 0, 81, 'A' }, 20, 0 },		/* PgDn on the last page */
		{ 20, { 0, 81, 'A' }, 0, 0 },			/* one page: PgDn does nothing */
		{ 3, { 2, '\r' }, 1, 1 },			/* Ctrl+B, then the prompt */
		{ 20, { 13, 'x', 13 }, 12, 1 },		/* Enter chooses M */
		{ 20, { 8, 13 }, 7, 1 },			/* Backspace chooses H */
		{ 20, { 9, 13 }, 8, 1 },			/* Tab chooses I */
		{ 3, { 13, 27 }, -1, 0 },			/* no line M: ignored */
	};
	for (auto &c : cases) {
		test::reset();
		catalogue_of(c.programs, { "README.TXT", "AAA.DOC" });
		for (int k : c.keys)
			host::press_key(k);
		run();
		EXPECT_EQ(selected_index, c.selected) << c.programs << " programs, first key " << c.keys[0];
		EXPECT_EQ(args_given, c.args_given) << c.programs << " programs, first key " << c.keys[0];
		EXPECT_TRUE(host::screen.keys.empty()) << "every key read";
		free_catalogue();
	}
}

TEST_F(Menu, OtherKindsTakeNoLetter)
{
	catalogue_of(2, { "P00.TXT", "P01A.DOC" });	/* sort between P00.EXE and P01.COM */
	host::type_keys("B");
	run();
	EXPECT_STREQ(selected_name, "P01.COM");
	EXPECT_EQ(selected_kind, KIND_COM);
}

TEST_F(Menu, PagesShowHintAndNumber)
{
	struct {
		int programs;
		bool mouse;
		std::vector<int> keys;
		std::string bottom;
		std::string first_line;
	} cases[] = {
		{ 20, false, {}, "╚═════════════════════════════════════════╝", "A  P00.EXE" },
		{ 21, false, {}, "╚═╣        | Pagedown ╠══════╣ Page :  1 ╠╝", "A  P00.EXE" },
		{ 21, false, { 0, 81 }, "╚═╣ Pageup |          ╠══════╣ Page :  2 ╠╝", "A  P20.BAT" },
		{ 41, false, { 0, 81 }, "╚═╣ Pageup | Pagedown ╠══════╣ Page :  2 ╠╝", "A  P20.BAT" },
		{ 41, true, { 0, 81, 0, 81 }, "╚═╣ Pageup |          ╠═╣↑↓╠═╣ Page :  3 ╠╝", "A  P40.COM" },
		{ 201, false, { 0, 81, 0, 81, 0, 81, 0, 81, 0, 81, 0, 81, 0, 81, 0, 81, 0, 81, 0, 81 },
		  "╚═╣ Pageup |          ╠══════╣ Page : 11 ╠╝", "A  P99.EXE" },
	};
	for (auto &c : cases) {
		test::reset();
		catalogue_of(c.programs);
		if (c.mouse)
			with_mouse();
		EXPECT_EQ(run_until_wait(c.keys), c.bottom) << c.programs;
		EXPECT_EQ(screen_text(2, 23, 22 + c.first_line.size()), c.first_line);
		if (c.programs == 21 && !c.keys.empty()) {
			EXPECT_EQ(screen_text(3, 21, 61), std::string(41, ' '));
		}
		free_catalogue();
	}
}

TEST_F(Menu, CloseBoxAndArrowsOnlyWithAMouse)
{
	catalogue_of(25);
	run_until_wait({});
	EXPECT_EQ(screen_text(1, 20, 23), "╔═══");
	EXPECT_EQ(host::dos.mouse_calls, 0);
	free_catalogue();

	test::reset();
	catalogue_of(25);
	with_mouse();
	run_until_wait({});
	EXPECT_EQ(screen_text(1, 20, 23), "╔[■]");
	EXPECT_EQ(screen_text(22, 44, 47), "╣↑↓╠");
	EXPECT_GT(host::dos.mouse_shows, host::dos.mouse_hides) << "the pointer shows while the menu waits";
}

TEST_F(Menu, MousePointerHiddenAfterClosing)
{
	catalogue_of(25);
	with_mouse();
	host::type_keys("\x1b");
	run();
	EXPECT_EQ(host::dos.mouse_shows, host::dos.mouse_hides);
}

TEST_F(Menu, HeapExhaustedWhenOpening)
{
	catalogue_of(3);
	fill_screen();
	host::console_state before = host::screen;
	host::dos.heap_limit = host::dos.heap_used + 2499;
	EXPECT_THROW(run(), host::program_exit);
	EXPECT_EQ(host::dos.stdout_text, "\nError: Not enough memory for malloc\n");
	EXPECT_EQ(host::screen.cursor_type, before.cursor_type);
	for (int col = 1; col <= 80; col++)
		ASSERT_EQ(cell_at(col, 1), before.cells[0][col - 1]);
}

// Sizes of 2 GB and more arrive as negative 32-bit numbers.
TEST_F(Menu, SizesShowUnsigned)
{
	struct {
		const char *name;
		int32_t size;
		const char *row;
	} entries[] = {
		{ "A.EXE", 0, "A  A.EXE                0  00/00/80   " },
		{ "B.EXE", 2147483647, "B  B.EXE          2147483647  00/00/80" },
		{ "C.EXE", (int32_t)2147483648u, "C  C.EXE          2147483648  00/00/80" },
		{ "D.EXE", (int32_t)4294967295u, "D  D.EXE          4294967295  00/00/80" },
		{ "E.EXE", (int32_t)3000000000u, "E  E.EXE          3000000000  00/00/80" },
	};
	for (auto &e : entries)
		add_entry(e.name, e.size, 0);
	end_search();
	run_until_wait({});
	for (int i = 0; i < (int)std::size(entries); i++)
		EXPECT_EQ(screen_text(2 + i, 23, 60), entries[i].row) << entries[i].size;
}

TEST_F(Menu, ColoursComeFromTheBlock)
{
	window_bg = 4;
	window_fg = 14;
	exe_color = 15;
	catalogue_of(1);
	run_until_wait({});
	EXPECT_EQ(cell_at(20, 1).attr, 0x4e);
	EXPECT_EQ(cell_at(23, 2).attr, 0x4f);
	EXPECT_EQ(cell_at(40, 10).attr & 0xf0, 0x40);
}

struct Prompt : Menu {};

TEST_F(Prompt, ReadsArgumentsIntoItsField)
{
	catalogue_of(3);
	window_bg = 4;
	host::press_key(1);
	host::type_keys("one  two");
	try {
		run();
	} catch (const host::no_key_left &) {
	}
	EXPECT_EQ(screen_text(10, 25, 68), "╔" + repeat("═", 42) + "╗");
	EXPECT_EQ(screen_text(11, 26, 67), " Enter arguments                          ");
	EXPECT_EQ(screen_text(12, 27, 37), "one  two_  ");
	EXPECT_EQ(cell_at(27, 12).attr, 0x10 | window_fg);
	EXPECT_EQ(cell_at(66, 12).attr, 0x10 | window_fg);
	EXPECT_EQ(cell_at(26, 12).attr, 0x40 | window_fg);
	EXPECT_EQ(cell_at(67, 12).attr, 0x40 | window_fg);
	EXPECT_EQ(cell_at(25, 10).attr, 0x40 | window_fg);
}

TEST_F(Prompt, TakesThirtyNineCharactersAndRestoresTheMenu)
{
	catalogue_of(3);
	host::press_key(3);
	host::type_keys(std::string(41, 'x') + "\x1b\r");
	run();
	EXPECT_EQ(std::string(arg_text), std::string(39, 'x'));
	EXPECT_EQ(args_given, 1);
	EXPECT_EQ(host::bells(), 3);
	EXPECT_STREQ(selected_name, "P02.BAT");
}

TEST_F(Prompt, EmptyAnswerStillCounts)
{
	catalogue_of(3);
	host::press_key(1);
	host::type_keys("\r");
	run();
	EXPECT_STREQ(arg_text, "");
	EXPECT_EQ(args_given, 1);
}

// The menu closes before the message: the screen, the cursor and the
// attribute are as they were before the menu.
TEST_F(Prompt, HeapExhaustedWhenOpening)
{
	catalogue_of(3);
	with_mouse();
	fill_screen();
	host::screen.x = 7;
	host::screen.y = 23;
	host::screen.attr = 0x1e;
	host::console_state before = host::screen;
	host::dos.heap_limit = host::dos.heap_used + 2500 + 999;
	host::press_key(1);
	EXPECT_THROW(run(), host::program_exit);
	EXPECT_EQ(host::dos.stdout_text, "\nError: Not enough memory for malloc\n");
	EXPECT_EQ(host::screen.cursor_type, _NORMALCURSOR);
	EXPECT_EQ(host::screen.x, 7);
	EXPECT_EQ(host::screen.y, 23);
	EXPECT_EQ(host::screen.attr, 0x1e);
	EXPECT_EQ(host::dos.mouse_shows, host::dos.mouse_hides) << "the pointer is hidden";
	for (int row = 1; row <= 22; row++)
		for (int col = 20; col <= 62; col++)
			ASSERT_EQ(cell_at(col, row), before.cells[row - 1][col - 1]) << col << "," << row;
}

}
