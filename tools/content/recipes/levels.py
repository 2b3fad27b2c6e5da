"""A level is written once, with all its floors; a story level is then repeated for each difficulty."""

import re

from ..source import Mapping
from .common import changed, choose, derive, fill
from .units import HARDENED_OFFSET

MODES = {"fixed": 0, "random": 1, "jail": 2, "tutorial": 3, "endless": 4}
GOALS = {"clear": 0, "boss": 1, "exit": 2, "explore": 3}
STORY_LEVELS = 36
LAST_DISCOVERY = 108
MAX_ROOMS = 6
_RECIPE = ("mode", "goal", "size", "floors", "story", "prize")


def expand(row, curves, units):
    if not row.get("story"):
        return _floor_rows(row, curves)
    unit_ids = {unit["id"] for unit in units}
    rows = []
    for step, difficulty in enumerate(curves["difficulties"]):
        number = row["id"] + step * STORY_LEVELS
        floors = [[_harden(room, difficulty["hardened"], unit_ids) for room in floor] for floor in row.get("floors", [])]
        # The game's loot tables end at the last discovery level, and a level reads the entry after its own.
        level = changed(row, id=number, unlock_lv=min(number, LAST_DISCOVERY - 1), floors=floors or [[]])
        rows += _floor_rows(changed(level, name=fill(row, difficulty["name"], row.require("name"))), curves)
    return rows


def _harden(room, count, unit_ids):
    """Replaces the first members of each group by their hardened kin."""

    def replace(group):
        members = [int(member) for member in group[1].split(":")]
        stronger = [index for index, member in enumerate(members) if member + HARDENED_OFFSET in unit_ids]
        for index in stronger[:count]:
            members[index] += HARDENED_OFFSET
        return f"group({':'.join(map(str, members))})"

    return re.sub(r"group\((\d+(?::\d+)*)\)", replace, room)


def _floor_rows(row, curves):
    shared = {
        "refresh": choose(row, row.require("mode"), MODES, "mode"),
        "type": choose(row, row.require("goal"), GOALS, "goal"),
    }
    if "size" in row:
        shared["width"], shared["height"] = row["size"]

    rows = []
    for number, rooms in enumerate(row.get("floors", [[]])):
        if len(rooms) > MAX_ROOMS:
            raise row.error(f"a floor has at most {MAX_ROOMS} rooms")
        columns = shared | {"floor": number} | {f"room{index}": room for index, room in enumerate(rooms, 1)}
        if number == 0:
            rows.append(derive(row, columns | {"is_entrace": 1} | _rewards(row, curves), without=_RECIPE))
        else:
            rows.append(derive(row, columns, without=(*_RECIPE, "name")))
    return rows


def _rewards(row, curves):
    """Gold on a curve and a random piece for every run; the first win adds the level's `prize`."""
    if "prize" not in row:
        return {}
    level = row.require("unlock_lv")
    gold = round(sum(factor * level**power for power, factor in enumerate(curves["gold"])), -1)
    token = [item for first_level, item in curves["gear_tokens"].items() if level >= first_level][-1]
    return {"rewards": f"money({gold:.0f}):item({token})", "first_reward": row["prize"]}


def unlock_plan(openings, levels):
    """A row for every discovery level: the story level that opens there, and what `openings` adds."""
    by_level = {row["id"]: row for row in openings}
    story = {row["id"]: row for row in levels if "name" in row and 1 <= row["id"] <= LAST_DISCOVERY}
    plan = []
    # The game's search for the next unlock looks one row beyond the last level.
    for level in range(1, LAST_DISCOVERY + 2):
        columns = {"id": level} | ({"unlock_level": story[level]["name"]} if level in story else {})
        plan.append(derive(by_level.pop(level, Mapping()), columns))
    return plan + list(by_level.values())
