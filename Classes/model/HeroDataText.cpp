#include <fmt/format.h>

#include "battle/skill/SkillData.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "model/ItemGOManager.h"
#include "storage/BagDAO.h"

// A reader skips an entry that it cannot make sense of, and keeps the others. One that names what the tables lack is
// kept aside and written back, for the row must not lose it.

std::string HeroData::getSerialStrByEquipment() const {
    std::string text;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const ItemGameObject* icon = m_equipmentSlots[slot];
        const int identity = icon ? icon->getItem()->getIdentity() : m_unreadEquipment[slot];
        text += fmt::format("{}_{}:", slot, identity > 0 ? std::to_string(identity) : "");
    }
    return text;
}

void HeroData::setEquipmentBySerialStr(const std::string& text) {
    for (const std::string& entry : text::splitNonEmpty(text, ":")) {
        const std::vector<std::string> parts = text::split(entry, "_");
        if (parts.size() < 2) continue;
        const auto slot = static_cast<EnumEquipmentType>(text::toInt(parts[0]));
        // Text that is no number reads as slot 0, where a piece would count but could never be seen or taken off.
        if (!engine::contains(kEquipmentSlots, slot)) continue;
        const int identity = text::toInt(parts[1]);
        ItemGameObject* piece = identity > 0 ? ItemGOManager::loadEquipItemGO(identity) : nullptr;
        assignEquipment(slot, piece);
        if (piece || identity <= 0) continue;
        const RowList row = BagDAO::selectItem(identity);
        if (!dataRows(row).empty()) m_unreadEquipment[static_cast<int>(slot)] = identity;
    }
}

std::string HeroData::getSerialStrBySkill() const {
    std::string text;
    for (const SkillData* skill : m_skills) text += skill->getSerialStr() + ":";
    for (const std::string& entry : m_unreadSkills) text += entry + ":";
    return text;
}

void HeroData::setSkillBySerialStr(const std::string& text, int heroLevel) {
    for (SkillData* skill : m_skills) skill->setOwnerData(nullptr);
    m_skills.clear();
    m_unreadSkills.clear();
    if (text.empty()) return learnCareerSkills(heroLevel);

    for (const std::string& entry : text::splitNonEmpty(text, ":")) {
        const std::vector<std::string> parts = text::split(entry, "_");
        if (parts.size() < 2) continue;
        // Text that is no number reads as 0, which is the fighters' own exchange of places.
        const int id = text::toInt(parts[0]);
        if (id <= 0) continue;
        if (GameData::getSkillInfoFromMap(id)) {
            addSkill(id, text::toInt(parts[1]));
        } else {
            m_unreadSkills.push_back(entry);
        }
    }
}

// A recruit has learned the career's first skill and one of the next three.
void HeroData::learnCareerSkills(int heroLevel) {
    const actorConfigInfo* row = actorRow();
    if (!row) return;

    const int second = 1 + engine::random::index(3);
    int position = 0;
    for (const int id : text::splitInts(row->skill)) {
        const bool learned = position == 0 || position == second;
        addSkill(id, learned ? SkillData::maxLevelByCurHeroLevel(id, std::max(heroLevel, 0)) : 0);
        ++position;
    }
}

void HeroData::addSkill(int id, int level) {
    SkillData* skill = SkillData::create(id, level, nullptr);
    if (!skill) return;
    skill->setOwnerData(this);
    m_skills.emplace_back(skill);
}

std::string HeroData::getSerialStrByCharactor() const {
    std::string text;
    for (const CharactorData* trait : m_charactors) text += fmt::format("{}:", trait->getCharId());
    return text;
}

// The list ends at its first empty entry: whatever a damaged row holds after it is not read.
void HeroData::setCharactorBySerialStr(const std::string& text) {
    for (const std::string& piece : text::split(text, ":")) {
        if (piece.empty()) return;
        if (const int id = text::toInt(piece); id > 0) addCharactorById(id);
    }
}

std::string HeroData::getMapPropertyStr() const {
    return fmt::format("{}_{:f}_{:f}", m_luck, m_trap, m_runaway);
}

void HeroData::setMapPropertyByStr(const std::string& text) {
    const std::vector<std::string> parts = text::split(text, "_");
    if (parts.size() < 3) return setRunawyAndUntrap();
    m_luck = text::toInt(parts[0]);
    m_trap = text::toFloat(parts[1]);
    m_runaway = text::toFloat(parts[2]);
}
