#include <gtest/gtest.h>
#include <stdint.h>
#include <string>
#include "model.h"
#include "fixture.h"
#include "libc.h"

namespace {

// What vsnprintf writes into the first size bytes of a larger buffer,
// or a complaint when it writes past them; *count gets what it returned.
std::string vformat(size_t size, int *count, const char *fmt, va_list ap)
{
	char buf[300];
	memset(buf, '#', sizeof buf);
	*count = vsnprintf(buf, size, fmt, ap);
	for (size_t i = size; i < sizeof buf; i++)
		if (buf[i] != '#')
			return "written past the buffer";
	return size ? std::string(buf) : std::string(buf, 0);
}

std::string format(size_t size, int *count, const char *fmt, ...)
{
	va_list ap;
	va_start(ap, fmt);
	std::string text = vformat(size, count, fmt, ap);
	va_end(ap);
	return text;
}

// The text in a roomy buffer, with the count vsnprintf returned added
// when it is not the text's length.
std::string formatted(const char *fmt, ...)
{
	int count;
	va_list ap;
	va_start(ap, fmt);
	std::string text = vformat(100, &count, fmt, ap);
	va_end(ap);
	if (count != (int)text.size())
		text += " (count " + std::to_string(count) + ")";
	return text;
}

TEST(Format, Numbers)
{
	struct {
		const char *fmt;
		int32_t value;
		const char *text;
	} cases[] = {
		{ "%d", 0, "0" }, { "%d", -7, "-7" }, { "%i", 42, "42" },
		{ "%d", INT32_MAX, "2147483647" }, { "%d", INT32_MIN, "-2147483648" },
		{ "%ld", 1234567, "1234567" }, { "%hd", 5, "5" },
		{ "%7ld|", 12345, "  12345|" }, { "%-5d|", 42, "42   |" },
		{ "%02d", 7, "07" }, { "%02d", 123, "123" }, { "%2d", 3, " 3" },
		{ "%05d", -42, "-0042" },	/* zeros after the sign */
		{ "%-05d|", 3, "3    |" },	/* left alignment pads with spaces */
		{ "% d", 5, "5" }, { "%+d", 5, "5" },	/* space and plus ignored */
		{ "%u", -1, "4294967295" }, { "%lu", 1000, "1000" },
		{ "%x", 255, "ff" }, { "%X", 0xbeef, "BEEF" }, { "%08X", 0xbeef, "0000BEEF" },
		{ "%lx", (int32_t)0xdeadbeef, "deadbeef" }, { "%04x", 0x4e, "004e" },
		{ "%c", 'A', "A" }, { "%3c|", 'x', "  x|" }, { "%-3c|", 'x', "x  |" },
		{ "%c", 0xdb, "\xdb" },
	};
	for (auto &c : cases)
		EXPECT_EQ(formatted(c.fmt, c.value), c.text) << c.fmt;
}

TEST(Format, Strings)
{
	struct {
		const char *fmt;
		const char *value;
		const char *text;
	} cases[] = {
		{ "%s", "abc", "abc" }, { "%s", "", "" }, { "%s", nullptr, "(null)" },
		{ "%-14s|", "GO.EXE", "GO.EXE        |" }, { "%5s", "ab", "   ab" },
		{ "%2s", "abcd", "abcd" }, { "%.2s", "abc", "ab" }, { "%.9s", "abc", "abc" },
		{ "%5.1s", "abc", "    a" }, { "%05s", "ab", "   ab" },	/* no zeros */
		{ "[%s]", "%d%s", "[%d%s]" },
	};
	for (auto &c : cases)
		EXPECT_EQ(formatted(c.fmt, c.value), c.text) << c.fmt;
}

TEST(Format, TextAndPercents)
{
	struct {
		const char *fmt, *text;
	} cases[] = {
		{ "", "" }, { "plain\ttext\n", "plain\ttext\n" }, { "100%%", "100%" },
		{ "50%", "50" },		/* a lone % at the end is dropped */
		{ "%q|%5q", "q|q" },		/* an unknown conversion stands for itself */
	};
	for (auto &c : cases)
		EXPECT_EQ(formatted(c.fmt), c.text) << c.fmt;
}

TEST(Format, WidthFromTheArguments)
{
	EXPECT_EQ(formatted("%*d|%-*s|", 4, 7, 3, "a"), "   7|a  |");
	EXPECT_EQ(formatted("%c  %-14s %7ld  %s", 'A', "GO.EXE", (int32_t)12345, "17/08/92"),
		  "A  GO.EXE           12345  17/08/92");
}

// The text is cut to the buffer, but the count is of the whole text.
TEST(Format, BoundedBuffer)
{
	struct {
		size_t size;
		std::string text;
	} cases[] = {
		{ 100, "abcd12" }, { 7, "abcd12" }, { 6, "abcd1" }, { 4, "abc" }, { 1, "" }, { 0, "" },
	};
	for (auto &c : cases) {
		int n = -1;
		EXPECT_EQ(format(c.size, &n, "%s%d", "abcd", 12), c.text) << c.size;
		EXPECT_EQ(n, 6) << c.size;
	}
}

TEST(Format, SprintfAndPrintf)
{
	test::reset();
	char buf[40];
	EXPECT_EQ(sprintf(buf, "%02d/%02d/%02d", 17, 8, 92), 8);
	EXPECT_STREQ(buf, "17/08/92");

	EXPECT_EQ(printf("%d%%\n", 5), 3);
	EXPECT_EQ(host::dos.stdout_text, "5%\n");

	// standard output takes at most 255 characters a call
	host::dos.stdout_text.clear();
	std::string long_text(300, 'x');
	EXPECT_EQ(printf("%s", long_text.c_str()), 255);
	EXPECT_EQ(host::dos.stdout_text, std::string(255, 'x'));
}

}
