// The C library of the host build: the system's own, except for what the
// model of the DOS machine stands in for, renamed here so that the test
// framework keeps the real ones.  Include this after any system header.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdarg.h>
#include <string.h>
#include <stdlib.h>
#include <ctype.h>
#include <stdio.h>
#include <unistd.h>

#define main kelvo_main
#define printf host_printf
#define puts host_puts
#define sprintf host_sprintf
#define vsnprintf host_vsnprintf
#define exit host_exit
#define malloc host_malloc
#define free host_free
#define stricmp host_stricmp
#define toupper host_toupper
#define FILE host_file
#define fopen host_fopen
#define fgetc host_fgetc
#define fputc host_fputc
#define feof host_feof
#define ferror host_ferror
#define fclose host_fclose
#define unlink host_unlink
#define rename host_rename
#define execv host_execv
#define execl host_execl
#define system host_system
#define getenv host_getenv

#include "platform/libc_api.h"
