// The catalogue of found directory entries, and the selection state.
#pragma once
#include <stdint.h>

enum { KIND_OTHER = 0, KIND_COM = 1, KIND_BAT = 2, KIND_EXE = 3 };
enum { PAGE_SIZE = 20 };

struct progentry {
	char name[13];
	int16_t kind;
	int32_t size;
	uint16_t date;
	progentry *next;
};

extern progentry *cat_head;
extern int16_t program_count;
extern int16_t last_page;

extern int16_t selected_index;
extern char selected_name[20];
extern int16_t selected_kind;

// The argument prompt's answer: the typed text, and 1 once it was asked.
extern char arg_text[50];
extern int16_t args_given;

extern char date_buf[30];

void add_entry(const char *name, int32_t size, uint16_t date);
void classify_entries(progentry *first);
void select_entry(int16_t index, progentry *first);
void free_catalogue(progentry *first);
char *date_text(uint16_t date);
