"""The shipped tables and texts, with one mistake added at a time: each must fail the build, at its file and line."""

import functools
import re
import sys
import tempfile
import unittest
from pathlib import Path
from unittest import mock

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))

from content import tables
from content.checker.naming import capitalised, determined, is_proper, names_in
from content.errors import BuildFailed
from content.package import Package
from content.source import Mapping, load_yaml
from content.stages import run_stages


class Everything:
    """Stands in for the slow stages: every picture, rig, movement and bone exists, unless it is called 'absent'."""

    def __contains__(self, name):
        return "absent" not in name

    def __iter__(self):
        return iter(())

    def __getitem__(self, path):
        return {"movements": [] if "stiff" in path else self, "bones": self}


class PackageWithFixture(Package):
    """The shipped sources and those of one more folder."""

    def __init__(self, fixture):
        super().__init__(ROOT / "content", runner=None)
        self._fixture = fixture

    def find(self, pattern):
        return super().find(pattern) + sorted(self._fixture.glob(pattern))


def problems(files=None, change=lambda facts: None):
    with tempfile.TemporaryDirectory() as folder, mock.patch.object(tables, "load_yaml", _load_once):
        for name, text in (files or {}).items():
            (Path(folder) / name).parent.mkdir(parents=True, exist_ok=True)
            (Path(folder) / name).write_text(text)
        package = PackageWithFixture(Path(folder))
        package.facts |= {"pictures": Everything(), "rigs": Everything(), "captions": []}
        try:
            run_stages(package, ("tables", "texts"))
            package.facts["tables"]["sounds"] += [Mapping(name=name) for name in _load_once(package.sources / "sound/effects.yaml")]
            change(package.facts)
            run_stages(package, ("checker",))
        except BuildFailed as failure:
            return failure.errors
        return []


_load_once = functools.cache(load_yaml)

UNIT = "id: 24000, name: Test, curve: monster, type: beast, born_property: 2"
SKILL = "id: 900, name: Test, target_slot: [0]"
LEVEL = "id: 4000, name: Test, unlock_lv: 1, dungeonid: 0"
ANSWER = "{say: Pay, cost: '[money](1)'}"


def hand_laid(*floors, goal="clear"):
    return f"{LEVEL}, mode: fixed, goal: {goal}, floors: {[floor.split() for floor in floors]}"


# (table, the row, what the error must say)
BROKEN_ROWS = (
    ("units", f"{UNIT}, skill: [999]", "999 is not in the skills table"),
    ("units", f"{UNIT}, traits: [999]", "999 is not in the traits table"),
    ("units", f"{UNIT}, head_icon: absent.png", "no picture 'absent.png'"),
    ("units", f"{UNIT}, anim_right: anim/absent", "no rig 'anim/absent'"),
    ("units", f"{UNIT}, anim_right: anim/stiff", "has no movement 'breath'"),
    ("units", f"{UNIT}, stnad: 1", "did you mean 'stand'"),
    ("units", f"{UNIT}, skill: 1:2", "found the number 62"),
    ("units", "id: 24000, name: Test, type: fungus, quality: 0", "no text MonsterCharactor_fungus"),
    ("items", "id: 10000", "id 10000 is already used"),
    ("skills", f"{SKILL}, soundpath: absent", "absent is not in the sounds table"),
    ("skills", f"{SKILL}, target_effect: 'posion(1)[2]'", "did you mean 'poison'"),
    ("skills", f"{SKILL}, target_effect: stun", "needs its rounds"),
    ("skills", f"{SKILL}, self_effect: summon(20000)", "no fifth place"),
    ("skills", "id: 900, name: Test, target_slot: '~0:1', prefer: back", "cut this skill's targets down to one"),
    ("questions", f"id: 900, answers: [{ANSWER}, {ANSWER}, {ANSWER}]", "empty pockets"),
    ("tutorials", "id: 900, nextId: 900", "never ends"),
    ("tasks", "id: 299, type: 1, level: [1], condition: {22100: 1}", "22100 is never met there"),
    ("tasks", "id: 299, type: 1, level: [1], condition: {20000: 3}, mission: Destroy three oozes.", "call 20000 'Vat Ooze'"),
    ("levels", hand_laid("<|main_door| |group(999)|>"), "999 is not in the units table"),
    ("levels", hand_laid("<|main_door| |group(20000)|>") + ", prize: item(999)", "999 is not in the items table"),
    ("levels", hand_laid("<|| |group(20000)|>"), "exactly one main_door"),
    ("levels", hand_laid("<|main_door| |group(20000)|"), "needs its '>'"),
    ("levels", hand_laid("<|main_door|barrier |group(20000)|>"), "group in room 2 of floor 0 cannot be reached"),
    ("levels", hand_laid("<|main_door|control_door(1) controller(1)|group(20000)|>"), "cannot be reached"),
    ("levels", hand_laid("<|main_door| |up_door|>", "<|down_door| |group(20000)|>"), "leads nowhere"),
    ("levels", hand_laid("<|main_door| |group(20000)|>", goal="boss"), "no boss to kill"),
    ("levels", f"{LEVEL}, mode: random, goal: exit, size: [4, 2]", "only the jail and the tower"),
    ("levels", "id: 4000, name: Test, unlock_lv: 1, dungeonid: 5, mode: random, goal: boss, size: [4, 2]", "no boss"),
)

# (sheet, the line, what the error must say)
BROKEN_TEXTS = (
    ("extend", "test = %s has %d // %d属于%s", "takes (%s %d) in en but (%d %s) in cn"),
    ("textconfig", "test = WELCOME // 欢迎", "contains 'LC' in en"),
    ("textconfig", "msgInfo_moneyNotEnough = Again // 重复", "already written"),
    ("textconfig", "no equals sign", "expected '[section]' or 'key = text'"),
    ("loading", "TIP_999 = Gap // 缺口", "without a gap"),
)

# (language, English // Chinese, the translation, what the error must say, or None where the pack is sound)
MISPUNCTUATED = (
    ("fr", "Where: %s // 地点：%s", "Où: %s", "a colon without a no-break space"),
    ("fr", "Damage: %d // 伤害：%d", "Dégâts : %d", "a colon without a no-break space"),
    ("fr", "Damage: %d // 伤害：%d", "Dégâts\u00a0: %d", None),
    ("fr", "Gold :[%d](2): x%d // 金币:[%d](2):×%d", "Or :[%d](2): x%d", None),  # a toast's parting colons never show
    ("fr", "Sure? // 确定？", "Vraiment ?", "a ; ! or ? without a narrow no-break space"),
    ("fr", "Heals %d%% // 治疗%d%%", "Soigne %d%%", "a percent sign without a narrow"),
    ("fr", "Heals 10% // 治疗10%", "Soigne 10 %", "a percent sign without a narrow"),
    ("fr", "Heals 10%, then %d%% // 治疗10%，然后%d%%", "Soigne 10\u202f%, puis %d\u202f%%", None),
    ("fr", "Stun %d rd // 眩晕%d回合", "Étourdit %d rd", "'rd' for rounds"),
    ("es", "Stun %d rd // 眩晕%d回合", "Aturde %d\u00a0rd", "'rd' for rounds"),
    ("pt", "%d rd: dodge // %d回合内闪避", "%d rd: esquiva", "'rd' for rounds"),
    ("de", "%d rd: dodge // %d回合内闪避", "%d Runde(n): Ausweichen", "a plural left open"),
    ("fr", "Stun %d rd // 眩晕%d回合", "Étourdit %d\u00a0tour(s)", "a plural left open"),
    ("es", "Stun %d rd // 眩晕%d回合", "Aturde %d ronda(s)", "a plural left open"),
    ("es", "Bird // 鸟", "Pájaro (S)", None),
    ("jp", "Where: %s, %s // 地点：%s、%s", "場所: 冷蔵室, %s", "an ASCII comma or colon among kana"),
    ("jp", "Sure? // 确定？", "よろしいですか?", "ASCII ! ? ( ) among kana"),
    ("de", "Gained :[%s](%d) // 获得:[%s](%d)", "Erhalten :[%s](%d)", "a past participle before the coloured item"),
    ("de", "Found :[%s](2) // 找到:[%s](2)", "Gefunden :[%s](2)", "a past participle before the coloured item"),
    ("de", "Gained :[%s](%d) // 获得:[%s](%d)", "[%s](%d): erhalten", None),
    ("de", "Gold :[%d](3) // 金币:[%d](3)", "Gold :[%d](3)", None),
    ("ru", "Gained :[%s](%d) // 获得:[%s](%d)", "Получено :[%s](%d)", "a word straight before the coloured name"),
    ("pt", "Found :[%s](2) // 找到:[%s](2)", "Encontrado :[%s](2)", "a word straight before the coloured name"),
    ("ru", "Gained :[%s](%d) // 获得:[%s](%d)", "Получено: :[%s](%d)", None),  # its first colon shows
    ("fr", "Gained :[%s](%d): x%d // 获得:[%s](%d):×%d", "Obtenu : :[%s](%d): x%d", "a colon without a no-break"),
    ("fr", "Gained :[%s](%d): x%d // 获得:[%s](%d):×%d", "Obtenu\u00a0: :[%s](%d): x%d", None),
    ("ru", "Gold :[%d](3) // 金币:[%d](3)", "Золото :[%d](3)", None),  # a count agrees with nothing
    ("ru", "Crush Lv%d // 粉碎%d", "Сокрушение Lv%d", "the English 'Lv'"),
    ("kr", "Lv %d // %d级", "Lv.%d", None),
    ("jp", "Lv %d // %d级", "Lv.%d", None),
    ("kr", "Three left // 剩三个", "세 개 남음", "a number word parted from its counter"),
    ("kr", "Three left // 剩三个", "세\u00a0개 남음", None),
)

# (English // Chinese, what the error on the Chinese must say, or None where it is sound); the traditional text is
# converted from the simplified one, so it is held to the same.
MISSET_CHINESE = (
    ("Gained :[%s](%d) // 获得 :[%s](%d)", "a blank between a Han character and a figure, a placeholder or a coloured"),
    ("Heals %d // 恢复 %d 点生命", "a blank between a Han character and a figure"),
    ("Heals 10% of it // 恢复10% 的生命", "a blank between a Han character and a figure"),
    ("Gained :[%s](%d): x%d // 获得:[%s](%d):×%d", None),
    ("Lasts %d rd // 持续%d %s", "a blank between a count and the noun"),
    ("Wedge it (+60%) // 卡住（+60%）", "full-width brackets around a figure alone"),
    ("Wedge it (+60%) // 卡住(+60%)", None),
    ("%s (%s) // %s（%s）", None),
    ("Needs %s x %d // 需要%s x %d", "the letter x for a count"),
    ("Lv.%d // Lv.%d级", "the English 'Lv'"),
    ("Call you? // 如何称呼您？", "'您' where the game says '你'"),
    ("Sells for %d // 卖价：%d", "calls 收购价"),
    ("Lesson 1: Walking // 第一课：行走", "in words, where the game writes 第%d"),
    ("Floor nine's skin // 第九层皮", None),
)

# (language, a text that sends the player after a monster, the monster's name, whether the text calls it so)
MONSTER_NAMES = (
    ("en", "Destroy three vat oozes.", "Vat Ooze", True),
    ("en", "Destroy five stitched men.", "Stitched Man", True),
    ("en", "Destroy six scarabs.", "Tomb Scarab", False),
    ("en", "Walk into the |[stitched man](255_211_90)|.", "Loose Stitches", False),
    ("de", "Töte den |[Genähten Späher](255_211_90)| vorn.", "Genähter Späher", True),
    ("de", "Töte zehn Glockenturm-Fledermäuse.", "Glockenturm-Fledermaus", True),
    ("de", "Töte den |[Späher](255_211_90)| vorn.", "Genähter Späher", False),
    ("es", "Derrota al Primer Rey.", "El Primer Rey", True),
    ("es", "Mata al |[vigía](255_211_90)|.", "Vigía cosido", False),
    ("fr", "Marchez jusqu'au |[porteur cousu](255_211_90)|.", "Vigie cousue", False),
    ("fr", "Battez le |[garde d'os](255_211_90)|.", "Vieux os", False),
    ("ru", "Уничтожьте три слизи из чана.", "Слизь из чана", True),
    ("ru", "Уничтожьте три чановые слизи.", "Слизь из чана", False),
    ("jp", "[古い骨](255_211_90)|を倒そう。", "古い骨", True),
    ("jp", "[骸骨衛兵](255_211_90)|を倒そう。", "古い骨", False),
    ("kr", "지옥에서 늙은 닻 처치.", "낡은 닻", False),
)

# Whether a text that names a monster sets an article or a number before the name where its language wants one.
ARTICLED_NAMES = (
    ("fr", "Battez |[Vieux os](255_211_90)|.", "Vieux os", False),
    ("fr", "Battez les |[Vieux os](255_211_90)|.", "Vieux os", True),
    ("fr", "Approchez-vous des |[Points lâches](255_211_90)|.", "Points lâches", True),
    ("fr", "Battez l'Avaleur.", "Avaleur", True),
    ("fr", "Détruisez dix gardes d'os.", "Garde d'os", True),
    ("fr", "Vieux os attend. Battez-le.", "Vieux os", True),
    ("es", "Derrota a |[Huesos viejos](255_211_90)|.", "Huesos viejos", False),
    ("es", "Derrota al Primer Rey.", "El Primer Rey", True),
    ("es", "Mata a la Dama Pálida.", "Dama Pálida", True),
    ("pt", "Derrote |[Ossos velhos](255_211_90)|.", "Ossos velhos", False),
    ("pt", "Mate a Dama Pálida.", "Dama Pálida", True),
    ("pt", "Destrua 3 gosmas de tina.", "Gosma de tina", True),
    ("de", "Besiege Doktor Maugrim.", "Doktor Maugrim", True),
    ("en", "Defeat Old Bones.", "Old Bones", True),
)


class CheckerTest(unittest.TestCase):
    def assert_reported(self, errors, name, line, message):
        found = [(Path(error.file).name, error.line) for error in errors if message in error.message]
        self.assertIn((name, line), found, "\n".join(map(str, errors)))

    def test_sound_content_passes(self):
        # The group is behind a gate whose lever is up a stair that only the portal leads to.
        winding = hand_laid(
            "<|main_door|portal(1) control_door(1)|group(20000)|barrier portal(1)|up_door|>",
            "<|controller(1)| || |down_door|>",
        )
        self.assertEqual([str(error) for error in problems({"tables/levels/extra.yaml": f"- {{{winding}}}"})], [])

    def test_broken_rows(self):
        for table, row, message in BROKEN_ROWS:
            with self.subTest(row):
                errors = problems({f"tables/{table}/zz_broken.yaml": f"# A fixture\n- {{{row}}}\n"})
                self.assert_reported(errors, "zz_broken.yaml", 2, message)

    def test_broken_texts(self):
        for sheet, line, message in BROKEN_TEXTS:
            with self.subTest(line):
                errors = problems({f"text/{sheet}/zz_broken.txt": f"# A fixture\n{line}\n"})
                self.assert_reported(errors, "zz_broken.txt", 2, message)

    def test_caption_without_a_text(self):
        widget = Mapping()
        widget.file, widget.line = "Test.yaml", 7
        errors = problems(change=lambda facts: facts["captions"].append(("Test", "LC_title", widget, None)))
        self.assert_reported(errors, "Test.yaml", 7, "no text tesselUIText_Test_LC_title")

    def test_a_translated_pack(self):
        # A caption of the layout "Box" is two lines high: more lines than its English are welcome there.
        widget = Mapping()
        widget.file, widget.line = "Box.yaml", 3

        def boxed(facts):
            facts["captions"].append(("Box", "LC_t", widget, (200, 50, 20)))
            # The fixture's keys are new to every pack; only the German one is under test here.
            facts["checked_languages"] = {"de"}

        errors = problems({
            "text/textconfig/zz_pack.txt": "[zz]\n"
            "whole = Whole // 完整\n"
            "health = HP %d // 生命%d\n"
            "wall = Stone wall // 石墙\n"
            "price = 60\n"
            "line = One line // 一行\n"
            "count = %d left // 剩%d\n"
            "[tesselUIText_Box]\n"
            "LC_t = One // 一\n",
            "text/textconfig/zz_pack.de.txt": "[zz]\n"
            "health = HP %d\n"
            "wall = Stone wall\n"
            "line = Eine$Zeile\n"
            "count = Noch %s\n"
            "[tesselUIText_Box]\n"
            "LC_t = Eins$zwei$drei\n",
        }, boxed)
        expected = {
            ("zz_pack.txt", 2, "zz_whole has no de text (a key of text/textconfig/)"),
            ("zz_pack.de.txt", 3, "zz_wall is left in English in de"),
            ("zz_pack.de.txt", 4, "zz_line has 2 lines in de, but 1 in English, which its box was made for"),
            ("zz_pack.de.txt", 5, "zz_count takes (%d) in en but (%s) in de"),
            ("zz_pack.de.txt", 7, "tesselUIText_Box_LC_t has 3 lines in de, but its box holds 2"),
        }
        found = {(Path(error.file).name, error.line, error.message) for error in errors if "zz_pack" in error.file}
        self.assertEqual(found, expected)

        errors = problems({"text/textconfig/zz_pack.txt": "[zz]\nlevel = Lv // 等级\n",
                           "text/textconfig/zz_pack.de.txt": "[zz]\nlevel = Stufe\nlevel = Lv\n"})
        self.assert_reported(errors, "zz_pack.de.txt", 3, "'zz_level' is already translated on line 2")

    def test_typography_of_each_pack(self):
        for language, english, translated, message in MISPUNCTUATED:
            with self.subTest(translated):
                errors = problems({
                    "text/textconfig/zz_typo.txt": f"[zz]\ntext = {english}\n",
                    f"text/textconfig/zz_typo.{language}.txt": f"[zz]\ntext = {translated}\n",
                }, lambda facts, language=language: facts.update(checked_languages={language}))
                found = [error.message for error in errors if "zz_typo" in error.file]
                if message:
                    self.assertTrue(any(message in each for each in found), found)
                else:
                    self.assertEqual(found, [])

    def test_typography_and_wording_of_chinese(self):
        for text, message in MISSET_CHINESE:
            with self.subTest(text):
                errors = problems({"text/textconfig/zz_typo.txt": f"[zz]\ntext = {text}\n"})
                found = {language[1] for error in errors if "zz_typo" in error.file
                         if (language := re.search(r" in (cn|zh)\b", error.message))
                         and (not message or message in error.message)}
                self.assertEqual(found, {"cn", "zh"} if message else set(), [str(error) for error in errors])

    def test_traditional_chinese_reads_no_simplified_character(self):
        def simplified(facts):
            facts["words"].sheets["textconfig"]["msgInfo_moneyNotEnough"].by_language["zh"] = "付不起钱。"
            logo = Mapping()
            logo.file, logo.line = "title.svg", 4
            facts["borrowed_by_traditional"] = [(logo, ["LC_EXTEND_logo"])]
            facts["words"].sheets["item"]["describe_108"].by_language["zh"] = "指標是豎著的。"

        errors = problems(change=simplified)
        self.assert_reported(errors, "common.txt", 5, "msgInfo_moneyNotEnough has the simplified '钱' in zh")
        self.assert_reported(errors, "title.svg", 4, "whose LC_EXTEND_logo has the simplified '兰'")
        self.assert_reported(errors, "quests.yaml", 44, "describe_108 has the computing word '指標' in zh")
        self.assertFalse([error for error in errors if "familiar_cn" in error.message])

    def test_a_counted_noun_has_each_form_of_its_language(self):
        forms = {"ru": "раунд|раундов", "fr": "tour", "de": "Runde|Runden|Runden", "es": "ronda|", "jp": "ターン|ターン"}

        def reworded(facts):
            rounds = facts["words"].sheets["textconfig"]["skillPrefix_rounds"]
            rounds.by_language |= forms | {"pt": "rodada|rodadas", "kr": "턴"}

        found = {error.message for error in problems(change=reworded) if "skillPrefix_rounds" in error.message}
        self.assertEqual(found, {
            "skillPrefix_rounds has 2 forms in ru, but the language has 3",
            "skillPrefix_rounds has 1 forms in fr, but the language has 2",
            "skillPrefix_rounds has 3 forms in de, but the language has 2",
            "skillPrefix_rounds has an empty form in es",
            "skillPrefix_rounds has 2 forms in jp, but the language has 1",
        })

    def test_a_monster_is_sent_for_by_the_name_on_its_card(self):
        for language, text, name, named in MONSTER_NAMES:
            with self.subTest(text):
                self.assertEqual(names_in(text, name, language), named)

        def renamed(facts):
            goal = facts["words"].sheets["textconfig"]["mapInfo_lesson_condition_4"]
            goal.by_language["fr"] = "Marchez jusqu'au |[porteur cousu](255_211_90)| et battez-le."

        errors = problems(change=renamed)
        self.assert_reported(errors, "hints.fr.txt", 23, "does not call 20151 'Points lâches'")

    def test_a_monster_that_english_names_as_a_person_keeps_its_capital(self):
        cases = [
            (is_proper("Walk into |[Loose Stitches](255_211_90)| and defeat it.", "Loose Stitches"), True),
            (is_proper("Defeat the |[Spiteful Jarling](255_211_90)|.", "Spiteful Jarling"), False),
            (is_proper("Loose Stitches waits.", "Loose Stitches"), False),
            (capitalised("Найдите |[расползшийся шов](255_211_90)|.", "Расползшийся шов", "ru"), False),
            (capitalised("Победите |[Старые кости](255_211_90)|.", "Старые кости", "ru"), True),
            (capitalised("Победите доктора Моргрима.", "Доктор Моргрим", "ru"), True),
        ]
        for found, wanted in cases:
            self.assertEqual(found, wanted)

        def lowered(facts):
            goal = facts["words"].sheets["textconfig"]["mapInfo_lesson_condition_7"]
            goal.by_language["idn"] = "Kalahkan |[tulang tua](255_211_90)|."

        errors = problems(change=lowered)
        self.assert_reported(errors, "hints.idn.txt", 23, "writes the name 'Tulang Tua' (20450) in lower case in idn")

    def test_a_written_figure_of_four_digits_carries_the_thousands_mark_where_its_readers_want_it(self):
        def bared(facts):
            sheets = facts["words"].sheets
            sheets["item"]["describe_12011"].by_language["ru"] = "Даёт герою 1000 опыта."
            sheets["item"]["describe_12011"].by_language["idn"] = "Memberi satu pahlawan 1.000 pengalaman."
            sheets["product"]["productPrice_1"].by_language["idn"] = "1200"

        found = {error.message for error in problems(change=bared) if "thousands mark" in error.message}
        self.assertEqual(found, {"describe_12011 has a figure without the thousands mark in ru: '1000'"})

    def test_a_monster_named_as_a_noun_gets_its_article(self):
        for language, text, name, articled in ARTICLED_NAMES:
            with self.subTest(text):
                self.assertEqual(determined(text, name, language), articled)

        def bared(facts):
            goal = facts["words"].sheets["textconfig"]["mapInfo_lesson_condition_7"]
            goal.by_language["es"] = "Derrota a |[Huesos viejos](255_211_90)|."

        def glued(facts):
            facts["words"].sheets["textconfig"]["msgInfo_needkey"].by_language["fr"] = "La porte exige %s ×%d."
            left = facts["words"].sheets["textconfig"]["msgInfo_gamble_left_info"]
            left.by_language["es"] = "Piezas %s restantes: %d"

        errors = problems(change=bared) + problems(change=glued)
        self.assert_reported(errors, "hints.es.txt", 23, "sets 'Huesos viejos' (20450) without an article in es")
        self.assert_reported(errors, "entry.fr.txt", 54, "msgInfo_needkey sets a name inside a sentence in fr")
        self.assert_reported(errors, "buildings.es.txt", 12, "gamble_left_info sets a name inside a sentence in es")

    def test_a_trait_banner_has_one_blank_before_a_dash(self):
        def doubled(facts):
            facts["words"].sheets["textconfig"]["castleUI_traitEffect"].by_language["de"] = "%s  %s"

        errors = problems(change=doubled)
        self.assert_reported(errors, "punctuation.de.txt", 5, "two blanks before the dash of info_102 in de")

    def test_row_that_the_game_asks_for(self):
        errors = problems(change=lambda facts: facts["tables"]["buffs"].pop())
        self.assert_reported(errors, "buffs.yaml", 0, "the game needs row 53 of the buffs table")


if __name__ == "__main__":
    unittest.main()
