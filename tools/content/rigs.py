"""Stage: the <rig>s of content/art become skeletal animations, each with a sheet of its own.

Adds facts["rigs"], {path: {"movements": {name: whether it loops}, "bones": [names]}}.
"""

import json
import math
import random
from dataclasses import dataclass

from . import clips, raster
from .jobs import Job, JobError
from .markup import Element
from .painter import Brush, Library, Painter
from .source import suggestion

_SPRAY_SAMPLES = 24
_SPRAY_VIEW = (-64, -64, 128, 128)


@dataclass
class Bone:
    name: str
    parent: str
    pivot: list
    source: Element
    svg: str = ""
    z: int = 0
    hidden: bool = False


class Rig:
    """Drawn facing right with y down; compiled with y up, scaled, and mirrored if it is to face left."""

    def __init__(self, library, root, element):
        self.source, self.path = element, element.require("id")
        self.name = self.path.rpartition("/")[2]
        self._library = library
        models = library.lineage(element)
        wearer = next((each for each in models if each.get("skeleton")), None)
        skeletons = library.lineage(library.find(wearer.get("skeleton"), wearer)) if wearer else []
        self._lineage = models + skeletons + [root]

        self.scale = self._holder("scale").number("scale", 1)
        self.side = -1 if self._holder("facing").get("facing") == "left" else 1
        self.view = self._holder("view").numbers("view", (4,))
        self._brush = Brush().within(root)
        for each in skeletons[::-1] + models:
            self._brush = self._brush.within(each)
        self.bones = self._read_bones()

    def _holder(self, name):
        return next((each for each in self._lineage if name in each.attributes), self.source)

    def _all(self, tag):
        """The skeleton's first and the rig's own last, so that later ones override."""
        return [child for each in self._lineage[-2::-1] for child in each.elements(tag)]

    @staticmethod
    def detail(holder):
        """A share of the part's size at which it is drawn into the sheet; the engine scales it back up."""
        detail = holder.number("detail", 1)
        if not 0 < detail <= 1:
            raise holder.error("detail must be above 0 and at most 1")
        return detail

    def _draw(self, holder):
        if not holder.elements():
            return ""
        painter = Painter(self._library)
        body = painter.contents(holder, self._brush)
        finish = self._holder("finish").get("finish")
        if finish and not holder.get("blend"):
            body = painter.filtered(body, finish, self._holder("finish"))
        left, top, width, height = self.view
        if holder.tag == "spray":
            left, top, width, height = _SPRAY_VIEW
        scale = self.scale * self.detail(holder)
        size = round(width * scale), round(height * scale)
        view = left if self.side > 0 else -left - width, top, width, height
        return painter.document(f'<g transform="scale({self.side} 1)">{body}</g>', size, view)

    def _read_bones(self):
        plan = {bone.require("name"): bone for bone in self._all("bone")}
        bones = {"root": Bone("root", "", [0, 0], self.source)}
        for name, bone in plan.items():
            if bone.get("pivot"):
                bones[name] = Bone(name, bone.get("parent", "root"), bone.numbers("pivot", (2,)), bone)
        drawn = [child for each in self._lineage[-2::-1] for child in each.elements() if child.tag in ("part", "spray")]
        for z, part in enumerate(drawn):
            name, svg = part.require("bone"), self._draw(part)
            parent = part.get("parent") or plan.get(name, part).get("parent", "root")
            if part.tag == "spray":
                copies = [f"{name}.{index}" for index in range(int(part.number("n")))]
                bones.update({copy: Bone(copy, parent, [0, 0], part, svg, z, True) for copy in copies})
                continue
            pivot = part.numbers("pivot", (2,), bones[name].pivot if name in bones else (0, 0))
            if name in bones and (bones[name].svg or name == "root"):
                name, parent = f"{name}.{z}", name  # a further layer of the same bone
            bones[name] = Bone(name, parent, pivot, part, svg, z, bool(part.get("hidden")))
        return self._parents_first(bones, plan)

    @staticmethod
    def _parents_first(bones, plan):
        ordered = {}

        def place(bone, waiting):
            while bone.parent and bone.parent not in bones and bone.parent in plan:
                bone.parent = plan[bone.parent].get("parent", "root")
            if bone.parent and (bone.parent not in bones or bone.parent in waiting):
                raise bone.source.error(f"'{bone.parent}' cannot be the parent{suggestion(bone.parent, bones)}")
            if bone.parent and bone.parent not in ordered:
                place(bones[bone.parent], waiting | {bone.name})
            ordered.setdefault(bone.name, bone)

        for each in bones.values():
            place(each, {each.name})
        return ordered

    def movements(self):
        """A move named like one of the skeleton's changes only the bones that it mentions."""
        settings, lines = {}, {}
        for move in self._all("move"):
            name = move.require("name").replace("{NAME}", self.name)
            settings[name] = {**settings.get(name, {}), **move.attributes}
            lines.setdefault(name, {}).update(self._lines(move))
        return {name: self._clip(name, settings[name], lines[name]) for name in settings}

    def _lines(self, move):
        known = {*self.bones, *(bone.get("name") for bone in self._all("bone"))}
        for line in filter(str.strip, move.text().replace(";", "\n").splitlines()):
            names, _, text = line.partition(":")
            for name in names.split():
                if name not in known:
                    raise move.error(f"no bone '{name}'{suggestion(name, known)}")
                if name in self.bones:
                    yield name, (text, move)

    def _clip(self, name, settings, lines):
        duration, loop = float(settings.get("time", 1)), bool(settings.get("loop"))
        factors = {"x": self.scale * self.side, "y": -self.scale, "rotation": self.side}
        tracks = {}
        for bone, (text, move) in lines.items():
            try:
                tracks[bone] = clips.track(clips.parse_poses(text, loop), duration, not settings.get("linear"), factors)
            except ValueError as problem:
                raise move.error(f"{bone}: {problem}") from None
        for bone in self.bones.values():
            if bone.source.tag == "spray" and name in bone.source.get("in", name).split():
                tracks[bone.name] = clips.track(_flight(bone, loop), duration, False, factors)
            if bone.hidden and bone.name in tracks:
                tracks[bone.name]["display"] = [[0, 0]]
        return {"duration": duration, "loop": loop, "blend": float(settings.get("blend", 0)), "tracks": tracks}

    def jobs(self):
        return {
            bone.svg: Job(raster.render_trimmed, bone.svg, origin=(bone.source.file, bone.source.line))
            for bone in self.bones.values() if bone.svg
        }

    def assemble(self, rendered):
        """(the compiled data, {frame: (PNG, size)}), given (PNG, box) for the SVG of every part. A frame that the data
        places on a sheet of its own is that whole sheet."""
        frames, pictures, bones, own = {}, {}, [], {}
        for bone in self.bones.values():
            (x, y), (parent_x, parent_y) = bone.pivot, self.bones[bone.parent or "root"].pivot
            place = [round((x - parent_x) * self.scale * self.side, 2), round((parent_y - y) * self.scale, 2)]
            entry = {"name": bone.name, **({"parent": bone.parent} if bone.parent else {}), "pos": place, "z": bone.z}
            if bone.svg:
                png, box = rendered[bone.svg]
                frame = frames.setdefault(bone.svg, bone.name)
                pictures[frame] = png, (box[2] - box[0], box[3] - box[1])
                detail = self.detail(bone.source)
                display = {"frame": frame, "pivot": self._pivot_in(box, bone, detail)}
                entry["displays"] = [display | ({"scale": round(1 / detail, 4)} if detail != 1 else {})]
                entry.update({"display": -1} if bone.hidden else {})
                entry.update({"blend": bone.source.get("blend")} if bone.source.get("blend") else {})
            bones.append(entry)
            if bone.svg and bone.source.get("hollow"):
                bones += self._in_pieces(entry, png, (0, 0, *pictures[frame][1]), pictures, own)
            if bone.svg and bone.source.get("later"):
                self._leave_for_later(bone, frame, pictures, own)
            window = self._set_apart(entry, bone, rendered, own) if bone.svg and bone.source.get("opaque") else None
            if window:
                bones.append(window[0])
                bones += self._in_pieces(*window, pictures, own)
        data = {"texture": f"{self.name}.png", "bones": bones, "movements": self.movements()}
        for bone in self.bones.values():
            moved = any(bone.name in clip["tracks"] for clip in data["movements"].values())
            if bone.svg and bone.source.get("hollow") and (bone.hidden or moved):
                raise bone.source.error("a hollow part cannot be hidden or moved, for its pieces would not follow")
        data["frames"] = {frame: place for frame, (_, place) in own.items()}
        pictures |= {frame: (png, place["rect"][2:]) for frame, (png, place) in own.items() if png}
        if self._holder("bounds").get("bounds"):
            left, top, width, height = (value * self.scale for value in self._holder("bounds").numbers("bounds", (4,)))
            data["bounds"] = [left if self.side > 0 else -left - width, -top - height, width, height]
        return data, pictures

    def _leave_for_later(self, bone, frame, pictures, own):
        """A part that is hidden at rest and marked `later` goes onto a sheet of its own, which the game decodes only
        when the part is first shown, so that the rest pose does not hold it."""
        if not bone.hidden:
            raise bone.source.error("a part left for later is hidden at rest, or the rest pose would wait for it")
        if bone.source.get("hollow") or bone.source.get("opaque"):
            raise bone.source.error("a part left for later is neither hollow nor opaque")
        png, size = pictures[frame]
        own[frame] = png, {"rect": [0, 0, *size], "texture": f"{self.name}_{bone.name}.png", "later": True}

    def _set_apart(self, entry, bone, rendered, own):
        """An opaque part goes onto a sheet of its own at 16 bits a pixel and is drawn first of all. What shows through
        it is then drawn over it, and above that, in the main sheet, the box of its own pixels around the see-through
        ones, so that those parts look as they did. Gives that box's bone, the part's opaque picture and the box, if
        there is one."""
        png, box = rendered[bone.svg]
        display = entry["displays"][0]
        if self.detail(bone.source) != 1:
            raise bone.source.error("an opaque part is drawn at its full detail")
        solid = raster.opaque_box(png)
        if solid is None:
            raise bone.source.error("an opaque part needs opaque pixels")
        height = box[3] - box[1]
        pivot = [round(display["pivot"][0] - solid[0], 2), round(display["pivot"][1] - (height - solid[3]), 2)]
        kept = raster.crop(png, solid)
        name = f"{self.name}_{bone.name}.png"
        size = [solid[2] - solid[0], solid[3] - solid[1]]
        own[display["frame"]] = raster.encode_565(kept), {"rect": [0, 0, *size], "texture": name}
        display["pivot"], entry["z"] = pivot, -1

        # What is drawn beneath it, at rest, is shown in full: its movements may shrink it but not carry it further.
        left, top = box[0] + solid[0], box[1] + solid[1]
        window = raster.see_through_box(kept)
        for below in self.bones.values():
            if below.svg and below.z < bone.z and not below.hidden and below.source.tag != "spray":
                (x0, y0, x1, y1), detail = rendered[below.svg][1], self.detail(below.source)
                drawn = (round(x0 / detail) + 1 - left, round(y0 / detail) + 1 - top,
                         round(x1 / detail) - 1 - left, round(y1 / detail) - 1 - top)
                window = drawn if window is None else _union(window, drawn)
        if window is None:
            return None
        window = (max(window[0] - 1, 0), max(window[1] - 1, 0), min(window[2] + 1, size[0]), min(window[3] + 1, size[1]))
        frame = f"{display['frame']}.window"
        entry = {"name": frame, "parent": bone.name, "pos": [0, 0], "z": bone.z,
                 "displays": [{"frame": frame, "pivot": [pivot[0] - window[0], pivot[1] - (size[1] - window[3])]}]}
        return entry, kept, window

    @staticmethod
    def _in_pieces(entry, png, box, pictures, own):
        """The entry's frame shows `box` of the picture `png`. Where that has a large see-through middle, as a ring or
        an arch has, the frame keeps only the first of the pieces around it, and a bone of its own under the entry's
        shows each of the others where it lay. Each piece has a ring of its neighbours around it in the sheet, outside
        its frame, so that where it is scaled its edges blend with the same pixels as before. Gives the new bones."""
        display, width, height = entry["displays"][0], *raster.decode(png).size
        pieces, bones = raster.around_hole(png, box), []
        for index, piece in enumerate(pieces):
            frame = display["frame"] if index == 0 else f"{display['frame']}.{index}"
            pivot = [round(display["pivot"][0] - (piece[0] - box[0]), 2),
                     round(display["pivot"][1] - (box[3] - piece[3]), 2)]
            ringed = (max(piece[0] - 1, 0), max(piece[1] - 1, 0), min(piece[2] + 1, width), min(piece[3] + 1, height))
            inset = [piece[0] - ringed[0], piece[1] - ringed[1], ringed[2] - piece[2], ringed[3] - piece[3]]
            pictures[frame] = raster.crop(png, ringed), (ringed[2] - ringed[0], ringed[3] - ringed[1])
            own[frame] = None, {"inset": inset}
            if index == 0:
                entry["displays"][0] = display | {"pivot": pivot}
                continue
            bones.append({"name": frame, "parent": entry["name"], "pos": [0, 0], "z": entry["z"],
                          "displays": [display | {"frame": frame, "pivot": pivot}],
                          **({"blend": entry["blend"]} if "blend" in entry else {})})
        return bones

    def _pivot_in(self, box, bone, detail):
        """In the part's pixels as shown, which are its sheet's pixels scaled up by 1 / detail."""
        left, top, width, _ = _SPRAY_VIEW if bone.source.tag == "spray" else self.view
        across = bone.pivot[0] - left if self.side > 0 else left + width - bone.pivot[0]
        scale = self.scale * detail
        return [round((across * scale - box[0]) / detail, 2), round((box[3] - (bone.pivot[1] - top) * scale) / detail, 2)]


def _frame_at(place, size, settled):
    """A frame's rect in the sheet, less the ring of pixels around it that an `inset` (left, top, right, bottom) says
    are there for filtering alone."""
    left, top, right, bottom = settled.get("inset", (0, 0, 0, 0))
    width, height = size
    return {"rect": [place[0] + left, place[1] + top, width - left - right, height - top - bottom]}


def _union(one, other):
    return min(one[0], other[0]), min(one[1], other[1]), max(one[2], other[2]), max(one[3], other[3])


def _flight(bone, loop):
    """The poses of one fleck of a <spray>: it fades in, flies, falls and fades out."""
    spray, dice = bone.source, random.Random(f"{bone.name} {bone.source.get('seed')}")
    left, top, width, height = spray.numbers("from", (4,), (0, 0, 0, 0))
    index = int(bone.name.rpartition(".")[2])
    # Golden-ratio steps spread a handful of flecks evenly, where dice would clump them.
    x, y = left + (0.5 + index * 0.618) % 1 * width, top + dice.random() * height
    rank = (index + dice.random()) / spray.number("n")
    first, last = spray.numbers("angle", (2,), (0, 360))
    angle, distance = first + (last - first) * rank, dice.uniform(*spray.numbers("distance", (2,), (60, 120)))
    life, size = spray.number("life", 0.7), dice.uniform(0.6, 1.2)
    start = rank if loop else dice.uniform(0, 1 - life)
    small, large = spray.numbers("grow", (2,), (1, 0.4))

    poses = []
    for step in range(_SPRAY_SAMPLES + 1):
        moment = step / _SPRAY_SAMPLES
        age = min(max(((moment - start) % 1 if loop else moment - start) / life, 0), 1)
        flown, scale = distance * (age if loop else 1 - (1 - age) ** 2), size * (small + (large - small) * age)
        poses.append((moment, {
            "x": x + math.sin(math.radians(angle)) * flown,
            "y": y - math.cos(math.radians(angle)) * flown + spray.number("fall", 0) * age * age,
            "rotation": angle + spray.number("spin", 0) * age, "scaleX": scale, "scaleY": scale,
            "opacity": max(0, min(1, (age - 0.05) * 8, (0.95 - age) * 3)),
        }))
    return poses


def collect(package):
    library, rigs = Library.of(package), []
    for root in library.roots:
        for element in root.elements("rig"):
            with package.collecting_errors():
                rigs.append(Rig(library, root, element))
    return rigs


def assemble_all(package, rigs):
    """Yields (rig, compiled data, {frame: (PNG, size)})."""
    jobs = {svg: job for rig in rigs for svg, job in rig.jobs().items()}
    rendered = dict(zip(jobs, package.run(jobs.values())))
    for rig in rigs:
        with package.collecting_errors():
            yield rig, *rig.assemble(rendered)


def _sheet_places(rig, sizes):
    """The smallest sheet that takes all the parts."""
    try:
        return raster.pack_tightly(sizes)
    except JobError:
        raise rig.source.error("a rig needs at least one part, and all of them must fit one sheet") from None


def build(package):
    facts, sheets = package.facts.setdefault("rigs", {}), {}
    for rig, data, pictures in list(assemble_all(package, collect(package))):
        with package.collecting_errors():
            if rig.path in facts:
                raise rig.source.error(f"there is already a rig '{rig.path}'")
            apart = {frame: entry for frame, entry in data["frames"].items() if "texture" in entry}
            places = _sheet_places(rig, {frame: size for frame, (_, size) in pictures.items() if frame not in apart})
            data["frames"] |= {frame: _frame_at(place, pictures[frame][1], data["frames"].get(frame, {}))
                               for frame, place in places.items()}
            for frame, entry in apart.items():
                package.add(f"{rig.path}/{entry['texture']}", pictures[frame][0])
            package.add(f"{rig.path}/{rig.name}.csb", json.dumps(data, separators=(",", ":")))
            parts = (pictures[frame][0] for frame in places)
            sheets[f"{rig.path}/{rig.name}.png"] = Job(raster.compose, list(places.values()), *parts)
            facts[rig.path] = {
                "movements": {name: clip["loop"] for name, clip in data["movements"].items()},
                "bones": list(rig.bones),
            }
    for path, sheet in zip(sheets, package.run(sheets.values())):
        package.add(path, sheet)
