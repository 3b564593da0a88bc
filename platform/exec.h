// What the program start of both sides shares: the command tail that a
// started program receives.  Whether a file is one DOS can load is the
// plan's (start_plan.h: read_program).
#pragma once
#include <stdint.h>

enum { TAIL_MAX = 126 };

// The tail text from argv[1] on, each word after one space, up to the
// first null or empty word; empty when argv[0] is null.  Returns its
// length, or -1 when it would be 127 characters or more.
int16_t command_tail(char tail[TAIL_MAX + 1], char *const argv[]);

int16_t is_exe_name(const char *path);
