"""What all recipes do with rows."""

from ..source import Mapping, suggestion
from ..words import PAIR_SEPARATOR, PAIRED, split_pair


def derive(row, columns, without=()):
    """A row that is blamed on `row`: `columns`, then what `row` itself says, less the recipe's keys."""
    return Mapping(columns | {key: value for key, value in row.items() if key not in without}).placed_like(row)


def changed(row, **columns):
    return Mapping(row | columns).placed_like(row)


def choose(row, name, options, what):
    if name not in options:
        raise row.error(f"there is no {what} '{name}'{suggestion(name, options)}")
    return options[name]


def fill(row, template, *texts):
    """Puts paired texts into a paired template, each language into its own half."""
    try:
        halves = [split_pair(text) for text in (template, *texts)]
    except ValueError as problem:
        raise row.error(str(problem)) from None
    filled = (halves[0][language].format(*(text[language] for text in halves[1:])) for language in PAIRED)
    return PAIR_SEPARATOR.join(filled)
