"""A translated pack must be whole, must not leave English behind, and its line breaks must fit their boxes.

Its placeholders are checked with every other language's, in wording.py; its characters against the faces, in fonts.py.
"""

import math
import re

from ..words import LANGUAGES, PAIRED

# Every language that the picker offers, and each must be whole.
TRANSLATED = tuple(language for language in LANGUAGES if language not in PAIRED)
# In font sizes, as the game lays out a line.
LINE_HEIGHT = 1.2

# Heroes' own names may stay as they are wherever the script is the same.
_NAMES = (("actor", "hero_name_"),)
_FORMAT = re.compile(r"%%|%[-+0#]*\d*(?:\.\d*)?l*[diufsgx]")
_WORD = re.compile(r"[A-Za-z]{2,}")


def checked(only=None):
    """The translated languages that the checks hold to, or those of `only` among them."""
    return [language for language in TRANSLATED if only is None or language in only]


def needs_translation(text):
    """A text written once for English and Chinese alike, such as a price, is the same in every language."""
    return text.by_language["en"] != text.by_language["cn"]


def english_words(text, kept):
    """The words of an English text that a translation must not keep, less those that every language keeps."""
    return [word for word in _WORD.findall(_FORMAT.sub(" ", text)) if word.lower() not in kept]


def lines(text):
    return text.count("$") + 1


def room(box):
    """How many lines a box of (width, height, font size) holds."""
    _, height, font_size = box
    return math.floor(height / round(font_size * LINE_HEIGHT))


def check(catalogue):
    words, kept = catalogue.facts["words"], catalogue.facts["kept_words"]
    boxes = {f"tesselUIText_{layout}_{widget}": box for layout, widget, _, box in catalogue.facts["captions"] if box}
    for language in (*PAIRED, *checked(catalogue.facts.get("checked_languages"))):
        kept_here = kept.get(None, set()) | kept.get(language, set())
        for sheet, key, text in words:
            version = text.by_language.get(language)
            if version is None:
                if needs_translation(text):
                    yield text.error(f"{key} has no {language} text (a key of text/{sheet}/)")
                continue
            english = text.by_language["en"]
            if language not in PAIRED and needs_translation(text) and version == english:
                if english_words(english, kept_here) and not _is_name(sheet, key):
                    yield text.error(f"{key} is left in English in {language}", language)
            if problem := _breaks(text, version, boxes.get(key) if sheet == "textconfig" else None):
                yield text.error(f"{key} has {lines(version)} lines in {language}, {problem}", language)


def _is_name(sheet, key):
    return any(sheet == named and key.startswith(prefix) for named, prefix in _NAMES)


def _breaks(text, version, box):
    """A layout's caption has a box of known height; any other text may break no more often than the English."""
    if box:
        return f"but its box holds {room(box)}" if lines(version) > room(box) else None
    most = max(lines(text.by_language[language]) for language in PAIRED)
    return f"but {most} in English, which its box was made for" if lines(version) > most else None
