"""The game's named colours."""

import re

from .source import load_yaml, suggestion

_NAME = re.compile(r"([a-z_]+|#[0-9a-fA-F]{6})([-+]\d)?")
_SHADOW = (11, 13, 26)  # shades lean to the cold of the walls,
_LIGHT = (255, 246, 222)  # tints to the warmth of the torches
_STEP = 0.17


def mix(a, b, amount):
    return tuple(round(x + (y - x) * amount) for x, y in zip(a, b))


def _lighter(rgb):
    """Mostly by scaling, since mixing with white alone would wash the colour out."""
    return mix([min(255, channel * 1.13) for channel in rgb], _LIGHT, 0.06)


def to_hex(rgb):
    return "#%02x%02x%02x" % tuple(rgb)


class Palette:
    def __init__(self, path):
        self._colours = dict(load_yaml(path))

    def rgb(self, word, swaps=()):
        """A name or #rrggbb; "blood-2" is two steps darker, "blood+1" one lighter. Raises ValueError.

        `swaps` are mappings from names to other colours, outermost first: the variants of one drawing.
        """
        if re.fullmatch(r"#[0-9a-fA-F]{3}", word):
            word = "#" + "".join(digit * 2 for digit in word[1:])
        match = _NAME.fullmatch(word)
        if not match:
            raise ValueError(f"'{word}' is not a colour")
        name, steps = match[1], int(match[2] or 0)
        innermost = next((index for index in reversed(range(len(swaps))) if name in swaps[index]), None)
        if innermost is not None:
            base = self.rgb(swaps[innermost][name], swaps[:innermost])
        elif name.startswith("#") or name in self._colours:
            base = tuple(bytes.fromhex(self._colours.get(name, name)[1:]))
        else:
            raise ValueError(f"'{name}' is not in the palette{suggestion(name, self._colours)}")
        for _ in range(abs(steps)):
            base = _lighter(base) if steps > 0 else mix(base, _SHADOW, _STEP)
        return base
