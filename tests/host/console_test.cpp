/*
 * Checks the console model that the other screen tests rely on: attributes, cursor movement,
 * scrolling, saved rectangles and scripted keys. Each test starts from host::reset, acts through
 * the console calls and reads back the model's cells. Columns and rows count from 1, on a screen
 * of 80 by 25.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "model.h"
#include "console_model.h"
#include "screen_helpers.h"
#include "libc.h"
#include "platform/console.h"

namespace {

struct Console : ::testing::Test {
	void SetUp() override { host::reset(); }
};

TEST_F(Console, ColourCallsKeepTheirBits)
{
	// textcolor replaces bits 0-3 and 7, textbackground bits 4-6. So 9Eh with background 4 keeps
	// 8Eh and adds 40h, giving CEh.
	struct {
		int start;
		void (*set)(int16_t);
		int colour, attr;
	} cases[] = {
		{ 0x17, textcolor, 14, 0x1e },
		{ 0x17, textcolor, 0x8c, 0x9c },	/* blink kept from the colour */
		{ 0x9e, textcolor, 0x22, 0x12 },	/* only bits 0-3 and 7 */
		{ 0x9e, textbackground, 4, 0xce },
		{ 0x1e, textbackground, 8, 0x0e },	/* 8 shows as black */
		{ 0x1e, textbackground, -1, 0x7e },
		{ 0x1e, textattr, 0xf0, 0xf0 },
	};
	for (auto &c : cases) {
		textattr(c.start);
		c.set(c.colour);
		text_info ti;
		gettextinfo(&ti);
		EXPECT_EQ(ti.attribute, c.attr) << std::hex << c.start << " " << c.colour;
	}
}

// A backspace only moves the cursor and stops at column 1. Newline and tab are drawn as glyphs,
// and text past column 80 goes on in the next row: abc from column 79 leaves c in column 1.
TEST_F(Console, WritesLiterallyAndBacksUpWithoutErasing)
{
	struct {
		int x, y;
		const char *text;
		std::string row;
		int end_x, end_y;
	} cases[] = {
		{ 1, 3, "ab\bc", "ac   ", 3, 3 },
		{ 2, 3, "\b\b\bxy", "xy   ", 3, 3 },
		{ 1, 3, "%d\n\t", "%d◙○ ", 5, 3 },
		{ 79, 3, "abc", "c    ", 2, 4 },
	};
	for (auto &c : cases) {
		host::reset();
		gotoxy(c.x, c.y);
		cprintf("%s", c.text);
		EXPECT_EQ(host::screen_text(c.end_y, 1, 5), c.row) << c.text;
		EXPECT_EQ(wherex(), c.end_x) << c.text;
		EXPECT_EQ(wherey(), c.end_y) << c.text;
	}
}

TEST_F(Console, ScrollsPastTheLastRow)
{
	gotoxy(1, 1);
	cputs("top");
	gotoxy(1, 2);
	cputs("second");
	textattr(0x1f);
	gotoxy(80, 25);
	// The x fills the last cell and pushes the cursor past row 25, so the rows move up by one and
	// y lands in the new bottom row, whose blanks take the current attribute.
	cputs("xy");
	EXPECT_EQ(host::screen_text(1, 1, 6), "second");
	EXPECT_EQ(host::screen_text(24, 80, 80), "x");
	EXPECT_EQ(host::screen_text(25, 1, 2), "y ");
	EXPECT_EQ(host::cell_at(2, 25).attr, 0x1f);
	EXPECT_EQ(wherex(), 2);
	EXPECT_EQ(wherey(), 25);
}

TEST_F(Console, OffScreenPositionsAreIgnored)
{
	gotoxy(5, 6);
	for (auto xy : std::vector<std::pair<int, int>>{ { 0, 1 }, { 81, 1 }, { 1, 0 }, { 1, 26 } })
		gotoxy(xy.first, xy.second);
	EXPECT_EQ(wherex(), 5);
	EXPECT_EQ(wherey(), 6);
}

TEST_F(Console, SavedRectangleComesBackExactly)
{
	for (int y = 1; y <= 25; y++)
		for (int x = 1; x <= 80; x++)
			host::cell_at(x, y) = host::cell{ (uint8_t)(x + y), (uint8_t)(x * y) };
	test::screen_cells before = test::all_cells();
	// Columns 20 to 62 are 43 cells, times 22 rows, at two bytes each: the character, then its
	// attribute.
	std::vector<uint8_t> saved(2 * 43 * 22);
	ASSERT_TRUE(gettext(20, 1, 62, 22, saved.data()));
	EXPECT_EQ(saved[0], 21);
	EXPECT_EQ(saved[1], 20);
	EXPECT_EQ(saved[2 * 43], 22);	/* the second row starts after 43 cells */
	textattr(0x4f);
	for (int y = 1; y <= 22; y++) {
		gotoxy(20, y);
		cputs(std::string(43, 'x').c_str());
	}
	ASSERT_TRUE(puttext(20, 1, 62, 22, saved.data()));
	EXPECT_EQ(test::first_difference(before), "");
}

TEST_F(Console, RectanglesOffTheScreenAreRefused)
{
	std::vector<uint8_t> buf(4000);
	EXPECT_FALSE(gettext(0, 1, 10, 1, buf.data()));
	EXPECT_FALSE(gettext(1, 1, 81, 1, buf.data()));
	EXPECT_FALSE(puttext(1, 20, 10, 26, buf.data()));
	EXPECT_FALSE(puttext(10, 1, 9, 1, buf.data()));
}

TEST_F(Console, KeysComeFromTheScriptAndRunOutLoudly)
{
	host::type_keys("a");
	host::press_extended(0x49);
	EXPECT_TRUE(kbhit());
	EXPECT_EQ(getch(), 'a');
	EXPECT_EQ(getch(), 0);
	EXPECT_EQ(getch(), 0x49);
	EXPECT_FALSE(kbhit());
	// Running out of keys throws instead of waiting, so a test that reads too many fails rather
	// than hangs.
	EXPECT_THROW(getch(), host::no_key_left);
}

}
