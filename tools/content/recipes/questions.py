"""A question lists its three answers, and names the map events that follow instead of numbering them."""

from .common import choose, derive

ANSWERS = 3
EVENTS = {
    "bless_luck": 1, "bless_attack": 2, "bless_resolve": 3, "bless_life": 4, "bless_defiance": 7,
    "bless_aim": 9, "bless_healing": 10, "bless_armour": 11, "bless_speed": 12,
    "cure_vice": 100, "lose_trait": 106,
    "maybe_worsen": 101, "worsen": 102, "maybe_improve": 103, "improve": 104, "change": 105, "corrupt": 111,
    "vice_10": 107, "vice_30": 108, "vice_50": 109, "virtue_30": 110,
    "heal_all_15": 200, "heal_all_30": 201, "heal_all_50": 202,
    "heal_one_15": 210, "heal_one_30": 211, "heal_one_50": 212,
    "spikes": 203, "hurt_all_15": 213, "hurt_all_25": 214, "hurt_one_40": 215,
    "bleed": 206, "poison": 207, "shield": 208, "revive": 209,
    "food_few": 300, "food_some": 301, "food_many": 302,
    "ember": 303, "materials_few": 304, "materials_some": 305,
    "loot_and_gear": 306, "loot": 307, "fine_gear": 308, "gear": 309, "triple_loot": 400, "search": 401,
    "gold_little": 310, "gold_much": 311, "water_little": 320, "water_some": 321, "water_much": 322,
    "monsters": 500, "hardened_monsters": 501, "wounded_monsters": 502, "dying_monsters": 503,
    "deserters": 504, "three_deserters": 505, "hardened_deserters": 506, "wounded_deserters": 507,
    "elite": 600, "giant": 601,
    "clover": 700, "heart_amulet": 701, "whetstone": 702,
}


def expand(row):
    answers = row.require("answers")
    if len(answers) != ANSWERS:
        raise row.error(f"a question has exactly {ANSWERS} answers")
    columns = {}
    for number, answer in enumerate(answers, 1):
        answer.allow_only(("say", "cost", "events", "then"))
        events = answer.get("events", [])
        counted = [f"({choose(answer, name, EVENTS, 'event')})[{events.count(name)}]" for name in dict.fromkeys(events)]
        columns |= {
            f"select_{number}": answer.require("say"),
            f"condition_{number}": answer.get("cost"),
            f"result_{number}": counted or None,
            f"result_desc_{number}": answer.get("then"),
        }
    return [derive(row, columns, without=("answers",))]
