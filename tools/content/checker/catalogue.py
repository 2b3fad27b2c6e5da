"""Everything that the package holds, arranged for asking."""

import re

from ..schema import TABLES
from ..source import suggestion

RANDOM_MONSTER_IDS = range(19999, 25000)
EVERY_THEME = 4
TUTORIAL_THEME = 6
_NEVER_RANDOM = (20001, 20540, 21110)


def numbers(text):
    return [int(number) for number in re.findall(r"-?\d+", text or "")]


def is_set(text):
    return text not in (None, "", "null")


class Catalogue:
    def __init__(self, facts):
        self.facts = facts
        self.rows = facts["tables"]
        # Of a level's floors, the entrance stands for the level.
        self.by_id = {
            name: {row[TABLES[name].key]: row for row in rows if name != "levels" or row.get("is_entrace")}
            for name, rows in self.rows.items()
        }

    def missing(self, row, table, *ids):
        """An error on `row` for each of the ids that `table` lacks."""
        return [row.error(f"{id} is not in the {table} table") for id in ids if id not in self.by_id[table]]

    def missing_picture(self, row, name):
        if is_set(name) and name not in self.facts["pictures"]:
            yield row.error(f"there is no picture '{name}'{suggestion(name, self.facts['pictures'])}")

    def missing_rig(self, row, path, movements=(), bones=()):
        if not is_set(path):
            return
        if path not in self.facts["rigs"]:
            yield row.error(f"there is no rig '{path}'{suggestion(path, self.facts['rigs'])}")
            return
        rig = self.facts["rigs"][path]
        yield from (row.error(f"'{path}' has no movement '{name}'") for name in movements if name not in rig["movements"])
        yield from (row.error(f"'{path}' has no bone '{name}'") for name in bones if name not in rig["bones"])

    def missing_effect(self, row, path):
        """An effect plays the movement that is named like itself."""
        return self.missing_rig(row, path, movements=[(path or "").rpartition("/")[2]])

    def floors(self, level):
        return [row for row in self.rows["levels"] if row["groupid"] == level["groupid"]]

    def random_monsters(self, theme):
        """The units from which the game makes a theme's random groups."""
        return [
            unit
            for id, unit in self.by_id["units"].items()
            if id in RANDOM_MONSTER_IDS and id not in _NEVER_RANDOM and id % 100 not in range(50, 60)
            and unit.get("born_property") != 2 and unit.get("camp") != TUTORIAL_THEME
            and theme in (EVERY_THEME, unit.get("camp", 0))
        ]
