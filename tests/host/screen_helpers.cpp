/*
 * Takes snapshots of the model's screen, fills it and reads parts of it back as plain values that
 * tests can compare. Coordinates start at 1 and rectangles include both edges. A snapshot is one
 * flat vector in row order, which the comparison needs to turn an index back into a position.
 */
#include "screen_helpers.h"

namespace test {

screen_cells all_cells()
{
	screen_cells v;
	for (int y = 1; y <= host::SCREEN_ROWS; y++)
		for (int x = 1; x <= host::SCREEN_COLUMNS; x++)
			v.push_back(host::cell_at(x, y));
	return v;
}

std::string first_difference(const screen_cells &before)
{
	screen_cells now = all_cells();
	// With 80 columns, index 81 gives 81 % 80 + 1 = 2 and 81 / 80 + 1 = 2, so "2,2". A snapshot
	// that is too short differs at its first missing cell.
	for (size_t i = 0; i < now.size(); i++)
		if (i >= before.size() || !(now[i] == before[i]))
			return std::to_string(i % host::SCREEN_COLUMNS + 1) + "," +
			       std::to_string(i / host::SCREEN_COLUMNS + 1);
	return "";
}

void fill_screen()
{
	for (int y = 1; y <= host::SCREEN_ROWS; y++)
		for (int x = 1; x <= host::SCREEN_COLUMNS; x++)
			host::cell_at(x, y) = { (uint8_t)('a' + (x + y) % 26), (uint8_t)((x * 7 + y) & 0x7f) };
}

void fill_screen(uint8_t ch)
{
	for (auto &row : host::screen.cells)
		for (auto &c : row)
			c = host::cell{ ch, 0x07 };
}

std::vector<std::string> picture(int left, int top, int right, int bottom)
{
	std::vector<std::string> rows;
	for (int y = top; y <= bottom; y++)
		rows.push_back(host::screen_text(y, left, right));
	return rows;
}

std::vector<int> row_attrs(int row, int left, int right)
{
	std::vector<int> v;
	for (int x = left; x <= right; x++)
		v.push_back(host::cell_at(x, row).attr);
	return v;
}

std::set<uint8_t> attr_set(int left, int top, int right, int bottom)
{
	std::set<uint8_t> found;
	for (int y = top; y <= bottom; y++)
		for (int x = left; x <= right; x++)
			found.insert(host::cell_at(x, y).attr);
	return found;
}

std::string repeat(const std::string &s, int n)
{
	std::string r;
	while (n-- > 0)
		r += s;
	return r;
}

}
