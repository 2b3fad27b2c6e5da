"""Stage: each emitter of content/particles.yaml becomes particle/<name>.plist."""

import plistlib

from .painter import Library
from .source import load_yaml, suggestion

_NUMBERS = (
    "maxParticles", "rate", "duration", "life", "angle", "speed", "gravityX", "gravityY", "sourceX", "sourceY",
    "startSize", "endSize", "spin",
)
_COLOURS = ("startColor", "endColor")


def _compile(source, palette, pictures):
    source.allow_only(("image", "blend", *_NUMBERS, *_COLOURS))
    if source.require("image") not in pictures:
        raise source.error(f"no picture '{source['image']}'{suggestion(source['image'], pictures)}")
    emitter = {}
    for key, value in source.items():
        if key in _COLOURS:
            try:
                name, alpha = value.split()
                emitter[key] = " ".join(map(str, (*palette.rgb(name), int(alpha))))
            except ValueError as problem:
                raise source.error(f"{key}: {problem}") from None
        elif isinstance(value, list):
            emitter[key], emitter[f"{key}Variance"] = value
        else:
            emitter[key] = value
    return plistlib.dumps(emitter)


def build(package):
    palette = Library.of(package).palette
    for name, source in load_yaml(package.sources / "particles.yaml").items():
        with package.collecting_errors():
            package.add(f"particle/{name}.plist", _compile(source, palette, package.facts["pictures"]))
