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

void gotoxy(int column, int row);
int cprintf(const char *fmt, ...);
int cputs(const char *text);
void textcolor(int colour);
void textbackground(int colour);
void textattr(int attribute);
void gettextinfo(text_info *info);
int wherex(void);
int wherey(void);
int gettext(int left, int top, int right, int bottom, void *buffer);
int puttext(int left, int top, int right, int bottom, const void *buffer);
void _setcursortype(int type);
void delay(unsigned milliseconds);
int getch(void);
int kbhit(void);
