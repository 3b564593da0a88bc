/*
 * Checks how get_event turns keys and mouse presses into one set of menu codes. Input is queued in
 * the machine model and then fetched one event at a time. Keys come first, then the left button,
 * then the right, and a press outside the known regions yields no code.
 */
#include <gtest/gtest.h>
#include <vector>
#include "model.h"
#include "fixture.h"
#include "console_model.h"
#include "libc.h"
#include "menu/menu.h"

namespace {

struct Events : ::testing::Test {
	void SetUp() override
	{
		test::reset();
		host::dos.mouse_installed = true;
		// get_event looks at the mouse only when mouse_present is set, so the driver must be
		// installed before this reset.
		mouse_present = mouse_reset();
	}
};

TEST_F(Events, KeysBecomeTheirCodes)
{
	struct {
		std::vector<int> keys;
		int code;
	} cases[] = {
		{ { 'a' }, 'a' }, { { 27 }, KEY_ESC }, { { 255 }, 255 }, { { 0, 73 }, KEY_PGUP },
		{ { 0, 79 }, KEY_END }, { { 0, 81 }, KEY_PGDN }, { { 0, 0 }, KEY_EXT_BASE },
		{ { 0, 59 }, KEY_EXT_BASE + 59 },
	};
	for (auto &c : cases) {
		for (int k : c.keys)
			host::press_key(k);
		EXPECT_EQ(get_event(), c.code);
	}
}

// What a lone press of a button at a cell gives; 0 when it is dropped.
int code_of_click(int button, int column, int row)
{
	// After a dropped press get_event keeps looking for input, and the model ends that by
	// throwing.
	host::click(button, column, row);
	try {
		return get_event();
	} catch (const host::no_key_left &) {
		return 0;
	}
}

TEST_F(Events, ClicksBecomeTheCodesOfTheirRegions)
{
	// In columns 23-57 rows 2 to 21 are entries: left gives a letter, right a number from 1. Row
	// 11 is thus J with the left button, and row 4 is 3 with the right. Row 22 holds the paging
	// regions.
	struct {
		int button, column, row, code;
	} cases[] = {
		{ host::LEFT, 22, 1, KEY_END }, { host::LEFT, 21, 1, 0 }, { host::LEFT, 23, 1, 0 },
		{ host::LEFT, 23, 2, 'A' }, { host::LEFT, 57, 21, 'T' }, { host::LEFT, 40, 11, 'J' },
		{ host::LEFT, 22, 2, 0 }, { host::LEFT, 58, 2, 0 }, { host::LEFT, 30, 23, 0 },
		{ host::LEFT, 22, 22, 0 }, { host::LEFT, 23, 22, KEY_PGUP }, { host::LEFT, 30, 22, KEY_PGUP },
		{ host::LEFT, 31, 22, 0 }, { host::LEFT, 32, 22, KEY_PGDN }, { host::LEFT, 44, 22, KEY_PGDN },
		{ host::LEFT, 45, 22, KEY_PGUP }, { host::LEFT, 46, 22, KEY_PGDN }, { host::LEFT, 47, 22, 0 },
		{ host::RIGHT, 23, 2, 1 }, { host::RIGHT, 30, 4, 3 }, { host::RIGHT, 57, 21, 20 },
		{ host::RIGHT, 22, 1, 0 }, { host::RIGHT, 30, 22, 0 }, { host::RIGHT, 58, 5, 0 },
	};
	for (auto &c : cases)
		EXPECT_EQ(code_of_click(c.button, c.column, c.row), c.code)
			<< (c.button ? "right" : "left") << " at " << c.column << "," << c.row;
}

TEST_F(Events, KeyBeforeMouseAndLeftBeforeRight)
{
	host::click(host::LEFT, 23, 5);
	host::click(host::RIGHT, 23, 6);
	host::press_key('z');
	EXPECT_EQ(get_event(), 'z');
	EXPECT_EQ(get_event(), 'D');
	EXPECT_EQ(get_event(), 5);

	host::click(host::LEFT, 5, 5);		/* dropped: the right press is seen in the same pass */
	host::click(host::RIGHT, 23, 7);
	EXPECT_EQ(get_event(), 6);
	EXPECT_EQ(host::dos.buttons[host::LEFT].presses, 0);
}

TEST_F(Events, SeveralClicksGiveOneCodeForTheLast)
{
	host::click(host::LEFT, 23, 2);
	host::click(host::LEFT, 23, 9);
	// The position is that of the last press, row 9, and reading it clears the count, so the first
	// click is not reported later.
	EXPECT_EQ(get_event(), 'H');
	EXPECT_THROW(get_event(), host::no_key_left);
}

TEST_F(Events, WithoutMouseNoDriverCall)
{
	test::reset();
	mouse_present = mouse_reset();
	EXPECT_EQ(mouse_present, 0);
	// Counted after mouse_reset, so that only calls made by get_event could change it.
	int calls = host::dos.mouse_calls;
	host::click(host::LEFT, 23, 2);
	host::press_key('q');
	EXPECT_EQ(get_event(), 'q');
	EXPECT_EQ(host::dos.mouse_calls, calls);
}

}
