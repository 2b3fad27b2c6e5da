"""A quest must be one that can be done where it says."""

from ..errors import SourceError
from ..recipes.levels import GOALS, MODES
from ..recipes.units import HARDENED_OFFSET
from .catalogue import numbers
from .floorplan import Floorplan
from .levels import BOSS

FIRST_BOUNTY = 301
BOUNTY_TIERS = range(6)
COLLECT = 0
EQUIPMENT_IDS = range(20001, 29999)


def check(catalogue):
    for task in catalogue.rows["tasks"]:
        targets = _ids(task.get("condition"))
        collects = task.get("type", COLLECT) == COLLECT
        for reward in _ids(task.get("rewards")):
            yield from catalogue.missing(task, "equipment" if reward in EQUIPMENT_IDS else "items", reward)
        yield from catalogue.missing(task, "items" if collects else "units", *targets)

        if task["quest_id"] >= FIRST_BOUNTY:
            met = numbers(task.get("group"))
            yield from catalogue.missing(task, "units", *met)
        else:
            level_ids = numbers(task.get("level"))
            yield from catalogue.missing(task, "levels", *level_ids)
            levels = filter(None, map(catalogue.by_id["levels"].get, level_ids))
            met = [unit for level in levels for unit in _met_in(catalogue, level)]
        if not collects:
            yield from (task.error(f"{target} is never met there") for target in targets if target not in met)

    tiers = {tier for task in catalogue.rows["tasks"] if task["quest_id"] >= FIRST_BOUNTY for tier in numbers(task["level"])}
    yield from (SourceError("tables/tasks", 0, f"there is no bounty of tier {tier}") for tier in BOUNTY_TIERS if tier not in tiers)


def _ids(text):
    """Of a list of ids with or without counts."""
    return [id for entry in (text or "").split(":") for id in numbers(entry)[:1]]


def _met_in(catalogue, level):
    """The units that a level places by itself, not counting hidden rooms and events."""
    mode = level["refresh"]
    if mode == MODES["endless"]:
        return [unit for floor in catalogue.rows["tower"] for unit in numbers(floor.get("group2"))]
    if mode == MODES["fixed"]:
        try:
            return [unit for group in Floorplan(catalogue.floors(level)).all("group") for unit in group.ids]
        except SourceError:
            return []  # The check of the levels reports it.

    monsters = catalogue.random_monsters(level.get("dungeonid", 0))
    common = [unit["id"] for unit in monsters if unit["quality"] == 0]
    if mode != MODES["jail"] and level["type"] != GOALS["boss"]:
        return common
    # A boss is drawn with one hardened follower.
    bosses = [unit["id"] for unit in monsters if unit["quality"] == BOSS and unit["size"] == 1]
    return common + bosses + [unit + HARDENED_OFFSET for unit in common]
