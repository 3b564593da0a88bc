// The configuration block with the default colours.  Written out
// character by character so that its marker is the only one in the image.
#include "config/config.h"

config_block_layout config_block = {
	{ 'I', 'N', 'F', 'O' }, 0,
	11,	/* EXE: light cyan */
	10,	/* COM: light green */
	12,	/* BAT: light red */
	7,	/* window text: light grey */
	1,	/* window background: blue */
};
