"""Stage: copies the installed faces of content/fonts.yaml and lists the names that stand for them."""

import plistlib
from pathlib import Path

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
