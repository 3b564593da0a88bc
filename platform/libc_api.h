// The C library that both sides give the program: the DOS side builds it
// (platform/dos/), the host side stands in for the system's own with it
// where the model of DOS must see the call (platform/host/, as host_
// names).  Each side's libc.h includes this and adds only what differs.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdarg.h>

extern "C" {

int printf(const char *fmt, ...);
int puts(const char *text);
int sprintf(char *buf, const char *fmt, ...);
int vsnprintf(char *buf, size_t size, const char *fmt, va_list ap);
[[noreturn]] void exit(int code);

void *malloc(size_t size);
void free(void *p);

int stricmp(const char *a, const char *b);
int toupper(int c);
char *getenv(const char *name);

struct FILE;
FILE *fopen(const char *name, const char *mode);
int fgetc(FILE *f);
int fputc(int c, FILE *f);
int feof(FILE *f);
int ferror(FILE *f);
int fclose(FILE *f);
int unlink(const char *name);
int rename(const char *old_name, const char *new_name);
int execv(const char *path, char *const argv[]);
int execl(const char *path, const char *arg0, ...);
int system(const char *command);
// system's command run in our place: the program ends with code 0 when
// the interpreter ends; -1 when the interpreter cannot be started.
int exec_command(const char *command);

}

// Where printf's text goes: DOS handle 1, or the model's standard output.
void write_stdout(const char *s, int n);
