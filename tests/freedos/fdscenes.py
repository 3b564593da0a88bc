"""What the FreeDOS scenes share: the memory a started program loses,
the waits for Kelvo's windows, and sessions of several machines at once.
"""
from concurrent.futures import ThreadPoolExecutor

from harness import ENTER
from texts import PROMPT_TITLE

# What a COM or EXE started from the menu gets less than from the
# prompt: nothing, for it is loaded over the launcher.
HELD = 0
# What a program run by a batch file started from the menu may get less
# than from the same batch run by the interpreter at the prompt: the
# launcher's stub that runs the interpreter.
BATCH_HELD = 400

MACHINES = 4                    # sessions of one scene run at once


def typed(text):
    """Text typed at the argument prompt, then Enter."""
    return list(text) + [ENTER]


def menu_shown(screen):
    """The menu window is drawn whole, its first line too."""
    return (screen.char(20, 1) == "╔" and screen.char(62, 22) == "╝" and
            screen.char(20, 22) == "╚" and screen.char(23, 2) == "A")


def wait_menu(m):
    return m.wait_screen(menu_shown, what="menu")


def wait_prompt(m):
    return m.wait_screen(lambda s: s.row(11, 27, 41) == PROMPT_TITLE, what="argument prompt")


def in_parallel(function, cases):
    """function(case) for every case, several machines at a time."""
    with ThreadPoolExecutor(MACHINES) as pool:
        return list(pool.map(function, cases))
