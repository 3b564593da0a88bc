// Random machines for the fuzz tests: one seeded generator draws the
// directory, the screen, the colours, the disk's faults and a script of
// keys and clicks that the console model hands out as the program waits.
#pragma once
#include <stdint.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fuzz {

extern std::mt19937 rng;
extern std::ostringstream story;	/* what this run was given, for a failure */

int pick(int lo, int hi);		/* lo to hi, both included */
bool chance(int percent);

// A scripted input: a plain key 1-255, an extended key (EXTENDED + scan
// code) or a click of button at (column, row).
enum { EXTENDED = 0x100, CLICK = -1 };
struct input {
	int key;
	int button, column, row;
};

// A fresh machine and generator for this seed.  When the script has run
// out, a waiting menu gets Esc and a waiting getch gets Enter, so that
// every run ends.
void start(uint32_t seed);
void set_script(const std::vector<input> &script);

void random_screen();			/* cells, cursor and video mode */
bool text_screen();			/* a mode the windows are drawn for */
void random_colours();
void random_directory();
std::vector<std::string> random_arguments();
std::vector<input> menu_script();
std::vector<input> dialog_script();
std::vector<uint8_t> random_executable();
void random_cfg_faults(size_t exe_size);	/* the disk, the heap, the interpreter */
void random_program_start();

}
