// The configuration block with the default colours.  Written out
// character by character so that its marker is the only one in the image.
#include "config/config.h"

config_block_layout config_block = {
	{ 'I', 'N', 'F', 'O' }, 0,
	DEFAULT_EXE_COLOR, DEFAULT_COM_COLOR, DEFAULT_BAT_COLOR,
	DEFAULT_WINDOW_FG, DEFAULT_WINDOW_BG,
};
