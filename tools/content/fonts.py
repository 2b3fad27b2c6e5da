"""Stage: copies the installed faces of content/fonts.yaml and lists the names that stand for them.

Every character of every text must be drawn by each font's chain: its own face, then the fallback faces.
"""

import plistlib
from pathlib import Path

from .jobs import run_tool
from .source import load_yaml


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
    package.add("fonts/fonts.plist", plistlib.dumps({"aliases": aliases, "fallback": fallback}))

    covered = {face: characters(Path(path)) for face, path in faces.items()}
    chains = {face: [face, *source["fallback"]] for face in dict.fromkeys(source["aliases"].values())}
    for chain in chains.values():
        drawn = set().union(*(covered[face] for face in chain))
        with package.collecting_errors():
            _check_texts(package, drawn, " and ".join(chain))


def characters(path):
    """The characters that the first face of a font file draws."""
    charset = run_tool(["fc-query", "--index", "0", "--format", "%{charset}", path]).decode()
    drawn = set()
    for span in charset.split():
        first, _, last = span.partition("-")
        drawn.update(range(int(first, 16), int(last or first, 16) + 1))
    return drawn


def _check_texts(package, drawn, faces):
    """Names each character that is drawn by none of the faces, once, at the first text that holds it."""
    reported = set()
    for _, key, text in package.facts["words"]:
        for language, version in text.by_language.items():
            missing = {c for c in version if c.isprintable() and not c.isspace() and ord(c) not in drawn} - reported
            if missing:
                reported |= missing
                listed = " ".join(f"{character} (U+{ord(character):04X})" for character in sorted(missing))
                place = text.places.get(language, (text.file, text.line))
                package.report(*place, f"no face of {faces} draws {listed}, in {key} in {language}")
