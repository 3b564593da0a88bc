// Internals shared by the files of the DOS run-time.
#pragma once

void heap_init(void);
void run_exit_cleanup(void);
void close_streams(void);
