// The cursor position and text attribute that the menu window and the
// colour dialog save when they open and put back when they close.
#pragma once
#include <stdint.h>

extern int16_t saved_column;
extern int16_t saved_row;
extern int16_t saved_attr;
