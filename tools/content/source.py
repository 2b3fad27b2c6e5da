"""Reading YAML so that every mapping and list remembers where it was written."""

import difflib

import yaml

from .errors import SourceError


class _Placed:
    file = ""
    line = 0

    def error(self, message):
        """The error to raise about this piece of a source."""
        return SourceError(self.file, self.line, message)

    def placed_like(self, other):
        self.file, self.line = other.file, other.line
        return self


class Mapping(_Placed, dict):
    def require(self, key):
        if key not in self:
            raise self.error(f"'{key}' is missing")
        return self[key]

    def allow_only(self, keys):
        for key in self:
            if key not in keys:
                raise self.error(f"unknown key '{key}'{suggestion(key, keys)}")


class Sequence(_Placed, list):
    pass


def suggestion(word, known):
    """A "did you mean" tail for a message, or nothing."""
    close = difflib.get_close_matches(str(word), [str(name) for name in known], n=1)
    return f" (did you mean '{close[0]}'?)" if close else ""


class _Loader(yaml.CSafeLoader):
    file = ""


def _place(value, loader, node):
    value.file, value.line = loader.file, node.start_mark.line + 1
    return value


def _construct_mapping(loader, node):
    seen = set()
    for key, _ in node.value:
        if isinstance(key, yaml.ScalarNode) and key.value != "<<":
            if key.value in seen:
                raise SourceError(loader.file, key.start_mark.line + 1, f"'{key.value}' is given twice")
            seen.add(key.value)
    return _place(Mapping(loader.construct_mapping(node, deep=True)), loader, node)


def _construct_sequence(loader, node):
    return _place(Sequence(loader.construct_sequence(node, deep=True)), loader, node)


_Loader.add_constructor("tag:yaml.org,2002:map", _construct_mapping)
_Loader.add_constructor("tag:yaml.org,2002:seq", _construct_sequence)


def load_yaml(path):
    """The document at `path`, built of Mapping and Sequence; an empty file gives an empty Mapping."""
    loader = _Loader(path.read_bytes())
    loader.file = str(path)
    try:
        document = loader.get_single_data()
    except yaml.MarkedYAMLError as error:
        raise SourceError(path, error.problem_mark.line + 1, error.problem) from None
    except yaml.YAMLError as error:
        raise SourceError(path, 0, str(error)) from None
    finally:
        loader.dispose()
    if document is None:
        document = Mapping()
        document.file = str(path)
    return document
