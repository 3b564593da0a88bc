// Internals shared by the files of the DOS run-time.
#pragma once

void heap_init(void);
void run_exit_cleanup(void);
void write_stdout(const char *s, int n);
void close_streams(void);
