"""The colour dialog of "/cfg" as the screen tests drive it: the answers
typed, each with Enter, and the closing key; and the frame the window
shows from column 20 to 70."""
from harness import ENTER
from texts import DIALOG_HINT, DIALOG_TITLE

ANSWERS = ["11", ENTER, "x", ENTER, "999", ENTER, " 7", ENTER, "8", ENTER, "q"]
TOP_ROW = "╔" + "═" * 11 + DIALOG_TITLE + "═" * 11 + "╗"
BOTTOM_ROW = "╚" + "═" * 18 + DIALOG_HINT + "═" * 20 + "╝"
