"""A monster has one name: a quest, lesson or tip that speaks of it calls it what its card and its fight do.

The fight and the card show a unit's name from its table. A quest's mission and a lesson's goal or page are written by
hand, so each of them must hold the name of every monster that it sends the player after, in every language. Grammar
may bend the name: a word may change its last letters ("three vat oozes", "den Vernähten Träger"), a leading article
may fall away or merge ("al Primer Rey"), and a short word may change a letter ("stitched men"); the words stay those
of the name, in its order. Where a language sets an article or a number before a noun, the name gets one too: a monster
called "Vieux os" is beaten as "les Vieux os", not as "Vieux os".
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

# Texts that the game fills with a thing's name as it stands, by the number of the "%s" that takes it. Where a language
# would want an article before the name, or make a word agree with it, the text sets it as a label: first, or after a
# colon.
NAME_SLOTS = {
    ("textconfig", "msgInfo_needkey"): 0,
    ("textconfig", "msgInfo_moveItemToWarehouse"): 0,
    ("textconfig", "mapInfo_steal_item"): 1,
    ("textconfig", "mapInfo_material_not_enough"): 0,
    ("textconfig", "msgInfo_notEnoughBook"): 0,
    ("textconfig", "msgInfo_gamble_left_info"): 0,
}
_LABELLED = ("fr", "es", "pt", "de")
_LABEL_END = re.compile(r"[:：]\s*$")

# Scripts without blanks between words: the name stands in the text as it is.
_UNSPACED = ("cn", "zh", "jp", "kr")
_ARTICLES = {"the", "le", "la", "les", "l", "el", "los", "las", "der", "die", "das", "o", "a", "os", "as", "sang"}
_MARKUP = re.compile(r"\(\d+_\d+_\d+\)|[|\[\]]")
_WORD = re.compile(r"[^\W\d_]+")
_WORD_OR_NUMBER = re.compile(r"[^\W_]+")

# The words, folded as _words folds them, that may stand before a name used as a noun: articles, articles merged with
# a preposition, demonstratives, possessives, quantifiers and numbers. A name at the start of a sentence needs none.
# German is not checked: there a title before a proper name ("Besiege Doktor Maugrim") rightly goes without one, and a
# title cannot be told from a noun by its letters.
_DETERMINERS = {
    "fr": "le la les l un une des du au aux ce cet cette ces son sa ses leur leurs chaque tous toutes"
    " deux trois quatre cinq six sept huit neuf dix onze douze quinze vingt",
    "es": "el la los las lo al del un una unos unas este esta estos estas ese esa esos esas su sus cada todos todas"
    " dos tres cuatro cinco seis siete ocho nueve diez once doce quince veinte",
    "pt": "o a os as ao aos do da dos das no na nos nas pelo pela pelos pelas um uma uns umas dum duma num numa"
    " este esta estes estas esse essa esses essas seu sua seus suas cada todos todas"
    " dois duas tres quatro cinco seis sete oito nove dez onze doze quinze vinte",
}
_DETERMINERS = {language: set(words.split()) for language, words in _DETERMINERS.items()}
_ENGLISH_DETERMINERS = set("the a an this that these those its his her their every each all one two three four five six"
                           " seven eight nine ten eleven twelve fifteen twenty".split())
_SENTENCE_END = re.compile(r"[.!?:;¡¿]\s*$")


def check(catalogue):
    sheets = catalogue.facts["words"].sheets
    names = sheets["actor"]
    for task in catalogue.rows["tasks"]:
        if task.get("type") == KILL and task["quest_id"] < FIRST_BOUNTY:
            units = [numbers(entry)[0] for entry in task["condition"].split(":")]
            yield from _unnamed(sheets["task"], f"mission_{task['quest_id']}", units, names)
    for (sheet, key), units in NAMING_TEXTS.items():
        yield from _unnamed(sheets[sheet], key, units, names)
    for (sheet, key), slot in NAME_SLOTS.items():
        text = sheets[sheet].get(key)
        for language in _LABELLED if text else ():
            version = text.by_language.get(language, "")
            pieces = version.split("%s")
            if len(pieces) > slot + 1 and pieces[slot].strip() and not _LABEL_END.search(pieces[slot]):
                message = f"{key} sets a name inside a sentence in {language}: put it first or after a colon"
                yield text.error(message, language)


def _unnamed(sheet, key, units, names):
    if (text := sheet.get(key)) is None:
        return
    for language, version in text.by_language.items():
        for unit in units:
            english = names.get(f"name_{unit}")
            proper = english is not None and is_proper(text.by_language.get("en", ""), english.by_language.get("en", ""))
            name = names.get(f"name_{unit}")
            name = name and name.by_language.get(language)
            if name and not names_in(version, name, language):
                yield text.error(f"{key} does not call {unit} '{name}', as its card and fight do, in {language}", language)
            elif name and not determined(version, name, language):
                yield text.error(f"{key} sets '{name}' ({unit}) without an article in {language}", language)
            elif name and proper and not capitalised(version, name, language):
                yield text.error(f"{key} writes the name '{name}' ({unit}) in lower case in {language}", language)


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


def determined(text, name, language):
    """Whether every place where `text` names `name` sets a determiner before it, in a language that wants one."""
    wanted_before = _DETERMINERS.get(language)
    if not wanted_before:
        return True
    text = _MARKUP.sub("", text)
    wanted = _words(name)
    for match in _WORD.finditer(_folded(text)):
        words = _words(text[match.start():])
        if len(words) < len(wanted) or not all(_same_word(words[at], word) for at, word in enumerate(wanted)):
            continue
        before = text[: match.start()]
        previous = _WORD_OR_NUMBER.findall(_folded(before))
        if not previous or _SENTENCE_END.search(before):
            continue
        if previous[-1] not in wanted_before and not previous[-1].isdigit() and wanted[0] not in _ARTICLES:
            return False
    return True


def is_proper(text, name):
    """Whether the English `text` uses `name` as a proper name: capitalised inside a sentence, with no article or
    number before it ("Walk into Loose Stitches", not "Defeat the Spiteful Jarling")."""
    text = _MARKUP.sub("", text)
    for match in re.finditer(re.escape(name), text):
        before = text[: match.start()]
        previous = _WORD_OR_NUMBER.findall(_folded(before))
        if not previous or _SENTENCE_END.search(before) or not name[:1].isupper():
            continue
        if previous[-1] not in _ENGLISH_DETERMINERS and not previous[-1].isdigit():
            return True
    return False


def capitalised(text, name, language):
    """Whether every place where `text` names `name` keeps the capitals of its card. A title before a personal name
    may go small ("доктора Моргрима"): there the later capitals carry the name."""
    if language in _UNSPACED:
        return True
    text = _MARKUP.sub("", text)
    card = _WORD.findall(name)
    if len(card) > 1 and card[0].lower() in _ARTICLES:
        card = card[1:]
    wanted = [_folded(word) for word in card]
    titled = any(word[:1].isupper() for word in card[1:])
    for match in _WORD.finditer(_folded(text)):
        found = _WORD.findall(text[match.start():])[: len(wanted)]
        if len(found) < len(wanted) or not all(_same_word(_folded(f), w) for f, w in zip(found, wanted)):
            continue
        for at, (word, shown) in enumerate(zip(card, found)):
            if word[:1].isupper() and not shown[:1].isupper() and (at > 0 or not titled):
                return False
    return True


def _folded(text):
    """`text` lowered and without accents, one character for one, so that places in it are places in the original."""
    return "".join(unicodedata.normalize("NFD", c.lower())[0] for c in text)


def _squeezed(text):
    return re.sub(r"[\s・·]", "", text.lower())


def _words(text):
    return _WORD.findall(_folded(text))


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
