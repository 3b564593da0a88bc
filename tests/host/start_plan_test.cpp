#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "libc.h"
#include "platform/start_plan.h"
#include "platform/dos_structures.h"

namespace {

// Our block as KELVO.EXE has it, right after our environment block, with
// all of conventional memory free above it, and high enough for an
// environment of 32 KB below.
const uint16_t PSP = 0x0ca9, BLOCK = 0x13e1, ENV_PARAS = 0x18, ENV = PSP - 1 - ENV_PARAS;
const uint16_t REACH = 0x9fff - PSP;
const uint16_t IMAGE = 2 * 32 - 2 + PSP_PARAS;		/* two pages, a two-paragraph header */
const uint16_t NAME = 20;				/* C:\GAMES\PROG.EXE and its NUL */

// An environment block of paras: a string, the NUL that ends it and the
// one that ends the strings, the count of 1 and, at, a name of own bytes
// with its NUL.
std::vector<uint8_t> environment(uint16_t paras, uint16_t at, uint16_t own)
{
	std::vector<uint8_t> env(paras * 16, 0);
	std::fill_n(env.begin(), at - 4, 'S');
	env[at - 2] = 1;
	std::fill_n(env.begin() + at, own - 1, 'N');
	return env;
}

std::vector<uint8_t> env_bytes;

// The arena with the environment block env_bytes at env, and the header
// after it owned by owner and paras long (ours when it lies right before
// our block).
start_arena make_arena(uint16_t env, uint16_t owner = PSP, uint16_t paras = BLOCK)
{
	return { .psp = PSP, .block = BLOCK, .reach = REACH, .top = 0xa000, .env = env,
		 .env_paras = (uint16_t)(env_bytes.size() / 16), .next_owner = owner,
		 .next_paras = paras, .env_bytes = env_bytes.data(),
		 .env_size = (uint16_t)env_bytes.size(), .hole = 0, .hole_paras = 0 };
}

start_arena usual_arena()
{
	env_bytes = environment(ENV_PARAS, 0x100, 13);
	return make_arena(ENV);
}

// An MZ header's fields: a sound one of two pages with a two-paragraph
// header by default.
struct mz_fields {
	uint16_t last_page = 0, pages = 2, relocations = 0, header_paras = 2;
	uint16_t min = 0x10, max = 0xffff, ss = 3, sp = 0x200, ip = 0x10, cs = 1;
	uint16_t reloc_table = MZ_HEADER_SIZE;
	const char *signature = "MZ";
};

std::vector<uint8_t> mz(const mz_fields &f)
{
	std::vector<uint8_t> h(MZ_HEADER_SIZE, 0);
	h[MZ_SIGNATURE] = f.signature[0];
	h[MZ_SIGNATURE + 1] = f.signature[1];
	auto put = [&](int at, uint16_t v) { h[at] = v & 0xff; h[at + 1] = v >> 8; };
	put(MZ_LAST_PAGE, f.last_page);
	put(MZ_PAGES, f.pages);
	put(MZ_RELOCATIONS, f.relocations);
	put(MZ_HEADER_PARAS, f.header_paras);
	put(MZ_MIN_ALLOC, f.min);
	put(MZ_MAX_ALLOC, f.max);
	put(MZ_SS, f.ss);
	put(MZ_SP, f.sp);
	put(MZ_IP, f.ip);
	put(MZ_CS, f.cs);
	put(MZ_RELOC_TABLE, f.reloc_table);
	return h;
}

std::vector<uint8_t> cut(std::vector<uint8_t> v, size_t n)
{
	v.resize(n);
	return v;
}

// The needs of an EXE of two pages with a two-paragraph header, asking
// for min and max paragraphs beyond its image.
void read_exe(uint16_t min, uint16_t max)
{
	auto head = mz({ .min = min, .max = max });
	ASSERT_EQ(read_program(head.data(), head.size(), 1024, 1), PLAN_OVERLAY);
	needs.name_bytes = NAME;
}

// What must hold of every plan: the loader lies on no arena header, on
// no byte of the running launcher and none of the image, and inside the
// memory that our block can reach; the environment holds the name, and
// it and the free block after it end at our block's header when they
// touch it.
void expect_sound_plan(const std::string &what)
{
	SCOPED_TRACE(what);
	const loader_fields &f = plan.fields;
	uint16_t loader = plan.loader, loader_end = plan.loader + LOADER_PARAS;
	uint16_t program_end = plan.shift + f.block;
	EXPECT_GT(loader, arena.block) << "on the launcher or the header after it";
	EXPECT_GE(loader, plan.shift + needs.image) << "under the image";
	EXPECT_TRUE(loader_end <= program_end || loader > program_end) << "on the program's header";
	EXPECT_LE(loader_end, arena.reach) << "past the memory we can reach";
	uint16_t env_paras = plan.env_paras ? plan.env_paras : arena.env_paras;
	EXPECT_GE(env_paras * 16, plan.name_at + needs.name_bytes) << "the name does not fit";
	EXPECT_EQ(f.psp, arena.psp + plan.shift);
	uint16_t run = arena.env_paras + (arena.next_owner ? 0 : 1 + arena.next_paras);
	if (f.env && f.env == arena.hole) {
		EXPECT_GE(arena.hole_paras, plan.env_paras) << "the hole is too small";
		EXPECT_EQ(plan.env_rest, arena.hole_paras - plan.env_paras) << "the hole's rest";
		if (plan.shift) {
			EXPECT_EQ(plan.shift, arena.env - arena.psp) << "the block before ours not joined";
			EXPECT_EQ(plan.freed_paras, 0) << "freed where the program's block takes it";
		} else {
			EXPECT_EQ(plan.freed_paras, run) << "the old block";
		}
		return;
	}
	if (plan.shift) {
		EXPECT_EQ(f.env + plan.env_paras, arena.psp - 1 + plan.shift) << "env and header apart";
	}
	if (f.env != arena.env) {
		EXPECT_EQ(f.env, arena.psp) << "moved elsewhere than to the start of our block";
		EXPECT_EQ(plan.freed_paras, run) << "the free block after it";
	} else {
		EXPECT_EQ(plan.freed_paras, 0) << "a block freed where it stays";
	}
	if (plan.env_rest) {
		EXPECT_EQ(plan.shift, 0);
		EXPECT_EQ(arena.next_owner, 0) << "a rest where no free block was";
		EXPECT_EQ(arena.env + plan.env_paras + plan.env_rest,
			  arena.env + arena.env_paras + 1 + arena.next_paras) << "the rest";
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
		{ "the most there is", REACH - IMAGE, REACH - IMAGE, PLAN_OVERLAY, REACH },
		{ "a server's 667h to 767h", 0x667, 0x767, PLAN_OVERLAY, IMAGE + 0x767 },
		{ "a maximum under the minimum", 0xcc6, 0x313, PLAN_OVERLAY, IMAGE + 0x313 },
		{ "a small minimum, the most", 0x10, 0xffff, PLAN_OVERLAY, REACH },
		{ "all memory but the image", REACH - IMAGE, 0xffff, PLAN_OVERLAY, REACH },
		{ "a minimum no block holds", REACH - IMAGE + 1, 0xffff, PLAN_REFUSE, 0 },
	};
	for (auto &c : cases) {
		arena = usual_arena();
		read_exe(c.min, c.max);
		ASSERT_EQ(plan_start(), c.result) << c.what;
		if (c.result != PLAN_OVERLAY)
			continue;
		const loader_fields &f = plan.fields;
		EXPECT_EQ(f.block, c.block) << c.what;
		EXPECT_EQ(plan.shift, 0) << c.what;
		expect_sound_plan(c.what);
		EXPECT_EQ(f.cs, PSP + PSP_PARAS + 1) << c.what;
		EXPECT_EQ(f.ss, PSP + PSP_PARAS + 3) << c.what;
		EXPECT_EQ(f.ip, 0x10) << c.what;
		EXPECT_EQ(f.sp, 0x200) << c.what;
		EXPECT_EQ(f.load, PSP + PSP_PARAS) << c.what;
		EXPECT_EQ(f.com, 0) << c.what;
	}
}

// What DOS loads and how, before anything is given up: a sound MZ image
// in our place, one with no minimum and no maximum at the top of memory;
// a COM image that fits its segment; nothing else.
TEST(StartPlan, OnlyFilesThatDosLoadsAreStarted)
{
	std::vector<uint8_t> text = { 'e', 'c', 'h', 'o' };
	struct {
		const char *what;
		std::vector<uint8_t> head;
		int32_t size;
		int16_t named_exe;
		int16_t result;
	} cases[] = {
		{ "MZ image", mz({ .last_page = 100, .relocations = 1 }), 612, 1, PLAN_OVERLAY },
		{ "ZM image", mz({ .last_page = 100, .reloc_table = 0, .signature = "ZM" }), 612, 1,
		  PLAN_OVERLAY },
		{ "full last page", mz({}), 1024, 1, PLAN_OVERLAY },
		{ "overlay data after the image", mz({ .last_page = 100 }), 9000, 1, PLAN_OVERLAY },
		{ "MZ named .COM", mz({ .last_page = 100 }), 612, 0, PLAN_OVERLAY },
		{ "no minimum, no maximum: loaded high", mz({ .min = 0, .max = 0 }), 1024, 1,
		  PLAN_CHILD },
		{ "a minimum past 64 KB", mz({ .min = 0xffff }), 1024, 1, PLAN_REFUSE },
		{ "1 MB of pages", mz({ .pages = 0x800 }), 0x100000, 1, PLAN_REFUSE },
		{ "only the signature", { 'M', 'Z' }, 2, 1, PLAN_REFUSE },
		{ "header cut short", cut(mz({ .last_page = 100 }), MZ_HEADER_SIZE - 1),
		  MZ_HEADER_SIZE - 1, 1, PLAN_REFUSE },
		{ "no pages", mz({ .last_page = 100, .pages = 0 }), 612, 1, PLAN_REFUSE },
		{ "last page over 511", mz({ .last_page = 512 }), 1024, 1, PLAN_REFUSE },
		{ "header of one paragraph", mz({ .last_page = 100, .header_paras = 1 }), 612, 1,
		  PLAN_REFUSE },
		{ "header larger than the image", mz({ .last_page = 100, .header_paras = 40 }), 612, 1,
		  PLAN_REFUSE },
		{ "header past the file", mz({ .pages = 40, .header_paras = 64 }), 612, 1, PLAN_REFUSE },
		{ "relocations past the file", mz({ .last_page = 100, .relocations = 200 }), 612, 1,
		  PLAN_REFUSE },
		{ "COM image", text, 4, 0, PLAN_OVERLAY },
		{ "COM image of one byte M", { 'M' }, 1, 0, PLAN_OVERLAY },
		{ "COM image of FEFFh bytes", text, 0xff00 - 1, 0, PLAN_OVERLAY },
		{ "largest COM image", text, 0xff00, 0, PLAN_OVERLAY },
		{ "COM image too large", text, 0xff00 + 1, 0, PLAN_REFUSE },
		{ "empty file", {}, 0, 0, PLAN_REFUSE },
		{ "EXE name without MZ", text, 4, 1, PLAN_REFUSE },
	};
	for (auto &c : cases) {
		EXPECT_EQ(read_program(c.head.data(), c.head.size(), c.size, c.named_exe), c.result)
			<< c.what;
		EXPECT_EQ(needs.com, c.head.size() < 2 || c.head[0] == 'e') << c.what;
	}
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
	const uint8_t text[] = "echo";
	for (auto &c : cases) {
		arena = usual_arena();
		arena.reach = c.reach;
		if (c.reach < BLOCK)
			arena.block = c.reach - 0x100;
		ASSERT_EQ(read_program(text, sizeof text, c.size, 0), PLAN_OVERLAY);
		needs.name_bytes = NAME;
		ASSERT_EQ(plan_start(), c.result) << c.what;
		if (c.result != PLAN_OVERLAY)
			continue;
		const loader_fields &f = plan.fields;
		EXPECT_EQ(f.block, c.reach) << c.what;
		EXPECT_EQ(f.sp, c.sp) << c.what;
		EXPECT_EQ(f.cs, f.psp) << c.what;
		EXPECT_EQ(f.ip, 0x100) << c.what;
		EXPECT_EQ(f.com, 1) << c.what;
		expect_sound_plan(c.what);
	}
}

// Where the program's name goes: past the strings, the NUL that ends
// them and the count, which the plan finds in the environment's bytes.
TEST(StartPlan, TheNameGoesPastTheStringsAndTheCount)
{
	using bytes = std::vector<uint8_t>;
	struct {
		const char *what;
		bytes env;
		int16_t result;
		uint16_t name_at;
	} cases[] = {
		{ "one string", bytes{ 'A', '=', '1', 0, 0, 1, 0, 'C', ':', 0 }, PLAN_OVERLAY, 7 },
		{ "two strings", bytes{ 'A', '=', 0, 'B', '=', 0, 0, 1, 0, 'C', 0 }, PLAN_OVERLAY, 9 },
		{ "no strings: a lone NUL", bytes{ 0, 1, 0, 'C', ':', 0 }, PLAN_OVERLAY, 3 },
		{ "strings that do not end in the block", bytes(16, 'S'), PLAN_CHILD, 0 },
		{ "one NUL at the block's end", [] { bytes b(16, 'S'); b[15] = 0; return b; }(),
		  PLAN_CHILD, 0 },
	};
	for (auto &c : cases) {
		env_bytes = c.env;
		env_bytes.resize(32, 0);	/* two paragraphs: the name grows the block */
		if (c.result == PLAN_CHILD)
			env_bytes.resize(16);
		arena = make_arena(PSP - 1 - env_bytes.size() / 16);
		read_exe(0x10, 0xffff);
		needs.name_bytes = 4;
		ASSERT_EQ(plan_start(), c.result) << c.what;
		if (c.result == PLAN_OVERLAY) {
			EXPECT_EQ(plan.name_at, c.name_at) << c.what;
		}
	}
}

// Our environment block as a kernel that sizes it to the strings, the
// count and the name leaves it for our own name of 13 or of 68 bytes, or
// with room to spare, and a program's name of other lengths: the block
// grows to the name over a free block between it and ours and into the
// start of our block, whose PSP moves up, or over the free block after
// it below a resident program (the hole that program's freed environment
// left, where DOS put ours) when that holds the name; it shrinks to a
// shorter name, and our PSP moves down, only where DOS sized it to our
// name and it lies right before our block.
TEST(StartPlan, TheEnvironmentIsTheBlockDosWouldGiveTheProgramsName)
{
	const uint16_t at = 0x100, large = ENV_MAX - 0x100;
	auto paras = [](uint16_t name, uint16_t strings = 0x100) -> uint16_t {
		return (strings + name + 15) / 16;
	};
	const uint16_t tight = paras(13), grown = paras(79), longest = paras(128);
	const uint16_t sized = paras(68), small = paras(9);
	const uint16_t large_tight = paras(13, large), large_grown = paras(79, large);
	// right before our block, a resident program of 10h paragraphs
	// between, or else a free block of so many paragraphs; hole, a free
	// block of so many after the environment below a resident program
	enum { NEXT_TO_US = -1, OWNED = -2 };
	struct {
		const char *what;
		uint16_t own, env_paras;
		int16_t between;
		uint16_t name;
		int16_t result;
		uint16_t env_paras_after, env_rest;
		int16_t shift;
		uint16_t hole = 0, strings = at;
	} cases[] = {
		{ "the name fits", 13, tight, NEXT_TO_US, 13, PLAN_OVERLAY, 0, 0, 0 },
		{ "next to our block", 13, tight, NEXT_TO_US, 79, PLAN_OVERLAY, grown, 0, grown - tight },
		{ "a free block between, large enough", 13, tight, 7, 79, PLAN_OVERLAY, grown,
		  tight + 8 - grown, 0 },
		{ "a free block between, just large enough", 13, tight, grown - tight - 1, 79,
		  PLAN_OVERLAY, grown, 0, 0 },
		{ "a free block between, too small", 13, tight, 1, 79, PLAN_OVERLAY, grown, 0,
		  grown - tight - 2 },
		{ "the longest name DOS gives", 13, tight, NEXT_TO_US, 128, PLAN_OVERLAY, longest, 0,
		  longest - tight },
		{ "a resident program between: to the start of our block", 13, tight, OWNED, 79,
		  PLAN_OVERLAY, grown, 0, grown + 1 },
		{ "a shorter name, sized to ours, next to our block", 68, sized, NEXT_TO_US, 9,
		  PLAN_OVERLAY, small, 0, small - sized },
		{ "a shorter name, room to spare", 68, sized + 5, NEXT_TO_US, 9, PLAN_OVERLAY, 0, 0, 0 },
		{ "a shorter name, a free block between", 68, sized, 2, 9, PLAN_OVERLAY, 0, 0, 0 },
		{ "a hole below a resident program holds the name", 13, tight, OWNED, 79,
		  PLAN_OVERLAY, grown, tight + 8 - grown, 0, 7 },
		{ "a hole below a resident program, just large enough", 13, tight, OWNED, 79,
		  PLAN_OVERLAY, grown, 0, 0, (uint16_t)(grown - tight - 1) },
		{ "a hole below a resident program, too small: to the start of our block", 13, tight,
		  OWNED, 79, PLAN_OVERLAY, grown, 0, grown + 1, (uint16_t)(grown - tight - 2) },
		{ "a large environment below a resident program: to the start of our block", 13,
		  large_tight, OWNED, 79, PLAN_OVERLAY, large_grown, 0, large_grown + 1, 0, large },
		{ "a large environment in a hole", 13, large_tight, OWNED, 79, PLAN_OVERLAY,
		  large_grown, large_tight + 6 - large_grown, 0, 5, large },
		{ "a large environment next to our block", 13, large_tight, NEXT_TO_US, 79,
		  PLAN_OVERLAY, large_grown, 0, large_grown - large_tight, 0, large },
	};
	ASSERT_LT(small, sized);
	for (auto &c : cases) {
		env_bytes = environment(c.env_paras, c.strings, c.own);
		if (c.between == NEXT_TO_US)
			arena = make_arena(PSP - 1 - c.env_paras);
		else if (c.between == OWNED && c.hole)
			arena = make_arena(PSP - 1 - c.env_paras - 1 - c.hole - 1 - 0x10, 0, c.hole);
		else if (c.between == OWNED)
			arena = make_arena(PSP - 1 - c.env_paras - 1 - 0x10, 0x0300, 0x10);
		else
			arena = make_arena(PSP - 1 - c.env_paras - 1 - c.between, 0, c.between);
		read_exe(0x10, 0xffff);
		needs.name_bytes = c.name;
		ASSERT_EQ(plan_start(), c.result) << c.what;
		if (c.result != PLAN_OVERLAY)
			continue;
		EXPECT_EQ(plan.name_at, c.strings) << c.what;
		EXPECT_EQ(plan.env_paras, c.env_paras_after) << c.what;
		EXPECT_EQ(plan.env_rest, c.env_rest) << c.what;
		EXPECT_EQ(plan.shift, c.shift) << c.what;
		EXPECT_EQ(plan.fields.block, REACH - c.shift) << c.what;
		expect_sound_plan(c.what);
	}
}

// The first free block below ours that holds the environment the
// program needs, as the arena walk finds it, where EXEC's first fit puts
// it, our block and environment counted free: below our environment,
// where a resident program freed its own (too small for ours, sized to
// our name), it takes a shorter one, and the block right before ours
// joins the program's; above it, it takes one that cannot grow in
// place; where the environment can stay or grow in place, a hole above
// it is not taken, nor is any where the kernel leaves room to spare.
TEST(StartPlan, TheEnvironmentGoesToTheFirstFreeBlockThatHoldsIt)
{
	auto paras = [](uint16_t name, uint16_t strings = 0x100) -> uint16_t {
		return (strings + name + 15) / 16;
	};
	const uint16_t large = ENV_MAX - 0x100;
	const uint16_t sized = paras(68), small = paras(9), tight = paras(13), grown = paras(79);
	const uint16_t large_sized = paras(68, large), large_small = paras(9, large);
	const uint16_t LOW = 0x0200;	/* a hole below a resident program below us */
	// where the environment lies: right before our block; below a
	// resident program of 10h paragraphs, which lies before ours; below
	// one, with a free block of 3 after it; below one, with a hole
	// above it, then another resident program, then ours
	enum { NEXT_TO_US, OWNED, FREE_AFTER, HOLE_ABOVE };
	struct {
		const char *what;
		uint16_t own, env_paras, name;
		int where;
		uint16_t hole_paras;
		uint16_t env_paras_after, env_rest;
		int16_t moved;	/* 1: to the hole */
		uint16_t strings = 0x100;
	} cases[] = {
		{ "a shorter name, a hole below just holds it", 68, sized, 9, NEXT_TO_US, small,
		  small, 0, 1 },
		{ "a shorter name, a hole below with room over", 68, sized, 9, NEXT_TO_US, small + 3,
		  small, 3, 1 },
		{ "a shorter name, below a resident program, a hole below it", 68, sized, 9, OWNED,
		  small + 1, small, 1, 1 },
		{ "a shorter name, room to spare: the block stays", 68, sized + 2, 9, NEXT_TO_US,
		  small, 0, 0, 0 },
		{ "a large environment, a shorter name, a hole below", 68, large_sized, 9,
		  NEXT_TO_US, large_small, large_small, 0, 1, large },
		{ "a longer name that cannot grow in place, a hole above", 13, tight, 79, HOLE_ABOVE,
		  grown + 4, grown, 4, 1 },
		{ "a longer name that grows in place, a hole above it", 13, tight, 79, FREE_AFTER,
		  grown, grown, tight + 4 - grown, 0 },
	};
	for (auto &c : cases) {
		env_bytes = environment(c.env_paras, c.strings, c.own);
		uint16_t above = PSP - 1 - 0x10 - 1 - c.hole_paras;	/* the hole above's segment */
		if (c.where == NEXT_TO_US)
			arena = make_arena(PSP - 1 - c.env_paras);
		else if (c.where == OWNED)
			arena = make_arena(PSP - 1 - c.env_paras - 1 - 0x10, 0x0300, 0x10);
		else if (c.where == FREE_AFTER)
			arena = make_arena(PSP - 1 - c.env_paras - 1 - 3 - 1 - 0x10, 0, 3);
		else
			arena = make_arena(above - 1 - 0x10 - 1 - c.env_paras, 0x0300, 0x10);
		arena.hole = c.where == HOLE_ABOVE || c.where == FREE_AFTER ? above : LOW;
		arena.hole_paras = c.hole_paras;
		if (c.where == FREE_AFTER)
			arena.hole = arena.env + c.env_paras + 1;	/* the first that holds it */
		read_exe(0x10, 0xffff);
		needs.name_bytes = c.name;
		ASSERT_EQ(plan_start(), PLAN_OVERLAY) << c.what;
		EXPECT_EQ(plan.env_paras, c.env_paras_after) << c.what;
		EXPECT_EQ(plan.env_rest, c.env_rest) << c.what;
		EXPECT_EQ(plan.fields.env, c.moved ? arena.hole : arena.env) << c.what;
		int16_t shift = c.moved && c.where == NEXT_TO_US ? arena.env - PSP : 0;
		if (c.moved) {
			EXPECT_EQ(plan.shift, shift) << c.what;
		}
		EXPECT_EQ(plan.fields.block, REACH - plan.shift) << c.what;
		expect_sound_plan(c.what);
	}
}

TEST(StartPlan, AStartThatCannotBeLoadedInOurPlaceRunsAsOurChild)
{
	struct {
		const char *what;
		uint16_t psp, reach, env;
	} cases[] = {
		{ "loaded high", 0xc800, 0x1000, ENV },
		{ "no environment", PSP, REACH, 0 },
		{ "no room for the loader past our block", PSP, BLOCK + LOADER_PARAS, ENV },
	};
	for (auto &c : cases) {
		arena = usual_arena();
		arena.psp = c.psp;
		arena.reach = c.reach;
		arena.env = c.env;
		read_exe(0x10, 0x10);
		EXPECT_EQ(plan_start(), PLAN_CHILD) << c.what;
	}
}

}  // namespace
