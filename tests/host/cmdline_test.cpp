#include <gtest/gtest.h>
#include <string>
#include "model.h"
#include "fixture.h"
#include "console_model.h"
#include "disk.h"
#include "libc.h"
#include "launcher/launcher.h"
#include "launcher/catalogue.h"
#include "platform/far.h"
#include "menu/menu.h"

namespace {

TEST(ClassifyArgument, ChoosesTheSuffix)
{
	struct {
		const char *text;
		int cls;
	} cases[] = {
		{ "", 2 }, { "..", 1 }, { "C:\\DOS\\", 2 }, { "*", 3 }, { "ab", 0 },
		{ "X:\\DIR\\..", 1 }, { "\\..", 1 }, { "a..", 0 }, { "C:\\DOS", 0 },
		{ "*.BAT", 0 }, { "GO.BAT", 0 }, { "dir/", 0 }, { "/help", 0 },
		{ "**", 0 }, { ".", 0 }, { "\\", 2 },
	};
	for (auto &c : cases)
		EXPECT_EQ(classify_argument(c.text), c.cls) << '"' << c.text << '"';
}

struct Program : ::testing::Test {
	void SetUp() override { test::reset(); }
	void TearDown() override { free_catalogue(); }
};

const std::string banner =
	"-> Kelvo V2.0 - Aug 17 1992 (Kelvo /h for help)\n-> Program launcher for DOS\n";

TEST_F(Program, UsageForHelpOptionOrTwoArguments)
{
	host::add_file("GO.EXE");
	for (auto args : { std::vector<std::string>{ "/h" }, { "/H" }, { "/?" }, { "a", "b" },
			   { "/cfg", "x", "y" } }) {
		test::reset();
		EXPECT_EQ(host::run(args), 0);
		EXPECT_EQ(host::dos.stdout_text.rfind("\n   Kelvo V2.0 - Aug 17 1992\n", 0), 0u);
		EXPECT_NE(host::dos.stdout_text.find("   /cfg    : change kelvo config"), std::string::npos);
		EXPECT_EQ(host::dos.last_pattern, "") << "nothing searched";
	}
}

TEST_F(Program, SearchPatternFromTheArgument)
{
	struct {
		std::vector<std::string> args;
		std::string pattern;
	} cases[] = {
		{ {}, "*.*" }, { { ".." }, "..\\*.*" }, { { "C:\\DOS\\" }, "C:\\DOS\\*.*" },
		{ { "*" }, "*.*" }, { { "*.BAT" }, "*.BAT" }, { { "/help" }, "/help" }, { { "/??" }, "/??" },
		{ { "X:\\DIR\\.." }, "X:\\DIR\\..\\*.*" }, { { "C:\\DOS" }, "C:\\DOS" },
		{ { std::string(100, 'A') }, std::string(100, 'A') },
	};
	for (auto &c : cases) {
		test::reset();
		host::run(c.args);
		EXPECT_EQ(host::dos.last_pattern, c.pattern);
		EXPECT_EQ(host::dos.last_attrib, 0);
		EXPECT_EQ(host::dos.stdout_text.rfind(banner, 0), 0u);
	}
}

TEST_F(Program, PatternPartsForTheLaunch)
{
	host::run({ "C:\\DOS\\" });
	EXPECT_STREQ(pat_drive, "C:");
	EXPECT_STREQ(pat_dir, "\\DOS\\");
	test::reset();
	host::run({ ".." });
	EXPECT_STREQ(pat_drive, "");
	EXPECT_STREQ(pat_dir, "..\\");
}

// pat_dir holds 65 characters: a longer directory is refused before the
// search, since the launch could only start a program of another one.
TEST_F(Program, DirectoryPartOverSixtyFiveIsRefused)
{
	const std::string dots = ".\\.\\.\\.\\.\\.\\.\\.\\.\\.\\";	/* 20 characters */
	const std::string d61 = dots + dots + dots + "\\";
	struct {
		std::string arg;
		bool refused;
	} cases[] = {
		{ d61 + "SUB\\", false },			/* 65 */
		{ "C:" + d61 + "SUB\\", false },		/* the drive does not count */
		{ d61 + "SUB\\GO.EXE", false },
		{ d61 + "SUB/", false },
		{ d61 + "SUBD\\", true },			/* 66 */
		{ "C:" + d61 + "SUBD\\*.EXE", true },
		{ d61 + "SUBD/", true },
		{ dots + dots + dots + dots + "SUB\\", true },
		{ std::string(100, 'A'), false },		/* no directory */
	};
	for (auto &c : cases) {
		test::reset();
		host::add_file("GO.EXE");
		host::type_keys("\x1b");
		int code = host::run({ c.arg });
		SCOPED_TRACE(c.arg);
		if (c.refused) {
			EXPECT_EQ(code, 2);
			EXPECT_EQ(host::dos.stdout_text,
				  banner + "\nPath too long: directory part over 65 characters\n");
			EXPECT_EQ(host::dos.last_pattern, "") << "nothing searched";
		} else {
			EXPECT_EQ(host::dos.stdout_text.find("too long"), std::string::npos);
			EXPECT_NE(host::dos.last_pattern, "");
		}
	}
}

TEST_F(Program, EndsWithCodeTwoWhenNothingUsable)
{
	EXPECT_EQ(host::run({}), 2);
	EXPECT_EQ(host::dos.stdout_text, banner + "\nNo matching files in directory\n");
	EXPECT_EQ(host::dos.mouse_calls, 0);

	test::reset();
	host::add_file("README.TXT");
	host::add_file("GAME.com");
	EXPECT_EQ(host::run({}), 2);
	EXPECT_EQ(host::dos.stdout_text, banner + "\nNo matching start files in directory\n");
	EXPECT_EQ(host::dos.mouse_calls, 1) << "the mouse is reset first";
}

// Whether the search leaves them out, as most kernels do, or returns
// them whatever the mask, as a DR-DOS kernel does.
TEST_F(Program, HiddenAndSystemProgramsNeverReachTheCatalogue)
{
	for (bool lists_all : { false, true }) {
		test::reset();
		host::dos.search_lists_all = lists_all;
		host::add_file("HID.EXE", 1, 0, FA_HIDDEN);
		host::add_file("SYS.COM", 1, 0, FA_SYSTEM);
		host::add_file("SUB.EXE", 0, 0, FA_DIREC);
		host::add_file("VOL.COM", 0, 0, FA_LABEL);
		host::add_file("RO.EXE", 1, 0, FA_RDONLY);
		host::add_file("ARC.BAT", 1, 0, FA_ARCH);
		host::type_keys("\x1b");
		EXPECT_EQ(host::run({}), 0) << lists_all;
		EXPECT_EQ(files_found, 2) << lists_all;
		EXPECT_EQ(program_count, 2) << lists_all;

		test::reset();
		host::dos.search_lists_all = lists_all;
		host::add_file("HID.COM", 1, 0, FA_HIDDEN | FA_ARCH);
		host::add_file("SYS.EXE", 1, 0, FA_SYSTEM | FA_RDONLY);
		EXPECT_EQ(host::run({}), 2) << lists_all;
		EXPECT_EQ(host::dos.stdout_text, banner + "\nNo matching files in directory\n")
			<< lists_all;
	}
}

TEST_F(Program, EmptyMouseVectorIsNeverCalled)
{
	host::dos.mouse_vector_empty = true;
	host::add_file("GO.COM");
	host::type_keys("a");
	EXPECT_EQ(host::run({}), 0);
	EXPECT_EQ(mouse_present, 0);
	EXPECT_EQ(host::dos.mouse_calls, 0);
	EXPECT_STREQ(selected_name, "GO.COM");
}

const std::string no_text_screen = "\nError: Kelvo needs an 80-column text screen\n";

TEST_F(Program, MenuOnlyOnAnEightyColumnTextScreen)
{
	struct {
		int mode;
		bool refused;
	} cases[] = {
		{ BW40, true }, { C40, true }, { 4, true }, { 6, true }, { 0x0d, true },
		{ 0x13, true }, { BW80, false }, { C80, false }, { MONO, false },
	};
	for (auto &c : cases) {
		test::reset();
		host::screen.mode = c.mode;
		host::add_file("GO.COM");
		host::type_keys("\x1b");
		host::cell before = host::cell_at(20, 1);
		EXPECT_EQ(host::run({}), c.refused ? 1 : 0) << c.mode;
		EXPECT_EQ(host::dos.stdout_text, banner + (c.refused ? no_text_screen : ""));
		EXPECT_EQ(host::screen.writes == 0, c.refused) << "nothing drawn in mode " << c.mode;
		EXPECT_EQ(host::screen.keys.empty(), !c.refused);
		EXPECT_TRUE(host::cell_at(20, 1) == before);
		free_catalogue();
	}
}

TEST_F(Program, WhatNeedsNoScreenWorksInAnyMode)
{
	host::screen.mode = C40;
	EXPECT_EQ(host::run({ "/h" }), 0);
	EXPECT_NE(host::dos.stdout_text.find("Usage : Kelvo"), std::string::npos);

	test::reset();
	host::screen.mode = C40;
	EXPECT_EQ(host::run({}), 2);
	EXPECT_EQ(host::dos.stdout_text, banner + "\nNo matching files in directory\n");

	test::reset();
	host::screen.mode = 0x13;
	host::put_file("KELVO.EXE", { 'M', 'Z', 'I', 'N', 'F', 'O', 0, 11, 10, 12, 7, 1 });
	EXPECT_EQ(host::run({ "/cfg" }), 1);
	EXPECT_EQ(host::dos.stdout_text, no_text_screen);
	EXPECT_EQ(host::disk.files.size(), 1u) << "no KELVO.NEW";
	EXPECT_EQ(host::disk.open_streams, 0);
}

TEST_F(Program, HeapExhaustedWhileSearching)
{
	for (int i = 0; i < 10; i++)
		host::add_file("P" + std::to_string(i) + ".EXE");
	host::dos.heap_limit = 3 * FAR_RECORD_SIZE;	/* no room beside the windows */
	host::dos.dos_free_blocks = { 3 * FAR_RECORD_SIZE / 16 };
	EXPECT_EQ(host::run({}), 1);
	EXPECT_EQ(host::dos.stdout_text, banner + "\nError: Not enough memory for malloc\n");
}

}
