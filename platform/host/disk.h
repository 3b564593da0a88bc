// The model of the current directory's files for the byte streams,
// unlink and the command interpreter, with the failures a real disk has.
#pragma once
#include <stdint.h>
#include <map>
#include <string>
#include <vector>

namespace host {

struct disk_model {
	std::map<std::string, std::vector<uint8_t>> files;	/* upper-case names */
	long free_bytes = -1;		/* bytes left for writing; -1: no limit */
	long read_error_at = -1;	/* reading the byte at this offset fails */
	bool read_only = false;		/* no file can be created */
	bool close_fails = false;	/* closing a written file fails */
	int open_streams = 0;
	std::vector<std::string> commands;	/* what system ran, in order */
};

extern disk_model disk;

void reset_disk();
void put_file(const std::string &name, const std::vector<uint8_t> &data);
// The file's bytes; *exists tells whether there is one.
std::vector<uint8_t> file(const std::string &name, bool *exists = nullptr);

}
