"""Stage: writes facts["tables"] as the game's data files, with the check texts that identify them."""

import base64
import json

from .schema import TABLES
from .source import Mapping

CHECK_TEXTS = "data/check_texts.txt"
PASSIVE_TRAIT = 6
_BYTES_A_LINE, _CHARACTERS_A_LINE, _CHECK_LENGTH = 54, 72, 99


def build(package):
    tables = package.facts["tables"]
    tables["labels"] += _trait_labels(tables["traits"], package.facts["texts"])
    for name, rows in tables.items():
        package.add(_path(name), _as_json(name, rows))
    checked = [_path(name) for name in TABLES if name != "labels"]
    package.add(CHECK_TEXTS, "".join(f"{path}\n{check_text(package.files[path])}\n" for path in checked))


def check_text(data):
    """The start of a file's Base64 form, by which the game can tell whether it is the one shipped."""
    encoded = base64.b64encode(data).decode()
    starts = range(0, (len(data) // _BYTES_A_LINE + 1) * _CHARACTERS_A_LINE, _CHARACTERS_A_LINE)
    return "".join(encoded[start : start + _CHARACTERS_A_LINE] + "@" for start in starts)[:_CHECK_LENGTH]


def _trait_labels(traits, texts):
    """A passive trait finds its floating label by its translated name, so every language needs a row."""
    labels = {}
    for trait in traits:
        if trait.get("trigger") == PASSIVE_TRAIT:
            for language, by_address in texts.items():
                name = by_address[trait["local_name"]]
                row = Mapping(ID=f"trait_{trait['id']}_{language}", InsteadIcon=name, local_desc=trait["local_name"])
                row |= {"Color": "183_255_0", "OutlineColor": "11_13_19_255"}
                labels.setdefault(name, row.placed_like(trait))
    return list(labels.values())


def _path(name):
    return f"data/{TABLES[name].file}.json"


def _as_json(name, rows):
    """One row a line, so that the package can be searched by hand."""
    listing = "[\n" + ",\n".join(json.dumps(row, ensure_ascii=False) for row in rows) + "\n]"
    return (f'{{"list": {listing}}}' if name == "labels" else listing) + "\n"
