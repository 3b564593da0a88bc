// Kelvo: a program launcher for DOS.
#include "libc.h"
#include "launcher/launcher.h"
#include "launcher/catalogue.h"
#include "launcher/launch.h"
#include "menu/menu.h"
#include "config/config.h"

static const char *const suffixes[] = { "", "\\*.*", "*.*", ".*" };

static void build_search_pattern(const char *arg)
{
	strncpy(search_pattern, arg, PATTERN_SIZE - 5);
	search_pattern[PATTERN_SIZE - 5] = 0;
	strcat(search_pattern, suffixes[classify_argument(search_pattern)]);
}

static void print_banner(void)
{
	printf("-> Kelvo %s - %s (Kelvo /h for help)\n", KELVO_VERSION, KELVO_DATE);
	printf("-> %s\n", KELVO_NOTICE);
}

static void search_directory(void)
{
	ffblk blk;
	for (int16_t rc = findfirst(search_pattern, &blk, 0); rc == 0; rc = findnext(&blk)) {
		files_found++;
		add_entry(blk.ff_name, blk.ff_fsize, blk.ff_fdate);
	}
}

int main(int argc, char **argv)
{
	files_found = 0;
	const char *arg = argc > 1 ? argv[1] : "";

	if (argc > 2 || !stricmp(arg, "/h")) {
		print_usage();
		exit(0);
	}
	if (!stricmp(arg, "/cfg")) {
		rewrite_executable();
		return 0;
	}

	build_search_pattern(arg);
	print_banner();
	fnsplit(search_pattern, pat_drive, pat_dir, 0, 0);

	search_directory();
	if (files_found == 0) {
		printf("\nNo matching files in directory\n");
		exit(2);
	}

	mouse_present = mouse_reset();
	classify_entries(cat_head);
	if (program_count == 0) {
		printf("\nNo matching start files in directory\n");
		exit(2);
	}

	run_menu(cat_head);
	free_catalogue(cat_head);

	if (selected_index != -1)
		launch_selected();
	return 0;
}
