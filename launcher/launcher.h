// Entry and command line: the search pattern and its parts.
#pragma once
#include <stdint.h>
#include "platform/services.h"
#include "launcher/version.h"

// The DOS command tail holds fewer than 128 characters; the longest
// suffix is four.
enum { PATTERN_SIZE = 128 + 4 + 1 };

extern char search_pattern[PATTERN_SIZE];
extern char pat_drive[MAXDRIVE];
extern char pat_dir[MAXDIR];
extern int16_t files_found;

int16_t classify_argument(const char *text);
// search_pattern: the argument, cut to fit, and its class's suffix.
void build_search_pattern(const char *arg);
// 0 when the pattern's directory part is longer than pat_dir holds.
int16_t directory_fits(const char *pattern);
// The name line and notice that every run prints, and the usage text.
void print_banner(void);
void print_usage(void);
