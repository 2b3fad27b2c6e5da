"""The rows that the game asks for by a number or name of its own."""

from ..errors import SourceError

_CAREERS = range(10000, 10900, 100)
_GIFT_SETS = (
    21003, 22003, 23002, 24003, 25003, 26003, 21005, 22005, 23020, 24005, 25005, 26005,
    21006, 22007, 23044, 24021, 25031, 26007, 21008, 22032, 23040, 24024, 25032, 26024,
)
_SOUNDS = """
    CF_Footstep1 CF_Footstep2 Heart1 banshou battle_lose battle_win box button_transfer_scene buy checkquest
    chuanzhuangbei dead_sound deep_click eating effect_shibao gain_gold huanleijie jishirensheng_zhucheng key_drop
    launch_chest launch_device levelup_hero levelup_skill money_dropped mudi open_bag paolaji quest_item
    questcompleted shengjiangmen shop stone_drop teleport trap_bushoujia trap_dumogu trap_zhenci untrap water_drop
    xunlianchang yiyuan zhuangbeidiaoluo
"""
_LABELS = """
    font_normal font_strike font_stress_down font_heal text_critical_heal text_yizhi text_miss text_guard
    text_immunize text_move text_pass text_lueguo text_jinghua text_qusan text_cd text_upgrade
"""


def _span(first, last):
    return range(first, last + 1)


FIXED_IDS = {
    "units": [
        *(career + grade for career in _CAREERS for grade in range(4)),
        20050, 20150, 20151, 20152, 20250, 20251, 20450, 20800, 20900, 21000,
    ],
    "skills": [*_span(0, 16), 19, 203, 229, 231, 232, 233, 234, 236, 241, 243, 244, 245, 253, 258],
    "buffs": [*_span(0, 27), *_span(50, 53)],
    "traits": [*_span(101, 109), *_span(201, 211), *_span(300, 314), *_span(350, 363)],
    "blessings": _span(0, 15),
    "items": [
        *_span(50, 54), *_span(9999, 10001), *_span(10011, 10014), 10020, 11008, *_span(11200, 11204),
        *_span(12001, 12013), *_span(13001, 13004), *_span(13011, 13016), 80000,
    ],
    "equipment": [*_GIFT_SETS, 26023, *_span(27000, 27065)],
    "suits": _span(1, 20),
    "drops": _span(201, 205),
    "devices": [
        *_span(201, 205), 207, *_span(301, 306), *_span(311, 316), *_span(401, 403), *_span(501, 503),
        *_span(601, 603), *_span(701, 706), 801, 802, *_span(811, 813), *_span(821, 823),
    ],
    "questions": _span(7001, 7025),
    "levels": [*_span(0, 108), *(first + ward for first in (1001, 1101, 1201) for ward in range(4)), 2001, *_span(3001, 3003)],
    "tower": _span(0, 39),
    "tutorials": [*_span(1, 10), 101, 102, 103, *_span(107, 121)],
    "sounds": _SOUNDS.split(),
    "labels": _LABELS.split(),
}

# (table, column, values): some row must have each of the values in that column.
FIXED_VALUES = (
    ("hero_names", "heroid", _CAREERS),
    ("equipment", "quality", range(6)),
    ("products", "productID", "diamond_06 diamond_30 diamond_90 diamond_198 package_newbie package_Prophet".split()),
)


def check(catalogue):
    for table, ids in FIXED_IDS.items():
        for id in ids:
            if id not in catalogue.by_id[table]:
                yield _error(catalogue, table, f"the game needs row {id} of the {table} table")
    for table, column, values in FIXED_VALUES:
        present = {row.get(column) for row in catalogue.rows[table]}
        for value in values:
            if value not in present:
                yield _error(catalogue, table, f"the game needs a row of the {table} table whose {column} is {value}")


def _error(catalogue, table, message):
    rows = catalogue.rows[table]
    return SourceError(rows[0].file if rows else f"tables/{table}.yaml", 0, message)
