// The model of the current directory's files for the byte streams and
// unlink, with the failures a real disk has.
#pragma once
#include <stdint.h>
#include <map>
#include <string>
#include <vector>

namespace host {

struct deleted_file {
	std::string name;
	std::vector<uint8_t> data;	/* what it held when unlink removed it */
	size_t starts_before;		/* program starts (host::exec) before that */
};

struct disk_model {
	std::map<std::string, std::vector<uint8_t>> files;	/* upper-case names */
	long free_bytes = -1;		/* bytes left for writing; -1: no limit */
	long read_error_at = -1;	/* reading the byte at this offset fails */
	bool read_only = false;		/* no file can be created */
	bool close_fails = false;	/* closing a written file fails */
	int open_streams = 0;
	std::vector<deleted_file> deleted;
};

extern disk_model disk;

void reset_disk();
void put_file(const std::string &name, const std::vector<uint8_t> &data);
// The file's bytes; *exists tells whether there is one.
std::vector<uint8_t> file(const std::string &name, bool *exists = nullptr);

}
