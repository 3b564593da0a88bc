// Kelvo: a program launcher for DOS.
#include "libc.h"
#include "platform/console.h"
#include "launcher/launcher.h"
#include "launcher/texts.h"
#include "launcher/catalogue.h"
#include "launcher/launch.h"
#include "menu/menu.h"
#include "config/config.h"

// Some kernels' searches return hidden and system files, even directories,
// whatever the mask: each entry's own attribute decides.
static void search_directory(void)
{
	static ffblk blk;	/* static: shorter code than off the stack */
	for (int rc = findfirst(search_pattern, &blk, 0); rc == 0; rc = findnext(&blk)) {
		if (blk.ff_attrib & (FA_HIDDEN | FA_SYSTEM | FA_LABEL | FA_DIREC))
			continue;
		files_found++;
		add_entry(blk.ff_name, blk.ff_fsize, blk.ff_fdate);
	}
}

// Every window is drawn for an 80-column text screen: in a 40-column or
// graphics mode it would be garbage, and the program would wait unseen.
// Checked just before the menu, so that the usage text and the messages
// that need no screen still come; for /cfg before any file is touched,
// since the dialog opens half-way through the rewrite.
static void require_text_screen(void)
{
	static text_info info;	/* as blk above */
	gettextinfo(&info);
	uint8_t mode = info.currmode;
	if ((mode == BW80 || mode == C80 || mode == MONO) && info.screenwidth >= 80)
		return;
	print_text("\n" P_ERROR P_KELVO "needs an 80-column text screen\n");
	exit(1);
}

int main(int argc, char **argv)
{
	const char *arg = argc > 1 ? argv[1] : "";

	if (argc > 2 || !stricmp(arg, "/h") || !stricmp(arg, "/?")) {
		print_usage();
		exit(0);
	}
	if (!stricmp(arg, "/cfg")) {
		require_text_screen();
		rewrite_executable();
		return 0;
	}

	build_search_pattern(arg);
	print_banner();
	fnsplit(search_pattern, pat_drive, pat_dir, 0, 0);
	if (!directory_fits(search_pattern)) {
		print_text("\nPath too long: directory part over 65 characters\n");
		exit(2);
	}

	// The records leave the heap what the windows take, so that a
	// directory too big for memory runs out while searching, never with
	// the menu on the screen.
	far_keep_near(MENU_WINDOWS_SIZE);
	search_directory();
	if (files_found == 0) {
		print_text(P_NO_MATCHING "files in" P_DIRECTORY_LINE);
		exit(2);
	}

	mouse_present = mouse_reset();
	end_search();
	if (program_count == 0) {
		print_text(P_NO_MATCHING "start files in" P_DIRECTORY_LINE);
		exit(2);
	}

	require_text_screen();
	run_menu(cat_head);
	free_catalogue();

	if (selected_index != -1)
		launch_selected();
	return 0;
}
