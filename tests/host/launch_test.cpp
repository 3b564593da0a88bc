#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "model.h"
#include "fixture.h"
#include "exec_model.h"
#include "libc.h"
#include "launcher/launcher.h"
#include "launcher/catalogue.h"
#include "launcher/launch.h"
#include "menu/menu.h"

namespace {

struct Launch : ::testing::Test {
	void SetUp() override { test::reset(); }

	void choose(const char *drive, const char *dir, const char *name, int16_t kind)
	{
		strcpy(pat_drive, drive);
		strcpy(pat_dir, dir);
		strcpy(selected_name, name);
		selected_kind = kind;
		selected_index = 0;
	}

	void answer(const std::string &text)
	{
		strcpy(arg_text, text.c_str());
		args_given = 1;
	}

	// The started program's exit code when it replaced the launcher,
	// -1 when launch_selected came back.
	int launch()
	{
		try {
			launch_selected();
			return -1;
		} catch (const host::program_exit &e) {
			return e.code;
		}
	}

	const host::exec_call &only_call()
	{
		EXPECT_EQ(host::exec.calls.size(), 1u);
		return host::exec.calls.back();
	}

	// Starts the chosen program, which ends with code in the launcher's place.
	const host::exec_call &started(int code)
	{
		host::exec.exit_code = code;
		EXPECT_EQ(launch(), code);
		return only_call();
	}
};

std::string letters(int n)
{
	std::string s;
	for (int i = 0; i < n; i++)
		s += std::string(i ? " " : "") + char('a' + i % 26);
	return s;
}

// The vector execv gets: slot 0 repeats the first word, then the words,
// up to the first null.
TEST_F(Launch, TheArgumentsAreTheWordsBetweenSpaces)
{
	struct {
		std::string text;
		std::vector<std::string> words;
	} cases[] = {
		{ "a b c", { "a", "b", "c" } },
		{ "  a   b  ", { "a", "b" } },
		{ "one\ttwo three", { "one\ttwo", "three" } },
		{ "/X=7", { "/X=7" } },
		{ letters(20), { "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
				 "k", "l", "m", "n", "o", "p", "q", "r", "s", "t" } },
		{ "", {} },
		{ "    ", {} },
	};
	for (auto &c : cases) {
		test::reset();
		choose("", "", "GO.EXE", KIND_EXE);
		answer(c.text);
		std::vector<std::string> expected;
		if (!c.words.empty())
			expected.push_back(c.words[0]);
		expected.insert(expected.end(), c.words.begin(), c.words.end());
		EXPECT_EQ(started(0).args, expected) << '"' << c.text << '"';
	}
}

TEST_F(Launch, TheVectorKeepsItsLastSlotNull)
{
	choose("", "", "GO.EXE", KIND_EXE);
	answer(letters(25));		/* 49 characters: more words than slots */
	EXPECT_EQ(started(0).args.size(), 24u) << "slot 0 and 23 words, then the null";
}

TEST_F(Launch, PathFromTheSearchedDirectory)
{
	struct {
		const char *drive, *dir, *name, *path;
	} cases[] = {
		{ "C:", "\\DOS\\", "GO.EXE", "C:\\DOS\\GO.EXE" },
		{ "", "", "GO.EXE", "GO.EXE" },
		{ "", "..\\", "GO.EXE", "..\\GO.EXE" },
		{ "D:", "", "GO.COM", "D:GO.COM" },
		{ "", "SUB/", "GO.COM", "SUB/GO.COM" },
		{ "C:", "\\DOS", "GO.EXE", "C:\\DOS\\GO.EXE" },
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.path);
		test::reset();
		choose(c.drive, c.dir, c.name, KIND_EXE);
		auto &call = started(7);
		EXPECT_EQ(call.routine, "execl");
		EXPECT_EQ(call.path, c.path);
		EXPECT_EQ(call.args, std::vector<std::string>{});
		EXPECT_EQ(call.tail, "");
	}
}

TEST_F(Launch, ProgramGetsTheWordsAsItsTail)
{
	struct {
		int16_t kind;
		std::string text, tail;
	} cases[] = {
		{ KIND_COM, "  a  b   c  ", " a b c" },
		{ KIND_EXE, "one\ttwo", " one\ttwo" },
		{ KIND_EXE, letters(20), " " + letters(20) },
		{ KIND_COM, "", "" },
		{ KIND_COM, "   ", "" },
	};
	for (auto &c : cases) {
		SCOPED_TRACE('"' + c.text + '"');
		test::reset();
		choose("C:", "\\BIN\\", c.kind == KIND_COM ? "GO.COM" : "GO.EXE", c.kind);
		answer(c.text);
		auto &call = started(255);
		EXPECT_EQ(call.routine, "execv");
		EXPECT_EQ(call.tail, c.tail);
	}
}

TEST_F(Launch, BatchFileGetsTheTextAsTyped)
{
	struct {
		bool prompted;
		std::string text, command;
	} cases[] = {
		{ true, "  a  b   c  ", "C:\\BIN\\GO.BAT   a  b   c  " },
		{ true, "x\ty", "C:\\BIN\\GO.BAT x\ty" },
		{ true, "", "C:\\BIN\\GO.BAT " },
		{ false, "", "C:\\BIN\\GO.BAT" },
	};
	for (auto &c : cases) {
		test::reset();
		choose("C:", "\\BIN\\", "GO.BAT", KIND_BAT);
		if (c.prompted)
			answer(c.text);
		EXPECT_EQ(launch(), 0) << "the interpreter ran in the launcher's place";
		auto &call = only_call();
		EXPECT_EQ(call.routine, "exec_command");
		EXPECT_EQ(call.path, "C:\\COMMAND.COM");
		EXPECT_EQ(call.args, std::vector<std::string>{ c.command });
		EXPECT_EQ(call.tail, "/c " + c.command);
	}
}

TEST_F(Launch, BatchCommandIsCutToTheBuffer)
{
	std::string dir = "\\" + std::string(63, 'D') + "\\";		/* 65 characters */
	choose("C:", dir.c_str(), "LONGNAME.BAT", KIND_BAT);
	answer(std::string(49, 'x'));
	launch();
	EXPECT_EQ(only_call().args[0], "C:" + dir + "LONGNAME.BAT " + std::string(47, 'x'));
	EXPECT_EQ(only_call().args[0].size(), 127u) << "the path buffer's 128 bytes";
}

TEST_F(Launch, FailedStartReturnsToMain)
{
	struct {
		int16_t kind;
		bool prompted;
		const char *routine;
	} cases[] = {
		{ KIND_EXE, false, "execl" },
		{ KIND_COM, true, "execv" },
		{ KIND_BAT, true, "exec_command" },
	};
	for (auto &c : cases) {
		test::reset();
		host::exec.start_fails = true;
		choose("", "", "GONE.EXE", c.kind);
		if (c.prompted)
			answer("a b");
		EXPECT_EQ(launch(), -1) << c.routine;
		EXPECT_EQ(only_call().routine, c.routine);
		EXPECT_EQ(host::dos.stdout_text, "") << "no message";
	}
}

TEST_F(Launch, BatchFileWithoutInterpreterDoesNotRun)
{
	host::exec.env.clear();
	choose("", "", "GO.BAT", KIND_BAT);
	EXPECT_EQ(launch(), -1);
	EXPECT_EQ(only_call().path, "");
	EXPECT_EQ(host::dos.stdout_text, "");
}

}
