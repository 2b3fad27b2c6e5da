#pragma once

#include <array>
#include <cstdint>
#include <string>

// One plain record per data table. Fields are named after the keys of the table's file; a field beginning
// "local_" holds a text key, lists inside a text are separated by ":", and "null" or nothing means none.

// ---- Fighters ----

struct actorConfigInfo {
    std::string name;
    std::string local_name;
    int id = 0;
    std::string skill;
    int stand = 0;
    int born_property = 0;  // 1: at most once in a random group; 2: never drawn at random
    int level = 0;          // 0: whatever level the caller asks for
    int duration = 0;       // above 0: a fixed maximum HP
    int camp = 0;           // a monster's dungeon theme
    float hp = 0, ap = 0, acc = 0, speed = 0, dodge = 0, critical = 0, prot = 0, death_res = 0, cri_res = 0;
    float g_hp = 0, g_ap = 0, g_speed = 0, g_dodge = 0, g_acc = 0, g_critical = 0, g_prot = 0, g_death_res = 0,
          g_cri_res = 0;
    std::string anim_right;
    std::string head_icon;
    int size = 0;
    float scale = 0;
    float hue = 0;
    int quality = 0;  // a hero's quality or a monster's rank
    std::string type;
    int chara_0 = 0, chara_1 = 0, chara_2 = 0;
};

struct skillConfigInfo {
    std::string name;
    std::string local_name;
    int id = 0;
    std::string action;
    float damage = 0;
    std::string launch_slot;
    std::string target_slot;
    float acc = 0;
    float critical = 0;
    std::string target_effect;
    std::string self_effect;
    int skill_type = 0;
    std::string btnIcon;
    std::string anim_file;
    std::string description;
    int cd = 0;
    int initcd = 0;
    std::string soundpath;
    std::string prefer;
    int effect_pos = 0;
    int p_score = 0;
    int logic_1 = 0, logic_2 = 0, logic_3 = 0;
    float logic_value_1 = 0, logic_value_2 = 0, logic_value_3 = 0;
};

struct buffConfigInfo {
    int buffid = 0;
    int effectPos = 0;
    std::string fontTexture;
    std::string anim;
    std::string bufficon;
    bool constant = false;
    std::string color;
};

struct charactorInfo {
    struct Tint {
        int red = 0, green = 0, blue = 0;
    };

    int id = 0;
    std::string name;
    std::string local_name;
    std::string desc;
    std::string word;
    float rate = 0;
    int trigger = 0;
    std::string info;
    int check_round = 0;
    int cure_time = 0;
    float hue = 0;
    Tint color;
};

// ---- Heroes ----

struct heroRandomName {
    int heroid = 0;  // the family: a hero's unit id rounded down to a hundred
    std::string fix;
    std::string local_fix;
    int fix_pos = -1;  // 1: the fixed word goes before the name; 0: after it; -1: unmarked
    std::string name;
    std::string local_name;
};

struct baseHeroTalkInfo {
    int id = 0;
    int career = 0;
    std::string inbar_or_join;
    std::string activity_1;
    std::string activity_2;
    std::string activity_3;
    std::string in_hospital;
    std::string in_graveyard;
    std::string fight_or_begin;
    std::string advantage_or_win;
    std::string poor_or_fail;
    std::string dead;
};

struct blessInfo {
    int blessid = 0;
    std::string name;
    std::string local_name;
    std::string desc;
    std::string local_desc;
    float value = 0;
    std::string texture;
    int duration = 0;
};

// ---- Dungeons ----

// One floor of a level. The entrance floor carries the values that hold for the whole level.
struct baseLevelInfo {
    int groupid = 0;
    int floor = 0;
    int is_entrace = 0;
    int dungeonid = 0;  // the theme
    int type = 0;       // the terrain type
    int difficult_lv = 0;
    int monster_lv = 0;
    int unlock_lv = 0;
    std::string name;
    std::string local_name;
    int refresh = 0;  // the map mode
    int width = 0;
    int height = 0;
    std::string rewards;
    std::string room1, room2, room3, room4, room5, room6;
    std::string questid;
    std::string first_reward;

    std::array<std::string, 6> rooms() const { return {room1, room2, room3, room4, room5, room6}; }
};

struct baseDeviceInfo {
    int id = 0;
    std::string name;
    std::string local_name;
    std::string texture;
    std::string open_texture;
    int drops_rate_id = 0;
    int dialog = 0;
};

struct unlimitedTowerInfo {
    int floor = 0;
    std::string group1, group2, group3;
    std::string device1, device2;
    std::string chest;
};

struct baseMapSkillInfo {
    int id = 0;
    std::string name;
    std::array<int, 3> values{};
    std::string effect;
    std::string description;
};

struct monsterGroupInfo {
    int id = 0;
    int group = 0;
};

// A random event of the dungeon: a question with three answers, their costs and their outcomes.
struct baseDialogInfo {
    int id = 0;
    std::string name, local_name;
    std::string desc, local_des;
    std::string select_1, select_2, select_3;
    std::string local_select_1, local_select_2, local_select_3;
    std::string result_1, result_2, result_3;
    std::string result_desc_1, result_desc_2, result_desc_3;
    std::string local_result_desc_1, local_result_desc_2, local_result_desc_3;
    std::string condition_1, condition_2, condition_3;
};

// ---- Items ----

struct baseItemInfo {
    int prop_id = 0;
    std::string name;
    std::string local_name;
    std::string describe;
    std::string texture_file;
    int price = 0;
    int diamond = 0;
    int max_count = 0;
    int type = 0;
    int quality = 0;
    int questid = 0;
    std::string quest_info;
    float monster_drop_rate = 0;
    float boss_drop_rate = 0;
    float chest_drop_rate = 0;
    std::string effect;
};

struct baseWeaponryInfo {
    int weapon_id = 0;
    std::string name;
    std::string local_name;
    int category = 0;  // the equipment slot
    int quality = 0;
    std::string texture_file;
    float total = 0;
    int level = 0;
    int limited = 0;
    float AP = 0, ACC = 0, HP = 0, SPEED = 0, PROT = 0, DOD = 0, CRI = 0, CRI_RES = 0, HEAL = 0;
    float g_hp = 0, g_ap = 0, g_speed = 0, g_dodge = 0, g_acc = 0, g_critical = 0, g_protect = 0, g_heal = 0,
          g_cri_res = 0;
    float hue = 0;
    int drop_type = 0;
    int dropper_id = 0;
    int suit_id = 0;
};

struct baseSuitInfo {
    int suitid = 0;
    std::string name, local_name;
    int total = 0;
    std::string desc_2, local_desc_2;
    std::string desc_4, local_desc_4;
    std::string desc_total, local_desc_total;
};

struct baseDropsRate {
    int id = 0;
    float water = 0;
    float book = 0;
    float food1 = 0, food2 = 0, food3 = 0;
    float white = 0, green = 0, yellow = 0, orange = 0, lengend = 0, godlike = 0;
    float material = 0;
    std::string limit;
};

// ---- Progress and the store ----

struct productInfo {
    int id = 0;
    std::string local_id;
    std::string productName, local_name;
    std::string productType;
    std::string productID;
    std::string productDes, local_desc;
    std::string productPrice, local_productPrice;
    int productReward = 0;
    std::string displayIcon;
    std::string bg;
    std::string banner_info, local_banner_info;
    std::string btn_info, local_btn_info;
};

struct unLockInfo {
    int discovery_level = 0;
    std::string unlock_level, local_unlock_level;
    std::string unlock_function, local_unlock_function;
    std::string unlock_mainTask;
    std::string unlock_branchTask;
};

struct baseTaskInfo {
    int quest_id = 0;
    std::string name, local_name;
    std::string level;  // an ordinary task's target levels, or a bounty's tier
    std::string description;
    std::string mission;
    std::string rewards;
    int type = 0;
    std::string condition;
    std::string group;
    float rate = 0;
};

struct baseTutorialInfo {
    int id = 0;
    int nextId = 0;
    std::string talker, local_talker;
    std::string name, local_name;
    std::string description, local_description;
    std::string file;
    int type = 0;
    int discovery = 0;
};

struct baseTipInfo {
    int level = 0;
    std::string title;
    std::string tips;
    std::string info;
};

struct baseBuildingUpgrade {
    int id = 0;
    std::string name;
    std::array<int, 5> costs{};
    std::string effect;
    std::string icon;
    std::array<int, 2> requirements{};
    std::string description;
};

// ---- Presentation ----

struct baseAudioInfo {
    std::string name;
    std::string path;  // below "sound/"
    std::string type;
};

struct artFontInfo {
    std::string ID;
    std::string InsteadIcon;
    std::string local_desc;
    std::string prefix_desc;
    std::string suffix_icon;
    std::string Color;
    std::string OutlineColor;
    std::array<std::uint8_t, 3> fill{};     // red, green, blue of `Color`
    std::array<std::uint8_t, 4> outline{};  // red, green, blue, alpha of `OutlineColor`
};
