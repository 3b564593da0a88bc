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

static const char title[] = "\xb9 Kelvo " KELVO_NOTICE " \xcc";
static const char close_box[] = "\xc9[\xfe]";
static const char hint_first[] = "\xb9        | Pagedown \xcc";
static const char hint_last[] = "\xb9 Pageup |          \xcc";
static const char hint_middle[] = "\xb9 Pageup | Pagedown \xcc";

static_assert(MENU_SAVE_SIZE >= rectangle_bytes(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM),
	      "the save buffer holds the window");
static_assert(LIST_ROW + PAGE_SIZE == MENU_BOTTOM, "a page fills the window");

static int16_t colour_of(int16_t kind)
{
	if (kind == KIND_COM)
		return com_color;
	if (kind == KIND_BAT)
		return bat_color;
	return exe_color;
}

// The page's first entry: the one with ordinal page * 20.
static progentry *first_of_page(int16_t page, progentry *catalogue)
{
	progentry *e = catalogue;
	for (int16_t n = page * PAGE_SIZE; e && n > 0; n--)
		e = e->next;
	return e;
}

void show_page(int16_t page, progentry *catalogue)
{
	fill_area(MENU_LEFT + 1, MENU_TOP + 1, MENU_RIGHT - 1, MENU_BOTTOM - 1, window_bg);
	int16_t n = 0;
	for (progentry *e = first_of_page(page, catalogue); e && n < PAGE_SIZE; e = e->next) {
		// sizes of 2 GB and more come from FAT32 as negative int32_t
		sprintf(line_buf, "%c  %-14s %7lu  %s", 'A' + n, e->name, (uint32_t)e->size,
			date_text(e->date));
		textcolor(colour_of(e->kind));
		put_at(LIST_COLUMN, LIST_ROW + n, line_buf);
		n++;
	}
	if (mouse_present)
		mouse_show();
}

static void show_page_number(int16_t page)
{
	textcolor(window_fg);
	sprintf(line_buf, "\xb9 Page : %2d \xcc", page + 1);
	put_at(PAGE_NUMBER_COLUMN, HINT_ROW, line_buf);
}

static void show_paging_hint(int16_t page)
{
	textcolor(window_fg);
	if (page == 0)
		put_at(HINT_COLUMN, HINT_ROW, hint_first);
	else if (page == last_page)
		put_at(HINT_COLUMN, HINT_ROW, hint_last);
	else
		put_at(HINT_COLUMN, HINT_ROW, hint_middle);
	if (mouse_present) {
		sprintf(line_buf, "\xb9%c%c\xcc", 24, 25);
		put_at(ARROWS_COLUMN, HINT_ROW, line_buf);
		mouse_hide();
		mouse_show();
	}
}

static void change_page(int16_t *page, int16_t to, progentry *catalogue)
{
	*page = to;
	show_page(*page, catalogue);
	show_page_number(*page);
}

// A letter or Ctrl code chooses line n of the page; returns whether an
// entry had that ordinal.
static int16_t choose(int16_t page, int16_t n, progentry *catalogue)
{
	int16_t index = page * PAGE_SIZE + n;
	selected_index = index;
	select_entry(index, catalogue);
	return selected_index != -1;
}

static int16_t dispatch(int16_t code, int16_t *page, progentry *catalogue)
{
	if (code == KEY_ESC || code == ' ' || code == KEY_END)
		return 1;
	if (code == KEY_PGUP) {
		if (*page > 0)
			change_page(page, *page - 1, catalogue);
		return 0;
	}
	if (code == KEY_PGDN) {
		if (*page < last_page)
			change_page(page, *page + 1, catalogue);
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

static void open_menu(progentry *catalogue, int16_t attribute)
{
	_setcursortype(_NOCURSOR);
	saved_column = wherex();
	saved_row = wherey();
	saved_attr = attribute;
	gettext(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM, menu_save);
	textbackground(window_bg);
	textcolor(window_fg);
	open_window(MENU_LEFT, MENU_TOP, MENU_RIGHT, MENU_BOTTOM, window_bg, WS_FRAME_FILLED);
	put_at(TITLE_COLUMN, MENU_TOP, title);
	if (mouse_present)
		put_at(CLOSE_BOX_COLUMN, MENU_TOP, close_box);
	if (program_count > PAGE_SIZE)
		show_page_number(0);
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

void run_menu(progentry *catalogue)
{
	text_info info;
	gettextinfo(&info);
	menu_save = (char *)malloc(MENU_SAVE_SIZE);
	if (!menu_save)
		out_of_memory();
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
