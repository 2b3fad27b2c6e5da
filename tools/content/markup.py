"""Reading XML so that every element remembers where it was written."""

import re
from xml.parsers import expat

from .errors import SourceError

NUMBER = re.compile(r"[-+]?(?:\d*\.\d+|\d+\.?)(?:e[-+]?\d+)?")


class Element:
    """Children are elements or text."""

    def __init__(self, tag, attributes, file, line):
        self.tag, self.attributes, self.file, self.line = tag, attributes, file, line
        self.children = []

    def error(self, message):
        return SourceError(self.file, self.line, message)

    def get(self, name, default=None):
        return self.attributes.get(name, default)

    def require(self, name):
        if name not in self.attributes:
            raise self.error(f"<{self.tag}> needs '{name}'")
        return self.attributes[name]

    def numbers(self, name, counts=None, default=None):
        """The numbers of an attribute; `counts` lists how many there may be."""
        if default is not None and name not in self.attributes:
            return list(default)
        values = [float(word) for word in NUMBER.findall(self.require(name))]
        if counts and len(values) not in counts:
            raise self.error(f"'{name}' takes {' or '.join(map(str, counts))} numbers, not {len(values)}")
        return values

    def number(self, name, default=None):
        return self.numbers(name, (1,), None if default is None else (default,))[0]

    def elements(self, tag=None):
        return [child for child in self.children if isinstance(child, Element) and tag in (None, child.tag)]

    def descendants(self):
        for child in self.elements():
            yield child
            yield from child.descendants()

    def text(self):
        return "".join(child for child in self.children if isinstance(child, str))


def load_markup(path):
    """The root element of the file at `path`."""
    parser = expat.ParserCreate()
    parser.buffer_text = True
    open_elements = [Element("", {}, str(path), 0)]

    def start(tag, attributes):
        element = Element(tag, attributes, str(path), parser.CurrentLineNumber)
        open_elements[-1].children.append(element)
        open_elements.append(element)

    parser.StartElementHandler = start
    parser.EndElementHandler = lambda tag: open_elements.pop()
    parser.CharacterDataHandler = lambda text: open_elements[-1].children.append(text)
    try:
        parser.Parse(path.read_bytes(), True)
    except expat.ExpatError as error:
        raise SourceError(path, error.lineno, expat.ErrorString(error.code)) from None
    return open_elements[0].elements()[0]
