// The configuration block with the default colours.  Written out
// character by character so that its marker is the only one in the image.
// /cfg changes it in the file, behind the compiler's back: "used" keeps
// the whole-program optimiser from folding what nothing here writes.
#include "config/config.h"

[[gnu::used]] config_block_layout config_block = {
	{ 'I', 'N', 'F', 'O' }, 0,
	DEFAULT_EXE_COLOR, DEFAULT_COM_COLOR, DEFAULT_BAT_COLOR,
	DEFAULT_WINDOW_FG, DEFAULT_WINDOW_BG,
};
