// The menu window: the startable entries, 20 to a page, and the key loop.
#include "libc.h"
#include "platform/console.h"
#include "screen/screen.h"
#include "config/config.h"
#include "launcher/version.h"
#include "launcher/fatal.h"
#include "launcher/catalogue.h"
#include "menu/menu.h"

// the cursor and attribute that closing puts back
static int16_t saved_column, saved_row, saved_attr;
static char *menu_save;		/* the screen under the menu while it is open */
// an entry line or the page number as it is drawn: sizes of 4 GB less one
// take 10 columns
static char menu_line[ENTRY_WIDTH + 4];
char date_buf[30];

static const char title[] = "\xb9 Kelvo " KELVO_NOTICE " \xcc";
static const char close_box[] = "\xc9[\xfe]";
static constexpr char hint_first[] = "\xb9        | Pagedown \xcc";
static constexpr char hint_last[] = "\xb9 Pageup |          \xcc";
static constexpr char hint_middle[] = "\xb9 Pageup | Pagedown \xcc";
static constexpr char arrows[] = "\xb9\x18\x19\xcc";
static const char page_label[] = "\xb9 Page : ";

static_assert(MENU_SAVE_SIZE >= rectangle_bytes(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM),
	      "the save buffer holds the window");
static_assert(LIST_ROW + PAGE_SIZE == MENU_BOTTOM, "a page fills the window");
static_assert(hint_first[HINT_BAR_COLUMN - HINT_COLUMN] == '|' &&
		      hint_last[HINT_BAR_COLUMN - HINT_COLUMN] == '|' &&
		      hint_middle[HINT_BAR_COLUMN - HINT_COLUMN] == '|',
	      "the click regions part at the hints' bar");
static_assert(HINT_COLUMN + sizeof hint_middle - 1 < ARROWS_COLUMN &&
		      ARROWS_COLUMN + sizeof arrows - 1 < PAGE_NUMBER_COLUMN,
	      "the hint, the arrows and the page number side by side");

// v in decimal, right-aligned in width columns or more: returns the end.
static char *decimal(char *p, uint32_t v, int16_t width)
{
	int16_t n = 1;
	for (uint32_t rest = v; rest >= 10; rest /= 10)
		n++;
	char *end = p + (n > width ? n : width), *d = end;
	do {
		*--d = '0' + v % 10;
		v /= 10;
	} while (v);
	while (d > p)
		*--d = ' ';
	return end;
}

static void two_digits(char *p, uint16_t v)
{
	p[0] = '0' + v / 10;
	p[1] = '0' + v % 10;
}

// The date at p, ended by a NUL.  No field is checked: a month of 13
// shows as 13.
static void put_date(char *p, uint16_t date)
{
	two_digits(p, date & 0x1f);
	p[2] = '/';
	two_digits(p + 3, (date >> 5) & 0x0f);
	p[5] = '/';
	two_digits(p + 6, ((date >> 9) + 80) % 100);
	p[DATE_WIDTH] = 0;
}

char *date_text(uint16_t date)
{
	put_date(date_buf, date);
	return date_buf;
}

// Sizes of 2 GB and more come from FAT32 as negative int32_t: shown
// unsigned.
static void format_entry(int16_t n, const progentry *e)
{
	char *p = menu_line;
	memset(p, ' ', ENTRY_SIZE);
	p[0] = 'A' + n;
	for (int16_t i = 0; e->name.text[i]; i++)
		p[ENTRY_NAME + i] = e->name.text[i];
	p = decimal(p + ENTRY_SIZE, (uint32_t)e->size, ENTRY_SIZE_WIDTH);
	*p++ = ' ';
	*p++ = ' ';
	put_date(p, e->date);
}

// The colours lie in the block in the order EXE, COM, BAT, and the kinds
// count COM, BAT, EXE from 1.
static int16_t colour_of(uint16_t kind)
{
	static_assert(KIND_COM % 3 == 1 && KIND_BAT % 3 == 2 && KIND_EXE % 3 == 0 &&
			      &config_block.com_color - &config_block.exe_color == 1 &&
			      &config_block.bat_color - &config_block.exe_color == 2,
		      "a kind's colour lies at its number modulo 3 from the EXE colour");
	return (&exe_color)[kind % 3];
}

// The page's first entry: the one with ordinal page * 20, which fits 16
// bits as program_count does.
static far_ref first_of_page(int16_t page, far_ref catalogue)
{
	far_ref r = catalogue;
	for (int16_t n = page * PAGE_SIZE; r && n > 0; n--)
		r = next_entry(r);
	return r;
}

// The page's lines over a blank list.
static void show_page(int16_t page, far_ref catalogue)
{
	int16_t n = 0;
	for (far_ref r = first_of_page(page, catalogue); r && n < PAGE_SIZE; r = next_entry(r)) {
		progentry e;
		read_entry(r, &e);
		format_entry(n, &e);
		textcolor(colour_of(e.kind));
		put_at(LIST_COLUMN, LIST_ROW + n, menu_line);
		n++;
	}
	if (mouse_present)
		mouse_show();
}

// "\xb9 Page : %2d \xcc"
static void show_page_number(int16_t page)
{
	textcolor(window_fg);
	put_at(PAGE_NUMBER_COLUMN, HINT_ROW, page_label);
	strcpy(decimal(menu_line, page + 1, 2), " \xcc");
	cputs(menu_line);
}

static void show_paging_hint(int16_t page)
{
	textcolor(window_fg);
	put_at(HINT_COLUMN, HINT_ROW, page == 0 ? hint_first : page == last_page ? hint_last : hint_middle);
	if (mouse_present) {
		put_at(ARROWS_COLUMN, HINT_ROW, arrows);
		mouse_hide();
		mouse_show();
	}
}

static void change_page(int16_t *page, int16_t to, far_ref catalogue)
{
	*page = to;
	fill_area(MENU_LEFT + 1, MENU_TOP + 1, MENU_RIGHT - 1, MENU_BOTTOM - 1, window_bg);
	show_page(*page, catalogue);
	show_page_number(*page);
}

// A letter or Ctrl code chooses line n of the page; returns whether an
// entry had that ordinal.
static int16_t choose(int16_t page, int16_t n, far_ref catalogue)
{
	int16_t index = page * PAGE_SIZE + n;
	selected_index = index;
	select_entry(index, catalogue);
	return selected_index != -1;
}

static int16_t dispatch(int16_t code, int16_t *page, far_ref catalogue)
{
	if (code == KEY_ESC || code == ' ' || code == KEY_END)
		return 1;
	if (code == KEY_PGUP || code == KEY_PGDN) {
		int16_t to = code == KEY_PGUP ? *page - 1 : *page + 1;
		if (to >= 0 && to <= last_page)
			change_page(page, to, catalogue);
		return 0;
	}
	if (code < KEY_EXT_BASE)
		code = toupper(code);
	if (code >= 'A' && code < 'A' + PAGE_SIZE)
		return choose(*page, code - 'A', catalogue);
	if (code >= KEY_CTRL_A && code < KEY_CTRL_A + PAGE_SIZE &&
	    choose(*page, code - KEY_CTRL_A, catalogue)) {
		prompt_arguments();
		return 1;
	}
	return 0;
}

static void open_menu(far_ref catalogue, int16_t attribute)
{
	_setcursortype(_NOCURSOR);
	saved_column = wherex();
	saved_row = wherey();
	saved_attr = attribute;
	gettext(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM, menu_save);
	textcolor(window_fg);	/* the filled window sets the background */
	open_window(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM, window_bg, WS_FRAME_FILLED);
	put_at(TITLE_COLUMN, MENU_TOP, title);
	if (mouse_present)
		put_at(CLOSE_BOX_COLUMN, MENU_TOP, close_box);
	if (program_count > PAGE_SIZE)
		show_page_number(0);
	// the window opens blank inside, in the list's colours
	show_page(0, catalogue);
}

// Puts back what the menu covers, the cursor and the attribute; also
// before a fatal message while it is open.
void leave_menu(void)
{
	if (!menu_save)
		return;
	_setcursortype(_NORMALCURSOR);
	if (mouse_present)
		mouse_hide();
	puttext(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM, menu_save);
	free(menu_save);
	menu_save = 0;
	gotoxy(saved_column, saved_row);
	textattr(saved_attr);
}

void run_menu(far_ref catalogue)
{
	text_info info;
	gettextinfo(&info);
	menu_save = (char *)malloc_or_die(MENU_SAVE_SIZE);
	open_menu(catalogue, info.attribute);

	int16_t page = 0;
	int16_t done = 0;
	while (!done) {
		if (program_count > PAGE_SIZE)
			show_paging_hint(page);
		done = dispatch(get_event(), &page, catalogue);
	}
	leave_menu();
}
