#include <gtest/gtest.h>
#include <string>
#include "libc.h"
#include "platform/start_plan.h"
#include "platform/dos_structures.h"

namespace {

// Our block as KELVO.EXE has it, after our environment block, with all
// of conventional memory free above it.
const uint16_t PSP = 0x04a9, BLOCK = 0x13e1, ENV = 0x0490, ENV_PARAS = 0x18;
const uint16_t REACH = 0x9fff - PSP;
const uint16_t IMAGE = 2 * 32 - 2 + PSP_PARAS;		/* two pages, a two-paragraph header */
const uint16_t NAME = 20;				/* C:\GAMES\PROG.EXE and its NUL */

start_arena usual_arena()
{
	return { PSP, BLOCK, REACH, 0xa000, ENV, ENV_PARAS, ENV_PARAS, 0x100, 13 };
}

// An EXE of two pages with a two-paragraph header, asking for min and
// max paragraphs beyond its image.
void read_exe(uint16_t min, uint16_t max)
{
	uint8_t head[MZ_HEADER_SIZE] = {};
	auto put = [&](int at, uint16_t v) { head[at] = v & 0xff; head[at + 1] = v >> 8; };
	put(MZ_PAGES, 2);
	put(MZ_HEADER_PARAS, 2);
	put(MZ_MIN_ALLOC, min);
	put(MZ_MAX_ALLOC, max);
	put(MZ_SS, 3);
	put(MZ_SP, 0x200);
	put(MZ_CS, 1);
	put(MZ_IP, 0x10);
	ASSERT_EQ(read_program(head, 1024, 0), PLAN_OVERLAY);
}

// What must hold of every plan: the loader lies on no arena header, on
// no byte of the running launcher and none of the image, and inside the
// memory that our block can reach; the environment holds the name.
void expect_sound_plan(const std::string &what)
{
	SCOPED_TRACE(what);
	uint16_t loader = plan.loader, loader_end = plan.loader + LOADER_PARAS;
	uint16_t program_end = plan.shift + plan.block;
	EXPECT_GT(loader, arena.block) << "on the launcher or the header after it";
	EXPECT_GE(loader, plan.shift + program.image) << "under the image";
	EXPECT_TRUE(loader_end <= program_end || loader > program_end) << "on the program's header";
	EXPECT_LE(loader_end, arena.reach) << "past the memory we can reach";
	uint16_t env_paras = plan.env_paras ? plan.env_paras : arena.env_paras;
	EXPECT_GE(env_paras * 16, arena.name_at + program.name_bytes) << "the name does not fit";
	EXPECT_EQ(plan.psp, arena.psp + plan.shift);
	if (plan.shift) {
		EXPECT_EQ(arena.env + plan.env_paras, arena.psp - 1 + plan.shift) << "env and header apart";
	}
}

TEST(StartPlan, EveryHeaderGetsTheBlockDosGivesWithTheLoaderOnNothingInUse)
{
	struct {
		const char *what;
		uint16_t min, max;
		int16_t result;
		uint16_t block;
	} cases[] = {
		{ "10h", 0x10, 0x10, PLAN_OVERLAY, IMAGE + 0x10 },
		{ "a mouse driver's 1C1h", 0x1c1, 0x1c1, PLAN_OVERLAY, IMAGE + 0x1c1 },
		{ "just under our block", BLOCK - 1 - IMAGE, BLOCK - 1 - IMAGE, PLAN_OVERLAY, BLOCK - 1 },
		{ "our block", BLOCK - IMAGE, BLOCK - IMAGE, PLAN_OVERLAY, BLOCK },
		{ "just over our block", BLOCK + 1 - IMAGE, BLOCK + 1 - IMAGE, PLAN_OVERLAY, BLOCK + 1 },
		{ "ours and the loader's", BLOCK + LOADER_PARAS - IMAGE, BLOCK + LOADER_PARAS - IMAGE,
		  PLAN_OVERLAY, BLOCK + LOADER_PARAS },
		{ "ours, the loader's and its header", BLOCK + LOADER_PARAS + 1 - IMAGE,
		  BLOCK + LOADER_PARAS + 1 - IMAGE, PLAN_OVERLAY, BLOCK + LOADER_PARAS + 1 },
		{ "FFFFh, past 64 KB with the image", 0xffff, 0xffff, PLAN_REFUSE, 0 },
		{ "the most there is", REACH - IMAGE, REACH - IMAGE, PLAN_OVERLAY, REACH },
		{ "a server's 667h to 767h", 0x667, 0x767, PLAN_OVERLAY, IMAGE + 0x767 },
		{ "a maximum under the minimum", 0xcc6, 0x313, PLAN_OVERLAY, IMAGE + 0x313 },
		{ "a small minimum, the most", 0x10, 0xffff, PLAN_OVERLAY, REACH },
		{ "all memory but the image", REACH - IMAGE, 0xffff, PLAN_OVERLAY, REACH },
		{ "a minimum no block holds", REACH - IMAGE + 1, 0xffff, PLAN_REFUSE, 0 },
	};
	for (auto &c : cases) {
		arena = usual_arena();
		uint8_t head[MZ_HEADER_SIZE] = {};
		if (c.result == PLAN_REFUSE && c.min == 0xffff) {
			head[MZ_PAGES] = 2;
			head[MZ_HEADER_PARAS] = 2;
			head[MZ_MIN_ALLOC] = head[MZ_MIN_ALLOC + 1] = 0xff;
			EXPECT_EQ(read_program(head, 1024, 0), PLAN_REFUSE) << c.what;
			continue;
		}
		read_exe(c.min, c.max);
		program.name_bytes = NAME;
		ASSERT_EQ(plan_start(), c.result) << c.what;
		if (c.result != PLAN_OVERLAY)
			continue;
		EXPECT_EQ(plan.block, c.block) << c.what;
		EXPECT_EQ(plan.shift, 0) << c.what;
		expect_sound_plan(c.what);
		EXPECT_EQ(plan.cs, PSP + PSP_PARAS + 1) << c.what;
		EXPECT_EQ(plan.ss, PSP + PSP_PARAS + 3) << c.what;
		EXPECT_EQ(plan.ip, 0x10) << c.what;
		EXPECT_EQ(plan.sp, 0x200) << c.what;
	}
}

TEST(StartPlan, HeadersThatNoDosLoadsOrThatItLoadsHigh)
{
	uint8_t head[MZ_HEADER_SIZE] = {};
	head[MZ_PAGES] = 2;
	head[MZ_HEADER_PARAS] = 2;
	EXPECT_EQ(read_program(head, 1024, 0), PLAN_CHILD) << "no minimum, no maximum";
	head[MZ_MIN_ALLOC] = head[MZ_MIN_ALLOC + 1] = 0xff;
	EXPECT_EQ(read_program(head, 1024, 0), PLAN_REFUSE) << "a minimum past 64 KB";
	head[MZ_MIN_ALLOC] = head[MZ_MIN_ALLOC + 1] = 0;
	head[MZ_MAX_ALLOC] = 1;
	head[MZ_PAGES + 1] = 0x08;
	EXPECT_EQ(read_program(head, 1024, 0), PLAN_REFUSE) << "1 MB of pages";
}

TEST(StartPlan, ComProgramsGetAllMemoryWithTheirStackAtTheTop)
{
	struct {
		const char *what;
		int32_t size;
		uint16_t reach;
		int16_t result;
		uint16_t sp;
	} cases[] = {
		{ "1 byte", 1, REACH, PLAN_OVERLAY, 0 },
		{ "64 KB less the PSP", 0xff00, REACH, PLAN_OVERLAY, 0 },
		{ "in a block under 64 KB", 1, 0x0f00, PLAN_OVERLAY, 0xf000 },
		{ "larger than the free memory", 0xff00, 0x1000, PLAN_REFUSE, 0 },
	};
	for (auto &c : cases) {
		arena = usual_arena();
		arena.reach = c.reach;
		if (c.reach < BLOCK)
			arena.block = c.reach - 0x100;
		ASSERT_EQ(read_program(nullptr, c.size, 1), PLAN_OVERLAY);
		program.name_bytes = NAME;
		ASSERT_EQ(plan_start(), c.result) << c.what;
		if (c.result != PLAN_OVERLAY)
			continue;
		EXPECT_EQ(plan.block, c.reach) << c.what;
		EXPECT_EQ(plan.sp, c.sp) << c.what;
		EXPECT_EQ(plan.cs, plan.psp) << c.what;
		EXPECT_EQ(plan.ip, 0x100) << c.what;
		expect_sound_plan(c.what);
	}
}

// Our environment block as a kernel that sizes it to the strings, the
// count and the name leaves it for our own name of 13 or of 68 bytes, or
// with room to spare, and a program's name of other lengths: the block
// grows to the name over a free block between it and ours and into the
// start of our block, whose PSP moves up; it shrinks to a shorter name,
// and our PSP moves down, only where DOS sized it to our name and it
// lies next to our block.
TEST(StartPlan, TheEnvironmentIsTheBlockDosWouldGiveTheProgramsName)
{
	const uint16_t at = 0x100;
	auto paras = [&](uint16_t name) -> uint16_t { return (at + name + 15) / 16; };
	const uint16_t tight = paras(13), grown = paras(79), longest = paras(128);
	const uint16_t sized = paras(68), small = paras(9);
	struct {
		const char *what;
		uint16_t own, env_paras, env_room, name;
		int16_t result;
		uint16_t env_paras_after;
		int16_t shift;
	} cases[] = {
		{ "the name fits", 13, tight, tight, 13, PLAN_OVERLAY, 0, 0 },
		{ "next to our block", 13, tight, tight, 79, PLAN_OVERLAY, grown, grown - tight },
		{ "a free block between, large enough", 13, tight, tight + 8, 79, PLAN_OVERLAY, grown, 0 },
		{ "a free block between, just large enough", 13, tight, grown, 79, PLAN_OVERLAY, grown, 0 },
		{ "a free block between, too small", 13, tight, tight + 2, 79, PLAN_OVERLAY, grown,
		  grown - tight - 2 },
		{ "the longest name DOS gives", 13, tight, tight, 128, PLAN_OVERLAY, longest,
		  longest - tight },
		{ "another block between", 13, tight, 0, 79, PLAN_CHILD, 0, 0 },
		{ "a shorter name, sized to ours, next to our block", 68, sized, sized, 9, PLAN_OVERLAY,
		  small, small - sized },
		{ "a shorter name, room to spare", 68, sized + 5, sized + 5, 9, PLAN_OVERLAY, 0, 0 },
		{ "a shorter name, a free block between", 68, sized, sized + 3, 9, PLAN_OVERLAY, 0, 0 },
	};
	ASSERT_LT(small, sized);
	for (auto &c : cases) {
		arena = usual_arena();
		arena.env_paras = c.env_paras;
		arena.env_room = c.env_room;
		arena.env = c.env_room ? PSP - 1 - c.env_room : 0x0200;
		arena.name_at = at;
		arena.own_name_bytes = c.own;
		read_exe(0x10, 0xffff);
		program.name_bytes = c.name;
		ASSERT_EQ(plan_start(), c.result) << c.what;
		if (c.result != PLAN_OVERLAY)
			continue;
		EXPECT_EQ(plan.env_paras, c.env_paras_after) << c.what;
		EXPECT_EQ(plan.shift, c.shift) << c.what;
		EXPECT_LE(plan.shift, MAX_SHIFT) << c.what;	/* the dead start-up code */
		EXPECT_EQ(plan.block, REACH - c.shift) << c.what;
		expect_sound_plan(c.what);
	}
}

TEST(StartPlan, AStartThatCannotBeLoadedInOurPlaceRunsAsOurChild)
{
	struct {
		const char *what;
		start_arena arena;
	} cases[] = {
		{ "loaded high", { 0xc800, BLOCK, 0x1000, 0xa000, ENV, ENV_PARAS, ENV_PARAS, 0x100, 13 } },
		{ "no environment", { PSP, BLOCK, REACH, 0xa000, 0, 0, 0, 0, 0 } },
		{ "no room for the loader past our block",
		  { PSP, BLOCK, BLOCK + LOADER_PARAS, 0xa000, ENV, ENV_PARAS, ENV_PARAS, 0x100, 13 } },
	};
	for (auto &c : cases) {
		arena = c.arena;
		read_exe(0x10, 0x10);
		program.name_bytes = NAME;
		EXPECT_EQ(plan_start(), PLAN_CHILD) << c.what;
	}
}

}  // namespace
