#include <gtest/gtest.h>
#include <string>
#include "libc.h"
#include "platform/services.h"

namespace {

// fnsplit's flags
enum { WILDCARDS = 1, EXTENSION = 2, FILENAME = 4, DIRECTORY = 8, DRIVE = 16 };

TEST(Fnsplit, PartsAndFlags)
{
	std::string long_dir = "\\" + std::string(70, 'D') + "\\X";
	struct {
		std::string path;
		const char *drive;
		std::string dir;
		const char *name, *ext;
		int flags;
	} cases[] = {
		{ "C:\\DOS\\*.*", "C:", "\\DOS\\", "*", ".*", DRIVE | DIRECTORY | FILENAME | EXTENSION | WILDCARDS },
		{ "*.*", "", "", "*", ".*", FILENAME | EXTENSION | WILDCARDS },
		{ "..\\*.*", "", "..\\", "*", ".*", DIRECTORY | FILENAME | EXTENSION | WILDCARDS },
		{ "X:\\DIR\\..\\*.BAT", "X:", "\\DIR\\..\\", "*", ".BAT", DRIVE | DIRECTORY | FILENAME | EXTENSION | WILDCARDS },
		{ "..", "", "", "..", "", FILENAME },
		{ ".", "", "", ".", "", FILENAME },
		{ "C:GO.EXE", "C:", "", "GO", ".EXE", DRIVE | FILENAME | EXTENSION },
		{ "C:", "C:", "", "", "", DRIVE },
		{ "", "", "", "", "", 0 },
		{ "\\", "", "\\", "", "", DIRECTORY },
		{ "dir/sub/file.txt", "", "dir/sub/", "file", ".txt", DIRECTORY | FILENAME | EXTENSION },
		{ "A.B.C", "", "", "A.B", ".C", FILENAME | EXTENSION },
		{ ".COM", "", "", "", ".COM", EXTENSION },
		{ "NAME.", "", "", "NAME", ".", FILENAME | EXTENSION },
		{ "GO?.BAT", "", "", "GO?", ".BAT", FILENAME | EXTENSION | WILDCARDS },
		{ "C:\\A*B\\X", "C:", "\\A*B\\", "X", "", DRIVE | DIRECTORY | FILENAME },	/* only the file part counts */
		{ "1", "", "", "1", "", FILENAME },
		// each part cut to its DOS limit
		{ "ABCDEFGHIJ.EXTRA", "", "", "ABCDEFGH", ".EXT", FILENAME | EXTENSION },
		{ long_dir, "", long_dir.substr(0, MAXDIR - 1), "X", "", DIRECTORY | FILENAME },
	};
	for (auto &c : cases) {
		char drive[MAXDRIVE], dir[MAXDIR], name[MAXFILE], ext[MAXEXT];
		memset(dir, '#', sizeof dir);
		EXPECT_EQ(fnsplit(c.path.c_str(), drive, dir, name, ext), c.flags) << c.path;
		EXPECT_STREQ(drive, c.drive) << c.path;
		EXPECT_EQ(std::string(dir), c.dir) << c.path;
		EXPECT_STREQ(name, c.name) << c.path;
		EXPECT_STREQ(ext, c.ext) << c.path;
	}
}

TEST(Fnsplit, PartsNotWantedMayBeNull)
{
	char dir[MAXDIR];
	EXPECT_EQ(fnsplit("C:\\DOS\\GO.EXE", nullptr, dir, nullptr, nullptr),
		  DRIVE | DIRECTORY | FILENAME | EXTENSION);
	EXPECT_STREQ(dir, "\\DOS\\");
	EXPECT_EQ(fnsplit("*.*", nullptr, nullptr, nullptr, nullptr),
		  FILENAME | EXTENSION | WILDCARDS);
}

TEST(Fnmerge, JoinsWithTheSeparatorsMissing)
{
	struct {
		const char *drive, *dir, *name, *ext, *path;
	} cases[] = {
		{ "C:", "\\DOS\\", "GO", ".EXE", "C:\\DOS\\GO.EXE" },
		{ "C", "\\DOS", "GO", "EXE", "C:\\DOS\\GO.EXE" },
		{ "cX", "", "GO", "", "c:GO" },		/* a drive is its first letter */
		{ "", "", "GO", "", "GO" },
		{ "", "SUB/", "GO", ".COM", "SUB/GO.COM" },
		{ "D:", "", "GO.COM", "", "D:GO.COM" },
		{ "C:", "\\", "", "", "C:\\" },
		{ "", "", "", ".EXE", ".EXE" },
		{ nullptr, nullptr, "GO", nullptr, "GO" },
		{ nullptr, "..", nullptr, "BAT", "..\\.BAT" },
		{ "", "", nullptr, "", "" },
	};
	for (auto &c : cases) {
		char path[MAXPATH];
		memset(path, '#', sizeof path);
		fnmerge(path, c.drive, c.dir, c.name, c.ext);
		EXPECT_STREQ(path, c.path);
	}
}

TEST(Fnmerge, CutToTheLongestPath)
{
	std::string dir = "\\" + std::string(70, 'D') + "\\";
	char path[MAXPATH + 8];
	memset(path, '#', sizeof path);
	fnmerge(path, "C:", dir.c_str(), "LONGNAME", ".EXE");
	EXPECT_EQ(std::string(path), ("C:" + dir + "LONGNAME.EXE").substr(0, MAXPATH - 1));
	EXPECT_EQ(path[MAXPATH], '#') << "nothing written past the limit";
}

// A path split and joined again comes back as it was.
TEST(Fnmerge, UndoesFnsplit)
{
	for (const char *p : { "C:\\DOS\\GO.EXE", "..\\*.*", "A:RUN.BAT", "SUB\\X", "*.*", "\\" }) {
		char drive[MAXDRIVE], dir[MAXDIR], name[MAXFILE], ext[MAXEXT], path[MAXPATH];
		fnsplit(p, drive, dir, name, ext);
		fnmerge(path, drive, dir, name, ext);
		EXPECT_STREQ(path, p);
	}
}

}
