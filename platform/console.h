// The text console: an 80x25 colour screen, its cursor and the keyboard.
// Coordinates count from 1, column first.  Each side of platform/
// implements it: video memory and the BIOS on DOS, an array of cells on
// the host.  Text goes to the screen literally except for the backspace,
// which steps left (never past column 1) and erases nothing; past the
// last column the cursor goes on at the start of the next row, and past
// the last row the screen scrolls up.
#pragma once
#include <stdint.h>

struct text_info {
	uint8_t winleft, wintop, winright, winbottom;
	uint8_t attribute, normattr;
	uint8_t currmode, screenheight, screenwidth;
	uint8_t curx, cury;
};

enum { _NOCURSOR = 0, _SOLIDCURSOR = 1, _NORMALCURSOR = 2 };

// Values of text_info's currmode: the BIOS video mode.  Any other is a
// graphics mode.
enum { BW40 = 0, C40 = 1, BW80 = 2, C80 = 3, MONO = 7 };

void gotoxy(int16_t column, int16_t row);
int16_t cprintf(const char *fmt, ...);
int16_t cputs(const char *text);
void textcolor(int16_t colour);
void textbackground(int16_t colour);
void textattr(int16_t attribute);
void gettextinfo(text_info *info);
int16_t wherex(void);
int16_t wherey(void);
int16_t gettext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		void *buffer);
int16_t puttext(int16_t left, int16_t top, int16_t right, int16_t bottom,
		const void *buffer);
// One row of cells as gettext keeps them, written to every row of the
// rectangle: a frame's sides, or a blank area, at once.
int16_t puttext_rows(int16_t left, int16_t top, int16_t right, int16_t bottom,
		     const void *row);
// n copies of one cell into a row made in memory; none when n < 1.
void fill_cells(uint16_t *cells, uint16_t cell, int16_t n);
void _setcursortype(int16_t type);
void delay(uint16_t milliseconds);
int16_t getch(void);
int16_t kbhit(void);
