// Starting the chosen program.
#pragma once

void launch_selected(void);
