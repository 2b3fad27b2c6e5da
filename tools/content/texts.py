"""Stage: the text packs and the list of refused words.

Adds facts["texts"], {language: {"LC_SHEET_key": text}}, and facts["kept_words"], {language or None for all:
{word}}, the English words that a translation may keep; completes facts["words"], which the tables begin.
"""

import re
import struct

from .errors import SourceError
from .jobs import JobError, run_tool
from .source import suggestion
from .words import LANGUAGES, PAIRED, SHEETS, Words, address

TRADITIONAL = "zh"
CORRECTIONS = "text/traditional-corrections.txt"
MAX_KEY_BYTES = 511
MAX_TEXT_BYTES = 0xFFFF

_SECTION = re.compile(r"\[(\w*)\]")
_ENTRY = re.compile(r"([\w.-]+)\s*=\s*(.+)")


def build(package):
    words = package.facts.setdefault("words", Words())
    # Translations come last: they need the texts that they translate.
    for path in sorted(package.find("text/*/*.txt"), key=lambda path: len(path.suffixes)):
        with package.collecting_errors():
            _read_file(package, words, path)

    with package.collecting_errors():
        _make_traditional(package, words)
    languages = words.languages()
    for sheet, texts in words.sheets.items():
        _add_sheet(package, sheet, texts, languages)
    package.facts["texts"] = {
        language: {address(sheet, key): _in_language(text, language) for sheet, key, text in words}
        for language in languages
    }
    package.add("config/dirty.key", _refused_words(package))
    package.facts["kept_words"] = _kept_words(package)


def _read_file(package, words, path):
    sheet = path.parent.name
    if sheet not in SHEETS:
        raise SourceError(path, 0, f"there is no sheet '{sheet}'{suggestion(sheet, SHEETS)}")
    language = path.suffixes[0][1:] if len(path.suffixes) > 1 else None
    if language and (language not in LANGUAGES or language in PAIRED):
        raise SourceError(path, 0, f"'{language}' is not a language to translate into")
    if language == TRADITIONAL:
        raise SourceError(path, 0, f"{TRADITIONAL} is made from cn; mend it in {CORRECTIONS}")

    for line, key, source in _entries(package, path):
        with package.collecting_errors():
            if language:
                words.translate(sheet, key, language, source, str(path), line)
            else:
                words.add(sheet, key, source, str(path), line)


def _entries(package, path):
    """(line number, key, source text) of a text file; a [section] puts its name in front of the keys below it."""
    prefix = ""
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if section := _SECTION.fullmatch(line):
            prefix = section[1] + "_" if section[1] else ""
        elif entry := _ENTRY.fullmatch(line):
            yield number, prefix + entry[1], entry[2]
        else:
            package.report(path, number, "expected '[section]' or 'key = text'")


def _make_traditional(package, words):
    """Traditional Chinese is the simplified, converted with Taiwan's words; then the hand corrections apply."""
    texts = [text for _, _, text in words if text.by_language["en"] != text.by_language["cn"]]
    simplified = "".join(text.by_language["cn"] + "\n" for text in texts)
    try:
        converted = run_tool(["opencc", "-c", "s2twp.json"], simplified.encode()).decode().split("\n")[: len(texts)]
    except JobError as problem:
        raise SourceError(package.sources / "text", 0, str(problem)) from None
    corrections = list(_corrections(package))
    unused = {(wrong, place) for wrong, _, place in corrections}
    for text, version in zip(texts, converted, strict=True):
        for wrong, right, place in corrections:
            if wrong in version:
                version = version.replace(wrong, right)
                unused.discard((wrong, place))
        text.by_language[TRADITIONAL] = version
        text.places[TRADITIONAL] = (text.file, text.line)
    for wrong, place in sorted(unused, key=lambda each: each[1]):
        package.report(*place, f"the conversion never gives '{wrong}', so it needs no correction")


def _corrections(package):
    """(wrong, right, place) of `wrong = right` lines."""
    for path in package.find(CORRECTIONS):
        for number, line in enumerate(path.read_text("utf-8").splitlines(), 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            wrong, equals, right = (part.strip() for part in line.partition("="))
            if not (wrong and equals and right):
                package.report(path, number, "expected 'wrong = right'")
            else:
                yield wrong, right, (path, number)


def _in_language(text, language):
    """The game has no fallback between languages, so an untranslated text is packed in English."""
    return text.by_language.get(language, text.by_language["en"])


def _add_sheet(package, sheet, texts, languages):
    keys = sorted(texts)
    for key in keys:
        longest = max(len(version.encode()) for version in texts[key].by_language.values())
        if len(key.encode()) > MAX_KEY_BYTES or longest > MAX_TEXT_BYTES:
            raise texts[key].error(f"'{key}' is too long for a text pack")
    package.add(f"text/{sheet}.idx", pack(keys))
    for language in languages:
        package.add(f"text/{sheet}.{language}", pack([_in_language(texts[key], language) for key in keys]))


def pack(strings):
    """A count, then each string behind its length in bytes; all numbers 16-bit little-endian."""
    encoded = [string.encode() for string in strings]
    return struct.pack("<H", len(encoded)) + b"".join(struct.pack("<H", len(item)) + item for item in encoded)


def _refused_words(package):
    lines = (line for path in package.find("text/refused-words.txt") for line in path.read_text("utf-8").splitlines())
    return "".join(f"{line}\n" for line in lines if line and not line.startswith("#"))


def _kept_words(package):
    """Words one a line; those below a [language] are kept in that language alone."""
    kept, language = {None: set()}, None
    for path in package.find("text/kept-words.txt"):
        for number, line in enumerate(path.read_text("utf-8").splitlines(), 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if section := _SECTION.fullmatch(line):
                language = section[1]
                if language not in LANGUAGES:
                    package.report(path, number, f"'{language}' is not a language")
            elif " " in line:
                package.report(path, number, "expected one word a line")
            else:
                kept.setdefault(language, set()).add(line.lower())
    return kept
