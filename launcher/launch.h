// Starting the chosen program.
#pragma once

extern char launch_path[128];
extern char *arg_vector[25];

void launch_selected(void);
void split_arguments(void);
