// The model's drives: the current one, their current directories and
// the true names of SUBST's drives.
#include "model.h"
#include "libc.h"
#include "platform/exec_name.h"

using host::dos;

int16_t getdisk(void)
{
	return dos.current_drive;
}

int16_t getcurdir(int16_t drive, char *directory)
{
	char letter = drive ? 'A' + drive - 1 : 'A' + dos.current_drive;
	auto dir = dos.current_dirs.find(letter);
	if (dir == dos.current_dirs.end() || dir->second.size() >= CURDIR_MAX)
		return -1;
	strcpy(directory, dir->second.c_str());
	return 0;
}

namespace host {

std::string true_name(const std::string &name)
{
	auto root = dos.substitutes.find(name[0]);
	if (root == dos.substitutes.end())
		return name;
	return root->second + (name.size() > 3 ? name.substr(2) : "");
}

}
