"""Stage: the <picture>s of content/art become loose PNG files and packs of sheets.

Adds facts["pictures"], {file name: (width, height)}, facts["slices"], the names of those that have
borders for stretching, and facts["borrowed_by_traditional"], [(picture, the text keys that it letters)] of the pictures
that traditional Chinese is shown in simplified Chinese.
"""

import plistlib
import re
from collections import defaultdict
from dataclasses import dataclass

from . import lettering, raster
from .jobs import Job, JobError
from .markup import Element
from .painter import Brush, Library, Painter
from .source import load_yaml, suggestion

# The game shows traditional Chinese the lessons' pictures of simplified Chinese, which must therefore hold no words
# that the two scripts write differently; its logos, title buttons and tutorial packs are its own.
SIMPLIFIED_FOR_TRADITIONAL = ("lesson_{L}",)
_TEXTURE_SUFFIXES = {"1_spriteframe": ".png", "1_pvrcczframe": ".pvr.ccz"}
# How far beyond its picture a painted text is looked for.
_MARGIN = 300


@dataclass
class Picture:
    name: str
    pack: str
    size: tuple
    svg: str
    source: Element
    borders: list
    language: str = None
    lettered: list = None  # (words, size) of each text painted in
    measuring: tuple = ()  # the picture without its texts, and with each alone on a wider canvas

    def job(self):
        return Job(raster.render, self.svg, origin=(self.source.file, self.source.line))

    def lettering_job(self):
        return Job(lettering.ink_boxes, *self.measuring, _MARGIN, origin=(self.source.file, self.source.line))


def collect(package):
    """Every picture, with its languages and variants spelt out."""
    library, pictures = Library.of(package), []
    texts = package.facts.get("texts") or {"en": {}}
    borrowed = package.facts.setdefault("borrowed_by_traditional", [])
    for root in library.roots:
        for element in root.elements("picture"):
            with package.collecting_errors():
                pictures += _expand(library, texts, root, element)
            names = {element.get("id", "") + ".png", element.get("pack", root.get("pack", ""))}
            if names & set(SIMPLIFIED_FOR_TRADITIONAL):
                borrowed.append((element, _lettered_keys(element)))
    return pictures


def _lettered_keys(element):
    """The texts that a picture letters, as "LC_SHEET_key"."""
    words = "".join(each.text() for each in (element, *element.descendants()))
    return re.findall(r"\{(LC_\w+)\}", words)


def _expand(library, texts, root, element):
    lineage = library.lineage(element) + [root]

    def holder(name):
        return next((each for each in lineage if name in each.attributes), element)

    name, pack = element.require("id") + ".png", element.get("pack", root.get("pack", ""))
    size = tuple(int(length) for length in holder("size").numbers("size", (2,)))
    view = holder("view").numbers("view", (2, 4), (0, 0))
    view += size if len(view) == 2 else ()
    borders = holder("slice").numbers("slice", (1, 2, 4), ())
    languages = [None]
    if "{L}" in name + pack:
        languages = sorted(set(texts) - ({"zh"} if {name, pack} & set(SIMPLIFIED_FOR_TRADITIONAL) else set()))
    variants = [None]
    if "{V}" in name:
        variants = library.find(holder("variants").require("variants"), element).elements("variant")

    for language in languages:
        for variant in variants:
            painter = Painter(library, language, texts.get(language or "en"))
            brush = (Brush().within(variant) if variant else Brush()).within(root)
            body = painter.contents(element, brush)
            spelt = (text.replace("{L}", language or "") for text in (name, pack))
            spelt = (text.replace("{V}", variant.require("id") if variant else "") for text in spelt)
            picture = Picture(*spelt, size, painter.document(body, size, view), element, (borders * 4)[:4])
            if language and painter.lettered:
                hidden = "text, text * {visibility: hidden}"
                solos = [
                    painter.document(body, size, view, f"* {{visibility: hidden}} .lettered{index}, "
                                     f".lettered{index} * {{visibility: visible}}", _MARGIN)
                    for index in range(len(painter.lettered))
                ]
                picture.language, picture.lettered = language, painter.lettered
                picture.measuring = (painter.document(body, size, view, hidden), solos)
            yield picture


def _lettering(package, pictures):
    """Where the words of each lettered picture fell, for the checks of what a reader sees: a line for each text,
    "language picture x y width height backed size words", the box in pixels from the picture's top left."""
    lettered = [picture for picture in pictures if picture.lettered]
    lines = []
    for picture, boxes in zip(lettered, package.run(picture.lettering_job() for picture in lettered)):
        for (words, size), box in zip(picture.lettered, boxes):
            if box and words:
                x, y, width, height, backed = box
                lines.append(f"{picture.language} {picture.name} {x} {y} {width} {height} {int(backed)} {size:g} {words}")
    return "\n".join(sorted(lines)).encode() + b"\n"


def _frame_list(places, entries, texture):
    def frame(picture):
        fields = {"rect": (*places[picture.name], *picture.size), "insets": picture.borders}
        return {key: " ".join(f"{value:g}" for value in values) for key, values in fields.items() if values}

    return plistlib.dumps({"texture": texture, "frames": {name: frame(entries[name][0]) for name in places}})


class _Packs:
    """content/art/packs.yaml: which packs exist, and when the game loads them."""

    def __init__(self, package):
        self.source = load_yaml(package.sources / "art" / "packs.yaml")
        self.groups = self.source.require("groups")
        self.kinds = {pack: "1_spriteframe" for packs in self.groups.values() for pack in packs}
        self.kinds.update({pack: "1_pvrcczframe" for pack in self.source.require("themes")})
        self.most_sheets = self.source.get("most_sheets", {})

    def kind(self, picture):
        listed = picture.pack if picture.pack in self.kinds else picture.pack.rpartition("_")[0] + "_{L}"
        if listed not in self.kinds:
            raise picture.source.error(f"no pack '{picture.pack}' in packs.yaml{suggestion(picture.pack, self.kinds)}")
        return self.kinds[listed]

    def loading_table(self, filled):
        """Leaves out the packs without pictures, which the loading screen would report as missing."""
        return plistlib.dumps({
            group: {
                f"pack/{pack.removesuffix('_{L}')}": self.kinds[pack]
                for pack in packs if pack.replace("{L}", "en") in filled
            }
            for group, packs in self.groups.items()
        })


def _refuse_duplicates(package, packs, pictures):
    """Only packs that are never loaded together, the themes' and the languages', may repeat a name."""
    first = {}
    for picture in pictures:
        with package.collecting_errors():
            exclusive = picture.pack and (packs.kind(picture) == "1_pvrcczframe" or picture.pack not in packs.kinds)
            other = first.setdefault((picture.name, picture.pack if exclusive else ""), picture)
            if other is not picture:
                place = f"{other.source.file}:{other.source.line}"
                raise picture.source.error(f"'{picture.name}' is already drawn at {place}")


def _add_sheets(package, packs, members):
    paths, jobs = [], []
    for pack, entries in sorted(members.items()):
        sizes = {name: picture.size for name, (picture, _) in entries.items()}
        try:
            sheets = raster.arrange(sizes)
        except JobError as problem:
            raise packs.source.error(f"pack '{pack}': {problem}") from None
        if len(sheets) > packs.most_sheets.get(pack, 10):
            raise packs.source.error(f"pack '{pack}' needs {len(sheets)} sheets: make its large pictures loose")
        suffix = _TEXTURE_SUFFIXES[packs.kind(next(iter(entries.values()))[0])]
        for index, places in enumerate(sheets):
            texture = f"{pack}{index}{suffix}"
            package.add(f"pack/{pack}/{pack}{index}.plist", _frame_list(places, entries, texture))
            paths.append(f"pack/{pack}/{texture}")
            jobs.append(Job(raster.compose, list(places.values()), *(entries[name][1] for name in places)))
    for path, sheet in zip(paths, package.run(jobs)):
        package.add(path, sheet)


def build(package):
    packs, pictures = _Packs(package), collect(package)
    _refuse_duplicates(package, packs, pictures)
    if package.errors:
        return
    members = defaultdict(dict)
    for picture, png in zip(pictures, package.run(picture.job() for picture in pictures)):
        if picture.pack:
            members[picture.pack][picture.name] = picture, png
        else:
            package.add(picture.name, png)
    _add_sheets(package, packs, members)
    package.add("lettering.txt", _lettering(package, pictures))
    package.add("config/LoadingInfo.plist", packs.loading_table(members))
    package.facts["pictures"] = {picture.name: picture.size for picture in pictures}
    package.facts["slices"] = {picture.name for picture in pictures if picture.borders}
