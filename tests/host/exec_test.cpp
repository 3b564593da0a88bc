#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "libc.h"
#include "platform/exec.h"

namespace {

TEST(CommandTail, WordsFromSlotOneEachAfterASpace)
{
	std::string a125(125, 'x'), a126(126, 'x'), a62(62, 'y'), a63(63, 'y');
	struct {
		std::vector<const char *> argv;		/* a null is added */
		int16_t len;
		std::string tail;
	} cases[] = {
		{ {}, 0, "" },
		{ { "p" }, 0, "" },
		{ { "p", "a", "b" }, 4, " a b" },
		{ { "p", "a\tb", "c" }, 6, " a\tb c" },
		{ { "p", "a", "", "b" }, 2, " a" },
		{ { nullptr, "a", "b" }, 0, "" },
		{ { "p", a125.c_str() }, 126, " " + a125 },
		{ { "p", a62.c_str(), a62.c_str() }, 126, " " + a62 + " " + a62 },
		{ { "p", a126.c_str() }, -1, "" },
		{ { "p", a62.c_str(), a63.c_str() }, -1, "" },
	};
	for (auto &c : cases) {
		std::vector<char *> argv;
		for (auto w : c.argv)
			argv.push_back((char *)w);
		argv.push_back(nullptr);
		char tail[TAIL_MAX + 1];
		int16_t len = command_tail(tail, argv.data());
		EXPECT_EQ(len, c.len) << c.tail;
		if (len >= 0) {
			EXPECT_EQ(std::string(tail), c.tail);
		}
	}
}

TEST(ExeName, IgnoresCase)
{
	EXPECT_TRUE(is_exe_name("GO.EXE"));
	EXPECT_TRUE(is_exe_name("c:\\dos\\go.ExE"));
	EXPECT_FALSE(is_exe_name("GO.COM"));
	EXPECT_FALSE(is_exe_name("EXE"));
	EXPECT_FALSE(is_exe_name(""));
}

}
