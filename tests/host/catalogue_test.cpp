#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "model.h"
#include "fixture.h"
#include "libc.h"
#include "launcher/catalogue.h"

namespace {

struct Catalogue : ::testing::Test {
	void SetUp() override { test::reset(); }
	void TearDown() override { free_catalogue(cat_head); }

	static std::vector<std::string> names()
	{
		std::vector<std::string> out;
		for (progentry *e = cat_head; e; e = e->next)
			out.push_back(e->name);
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
		free_catalogue(cat_head);
		add_all(c.found);
		EXPECT_EQ(names(), c.listed);
	}
}

TEST_F(Catalogue, DuplicateGoesAfterItsEqual)
{
	add_entry("A.EXE", 1, 0);
	add_entry("A.EXE", 2, 0);
	ASSERT_NE(cat_head->next, nullptr);
	EXPECT_EQ(cat_head->size, 1);
	EXPECT_EQ(cat_head->next->size, 2);
}

TEST_F(Catalogue, KindsOnlyForCapitalExtensions)
{
	add_all({ "A.COM", "B.BAT", "C.EXE", "D.com", "README", "E.TXT", "F.EXE.BAK", ".COM" });
	classify_entries(cat_head);
	std::vector<int> kinds;
	for (progentry *e = cat_head; e; e = e->next)
		kinds.push_back(e->kind);
	// order: .COM A.COM B.BAT C.EXE D.com E.TXT F.EXE.BAK README
	EXPECT_EQ(kinds, (std::vector<int>{ KIND_OTHER, KIND_COM, KIND_BAT, KIND_EXE,
					    KIND_OTHER, KIND_OTHER, KIND_EXE, KIND_OTHER }));
	EXPECT_EQ(program_count, 4);
	EXPECT_STREQ(cat_head->name, ".COM");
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
		classify_entries(cat_head);
		EXPECT_EQ(last_page, c.last_page) << c.programs << " programs";
		free_catalogue(cat_head);
	}
}

TEST_F(Catalogue, SelectSkipsOtherKindsAndStopsAtTheEnd)
{
	add_all({ "A.TXT", "B.EXE", "C.DOC", "D.BAT" });
	classify_entries(cat_head);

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
	free_catalogue(cat_head);
	EXPECT_EQ(host::dos.heap_used, 0u);
	EXPECT_EQ(cat_head, nullptr);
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
