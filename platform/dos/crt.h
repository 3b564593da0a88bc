// Internals shared by the files of the DOS run-time.
#pragma once

#include <stdint.h>

void heap_init(void);
void run_exit_cleanup(void);
void close_streams(void);
