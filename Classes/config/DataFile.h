#pragma once

#include <functional>
#include <string>

#include <rapidjson/fwd.h>

class TableRow;

// Reads a data file, plain or enciphered. The document stays null when the file is missing or malformed.
void parseJsonFile(rapidjson::Document& document, const std::string& path);

// Visits the elements of the file's root array or, with `member`, of the array under that member of its root object.
// False, having visited nothing, when the file is missing or does not read as such an array.
bool forEachRow(const std::string& path, const std::function<void(const TableRow&)>& visit,
                const char* member = nullptr);

namespace data_file {
inline constexpr char kActors[] = "data/actor_property.json";
inline constexpr char kArtFonts[] = "data/ArtFont.json";
inline constexpr char kAudio[] = "data/audio.json";
inline constexpr char kBlessings[] = "data/bless_property.json";
inline constexpr char kBuffs[] = "data/buff.json";
inline constexpr char kDevices[] = "data/device_property.json";
inline constexpr char kDropRates[] = "data/dropsRate.json";
inline constexpr char kHeroNames[] = "data/random_hero_name.json";
inline constexpr char kHeroTalk[] = "data/herotalk_property.json";
inline constexpr char kItems[] = "data/item_property.json";
inline constexpr char kLevels[] = "data/dungeon_property.json";
inline constexpr char kProducts[] = "data/product.json";
inline constexpr char kQuestions[] = "data/question.json";
inline constexpr char kSkills[] = "data/skill_property.json";
inline constexpr char kSuits[] = "data/suit.json";
inline constexpr char kTasks[] = "data/task_property.json";
inline constexpr char kTower[] = "data/unlimited_tower.json";
inline constexpr char kTraits[] = "data/charactor_property.json";
inline constexpr char kTutorials[] = "data/tutorial_property.json";
inline constexpr char kUnlocks[] = "data/unlock_plan.json";
inline constexpr char kWeaponry[] = "data/weaponry_property.json";
}  // namespace data_file
