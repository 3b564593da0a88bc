#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>
#include <vector>
#include "model.h"
#include "console_model.h"
#include "exec_model.h"
#include "fixture.h"
#include "libc.h"
#include "launcher/catalogue.h"
#include "menu/menu.h"
#include "platform/far.h"

namespace {

progentry entry(far_ref r)
{
	progentry e;
	read_entry(r, &e);
	return e;
}

struct Catalogue : ::testing::Test {
	void SetUp() override { test::reset(); }
	void TearDown() override { free_catalogue(); }

	// The list as end_search leaves it.
	static std::vector<std::string> names()
	{
		if (!cat_head)
			end_search();
		std::vector<std::string> out;
		for (far_ref r = cat_head; r; r = next_entry(r))
			out.push_back(entry(r).name.text);
		return out;
	}

	static void add_all(const std::vector<std::string> &found)
	{
		for (auto &n : found)
			add_entry(n.c_str(), 0, 0);
	}
};

TEST_F(Catalogue, KeepsNamesInUnsignedByteOrder)
{
	struct {
		std::vector<std::string> found, listed;
	} cases[] = {
		{ { "ZED.EXE", "ABC.COM", "MID.BAT" }, { "ABC.COM", "MID.BAT", "ZED.EXE" } },
		{ { "ABC1.COM", "ABC.EXE" }, { "ABC.EXE", "ABC1.COM" } },
		{ { "\x80" "A.EXE", "ZZ.EXE", "1.COM", "_X.BAT" },
		  { "1.COM", "ZZ.EXE", "_X.BAT", "\x80" "A.EXE" } },
		{ { "B.EXE", "A.EXE", "B.EXE" }, { "A.EXE", "B.EXE", "B.EXE" } },
	};
	for (auto &c : cases) {
		free_catalogue();
		add_all(c.found);
		EXPECT_EQ(names(), c.listed);
	}
}

TEST_F(Catalogue, DuplicateGoesAfterItsEqual)
{
	add_entry("A.EXE", 1, 0);
	add_entry("A.EXE", 2, 0);
	end_search();
	ASSERT_NE(next_entry(cat_head), 0);
	EXPECT_EQ(entry(cat_head).size, 1);
	EXPECT_EQ(entry(next_entry(cat_head)).size, 2);
}

// Entries that are not startable are never kept: .COM, D.com, E.TXT and
// README are dropped, and only the rest is counted.
TEST_F(Catalogue, KindsOnlyForCapitalExtensions)
{
	add_all({ "A.COM", "B.BAT", "C.EXE", "D.com", "README", "E.TXT", "F.EXE.BAK", ".COM" });
	end_search();
	std::vector<int> kinds;
	for (far_ref r = cat_head; r; r = next_entry(r))
		kinds.push_back(entry(r).kind);
	EXPECT_EQ(kinds, (std::vector<int>{ KIND_COM, KIND_BAT, KIND_EXE, KIND_EXE }));
	EXPECT_EQ(names(), (std::vector<std::string>{ "A.COM", "B.BAT", "C.EXE", "F.EXE.BAK" }));
	EXPECT_EQ(program_count, 4);
}

// The kind add_entry gives a name, from the record it keeps.
static int kind_kept(const char *name)
{
	test::reset();
	add_entry(name, 0, 0);
	end_search();
	int kind = KIND_OTHER;
	if (cat_head)
		kind = entry(cat_head).kind;
	free_catalogue();
	return kind;
}

// The extension is strtok's second token on a copy of the name cut to
// 12 characters, compared exactly.
static int kind_by_strtok(const char *name)
{
	char copy[13];
	strncpy(copy, name, 12);
	copy[12] = 0;
	strtok(copy, ".");
	const char *ext = strtok(nullptr, ".");
	if (!ext)
		return KIND_OTHER;
	if (!strcmp(ext, "COM"))
		return KIND_COM;
	if (!strcmp(ext, "BAT"))
		return KIND_BAT;
	if (!strcmp(ext, "EXE"))
		return KIND_EXE;
	return KIND_OTHER;
}

TEST_F(Catalogue, KindFromTheSecondTokenOfTheName)
{
	struct {
		const char *name;
		int kind;
	} cases[] = {
		{ "GO.COM", KIND_COM },      { "GO.BAT", KIND_BAT },
		{ "GO.EXE", KIND_EXE },      { "GO", KIND_OTHER },
		{ "A..COM", KIND_COM },      { "A.COM.X", KIND_COM },
		{ "A.X.COM", KIND_OTHER },   { ".COM", KIND_OTHER },
		{ "..A.BAT", KIND_BAT },     { "COM", KIND_OTHER },
		{ "A.COM.", KIND_COM },      { "A.", KIND_OTHER },
		{ "A.com", KIND_OTHER },     { "A.Exe", KIND_OTHER },
		{ "A.COMX", KIND_OTHER },    { "A.CO", KIND_OTHER },
		{ "A.C", KIND_OTHER },       { "...", KIND_OTHER },
		{ "ABCDEFGH.EXEX", KIND_EXE }, /* cut to 12 */
		{ "ABCDEFGHIJK.EXE", KIND_OTHER },
		{ ".............COM", KIND_OTHER },	/* nothing but dots in the 12 */
	};
	for (auto &c : cases) {
		EXPECT_EQ(kind_by_strtok(c.name), c.kind) << c.name;
		EXPECT_EQ(kind_kept(c.name), c.kind) << c.name;
	}
	std::mt19937 random(12);
	const char letters[] = "..COMBATEXcx";
	for (int n = 0; n < 20000; n++) {
		std::string name(1 + random() % 14, ' ');
		for (auto &c : name)
			c = letters[random() % (sizeof letters - 1)];
		ASSERT_EQ(kind_kept(name.c_str()), kind_by_strtok(name.c_str())) << name;
	}
}

TEST_F(Catalogue, OnlyOtherEntriesLeaveNoRecordAndNoProgram)
{
	add_all({ "README", "E.TXT", "D.com" });
	end_search();
	EXPECT_EQ(cat_head, 0);
	EXPECT_EQ(program_count, 0);
	EXPECT_EQ(host::dos.heap_used, 0u);
	EXPECT_EQ(host::dos.far_records, 0);
}

// The list as the walk from the head builds it: each new record goes
// before the first record whose name is greater, after its equals.  A
// record is known by its size, its place in the search.
using record = std::pair<std::string, int32_t>;

static std::vector<record> walked(const std::vector<record> &found)
{
	std::vector<record> list;
	for (auto &r : found) {
		auto at = list.begin();
		while (at != list.end() && strcmp(at->first.c_str(), r.first.c_str()) <= 0)
			++at;
		list.insert(at, r);
	}
	return list;
}

static bool startable(const std::string &name)
{
	for (const char *ext : { ".COM", ".BAT", ".EXE" })
		if (name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0)
			return true;
	return false;
}

// Directories of up to 2,100 entries: random names from a small alphabet
// (bytes above 127 too), so that equal names and shared beginnings are
// common, with other files among them; and the orders that take the
// shortcuts: by name, reversed, all equal, and a sawtooth.
static std::vector<std::vector<std::string>> directories()
{
	std::mt19937 random(11);
	const char letters[] = "AB1_\x80\xe9";
	const char *exts[] = { ".EXE", ".COM", ".BAT", ".TXT", ".exe", "" };
	std::vector<std::vector<std::string>> out;
	for (int n = 0; n < 3000; n++) {
		size_t count = n < 2990 ? random() % 60 : 2100;
		std::vector<std::string> found;
		for (size_t i = 0; i < count; i++) {
			std::string name(1 + random() % 3, ' ');
			for (auto &c : name)
				c = letters[random() % (sizeof letters - 1)];
			found.push_back(name + exts[random() % 6]);
		}
		out.push_back(found);
	}
	std::vector<std::string> ordered;
	for (int i = 0; i < 700; i++)
		ordered.push_back("P" + std::to_string(10000 + i) + ".EXE");
	out.push_back(ordered);
	out.push_back(std::vector<std::string>(ordered.rbegin(), ordered.rend()));
	out.push_back(std::vector<std::string>(300, "SAME.COM"));
	std::vector<std::string> saw;
	for (int i = 0; i < 600; i++)
		saw.push_back(ordered[(i % 37) * 17 + i / 37]);
	out.push_back(saw);
	return out;
}

TEST_F(Catalogue, SameListAsTheWalkFromTheHead)
{
	for (auto &found : directories()) {
		test::reset();
		std::vector<record> kept;
		for (size_t i = 0; i < found.size(); i++) {
			add_entry(found[i].c_str(), (int32_t)i, 0);
			if (startable(found[i]))
				kept.push_back({ found[i], (int32_t)i });
		}
		end_search();
		std::vector<record> listed;
		for (far_ref r = cat_head; r; r = next_entry(r))
			listed.push_back({ entry(r).name.text, (int32_t)entry(r).size });
		ASSERT_EQ(listed, walked(kept)) << found.size() << " entries";
		EXPECT_EQ(program_count, (int16_t)kept.size());
		free_catalogue();
		EXPECT_EQ(host::dos.heap_used, 0u);
		EXPECT_EQ(host::dos.far_records, 0);
	}
}

// A catalogue that fits leaves the menu and the argument prompt their
// screen buffers, with its records in the heap or in DOS memory; a byte or
// a paragraph less and memory runs out during the search, before anything
// is drawn.  Other files take no memory.
TEST_F(Catalogue, FitsOnlyWithRoomForTheMenuAndThePrompt)
{
	struct {
		bool in_heap;
		size_t short_by;
		int code;
		const char *error;
	} cases[] = {
		{ true, 0, 0, "" }, { true, 1, 1, "\nError: Not enough memory for malloc\n" },
		{ false, 0, 0, "" }, { false, 1, 1, "\nError: Not enough memory for malloc\n" },
	};
	for (auto &c : cases) {
		test::reset();
		for (int i = 0; i < 30; i++) {
			host::add_file("P" + std::to_string(i) + ".EXE");
			host::add_file("D" + std::to_string(i) + ".DAT");
		}
		if (c.in_heap) {
			host::dos.dos_free_blocks.clear();
			host::dos.heap_limit = host::heap_for_records(30, MENU_WINDOWS_SIZE) - c.short_by;
		} else {
			host::dos.dos_free_blocks = { 30 * FAR_RECORD_SIZE / 16 - (uint32_t)c.short_by };
			host::dos.heap_limit = MENU_WINDOWS_SIZE;
		}
		host::type_keys("\x01x\r");
		EXPECT_EQ(host::run({}), c.code) << c.short_by;
		EXPECT_EQ(host::dos.stdout_text,
			  "-> Kelvo V2.0 - Aug 17 1992 (Kelvo /h for help)\n"
			  "-> Program launcher for DOS\n" + std::string(c.error));
		EXPECT_EQ(host::exec.calls.size(), c.code ? 0u : 1u) << "the program starts";
		EXPECT_EQ(host::screen.cursor_type, _NORMALCURSOR);
	}
}

// With too little memory for the windows, the outcomes come in the order
// the search gives them: no entry, no program, then the menu, which opens
// when its buffer fits, its records being in DOS memory.
TEST_F(Catalogue, ShortHeapKeepsTheOrderOfOutcomes)
{
	struct {
		std::vector<std::string> files;
		int code;
		const char *text;
	} cases[] = {
		{ {}, 2, "\nNo matching files in directory\n" },
		{ { "README.TXT" }, 2, "\nNo matching start files in directory\n" },
		{ { "GO.EXE", "README.TXT" }, 0, "" },
	};
	for (auto &c : cases) {
		test::reset();
		for (auto &f : c.files)
			host::add_file(f);
		host::dos.heap_limit = 3000;
		host::type_keys("\x1b");
		EXPECT_EQ(host::run({}), c.code) << c.files.size();
		EXPECT_EQ(host::dos.stdout_text,
			  "-> Kelvo V2.0 - Aug 17 1992 (Kelvo /h for help)\n"
			  "-> Program launcher for DOS\n" + std::string(c.text));
		EXPECT_EQ(host::screen.writes > 0, c.code == 0) << "the menu drawn";
	}
}

// Records in several blocks of DOS memory, the largest taken first, keep
// the list; all of it is given back before the chosen program starts.
TEST_F(Catalogue, DosMemoryInBlocksGoesBackBeforeTheStart)
{
	for (int i = 39; i >= 0; i--)
		host::add_file("P" + std::to_string(100 + i) + ".EXE");
	host::dos.heap_limit = MENU_WINDOWS_SIZE;
	host::dos.dos_free_blocks = { 20, 40, 30 };	/* 10, 20 and 15 records */
	host::type_keys("a");
	EXPECT_EQ(host::run({}), 0);
	ASSERT_EQ(host::exec.calls.size(), 1u);
	EXPECT_EQ(host::exec.calls[0].path, "P100.EXE");
	EXPECT_EQ(host::exec.calls[0].far_records, 0);
	auto blocks = host::dos.dos_free_blocks;
	std::sort(blocks.begin(), blocks.end());
	EXPECT_EQ(blocks, (std::vector<uint32_t>{ 20, 30, 40 }));
}

TEST_F(Catalogue, LastPage)
{
	struct {
		int programs, last_page;
	} cases[] = { { 1, 0 }, { 20, 0 }, { 21, 1 }, { 40, 1 }, { 41, 2 }, { 0, -1 } };
	for (auto &c : cases) {
		test::reset();
		for (int i = 0; i < c.programs; i++)
			add_entry(("P" + std::to_string(i) + ".EXE").c_str(), 0, 0);
		add_entry("NOTES.TXT", 0, 0);
		end_search();
		EXPECT_EQ(last_page, c.last_page) << c.programs << " programs";
		free_catalogue();
	}
}

TEST_F(Catalogue, SelectTakesTheNthProgramAndNoneAfterTheLast)
{
	add_all({ "A.TXT", "B.EXE", "C.DOC", "D.BAT" });
	end_search();

	selected_index = 0;
	select_entry(0, cat_head);
	EXPECT_EQ(selected_index, 0);
	EXPECT_STREQ(selected_name, "B.EXE");
	EXPECT_EQ(selected_kind, KIND_EXE);

	selected_index = 1;
	select_entry(1, cat_head);
	EXPECT_STREQ(selected_name, "D.BAT");
	EXPECT_EQ(selected_kind, KIND_BAT);

	selected_index = program_count;
	select_entry(program_count, cat_head);
	EXPECT_EQ(selected_index, -1);
	EXPECT_STREQ(selected_name, "D.BAT");
	EXPECT_EQ(selected_kind, KIND_BAT);
}

TEST_F(Catalogue, FreeGivesEveryRecordBack)
{
	add_all({ "A.EXE", "B.EXE", "C.EXE" });
	EXPECT_GT(host::dos.heap_used, 0u);
	free_catalogue();
	EXPECT_EQ(host::dos.heap_used, 0u);
	EXPECT_EQ(host::dos.far_records, 0);
	EXPECT_EQ(cat_head, 0);
}

TEST(DateText, FormatsDayMonthTwoDigitYear)
{
	struct {
		uint16_t date;
		const char *text;
	} cases[] = {
		{ (12 << 9) | (8 << 5) | 17, "17/08/92" },
		{ (20 << 9) | (1 << 5) | 1, "01/01/00" },
		{ 0, "00/00/80" },
		{ (127 << 9) | (15 << 5) | 31, "31/15/07" },
	};
	for (auto &c : cases)
		EXPECT_STREQ(date_text(c.date), c.text);
	date_text(0);
	EXPECT_STREQ(date_buf, "00/00/80");
}

}
