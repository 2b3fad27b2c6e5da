"""A skill's targets and effects must be ones that the battle can carry out."""

import re

from ..recipes.skills import RULES
from ..source import suggestion
from .catalogue import is_set, numbers

_TIMED = """
    stun bleed poison control acc dam dod cri spe prot undead miss_counter counter_attack guard bloodthirsty
    resistent deadExplode dotheal shield target
""".split()
_INSTANT = """
    heal healpercent hotnow move automove disturb randommove reducehp healbleed healpoison clear dispel
    explodepoison selfExplode transform summon random_summon summon_all clear_cd
    poison_killer bleed_killer stuckblood_killer dead_killer back_killer
""".split()
EFFECTS = _TIMED + _INSTANT
PREFERENCES = "low_blood heal_death heal_poison heal_bleed heal_low_blood stun bleed poison back clear".split()

_SUMMONS = ("summon", "random_summon", "summon_all")
_SUMMONS_RULED_BY_THE_GAME = (234,)
_EFFECT = re.compile(r"(\w+)(?:\(([-\d._]+)\))?(?:\[(\d+)\])?")
_TARGET = re.compile(r"~?[0-3](:[0-3])*|~@|-5|[?@5#^]")
_ALLY_TARGETS = ("@", "~@", "-5", "5", "#")
_NO_SELF_EFFECTS = ("5", "~@", "#")


def check(catalogue):
    for skill in catalogue.rows["skills"]:
        yield from _targets(skill)
        for column in ("target_effect", "self_effect"):
            for entry in skill[column].split(":") if is_set(skill.get(column)) else []:
                yield from _effect(catalogue, skill, entry)


def _targets(skill):
    target = skill.get("target_slot", "")
    if not _TARGET.fullmatch(target):
        yield skill.error(f"'{target}' is not a target")
    if target in _ALLY_TARGETS and skill.get("damage"):
        yield skill.error("a skill for allies cannot deal damage")
    if target in _NO_SELF_EFFECTS and is_set(skill.get("self_effect")):
        yield skill.error(f"the target '{target}' takes effects only from target_effect")

    preferences = skill["prefer"].split("|") if skill.get("prefer") else []
    if preferences and target.startswith(("~", "^", "#")):
        yield skill.error("a preference would cut this skill's targets down to one")
    for name in preferences:
        if name not in PREFERENCES:
            yield skill.error(f"there is no preference '{name}'{suggestion(name, PREFERENCES)}")


def _effect(catalogue, skill, entry):
    match = _EFFECT.fullmatch(entry)
    if not match or match[1] not in EFFECTS:
        yield skill.error(f"'{entry}' is not an effect{suggestion(match[1] if match else entry, EFFECTS)}")
        return
    keyword, value, rounds = match.groups()
    if keyword in _TIMED and not rounds:
        yield skill.error(f"'{entry}' needs its rounds, as in {keyword}[2]")
    if keyword in ("summon", "transform"):
        yield from catalogue.missing(skill, "units", *(unit for unit in numbers(value) if unit != -1))
    if keyword in _SUMMONS and skill["id"] not in _SUMMONS_RULED_BY_THE_GAME and not _leaves_room(skill):
        yield skill.error("a summons needs the rule allies_at_most, of 3 or less: there is no fifth place")


def _leaves_room(skill):
    return any(
        skill.get(f"logic_{number}") == RULES["allies_at_most"] and skill[f"logic_value_{number}"] <= 3
        for number in (1, 2, 3)
    )
