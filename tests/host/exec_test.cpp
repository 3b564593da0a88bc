#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "libc.h"
#include "platform/exec.h"
#include "platform/dos_structures.h"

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

// An MZ header: bytes on the last page, pages, relocations, header
// paragraphs, relocation table offset.
std::vector<uint8_t> mz(uint16_t last, uint16_t pages, uint16_t relocs, uint16_t paras,
			uint16_t table = MZ_HEADER_SIZE, char a = 'M', char b = 'Z')
{
	std::vector<uint8_t> h(MZ_HEADER_SIZE, 0);
	h[MZ_SIGNATURE] = a;
	h[MZ_SIGNATURE + 1] = b;
	auto put = [&](int at, uint16_t v) { h[at] = v & 0xff; h[at + 1] = v >> 8; };
	put(MZ_LAST_PAGE, last);
	put(MZ_PAGES, pages);
	put(MZ_RELOCATIONS, relocs);
	put(MZ_HEADER_PARAS, paras);
	put(MZ_RELOC_TABLE, table);
	return h;
}

std::vector<uint8_t> cut(std::vector<uint8_t> v, size_t n)
{
	v.resize(n);
	return v;
}

TEST(CheckProgram, SoundHeadersAndImagesOnly)
{
	std::vector<uint8_t> text = { 'e', 'c', 'h', 'o' };
	struct {
		const char *what;
		std::vector<uint8_t> head;
		int32_t size;
		int16_t named_exe;
		int16_t result;
	} cases[] = {
		{ "MZ image", mz(100, 2, 1, 2), 612, 1, 0 },
		{ "ZM image", mz(100, 2, 0, 2, 0, 'Z', 'M'), 612, 1, 0 },
		{ "full last page", mz(0, 2, 0, 2), 1024, 1, 0 },
		{ "overlay data after the image", mz(100, 2, 0, 2), 9000, 1, 0 },
		{ "MZ named .COM", mz(100, 2, 0, 2), 612, 0, 0 },
		{ "only the signature", { 'M', 'Z' }, 2, 1, -1 },
		{ "header cut short", cut(mz(100, 2, 0, 2), MZ_HEADER_SIZE - 1), MZ_HEADER_SIZE - 1, 1, -1 },
		{ "no pages", mz(100, 0, 0, 2), 612, 1, -1 },
		{ "last page over 511", mz(512, 2, 0, 2), 1024, 1, -1 },
		{ "header of one paragraph", mz(100, 2, 0, 1), 612, 1, -1 },
		{ "header larger than the image", mz(100, 2, 0, 40), 612, 1, -1 },
		{ "header past the file", mz(0, 40, 0, 64), 612, 1, -1 },
		{ "relocations past the file", mz(100, 2, 200, 2), 612, 1, -1 },
		{ "COM image", text, 4, 0, 0 },
		{ "COM image of FEFEh bytes", text, 0xff00 - 2, 0, 0 },
		{ "COM image of FEFFh bytes", text, 0xff00 - 1, 0, 0 },
		{ "largest COM image", text, 0xff00, 0, 0 },
		{ "COM image too large", text, 0xff00 + 1, 0, -1 },
		{ "empty file", {}, 0, 0, -1 },
		{ "EXE name without MZ", text, 4, 1, -1 },
	};
	for (auto &c : cases)
		EXPECT_EQ(check_program(c.head.data(), c.head.size(), c.size, c.named_exe),
			  c.result) << c.what;
}

TEST(CheckProgram, ExeNameIgnoresCase)
{
	EXPECT_TRUE(is_exe_name("GO.EXE"));
	EXPECT_TRUE(is_exe_name("c:\\dos\\go.ExE"));
	EXPECT_FALSE(is_exe_name("GO.COM"));
	EXPECT_FALSE(is_exe_name("EXE"));
	EXPECT_FALSE(is_exe_name(""));
}

}
