// Starting the chosen program.
#pragma once
#include <stdint.h>

// The argument prompt's answer: the typed text, and 1 once it was asked.
extern char arg_text[50];
extern int16_t args_given;

// The program of the selection (catalogue.h), from the search's drive
// and directory (launcher.h), with the answer as its words or, for a
// batch file, its text.
void launch_selected(void);
