"""The game's data tables: their files, their columns, and which columns hold words."""

from dataclasses import dataclass, field


@dataclass(frozen=True)
class Table:
    """`key` is the column that a source row calls `id`. `words` maps a source column to the two columns made
    from it: one with the English text (or None) and one with the address of the text in `sheet`."""

    file: str
    key: str = "id"
    integers: str = ""
    floats: str = ""
    texts: str = ""
    sheet: str = ""
    words: dict = field(default_factory=dict)
    text_prefix: str = ""


def _localised(*columns):
    return {column: (column, f"local_{column}") for column in columns}


def _addressed(*columns):
    return {column: (None, column) for column in columns}


_NAME = _localised("name")
_ANSWERS = [f"{part}_{number}" for part in ("select", "result_desc") for number in (1, 2, 3)]

TABLES = {
    "units": Table(
        "actor_property",
        integers="stand born_property level duration camp size quality chara_0 chara_1 chara_2",
        floats="hp ap acc speed dodge critical prot death_res cri_res scale hue "
        "g_hp g_ap g_acc g_speed g_dodge g_critical g_prot g_death_res g_cri_res",
        texts="skill anim_right head_icon type",
        sheet="actor", words=_NAME,
    ),
    "skills": Table(
        "skill_property",
        integers="skill_type cd initcd effect_pos p_score logic_1 logic_2 logic_3",
        floats="damage acc critical logic_value_1 logic_value_2 logic_value_3",
        texts="action launch_slot target_slot target_effect self_effect btnIcon anim_file soundpath prefer",
        sheet="skill", words=_NAME | _addressed("description"),
    ),
    "traits": Table(
        "charactor_property",
        integers="trigger check_round cure_time", floats="rate hue", texts="color",
        sheet="charactor", words=_NAME | _addressed("desc", "word", "info"),
    ),
    "hero_names": Table(
        "random_hero_name",
        integers="heroid", texts="fix",
        sheet="actor", words=_NAME | {"title": (None, "local_fix")}, text_prefix="hero_",
    ),
    "devices": Table(
        "device_property",
        integers="drops_rate_id dialog", texts="texture open_texture",
        sheet="device", words=_NAME,
    ),
    "levels": Table(
        "dungeon_property", key="groupid",
        integers="floor is_entrace dungeonid type unlock_lv refresh width height",
        texts="rewards first_reward room1 room2 room3 room4 room5 room6",
        sheet="dungeon", words=_NAME,
    ),
    "items": Table(
        "item_property", key="prop_id",
        integers="price diamond max_count type quality questid",
        floats="monster_drop_rate boss_drop_rate chest_drop_rate", texts="texture_file effect",
        sheet="item", words=_NAME | _addressed("describe", "quest_info"),
    ),
    "equipment": Table(
        "weaponry_property", key="weapon_id",
        integers="category quality level limited drop_type dropper_id suit_id",
        floats="total hue AP ACC HP SPEED PROT DOD CRI CRI_RES HEAL "
        "g_ap g_acc g_hp g_speed g_protect g_dodge g_critical g_cri_res g_heal",
        texts="texture_file",
        sheet="weaponry", words=_NAME,
    ),
    "suits": Table(
        "suit", key="suitid",
        integers="total",
        sheet="weaponry", words=_localised("name", "desc_2", "desc_4", "desc_total"), text_prefix="suit_",
    ),
    "drops": Table(
        "dropsRate",
        floats="water book food1 food2 food3 white green yellow orange lengend godlike material", texts="limit",
    ),
    "tutorials": Table(
        "tutorial_property",
        integers="nextId type discovery", texts="file",
        sheet="tutorial", words=_localised("name", "talker", "description"),
    ),
    "hero_talk": Table(
        "herotalk_property",
        integers="career",
        sheet="extend",
        words=_addressed(
            "inbar_or_join", "activity_1", "activity_2", "activity_3", "in_hospital", "in_graveyard",
            "fight_or_begin", "advantage_or_win", "poor_or_fail", "dead",
        ),
        text_prefix="talk_",
    ),
    "sounds": Table("audio", key="name", texts="path type"),
    "questions": Table(
        "question",
        texts="result_1 result_2 result_3 condition_1 condition_2 condition_3",
        sheet="question", words=_localised("name", *_ANSWERS) | {"desc": ("desc", "local_des")},
    ),
    "unlocks": Table(
        "unlock_plan", key="discovery_level",
        sheet="unlock", words=_localised("unlock_level", "unlock_function"),
    ),
    "blessings": Table(
        "bless_property", key="blessid",
        integers="duration", floats="value", texts="texture",
        sheet="bless", words=_localised("name", "desc"),
    ),
    "buffs": Table("buff", key="buffid", integers="effectPos constant", texts="fontTexture anim bufficon color"),
    "tower": Table("unlimited_tower", key="floor", texts="group2 chest"),
    "products": Table(
        "product",
        integers="productReward", texts="productType productID displayIcon bg",
        sheet="product",
        words=_localised("productPrice", "banner_info", "btn_info")
        | {"name": ("productName", "local_name"), "desc": ("productDes", "local_desc")},
    ),
    "tasks": Table(
        "task_property", key="quest_id",
        integers="type", floats="rate", texts="level rewards condition group",
        sheet="task", words=_NAME | _addressed("description", "mission"),
    ),
    "labels": Table(
        "ArtFont", key="ID",
        texts="InsteadIcon suffix_icon Color OutlineColor",
        sheet="artfont", words={"text": (None, "local_desc"), "prefix": (None, "prefix_desc")},
    ),
}
