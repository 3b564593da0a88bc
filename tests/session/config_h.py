"""The colour block as config/config.h declares it: its colour fields in
the block's order and the defaults a build starts with.

    config_h.colour_fields(), config_h.default_colours()
"""
import re
from pathlib import Path

CONFIG_H = Path(__file__).resolve().parents[2] / "config" / "config.h"


def colour_fields(text=None):
    """The colours of config_block_layout, in the block's order."""
    text = CONFIG_H.read_text() if text is None else text
    body = re.search(r"struct config_block_layout \{(.*?)\};", text, re.S).group(1)
    return re.findall(r"int8_t (\w+);", body)


def default_colours(text=None):
    """The DEFAULT_ values, in the block's order."""
    text = CONFIG_H.read_text() if text is None else text
    return tuple(int(v) for v in re.findall(r"^\s*DEFAULT_\w+ = (\d+),", text, re.M))
