/*
 * Keeps the traits of a hero in one list: adds and removes them by id, draws one at random and
 * clears groups of them. The lookup by id serves both adding, which refuses an id already held,
 * and removing, which ignores an unknown one. Suit traits share the list with the rest.
 */
#include <algorithm>

#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "model/Rules.h"

namespace {

bool isBad(const CharactorData* trait) {
    return !trait->isGoodChara();
}

bool isFromSuit(const CharactorData* trait) {
    return trait->getType() == EnumCharactorType::Passive;
}

}  // namespace

CharactorData* HeroData::addCharactorById(int id) {
    if (getCharactorById(id)) return nullptr;
    return m_charactors.emplace_back(CharactorData::create(id));
}

void HeroData::delCharactorById(int id) {
    CharactorData* trait = getCharactorById(id);
    if (!trait) return;
    // Must come before the erase, which drops the list's entry while callers may still use the
    // pointer this frame.
    rules::keepUntilFrameEnds(trait);
    engine::eraseFirst(m_charactors, trait);
}

CharactorData* HeroData::getCharactorById(int id) const {
    for (CharactorData* trait : m_charactors) {
        if (trait->getCharId() == id) return trait;
    }
    return nullptr;
}

CharactorData* HeroData::getRandomCharactor(bool good) const {
    std::vector<CharactorData*> candidates;
    for (CharactorData* trait : m_charactors) {
        // Suit traits are never drawn, whichever kind is asked for.
        if (trait->isGoodChara() == good && !isFromSuit(trait)) candidates.push_back(trait);
    }
    return candidates.empty() ? nullptr : engine::random::pick(candidates);
}

bool HeroData::isHoldBadCharactor() const {
    return std::ranges::any_of(m_charactors, isBad);
}

void HeroData::clearSuitCharactor() {
    std::erase_if(m_charactors, isFromSuit);
}

void HeroData::clearBadCharactor() {
    std::erase_if(m_charactors, isBad);
}
