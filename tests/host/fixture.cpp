#include "model.h"
#include "libc.h"
#include "launcher/launcher.h"
#include "launcher/catalogue.h"
#include "launcher/launch.h"
#include "menu/menu.h"
#include "screen/screen.h"
#include "config/config.h"
#include "fixture.h"

namespace test {

// The block as the build laid it out, copied before any test changes it.
static const config_block_layout built_block = config_block;

void reset()
{
	free_catalogue();	/* what a test left, runs of an unfinished search too */
	host::reset();
	search_pattern[0] = 0;
	pat_drive[0] = 0;
	pat_dir[0] = 0;
	files_found = 0;
	cat_head = 0;
	program_count = 0;
	last_page = 0;
	selected_index = -1;
	selected_name[0] = 0;
	selected_kind = 0;
	args_given = 0;
	arg_text[0] = 0;
	mouse_present = 0;
	line_buf[0] = 0;
	config_block = built_block;
}

}
