// The phrases that the program's texts share, and their printing.
#include "libc.h"
#include "launcher/texts.h"

static const uint8_t phrase_at[PHRASE_END] = {
	0, phrase_offset(1), phrase_offset(2), phrase_offset(3), phrase_offset(4),
	phrase_offset(5), phrase_offset(6), phrase_offset(7), phrase_offset(8),
	phrase_offset(9), phrase_offset(10), phrase_offset(11), phrase_offset(12), phrase_offset(13),
	phrase_offset(14), phrase_offset(15),
};
static_assert(sizeof phrases <= 255 && phrase_offset(PHRASE_END) == sizeof phrases,
	      "the phrases are PHRASE_END - 1, each found by a byte");

// On the stack, which no run is deep into when it prints, not in the BSS,
// which the far records' heap comes after.
void print_text(const char *text)
{
	char text_out[LONGEST_TEXT];
	char *out = text_out;
	for (uint8_t c; (c = *text++);) {
		if (c >= PHRASE_END) {
			*out++ = c;
			continue;
		}
		for (const char *phrase = phrases + phrase_at[c]; *phrase;)
			*out++ = *phrase++;
	}
	write_stdout(text_out, out - text_out);
}
