"""A career's names are every given name with every title."""

from .common import derive

# The game reads only where the dot stands: on the side of the title that touches the name.
_SIDES = {"before": "title.", "after": ".title"}


def expand(row):
    return [
        derive(row, {"name": name, "title": title, "fix": fix}, without=("names", *_SIDES))
        for name in row.require("names")
        for side, fix in _SIDES.items()
        for title in row.get(side, [])
    ]
