/*
 * Checks text placement, frames, fills and the opening zoom by drawing on the model's screen and
 * then reading back its cells, attributes, cursor, write count and recorded delays. Most tests
 * fill the screen with dots first, so that an untouched cell can be told from a drawn blank. The
 * model's state is shared and adds up, so it is reset before each test and again between cases
 * that must not see each other's output.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "model.h"
#include "fixture.h"
#include "screen_helpers.h"
#include "console_model.h"
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"

namespace {

using test::attr_set;
using test::fill_screen;
using test::first_difference;
using test::picture;

struct Window : ::testing::Test {
	// Runs once for each test, not for each case in a table, which is why the loops below call
	// reset themselves.
	void SetUp() override { test::reset(); }
};

TEST_F(Window, PutAtCentresOnColumnZero)
{
	struct {
		int column;
		std::string text;
		// For column 0 the start is 40 less half the length, rounded down: 11 characters give 40 -
		// 5 = 35. Eighty would give 0, but column 1 is expected, and the cursor then wraps to the
		// next row.
		int start, end_x, end_y;
	} cases[] = {
		{ 0, "0123456789", 35, 45, 5 },
		{ 0, "0123456789A", 35, 46, 5 },
		{ 0, "", 40, 40, 5 },
		{ 0, "x", 40, 41, 5 },
		{ 0, std::string(80, 'w'), 1, 1, 6 },
		{ 7, "abc", 7, 10, 5 },
	};
	for (auto &c : cases) {
		test::reset();
		put_at(c.column, 5, c.text.c_str());
		std::string row = host::screen_text(5);
		EXPECT_EQ(row.substr(c.start - 1, c.text.size()), c.text) << c.text;
		// Nothing may be drawn to the left of the text either, and an empty string must leave the
		// row blank.
		EXPECT_EQ(row.find_first_not_of(' '), c.text.empty() ? std::string::npos : c.start - 1u);
		EXPECT_EQ(wherex(), c.end_x) << c.text;
		EXPECT_EQ(wherey(), c.end_y) << c.text;
	}
}

TEST_F(Window, PutAtTakesNoFormatDirectives)
{
	textattr(0x1e);
	put_at(3, 2, "%s%d 50%\b!");
	// The backspace moves the cursor back onto the second percent sign of "50%", so the
	// exclamation mark replaces it. Eight columns stay in use from column 3, which puts the cursor
	// at 11.
	EXPECT_EQ(host::screen_text(2, 3, 13), "%s%d 50!   ");
	EXPECT_EQ(host::cell_at(3, 2).attr, 0x1e);
	EXPECT_EQ(wherex(), 11);
}

TEST_F(Window, FramePictures)
{
	struct {
		int16_t style;
		std::vector<std::string> rows;
	} cases[] = {
		{ WS_FRAME, {
			"╔══════╗",
			"║......║",
			"║......║",
			"║......║",
			"╚══════╝" } },
		{ WS_FRAME_NOTCHED, {
			".╔════╗.",
			"╔╝....╚╗",
			"║......║",
			"╚╗....╔╝",
			".╚════╝." } },
		{ WS_FRAME_FILLED, {
			"╔══════╗",
			"║      ║",
			"║      ║",
			"║      ║",
			"╚══════╝" } },
		{ WS_FRAME_NOTCHED_FILLED, {
			".╔════╗.",
			"╔╝    ╚╗",
			"║      ║",
			"╚╗    ╔╝",
			".╚════╝." } },
		{ WS_FILL, {
			"        ",
			"        ",
			"        ",
			"        ",
			"        " } },
	};
	for (auto &c : cases) {
		test::reset();
		fill_screen('.');
		open_window(1, 1, 8, 5, 3, c.style);
		EXPECT_EQ(picture(1, 1, 8, 5), c.rows) << "style " << c.style;
		// The column to the right and the row below must keep their dots, so a frame one cell too
		// large fails here.
		EXPECT_EQ(picture(9, 1, 9, 6), std::vector<std::string>(6, ".")) << c.style;
		EXPECT_EQ(host::screen_text(6, 1, 8), "........") << c.style;
	}
}

TEST_F(Window, FilledStylesSetTheBackgroundAndLeaveItSet)
{
	struct {
		int16_t style;
		// A background of 0x0c replaces the whole high half of 0x9e, the blink bit included, and
		// keeps the low half: 0xce. Style 4 draws nothing, so its cells keep 0x07 and the current
		// attribute stays 0x9e.
		uint8_t frame_attr, attr_after;
	} cases[] = {
		{ WS_FRAME, 0x9e, 0x9e },
		{ WS_FRAME_NOTCHED, 0x9e, 0x9e },
		{ WS_FRAME_FILLED, 0xce, 0xce },
		{ WS_FRAME_NOTCHED_FILLED, 0xce, 0xce },
		{ WS_FILL, 0xce, 0xce },
		{ 4, 0x07, 0x9e },
	};
	for (auto &c : cases) {
		test::reset();
		textattr(0x9e);
		open_window(10, 5, 30, 9, 0x0c, c.style);
		// These two cells lie on the top and left edges away from the corner, which the notched
		// styles leave undrawn.
		EXPECT_EQ(host::cell_at(11, 5).attr, c.frame_attr) << c.style;
		EXPECT_EQ(host::cell_at(10, 7).attr, c.frame_attr) << c.style;
		text_info ti;
		gettextinfo(&ti);
		EXPECT_EQ(ti.attribute, c.attr_after) << c.style;
	}
	test::reset();
	textattr(0x0a);
	fill_area(2, 2, 5, 3, 1);
	EXPECT_EQ(attr_set(2, 2, 5, 3), std::set<uint8_t>{ 0x1a });
	EXPECT_EQ(attr_set(1, 1, 6, 1), std::set<uint8_t>{ 0x07 });
	EXPECT_TRUE(host::screen.delays.empty());
}

// At two columns wide the corners touch, so a horizontal run has length zero and must not spill
// into the dots on either side.
TEST_F(Window, NarrowFrameHasNoEdgeRuns)
{
	fill_screen('.');
	draw_frame(4, 2, 5, 5);
	EXPECT_EQ(picture(3, 2, 6, 5), (std::vector<std::string>{
		".╔╗.", ".║║.", ".║║.", ".╚╝." }));
	draw_filled_frame(10, 2, 11, 3, 1);
	EXPECT_EQ(picture(9, 2, 12, 3), (std::vector<std::string>{ ".╔╗.", ".╚╝." }));
}

// Style 0 leaves every step visible: each drawing's top-left and
// bottom-right corner is on the screen, inside the final frame.
TEST_F(Window, ZoomSteps)
{
	struct rect {
		int l, t, r, b;
	};
	struct {
		rect window;
		// The steps grow outwards to the window, which is not listed itself. In the first case
		// each one adds two columns at either side and one row at top and bottom, from 38,9 to
		// 24,2.
		std::vector<rect> steps;
	} cases[] = {
		{ { 20, 1, 62, 22 }, { { 38, 9, 44, 13 }, { 36, 8, 46, 14 }, { 34, 7, 48, 15 },
				      { 32, 6, 50, 16 }, { 30, 5, 52, 17 }, { 28, 4, 54, 18 },
				      { 26, 3, 56, 19 }, { 24, 2, 58, 20 } } },
		{ { 25, 10, 68, 14 }, {} },
		{ { 20, 1, 70, 12 }, { { 40, 4, 50, 8 }, { 36, 3, 54, 9 }, { 32, 2, 58, 10 } } },
		{ { 5, 1, 15, 25 }, { { 8, 10, 12, 16 }, { 7, 8, 13, 18 }, { 6, 6, 14, 20 } } },
		{ { 1, 1, 10, 11 }, { { 3, 4, 7, 8 }, { 2, 3, 8, 9 } } },	/* the left edge ends it */
		{ { 1, 1, 3, 3 }, {} },
	};
	for (auto &c : cases) {
		test::reset();
		auto &w = c.window;
		open_window(w.l, w.t, w.r, w.b, 1, WS_FRAME);
		std::vector<rect> all = c.steps;
		all.push_back(w);
		size_t corners = 0;
		// Counting top-left corners over the whole screen catches a step that is not in the list,
		// which checking only the listed rectangles would miss.
		for (int y = 1; y <= 25; y++)
			for (int x = 1; x <= 80; x++)
				corners += host::cell_at(x, y).ch == 0xc9;
		EXPECT_EQ(corners, all.size()) << w.l << "," << w.t;
		for (auto &s : all) {
			EXPECT_EQ(host::screen_text(s.t, s.l, s.l), "╔") << s.l << "," << s.t;
			EXPECT_EQ(host::screen_text(s.b, s.r, s.r), "╝") << s.r << "," << s.b;
		}
		// One delay of 2 is expected for each step and one more for the window, so a window
		// without steps still waits once.
		EXPECT_EQ(host::screen.delays, std::vector<unsigned>(c.steps.size() + 1, 2))
			<< w.l << "," << w.t;
	}
}

TEST_F(Window, FilledZoomLeavesOnlyTheWindow)
{
	for (int16_t style : { WS_FRAME_FILLED, WS_FRAME_NOTCHED_FILLED, WS_FILL }) {
		test::reset();
		textattr(0x07);
		fill_screen('.');
		switch (style) {
		case WS_FRAME_FILLED:
			draw_filled_frame(20, 1, 62, 22, 1);
			break;
		case WS_FRAME_NOTCHED_FILLED:
			draw_notched_filled_frame(20, 1, 62, 22, 1);
			break;
		default:
			fill_area(20, 1, 62, 22, 1);
		}
		// The expected screen comes from drawing the window directly, with no zoom. Any trace of a
		// smaller step left by open_window then shows up as a difference.
		test::screen_cells once = test::all_cells();
		test::reset();
		fill_screen('.');
		open_window(20, 1, 62, 22, 1, style);
		EXPECT_EQ(first_difference(once), "") << "style " << style;
		// The zoom table has eight steps for this same rectangle, and the window itself makes
		// nine.
		EXPECT_EQ(host::screen.delays.size(), 9u);
	}
}

TEST_F(Window, StylesWithoutDrawingStillWait)
{
	for (int16_t style : { 4, 5, 7, -1 }) {
		test::reset();
		textattr(0x1e);
		open_window(20, 1, 62, 22, 4, style);
		EXPECT_EQ(host::screen.writes, 0) << style;
		EXPECT_EQ(host::screen.delays.size(), 9u) << style;
		// The background 4 passed in must not reach the current attribute when the style draws
		// nothing.
		EXPECT_EQ(host::screen.attr, 0x1e) << style;
	}
}

// Windows too small for their corners' notches still draw inside their
// rectangle only.
TEST_F(Window, TinyWindowsStayInTheirRectangle)
{
	for (int16_t style : { WS_FRAME, WS_FRAME_NOTCHED, WS_FRAME_FILLED,
			       WS_FRAME_NOTCHED_FILLED, WS_FILL })
		for (int width = 1; width <= 4; width++)
			for (int height = 1; height <= 4; height++) {
				test::reset();
				fill_screen('.');
				test::screen_cells before = test::all_cells();
				// The right and bottom edges are inclusive, hence the - 1: width 1 and height 1
				// give the single cell 30,10.
				open_window(30, 10, 30 + width - 1, 10 + height - 1, 1, style);
				test::screen_cells after = test::all_cells();
				for (int y = 1; y <= 25; y++)
					for (int x = 1; x <= 80; x++) {
						// This must match the row order of all_cells: column 30 of row 10 is 9 *
						// 80 + 29 = 749.
						size_t i = (y - 1) * 80 + (x - 1);
						if (x >= 30 && x < 30 + width && y >= 10 && y < 10 + height)
							continue;
						ASSERT_TRUE(after[i] == before[i])
							<< style << " " << width << "x" << height << " at "
							<< x << "," << y;
					}
			}
}

TEST_F(Window, FlatRectangleIsDrawnWithoutZoom)
{
	open_window(10, 5, 20, 5, 1, WS_FILL);
	open_window(10, 5, 10, 9, 1, WS_FILL);
	// Being one row or one column thick skips the final wait as well, unlike a larger window that
	// has no steps.
	EXPECT_TRUE(host::screen.delays.empty());
	EXPECT_EQ(attr_set(10, 5, 20, 5), std::set<uint8_t>{ 0x17 });
	EXPECT_EQ(attr_set(10, 6, 10, 9), std::set<uint8_t>{ 0x17 });
	EXPECT_EQ(attr_set(11, 6, 11, 9), std::set<uint8_t>{ 0x07 });
}

// The count starts at zero from SetUp's reset, so this single call accounts for all of it. Drawing
// the side rows one by one would raise it.
TEST_F(Window, EachShapeOfRowIsOneWrite)
{
	draw_filled_frame(20, 1, 62, 22, 1);
	// the top, the 20 rows of two sides and a blank run, the bottom
	EXPECT_EQ(host::screen.writes, 3);
}

}
