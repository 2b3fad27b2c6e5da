"""Every level must be one that a party can finish by its goal."""

from ..errors import SourceError
from ..recipes.levels import GOALS, MODES
from ..source import suggestion
from .floorplan import PLACES_A_ROOM, Floorplan

HIDDEN_ROOM = 2001
BOSS = 3
SHARE_TO_EXPLORE = 0.85
_DEVICES = ("chest", "box", "pack", "statue", "trap", "dump")
_WAYS = ("up_door", "down_door", "portal")
_KEYWORDS = (
    *_DEVICES, *_WAYS, "group", "random", "item", "tutorial", "main_door", "barrier", "control_door", "controller",
    "hide_door_out", "<", ">", "slot", "rare_slot",
)
_SLOTS_BY_STAND = {0: {0, 1}, 1: {1, 2}, 2: {2, 3}, 3: {0, 1, 2}, 4: {1, 2, 3}, 5: {0, 1, 2, 3}}
_SLOTS_NEEDED = {MODES["tutorial"]: range(2, 9), MODES["endless"]: range(1, 10)}


def check(catalogue):
    for level in catalogue.by_id["levels"].values():
        try:
            plan = Floorplan(catalogue.floors(level))
        except SourceError as error:
            yield error
            continue
        yield from _references(catalogue, level, plan)
        yield from map(level.error, _flaws(catalogue, level, plan))


def _references(catalogue, level, plan):
    for thing in plan.things:
        if thing.keyword not in _KEYWORDS:
            yield level.error(f"a room cannot hold '{thing.keyword}'{suggestion(thing.keyword, _KEYWORDS)}")
        elif table := {"group": "units", "item": "items", **dict.fromkeys(_DEVICES, "devices")}.get(thing.keyword):
            yield from catalogue.missing(level, table, *thing.ids)


def _flaws(catalogue, level, plan):
    mode = level["refresh"]
    if level["groupid"] == HIDDEN_ROOM:
        return _marked(plan, range(1, 6))
    if mode in _SLOTS_NEEDED:
        return _marked(plan, _SLOTS_NEEDED[mode])
    if mode == MODES["fixed"]:
        return _hand_laid(catalogue, level, plan)
    return _generated(catalogue, level)


def _marked(plan, needed):
    marked = [number for slot in plan.all("slot") for number in slot.ids]
    return [f"the layout must mark slot({number})" for number in needed if number not in marked]


def _generated(catalogue, level):
    is_jail = level["refresh"] == MODES["jail"]
    if level.get("width", 0) not in ((6,) if is_jail else (4, 5, 6)) or level.get("height", 0) < 1:
        yield "the size must be [6, floors] for the jail and [4 to 6, floors] otherwise"
    if level["type"] == GOALS["exit"] and not is_jail:
        yield "only the jail and the tower have an exit to find"

    monsters = catalogue.random_monsters(level.get("dungeonid", 0))
    common = [unit for unit in monsters if unit["quality"] == 0 and unit.get("born_property") != 1]
    if len(set().union(*(_SLOTS_BY_STAND[unit.get("stand", 0)] for unit in common))) < 4:
        yield "the theme's common monsters cannot fill all four places of a group"
    has_boss = any(unit["quality"] == BOSS and unit["size"] == 1 for unit in monsters)
    if (is_jail or level["type"] == GOALS["boss"]) and not has_boss:
        yield "the theme has no boss"


def _hand_laid(catalogue, level, plan):
    if len(plan.all("main_door")) != 1:
        yield "the level needs exactly one main_door"
        return
    yield from _walls(plan)
    for way in plan.all(*_WAYS):
        if plan.partner(way) is None:
            yield f"the {way.keyword} {_where(way)} leads nowhere"

    reached = plan.reachable()
    for thing in plan.all("group", "random", "controller", *_DEVICES):
        if thing.place not in reached:
            yield f"the {thing.keyword} {_where(thing)} cannot be reached"
    yield from _goal(catalogue, level["type"], plan, reached)


def _walls(plan):
    for floor in sorted({floor for floor, _ in plan.places}):
        last = max(position for number, position in plan.places if number == floor)
        for wall, position in (("<", 0), (">", last)):
            if [thing.place for thing in plan.all(wall) if thing.place[0] == floor] != [(floor, position)]:
                yield f"floor {floor} needs its '{wall}' at that end, and nowhere else"


def _goal(catalogue, goal, plan, reached):
    units = [catalogue.by_id["units"].get(id, {}) for group in plan.all("group") for id in group.ids]
    if goal == GOALS["clear"] and not plan.all("group", "random"):
        yield "there is nothing to clear"
    if goal == GOALS["boss"] and not any(unit.get("quality") == BOSS for unit in units):
        yield "there is no boss to kill"
    if goal == GOALS["exit"]:
        yield "only the jail and the tower have an exit to find"
    if goal == GOALS["explore"] and _rooms_among(reached) < SHARE_TO_EXPLORE * _rooms_among(plan.places):
        yield "too few rooms can be reached to explore the level"


def _rooms_among(places):
    return len({(floor, position // PLACES_A_ROOM) for floor, position in places})


def _where(thing):
    floor, position = thing.place
    return f"in room {position // PLACES_A_ROOM + 1} of floor {floor}"
