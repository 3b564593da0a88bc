// The colour dialog of "/cfg": the palette, five questions, a sample after
// each answer.  Drawn in fixed colours, whatever the settings hold.
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "launcher/fatal.h"
#include "config/config.h"

enum { LEFT = 20, TOP = 1, RIGHT = 70, BOTTOM = 12, SAVE_SIZE = 2200 };
enum { TEXT_COLOUR = 7, BACK_COLOUR = 1 };

// What stands on the window's frame and in it, from its corners.
enum {
	TITLE_COLUMN = LEFT + 12,	/* on the top frame */
	PALETTE_COLUMN = LEFT + 3,	/* colour i's sample 3 * i from it */
	PALETTE_ROW = TOP + 2,		/* the samples, their numbers below */
	QUESTION_COLUMN = LEFT + 3,
	QUESTION_ROW = TOP + 5,		/* the first of five, one a row */
	ANY_KEY_COLUMN = LEFT + 19,	/* on the bottom frame */
};

static_assert(SAVE_SIZE >= rectangle_bytes(LEFT, TOP, RIGHT, BOTTOM),
	      "the save buffer holds the window");

static void show_palette(void)
{
	for (int16_t i = 0; i <= 14; i++) {
		textcolor(i);
		put_at(PALETTE_COLUMN + 3 * i, PALETTE_ROW, "AAA");
		textcolor(TEXT_COLOUR);
		static char number[] = "   ";	/* "%-3d": 0 to 14; static: shorter code */
		number[0] = i < 10 ? '0' + i : '1';
		number[1] = i < 10 ? ' ' : '0' + i - 10;
		put_at(PALETTE_COLUMN + 3 * i, PALETTE_ROW + 1, number);
	}
}

// What the questions ask the colour of, in the block's order of the
// colours, the background last; each goes on " color (0-14) ? " or, for
// the background, " color (0-8) ? ".
static const char *const subjects[] = {
	"Exe", "Com", "Bat", "Window foreground", "Window background",
};
enum { BACKGROUND_QUESTION = 4 };

static_assert(&config_block.window_bg - &config_block.exe_color == BACKGROUND_QUESTION,
	      "the colours lie in the questions' order");

// Stores the answer to question q in its setting and shows "(test)" in
// it, as the text's colour or as the background.  The prompts name the
// ranges, so anything outside them, a negative number too, becomes black
// text or a brown background.
static void ask(int16_t q)
{
	int16_t background = q == BACKGROUND_QUESTION;
	int8_t *setting = &config_block.exe_color + q;
	int8_t highest = background ? 8 : 14;
	put_at(QUESTION_COLUMN, QUESTION_ROW + q, subjects[q]);
	cputs(" color (0-");
	cputs(background ? "8) ? " : "14) ? ");
	*setting = (int8_t)atoi(input_line(FIELD_CURSOR_UNDERSCORE, 2));
	if (*setting > highest || *setting < 0)
		*setting = background ? 6 : 0;
	cputs("(");
	if (background)
		textbackground(*setting);
	else
		textcolor(*setting);
	cputs("test");
	textattr(BACK_COLOUR << 4 | TEXT_COLOUR);
	cputs(")");
}

void colour_dialog(void)
{
	text_info info;
	gettextinfo(&info);
	char *under = (char *)malloc_or_die(SAVE_SIZE);
	_setcursortype(_NOCURSOR);
	int16_t column = wherex(), row = wherey();
	gettext(LEFT, TOP, RIGHT, BOTTOM, under);

	textcolor(TEXT_COLOUR);	/* the filled window sets the background */
	open_window(LEFT, TOP, RIGHT, BOTTOM, BACK_COLOUR, WS_FRAME_FILLED);
	put_at(TITLE_COLUMN, TOP, "\xb9   Kelvo configuration   \xcc");
	show_palette();

	for (int16_t q = 0; q <= BACKGROUND_QUESTION; q++)
		ask(q);

	put_at(ANY_KEY_COLUMN, BOTTOM, "\xb9 Any key \xcc");
	getch();

	_setcursortype(_NORMALCURSOR);
	puttext(LEFT, TOP, RIGHT, BOTTOM, under);
	free(under);
	gotoxy(column, row);
	textattr(info.attribute);
}
