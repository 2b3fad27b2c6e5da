"""Whatever a row names must exist, and so must the captions of a layout; its pictures are checked as it is compiled."""

import re

from .catalogue import is_set, numbers

BODY_MOVEMENTS = ("breath", "move", "attack", "defend")
_PICTURE_COLUMNS = {
    "units": ["head_icon"], "skills": ["btnIcon"], "buffs": ["bufficon"], "blessings": ["texture"],
    "items": ["texture_file"], "equipment": ["texture_file"], "products": ["displayIcon", "bg"],
    "tutorials": ["file"], "labels": ["suffix_icon"],
}
# By the hundreds of a device's id: the movements that the game plays on it. A heap (7) is two pictures instead.
_DEVICE_MOVEMENTS = {2: ["zt2", "zt3"], 3: ["zt2", "zt3"], 4: ["zt3"], 5: ["zt3"], 6: ["zt2", "zt3"]}
_PORTALS = (801, 802)
_FROM_MONSTER = 4


def check(catalogue):
    for table, columns in _PICTURE_COLUMNS.items():
        for row in catalogue.rows[table]:
            for column in columns:
                yield from catalogue.missing_picture(row, row.get(column))
    for table, check_row in _ROW_CHECKS.items():
        for row in catalogue.rows[table]:
            yield from check_row(catalogue, row)
    yield from _captions(catalogue)


def _unit(catalogue, unit):
    yield from catalogue.missing_rig(unit, unit.get("anim_right"), BODY_MOVEMENTS, bones=["breast"])
    yield from catalogue.missing(unit, "skills", *numbers(unit.get("skill")))
    yield from catalogue.missing(unit, "traits", *filter(None, (unit.get(f"chara_{index}") for index in range(3))))
    if f"MonsterCharactor_{unit.get('type')}" not in catalogue.facts["words"].sheets["textconfig"]:
        yield unit.error(f"there is no text MonsterCharactor_{unit.get('type')} for this unit's type")


def _skill(catalogue, skill):
    yield from catalogue.missing_effect(skill, skill.get("anim_file"))
    if is_set(skill.get("soundpath")):
        yield from catalogue.missing(skill, "sounds", skill["soundpath"])


def _buff(catalogue, buff):
    yield from catalogue.missing_effect(buff, buff.get("anim"))
    if not any(label.get("InsteadIcon") == buff.get("fontTexture") for label in catalogue.rows["labels"]):
        yield buff.error(f"no row of the labels table stands for '{buff.get('fontTexture')}'")


def _device(catalogue, device):
    if device.get("texture", "").endswith(".png"):
        yield from catalogue.missing_picture(device, device["texture"])
        yield from catalogue.missing_picture(device, device.get("open_texture"))
    else:
        movements = ["zt1"] if device["id"] in _PORTALS else _DEVICE_MOVEMENTS.get(device["id"] // 100, ["zt2", "zt3"])
        yield from catalogue.missing_rig(device, device.get("texture"), movements)
    for column, table in (("drops_rate_id", "drops"), ("dialog", "questions")):
        if device.get(column):
            yield from catalogue.missing(device, table, device[column])


def _equipment(catalogue, piece):
    if piece.get("suit_id"):
        yield from catalogue.missing(piece, "suits", piece["suit_id"])
    if piece.get("drop_type") == _FROM_MONSTER:
        yield from catalogue.missing(piece, "units", piece["dropper_id"])


def _suit(catalogue, suit):
    slots = {piece["category"] for piece in catalogue.rows["equipment"] if piece.get("suit_id") == suit["suitid"]}
    if len(slots) != suit.get("total"):
        yield suit.error(f"the suit counts {suit.get('total')} pieces, but its equipment fills {len(slots)} slots")


def _question(catalogue, question):
    costs = [question.get(f"condition_{number}") for number in (1, 2, 3)]
    for cost in costs:
        if is_set(cost) and not cost.startswith("["):
            yield from catalogue.missing(question, "items", *numbers(cost)[::2])
    if all(is_set(cost) and cost != "[close]" for cost in costs):
        yield question.error("a party with empty pockets could give no answer")


def _level(catalogue, level):
    texts = filter(is_set, (level.get("rewards"), level.get("first_reward")))
    for entry in (entry for text in texts for entry in text.split(":")):
        if not (match := re.fullmatch(r"(money|item|weapon)\((\d+)(_\d+)?\)", entry)):
            yield level.error(f"'{entry}' is not a reward")
        elif table := {"item": "items", "weapon": "equipment"}.get(match[1]):
            yield from catalogue.missing(level, table, int(match[2]))


def _tower_floor(catalogue, floor):
    yield from catalogue.missing(floor, "units", *numbers(floor.get("group2")))
    yield from catalogue.missing(floor, "devices", *numbers(floor.get("chest")))


def _tutorial(catalogue, step):
    seen = set()
    current = step
    while current and current.get("nextId", 0) > 0:
        if current["id"] in seen:
            yield step.error("this chain of steps never ends")
            return
        seen.add(current["id"])
        yield from catalogue.missing(current, "tutorials", current["nextId"])
        current = catalogue.by_id["tutorials"].get(current["nextId"])


_ROW_CHECKS = {
    "units": _unit, "skills": _skill, "buffs": _buff, "devices": _device, "equipment": _equipment, "suits": _suit,
    "questions": _question, "levels": _level, "tower": _tower_floor, "tutorials": _tutorial,
}


def _captions(catalogue):
    texts = catalogue.facts["words"].sheets["textconfig"]
    for layout, widget, source, _ in catalogue.facts["captions"]:
        if (key := f"tesselUIText_{layout}_{widget}") not in texts:
            yield source.error(f"there is no text {key}")
