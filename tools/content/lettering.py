"""Measuring the words that pictures have painted in, so that they can be fitted to their room before they are drawn,
and finding where each one fell once it was drawn.

The faces are those that the pictures name: the Latin serif, and the wide face for what it lacks.
"""

import functools

from PIL import ImageFont

from .raster import decode, run_tool

_SERIF = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf"
_SERIF_BOLD = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_RB.otf"
_WIDE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
# Measured widths are a little short of what the renderer draws; this much is kept in hand.
_ROOM = 1.04
# The least size of a word on screen.
SMALLEST = 18
# Of the size, from one line's baseline to the next.
LEADING = 1.15
# Characters that a line may not begin with, and those that it may break before or after without a space.
_NO_START = set("ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ、。，．・：；？！）」』】〕〉》”’,.:;!?)%")
_WIDE_START = 0x2E80


def _wide(character):
    return ord(character) >= _WIDE_START


@functools.cache
def _font(path, size):
    return ImageFont.truetype(path, round(size * 4))  # measured at four times the size, for quarter pixels


class Face:
    def __init__(self, words, bold, spacing):
        self._path = _WIDE if any(map(_wide, words)) else _SERIF_BOLD if bold else _SERIF
        self._spacing = spacing

    def width(self, line, size):
        return _font(self._path, size).getlength(line) / 4 * _ROOM + self._spacing * len(line)


def sizes(size):
    """From the size written down to the least that is allowed, half a pixel at a time."""
    smallest = min(size, SMALLEST)
    while size >= smallest:
        yield size
        size -= 0.5


def _breaks(words):
    """The places where a line may end: at spaces, and between wide characters."""
    for index in range(1, len(words)):
        before, after = words[index - 1], words[index]
        if after == " ":
            yield index, index + 1
        elif (_wide(before) or _wide(after)) and before != " " and after not in _NO_START:
            yield index, index


def split(words, count, width):
    """`words` on `count` lines or fewer, the longest as short as may be."""
    if count == 1:
        return [words]
    best = [words]
    for end, start in _breaks(words):
        rest = split(words[start:], count - 1, width)
        lines = [words[:end], *rest]
        if max(map(width, lines)) < max(map(width, best)):
            best = lines
    return best


def ink_boxes(textless, solos, margin):
    """Where each text fell, [(x, y, width, height, backed) or None] in pixels from the picture's top left: `solos` are the
    picture drawn with one text alone on a canvas widened by `margin`, `textless` is it without its texts. A text is
    backed when the picture is opaque behind all of it."""
    behind = decode(run_tool(["rsvg-convert"], textless.encode())).getchannel("A")
    boxes = []
    for solo in solos:
        alpha = decode(run_tool(["rsvg-convert"], solo.encode())).getchannel("A")
        box = alpha.point(lambda value: 255 if value > 96 else 0).getbbox()
        if not box:
            boxes.append(None)
            continue
        left, top, right, bottom = (value - margin for value in box)
        inside = (max(0, left), max(0, top), min(behind.width, right), min(behind.height, bottom))
        backed = inside[0] < inside[2] and inside[1] < inside[3] and behind.crop(inside).getextrema()[0] >= 200
        boxes.append((left, top, right - left, bottom - top, backed))
    return boxes
