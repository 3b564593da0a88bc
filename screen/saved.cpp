#include "screen/saved.h"

int16_t saved_column;
int16_t saved_row;
int16_t saved_attr;
