"""A unit is a curve, times its rank, times its own build."""

from .common import changed, choose, derive

STATS = ("hp", "ap", "acc", "speed", "dodge", "critical", "prot", "death_res", "cri_res")
HARDENED_OFFSET = 10
_RECIPE = ("curve", "rank", "build", "hardened", "traits")


def expand(row, curves):
    if "curve" not in row:
        return [row]
    if row["curve"] == "hero":
        return [_unit(changed(row, id=row["id"] + grade["quality"]), curves, grade) for grade in curves["hero_grades"]]
    rows = [_unit(row, curves, choose(row, row.get("rank", "common"), curves["ranks"], "rank"))]
    if changes := row.get("hardened"):
        variant = derive(changes, row | {"id": row["id"] + HARDENED_OFFSET})
        rows.append(_unit(variant, curves, curves["ranks"]["hardened"]))
    return rows


def _unit(row, curves, rank):
    curve = choose(row, row["curve"], curves["curves"], "curve") | rank.get("curve", {})
    build = row.get("build", {})
    if build:
        build.allow_only(STATS)

    columns = {"quality": rank["quality"], "size": rank.get("size", 1), "scale": rank.get("scale", 1)}
    for stat, (base, growth) in curve.items():
        factor = rank.get(stat, 1) * build.get(stat, 1)
        columns |= {stat: base * factor, f"g_{stat}": growth * factor}
    columns |= {f"chara_{index}": trait for index, trait in enumerate(row.get("traits", []))}
    return derive(row, columns, without=_RECIPE)
