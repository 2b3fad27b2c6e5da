"""What the picture, rig and layout stages write, and how the build caches, on sources small enough to check by eye."""

import json
import plistlib
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

from PIL import Image

from content import posing, raster
from content.errors import BuildFailed
from content.jobs import Runner
from content.package import Package
from content.stages import run_stages

RED, BLUE, CLEAR = (255, 0, 0, 255), (0, 0, 255, 255), (0, 0, 0, 0)
BASE = {
    "art/palette.yaml": "{ink: '#000000', bone: '#eeeeee', red: '#ff0000', blue: '#0000ff', tint: '#808080'}",
    "art/packs.yaml": "{groups: {common: [common, unused], lesson: ['lesson_{L}']}, themes: [map_a, map_b]}",
    "art/kit.svg": """<svg pack="common" size="20 10">
        <picture id="button" slice="4 2"><rect width="20" height="10" fill="red"/></picture>
        <picture id="button_pressed" like="button" colors="red:blue"/>
    </svg>""",
    "layouts/kit.yaml": """
        window:
          panel:
          anchor: center
          with: {title: LC_title}
          children: [{text: <title>, at: [50%, 100%-10]}]
    """,
}


class StageTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory()))

    def compile(self, files, cache="cache", workers=1, texts=None):
        for name, text in {**BASE, **files}.items():
            (self.folder / "content" / name).parent.mkdir(parents=True, exist_ok=True)
            (self.folder / "content" / name).write_text(textwrap.dedent(text))
        self.runner = Runner(self.folder / cache, workers)
        self.package = Package(self.folder / "content", self.runner)
        self.package.facts["texts"] = texts or {"en": {"LC_A_go": "Go"}, "cn": {"LC_A_go": "走"}}
        run_stages(self.package, ("pictures", "rigs", "layouts"))
        return self.package.files


def frame(files, pack, name):
    listing = plistlib.loads(files[f"pack/{pack}/{pack}0.plist"])
    x, y, width, height = map(int, listing["frames"][name]["rect"].split())
    return raster.decode(files[f"pack/{pack}/{listing['texture']}"]).crop((x, y, x + width, y + height))


def colours(image):
    return {colour for _, colour in image.getcolors()}


class PicturesTest(StageTest):
    def test_a_frame_cut_from_its_sheet_is_the_picture(self):
        files = self.compile({})
        self.assertEqual(frame(files, "common", "button.png").size, (20, 10))
        self.assertEqual(colours(frame(files, "common", "button.png")), {RED})
        self.assertEqual(colours(frame(files, "common", "button_pressed.png")), {BLUE})
        listing = plistlib.loads(files["pack/common/common0.plist"])
        self.assertEqual(listing["frames"]["button_pressed.png"]["insets"], "4 2 4 2")

    def test_themes_and_languages_repeat_names_and_only_filled_packs_are_loaded(self):
        files = self.compile({"art/more.svg": """<svg size="40 20">
            <picture id="bg" pack="map_a"><rect width="40" height="20" fill="red"/></picture>
            <picture id="bg" pack="map_b"><rect width="40" height="20" fill="blue"/></picture>
            <picture id="page" pack="lesson_{L}"><text y="16" fill="red">{LC_A_go}</text></picture>
        </svg>"""})
        self.assertIn("pack/map_a/map_a0.pvr.ccz", files)
        self.assertEqual(colours(frame(files, "map_b", "bg.png")), {BLUE})
        self.assertNotEqual(frame(files, "lesson_en", "page.png"), frame(files, "lesson_cn", "page.png"))
        self.assertEqual(plistlib.loads(files["config/LoadingInfo.plist"]), {
            "common": {"pack/common": "1_spriteframe"}, "lesson": {"pack/lesson": "1_spriteframe"},
        })

    def test_a_note_that_takes_two_lines_grows_up_in_a_rising_group_and_down_in_another(self):
        note = '<text font-size="20">{LC_A_go}</text><text y="25" font-size="16" fit="-80 80" lines="2">{LC_A_note}</text>'
        files = self.compile({"art/more.svg": f"""<svg size="180 120" pack="lesson_{{L}}">
            <picture id="rising"><g at="90 60" text-anchor="middle" grow="up">{note}</g></picture>
            <picture id="falling"><g at="90 60" text-anchor="middle">{note}</g></picture>
        </svg>"""}, texts={"en": {"LC_A_go": "Go", "LC_A_note": "Word"},
                           "de": {"LC_A_go": "Go", "LC_A_note": "Several words on two lines"}})
        boxes = {}
        for line in files["lettering.txt"].decode().splitlines():
            language, picture, x, y, width, height, _, _, words = line.split(" ", 8)
            boxes[language, picture, words.split()[0]] = (int(y), int(y) + int(height))
        one_line = boxes["en", "rising.png", "Word"][1]
        self.assertEqual(boxes["en", "falling.png", "Word"][1], one_line)
        self.assertLessEqual(boxes["de", "rising.png", "Several"][1], one_line + 1, "the second line stands where one did")
        self.assertLess(boxes["de", "rising.png", "Go"][0], boxes["en", "rising.png", "Go"][0] - 15, "the title rises")
        self.assertGreater(boxes["de", "falling.png", "Several"][1], one_line + 15)

    def test_a_variant_recolours_through_an_inner_swap(self):
        files = self.compile({"art/more.svg": """<svg size="20 10">
            <defs><g id="set"><variant id="1" colors="tint:blue"/></g></defs>
            <picture id="gem_{V}" variants="set"><use href="#button" colors="red:tint"/></picture>
        </svg>"""})
        self.assertEqual(colours(raster.decode(files["gem_1.png"])), {BLUE})

    def test_pictures_are_written_with_every_pixel_as_drawn(self):
        pixels = [(x * 37 % 256, y * 53 % 256, (x + y) * 11 % 256, (x * y) % 256) for y in range(9) for x in range(13)]
        image = raster.Image.new("RGBA", (13, 9))
        image.putdata(pixels)
        for kind in ("RGBA", "RGB"):
            with self.subTest(kind):
                drawn = image.convert(kind)
                self.assertEqual(list(raster.decode(raster.encode(drawn)).getdata()),
                                 list(drawn.convert("RGBA").getdata()))

    def test_sheets_overflow_without_overlap(self):
        sizes = {f"p{index}": (10 + index * 7 % 40, 8 + index * 11 % 30) for index in range(60)}
        sheets = raster.arrange(sizes, side=128)
        self.assertGreater(len(sheets), 1)
        self.assertCountEqual([name for places in sheets for name in places], sizes)
        for places in sheets:
            self.assert_apart(sizes, places, 128)

    def test_a_tight_sheet_keeps_pictures_apart_and_beats_shelves(self):
        sizes = {"wide": (300, 90), **{f"p{index}": (10 + index * 7 % 40, 8 + index * 11 % 60) for index in range(60)}}
        places = raster.pack_tightly(sizes, side=512)
        self.assertCountEqual(places, sizes)
        self.assert_apart(sizes, places, 512)
        area = lambda places: max(x + sizes[n][0] for n, (x, _) in places.items()) * max(
            y + sizes[n][1] for n, (_, y) in places.items())
        self.assertLess(area(places), area(raster.arrange(sizes, side=512)[0]))
        with self.assertRaises(Exception):
            raster.pack_tightly({"huge": (600, 10)}, side=512)

    def assert_apart(self, sizes, places, side):
        pixels = [
            (x + dx, y + dy) for name, (x, y) in places.items()
            for dx in range(-1, sizes[name][0] + 1) for dy in range(-1, sizes[name][1] + 1)
        ]
        self.assertEqual(len(pixels), len(set(pixels)))
        self.assertTrue(all(0 <= x < side and 0 <= y < side for x, y in pixels))


class RigsTest(StageTest):
    SOURCE = """<svg>
        <skeleton id="body" scale="2" view="-20 -60 80 70">
          <bone name="hips"/><bone name="arm" parent="hips"/><bone name="tail"/>
          <move name="wave" time="2" loop="yes">arm: .5 r=90 x=3 y=-4; tail: .5 r=10</move>
        </skeleton>
        <rig id="anim/right" skeleton="body">
          <part bone="post"><rect x="0" y="-50" width="10" height="50" fill="blue"/></part>
          <part bone="arm" pivot="10 -45"><rect x="10" y="-50" width="30" height="10" fill="red"/></part>
        </rig>
        <rig id="anim/left" like="anim/right" facing="left"/>
    </svg>"""

    def rest_pose(self, files, name):
        data, sheet = json.loads(files[f"anim/{name}/{name}.csb"]), raster.decode(files[f"anim/{name}/{name}.png"])
        boxes = {part: (x, y, x + w, y + h) for part, entry in data["frames"].items() for x, y, w, h in [entry["rect"]]}
        parts = {part: (raster.encode(sheet.crop(box)),) for part, box in boxes.items()}
        parts |= {part: (files[f"anim/{name}/{entry['texture']}"],) for part, entry in data["frames"].items()
                  if "texture" in entry}
        return data, posing.draw_pose(data, parts, (-150, -150, 300, 300))

    def test_the_parts_reassemble_to_the_drawing_facing_either_way(self):
        files = self.compile({"art/rig.svg": self.SOURCE})
        for name, side, post_x, arm_x in (("right", 1, 10, 70), ("left", -1, 70, 10)):
            with self.subTest(name):
                data, pose = self.rest_pose(files, name)
                self.assertEqual(pose.size, (80, 100))
                probes = (post_x, 90), (arm_x, 10), (arm_x, 90)
                self.assertEqual([pose.getpixel(at) for at in probes], [BLUE, RED, CLEAR])
                arm = next(bone for bone in data["bones"] if bone["name"] == "arm")
                self.assertEqual((arm["parent"], arm["pos"]), ("root", [20 * side, 90]))
                self.assertEqual(data["movements"]["wave"]["tracks"], {"arm": {
                    channel: [[0, 0, 1], [1, value, 1], [2, 0, 1]]
                    for channel, value in (("rotation", 90 * side), ("x", 6 * side), ("y", 8))
                }})


    def test_a_part_drawn_in_less_detail_is_shown_at_its_full_size(self):
        source = self.SOURCE.replace('pivot="10 -45">', 'pivot="10 -45" detail=".5">')
        full, half = (self.compile({"art/rig.svg": text})["anim/right/right.csb"] for text in (self.SOURCE, source))
        data = json.loads(half)
        self.assertEqual([entry["rect"][2:] for entry in (json.loads(full)["frames"]["arm"], data["frames"]["arm"])],
                         [[62, 22], [32, 12]])
        arm = next(bone for bone in data["bones"] if bone["name"] == "arm")["displays"][0]
        self.assertEqual(arm["scale"], 2)
        files = self.compile({"art/rig.svg": source})
        _, pose = self.rest_pose(files, "right")
        # Enlarged, its edges soften by a pixel or two; the drawing stays where it was.
        self.assertEqual(pose.size, (82, 102))
        probes = (11, 91), (71, 11), (41, 11), (71, 91)
        self.assertEqual([pose.getpixel(at) for at in probes], [BLUE, RED, RED, CLEAR])


    def test_an_opaque_backdrop_goes_on_a_sheet_of_its_own_at_565_and_what_shows_through_it_still_does(self):
        # A wall with a window in it, and beneath the wall a door that fills the window and reaches behind the wall.
        source = """<svg>
            <rig id="anim/wall" view="0 0 60 40">
              <part bone="door"><rect x="16" y="6" width="28" height="32" fill="red"/></part>
              <part bone="wall"><path fill="blue" d="M0 0H60V40H0ZM20 10V34H40V10Z" fill-rule="evenodd"/></part>
            </rig>
        </svg>"""
        plain = self.compile({"art/rig.svg": source})
        files = self.compile({"art/rig.svg": source.replace('<part bone="wall">', '<part bone="wall" opaque="yes">')})
        data, pose = self.rest_pose(files, "wall")
        self.assertEqual(data["frames"]["wall"], {"rect": [0, 0, 60, 40], "texture": "wall_wall.png"})
        backdrop = files["anim/wall/wall_wall.png"]
        self.assertIn(b"sBIT\x05\x06\x05", backdrop)
        self.assertEqual(raster.decode(backdrop).size, (60, 40))
        # Over the door, the wall's own pixels around it, with a pixel's margin: all of the wall that the door needs.
        self.assertEqual(data["frames"]["wall.window"]["rect"][2:], [30, 34])
        _, before = self.rest_pose(plain, "wall")
        self.assertEqual(pose.tobytes(), before.tobytes())

    def test_a_hollow_part_leaves_its_middle_off_the_sheet_and_looks_as_before(self):
        # An arch over a bar, the arch's middle as clear as the space beside the bar.
        source = """<svg>
            <rig id="anim/gate" view="0 0 240 240">
              <part bone="arch"><path fill="blue" d="M0 0H240V240H0ZM20 20V240H220V20Z" fill-rule="evenodd"/></part>
              <part bone="bar"><rect x="40" y="200" width="160" height="10" fill="red"/></part>
            </rig>
        </svg>"""
        plain = self.compile({"art/rig.svg": source})
        files = self.compile({"art/rig.svg": source.replace('<part bone="arch">', '<part bone="arch" hollow="yes">')})
        data, pose = self.rest_pose(files, "gate")
        arch = sorted(entry["rect"][2:] for frame, entry in data["frames"].items() if frame.startswith("arch"))
        # The band over the hole, the two sides and a row beneath, each with a clear pixel of the hole and of the rim.
        self.assertEqual(arch, [[22, 219], [22, 219], [242, 1], [242, 22]])
        self.assertEqual({bone.get("parent") for bone in data["bones"] if bone["name"].startswith("arch.")}, {"arch"})
        _, before = self.rest_pose(plain, "gate")
        self.assertEqual(pose.tobytes(), before.tobytes())
        self.assertEqual(json.loads(plain["anim/gate/gate.csb"])["frames"]["arch"]["rect"][2:], [242, 242])

    def test_a_part_left_for_later_goes_on_a_sheet_of_its_own_and_the_rest_pose_is_as_before(self):
        source = self.SOURCE.replace("</rig>", '<part bone="flash" hidden="yes"><rect x="0" y="-60" width="40" '
                                     'height="8" fill="red"/></part><move name="show">flash: .5 o=1</move></rig>', 1)
        plain = self.compile({"art/rig.svg": source})
        files = self.compile({"art/rig.svg": source.replace('hidden="yes">', 'hidden="yes" later="yes">')})
        data = json.loads(files["anim/right/right.csb"])
        self.assertEqual(data["frames"]["flash"], {"rect": [0, 0, 82, 18], "texture": "right_flash.png", "later": True})
        self.assertEqual(raster.decode(files["anim/right/right_flash.png"]).size, (82, 18))
        sheet, before = (raster.decode(found["anim/right/right.png"]).size for found in (files, plain))
        self.assertLess(sheet[0] * sheet[1], before[0] * before[1])
        self.assertEqual(self.rest_pose(files, "right")[1].tobytes(), self.rest_pose(plain, "right")[1].tobytes())

    def test_565_is_dithered_evenly_and_keeps_exact_levels(self):
        grey = Image.new("RGBA", (8, 8), (100, 100, 100, 255))
        pixels = raster.decode(raster.encode_565(raster.encode(grey))).getdata()
        # 100 is 12.16 steps of five bits up (99 is 12, 107 is 13): three of every sixteen pixels take the upper.
        self.assertEqual(sorted({red for red, _, _, _ in pixels}), [99, 107])
        self.assertEqual(sum(red == 107 for red, _, _, _ in pixels), 12)
        pure = Image.new("RGBA", (4, 4), (255, 0, 255, 255))
        self.assertEqual(set(raster.decode(raster.encode_565(raster.encode(pure))).getdata()), {(255, 0, 255, 255)})


class LayoutsTest(StageTest):
    def test_templates_shares_and_repeats(self):
        files = self.compile({
            "layouts/Shop.yaml": """
                size: [400, 300]
                children:
                - window: bg
                  size: [200, 50%]
                  with: {title: LC_shop}
                  children:
                  - {button: buy_<i>, tag: <i>, picture: button, size: [40, 10], at: [10, 100%],
                     repeat: {count: 3, columns: 2, step: [50, -20]}}
            """,
            "layouts/SmallShop.yaml": "{like: Shop, without: [buy_2]}",
        })
        (window,) = json.loads(files["Shop.csb"])["root"]["children"]
        self.assertEqual((window["type"], window["pos"], window["size"]), ("panel", [200, 150], [200, 150]))
        self.assertEqual([(node["name"], node.get("tag"), node["pos"]) for node in window["children"]], [
            ("LC_shop", None, [100, 140]), ("buy_1", 1, [10, 150]), ("buy_2", 2, [60, 150]), ("buy_3", 3, [10, 130]),
        ])
        button = window["children"][1]
        self.assertEqual((button["pressed"], button["slice"]), ("button_pressed.png", True))
        self.assertEqual(self.package.facts["layouts"]["SmallShop"], ["bg", "LC_shop", "buy_1", "buy_3"])


class MistakesTest(StageTest):
    def test_each_is_reported_with_its_file_and_line(self):
        def drawing(body):
            return "art/bad.svg", f'<svg size="8 8" view="0 0 8 8" ink="1">\n{body}</svg>'

        def layout(node):
            return "layouts/Bad.yaml", f"children:\n- {node}"

        cases = (
            (drawing('<picture id="a"><rect></picture>'), "mismatched tag"),
            (drawing('<picture id="a"><rect fill="blu"/></picture>'), "did you mean 'blue'"),
            (drawing('<picture id="a"><path fill="red" d="M0 0Q1 2 3Z"/></picture>'), "groups of 4"),
            (drawing('<picture id="a"><use href="#buton"/></picture>'), "did you mean 'button'"),
            (drawing('<picture id="a"><use href="#a"/></picture>'), "uses itself"),
            (drawing('<picture id="a"/><picture id="a" pack="common"/>'), "already drawn"),
            (drawing('<picture id="a" pack="comon"/>'), "no pack 'comon'"),
            (drawing('<picture id="a_{L}"><text>{LC_A_stop}</text></picture>'), "no text LC_A_stop"),
            (drawing('<rig id="r"><part bone="a" parent="b"/><part bone="b" parent="a"/></rig>'), "be the parent"),
            (drawing('<rig id="r"><part bone="a"/><move name="m">b: 1 r=3</move></rig>'), "no bone 'b'"),
            (drawing('<rig id="r"><part bone="a"/><move name="m">a: .6 r=3 | .2</move></rig>'), "must rise"),
            (drawing('<rig id="r"><part bone="a" hollow="yes"><rect width="9" height="9"/></part>'
                     '<move name="m">a: .5 r=3</move></rig>'), "cannot be hidden or moved"),
            (drawing('<rig id="r"><part bone="a" later="yes"><rect width="9" height="9"/></part></rig>'),
             "is hidden at rest"),
            (layout("{windw: bg}"), "did you mean 'window'"),
            (layout("{text: a, colour: red}"), "did you mean 'color'"),
            (layout("{image: a, picture: gone}"), "no picture 'gone.png'"),
            (layout("{node: a, at: [half, 0]}"), "neither a number"),
            (layout("{armature: a, rig: anim/gone}"), "no rig 'anim/gone'"),
            (layout("{node: a, at: [0, 0], at: [1, 1]}"), "given twice"),
        )
        for (name, text), message in cases:
            with self.subTest(message):
                with self.assertRaises(BuildFailed) as caught:
                    self.compile({"art/bad.svg": "<svg/>", "layouts/Bad.yaml": "", name: text})
                self.assertIn(f"{name}:2: error: ", str(caught.exception))
                self.assertIn(message, str(caught.exception))


class CacheTest(StageTest):
    SHARED = '<svg><defs><rect id="used" width="4" height="4" fill="{}"/><rect id="spare" fill="{}"/></defs></svg>'
    USER = {"art/user.svg": '<svg><picture id="dot" size="4 4"><use href="#used"/></picture></svg>'}

    def test_an_edit_redraws_only_what_it_changes(self):
        for used, spare, jobs, colour in (("red", "red", 4, RED), ("red", "blue", 0, RED), ("blue", "blue", 1, BLUE)):
            files = self.compile({**self.USER, "art/shared/parts.svg": self.SHARED.format(used, spare)})
            self.assertEqual((self.runner.executed, colours(raster.decode(files["dot.png"]))), (jobs, {colour}))

    def test_cold_parallel_and_damaged_caches_give_the_same_bytes(self):
        sources = {"art/rig.svg": RigsTest.SOURCE}
        first = self.compile(sources)
        self.assertEqual(self.compile(sources, cache="other", workers=3), first)
        for entry in (self.folder / "cache").glob("*/*"):
            entry.write_bytes(entry.read_bytes()[:20])
        self.assertEqual(self.compile(sources), first)

    def test_writing_removes_what_no_source_makes_any_more(self):
        out = self.folder / "res"
        self.compile({"layouts/Old.yaml": "children: []"})
        self.package.write(out)
        (self.folder / "content/layouts/Old.yaml").unlink()
        self.compile({})
        self.assertEqual(self.package.write(out), 1)
        self.assertFalse((out / "Old.csb").exists())
