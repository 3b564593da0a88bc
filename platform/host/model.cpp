// The model of the DOS machine: standard output, the heap, the directory
// search and the mouse driver.
#include <stdlib.h>
#include <set>
#include "model.h"
#include "disk.h"
#include "console_model.h"
#include "exec_model.h"

// The system's heap, before libc.h renames malloc and free.
static void *system_malloc(size_t n) { return malloc(n); }
static void system_free(void *p) { free(p); }

#include "libc.h"
#include "platform/services.h"
#include "platform/far.h"

// The program's main, renamed by libc.h: what run() starts.
int kelvo_main(int argc, char **argv);

namespace host {

machine dos;

// The blocks the program holds, for DOS to take back when it ends; never
// destroyed, so that what a test leaves held is still reachable at exit.
static std::set<size_t *> &held_blocks = *new std::set<size_t *>;

static void release_heap()
{
	for (size_t *p : held_blocks)
		system_free(p);
	held_blocks.clear();
}

void reset()
{
	far_release();		/* what DOS does with the records when the program ends */
	release_heap();
	dos = machine();
	reset_disk();
	reset_console();
	exec = exec_model();
}

void add_file(const std::string &name, int32_t size, uint16_t date, uint8_t attrib)
{
	dos.directory.push_back({ name, size, date, attrib });
}

void click(int button, int column, int row)
{
	dos.buttons[button].presses++;
	dos.buttons[button].x = (column - 1) * 8;
	dos.buttons[button].y = (row - 1) * 8;
	screen.idle_polls = 0;
}

int run(const std::vector<std::string> &args)
{
	std::vector<std::string> words = { "C:\\KELVO.EXE" };
	words.insert(words.end(), args.begin(), args.end());
	std::vector<char *> argv;
	for (auto &w : words)
		argv.push_back(&w[0]);
	argv.push_back(nullptr);
	try {
		return kelvo_main((int)words.size(), argv.data());
	} catch (const program_exit &e) {
		return e.code;
	}
}

}

using host::dos;

void write_stdout(const char *s, int n)
{
	dos.stdout_text.append(s, n);
}

void exit(int code)
{
	throw host::program_exit{ code };
}

// Each block remembers its size so that the limit counts what is held.
void *malloc(size_t size)
{
	if (size == 0 || dos.heap_used + size > dos.heap_limit)
		return nullptr;
	size_t *p = (size_t *)system_malloc(size + sizeof(size_t));
	*p = size;
	dos.heap_used += size;
	host::held_blocks.insert(p);
	return p + 1;
}

void free(void *block)
{
	if (!block)
		return;
	size_t *p = (size_t *)block - 1;
	dos.heap_used -= *p;
	host::held_blocks.erase(p);
	system_free(p);
}

// --- directory search: 8.3 wildcards, case folded, as DOS matches them

static bool match_part(const std::string &pat, const std::string &name)
{
	size_t i = 0;
	for (; i < pat.size(); i++) {
		if (pat[i] == '*')
			return true;
		if (i >= name.size())
			return pat[i] == '?';
		if (pat[i] != '?' && toupper(pat[i]) != toupper(name[i]))
			return false;
	}
	return i == name.size();
}

static void split_dot(const std::string &s, std::string &base, std::string &ext)
{
	size_t dot = s.find('.');
	base = dot == std::string::npos ? s : s.substr(0, dot);
	ext = dot == std::string::npos ? "" : s.substr(dot + 1);
}

static bool wildcard_match(const std::string &pattern, const std::string &name)
{
	size_t sep = pattern.find_last_of("\\/:");
	std::string pat = sep == std::string::npos ? pattern : pattern.substr(sep + 1);
	std::string pb, pe, nb, ne;
	split_dot(pat, pb, pe);
	split_dot(name, nb, ne);
	return match_part(pb, nb) && match_part(pe, ne);
}

static bool attrib_allows(uint8_t attrib, int mask)
{
	uint8_t special = attrib & (FA_HIDDEN | FA_SYSTEM | FA_DIREC | FA_LABEL);
	return (special & ~mask) == 0;
}

static int find_from(size_t index, ffblk *blk)
{
	for (; index < dos.directory.size(); index++) {
		const host::dir_entry &e = dos.directory[index];
		if ((!dos.search_lists_all && !attrib_allows(e.attrib, dos.last_attrib)) ||
		    !wildcard_match(dos.last_pattern, e.name))
			continue;
		memset(blk, 0, sizeof *blk);
		uint32_t next = index + 1;
		memcpy(blk->ff_reserved, &next, sizeof next);
		blk->ff_attrib = e.attrib;
		blk->ff_fdate = e.date;
		blk->ff_fsize = e.size;
		strncpy(blk->ff_name, e.name.c_str(), sizeof blk->ff_name - 1);
		return 0;
	}
	return -1;
}

int16_t findfirst(const char *pattern, ffblk *blk, int16_t attrib)
{
	dos.last_pattern = pattern;
	dos.last_attrib = attrib;
	return find_from(0, blk);
}

int16_t findnext(ffblk *blk)
{
	uint32_t next;
	memcpy(&next, blk->ff_reserved, sizeof next);
	return find_from(next, blk);
}

// --- software interrupts: the mouse driver

static void press_information(REGS *r)
{
	host::mouse_button &b = dos.buttons[r->x.bx & 1];
	r->x.bx = b.presses;
	r->x.cx = b.x;
	r->x.dx = b.y;
	b.presses = 0;
}

static void mouse_driver(REGS *r)
{
	dos.mouse_calls++;
	switch (r->x.ax) {
	case 0:
		r->x.ax = dos.mouse_installed ? 0xffff : 0;
		r->x.bx = 3;
		dos.buttons[0] = dos.buttons[1] = host::mouse_button();
		break;
	case 1:
		dos.mouse_shows++;
		break;
	case 2:
		dos.mouse_hides++;
		break;
	case 5:
		press_information(r);
		break;
	}
}

int16_t mouse_driver_present(void)
{
	return !dos.mouse_vector_empty;
}

// On a real PC a call through an empty vector hangs.
int16_t int86(int16_t intno, REGS *in, REGS *out)
{
	REGS r = *in;
	if (intno == 0x33 && dos.mouse_vector_empty)
		throw std::logic_error("INT 33h called through an empty vector");
	if (intno == 0x33)
		mouse_driver(&r);
	*out = r;
	return r.x.ax;
}
