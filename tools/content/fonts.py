"""Stage: copies the installed faces of content/fonts.yaml and lists the names that stand for them.

Every character of every text must be drawn by the chain of each font in that text's language: the font's own face,
its partner in the language, then the fallback. Of a collection, the first face is used.
"""

import plistlib
from pathlib import Path

from .jobs import run_tool
from .source import load_yaml
from .words import LANGUAGES


def build(package):
    source = load_yaml(package.sources / "fonts.yaml")
    faces = source.require("faces")
    for face, path in faces.items():
        if not Path(path).is_file():
            raise faces.error(f"the face '{face}' is not installed at {path} (see tools/packages.txt)")
        package.add(f"fonts/{Path(path).name}", Path(path).read_bytes())

    def file_of(face):
        return Path(faces.require(face)).name

    aliases = {name: file_of(face) for name, face in source.require("aliases").items()}
    fallback = [file_of(face) for face in source.require("fallback")]
    partners = source.get("partners", {})
    for language, chosen in partners.items():
        if language not in LANGUAGES:
            raise partners.error(f"'{language}' is not a language")
        for face in [*chosen.keys(), *chosen.values()]:
            file_of(face)
    listed = {
        "aliases": aliases,
        "fallback": fallback,
        "partners": {
            language: {file_of(face): [file_of(partner)] for face, partner in chosen.items()}
            for language, chosen in partners.items()
        },
    }
    package.add("fonts/fonts.plist", plistlib.dumps(listed))

    covered = {face: characters(faces[face]) for face in faces}
    for font in dict.fromkeys(source["aliases"].values()):
        with package.collecting_errors():
            _check_texts(package, font, covered, partners, source["fallback"])


def characters(path):
    """The characters that the first face of a font file draws."""
    charset = run_tool(["fc-query", "--index", "0", "--format", "%{charset}", path]).decode()
    drawn = set()
    for span in charset.split():
        first, _, last = span.partition("-")
        drawn.update(range(int(first, 16), int(last or first, 16) + 1))
    return drawn


def _check_texts(package, font, covered, partners, fallback):
    """Names each character that no face of the chain draws, once, at the first text that holds it."""
    reported, chains = set(), {}
    for language in LANGUAGES:
        partner = partners.get(language, {}).get(font)
        chain = [font, *([partner] if partner else []), *fallback]
        chains[language] = chain, set().union(*(covered[face] for face in chain))
    for _, key, text in package.facts["words"]:
        for language, version in text.by_language.items():
            chain, drawn = chains[language]
            missing = {
                c for c in version
                if c.isprintable() and not c.isspace() and ord(c) not in drawn and (c, language) not in reported
            }
            if missing:
                reported |= {(character, language) for character in missing}
                listed = " ".join(f"{character} (U+{ord(character):04X})" for character in sorted(missing))
                place = text.places.get(language, (text.file, text.line))
                package.report(*place, f"no face of {' and '.join(chain)} draws {listed}, in {key} in {language}")
