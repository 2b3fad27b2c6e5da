"""A piece of equipment is its shape's properties times the worth of its quality."""

from .common import choose, derive

GROWTH_COLUMNS = {
    "AP": "g_ap", "ACC": "g_acc", "HP": "g_hp", "SPEED": "g_speed", "PROT": "g_protect",
    "DOD": "g_dodge", "CRI": "g_critical", "CRI_RES": "g_cri_res", "HEAL": "g_heal",
}
SOURCES = {"events": 1, "market": 2, "chest": 3, "monster": 4, "tower": 5}
ANCIENT_SUIT, ANCIENT_TINT = 19, 6


def expand(row, curves):
    shape = choose(row, row.require("shape"), curves["shapes"], "shape")
    tint = ANCIENT_TINT if row.get("suit_id") == ANCIENT_SUIT else row.require("quality")
    worth = choose(row, tint, dict(enumerate(curves["worth"])), "quality")

    columns = {
        "category": shape["slot"],
        "limited": shape.get("limited", 0),
        "texture_file": f"eq_{row['shape']}_{tint}.png",
    }
    for column, growth_column in GROWTH_COLUMNS.items():
        if column in shape:
            base, growth = shape[column]
            columns |= {column: base * worth, growth_column: growth * worth}
    for source, dropper in row.get("from", {}).items():
        columns |= {"drop_type": choose(row, source, SOURCES, "source"), "dropper_id": dropper}
    return [derive(row, columns, without=("shape", "from"))]
