"""A skill names its AI rules instead of numbering them."""

from .common import choose, derive

RULES = {
    "hp_below": 1,
    "hp_above": 2,
    "foes_well_placed": 3,
    "target_lacks_buff": 4,
    "target_holds_buff": 5,
    "allies_at_most": 6,
    "allies_at_least": 7,
    "foes_at_least": 8,
    "slot_at_most": 9,
    "knows_piercer": 10,
    "foe_at_home_in_slot": 11,
    "among_most_hurt": 12,
}
MAX_RULES = 3


def expand(row):
    rules = row.get("rules", {})
    if len(rules) > MAX_RULES:
        raise row.error(f"a skill has at most {MAX_RULES} rules")
    columns = {}
    for number, (rule, value) in enumerate(rules.items(), 1):
        columns |= {f"logic_{number}": choose(row, rule, RULES, "rule"), f"logic_value_{number}": float(value)}
    return [derive(row, columns, without=("rules",))]
