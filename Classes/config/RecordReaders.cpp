/*
 * Turns a table row into a typed record, with one readRecord overload for each record type, so the
 * type of the second argument decides which columns are read. Most columns go straight into the
 * field of the same name. A few records also get values worked out from a column: a flag, colour
 * channels, or the place of a fixed word around a hero's name. The column names are plain strings,
 * so the compiler checks the field but not the column. Plain and local_ texts are both stored, and
 * no language is chosen here.
 */
#include "config/RecordReaders.h"

#include <algorithm>

#include "config/TableRow.h"
#include "config/TextUtil.h"

namespace {

// Channels that the text leaves out are 0.
template <class Channel, std::size_t Count>
std::array<Channel, Count> channels(const std::string& colour, std::string_view separator) {
    std::vector<int> numbers = text::splitInts(colour, separator);
    // Brings the list to exactly Count numbers, because the transform below writes one channel for
    // each number and would run past the end of the array if there were more. With a Count of 3,
    // "255:128" split at ":" becomes 255, 128, 0, and a fourth number would be dropped.
    numbers.resize(Count);
    std::array<Channel, Count> result{};
    // The cast does not clamp. With 8-bit channels only the low eight bits stay, so 300 becomes 44
    // and 256 becomes 0; with int channels the number is kept as it is.
    std::ranges::transform(numbers, result.begin(), [](int number) { return static_cast<Channel>(number); });
    return result;
}

// The dot stands for the name: "Old." goes before it, ".the Bold" after it.
int fixedWordPosition(const std::string& marker) {
    // A marker without a leading dot gives 1, as "Old." does, and so does an empty one.
    if (!marker.starts_with('.')) return 1;
    // A leading dot with text after it, as in ".the Bold", gives 0. A dot alone has no word on
    // either side and gives -1.
    return marker.size() > 1 ? 0 : -1;
}

}  // namespace

// The monster queries of GameData filter on id, camp, quality, size and born_property, so a change
// to one of these columns also changes which units can be drawn. getValidMonsterId tests the id
// held in the record but returns the key it is stored under, so the two have to agree.
void readRecord(const TableRow& row, actorConfigInfo& record) {
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("id", record.id);
    row.read("skill", record.skill);
    row.read("stand", record.stand);
    row.read("born_property", record.born_property);
    row.read("level", record.level);
    row.read("duration", record.duration);
    row.read("camp", record.camp);
    row.read("hp", record.hp);
    row.read("ap", record.ap);
    row.read("acc", record.acc);
    row.read("speed", record.speed);
    row.read("dodge", record.dodge);
    row.read("critical", record.critical);
    row.read("prot", record.prot);
    row.read("death_res", record.death_res);
    row.read("cri_res", record.cri_res);
    row.read("g_hp", record.g_hp);
    row.read("g_ap", record.g_ap);
    row.read("g_speed", record.g_speed);
    row.read("g_dodge", record.g_dodge);
    row.read("g_acc", record.g_acc);
    row.read("g_critical", record.g_critical);
    row.read("g_prot", record.g_prot);
    row.read("g_death_res", record.g_death_res);
    row.read("g_cri_res", record.g_cri_res);
    row.read("anim_right", record.anim_right);
    row.read("head_icon", record.head_icon);
    row.read("size", record.size);
    row.read("scale", record.scale);
    row.read("hue", record.hue);
    row.read("quality", record.quality);
    row.read("type", record.type);
    row.read("chara_0", record.chara_0);
    row.read("chara_1", record.chara_1);
    row.read("chara_2", record.chara_2);
}

// The logic columns come in numbered pairs, logic_1 with logic_value_1 and so on up to 3. Keep the
// number in the string and in the field the same: a mixed-up pair still compiles and would give
// one logic the value of another.
void readRecord(const TableRow& row, skillConfigInfo& record) {
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("id", record.id);
    row.read("action", record.action);
    row.read("damage", record.damage);
    row.read("launch_slot", record.launch_slot);
    row.read("target_slot", record.target_slot);
    row.read("acc", record.acc);
    row.read("critical", record.critical);
    row.read("target_effect", record.target_effect);
    row.read("self_effect", record.self_effect);
    row.read("skill_type", record.skill_type);
    row.read("btnIcon", record.btnIcon);
    row.read("anim_file", record.anim_file);
    row.read("description", record.description);
    row.read("cd", record.cd);
    row.read("initcd", record.initcd);
    row.read("soundpath", record.soundpath);
    row.read("prefer", record.prefer);
    row.read("effect_pos", record.effect_pos);
    row.read("p_score", record.p_score);
    row.read("logic_1", record.logic_1);
    row.read("logic_2", record.logic_2);
    row.read("logic_3", record.logic_3);
    row.read("logic_value_1", record.logic_value_1);
    row.read("logic_value_2", record.logic_value_2);
    row.read("logic_value_3", record.logic_value_3);
}

void readRecord(const TableRow& row, buffConfigInfo& record) {
    row.read("buffid", record.buffid);
    row.read("effectPos", record.effectPos);
    row.read("fontTexture", record.fontTexture);
    row.read("anim", record.anim);
    row.read("bufficon", record.bufficon);
    row.read("color", record.color);
    // The column holds a number and the field a flag, so any value other than 0 counts as set.
    record.constant = row.integer("constant") != 0;
}

// Copies its columns directly except for the colour, which is one text in the table and three
// numbers in the record.
void readRecord(const TableRow& row, charactorInfo& record) {
    row.read("id", record.id);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("desc", record.desc);
    row.read("word", record.word);
    row.read("rate", record.rate);
    row.read("trigger", record.trigger);
    row.read("info", record.info);
    row.read("check_round", record.check_round);
    row.read("cure_time", record.cure_time);
    row.read("hue", record.hue);
    // The colour is split at ":", unlike the art font colours, which use "_". The channels stay
    // int here, so a value above 255 is not cut down. A text such as "200:100" leaves blue at 0.
    const auto [red, green, blue] = channels<int, 3>(row.text("color"), ":");
    record.color = {red, green, blue};
}

void readRecord(const TableRow& row, heroRandomName& record) {
    row.read("heroid", record.heroid);
    row.read("fix", record.fix);
    row.read("local_fix", record.local_fix);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    // Has to come after fix is read, since it works on the stored text. Only fix decides the
    // position; local_fix has no say in it, so a row whose local_fix puts the dot elsewhere still
    // gets the position of fix.
    record.fix_pos = fixedWordPosition(record.fix);
}

// Each situation has a column of its own, and activity has three numbered ones. A new situation
// needs a field in the record as well as a line here.
void readRecord(const TableRow& row, baseHeroTalkInfo& record) {
    row.read("id", record.id);
    row.read("career", record.career);
    row.read("inbar_or_join", record.inbar_or_join);
    row.read("activity_1", record.activity_1);
    row.read("activity_2", record.activity_2);
    row.read("activity_3", record.activity_3);
    row.read("in_hospital", record.in_hospital);
    row.read("in_graveyard", record.in_graveyard);
    row.read("fight_or_begin", record.fight_or_begin);
    row.read("advantage_or_win", record.advantage_or_win);
    row.read("poor_or_fail", record.poor_or_fail);
    row.read("dead", record.dead);
}

// addBlessInfo2Map is handed the record alone, without a separate key, so the number it is filed
// under has to come from what is read here.
void readRecord(const TableRow& row, blessInfo& record) {
    row.read("blessid", record.blessid);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("desc", record.desc);
    row.read("local_desc", record.local_desc);
    row.read("value", record.value);
    row.read("texture", record.texture);
    row.read("duration", record.duration);
}

// Levels are stored in two steps, by groupid and then by floor, so these two columns together
// identify a row. Two rows that agree in both compete for one place in the table.
void readRecord(const TableRow& row, baseLevelInfo& record) {
    row.read("groupid", record.groupid);
    row.read("floor", record.floor);
    // The discovery search and the list of all entrances accept only the value 1 here, so a floor
    // with 0 appears in neither.
    row.read("is_entrace", record.is_entrace);
    // getAllDungeonEntrance lists entrances under this number, while groupid names the single
    // level; several levels can share one dungeonid.
    row.read("dungeonid", record.dungeonid);
    row.read("type", record.type);
    // Compared with the player's discovery level, and up to three levels to either side, by
    // getDungeonGroupidByDiscoveryLv. It counts there only on an entrance floor.
    row.read("unlock_lv", record.unlock_lv);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("refresh", record.refresh);
    row.read("width", record.width);
    row.read("height", record.height);
    row.read("rewards", record.rewards);
    row.read("room1", record.room1);
    row.read("room2", record.room2);
    row.read("room3", record.room3);
    row.read("room4", record.room4);
    row.read("room5", record.room5);
    row.read("room6", record.room6);
    row.read("questid", record.questid);
    row.read("first_reward", record.first_reward);
}

// The id is kept in the record even though addDeviceInfo2Map also takes one as a separate
// argument, so code that holds just the record can still tell which row it came from.
void readRecord(const TableRow& row, baseDeviceInfo& record) {
    row.read("id", record.id);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("texture", record.texture);
    row.read("open_texture", record.open_texture);
    row.read("drops_rate_id", record.drops_rate_id);
    row.read("dialog", record.dialog);
}

// The group2 and chest columns stay text and are taken apart only when a query runs:
// getFloorIndexByRoleid looks for a unit's number inside group2, and getTowerChestCount reads the
// number between the parentheses of chest. A change to either format has to be matched in those
// queries.
void readRecord(const TableRow& row, unlimitedTowerInfo& record) {
    row.read("floor", record.floor);
    row.read("group1", record.group1);
    row.read("group2", record.group2);
    row.read("group3", record.group3);
    row.read("device1", record.device1);
    row.read("device2", record.device2);
    row.read("chest", record.chest);
}

// A dialog has three choices, and the number at the end of a column ties together the six that
// belong to one choice: select, local_select, result, result_desc, local_result_desc and
// condition. A fourth choice would need all six. The translated description is called local_des
// here, not local_desc as in other tables.
void readRecord(const TableRow& row, baseDialogInfo& record) {
    row.read("id", record.id);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("desc", record.desc);
    row.read("local_des", record.local_des);
    row.read("select_1", record.select_1);
    row.read("select_2", record.select_2);
    row.read("select_3", record.select_3);
    row.read("local_select_1", record.local_select_1);
    row.read("local_select_2", record.local_select_2);
    row.read("local_select_3", record.local_select_3);
    row.read("result_1", record.result_1);
    row.read("result_2", record.result_2);
    row.read("result_3", record.result_3);
    row.read("result_desc_1", record.result_desc_1);
    row.read("result_desc_2", record.result_desc_2);
    row.read("result_desc_3", record.result_desc_3);
    row.read("local_result_desc_1", record.local_result_desc_1);
    row.read("local_result_desc_2", record.local_result_desc_2);
    row.read("local_result_desc_3", record.local_result_desc_3);
    row.read("condition_1", record.condition_1);
    row.read("condition_2", record.condition_2);
    row.read("condition_3", record.condition_3);
}

// getFoodByQuality depends on type and quality: a row with type 3 and quality 2 is offered when
// food of quality 2 is asked for, unless it is the item::kAnyFood entry.
void readRecord(const TableRow& row, baseItemInfo& record) {
    row.read("prop_id", record.prop_id);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("describe", record.describe);
    row.read("texture_file", record.texture_file);
    row.read("price", record.price);
    row.read("diamond", record.diamond);
    row.read("max_count", record.max_count);
    row.read("type", record.type);
    row.read("quality", record.quality);
    row.read("questid", record.questid);
    row.read("quest_info", record.quest_info);
    row.read("monster_drop_rate", record.monster_drop_rate);
    row.read("boss_drop_rate", record.boss_drop_rate);
    row.read("chest_drop_rate", record.chest_drop_rate);
    row.read("effect", record.effect);
}

// Column names are not uniform across tables: base values are in capitals here, and the protection
// column is g_protect where the fighters have g_prot. Copying lines from one reader to the other
// therefore needs care.
void readRecord(const TableRow& row, baseWeaponryInfo& record) {
    row.read("weapon_id", record.weapon_id);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("category", record.category);
    // The random picks choose a whole table by quality and do not compare this field, so it has to
    // match the table the record is filed in.
    row.read("quality", record.quality);
    row.read("texture_file", record.texture_file);
    row.read("total", record.total);
    row.read("level", record.level);
    row.read("limited", record.limited);
    row.read("AP", record.AP);
    row.read("ACC", record.ACC);
    row.read("HP", record.HP);
    row.read("SPEED", record.SPEED);
    row.read("PROT", record.PROT);
    row.read("DOD", record.DOD);
    row.read("CRI", record.CRI);
    row.read("CRI_RES", record.CRI_RES);
    row.read("HEAL", record.HEAL);
    row.read("g_hp", record.g_hp);
    row.read("g_ap", record.g_ap);
    row.read("g_speed", record.g_speed);
    row.read("g_dodge", record.g_dodge);
    row.read("g_acc", record.g_acc);
    row.read("g_critical", record.g_critical);
    row.read("g_protect", record.g_protect);
    row.read("g_heal", record.g_heal);
    row.read("g_cri_res", record.g_cri_res);
    row.read("hue", record.hue);
    // Together with dropper_id this decides where a piece can be found. What dropper_id means
    // depends on the source: an exact match for monsters, a minimum for the chest sources in
    // canDrop.
    row.read("drop_type", record.drop_type);
    row.read("dropper_id", record.dropper_id);
    // The value 19 marks the ancient suit and keeps the piece out of getRandomEquipmentProto.
    row.read("suit_id", record.suit_id);
}

// Each text has a local_ twin, so a further description takes two columns and two fields.
void readRecord(const TableRow& row, baseSuitInfo& record) {
    row.read("suitid", record.suitid);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("total", record.total);
    row.read("desc_2", record.desc_2);
    row.read("local_desc_2", record.local_desc_2);
    row.read("desc_4", record.desc_4);
    row.read("local_desc_4", record.local_desc_4);
    row.read("desc_total", record.desc_total);
    row.read("local_desc_total", record.local_desc_total);
}

// The spelling lengend is the column's key as well as the field's name. Correcting it in this
// string alone would ask the row for a different column.
void readRecord(const TableRow& row, baseDropsRate& record) {
    row.read("id", record.id);
    row.read("water", record.water);
    row.read("book", record.book);
    row.read("food1", record.food1);
    row.read("food2", record.food2);
    row.read("food3", record.food3);
    row.read("white", record.white);
    row.read("green", record.green);
    row.read("yellow", record.yellow);
    row.read("orange", record.orange);
    row.read("lengend", record.lengend);
    row.read("godlike", record.godlike);
    row.read("material", record.material);
    row.read("limit", record.limit);
}

// Two identifiers are read: id is the number the table is keyed by, and productID is the text that
// getInfoByProductId compares in full, so a difference in case or a stray space means no match.
void readRecord(const TableRow& row, productInfo& record) {
    row.read("id", record.id);
    row.read("local_id", record.local_id);
    row.read("productName", record.productName);
    row.read("local_name", record.local_name);
    row.read("productType", record.productType);
    row.read("productID", record.productID);
    row.read("productDes", record.productDes);
    row.read("local_desc", record.local_desc);
    row.read("productPrice", record.productPrice);
    row.read("local_productPrice", record.local_productPrice);
    row.read("productReward", record.productReward);
    row.read("displayIcon", record.displayIcon);
    row.read("bg", record.bg);
    row.read("banner_info", record.banner_info);
    row.read("local_banner_info", record.local_banner_info);
    row.read("btn_info", record.btn_info);
    row.read("local_btn_info", record.local_btn_info);
}

// There is no id column; discovery_level identifies the row, which leaves room for one unlock
// record per level.
void readRecord(const TableRow& row, unLockInfo& record) {
    row.read("discovery_level", record.discovery_level);
    row.read("unlock_level", record.unlock_level);
    row.read("local_unlock_level", record.local_unlock_level);
    row.read("unlock_function", record.unlock_function);
    row.read("local_unlock_function", record.local_unlock_function);
    row.read("unlock_mainTask", record.unlock_mainTask);
    row.read("unlock_branchTask", record.unlock_branchTask);
}

// level is kept as text and converted when wanted tasks are looked up. A row with quest_id 301 and
// level "2" is found for quality 2, while the same row under 300 is not.
void readRecord(const TableRow& row, baseTaskInfo& record) {
    row.read("quest_id", record.quest_id);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("level", record.level);
    row.read("description", record.description);
    row.read("mission", record.mission);
    row.read("rewards", record.rewards);
    row.read("type", record.type);
    row.read("condition", record.condition);
    row.read("group", record.group);
    row.read("rate", record.rate);
}

// nextId is stored just as it is read. getAllTutorialInfo returns steps in key order and does not
// follow nextId, so a chain that jumps back or skips ahead has to be followed by the code that
// uses it.
void readRecord(const TableRow& row, baseTutorialInfo& record) {
    row.read("id", record.id);
    row.read("nextId", record.nextId);
    row.read("talker", record.talker);
    row.read("local_talker", record.local_talker);
    row.read("name", record.name);
    row.read("local_name", record.local_name);
    row.read("description", record.description);
    row.read("local_description", record.local_description);
    row.read("file", record.file);
    row.read("type", record.type);
    row.read("discovery", record.discovery);
}

// Tips are looked up by level, so a second row for the same level does not add a second tip.
void readRecord(const TableRow& row, baseTipInfo& record) {
    row.read("level", record.level);
    row.read("title", record.title);
    row.read("tips", record.tips);
    row.read("info", record.info);
}

// The path is relative to the sound folder: checkAudioFile puts "sound/" in front, so a row
// holding "a.mp3" is checked as "sound/a.mp3". The name, not a number, is the key of this table.
void readRecord(const TableRow& row, baseAudioInfo& record) {
    row.read("name", record.name);
    row.read("path", record.path);
    row.read("type", record.type);
}

void readRecord(const TableRow& row, artFontInfo& record) {
    row.read("ID", record.ID);
    row.read("InsteadIcon", record.InsteadIcon);
    row.read("local_desc", record.local_desc);
    row.read("prefix_desc", record.prefix_desc);
    row.read("suffix_icon", record.suffix_icon);
    row.read("Color", record.Color);
    row.read("OutlineColor", record.OutlineColor);
    // Both colours are derived from the texts read just above, so these two lines have to stay
    // last. The texts are kept beside the channels. "16_32" gives a fill of 16, 32, 0.
    record.fill = channels<std::uint8_t, 3>(record.Color, "_");
    // The outline has four channels where the fill has three, so a text with three numbers leaves
    // the fourth at 0.
    record.outline = channels<std::uint8_t, 4>(record.OutlineColor, "_");
}
