"""The store needs a record for every piece that can be its treasure, named as the piece is, so that the payment sheet
calls it what its card does."""

from .common import derive

TREASURE_QUALITY = 5


def expand(row, equipment):
    if row.get("productType") != "equipment":
        return [row]
    return [
        derive(row, {"name": piece["name"], "desc": piece["name"], "productReward": piece["id"],
                     "displayIcon": piece["texture_file"]})
        for piece in equipment
        if piece["quality"] == TREASURE_QUALITY
    ]
