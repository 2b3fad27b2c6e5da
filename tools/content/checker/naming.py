"""A monster has one name: a quest, lesson or tip that speaks of it calls it what its card and its fight do.

The fight and the card show a unit's name from its table. A quest's mission and a lesson's goal or page are written by
hand, so each of them must hold the name of every monster that it sends the player after, in every language. Grammar
may bend the name: a word may change its last letters ("three vat oozes", "den Vernähten Träger"), a leading article
may fall away or merge ("al Primer Rey"), and a short word may change a letter ("stitched men"); the words stay those
of the name, in its order.
"""

import re
import unicodedata

from .catalogue import numbers
from .tasks import FIRST_BOUNTY

KILL = 1
# Other texts that name monsters by hand: the lessons' goals and pages, for the monsters that each lesson sets up
# (dungeon/generate/MapManagerTutorial.cpp), and the loading tips about one monster.
NAMING_TEXTS = {
    ("textconfig", "mapInfo_lesson_condition_4"): (20151,),
    ("textconfig", "mapInfo_lesson_condition_5"): (20250,),
    ("textconfig", "mapInfo_lesson_condition_7"): (20450,),
    ("tutorial", "description_117"): (20152, 20251),
    ("loading", "TIP_16"): (20500,),
    ("loading", "TIP_17"): (21100,),
    ("loading", "TIP_19"): (23200,),
}

# Scripts without blanks between words: the name stands in the text as it is.
_UNSPACED = ("cn", "zh", "jp", "kr")
_ARTICLES = {"the", "le", "la", "les", "l", "el", "los", "las", "der", "die", "das", "o", "a", "os", "as", "sang"}
_MARKUP = re.compile(r"\(\d+_\d+_\d+\)|[|\[\]]")
_WORD = re.compile(r"[^\W\d_]+")


def check(catalogue):
    sheets = catalogue.facts["words"].sheets
    names = sheets["actor"]
    for task in catalogue.rows["tasks"]:
        if task.get("type") == KILL and task["quest_id"] < FIRST_BOUNTY:
            units = [numbers(entry)[0] for entry in task["condition"].split(":")]
            yield from _unnamed(sheets["task"], f"mission_{task['quest_id']}", units, names)
    for (sheet, key), units in NAMING_TEXTS.items():
        yield from _unnamed(sheets[sheet], key, units, names)


def _unnamed(sheet, key, units, names):
    if (text := sheet.get(key)) is None:
        return
    for language, version in text.by_language.items():
        for unit in units:
            name = names.get(f"name_{unit}")
            name = name and name.by_language.get(language)
            if name and not names_in(version, name, language):
                yield text.error(f"{key} does not call {unit} '{name}', as its card and fight do, in {language}", language)


def names_in(text, name, language):
    """Whether `text` calls something by `name`, allowing for the grammar of `language`."""
    text = _MARKUP.sub("", text)
    if language in _UNSPACED:
        return _squeezed(name) in _squeezed(text)
    words, wanted = _words(text), _words(name)
    if len(wanted) > 1 and wanted[0] in _ARTICLES:
        wanted = wanted[1:]
    return any(
        all(_same_word(words[start + at], word) for at, word in enumerate(wanted))
        for start in range(len(words) - len(wanted) + 1)
    )


def _squeezed(text):
    return re.sub(r"[\s・·]", "", text.lower())


def _words(text):
    folded = "".join(c for c in unicodedata.normalize("NFD", text.lower()) if not unicodedata.combining(c))
    return _WORD.findall(folded)


def _same_word(found, wanted):
    """One word of a name, perhaps declined or in the plural."""
    if found == wanted:
        return True
    if min(len(found), len(wanted)) < 4:
        return len(found) == len(wanted) and sum(a != b for a, b in zip(found, wanted)) == 1 or found == wanted + "s"
    common = 0
    while common < min(len(found), len(wanted)) and found[common] == wanted[common]:
        common += 1
    return len(found) - common <= 3 and len(wanted) - common <= 3
