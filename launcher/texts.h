// The program's texts on standard output keep the phrases they repeat
// once: in them a character below PHRASE_END stands for its phrase, P_
// here, which print_text writes out (a line feed stands for itself).
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "launcher/version.h"

#define P_VERSION_LINE "\1"	/* the version and its date */
#define P_NOTICE_LINE "\2"	/* the notice and a line feed */
#define P_INDENT "\3"		/* a usage line's three blanks */
#define P_KELVO "\4"		/* "Kelvo " */
#define P_DISPLAYS_ALL "\5"
#define P_DIRECTORY_LINE "\6"	/* " directory" and a line feed */
#define P_START_APPLICATION "\7"
#define P_BY_PRESSING "\10"
#define P_KELVO_EXE "\11"	/* " kelvo.exe" */
#define P_KELVO_NEW "\13"		/* " kelvo.new" */
#define P_IN_CURRENT "\14"	/* " in current" */
#define P_ERROR "\15"		/* "Error: " */
#define P_COULD_NOT "\16"	/* "Could not " */
#define P_NO_MATCHING "\17"	/* a line feed and "No matching " */

enum { PHRASE_END = 16, LONGEST_TEXT = 540 };

// Phrase n is the n-th of these; the line feed (10) is its own.
inline constexpr char phrases[] =
	KELVO_VERSION " - " KELVO_DATE "\0" KELVO_NOTICE "\n\0   \0Kelvo \0;displays all \0"
	" directory\n\0Start application \0by pressing \0 kelvo.exe\0\n\0 kelvo.new\0"
	" in current\0Error: \0Could not \0\nNo matching ";

// Where phrase n begins: past the n - 1 NULs before it.
constexpr uint8_t phrase_offset(int16_t n)
{
	uint8_t at = 0;
	for (; n > 1; at++)
		n -= !phrases[at];
	return at;
}

// The length of a text with its phrases written out, which is at most
// LONGEST_TEXT.
constexpr size_t expanded_length(const char *text)
{
	size_t n = 0;
	for (; *text; text++) {
		uint8_t c = *text;
		if (c >= PHRASE_END)
			n++;
		else
			for (const char *p = phrases + phrase_offset(c); *p; p++)
				n++;
	}
	return n;
}

// The text with its phrases written out, in one write: it needs no
// formatting, and printf would cut it to its buffer.
void print_text(const char *text);
