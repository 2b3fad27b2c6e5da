"""The store needs a record for every piece that can be its treasure."""

from .common import derive

TREASURE_QUALITY = 5


def expand(row, equipment):
    if row.get("productType") != "equipment":
        return [row]
    return [
        derive(row, {"desc": piece["name"], "productReward": piece["id"], "displayIcon": piece["texture_file"]})
        for piece in equipment
        if piece["quality"] == TREASURE_QUALITY
    ]
