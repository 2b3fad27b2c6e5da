/*
 * Gives fighters their traits and carries out what those traits do. addCharactor applies the
 * lasting effects at once, while a battle trait takes two steps: triggerBattleCharactor draws one
 * and notes it in m_runningChara, and releaseOutCharactor performs it later. Many effects then go
 * through endCharactorAction, which hands the fighter its normal turn; others end differently. In
 * a standalone battle a test list held by control() supplies the battle traits instead of the
 * fighter's own.
 */
#include <algorithm>

#include "battle/BattleServices.h"
#include "battle/actor/RoundActor.h"
#include "battle/flow/Cues.h"
#include "battle/view/HpBar.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Traits.h"
#include "model/CharactorData.h"
#include "model/HeroTypes.h"
#include "player/PlayerManager.h"

using namespace engine;
using enum EnumBuffID;
using enum EnumBuffEffectType;
using battle::control;
using battle::presentation;

namespace {

constexpr float kChampionExtraHp = 5000;
constexpr float kAbsorbingCapacity = 400;
constexpr int kTraitBuffRounds = 2;
constexpr float kSicklyShare = 0.05f;
constexpr float kInspiringShare = 0.1f;
constexpr float kFesteringFactor = 1.5f;
constexpr int kFesteringRounds = 2;

// Returns null when the id is not in the list.
CharactorData* findTrait(const RefVector<CharactorData>& traits, int id) {
    const auto found =
        std::ranges::find_if(traits, [id](const CharactorData* held) { return held->getCharId() == id; });
    return found == traits.end() ? nullptr : found->get();
}

std::vector<RoundActor*> livingHeroes() {
    // Without a battle world the list is empty, so the party effects below do nothing.
    return battle::world() ? battle::world()->livingOf(EnumCampMask::HeroMask) : std::vector<RoundActor*>{};
}

void shieldParty() {
    for (RoundActor* hero : livingHeroes()) {
        // Level 10 gives (1 + 1) * 82.5 = 165, and level 3 gives 107.25, cut to 107.
        const int capacity = static_cast<int>((hero->getLevel() * 0.1 + 1) * 82.5);
        // A hero who already has a shield keeps the larger of the two values, with the rounds set
        // to 2.
        hero->pushBuff(Buff::createBuff(BuffShield, BuffBenefit, static_cast<float>(capacity), kTraitBuffRounds),
                       false);
    }
}

void healParty() {
    for (RoundActor* hero : livingHeroes()) {
        // A tenth of full health without fractions: 255 gives 25. caculateHeal is not asked, so
        // poison does not lessen it.
        const float amount = std::trunc(hero->getMaxHP() * kInspiringShare);
        cue::numberNow(hero, amount, EDamageType::Heal);
        hero->updateHP(amount, EDamageType::Heal, false, false);
    }
}

void worsenWounds(const RoundActor& actor) {
    for (const EnumBuffID id : {BuffPoison, BuffBleed}) {
        if (Buff* wound = actor.heldBuff(id)) {
            // A wound of value 20 with 3 rounds left becomes 30 with 5 rounds.
            wound->setValue(wound->getValue() * kFesteringFactor);
            wound->setRoundleft(wound->getRoundleft() + kFesteringRounds);
        }
    }
}

}  // namespace

void RoundActor::addCharactor(int traitId) {
    // A trait already held or without a row is skipped, so the doubled damage and the extra health
    // below cannot be applied twice for one trait.
    if (hasCharactor(traitId) || !GameData::getCharactorInfoFromMap(traitId)) return;
    m_traits.push_back(CharactorData::create(traitId));

    if (traitId == trait::kDoubleDamage) m_damage *= 2;
    if (traitId == trait::kChampion) {
        m_maxHp += kChampionExtraHp;
        // Health is filled as well: a fighter at 1000 of 3000 ends at 8000 of 8000.
        m_currentHp = m_maxHp;
        if (m_healthBar) m_healthBar->reset(m_maxHp, m_currentHp);
    }
    // Only a body that is still white takes the colour, so a tint set earlier stays.
    if (m_armature && m_armature->getBodyColor() == colors::kWhite) tintForTrait(traitId);
}

// The armature must exist when the row has a tint, since it is used without a check; both callers
// make sure of it.
void RoundActor::tintForTrait(int traitId) {
    const charactorInfo* row = GameData::getCharactorInfoFromMap(traitId);
    if (!row) return;
    const Color tint(row->color.red, row->color.green, row->color.blue);
    // Black in the row means no tint, and only then is its hue looked at.
    if (tint != colors::kBlack) {
        m_armature->setColorWithoutChild(tint);
    } else if (row->hue != 0) {
        setArmatureHue(row->hue);
    }
}

bool RoundActor::hasCharactor(int traitId) const {
    return findTrait(m_traits, traitId) != nullptr;
}

void RoundActor::getCharactorByType(std::vector<CharactorData*>& found, EnumCharactorType type) const {
    for (CharactorData* held : m_traits) {
        if (held->getType() == type) found.push_back(held);
    }
}

// Traits 3 and 7 give "3:7:", which loadRandomCharactor reads back.
std::string RoundActor::getRandomChractorStr() const {
    std::string text;
    for (const CharactorData* held : m_traits) text += std::to_string(held->getCharId()) + ":";
    return text;
}

void RoundActor::loadRandomCharactor(std::string_view text) {
    for (const int id : text::splitInts(text)) {
        // At one point a blow, nobody would get through either of these.
        if (m_isUseDuration && (id == trait::kAbsorbing || id == trait::kChampion)) continue;
        addCharactor(id);
    }
}

void RoundActor::setRunningChara(CharactorData* running) {
    m_runningChara = running;
}

// Returns the trait if it fired, otherwise null. In a standalone battle an enemy gets it from the
// test list without a trigger check and a hero gets nothing; elsewhere the fighter must hold it
// and its own trigger must succeed.
CharactorData* RoundActor::triggerCharactor(int traitId) {
    CharactorData* fired = nullptr;
    if (battle::isStandalone()) {
        if (!isOnHeroSide()) fired = findTrait(control().getTestCharactors(), traitId);
    } else if (CharactorData* held = findTrait(m_traits, traitId); held && held->trigger(this)) {
        fired = held;
    }

    if (fired && fired->getType() == EnumCharactorType::Passive) {
        presentation().showPassiveCharaLabel(this, fired->getNameStr(), EOutlineColor::Green);
    }
    return fired;
}

CharactorData* RoundActor::drawFiringTrait(const std::vector<CharactorData*>& candidates) {
    if (candidates.empty()) return nullptr;
    // One trait is drawn and only that one is tried. If it does not fire, the others get no chance
    // this time.
    CharactorData* drawn = candidates[random::index(static_cast<int>(candidates.size()))];
    return drawn->trigger(this) ? drawn : nullptr;
}

std::vector<RoundActor*> RoundActor::otherLivingHeroes() const {
    std::vector<RoundActor*> others = livingHeroes();
    std::erase(others, this);
    return others;
}

// Asks whether a fired trait would have anything to work on: another living hero, or a wound to
// worsen or cure. Ids not listed give false, so triggerBattleCharactor does not start them.
bool RoundActor::tryReleaseCharactor(const CharactorData* fired) const {
    switch (fired ? fired->getCharId() : 0) {
        case trait::kProtector:
        case trait::kInspiring:
        case trait::kHesitant: return true;
        case trait::kTreacherous:
        case trait::kRestless: return !otherLivingHeroes().empty();
        case trait::kFestering:
        case trait::kSelfCure: return isHoldBuff(BuffPoison) || isHoldBuff(BuffBleed);
        default: return false;
    }
}

bool RoundActor::triggerBattleCharactor() {
    // Only living heroes fighting on the heroes' side start a battle trait; a captive on the other
    // side does not.
    if (!battle::isHeroUnit(m_unitId) || !isOnHeroSide() || m_isDead) return false;

    std::vector<CharactorData*> candidates;
    if (battle::isStandalone()) {
        candidates.assign(control().getTestCharactors().begin(), control().getTestCharactors().end());
    } else {
        getCharactorByType(candidates, EnumCharactorType::Battle);
    }
    CharactorData* fired = drawFiringTrait(candidates);
    // Nothing has changed on the fighter yet, so a trait with no use simply leaves the turn as it
    // was.
    if (!tryReleaseCharactor(fired)) return false;

    beginCharactorAction(fired);
    return true;
}

void RoundActor::beginCharactorAction(CharactorData* fired) {
    presentation().showCharactorInfo(this, fired);
    m_runningChara = fired;
    // The fighter waits in this state with the skills covered until the trait is performed;
    // endCharactorAction undoes both.
    m_roundState = enumRoundState::TraitAction;
    presentation().setSkillCover(true);
}

bool RoundActor::triggerBattlePassiveChractor(int traitId) {
    if (traitId != trait::kAbsorbing) return false;

    // In a standalone battle the test list lends this one trait to the heroes as well.
    if (const CharactorData* lent =
            battle::isStandalone() ? findTrait(control().getTestCharactors(), traitId) : nullptr) {
        presentation().showPassiveCharaLabel(this, lent->getNameStr(), EOutlineColor::Green);
    } else if (!triggerCharactor(traitId)) {
        return false;
    }
    // If this buff is already held, the larger value stays and the rounds start again at 2.
    pushBuff(Buff::createBuff(BuffAbsorbHeal, BuffBenefit, kAbsorbingCapacity, kTraitBuffRounds), false);
    return true;
}

void RoundActor::triggerRoomCharactor() {
    PlayerManager& player = *PlayerManager::sharedInstance();
    // A fighter missing from the player's hero data is left alone.
    if (!player.getHeroDataByGlobalID(m_globalId)) return;

    std::vector<CharactorData*> candidates;
    getCharactorByType(candidates, EnumCharactorType::Room);
    // Held by reference because the trait is still needed for display after the damage has been
    // dealt.
    const RefPtr<CharactorData> fired = drawFiringTrait(candidates);
    if (!fired || fired->getCharId() != trait::kSickly) return;

    const float amount = m_maxHp * kSicklyShare;
    // A twentieth of full health, so 240 loses 12. Protection is not applied, but death resistance
    // still counts and can leave the hero near death.
    const bool killed = updateHP(amount, EDamageType::Damage, true, false);
    showDamageAndUpdateHpBar(amount, EDamageType::Damage, false);
    player.saveBattleActor2Disk(this);
    if (killed) {
        cue::buryOnMap(this);
    } else {
        presentation().showCharactorInfo(this, fired);
    }
}

void RoundActor::releaseOutCharactor() {
    if (!m_runningChara) return;

    // Cases that break reach endCharactorAction at the bottom, so the fighter can still act this
    // turn; cases that return skip it.
    switch (const int id = m_runningChara->getCharId()) {
        case trait::kProtector: shieldParty(); break;
        case trait::kInspiring: healParty(); break;
        case trait::kFestering: worsenWounds(*this); break;
        case trait::kSelfCure:
            clearBuffById(BuffPoison);
            clearBuffById(BuffBleed);
            break;
        case trait::kTreacherous:
        case trait::kRestless: {
            // Looked up again, since heroes may have fallen after the trait was started. With
            // nobody left the turn goes on as usual.
            const std::vector<RoundActor*> others = otherLivingHeroes();
            if (others.empty()) break;
            RoundActor* other = others[random::index(static_cast<int>(others.size()))];
            return id == trait::kTreacherous ? doAttackAlly(other) : doRandomExchange(other);
        }
        case trait::kHesitant: giveUpAction(); return;
        case trait::kSecondWind:
        case trait::kDoubleAction: return takeExtraAction();
        case trait::kSelfDestruct: pushBuff(Buff::createBuff(BuffSelfDestruct, BuffBenefit, 0, 1), false); return;
        default: return;
    }
    endCharactorAction();
}

void RoundActor::takeExtraAction() {
    // A move count other than 0 means the extra action is already spent, so it cannot repeat; a
    // stunned fighter gets none either.
    if (m_moveCount != 0 || isHoldBuff(BuffStun)) {
        m_roundState = enumRoundState::TurnOver;
        return;
    }
    // Marks the extra action as used before control returns to the fighter.
    m_moveCount = 1;
    control().setControlActor(this, true);
    for (SkillData* skill : m_skills) skill->getIsCanUse(m_world);
    endCharactorAction();
}

// The fighter goes on to act as usual in the same turn.
void RoundActor::endCharactorAction() {
    m_roundState = enumRoundState::Ready;
    // The cover lies over the player's skills, so an enemy finishing its trait does not lift it.
    if (isOnHeroSide()) presentation().setSkillCover(false);
}
