"""What KELVO.EXE says, as the tests expect to read it: the banner of an
ordinary run, the usage text and the messages on standard output (CR LF
read as LF), and the titles of its windows; and the colour dialog of
"/cfg" as the screen tests drive it: the answers typed, each with Enter,
and the closing key, and the frame the window shows from column 20 to 70."""
from harness import ENTER

BANNER = "-> Kelvo V2.0 - Aug 17 1992 (Kelvo /h for help)\n-> Program launcher for DOS\n"
USAGE = ("\n   Kelvo V2.0 - Aug 17 1992\n"
         "   Program launcher for DOS\n"
         "   Usage : Kelvo [/options] or [Path/Filename]\n"
         "   Start application by pressing corresponding key (a to k)\n"
         "   Start application and pass arguments by pressing Ctrl + key\n"
         "   Options can be:\n"
         "   /h      : this help\n"
         "   /cfg    : change kelvo config in kelvo.exe in !current! directory\n"
         "\n   Examples:\n"
         "   Kelvo         ;displays all programs in current directory\n"
         "   Kelvo c:\\dos\\ ;displays all programs in c:\\dos\\ directory\n"
         "   Kelvo *.bat   ;displays all batch files in current directory\n"
         "\n")

NO_FILES = "\nNo matching files in directory\n"
NO_START = "\nNo matching start files in directory\n"
NO_MEMORY = "\nError: Not enough memory for malloc\n"
TOO_LONG = "\nPath too long: directory part over 65 characters\n"

NOT_FOUND = "Error: Could not find kelvo.exe in current directory\n"
NOT_CREATED = "Error: Could not create kelvo.new\n"
NO_MARKER = "\nCould not find config info in kelvo.exe\n"
WRITE_FAILED = "Error: Could not write kelvo.new, kelvo.exe is unchanged\n"
READ_FAILED = "Error: Could not read kelvo.exe, kelvo.exe is unchanged\n"
REBUILT = "Error: Could not copy kelvo.new, kelvo.exe was rebuilt from kelvo.new\n"
NOT_REBUILT = "Error: Could not rebuild kelvo.exe, kelvo.new holds the complete new program\n"
NOT_STORED = "Error: Could not copy kelvo.new over kelvo.exe, the colours were not stored\n"

NO_TEXT_SCREEN = "\nError: Kelvo needs an 80-column text screen\n"
OLD_PROCESSOR = "Kelvo needs an 80386 or later\n"

MENU_TITLE = "╣ Kelvo Program launcher for DOS ╠"
PAGE_HINTS = {"first": "╣        | Pagedown ╠", "last": "╣ Pageup |          ╠",
              "middle": "╣ Pageup | Pagedown ╠"}
PROMPT_TITLE = "Enter arguments"
DIALOG_TITLE = "╣   Kelvo configuration   ╠"
DIALOG_HINT = "╣ Any key ╠"

DIALOG_ANSWERS = ["11", ENTER, "x", ENTER, "999", ENTER, " 7", ENTER, "8", ENTER, "q"]
DIALOG_TOP_ROW = "╔" + "═" * 11 + DIALOG_TITLE + "═" * 11 + "╗"
DIALOG_BOTTOM_ROW = "╚" + "═" * 18 + DIALOG_HINT + "═" * 20 + "╝"
