"""Texts must mean the same to the game's formatter in every language."""

import re

# A blank is no flag here: "30% of" is prose, in a text that is never formatted.
_PLACEHOLDER = re.compile(r"%%|%[-+0#]*\d*(?:\.\d*)?l*([diufsgx])")
_KINDS = {"i": "d", "u": "d", "x": "d", "g": "f"}


def check(catalogue):
    for sheet, key, text in catalogue.facts["words"]:
        expected = placeholders(text.by_language["en"])
        for language, version in text.by_language.items():
            if placeholders(version) != expected:
                found = placeholders(version)
                yield text.error(
                    f"{key} takes ({' '.join(expected)}) in en but ({' '.join(found)}) in {language}", language
                )
            if "LC" in version:
                yield text.error(
                    f"{key} contains 'LC' in {language}, so the game would take it for a missing text", language
                )

    tips = catalogue.facts["words"].sheets["loading"]
    numbered = {f"TIP_{number}" for number in range(1, len(tips) + 1)}
    for key, text in tips.items():
        if key not in numbered:
            yield text.error(f"the loading sheet holds only TIP_1 to TIP_{len(tips)}, without a gap")


def placeholders(text):
    return [f"%{_KINDS.get(kind, kind)}" for kind in _PLACEHOLDER.findall(text) if kind]
