"""Every text of the game, by sheet and key, as the tables and the text files contribute them."""

from dataclasses import dataclass, field

from .errors import SourceError

SHEETS = (
    "quest", "item", "tutorial", "skill", "charactor", "device", "loading", "question", "task",
    "product", "actor", "dungeon", "weaponry", "unlock", "bless", "textconfig", "extend", "artfont",
)
LANGUAGES = ("en", "cn", "zh", "ru", "fr", "de", "es", "kr", "pt", "jp", "idn")

# These two are written side by side, as "English // Chinese"; the others are translated from them later.
PAIRED = ("en", "cn")
PAIR_SEPARATOR = " // "


@dataclass
class Text:
    file: str
    line: int
    by_language: dict = field(default_factory=dict)
    # (file, line) of each translation, for errors about one language
    places: dict = field(default_factory=dict)

    def error(self, message, language=None):
        return SourceError(*self.places.get(language, (self.file, self.line)), message)


def unquote(text):
    """Quotes keep the blanks at the ends of a text."""
    text = text.strip()
    return text[1:-1] if len(text) >= 2 and text[0] == text[-1] == '"' else text


def split_pair(source):
    """{language: text} of "English // Chinese". A text without the separator reads the same in both."""
    halves = [unquote(half) for half in source.split(PAIR_SEPARATOR)]
    if len(halves) > len(PAIRED) or not all(halves):
        raise ValueError(f"expected 'English{PAIR_SEPARATOR}Chinese'")
    if len(halves) == 1:
        halves *= len(PAIRED)
    return dict(zip(PAIRED, halves))


def address(sheet, key):
    """The name by which the game asks for a text."""
    return f"LC_{sheet.upper()}_{key}"


class Words:
    def __init__(self):
        self.sheets = {sheet: {} for sheet in SHEETS}

    def __iter__(self):
        """(sheet, key, Text) of every text."""
        return ((sheet, key, text) for sheet, texts in self.sheets.items() for key, text in texts.items())

    def add(self, sheet, key, source, file, line):
        """Enters a text from its paired source and gives its address."""
        if first := self.sheets[sheet].get(key):
            raise SourceError(file, line, f"'{key}' is already written at {first.file}:{first.line}")
        try:
            self.sheets[sheet][key] = Text(file, line, split_pair(source))
        except ValueError as problem:
            raise SourceError(file, line, f"{key}: {problem}") from None
        return address(sheet, key)

    def translate(self, sheet, key, language, source, file, line):
        if key not in self.sheets[sheet]:
            raise SourceError(file, line, f"the {sheet} sheet has no text '{key}' to translate")
        text = self.sheets[sheet][key]
        if first := text.places.get(language):
            where = f"on line {first[1]}" if first[0] == file else f"in {first[0]}"
            raise SourceError(file, line, f"'{key}' is already translated {where}")
        text.by_language[language] = unquote(source)
        text.places[language] = (file, line)

    @staticmethod
    def languages():
        """Every language is packed, so that each can be chosen; a text that it lacks is packed in English."""
        return list(LANGUAGES)
