/*
 * Checks that the named settings are views of the bytes in config_block, so a write through either
 * one shows in the other.
 */
#include <gtest/gtest.h>
#include <string.h>
#include "model.h"
#include "fixture.h"
#include "libc.h"
#include "config/config.h"

namespace {

TEST(ConfigBlock, SettingsAreTheBlocksOwnBytes)
{
	test::reset();
	const uint8_t defaults[10] = { 'I', 'N', 'F', 'O', 0,
				       DEFAULT_EXE_COLOR, DEFAULT_COM_COLOR, DEFAULT_BAT_COLOR,
				       DEFAULT_WINDOW_FG, DEFAULT_WINDOW_BG };
	uint8_t *block = (uint8_t *)&config_block;
	ASSERT_EQ(memcmp(block, defaults, sizeof defaults), 0);

	block[5] = 14;
	block[9] = 0xfc;
	window_fg = 15;
	EXPECT_EQ(exe_color, 14);
	EXPECT_EQ((int)window_bg, -4);	/* signed: widened with its sign */
	EXPECT_EQ(block[8], 15);
	// The block is global, so the defaults go back for whatever runs next.
	memcpy(block, defaults, sizeof defaults);
}

}
