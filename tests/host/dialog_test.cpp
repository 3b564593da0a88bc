#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "model.h"
#include "console_model.h"
#include "libc.h"
#include "config/config.h"

namespace {

struct Dialog : ::testing::Test {
	void SetUp() override
	{
		host::reset();
		config_block = { { 'I', 'N', 'F', 'O' }, 0, 11, 10, 12, 7, 1 };
	}
};

// What typing text and Enter stores, for a text colour and for the background.
TEST_F(Dialog, AnswersAndTheirRanges)
{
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

TEST_F(Dialog, NoHeapForTheScreenSaveBuffer)
{
	host::dos.heap_limit = 2199;
	host::type_keys("1\r2\r3\r4\r5\r ");
	EXPECT_THROW({
		try {
			colour_dialog();
		} catch (const host::program_exit &e) {
			EXPECT_EQ(e.code, 1);
			throw;
		}
	}, host::program_exit);
	EXPECT_EQ(host::dos.stdout_text, "\nError: Not enough memory for malloc\n");
	EXPECT_EQ(exe_color, 11) << "settings untouched";
}

}
