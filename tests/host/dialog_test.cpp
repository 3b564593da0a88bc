/*
 * Drives the colour dialog with scripted keys and checks the stored settings, the picture on
 * screen and the clean-up. The dialog asks five questions, four for text colours and the last for
 * the window background, and then waits for one more key. A script therefore needs five answers,
 * each ended by Enter, and a final key. The drawing test takes its picture during that last wait,
 * because the dialog puts the old screen back before it returns.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "model.h"
#include "fixture.h"
#include "screen_helpers.h"
#include "console_model.h"
#include "libc.h"
#include "platform/console.h"
#include "config/config.h"

namespace {

using test::all_cells;
using test::fill_screen;
using test::first_difference;
using test::repeat;
using test::row_attrs;
using test::screen_cells;

struct Dialog : ::testing::Test {
	void SetUp() override { test::reset(); }
};

// What typing text and Enter stores, for a text colour and for the background.
TEST_F(Dialog, AnswersAndTheirRanges)
{
	// Two characters at most are kept, so 123 becomes 12. Text without a leading number counts as
	// 0. A text colour outside 0-14 becomes 0 and a background outside 0-8 becomes 6, which is why
	// 9 gives 9 and 6.
	struct {
		std::string typed;
		int text, background;
	} cases[] = {
		{ "", 0, 0 }, { "x", 0, 0 }, { "x5", 0, 0 }, { "0", 0, 0 },
		{ "7", 7, 7 }, { " 7", 7, 7 }, { "8", 8, 8 }, { "9", 9, 6 },
		{ "14", 14, 6 }, { "15", 0, 6 }, { "99", 0, 6 }, { "08", 8, 8 },
		{ "123", 12, 6 }, { "5x", 5, 5 }, { "\x1b" "3", 3, 3 },
		{ "-1", 0, 6 }, { "-9", 0, 6 }, { "-0", 0, 0 }, { "-", 0, 0 },
	};
	for (auto &c : cases) {
		SetUp();
		std::string keys;
		for (int i = 0; i < 5; i++)
			keys += c.typed + "\r";
		// The Esc answers the closing prompt; it does not cancel the settings.
		host::type_keys(keys + "\x1b");
		colour_dialog();
		EXPECT_TRUE(host::screen.keys.empty()) << "every key read";
		int8_t expected[5] = { (int8_t)c.text, (int8_t)c.text, (int8_t)c.text,
				       (int8_t)c.text, (int8_t)c.background };
		int8_t got[5] = { exe_color, com_color, bat_color, window_fg, window_bg };
		for (int i = 0; i < 5; i++)
			EXPECT_EQ(got[i], expected[i]) << '"' << c.typed << "\" setting " << i;
	}
}

TEST_F(Dialog, DrawsTheQuestionsWithSamplesAndPutsTheScreenBack)
{
	fill_screen();
	gotoxy(5, 20);
	textattr(0x4e);
	screen_cells before = all_cells();
	screen_cells shown;
	int cursor_shown = -1;
	host::screen.on_getch = [&] {
		// One key left means that the five answers are in and the closing prompt is waiting, so
		// the window is complete.
		if (host::screen.keys.size() == 1) {
			shown = all_cells();
			cursor_shown = host::screen.cursor_type;
		}
	};
	host::type_keys("11\r" "5\r" "99\r" "\r" "8\r" "x");
	colour_dialog();
	// The hook refers to locals of this test and must not outlive them.
	host::screen.on_getch = nullptr;

	// Compare first: the next line overwrites the model's screen with the saved picture, so that
	// the row helpers can read it.
	std::string changed = first_difference(before);
	std::copy(shown.begin(), shown.end(), &host::screen.cells[0][0]);
	EXPECT_EQ(cursor_shown, _NOCURSOR);
	EXPECT_EQ(host::screen_text(1, 20, 70),
		  "╔" + repeat("═", 11) + "╣   Kelvo configuration   ╠" + repeat("═", 11) + "╗");
	EXPECT_EQ(host::screen_text(2, 20, 70), "║" + std::string(49, ' ') + "║");
	EXPECT_EQ(host::screen_text(3, 22, 68), " " + std::string(45, 'A') + " ");
	EXPECT_EQ(host::screen_text(4, 22, 68),
		  " 0  1  2  3  4  5  6  7  8  9  10 11 12 13 14  ");
	for (int i = 0; i <= 14; i++)
		EXPECT_EQ(row_attrs(3, 23 + 3 * i, 25 + 3 * i), std::vector<int>(3, 0x10 + i)) << i;
	EXPECT_EQ(row_attrs(4, 21, 69), std::vector<int>(49, 0x17));

	// The echo keeps what was typed while the sample shows what was stored: 99 stays visible, but
	// its sample has colour 0. Background 8 is stored as 8, yet its sample is 07h because only
	// three bits reach the attribute.
	struct {
		int row;
		std::string text;
		int sample;	/* attribute of "test" */
	} rows[] = {
		{ 6, "Exe color (0-14) ? 11 (test) ", 0x1b },
		{ 7, "Com color (0-14) ? 5 (test) ", 0x15 },
		{ 8, "Bat color (0-14) ? 99 (test) ", 0x10 },
		{ 9, "Window foreground color (0-14) ?  (test) ", 0x10 },
		{ 10, "Window background color (0-8) ? 8 (test) ", 0x07 },
	};
	for (auto &r : rows) {
		int end = 23 + (int)r.text.size() - 1;
		EXPECT_EQ(host::screen_text(r.row, 22, end), " " + r.text);
		size_t test = r.text.find("(test)");
		std::vector<int> expected(r.text.size(), 0x17);
		for (int k = 1; k <= 4; k++)
			expected[test + k] = r.sample;
		EXPECT_EQ(row_attrs(r.row, 23, end), expected) << r.text;
	}
	EXPECT_EQ(host::screen_text(12, 20, 70),
		  "╚" + repeat("═", 18) + "╣ Any key ╠" + repeat("═", 20) + "╝");
	EXPECT_EQ(row_attrs(12, 20, 70), std::vector<int>(51, 0x17));

	EXPECT_EQ(changed, "") << "the screen under the window put back";
	EXPECT_EQ(wherex(), 5);
	EXPECT_EQ(wherey(), 20);
	EXPECT_EQ(host::screen.attr, 0x4e);
	EXPECT_EQ(host::screen.cursor_type, _NORMALCURSOR);
	EXPECT_EQ(host::dos.heap_used, 0u) << "the save buffer given back";
	EXPECT_EQ(exe_color, 11);
	EXPECT_EQ(window_bg, 8);
}

TEST_F(Dialog, NoHeapForTheScreenSaveBuffer)
{
	fill_screen();
	host::screen.cursor_type = _SOLIDCURSOR;
	screen_cells before = all_cells();
	host::dos.heap_limit = 2199;
	host::type_keys("1\r2\r3\r4\r5\r ");
	// The inner handler checks the exit code, then rethrows so that EXPECT_THROW still sees the
	// exception. The buffer must be obtained before the first change to the screen, or a failure
	// would leave a half-drawn window.
	EXPECT_THROW({
		try {
			colour_dialog();
		} catch (const host::program_exit &e) {
			EXPECT_EQ(e.code, 1);
			throw;
		}
	}, host::program_exit);
	EXPECT_EQ(host::dos.stdout_text, "\nError: Not enough memory for malloc\n");
	EXPECT_EQ(exe_color, DEFAULT_EXE_COLOR) << "settings untouched";
	EXPECT_EQ(first_difference(before), "") << "nothing drawn";
	EXPECT_EQ(host::screen.cursor_type, _SOLIDCURSOR) << "cursor not hidden";
}

}
