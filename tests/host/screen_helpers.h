// Reading and filling the model's screen, for the tests of what the
// program draws.
#pragma once
#include <stdint.h>
#include <set>
#include <string>
#include <vector>
#include "console_model.h"

namespace test {

using screen_cells = std::vector<host::cell>;

// Every cell, row by row.
screen_cells all_cells();

// "column,row" of the first cell that differs from before; "" when none.
std::string first_difference(const screen_cells &before);

// Something for a window to cover and put back: no two neighbouring cells
// alike.
void fill_screen();

// Character ch in light grey on black everywhere.
void fill_screen(uint8_t ch);

// The rectangle's rows, top to bottom, as text.
std::vector<std::string> picture(int left, int top, int right, int bottom);

// The attributes of row's cells from left to right.
std::vector<int> row_attrs(int row, int left, int right);

// The attributes found in the rectangle.
std::set<uint8_t> attr_set(int left, int top, int right, int bottom);

// s n times over, for rows of frame characters.
std::string repeat(const std::string &s, int n);

}
