// The argument prompt's answer, which the program start reads.
#include "menu/menu.h"

char arg_text[50];
int16_t args_given;
