// Starting the chosen program: not built yet.
#include "launcher/launch.h"

void launch_selected(void)
{
}
