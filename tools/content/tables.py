"""Stage: the data tables, from the rows and recipes under tables/.

Adds facts["tables"], {table: [row]}, whose rows have the game's column names and know where they were
written, and begins facts["words"] with the rows' names and descriptions.
"""

import base64
import json

from . import recipes
from .errors import SourceError
from .schema import TABLES
from .source import Mapping, load_yaml, suggestion
from .words import Words, split_pair

CHECK_TEXTS = "data/check_texts.txt"
UNCHECKED = ("labels",)


def build(package):
    words = package.facts.setdefault("words", Words())
    tables = package.facts["tables"] = {}
    for name, rows in recipes.expand(package, _read_sources(package)).items():
        tables[name] = _compile_rows(package, TABLES[name], rows, words)
        package.add(_path(name), _as_json(name, tables[name]))
    checked = [_path(name) for name in TABLES if name not in UNCHECKED]
    package.add(CHECK_TEXTS, "".join(f"{path}\n{check_text(package.files[path])}\n" for path in checked))


def check_text(data):
    """The start of a file's Base64 form, by which the game can tell whether it is the one shipped."""
    whole = len(data) // 54
    encoded = base64.b64encode(data).decode()
    lines = [encoded[72 * index : 72 * (index + 1)] for index in range(whole + 1)]
    return ("@".join(lines) + "@")[:99]


def _path(name):
    return f"data/{TABLES[name].file}.json"


def _read_sources(package):
    """{table: [row]} from tables/NAME.yaml and tables/NAME/*.yaml."""
    sources = {name: [] for name in TABLES}
    for path in package.find("tables/**/*.yaml"):
        name = path.relative_to(package.sources / "tables").parts[0].removesuffix(".yaml")
        with package.collecting_errors():
            if name in sources:
                sources[name] += _rows_of(load_yaml(path), path)
            elif name != recipes.CURVES:
                raise SourceError(path, 0, f"there is no table '{name}'{suggestion(name, TABLES)}")
    return sources


def _rows_of(document, path):
    """Flattens a list whose entries are rows, or groups of `rows` with shared `defaults`."""
    rows = []
    for entry in document if isinstance(document, list) else [document]:
        if not isinstance(entry, Mapping):
            raise SourceError(path, getattr(document, "line", 0), f"expected a row, found '{entry}'")
        if "rows" in entry:
            entry.allow_only(("defaults", "rows"))
            defaults = entry.get("defaults", {})
            rows += [Mapping(defaults | row).placed_like(row) for row in _rows_of(entry["rows"], path)]
        elif entry:
            rows.append(entry)
    return rows


def _compile_rows(package, table, rows, words):
    compiled = {}
    for row in rows:
        with package.collecting_errors():
            identity = (row.require("id"), row.get("floor", 0))
            if first := compiled.get(identity):
                raise row.error(f"id {row['id']} is already used at {first.file}:{first.line}")
            compiled[identity] = _compile_row(table, row, words)
    return list(compiled.values())


def _compile_row(table, row, words):
    converters = {column: _integer for column in table.integers.split()}
    converters |= {column: _number for column in table.floats.split()}
    converters |= {column: _text for column in table.texts.split()}
    row.allow_only(["id", *converters, *table.words])

    result = Mapping({table.key: row["id"]}).placed_like(row)
    for column, value in row.items():
        try:
            if column in converters:
                result[column] = converters[column](value)
            elif column in table.words and value is not None:
                result |= _word_columns(table, row, column, words)
        except ValueError as problem:
            raise row.error(f"{column}: {problem}") from None
    return result


def _word_columns(table, row, column, words):
    source = _text(row[column])
    english_column, address_column = table.words[column]
    address = words.add(table.sheet, f"{table.text_prefix}{column}_{row['id']}", source, row.file, row.line)
    english = {english_column: split_pair(source)["en"]} if english_column else {}
    return english | {address_column: address}


def _integer(value):
    if not isinstance(value, int):
        raise ValueError(f"expected a whole number, found '{value}'")
    return int(value)


def _number(value):
    if not isinstance(value, (int, float)):
        raise ValueError(f"expected a number, found '{value}'")
    return round(value, 5)


def _text(value):
    """Lists and counts are spelt the game's way: [1, 2] is "1:2" and {7: 3} is "7_3"."""
    if value is None:
        return "null"
    if isinstance(value, dict):
        return ":".join(f"{key}_{count}" for key, count in value.items())
    if isinstance(value, list):
        return ":".join(str(item) for item in value)
    if not isinstance(value, str):
        # YAML reads 1:2 as sixty-two and 7_3 as seventy-three, so a bare number is never trusted here.
        raise ValueError(f"expected a quoted text, a list or a map of counts, found the number {value}")
    return value


def _as_json(name, rows):
    """One row a line, so that the package can be searched by hand."""
    listing = "[\n" + ",\n".join(json.dumps(row, ensure_ascii=False) for row in rows) + "\n]"
    return (f'{{"list": {listing}}}' if name == "labels" else listing) + "\n"
