// The text console over an array of cells, with the same rules as the DOS
// side: literal text but for the backspace, wrap at the last column,
// scroll at the last row.
#include "model.h"
#include "console_model.h"
#include "libc.h"
#include "platform/console.h"
#include "platform/attribute.h"

namespace host {

console_state screen;

void reset_console()
{
	screen = console_state();
}

cell &cell_at(int column, int row)
{
	if (column < 1 || column > SCREEN_COLUMNS || row < 1 || row > SCREEN_ROWS)
		throw std::out_of_range("cell off the screen");
	return screen.cells[row - 1][column - 1];
}

static const char *const cp437[256] = {
	" ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
	"►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
	" ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
	"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
	"@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
	"P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
	"`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
	"p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
	"Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
	"É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
	"á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
	"░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
	"└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
	"╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
	"α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
	"≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

std::string screen_text(int row, int left, int right)
{
	std::string s;
	for (int x = left; x <= right; x++)
		s += cp437[cell_at(x, row).ch];
	return s;
}

void type_keys(const std::string &text)
{
	for (unsigned char c : text)
		screen.keys.push_back(c);
	screen.idle_polls = 0;
}

void press_key(int code)
{
	screen.keys.push_back(code & 0xff);
	screen.idle_polls = 0;
}

void press_extended(int scan)
{
	screen.keys.push_back(0);
	screen.keys.push_back(scan & 0xff);
	screen.idle_polls = 0;
}

int bells()
{
	int n = 0;
	for (char c : dos.stdout_text)
		n += c == 7;
	return n;
}

}

using host::screen;

static bool on_screen(int x, int y)
{
	return x >= 1 && x <= host::SCREEN_COLUMNS && y >= 1 && y <= host::SCREEN_ROWS;
}

static void scroll_up()
{
	for (int y = 0; y < host::SCREEN_ROWS - 1; y++)
		for (int x = 0; x < host::SCREEN_COLUMNS; x++)
			screen.cells[y][x] = screen.cells[y + 1][x];
	for (auto &c : screen.cells[host::SCREEN_ROWS - 1])
		c = host::cell{ ' ', screen.attr };
}

int16_t cputs(const char *text)
{
	screen.writes++;
	int n = 0;
	for (const char *p = text; *p; p++, n++) {
		if (*p == '\b') {
			if (screen.x > 1)
				screen.x--;
			continue;
		}
		screen.cells[screen.y - 1][screen.x - 1] = host::cell{ (uint8_t)*p, screen.attr };
		if (++screen.x > host::SCREEN_COLUMNS) {
			screen.x = 1;
			if (++screen.y > host::SCREEN_ROWS) {
				scroll_up();
				screen.y = host::SCREEN_ROWS;
			}
		}
	}
	return n;
}

void gotoxy(int16_t column, int16_t row)
{
	if (!on_screen(column, row))
		return;
	screen.x = column;
	screen.y = row;
}

int16_t wherex(void)
{
	return screen.x;
}

int16_t wherey(void)
{
	return screen.y;
}

void textcolor(int16_t colour)
{
	screen.attr = with_text_colour(screen.attr, colour);
}

void textbackground(int16_t colour)
{
	screen.attr = with_background(screen.attr, colour);
}

void textattr(int16_t attribute)
{
	screen.attr = attribute;
}

void gettextinfo(text_info *info)
{
	info->winleft = 1;
	info->wintop = 1;
	info->winright = host::SCREEN_COLUMNS;
	info->winbottom = host::SCREEN_ROWS;
	info->attribute = screen.attr;
	info->normattr = screen.normal_attr;
	info->currmode = screen.mode;
	info->screenheight = host::SCREEN_ROWS;
	info->screenwidth = host::SCREEN_COLUMNS;
	info->curx = screen.x;
	info->cury = screen.y;
}

static bool rectangle_fits(int left, int top, int right, int bottom)
{
	return on_screen(left, top) && on_screen(right, bottom) && left <= right && top <= bottom;
}

int16_t gettext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		void *buffer)
{
	if (!rectangle_fits(left, top, right, bottom))
		return 0;
	uint8_t *out = (uint8_t *)buffer;
	for (int y = top; y <= bottom; y++)
		for (int x = left; x <= right; x++) {
			*out++ = host::cell_at(x, y).ch;
			*out++ = host::cell_at(x, y).attr;
		}
	return 1;
}

// The cells of a row of the screen from left to right.
static void put_row_cells(int left, int right, int y, const uint8_t *in)
{
	for (int x = left; x <= right; x++, in += 2)
		host::cell_at(x, y) = host::cell{ in[0], in[1] };
}

int16_t puttext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		const void *buffer)
{
	if (!rectangle_fits(left, top, right, bottom))
		return 0;
	screen.writes++;
	const uint8_t *in = (const uint8_t *)buffer;
	for (int y = top; y <= bottom; y++, in += 2 * (right - left + 1))
		put_row_cells(left, right, y, in);
	return 1;
}

int16_t puttext_rows(int16_t left, int16_t top, int16_t right, int16_t bottom,
		     const void *row)
{
	if (!rectangle_fits(left, top, right, bottom))
		return 0;
	screen.writes++;
	for (int y = top; y <= bottom; y++)
		put_row_cells(left, right, y, (const uint8_t *)row);
	return 1;
}

void fill_cells(uint16_t *cells, uint16_t cell, int16_t n)
{
	for (int16_t i = 0; i < n; i++)
		cells[i] = cell;
}

void _setcursortype(int16_t type)
{
	screen.cursor_type = type;
}

void delay(uint16_t milliseconds)
{
	screen.delays.push_back(milliseconds);
}

int16_t getch(void)
{
	if (screen.on_getch)
		screen.on_getch();
	if (screen.keys.empty())
		throw host::no_key_left();
	int c = screen.keys.front();
	screen.keys.pop_front();
	return c;
}

// A program polling a script that has run dry would wait for ever.
enum { IDLE_POLL_LIMIT = 100000 };

int16_t kbhit(void)
{
	if (screen.keys.empty() && screen.on_idle)
		screen.on_idle();
	if (!screen.keys.empty()) {
		screen.idle_polls = 0;
		return 1;
	}
	if (++screen.idle_polls > IDLE_POLL_LIMIT)
		throw host::no_key_left();
	return 0;
}
