"""A hand-laid level as the things in it, and how far a party can get."""

import re
from collections import namedtuple

from ..recipes.levels import MAX_ROOMS
from .catalogue import is_set, numbers

PLACES_A_ROOM = 3
_ENTRY = re.compile(r"([\w<>]*)(?:\(([\d:]*)\))?(?:\[\d+\])?")

# A place is (floor, position), where the position counts thirds of a room from the left.
Thing = namedtuple("Thing", "keyword ids place")


class Floorplan:
    def __init__(self, floors):
        self.places, self.things = set(), []
        for floor in floors:
            for room in range(MAX_ROOMS):
                if is_set(text := floor.get(f"room{room + 1}")):
                    self._add_room(floor, room, text)

    def _add_room(self, floor, room, text):
        parts = text.split("|")
        if len(parts) > PLACES_A_ROOM:
            raise floor.error(f"'{text}' has more than {PLACES_A_ROOM} places")
        places = [(floor["floor"], room * PLACES_A_ROOM + third) for third in range(PLACES_A_ROOM)]
        self.places.update(places)
        for place, part in zip(places, parts):
            for entry in filter(is_set, part.split("#")):
                if not (match := _ENTRY.fullmatch(entry)):
                    raise floor.error(f"'{entry}' is not an entry of a room")
                self.things.append(Thing(match[1], numbers(match[2]), place))

    def all(self, *keywords):
        return [thing for thing in self.things if thing.keyword in keywords]

    def partner(self, thing):
        """Where stairs or a portal lead, or None if their other end is missing."""
        floor, position = thing.place
        if thing.keyword == "portal":
            ends = [other for other in self.all("portal") if other.ids == thing.ids and other != thing]
        else:
            keyword, step = ("down_door", 1) if thing.keyword == "up_door" else ("up_door", -1)
            ends = [other for other in self.all(keyword) if other.place == (floor + step, position)]
        return ends[0].place if len(ends) == 1 else None

    def reachable(self):
        """The places that can be walked to from the main door, pulling every lever on the way."""
        reached = {door.place for door in self.all("main_door")}
        while more := self._next_to(reached) - reached:
            reached |= more
        return reached

    def _next_to(self, reached):
        pulled = [lever.ids for lever in self.all("controller") if lever.place in reached]
        blocked = {thing.place for thing in self.all("barrier")}
        blocked |= {gate.place for gate in self.all("control_door") if gate.ids not in pulled}
        beside = {(floor, position + step) for floor, position in reached for step in (-1, 1)}
        through = {self.partner(way) for way in self.all("up_door", "down_door", "portal") if way.place in reached}
        return ((beside | through) & self.places) - blocked
