"""Stage: content/layouts/**/Name.yaml becomes Name.csb.

Adds facts["layouts"], {name: the names of its nodes}, and facts["captions"], [(layout, widget, its source, box)],
where the box is (width, height, font size) for a caption that cannot grow, or else None.
"""

import json
import re

from . import clips
from .painter import Library
from .source import Mapping, Sequence, load_yaml, suggestion

_SCREEN = [1363, 768]
_FONTS = {"text": "fonts/MiNi_Jian_Mei_Hei.ttf", "display": "fonts/King_Arthur_Legend.ttf"}
_ANCHORS = {
    "bottom-left": [0, 0], "bottom": [0.5, 0], "bottom-right": [1, 0], "left": [0, 0.5], "center": [0.5, 0.5],
    "right": [1, 0.5], "top-left": [0, 1], "top": [0.5, 1], "top-right": [1, 1],
}
_CORNERED = {"node", "panel", "scroll", "list", "pages"}
_PICTURE_KEYS = ("image", "normal", "pressed", "disabled", "box", "mark")

# For each type, the keys of the source and what the compiled layout calls them.
_COMMON = {
    "at": "pos", "size": "size", "anchor": "anchor", "tag": "tag", "scale": "scale", "rotation": "rotation", "z": "z",
    "visible": "visible", "tint": "color", "opacity": "opacity",
}
_WIDGET = {**_COMMON, "touch": "touch", "swallow": "swallow", "enabled": "enabled"}
_WORDS = {"words": "text", "font": "font", "font_size": "fontSize", "color": "textColor"}
_OUTLINED = {**_WORDS, "outline": "outline", "outline_color": "outlineColor"}
_PANEL = {**_WIDGET, "picture": "image", "fill": "fill", "clip": "clip"}
_SCROLL = {**_PANEL, "direction": "direction", "inner_size": "innerSize", "bounce": "bounce"}
_TYPES = {
    "node": _COMMON,
    "sprite": {**_COMMON, "picture": "image", "slice": "slice", "flip": "flipX", "blend": "blend"},
    "armature": {**_COMMON, "rig": "file", "movement": "movement"},
    "particles": {**_COMMON, "file": "file"},
    "panel": _PANEL,
    "image": {**_WIDGET, "picture": "image", "slice": "slice", "flip": "flipX"},
    "text": {**_WIDGET, **_OUTLINED, "align": "align", "valign": "valign", "max_width": "maxWidth"},
    "button": {
        **_WIDGET, **_OUTLINED,
        "picture": "normal", "pressed": "pressed", "disabled": "disabled", "slice": "slice", "zoom": "zoom",
    },
    "checkbox": {**_WIDGET, "picture": "box", "mark": "mark", "selected": "selected"},
    "bar": {**_WIDGET, "picture": "image", "percent": "percent"},
    "scroll": _SCROLL,
    "list": {**_SCROLL, "margin": "margin", "gravity": "gravity"},
    "pages": _PANEL,
    "edit": {**_WIDGET, **_WORDS, "picture": "image", "placeholder": "placeholder", "max_length": "maxLength"},
}


def _substitute(value, variables):
    """Fills in <name>; a value that is nothing but a variable takes the variable's type."""
    if isinstance(value, str):
        if value[1:-1] in variables and value == f"<{value[1:-1]}>":
            return variables[value[1:-1]]
        return re.sub(r"<(\w+)>", lambda match: str(variables.get(match[1], match[0])), value)
    if isinstance(value, Mapping):
        return Mapping({key: _substitute(each, variables) for key, each in value.items()}).placed_like(value)
    return [_substitute(each, variables) for each in value] if isinstance(value, list) else value


def _length(value, whole):
    """A number, or a share of the parent such as "50%" or "100%-24"."""
    match = re.fullmatch(r"(-?[\d.]+)%\s*([-+]\s*[\d.]+)?", value) if isinstance(value, str) else None
    if match:
        return round(whole * float(match[1]) / 100 + float((match[2] or "0").replace(" ", "")), 2)
    if isinstance(value, (int, float)):
        return value
    raise ValueError(f"'{value}' is neither a number nor like 50%+10")


def _pair(value, whole):
    if not isinstance(value, list) or len(value) != 2:
        raise ValueError(f"'{value}' is not a pair [x, y]")
    return [_length(*each) for each in zip(value, whole)]


class _Compiler:
    def __init__(self, package, templates, omitted):
        self._package, self._templates, self._omitted = package, templates, omitted
        self._sizes, self._palette = package.facts["pictures"], Library.of(package).palette
        self.names, self.captions = [], []

    def nodes(self, sources, parent_size):
        compiled = []
        for source in sources or ():
            if not isinstance(source, Mapping) or not source:
                raise sources.error(f"'{source}' is not a node; a node starts 'type: name'")
            with self._package.collecting_errors():
                try:
                    copies = [self._node(copy, offset, parent_size) for copy, offset in self._copies(source)]
                except ValueError as problem:
                    raise source.error(str(problem)) from None
                compiled += filter(None, copies)
        return compiled

    @staticmethod
    def _copies(source):
        """Yields (source, offset) for every cell of a `repeat`, or once."""
        repeat = source.get("repeat")
        if repeat is None:
            yield source, (0, 0)
            return
        repeat.allow_only(("count", "each", "from", "step", "columns"))
        first, (dx, dy) = repeat.get("from", 1), repeat.require("step")
        values = repeat.get("each") or range(first, first + repeat.require("count"))
        for index, value in enumerate(values):
            row, column = divmod(index, repeat["columns"]) if "columns" in repeat else (index, index)
            yield _substitute(source, {"i": value}), (column * dx, row * dy)

    def _resolve(self, source, seen=()):
        """(type, name, keys, children), with templates applied beneath the node's own keys."""
        (kind, name), *keys = source.items()
        keys = dict(keys)
        children, variables = list(keys.pop("children", None) or ()), keys.pop("with", {})
        if kind in _TYPES:
            return kind, name, keys, children
        if kind not in self._templates or kind in seen:
            raise source.error(f"no type or template '{kind}'{suggestion(kind, [*_TYPES, *self._templates])}")
        template = self._templates[kind]
        template = _substitute(template, {**template.get("with", {}), **variables})
        base, default_name, base_keys, base_children = self._resolve(template, (*seen, kind))
        return base, default_name if name is None else name, {**base_keys, **keys}, base_children + children

    def _node(self, source, offset, parent_size):
        kind, name, keys, children = self._resolve(source)
        if name in self._omitted:
            return None
        keys.pop("repeat", None)
        Mapping(keys).placed_like(source).allow_only(_TYPES[kind])
        node = {"type": kind, **({} if name is None else {"name": str(name)})}
        node.update({_TYPES[kind][key]: value for key, value in keys.items() if value is not None})
        self.names.append(node.get("name", ""))

        self._name_files(node, source)
        self._convert_values(node)
        size = self._place(node, offset, parent_size)
        if kind in ("text", "button") and str(name).startswith("LC_"):
            # A text without a size grows with its words, so only a button or a sized text has a box to overflow.
            box = (*size, node["fontSize"]) if (kind == "button" or "size" in node) and size[1] > 0 else None
            self.captions.append((name, source, box))
        if children:
            node["children"] = self.nodes(Sequence(children).placed_like(source), node.get("innerSize", size))
        return node

    def _name_files(self, node, source):
        for key in _PICTURE_KEYS:
            if key in node:
                node[key] = str(node[key]).removesuffix(".png") + ".png"
                if node[key] not in self._sizes:
                    raise ValueError(f"no picture '{node[key]}'{suggestion(node[key], self._sizes)}")
        for state in ("pressed", "disabled") if "normal" in node else ():
            sibling = node["normal"].replace(".png", f"_{state}.png")
            if state not in node and sibling in self._sizes:
                node[state] = sibling
        if node["type"] == "armature":
            rigs, path = self._package.facts["rigs"], node.get("file", "")
            if path not in rigs:
                raise ValueError(f"no rig '{path}'{suggestion(path, rigs)}")
            if "movement" in node and node["movement"] not in rigs[path]["movements"]:
                raise ValueError(f"'{path}' has no movement '{node['movement']}'")
            node["file"] = f"{path}/{path.rpartition('/')[2]}.csb"

    def _convert_values(self, node):
        if node["type"] in ("text", "button", "edit"):
            if node.setdefault("font", "text") not in _FONTS:
                raise ValueError(f"the fonts are {' and '.join(_FONTS)}")
            node["font"] = _FONTS[node["font"]]
            node.update({"fontSize": node.get("fontSize", 22), "textColor": node.get("textColor", "bone")})
        if node.get("outline"):
            node.setdefault("outlineColor", "ink")
        if "text" in node:
            node["text"] = str(node["text"])
        for key in filter(node.__contains__, ("color", "fill", "textColor", "outlineColor")):
            name, *alpha = str(node[key]).split()
            node[key] = [*self._palette.rgb(name), *map(int, alpha)]
        if not isinstance(node.get("scale", []), list):
            node["scale"] = [node["scale"]] * 2
        if isinstance(node.get("anchor"), str):
            if node["anchor"] not in _ANCHORS:
                raise ValueError(f"no anchor '{node['anchor']}'{suggestion(node['anchor'], _ANCHORS)}")
            node["anchor"] = _ANCHORS[node["anchor"]]

    def _place(self, node, offset, parent_size):
        """Without `at`, a node's anchor lies on the same point of its parent. Gives the node's size."""
        picture = next((node[key] for key in _PICTURE_KEYS if key in node), None)
        if "size" in node:
            node["size"] = _pair(node["size"], parent_size)
            if "slice" in _TYPES[node["type"]] and picture in self._package.facts["slices"]:
                node.setdefault("slice", True)
        elif picture and node["type"] in _CORNERED:
            node["size"] = list(self._sizes[picture])
        size = node.get("size") or self._sizes.get(picture, (0, 0))
        if "innerSize" in node:
            node["innerSize"] = _pair(node["innerSize"], size)
        anchor = node.get("anchor", _ANCHORS["bottom-left" if node["type"] in _CORNERED else "center"])
        place = _pair(node.get("pos", [f"{share * 100}%" for share in anchor]), parent_size)
        node["pos"] = [place[0] + offset[0], place[1] + offset[1]]
        return size


def _clips(sources, names):
    compiled = {}
    for name, source in sources.items():
        source.allow_only(("time", "loop", "linear", "tracks"))
        duration, loop, tracks = source.require("time"), bool(source.get("loop")), {}
        for node, text in source.require("tracks").items():
            if node not in names:
                raise source.error(f"no node '{node}'{suggestion(node, names)}")
            try:
                tracks[node] = clips.track(clips.parse_poses(text, loop), duration, not source.get("linear"))
            except ValueError as problem:
                raise source.error(f"{node}: {problem}") from None
        compiled[name] = {"duration": duration, "loop": loop, "tracks": tracks}
    return compiled


def _compile(package, kit, source, sources):
    source.allow_only(("size", "templates", "children", "clips", "like", "without"))
    if "like" in source and source["like"] not in sources:
        raise source.error(f"no layout '{source['like']}'{suggestion(source['like'], sources)}")
    model = sources.get(source.get("like"), {})
    templates = {**kit, **model.get("templates", {}), **source.get("templates", {})}
    compiler = _Compiler(package, templates, source.get("without", ()))
    size = source.get("size", model.get("size", _SCREEN))
    children = compiler.nodes(model.get("children"), size) + compiler.nodes(source.get("children"), size)
    layout = {"root": {"type": "node", "name": "root", "size": size, "children": children}}
    if "clips" in source:
        layout["clips"] = _clips(source["clips"], ["root", *compiler.names])
    return layout, compiler


def build(package):
    package.facts.update({"layouts": {}, "captions": []})
    sources = {}
    for path in package.find("layouts/**/*.yaml"):
        with package.collecting_errors():
            if path.stem in sources:
                package.report(path, 0, f"there is already a layout '{path.stem}'")
            sources[path.stem] = load_yaml(path)
    kit = sources.pop("kit", {})
    for name, source in sources.items():
        with package.collecting_errors():
            layout, compiler = _compile(package, kit, source, sources)
            package.facts["layouts"][name] = compiler.names
            package.facts["captions"] += [(name, *caption) for caption in compiler.captions]
            package.add(f"{name}.csb", json.dumps(layout, ensure_ascii=False, separators=(",", ":")))
