// The program's name line: the banner, the usage text and the menu's title.
#pragma once

#define KELVO_VERSION "V2.0"
#define KELVO_DATE "Aug 17 1992"
#define KELVO_NOTICE "Program launcher for DOS"
