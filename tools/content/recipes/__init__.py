"""Turns the short recipes of the long, regular tables into plain rows. docs/content.md describes each recipe."""

from ..source import load_yaml
from . import equipment, levels, names, products, questions, skills, units

CURVES = "curves"


def expand(package, sources):
    """`sources` is {table: [row]}; so is the result, with nothing but the tables' own columns left."""
    if not any(package.find(f"tables/{CURVES}.yaml")):
        return sources
    curves = load_yaml(package.sources / "tables" / f"{CURVES}.yaml")

    def each(table, recipe, *context):
        rows = []
        for row in sources[table]:
            with package.collecting_errors():
                rows += recipe(row, *context)
        return rows

    tables = dict(sources)
    tables["units"] = each("units", units.expand, curves.require("units"))
    tables["skills"] = each("skills", skills.expand)
    tables["equipment"] = each("equipment", equipment.expand, curves.require("equipment"))
    tables["questions"] = each("questions", questions.expand)
    tables["levels"] = each("levels", levels.expand, curves.require("levels"), tables["units"])
    tables["unlocks"] = levels.unlock_plan(sources["unlocks"], tables["levels"])
    tables["hero_names"] = _numbered(each("hero_names", names.expand))
    tables["products"] = _numbered(each("products", products.expand, tables["equipment"]))
    return tables


def _numbered(rows):
    for number, row in enumerate(rows):
        row["id"] = number
    return rows
