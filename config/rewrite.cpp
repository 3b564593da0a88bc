// Rewriting kelvo.exe with new colours: not built yet.
#include "config/config.h"

void rewrite_executable(void)
{
}
