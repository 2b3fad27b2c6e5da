"""Turns the shorthand of content/art into plain SVG: palette names, shared parts, ink and shading."""

import random
import re
from dataclasses import dataclass, replace
from xml.sax.saxutils import escape, quoteattr

from . import lettering, shapes
from .markup import Element, load_markup
from .palette import Palette, mix, to_hex
from .source import suggestion

_SHAPES = {"path", "circle", "ellipse", "rect", "polygon", "limb", "tail", "star"}
_PAINTS = {"fill", "stroke", "color", "stop-color", "flood-color", "lighting-color"}
_KEYWORDS = {"none", "currentColor", "inherit"}
_SHORTHAND = {"id", "at", "w", "ink", "class", "colors", "lang", "href", "xlink:href"}
_GEOMETRY = {"d", "cx", "cy", "r", "rx", "ry", "x", "y", "width", "height", "points", "fill-rule"}
_FONT = "Linux Libertine O, WenQuanYi Micro Hei"
_DEEPEST_USE = 12


@dataclass(frozen=True)
class Brush:
    """What an element inherits from those around it."""

    ink: float = 0
    swaps: tuple = ()
    depth: int = 0

    def within(self, element):
        brush = self
        if "ink" in element.attributes:
            brush = replace(brush, ink=element.number("ink"))
        if "colors" in element.attributes:
            pairs = [pair.split(":") for pair in element.get("colors").split()]
            if any(len(pair) != 2 for pair in pairs):
                raise element.error("'colors' is a list of old:new")
            brush = replace(brush, swaps=(*self.swaps, dict(pairs)))
        return brush

    def deeper(self, user):
        if self.depth > _DEEPEST_USE:
            raise user.error("a drawing uses itself")
        return replace(self, depth=self.depth + 1)


class Library:
    """Every drawing of content/art. A name is sought in its own file, then in art/shared, then among
    the pictures and rigs of all files."""

    def __init__(self, package):
        self.palette = Palette(package.sources / "art" / "palette.yaml")
        self.roots = []
        self._local, self._shared, self._public = {}, {}, {}
        for path in package.find("art/**/*.svg"):
            with package.collecting_errors():
                self._add(load_markup(path), shared=path.parent.name == "shared")

    @staticmethod
    def of(package):
        if "library" not in package.facts:
            package.facts["library"] = Library(package)
        return package.facts["library"]

    def _add(self, root, shared):
        self.roots.append(root)
        named = {element.get("id"): element for element in root.descendants() if element.get("id")}
        self._local[root.file] = named
        if shared:
            self._shared.update(named)
        self._public.update({element.get("id"): element for element in root.elements() if element.get("id")})

    def find(self, name, user):
        scopes = (self._local[user.file], self._shared, self._public)
        for scope in scopes:
            if name in scope:
                return scope[name]
        raise user.error(f"nothing is called '#{name}'{suggestion(name, [key for s in scopes for key in s])}")

    def lineage(self, element):
        """The element, what it is `like`, what that is like, and so on."""
        line = [element]
        while line[-1].get("like"):
            model = self.find(line[-1].get("like"), line[-1])
            if model in line:
                raise element.error("a drawing is like itself")
            line.append(model)
        return line


def _tag(name, attributes, body=""):
    written = "".join(f" {key}={quoteattr(str(value))}" for key, value in attributes.items())
    return f"<{name}{written}>{body}</{name}>" if body else f"<{name}{written}/>"


def _group(attributes, body):
    return _tag("g", attributes, body) if attributes else body


def _placement(x, y, scale=1, turn=0):
    """A negative scale mirrors left and right."""
    return f"translate({x:g} {y:g}) rotate({turn:g}) scale({scale:g} {abs(scale):g})"


class Painter:
    """Paints one document. It carries only the definitions that it uses, so that an edit of a shared
    file redraws only the pictures that it changes."""

    def __init__(self, library, language=None, texts=None):
        self._library, self._language, self._texts = library, language, texts or {}
        self._names, self._definitions = {}, []
        self._around = []  # the attributes of the elements being painted, outermost first
        self.lettered = []  # (words, font size) of each text painted, in order
        self._rise = 0  # how far the lines that fitted words took below their first reach

    def document(self, body, size, view, style="", margin=0):
        """`style` is a style sheet; `margin` widens the canvas on every side."""
        view = (view[0] - margin, view[1] - margin, view[2] + 2 * margin, view[3] + 2 * margin)
        attributes = {
            "xmlns": "http://www.w3.org/2000/svg", "width": size[0] + 2 * margin, "height": size[1] + 2 * margin,
            "viewBox": " ".join(f"{value:g}" for value in view), "font-family": _FONT,
            "stroke-linejoin": "round", "stroke-linecap": "round", "color-interpolation-filters": "sRGB",
        }
        sheet = f"<style>{style}</style>" if style else ""
        return _tag("svg", attributes, f"{sheet}<defs>{''.join(self._definitions)}</defs>{body}")

    def inherited(self, name, default=None):
        return next((around[name] for around in reversed(self._around) if name in around), default)

    def contents(self, parent, brush):
        """The children of a picture, part or other holder, with its own ink and colours applied."""
        brush = brush.within(parent)
        model = parent.get("like")
        beneath = self.contents(self._library.find(model, parent), brush.deeper(parent)) if model else ""
        return beneath + self._children(parent, brush)

    def filtered(self, body, name, user):
        return _tag("g", {"filter": self._reference(self._library.find(name, user), Brush())}, body)

    def paint(self, element, brush):
        if self._language and self._language not in element.get("lang", self._language).split():
            return ""
        self._around.append(element.attributes)
        try:
            brush = brush.within(element)
            special = getattr(self, f"_paint_{element.tag}", None)
            if special:
                return special(element, brush)
            if element.tag in _SHAPES:
                return self._shape(element, brush)
            return _tag(element.tag, self._attributes(element, brush), self._children(element, brush))
        except ValueError as problem:
            raise element.error(str(problem)) from None
        finally:
            self._around.pop()

    def _children(self, parent, brush):
        lettered = parent.tag in ("text", "tspan")
        return "".join(
            self.paint(child, brush) if isinstance(child, Element) else self._words(child, parent) if lettered else ""
            for child in parent.children
        )

    def _words(self, text, element):
        def look_up(match):
            if match[1] not in self._texts:
                raise element.error(f"no text {match[1]} in language '{self._language}'")
            return self._texts[match[1]]

        return escape(re.sub(r"\{(LC_\w+)\}", look_up, text))

    # Attributes and paints

    def _attributes(self, element, brush, without=()):
        result = {}
        for name, value in element.attributes.items():
            if name in _SHORTHAND or name in without:
                continue
            if value.startswith("url(#"):
                value = self._reference(self._library.find(value[5:-1], element), brush)
            elif name in _PAINTS:
                value = self._colour(value, brush)
            result[name] = value
        if "w" in element.attributes:
            result["stroke-width"] = element.get("w")
        if "at" in element.attributes:
            placement = _placement(*element.numbers("at", (2, 3, 4)))
            result["transform"] = f"{placement} {result.get('transform', '')}".strip()
        return result

    def _define(self, key, write):
        if key not in self._names:
            name = self._names[key] = f"d{len(self._names)}"
            self._definitions.append(write(name))
        return f"url(#{self._names[key]})"

    def _reference(self, target, brush):
        inner = Brush(swaps=brush.swaps).within(target)

        def write(name):
            return _tag(target.tag, {"id": name, **self._attributes(target, inner)}, self._children(target, inner))

        return self._define((id(target), repr(brush.swaps)), write)

    def _colour(self, value, brush):
        def rgb(word):
            return self._library.palette.rgb(word, brush.swaps)

        if value in _KEYWORDS:
            return value
        call = re.fullmatch(r"(glow|metal|orb|fade|rise)\((.+)\)", value)
        if call:
            return self._gradient(*_named_gradient(call[1], rgb(call[2])))
        for separator, direction in ((">", {"x2": 0, "y2": 1}), ("|", {})):
            if separator in value:
                words = value.split(separator)
                stops = [(index / (len(words) - 1), rgb(word), 1) for index, word in enumerate(words)]
                return self._gradient("linearGradient", direction, stops)
        return to_hex(rgb(value))

    def _gradient(self, kind, attributes, stops):
        body = "".join(
            _tag("stop", {"offset": f"{at:.2f}", "stop-color": to_hex(colour), "stop-opacity": opacity})
            for at, colour, opacity in stops
        )
        return self._define((kind, repr(attributes), body), lambda name: _tag(kind, {"id": name, **attributes}, body))

    # Shapes

    def _shape(self, element, brush):
        attributes = self._attributes(element, brush, without=("n", "seed"))
        tag, geometry = element.tag, {key: attributes.pop(key) for key in list(attributes) if key in _GEOMETRY}
        if tag in ("limb", "tail"):
            values = element.numbers("d")
            if len(values) % 3 or len(values) < 6:
                raise ValueError(f"<{tag}> takes two or more joints of x y radius")
            joints = list(zip(values[::3], values[1::3], values[2::3]))
            tag, geometry = "path", {"d": shapes.limb_outline(joints, supple=tag == "tail")}
        elif tag == "star":
            outline = shapes.star_outline(int(element.number("n")), *element.numbers("r", (2,)), element.get("seed"))
            tag, geometry = "path", {"d": outline}

        fill, style = element.get("fill", "none"), element.get("class")
        translucent = "opacity" in attributes or fill.startswith(("glow(", "fade(", "rise("))
        if not brush.ink or style == "flat" or (fill != "none" and translucent):
            return _tag(tag, {**geometry, **attributes})
        line = {"stroke": self._colour("ink", brush), "stroke-width": f"{brush.ink:g}"}
        if fill == "none":
            return _tag(tag, {**geometry, **line, "stroke-width": f"{brush.ink * 0.6:g}", "fill": "none", **attributes})
        thickness = _thickness(tag, geometry)
        if thickness < brush.ink * 1.3:
            line["stroke-width"] = f"{brush.ink * 0.6:g}"
        if style == "plain" or thickness < brush.ink * 1.3:
            return _tag(tag, {**geometry, **line, **attributes})
        return self._shaded(tag, geometry, {**line, **attributes}, thickness)

    def _shaded(self, tag, geometry, attributes, thickness):
        """A flat colour, a shadow along the lower left, a lit rim to the upper right, and the outline."""
        fill, stroke, width = (attributes.pop(key) for key in ("fill", "stroke", "stroke-width"))
        depth, rim = min(thickness * 0.5, 15), float(width) * 0.5

        def copy(dx=0, dy=0, **paint):
            moved = {"transform": f"translate({dx:.1f} {dy:.1f})"} if dx or dy else {}
            return _tag(tag, {**geometry, **moved, **{key.replace("_", "-"): value for key, value in paint.items()}})

        clip = self._define((tag, repr(geometry)), lambda name: _tag("clipPath", {"id": name}, copy()))
        inside = (
            copy(fill="#0d0a22", opacity=0.36)
            + copy(depth * 0.9, -depth * 0.6, fill=fill)
            + copy(-rim * 1.2, rim * 1.3, fill="none", stroke="#fff0c8", stroke_width=f"{rim * 1.5:g}", opacity=0.26)
        )
        weight = copy(-rim * 0.35, rim * 0.4, fill="none", stroke=stroke, stroke_width=width)
        outline = copy(fill="none", stroke=stroke, stroke_width=f"{float(width) * 0.85:g}")
        return _group(attributes, weight + copy(fill=fill) + _tag("g", {"clip-path": clip}, inside) + outline)

    def _paint_g(self, element, brush):
        """`grow="up"`: when fitted words of the group take more lines than one, the whole group rises by the lines
        added, so that its last line stands where a single line would and the group grows away from what is below."""
        if element.get("grow") not in ("up", None):
            raise element.error(f"grow is 'up' or absent, not '{element.get('grow')}'")
        attributes = self._attributes(element, brush, without=("grow",))
        outer, self._rise = self._rise, 0
        body = self._children(element, brush)
        rise, self._rise = self._rise, outer
        if element.get("grow") == "up" and rise:
            body = _tag("g", {"transform": f"translate(0 {-rise:g})"}, body)
        return _tag("g", attributes, body)

    # Elements of our own

    def _paint_defs(self, element, brush):
        return ""

    _paint_move = _paint_spray = _paint_variant = _paint_defs

    def _paint_part(self, element, brush):
        return "" if element.get("hidden") else self._children(element, brush)

    def _paint_use(self, element, brush):
        name = element.get("xlink:href") or element.require("href")
        target = self._library.find(name.lstrip("#"), element)
        inner = brush.deeper(element)
        body = self.contents(target, inner) if target.tag in ("picture", "rig") else self.paint(target, inner)
        if "x" in element.attributes or "y" in element.attributes:
            body = _tag("g", {"transform": _placement(element.number("x", 0), element.number("y", 0))}, body)
        return _group(self._attributes(element, brush, without=("x", "y")), body)

    def _paint_text(self, element, brush):
        attributes = self._attributes(element, brush, without=("fit", "lines"))
        if brush.ink:
            outline = {"stroke": self._colour("ink", brush), "stroke-width": f"{brush.ink * 1.5:g}"}
            attributes = {**outline, "paint-order": "stroke", **attributes}
        attributes["class"] = f"lettered{len(self.lettered)}"
        body, size = self._children(element, brush), float(self.inherited("font-size", 16))
        if "fit" in element.attributes and not element.elements():
            attributes, body, size = self._fitted(element, attributes, body)
        self.lettered.append((" ".join(re.sub(r"<[^>]*>", " ", body).split()), size))
        return _tag("text", attributes, body)

    def _fitted(self, element, attributes, body):
        """Keeps the words between the two x of `fit`, beside the text's own place: moved along, then on as many as
        `lines` lines, then smaller, down to the least size that the look allows."""
        left, right = element.numbers("fit", (2,))
        lines_allowed, size = int(element.number("lines", 1)), float(self.inherited("font-size", 16))
        words = re.sub(r"\s+", " ", _unescape(body)).strip()
        face = lettering.Face(words, self.inherited("font-weight", "normal") == "bold",
                              float(self.inherited("letter-spacing", 0)))
        anchor, x = self.inherited("text-anchor", "start"), float(element.get("x", 0))
        for tried in lettering.sizes(size):
            for count in range(1, lines_allowed + 1):
                lines = lettering.split(words, count, lambda line: face.width(line, tried))
                widths = [face.width(line, tried) for line in lines]
                if max(widths) <= right - left:
                    break
            else:
                continue
            break
        else:
            raise element.error(f"'{words}' is wider than {right - left:g} even at {tried:g} px on {lines_allowed} lines")
        attributes = {**attributes, "font-size": f"{tried:g}"}
        attributes.pop("x", None)
        spans = []
        for index, (line, width) in enumerate(zip(lines, widths)):
            start = {"start": 0, "middle": -width / 2, "end": -width}[anchor]
            shift = max(left - (x + start), min(0, right - (x + start + width)))
            place = {"x": f"{x + shift:g}", **({"dy": f"{tried * lettering.LEADING:g}"} if index else {})}
            spans.append(_tag("tspan", place, escape(line)))
        self._rise = max(self._rise, (len(lines) - 1) * tried * lettering.LEADING)
        return attributes, "".join(spans), tried

    def _paint_rod(self, element, brush):
        attributes = self._attributes(element, brush, without=("d", "stroke"))
        width, line = element.number("w", 5), {"d": element.require("d"), "fill": "none"}
        colour = self._library.palette.rgb(element.require("stroke"), brush.swaps)
        outline = {"stroke": self._colour("ink", brush), "stroke-width": f"{width + brush.ink * 1.5:g}"}
        gleam = {
            "stroke": to_hex(mix(colour, (255, 240, 200), 0.25)), "stroke-width": f"{width * 0.3:g}",
            "transform": f"translate({width * 0.18:g} {-width * 0.18:g})",
        }
        layers = ([outline] if brush.ink else []) + [{"stroke": to_hex(colour), "stroke-width": width}, gleam]
        return _group(attributes, "".join(_tag("path", {**line, **layer}) for layer in layers))

    def _paint_mirror(self, element, brush):
        body = self._children(element, brush)
        return _group(self._attributes(element, brush), _tag("g", {"transform": "scale(-1 1)"}, body) + body)

    def _paint_repeat(self, element, brush):
        body, (dx, dy) = self._children(element, brush), element.numbers("step", (2,), (0, 0))
        turn = element.number("turn", 0)
        copies = (
            _tag("g", {"transform": _placement(dx * index, dy * index, 1, turn * index)}, body)
            for index in range(int(element.number("n")))
        )
        return _group(self._attributes(element, brush, without=("n", "step", "turn")), "".join(copies))

    def _paint_scatter(self, element, brush):
        dice, body = random.Random(element.get("seed", "1")), self._children(element, brush)
        (left, top, width, height), turn = element.numbers("box", (4,)), element.number("turn", 0)
        scales, copies = element.numbers("scale", (2,), (0.6, 1.2)), []
        for _ in range(int(element.number("n"))):
            place = left + dice.random() * width, top + dice.random() * height, dice.uniform(*scales)
            copies.append(_tag("g", {"transform": _placement(*place, dice.uniform(-turn, turn))}, body))
        return _group(self._attributes(element, brush, without=("n", "box", "seed", "turn", "scale")), "".join(copies))

    def _paint_stones(self, element, brush):
        (width, height), block = element.numbers("size", (2,)), element.numbers("block", (2,), (90, 44))
        colour = self._library.palette.rgb(element.require("fill"), brush.swaps)
        area = {"width": f"{width:g}", "height": f"{height:g}"}
        body = [_tag("rect", {**area, "fill": to_hex(mix(colour, (6, 7, 12), 0.72))})]
        for outline, edge, tone in shapes.masonry(width, height, *block, element.get("seed", "1")):
            face = tuple(min(255, round(channel * (1 + tone * 0.17))) for channel in colour)
            body.append(_tag("path", {"d": outline, "fill": to_hex(face)}))
            body.append(_tag("path", {"d": edge, "stroke": to_hex(mix(face, (255, 255, 255), 0.1)), "stroke-width": 2}))
        clip = self._define(repr(area), lambda name: _tag("clipPath", {"id": name}, _tag("rect", area)))
        attributes = self._attributes(element, brush, without=("size", "block", "fill", "seed"))
        return _group(attributes, _tag("g", {"clip-path": clip}, "".join(body)))


def _unescape(text):
    return text.replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")


def _named_gradient(name, colour):
    light, dark, downwards = mix(colour, (255, 248, 230), 0.55), mix(colour, (11, 13, 26), 0.4), {"x2": 0, "y2": 1}
    return {
        "glow": ("radialGradient", {}, [(0, colour, 0.85), (0.3, colour, 0.45), (0.65, colour, 0.13), (1, colour, 0)]),
        "orb": ("radialGradient", {"cx": 0.6, "cy": 0.35, "r": 0.7}, [(0, light, 1), (0.45, colour, 1), (1, dark, 1)]),
        "metal": (
            "linearGradient", {"x1": 0, "y1": 0.7, "x2": 1, "y2": 0.3},
            [(0, dark, 1), (0.5, colour, 1), (0.72, light, 1), (0.8, colour, 1), (1, colour, 1)],
        ),
        "fade": ("linearGradient", downwards, [(0, colour, 1), (1, colour, 0)]),
        "rise": ("linearGradient", downwards, [(0, colour, 0), (1, colour, 1)]),
    }[name]


def _thickness(tag, geometry):
    if tag == "circle":
        return float(geometry.get("r", 0))
    if tag in ("ellipse", "rect"):
        a, b = (float(geometry.get(key, 0)) for key in (("rx", "ry") if tag == "ellipse" else ("width", "height")))
        return (2 if tag == "ellipse" else 1) * a * b / (a + b) if a + b else 0
    return shapes.path_thickness(geometry.get("d") or "M" + geometry.get("points", "0 0"))
