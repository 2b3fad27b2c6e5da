/*
 * Fills a trait from its config row and decides whether it fires. Passive traits go by their id
 * and the holder's health, the others by their rate alone.
 */
#include "model/CharactorData.h"

#include "battle/actor/RoundActor.h"
#include "config/GameData.h"
#include "config/ids/Traits.h"
#include "model/Rules.h"
#include "ui/LocalText.h"

CharactorData* CharactorData::create(int id) {
    return engine::make<CharactorData>(id);
}

bool CharactorData::init(int id) {
    m_charId = id;
    if (const charactorInfo* row = GameData::getCharactorInfoFromMap(id)) {
        m_nameKey = row->local_name;
        m_descKey = row->desc;
        m_rate = row->rate;
        m_type = static_cast<EnumCharactorType>(row->trigger);
    }
    return true;
}

bool CharactorData::isGoodChara(int id) {
    // Both ends of the range count as bad, and an id outside it counts as good even if it has no
    // row.
    return id < trait::kBadRangeBegin || id > trait::kBadRangeEnd;
}

bool CharactorData::isSerious() const {
    return m_charId == trait::kMaimed || m_charId == trait::kFrail;
}

bool CharactorData::trigger(RoundActor* holder) const {
    if (m_type != EnumCharactorType::Passive) return rules::chance(m_rate);

    // A null holder fails the health test, so the three traits below do not fire without a
    // fighter.
    const auto isHealthAtMost = [holder](double share) { return holder && holder->getHpRatio() <= share; };
    switch (m_charId) {
        case trait::kRebirth: return isHealthAtMost(0.06);
        case trait::kSelfDestruct: return isHealthAtMost(0.2);
        // The chance is drawn only once health is low enough.
        case trait::kLastStand: return isHealthAtMost(0.15) && rules::chance(0.5);
        default: return true;
    }
}

std::string CharactorData::getNameStr() const {
    return localText(m_nameKey);
}

std::string CharactorData::getDesc() const {
    return localText(m_descKey);
}
