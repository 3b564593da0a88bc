#include <gtest/gtest.h>
#include <map>
#include <string>
#include "model.h"
#include "fixture.h"
#include "libc.h"
#include "platform/exec_name.h"

namespace {

struct ExecName : ::testing::Test {
	void SetUp() override
	{
		test::reset();
		host::dos.current_dirs = { { 'C', "GAMES\\ADVENTUR" }, { 'D', "UTIL" }, { 'X', "" } };
		host::dos.substitutes = { { 'X', "C:\\GAMES\\ADVENTUR\\DATA\\BIN" } };
	}
};

// The path as the menu builds it: the pattern's drive and directory and
// the chosen name.
TEST_F(ExecName, QualifiedWithTheDriveAndItsCurrentDirectory)
{
	struct {
		char current;
		const char *path, *name;
	} cases[] = {
		{ 'C', "NAME.COM", "C:\\GAMES\\ADVENTUR\\NAME.COM" },
		{ 'C', "data\\bin\\go.exe", "C:\\GAMES\\ADVENTUR\\DATA\\BIN\\GO.EXE" },
		{ 'C', "c:\\dos\\go.exe", "C:\\DOS\\GO.EXE" },
		{ 'C', "\\GO.EXE", "C:\\GO.EXE" },
		{ 'D', "/bin/go.com", "D:\\BIN\\GO.COM" },
		{ 'C', "..\\GO.EXE", "C:\\GAMES\\GO.EXE" },
		{ 'C', "..\\..\\..\\GO.EXE", "C:\\GO.EXE" },	/* no further than the root */
		{ 'C', ".\\DATA\\.\\..\\.\\GO.EXE", "C:\\GAMES\\ADVENTUR\\GO.EXE" },
		{ 'C', "C:\\\\DOS\\\\GO.EXE", "C:\\DOS\\GO.EXE" },
		// another drive: its own current directory, not the current drive's
		{ 'C', "d:go.exe", "D:\\UTIL\\GO.EXE" },
		{ 'C', "D:..\\GO.EXE", "D:\\GO.EXE" },
		{ 'D', "C:BIN\\GO.EXE", "C:\\GAMES\\ADVENTUR\\BIN\\GO.EXE" },
		{ 'C', "D:\\GO.EXE", "D:\\GO.EXE" },
		// SUBST's drive stays: not the directory it stands for
		{ 'X', "NAME.COM", "X:\\NAME.COM" },
		{ 'C', "x:\\deeper\\name.com", "X:\\DEEPER\\NAME.COM" },
		{ 'X', "..\\NAME.COM", "X:\\NAME.COM" },
	};
	for (auto &c : cases) {
		host::dos.current_drive = c.current - 'A';
		char name[EXEC_NAME_MAX];
		ASSERT_EQ(exec_name(name, c.path), 0) << c.path;
		EXPECT_STREQ(name, c.name) << c.path;
		// the true name differs on X:, and the name does not follow it
		if (c.name[0] == 'X') {
			EXPECT_EQ(host::true_name(c.name).rfind("C:\\GAMES\\ADVENTUR\\DATA\\BIN\\", 0), 0u);
		}
	}
}

TEST_F(ExecName, NoSuchDriveOrNoRoomIsNoName)
{
	std::string deep = "C:\\" + std::string(62, 'D');
	host::dos.current_dirs['E'] = deep.substr(3);
	struct {
		std::string path;
		int16_t result;
		size_t length;
	} cases[] = {
		{ "Q:GO.EXE", -1, 0 },
		// the longest that fits: 127 characters and the NUL
		{ "E:" + std::string(61, 'N'), 0, 127 },
		{ "E:" + std::string(62, 'N'), -1, 0 },
		{ "E:\\" + std::string(124, 'N'), 0, 127 },
		// what ".." takes back makes room again
		{ "E:..\\" + std::string(124, 'N'), 0, 127 },
	};
	for (auto &c : cases) {
		char name[EXEC_NAME_MAX];
		memset(name, '#', sizeof name);
		EXPECT_EQ(exec_name(name, c.path.c_str()), c.result) << c.path;
		if (!c.result) {
			EXPECT_EQ(strnlen(name, sizeof name), c.length) << c.path;
		}
	}
}

}
