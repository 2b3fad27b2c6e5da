"""Each translated pack is punctuated as its readers expect, wherever a text shows the mark.

French sets a no-break space before its colon and a narrow one before ; ! ? and the percent sign; Japanese writes its
commas, colons, stops and brackets full width among kana and Han; Korean keeps a number word with its counter; German
puts the participle of a toast after the thing it names ("Marschration erhalten"), and the languages whose participles
agree with a noun set a shown colon between such a word and a coloured name ("Получено: Походный паёк"), since the name
can be of any gender. The colons of a product's list of fields and those beside a toast's coloured parts belong to the
code and are never shown, so they are not held to this; nor is any colon followed by no blank.

A pack whose screens say "Ур." or "St." keeps no English "Lv". No pack keeps the English "rd" for rounds, nor a plural
left open as "tour(s)": a noun that follows a count is a text of its forms, "one|other" (Russian "one|few|many"), and
the game picks the form that the count asks for.
"""

import re

from ..words import PAIRED
from .languages import checked

_PLACEHOLDER = r"%[-+0#]*\d*(?:\.\d*)?l*[diufsgx]"
# A percent sign of the text itself: "%%" in a format, or a "%" that starts no placeholder.
_PERCENT_SIGN = r"(?:%%|%(?![-+0#\d.]*l*[diufsgx]))"
_KANA_OR_HAN = r"[\u3040-\u30ff\u3400-\u9fff\uff66-\uff9f]"
_NUMBER_WORDS = "한|두|세|네|다섯|여섯|일곱|여덟|아홉|열|열두|스무|몇|여러"
_COUNTERS = "개|명|번|칸|마리|장|벌|체|층|일|턴|살|가지|줄|권|병|닢|쌍|발|걸음|시간|달|해|곳|줌|자루|통|부대|방|차례|배|묶음|잔|점"

# A word straight before a toast's coloured name, which would have to agree with it.
_BEFORE_A_NAME = (
    re.compile(r"[^\W\d_][\s\u00a0]*\[%s\]"),
    "a word straight before the coloured name of a toast, which cannot agree with every name (write 'Word: :[%s]')",
)

# Japanese, Korean and Indonesian screens write a level "Lv" as English does, as their games do; the others have a short
# form of their own.
_ENGLISH_LEVEL = (re.compile(r"(?<![A-Za-z])Lv(?![a-z])"), "the English 'Lv' for a level (write the language's own)")

RULES = {
    "ru": (_BEFORE_A_NAME, _ENGLISH_LEVEL),
    "es": (_BEFORE_A_NAME, _ENGLISH_LEVEL),
    "pt": (_BEFORE_A_NAME, _ENGLISH_LEVEL),
    "fr": (
        _BEFORE_A_NAME,
        _ENGLISH_LEVEL,
        (re.compile(r"(?<![\u00a0%]):(?=[\s$\"]|$)"), "a colon without a no-break space (U+00A0) before it"),
        (re.compile(r"(?<![\u202f\u00a0;!?])[;!?]"), "a ; ! or ? without a narrow no-break space (U+202F) before it"),
        (
            re.compile(rf"(?:\d|{_PLACEHOLDER}) ?(?={_PERCENT_SIGN})"),
            "a percent sign without a narrow no-break space (U+202F) before it",
        ),
    ),
    "jp": (
        (re.compile(rf"{_KANA_OR_HAN} ?[,:] ?{_KANA_OR_HAN}"), "an ASCII comma or colon among kana (、 or ：)"),
        (re.compile(rf"{_KANA_OR_HAN}[!?]|{_KANA_OR_HAN}\(|\){_KANA_OR_HAN}"), "ASCII ! ? ( ) among kana (！？（）)"),
    ),
    "de": (
        _ENGLISH_LEVEL,
        (
            re.compile(r"^(?:[Ee]r|[Gg]e|[Bb]e)[a-zäöüß]+(?:en|t) \["),
            "a past participle before the coloured item of a toast (German writes '[%s](%d): erhalten')",
        ),
    ),
    "kr": (
        (
            re.compile(rf"(?:^|(?<=[\s|\]$]))(?:{_NUMBER_WORDS}) (?={_COUNTERS})"),
            "a number word parted from its counter by a breaking blank (join them with U+00A0)",
        ),
    ),
}

# Every translated pack.
EVERY_PACK = (
    (re.compile(rf"(?:\d|{_PLACEHOLDER})[ \u00a0]?rd\b"), "'rd' for rounds, which is English"),
    (
        re.compile(r"[^\W\d_]\((?:s|es|e|n|en|x)\)"),
        "a plural left open, as in 'tour(s)' (give the noun's forms in a counted text)",
    ),
)

# The nouns that follow a count, and how many forms each language gives them; the game's choice of a form by the count
# is the same, in pluralForm of Classes/config/TextUtil.
COUNTED = (("textconfig", "skillPrefix_rounds"),)
PLURAL_FORMS = {"ru": 3, "fr": 2, "de": 2, "es": 2, "pt": 2, "en": 2, "cn": 1, "zh": 1, "jp": 1, "kr": 1, "idn": 1}

# Texts whose colons separate fields that the code splits apart.
_FIELDS = (("product", "btn_info_"),)


def shown(sheet, key, version):
    """The text less the colons that the code takes out: all those of a list of fields, or of a coloured toast."""
    if any(sheet == name and key.startswith(prefix) for name, prefix in _FIELDS):
        return version.replace(":", "")
    return _toast_shown(version) if ":[" in version else version


def _toast_shown(version):
    """A toast as its markup shows it: a colon beside a coloured segment parts it, one between plain words stays."""
    shown, last_plain = [], False
    for segment in version.split(":"):
        plain = "](" not in segment
        if plain and last_plain:
            shown[-1] += ":" + segment
        else:
            shown.append(segment)
        last_plain = plain
    return "".join(shown)


def check(catalogue):
    for language in checked(catalogue.facts.get("checked_languages")):
        for sheet, key, text in catalogue.facts["words"]:
            if (version := text.by_language.get(language)) is None:
                continue
            version = shown(sheet, key, version)
            for pattern, problem in (*EVERY_PACK, *RULES.get(language, ())):
                if found := pattern.search(version):
                    yield text.error(f"{key} has {problem} in {language}: '{found[0]}'", language)
    yield from _counted(catalogue)
    yield from _trait_banners(catalogue)
    yield from _bare_figures(catalogue)


# The packs whose readers want a figure of four digits and more grouped by the language's thousands mark in the written
# texts too, as the game groups the sums that it fills in ("5 000", "5.000").
GROUPED_FIGURES = ("ru", "idn")
_BARE_FIGURE = re.compile(r"(?<![\d.,\u00a0\u202f_%])\d{4,}(?!\d)")
# Figures that the code reads back, not words: the units of the short numbers; a price in gems is one too.
_READ_BACK = (("textconfig", "castleUI_thousandsUnit"), ("textconfig", "castleUI_millionsUnit"),
              ("textconfig", "castleUI_millionsFrom"))


def _bare_figures(catalogue):
    held = checked(catalogue.facts.get("checked_languages"))
    for sheet, key, text in catalogue.facts["words"]:
        if (sheet, key) in _READ_BACK:
            continue
        for language in GROUPED_FIGURES:
            version = text.by_language.get(language) if language in held else None
            gem_price = sheet == "product" and key.startswith("productPrice_") and (version or "").isdigit()
            if version and not gem_price and (found := _BARE_FIGURE.search(version)):
                yield text.error(f"{key} has a figure without the thousands mark in {language}: '{found[0]}'", language)


def _counted(catalogue):
    """A translation gives as many forms as its language has; English and Chinese may give one that never changes."""
    held = (*PAIRED, *checked(catalogue.facts.get("checked_languages")))
    for sheet, key in COUNTED:
        text = catalogue.facts["words"].sheets[sheet][key]
        for language, version in text.by_language.items():
            if language not in held:
                continue
            forms, wanted = version.split("|"), PLURAL_FORMS[language]
            if not all(forms):
                yield text.error(f"{key} has an empty form in {language}", language)
            elif len(forms) != wanted and not (language in PAIRED and len(forms) == 1):
                yield text.error(f"{key} has {len(forms)} forms in {language}, but the language has {wanted}", language)


def _trait_banners(catalogue):
    """A battle banner joins a trait's name to what it does by `traitEffect`: no doubled blank may stand before a dash."""
    words = catalogue.facts["words"]
    join = words.sheets["textconfig"]["castleUI_traitEffect"]
    for language in (*PAIRED, *checked(catalogue.facts.get("checked_languages"))):
        separator = join.by_language.get(language, "").replace("%s", "")
        for key, text in words.sheets["charactor"].items():
            effect = text.by_language.get(language)
            if key.startswith("info_") and effect and re.match(r"\s\s[-–—―]", separator[-2:] + effect):
                yield join.error(f"castleUI_traitEffect sets two blanks before the dash of {key} in {language}", language)
