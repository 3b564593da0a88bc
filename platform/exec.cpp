// The command tail and the program file test.
#include "libc.h"
#include "platform/exec.h"
#include "platform/dos_structures.h"

// DOS loads a COM image of up to FF00h bytes: with the PSP it fills the
// segment, and the word of 0 pushed at FFFEh lands on its last two bytes.
enum { COM_MAX = 0xff00 };

int16_t command_tail(char *tail, char *const argv[])
{
	int16_t len = 0;
	for (char *const *word = argv && argv[0] ? argv + 1 : 0; word && *word && **word; word++) {
		const char *c = *word;
		tail[len++] = ' ';
		do {
			if (len > TAIL_MAX)
				return -1;
			tail[len++] = *c++;
		} while (*c);
	}
	if (len > TAIL_MAX)
		return -1;
	tail[len] = 0;
	return len;
}

int16_t is_mz(const uint8_t *head, uint16_t got)
{
	return got >= 2 && ((head[0] == 'M' && head[1] == 'Z') ||
			    (head[0] == 'Z' && head[1] == 'M'));
}

// DOS loads what the header promises without looking further: a header
// that claims more than the file holds would start garbage.
static int16_t check_mz(const uint8_t *head, uint16_t got, int32_t size)
{
	const mz_words *h = (const mz_words *)head;
	if (got < MZ_HEADER_SIZE || h->pages == 0 || h->last_page >= 512 || h->header_paras < 2)
		return -1;
	int32_t image_end = (int32_t)h->pages * 512 - (h->last_page ? 512 - h->last_page : 0);
	int32_t header = (int32_t)h->header_paras * 16;
	if (header > image_end || header > size)
		return -1;
	if ((int32_t)h->reloc_table + (int32_t)h->relocations * 4 > size)
		return -1;
	return 0;
}

int16_t check_program(const uint8_t *head, uint16_t got, int32_t size,
		      int16_t named_exe)
{
	if (size <= 0)
		return -1;
	if (is_mz(head, got))
		return check_mz(head, got, size);
	if (named_exe || size > COM_MAX)
		return -1;
	return 0;
}

int16_t is_exe_name(const char *path)
{
	size_t n = strlen(path);
	return n >= 4 && !stricmp(path + n - 4, ".EXE");
}
