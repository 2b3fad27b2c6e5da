/*
 * Keeps the party's blessings as a map from kind to a stack count and the rooms left, and mirrors
 * that map into the key-value store as text. Adding, fading, changing the rooms left and clearing
 * each end in saveBless2DB, and restoreBless rebuilds the map from that text. When a blessing is
 * added or fades, the selected heroes' final properties are recomputed and a hero-data message is
 * posted. The Lurk kind also shows on the battlefield, through the opacity of the actors.
 */
#include <algorithm>

#include "app/Messages.h"
#include "battle/BattleServices.h"
#include "battle/flow/GameControlManager.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "dungeon/drops/DropsManager.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "ui/UiKit.h"

using namespace engine;
using enum enumBless;

namespace {

constexpr char kBlessKey[] = "MapBless";
constexpr char kDragCountKey[] = "MapDragCount";
constexpr int kLurkOpacity = 100;

const blessInfo* rowOf(enumBless kind) {
    return GameData::getBlessInfoFromMap(static_cast<int>(kind));
}

std::string nameOf(enumBless kind) {
    const blessInfo* row = rowOf(kind);
    return row ? battle::localized(row->local_name, row->name) : std::string();
}

void recomputeParty() {
    for (HeroData* hero : PlayerManager::sharedInstance()->getSelectedHeroList()) hero->caculateFinalProperty(false);
}

}  // namespace

void GameControlManager::addBless(enumBless kind, int amount, bool fromItem, bool announce) {
    const blessInfo* row = rowOf(kind);
    if (!row) return;

    // The count stacks but the rooms do not: a blessing at count 1 with 2 rooms left, given 2 more
    // of a kind whose duration is 5, ends at count 3 with 5 rooms.
    BlessLimitTime& blessing = m_blessings[kind];
    blessing.count += amount;
    blessing.roomsLeft = row->duration;

    recomputeParty();
    if (kind == Luck || kind == TowerLuck) DropsManager::getInstance()->caculateLuckRate();
    if (kind == Lurk) updateLurkStatus();
    notifications().post(msg::kHeroDataChanged);
    if (announce) kit::toast(formatText(kit::mapText("gainBless"), nameOf(kind), amount), 0.4f);

    saveBless2DB();
    if (fromItem) KeyValueDAO::saveIntValue(kDragCountKey, ++m_useDragCount);
}

int GameControlManager::getBlessCount(enumBless kind) const {
    const auto found = m_blessings.find(kind);
    return found == m_blessings.end() ? 0 : found->second.count;
}

int GameControlManager::getBlessLeft(enumBless kind) const {
    const auto found = m_blessings.find(kind);
    return found == m_blessings.end() ? 0 : found->second.roomsLeft;
}

void GameControlManager::setBlessLeft(enumBless kind, int rooms) {
    BlessLimitTime& blessing = m_blessings[kind];
    blessing.roomsLeft = rooms;
    // The entry stays in the map with a zero count, so updateBlessInfoCheckRoom passes over it and
    // shows no fading toast.
    if (rooms == 0) blessing.count = 0;
    saveBless2DB();
}

bool GameControlManager::updateBlessInfoCheckRoom() {
    // Faded kinds are gathered first and erased afterwards, because erasing inside the loop over
    // the map would invalidate its iterator.
    std::vector<enumBless> faded;
    for (auto& [kind, blessing] : m_blessings) {
        // The comparison is below zero, so a blessing with 2 rooms left survives two calls (1,
        // then 0) and fades on the third.
        if (blessing.count > 0 && --blessing.roomsLeft < 0) faded.push_back(kind);
    }
    for (const enumBless kind : faded) {
        // The entry has to go before updateLurkStatus runs, since that reads the count again to
        // choose the opacity.
        m_blessings.erase(kind);
        kit::toast(formatText(kit::msgText("vanish_effect"), nameOf(kind)));
        recomputeParty();
        if (kind == Lurk) updateLurkStatus();
        notifications().post(msg::kHeroDataChanged);
    }
    saveBless2DB();
    return !faded.empty();
}

void GameControlManager::updateLurkStatus() {
    for (const HeroData* hero : PlayerManager::sharedInstance()->getSelectedHeroList()) {
        if (RoundActor* actor = hero->getActor())
            actor->setArmatureOpacity(getBlessCount(Lurk) > 0 ? kLurkOpacity : 255);
    }
}

std::string GameControlManager::getBlessDescription(enumBless kind, int count) const {
    const blessInfo* row = rowOf(kind);
    if (!row || count < 1) return {};

    std::string format = battle::localized(row->local_desc, row->desc);
    // The effect grows linearly with the count. For the percentage kinds, a count of 3 at a row
    // value of 0.05 gives 0.15 and is shown as 15.
    const float total = static_cast<float>(count) * row->value;
    switch (kind) {
        case Luck:
        case TowerLuck:
        case Protection:
        case Speed: return formatShown(format, static_cast<int>(total));
        case Attack:
        case DeathResistance:
        case Health:
        case Accuracy:
        case Healing:
        case GreaterDeathResistance: return formatShown(format, total * 100);
        case Agility:
        case GreaterAgility: return formatShown(format, total * 100, total * 100);
        // Both Curse kinds show fixed figures, so their text stays the same whatever the count or
        // the row value.
        case Curse: return formatShown(format, 50, 20);
        case GreaterCurse: return formatShown(format, 150, 50);
        case Experience:
        case Lurk: return format;
    }
    return {};
}

void GameControlManager::saveBless2DB() const {
    std::string saved;
    for (const auto& [kind, blessing] : m_blessings) {
        // One entry reads kind_count_rooms and ends in a colon, so kind 3 with count 2 and 5 rooms
        // left becomes "3_2_5:". restoreBless splits on the same two characters, so both must
        // change together.
        saved += formatText("%d_%d_%d:", kind, blessing.count, blessing.roomsLeft);
    }
    KeyValueDAO::saveValue(kBlessKey, saved);
}

void GameControlManager::restoreBless() {
    m_blessings.clear();
    for (const std::string& entry : text::splitNonEmpty(KeyValueDAO::loadValue(kBlessKey), ":")) {
        const std::vector<std::string> fields = text::split(entry, "_");
        BlessLimitTime& blessing = m_blessings[static_cast<enumBless>(text::toInt(fields[0]))];
        if (fields.size() == 3) blessing = {text::toInt(fields[1]), text::toInt(fields[2])};
    }
    if (std::ranges::any_of(m_blessings, [](const auto& entry) { return entry.second.count > 0; })) recomputeParty();

    m_useDragCount = KeyValueDAO::loadIntValue(kDragCountKey);
    notifications().post(msg::kHeroDataChanged);
}

void GameControlManager::clearAllBless() {
    // The settlement still needs to know how many wishes the run held.
    PlayerManager::sharedInstance()->setExpBlessCount(getBlessCount(Experience));
    m_blessings.clear();
    m_useDragCount = 0;
    // The map is empty by now, so this overwrites the stored blessings and a later restoreBless
    // brings none of them back.
    saveBless2DB();
    KeyValueDAO::saveIntValue(kDragCountKey, 0);
}
