// The model of the DOS machine that the host build runs on, and the
// controls that tests use to set it up and read it back.
#pragma once
#include <stdint.h>
#include <stddef.h>
#include <map>
#include <string>
#include <vector>

namespace host {

// What exit raises: the program's end, caught by run().
struct program_exit {
	int code;
};

struct dir_entry {
	std::string name;
	int32_t size;
	uint16_t date;
	uint8_t attrib;
};

// A mouse button as the driver keeps it: presses since the last query
// and where the last one was, in driver units (8 a cell).
struct mouse_button {
	int presses = 0;
	int x = 0, y = 0;
};

struct machine {
	std::string stdout_text;
	std::vector<dir_entry> directory;	/* in directory order */
	std::string last_pattern;
	int last_attrib = -1;
	bool search_lists_all = false;		/* hidden, system, directories too, whatever the mask */
	size_t heap_limit = SIZE_MAX;		/* bytes the program may hold */
	size_t heap_used = 0;
	std::vector<uint32_t> dos_free_blocks = { 0x8000 };	/* DOS's, in paragraphs */
	int far_records = 0;			/* records held outside the heap */
	bool mouse_installed = false;
	bool mouse_vector_empty = false;	/* INT 33h null or at an IRET */
	int mouse_calls = 0;
	int mouse_shows = 0, mouse_hides = 0;
	mouse_button buttons[2];		/* left, right */
	// The current drive (AH=19h, 0 for A:), each drive DOS knows with its
	// current directory (AH=47h's answer), and the drives SUBST puts over
	// a directory, whose names' true names (AH=60h) begin there.
	uint8_t current_drive = 2;
	std::map<char, std::string> current_dirs = { { 'C', "" } };
	std::map<char, std::string> substitutes;	/* 'X': "C:\\GAMES" */
};

extern machine dos;

// A fresh machine: empty directory, no output, unlimited heap, 512 KB of
// DOS memory in one block, no mouse.
void reset();
// The heap that lets the far records put n records in it while keeping
// kept bytes free (platform/far.h's far_keep_near): one block's header,
// what is kept with the headers and rounding of the blocks it serves,
// then the records.
size_t heap_for_records(int n, size_t kept);
void add_file(const std::string &name, int32_t size = 0, uint16_t date = 0,
	      uint8_t attrib = 0x20);

// The model's true name of a name qualified with its drive (AH=60h): on
// a drive that SUBST made, the drive and its root are the directory's.
std::string true_name(const std::string &name);

enum { LEFT = 0, RIGHT = 1 };

// A press of button at a cell, as the driver would record it.
void click(int button, int column, int row);

// Runs the program's main with these arguments (argv[0] is added) and
// returns its exit code, whether it returned or called exit.
int run(const std::vector<std::string> &args);

}
