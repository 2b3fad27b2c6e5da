"""Stage: reads the rows and recipes under tables/.

Adds facts["tables"], {table: [row]}, whose rows have the game's column names and know where they were
written, and begins facts["words"] with the rows' names and descriptions.
"""

from . import recipes
from .errors import SourceError
from .schema import TABLES
from .source import Mapping, load_yaml, suggestion
from .words import Words, split_pair


def build(package):
    words = package.facts.setdefault("words", Words())
    rows = recipes.expand(package, _read_sources(package))
    package.facts["tables"] = {name: _compile_rows(package, TABLES[name], rows[name], words) for name in TABLES}


def _read_sources(package):
    """{table: [row]} from tables/NAME.yaml and tables/NAME/*.yaml."""
    sources = {name: [] for name in TABLES}
    for path in package.find("tables/*.yaml") + package.find("tables/*/*.yaml"):
        name = path.stem if path.parent.name == "tables" else path.parent.name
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
