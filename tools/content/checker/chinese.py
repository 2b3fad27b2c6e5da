"""The two Chinese packs are typeset and worded as their readers expect.

Traditional Chinese is converted from the simplified texts, so what goes wrong in one mostly goes wrong in both:
- Traditional shows no simplified character: every Han character of it is one that Big5 holds, and so is every one
  of a picture that it borrows from simplified Chinese. The language picker's own names stay as they are. Nor does it
  keep a word of computing that the conversion put for an everyday one.
- No blank stands between a Han character and a figure, a sign, a placeholder or a toast's coloured name, nor between
  a count and the noun that the game puts after it: Chinese sets them close ("获得金币×41", "恢复50点生命").
- A bracket around a figure alone is the narrow one: full-width brackets stand wide apart from "+60%".
- A count is written with "×", not with the letter x; a level as "5级", never "Lv".
- A series that the game numbers with a figure ("第%d课") is numbered so in its titles too.
- The player is "你" throughout, never "您".
- Each thing has one name, that of the glossary; OTHER_NAMES lists the names that it has been given beside it.
"""

import re

from .typography import shown

CHINESE = ("cn", "zh")

_HAN = r"[\u3400-\u9fff]"
_FIGURE = r"(?:[+-]|\d|%[-+0#]*\d*(?:\.\d*)?l*[diufsgx]|\[)"
_FIGURE_END = r"(?:\d|%[-+0#]*\d*(?:\.\d*)?l*[diufsgx]|\)|%)"

RULES = (
    (
        re.compile(rf"{_HAN} +{_FIGURE}|{_FIGURE_END} +{_HAN}"),
        "a blank between a Han character and a figure, a placeholder or a coloured name",
    ),
    (re.compile(r"(?:\d|%d) +%s"), "a blank between a count and the noun that the game puts after it"),
    (re.compile(r"（(?![^）]*%s)[\x20-\x7e]+）"), "full-width brackets around a figure alone (write '(+60%)')"),
    (re.compile(r"(?<![A-Za-z])x ?(?=\d|%)|(?<=[\d\]\)]) x(?![A-Za-z])"), "the letter x for a count (write '×')"),
    (re.compile(r"(?<![A-Za-z])Lv(?![a-z])"), "the English 'Lv' for a level (write '5级')"),
    (re.compile(r"您"), "'您' where the game says '你' to the player"),
)

# Texts that name another language in its own script.
_ENDONYMS = (("textconfig", "tesselUIText_SwitchLanguageDialog_LC_btn_familiar_"),)

# The glossary's name of a thing, and the others that it must not be given; both scripts of each are held.
OTHER_NAMES = {
    "行军口粮": ("干粮", "乾糧"),
    "收购价": ("卖价", "賣價"),
    "云游": ("远行", "遠行", "游历", "遊歷"),
    "传说装备": ("传奇装备", "傳奇裝備"),
    "神器": ("神话装备", "神話裝備"),
}

# Words of computing that the Taiwan profile puts for everyday ones ("指针" of a compass becomes a pointer, "的士兵"
# a taxi): the game speaks of none of them, so each is a conversion to mend.
_COMPUTING_WORDS = ("計程車", "選單", "縮排", "指標", "佇列", "釋出", "位元")

_NUMBERED = re.compile(r"第%d(\w)")
_NUMBERED_IN_WORDS = re.compile(r"^第[一二三四五六七八九十百]+(\w)(?:：|$)")


def check(catalogue):
    words = catalogue.facts["words"]
    for language in CHINESE:
        counters = set()
        for sheet, key, text in words:
            if (version := text.by_language.get(language)) is None:
                continue
            counters |= set(_NUMBERED.findall(version))
            version = shown(sheet, key, version)
            for pattern, problem in RULES:
                if found := pattern.search(version):
                    yield text.error(f"{key} has {problem} in {language}: '{found[0]}'", language)
            for name, others in OTHER_NAMES.items():
                if other := next((each for each in others if each in version), None):
                    yield text.error(f"{key} calls {name} '{other}' in {language}", language)
            if language == "zh" and not _is_endonym(sheet, key) and (simplified := _simplified(version)):
                yield text.error(f"{key} has the simplified '{simplified}' in zh", language)
            if language == "zh" and (word := next((each for each in _COMPUTING_WORDS if each in version), None)):
                yield text.error(f"{key} has the computing word '{word}' in zh (mend the conversion)", language)
        for sheet, key, text in words:
            version = text.by_language.get(language, "")
            if (found := _NUMBERED_IN_WORDS.match(version)) and found[1] in counters:
                where = f"where the game writes 第%d{found[1]}, in {language}"
                yield text.error(f"{key} numbers '{found[0]}' in words, {where}", language)
    yield from _borrowed_pictures(catalogue)


def _borrowed_pictures(catalogue):
    """Traditional Chinese is shown some pictures of simplified Chinese, so their words must read alike in both."""
    texts = catalogue.facts["texts"]["cn"]
    for element, keys in catalogue.facts.get("borrowed_by_traditional", ()):
        for key in keys:
            if simplified := _simplified(texts.get(key, "")):
                yield element.error(f"traditional Chinese borrows this picture, whose {key} has the simplified "
                                    f"'{simplified}'")


def _simplified(version):
    """The first Han character that Big5, and so traditional Chinese, does not hold."""
    for character in version:
        if "\u3400" <= character <= "\u9fff":
            try:
                character.encode("big5")
            except UnicodeEncodeError:
                return character
    return None


def _is_endonym(sheet, key):
    return any(sheet == named and key.startswith(prefix) for named, prefix in _ENDONYMS)
