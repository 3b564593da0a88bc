// The model's memory for the far records: one block of the model's heap,
// then the free blocks of DOS, the largest first as DOS hands them out.
// The references are segments of a megabyte of the model's own, the
// heap's block at 1000h, DOS's from 2000h on; every record handed out is
// marked, so that an access outside the records held is caught.
#include <algorithm>
#include <stdexcept>
#include <vector>
#include "model.h"
#include "libc.h"
#include "platform/far_memory.h"

namespace {

enum { PARAS = FAR_RECORD_SIZE / 16, NEAR_SEGMENT = 0x1000, DOS_SEGMENT = 0x2000 };

struct dos_block {
	uint16_t segment;
	uint32_t paras;
};

std::vector<uint8_t> memory(1 << 20);
std::vector<int> owner(1 << 16);	/* per paragraph: 0, or 1 + the segment of its record */
void *near_block;
uint16_t near_end;
std::vector<dos_block> taken;		/* the DOS blocks held */
uint32_t dos_next = DOS_SEGMENT;	/* where the model puts the next one */

// The records in the paragraphs from first to end are held no longer.
void forget(uint32_t first, uint32_t end)
{
	for (uint32_t p = first; p < end; p++) {
		if (owner[p] == (int)p + 1)
			host::dos.far_records--;
		owner[p] = 0;
	}
}

}

namespace host {

uint8_t *far_bytes(far_ref r, uint16_t offset, uint16_t n)
{
	uint32_t at = (uint32_t)r * 16 + offset;
	int start = owner[r];
	if (!start || start - 1 != r || offset + n > FAR_RECORD_SIZE)
		throw std::logic_error("a far access outside every record held");
	return &memory[at];
}

size_t heap_for_records(int n, size_t kept)
{
	return HEAP_HEADER + near_kept(kept) + (size_t)n * FAR_RECORD_SIZE;
}

}

size_t near_room(void)
{
	const host::machine &m = host::dos;
	return m.heap_limit - std::min(m.heap_limit, m.heap_used);
}

// Here the heap's block starts at a paragraph.
far_span take_near_rest(uint16_t size)
{
	if (!(near_block = malloc(size)))
		return far_span();
	near_end = NEAR_SEGMENT + size / 16;
	return { NEAR_SEGMENT, near_end };
}

void give_near_rest(void)
{
	forget(NEAR_SEGMENT, near_end);
	free(near_block);
	near_block = nullptr;
}

// A block that would reach past the model's megabyte stays free.
far_span take_dos_block(uint16_t least)
{
	auto &free = host::dos.dos_free_blocks;
	auto largest = std::max_element(free.begin(), free.end());
	if (largest == free.end() || *largest < least || dos_next + *largest > 0xffff)
		return far_span();
	dos_block b = { (uint16_t)dos_next, *largest };
	free.erase(largest);
	taken.push_back(b);
	dos_next += b.paras;
	return { b.segment, (uint16_t)(b.segment + b.paras) };
}

void give_dos_block(uint16_t segment)
{
	auto b = std::find_if(taken.begin(), taken.end(),
			      [segment](const dos_block &t) { return t.segment == segment; });
	forget(b->segment, b->segment + b->paras);
	host::dos.dos_free_blocks.push_back(b->paras);
	taken.erase(b);
	if (taken.empty())
		dos_next = DOS_SEGMENT;
}

void far_record_taken(far_ref r)
{
	for (int p = 0; p < PARAS; p++)
		owner[r + p] = r + 1;
	std::fill_n(&memory[(uint32_t)r * 16], FAR_RECORD_SIZE, 0xee);	/* undefined */
	host::dos.far_records++;
}

void far_read(far_ref r, uint16_t offset, void *dst, uint16_t n)
{
	memcpy(dst, host::far_bytes(r, offset, n), n);
}

void far_write(far_ref r, uint16_t offset, const void *src, uint16_t n)
{
	memcpy(host::far_bytes(r, offset, n), src, n);
}
