"""What the table, text and sound stages write, on sources small enough to check by eye."""

import hashlib
import json
import struct
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))

from content import sound
from content.datafiles import check_text
from content.errors import BuildFailed
from content.jobs import JobError, run_tool
from content.package import Package
from content.stages import run_stages


def compile_sources(files, stages=("tables", "texts", "datafiles")):
    with tempfile.TemporaryDirectory() as folder:
        for name, text in files.items():
            (Path(folder) / name).parent.mkdir(parents=True, exist_ok=True)
            (Path(folder) / name).write_text(text)
        package = Package(folder, runner=None)
        run_stages(package, stages)
        return package.files


def unpack(data):
    strings, offset = [], 2
    for _ in range(struct.unpack_from("<H", data)[0]):
        (length,) = struct.unpack_from("<H", data, offset)
        strings.append(data[offset + 2 : offset + 2 + length].decode())
        offset += 2 + length
    return strings


def sheet(files, name, language):
    return dict(zip(unpack(files[f"text/{name}.idx"]), unpack(files[f"text/{name}.{language}"]), strict=True))


class TablesAndTextsTest(unittest.TestCase):
    def test_a_row_fills_its_table_and_its_sheet(self):
        files = compile_sources({"tables/tasks.yaml": """
            - defaults: {type: 1, level: [9]}
              rows:
              - {id: 7, name: Spilt Work // 外溢, level: [1, 2], condition: {20000: 3, 20100: 1}}
        """})
        self.assertEqual(json.loads(files["data/task_property.json"]), [{
            "quest_id": 7, "type": 1, "level": "1:2", "condition": "20000_3:20100_1",
            "name": "Spilt Work", "local_name": "LC_TASK_name_7",
        }])
        self.assertEqual(sheet(files, "task", "cn"), {"name_7": "外溢"})

    def test_a_further_language_falls_back_on_english_and_gets_its_trait_labels(self):
        files = compile_sources({
            "tables/traits.yaml": "- {id: 303, trigger: 6, name: Thorns // 荆棘}",
            "text/textconfig/a.txt": '[msgInfo]\nyes = Yes // 是\nlevel = "Level " // 等级\n',
            "text/textconfig/a.de.txt": "[msgInfo]\nyes = Ja\n",
            "text/charactor/a.de.txt": "name_303 = Dornen\n",
        })
        self.assertEqual(sheet(files, "textconfig", "de"), {"msgInfo_yes": "Ja", "msgInfo_level": "Level "})
        self.assertEqual(sheet(files, "textconfig", "ru"), {"msgInfo_yes": "Yes", "msgInfo_level": "Level "})
        labels = json.loads(files["data/ArtFont.json"])["list"]
        self.assertEqual([label["InsteadIcon"] for label in labels], ["Thorns", "荆棘", "荊棘", "Dornen"])

    def test_traditional_chinese_is_converted_from_the_simplified_and_then_corrected(self):
        texts = {"text/extend/a.txt": "bag = Bag // 背包\nwall = Wall // 墙\nname = 简体中文\n"}
        corrections = {"text/traditional-corrections.txt": "揹包 = 背包\n"}
        files = compile_sources({**texts, **corrections})
        self.assertEqual(sheet(files, "extend", "zh"), {"bag": "背包", "wall": "牆", "name": "简体中文"})
        with self.assertRaises(BuildFailed) as failure:
            compile_sources({**texts, "text/traditional-corrections.txt": "揹包 = 背包\n鍋 = 锅\n"})
        self.assertEqual([(error.line, error.message) for error in failure.exception.errors],
                         [(2, "the conversion never gives '鍋', so it needs no correction")])
        with self.assertRaises(BuildFailed):
            compile_sources({**texts, "text/extend/a.zh.txt": "wall = 墻\n"})

    def test_check_texts_break_their_line_after_54_bytes(self):
        cases = {0: "@", 10: "A" * 14 + "==@", 53: "A" * 71 + "=@", 54: "A" * 72 + "@@", 200: "A" * 72 + "@" + "A" * 26}
        for size, expected in cases.items():
            self.assertEqual(check_text(bytes(size)), expected, size)


    def test_the_manifest_gives_every_other_file_its_size_and_digest(self):
        files = compile_sources({"tables/tasks.yaml": "- {id: 7, name: Spilt Work // 外溢}"},
                                ("tables", "texts", "datafiles", "manifest"))
        lines = files["manifest.txt"].decode().splitlines()
        listed = {path: (int(size), digest) for size, digest, path in (line.split(" ", 2) for line in lines)}
        self.assertEqual(sorted(listed), sorted(set(files) - {"manifest.txt"}))
        for path, (size, digest) in listed.items():
            self.assertEqual((size, digest), (len(files[path]), hashlib.sha256(files[path]).hexdigest()), path)

    def test_every_character_needs_a_face_of_each_font_or_of_the_fallback(self):
        latin = "/usr/share/fonts/opentype/linux-libertine/LinLibertine_R.otf"
        wide = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
        texts = {"text/extend/a.txt": "wall = Wall // 墙\n", "text/extend/a.ru.txt": "wall = Стена\n"}
        fonts = f"faces: {{latin: {latin}, wide: {wide}}}\naliases: {{default: latin, King_Arthur_Legend.ttf: latin}}\n"
        compile_sources({**texts, "fonts.yaml": fonts + "fallback: [wide]\n"}, ("tables", "texts", "fonts"))
        with self.assertRaises(BuildFailed) as failure:
            compile_sources({**texts, "fonts.yaml": fonts + "fallback: []\n"}, ("tables", "texts", "fonts"))
        self.assertEqual([str(error.message) for error in failure.exception.errors],
                         ["no face of latin draws 墙 (U+5899), in wall in cn",
                          "no face of latin draws 牆 (U+7246), in wall in zh"])
        with self.assertRaises(BuildFailed) as failure:
            partnered = fonts + "fallback: []\npartners: {cn: {latin: wide}}\n"
            compile_sources({**texts, "fonts.yaml": partnered}, ("tables", "texts", "fonts"))
        self.assertEqual([str(error.message) for error in failure.exception.errors],
                         ["no face of latin draws 牆 (U+7246), in wall in zh"])


class SoundTest(unittest.TestCase):
    @staticmethod
    def render(notes):
        with tempfile.TemporaryDirectory() as folder:
            tune, music = Path(folder) / "tune.abc", Path(folder) / "tune.mp3"
            tune.write_text(f"X:1\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\n%%MIDI program 19\n{notes}\n")
            music.write_bytes(sound.render_music(tune))
            decoded = run_tool(["lame", "--silent", "--decode", "-t", music, "-"])
        return memoryview(decoded).cast("h")[::2]

    def test_a_tune_is_exactly_its_bars_long_and_its_end_rings_into_its_start(self):
        samples = self.render("z4 | z2 C2 |")
        self.assertEqual(len(samples), 4 * sound.RATE)
        self.assertGreater(max(samples[: sound.RATE // 20]), 500)

    def test_a_short_bar_is_refused(self):
        with self.assertRaisesRegex(JobError, "Bar"):
            self.render("C4 | C3 | C4 |")


if __name__ == "__main__":
    unittest.main()
