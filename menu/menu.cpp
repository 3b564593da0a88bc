// The menu window: not built yet; nothing is chosen.
#include "menu/menu.h"

void run_menu(progentry *catalogue)
{
	(void)catalogue;
}
