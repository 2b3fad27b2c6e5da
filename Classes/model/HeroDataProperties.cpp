/*
 * Works out a hero's numbers in two tables: the final one, built from level growth, gear, suits
 * and traits, and the dungeon one, a copy that curses and blessings then change.
 * caculateFinalProperty runs the stages, and their order matters because some bonuses multiply
 * what earlier stages added. The bonuses themselves stand in constant rule tables that the methods
 * walk through. wearAllEquipment counts the worn suit pieces, and the suit stage reads those
 * counts afterwards. getProperty answers from either table or from a live fighter, while getScore
 * uses the final table alone.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "config/GameData.h"
#include "config/ids/Careers.h"
#include "config/ids/Traits.h"
#include "model/CharactorData.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;
using enum EnumBaseProperty;

namespace {

// A healer with 100 Attack gets 30 HealPoint from it.
constexpr double kHealShareOfAttack = 0.3;
constexpr double kPercent = 0.01;
constexpr float kBlessedDeathResCap = 0.8f;

// Pointers to the two columns of the actor row, so that one loop can work out each property as
// base + growth * level.
struct GrowingProperty {
    EnumBaseProperty property;
    float actorConfigInfo::*base;
    float actorConfigInfo::*growth;
};
constexpr GrowingProperty kGrowingProperties[] = {
    {Attack, &actorConfigInfo::ap, &actorConfigInfo::g_ap},
    {Accuracy, &actorConfigInfo::acc, &actorConfigInfo::g_acc},
    {Speed, &actorConfigInfo::speed, &actorConfigInfo::g_speed},
    {Critical, &actorConfigInfo::critical, &actorConfigInfo::g_critical},
    {MaxHp, &actorConfigInfo::hp, &actorConfigInfo::g_hp},
    {Dodge, &actorConfigInfo::dodge, &actorConfigInfo::g_dodge},
    {Protection, &actorConfigInfo::prot, &actorConfigInfo::g_prot},
    {DeathRes, &actorConfigInfo::death_res, &actorConfigInfo::g_death_res},
    {CriticalRes, &actorConfigInfo::cri_res, &actorConfigInfo::g_cri_res},
};

// What a suit or a trait does: changes one property, or grants a trait.
struct Bonus {
    // The enum's zero value means that no property changes, which is what grants() leaves here;
    // addSuitProperty tests for it before it calls applyTo.
    EnumBaseProperty property{};
    double factor = 1;
    double amount = 0;
    int traitId = 0;

    // The defaults make the unused half harmless: plus() keeps a factor of 1 and times() an amount
    // of 0.
    void applyTo(float& value) const { value = static_cast<float>(value * factor + amount); }
};
constexpr Bonus plus(EnumBaseProperty property, double amount) {
    return {.property = property, .amount = amount};
}
constexpr Bonus times(EnumBaseProperty property, double factor) {
    return {.property = property, .factor = factor};
}
constexpr Bonus grants(int traitId) {
    return {.traitId = traitId};
}

struct SuitRule {
    int suitId;
    bool cumulative;  // otherwise only the bonus of the tier reached applies
    // Entry 0 belongs to tier 1. Entries left out are default bonuses, which neither change a
    // property nor grant a trait.
    std::array<Bonus, 3> tiers;
};
// Rows apply from top to bottom, and a suit may have several: EnumAncient takes its traits from
// one row and its DeathRes from the next. The order of tiers counts too: suit 8 at tier 3 turns an
// Attack of 100 into 120, then 144. A row with a single bonus must be cumulative, or the bonus
// would vanish at tier 2.
constexpr SuitRule kSuitRules[] = {
    {1, true, {plus(Attack, 20), plus(HitRate, 0.1), grants(trait::kLifeSteal)}},
    {2, true, {plus(HealPoint, 15), plus(MissRate, 0.1), times(HealPoint, 1.2)}},
    {3, true, {plus(Speed, 10), plus(Recovery, 20), grants(trait::kFirstStrike)}},
    {4, true, {plus(Critical, 0.1), plus(Penetration, 60), plus(MissRate, 0.2)}},
    {5, true, {plus(Penetration, 30), plus(HitRate, 0.1), grants(trait::kFirstStrike)}},
    {6, true, {plus(Speed, 10), plus(CriticalRes, 0.5), plus(Recovery, 40)}},
    {7, true, {times(MaxHp, 1.1), plus(Penetration, 60), grants(trait::kThorns)}},
    {8, true, {plus(Attack, 20), plus(MaxHp, 80), times(Attack, 1.2)}},
    {9, true, {plus(Luck, 30), plus(Luck, 40), plus(Luck, 50)}},
    {10, true, {plus(Luck, 20), plus(Luck, 30), plus(Luck, 40)}},
    {11, true, {grants(trait::kArmorPiercing)}},
    {12, true, {grants(trait::kAbsorbing)}},
    {13, true, {grants(trait::kDoubleAction)}},
    {14, false, {plus(MissRate, 0.04), plus(MissRate, 0.12), plus(MissRate, 0.24)}},
    {15, false, {plus(HitRate, 0.04), plus(HitRate, 0.12), plus(HitRate, 0.24)}},
    {16, false, {plus(DeathRes, 0.05), plus(DeathRes, 0.15), plus(DeathRes, 0.3)}},
    {17, false, {plus(Penetration, 10), plus(Penetration, 30), plus(Penetration, 60)}},
    {18, false, {plus(HealPoint, 10), plus(HealPoint, 25), plus(HealPoint, 45)}},
    {EnumAncient, false, {grants(trait::kAncientLore1), grants(trait::kAncientLore2), grants(trait::kAncientLore3)}},
    {EnumAncient, false, {plus(DeathRes, 0.05), plus(DeathRes, 0.1), plus(DeathRes, 0.15)}},
    {EnumVoidLegacy, true, {grants(trait::kImmune)}},
    {EnumVoidLegacy, true, {plus(Protection, -50)}},
};

struct TraitRule {
    int traitId;
    Bonus bonus;
};
// A trait with two effects has two rows. No property here has both a sum and a factor, so the
// order of the hero's traits does not change the result. Trap and Runaway amounts are fractions:
// 0.1 is ten points of percent.
constexpr TraitRule kStaticTraitRules[] = {
    {trait::kLucky, plus(Luck, 10)},          {trait::kNimble, plus(Trap, 0.1)},  {trait::kNimble, plus(Runaway, 0.1)},
    {trait::kTenacious, plus(DeathRes, 0.1)}, {trait::kClumsy, plus(Trap, -0.1)}, {trait::kClumsy, plus(Runaway, -0.1)},
    {trait::kMaimed, times(Attack, 0.5)},     {trait::kFrail, times(MaxHp, 0.5)},
};

struct Curse {
    enumBless kind;
    float protection;
    float speed;
};
constexpr Curse kCurses[] = {{enumBless::Curse, 50, 20}, {enumBless::GreaterCurse, 150, 50}};

enum class BlessEffect { Add, AddUpToCap, Multiply };
struct BlessRule {
    enumBless kind;
    EnumBaseProperty property;
    BlessEffect effect = BlessEffect::Add;
};
// In order: the greater death resistance comes after the cap, and so can pass it.
constexpr BlessRule kBlessRules[] = {
    {enumBless::Attack, Attack, BlessEffect::Multiply},
    {enumBless::Attack, HealPoint, BlessEffect::Multiply},
    {enumBless::Health, MaxHp, BlessEffect::Multiply},
    {enumBless::DeathResistance, DeathRes, BlessEffect::AddUpToCap},
    {enumBless::Agility, Trap},
    {enumBless::Agility, Runaway},
    {enumBless::Luck, Luck},
    {enumBless::TowerLuck, Luck},
    {enumBless::GreaterDeathResistance, DeathRes},
    {enumBless::GreaterAgility, Trap},
    {enumBless::GreaterAgility, Runaway},
    {enumBless::Accuracy, Accuracy},
    {enumBless::Healing, HealPoint, BlessEffect::Multiply},
    {enumBless::Protection, Protection},
    {enumBless::Speed, Speed},
};

float blessed(float value, BlessEffect effect, float count, float strength) {
    if (effect == BlessEffect::Multiply) return static_cast<float>(value * (1.0 + count * strength));
    const float sum = std::fma(count, strength, value);
    return effect == BlessEffect::AddUpToCap ? std::min(sum, kBlessedDeathResCap) : sum;
}

// Properties that a fighter has no getter for here, such as Luck, Trap and Runaway, give nullopt,
// and getProperty then keeps the value from its table.
std::optional<float> fighterValue(const RoundActor& fighter, EnumBaseProperty property) {
    switch (property) {
        case Attack: return fighter.getDamage();
        case Accuracy: return fighter.getAcc();
        case Speed: return fighter.getSpeed();
        case Critical: return fighter.getCritical();
        case MaxHp: return fighter.getMaxHP();
        case Dodge: return fighter.getDodge();
        case Protection: return fighter.getProtect();
        case DeathRes: return fighter.getDeathRes();
        case CriticalRes: return fighter.getCriticalRes();
        case Recovery: return fighter.getRecover();
        case HealPoint: return fighter.getHealPoint();
        case Penetration: return fighter.getPenetration();
        case HitRate: return fighter.getHitRate();
        case MissRate: return fighter.getMissRate();
        default: return std::nullopt;
    }
}

// Looks up with find, because operator[] would insert an entry and cannot be used on a const
// table. A property with no entry reads as 0.
float valueIn(const std::map<EnumBaseProperty, SafeValueFloat>& table, EnumBaseProperty property) {
    const auto found = table.find(property);
    return found == table.end() ? 0 : found->second.value;
}

}  // namespace

// Rebuilds both tables from the start, so values written by setProperty alone are lost here, while
// those from fixBaseProperty return.
void HeroData::caculateFinalProperty(bool resetHp) {
    loadBaseProperties();
    wearAllEquipment();
    clearSuitCharactor();
    // Suits come before the traits, so that a trait that halves Attack or MaxHp also halves what
    // gear and suits gave.
    addSuitProperty();
    for (const CharactorData* trait : m_charactors) gainCharactor(trait);

    // The copy must be fresh before the blessings go on; applying them to an already blessed table
    // would count them twice.
    m_dungeonPropertyTable = m_finalPropertyTable;
    if (CastleUIManager::sharedInstance()->getUIStatus(true) == UIStatusDungeonMap) applyBlessings();

    const float maxHp = dungeonValue(MaxHp);
    // Measured against the blessed maximum. HP is filled on request or when still unset, and cut
    // when above the maximum. Otherwise it stays: 80 HP remain 80 when the maximum rises from 100
    // to 150.
    if (resetHp || std::trunc(m_currentHp.value) == kUnsetHp || m_currentHp.value > maxHp) setCurrentHp(maxHp);

    // Comes last, since the fighter is handed this hero and should find the tables and the HP
    // already settled.
    RoundActor* fighter = actorOnStage();
    if (fighter && !fighter->getIsDead()) fighter->refreshBattleData(this, resetHp);
}

void HeroData::loadBaseProperties() {
    m_finalPropertyTable.clear();
    if (const actorConfigInfo* row = actorRow()) {
        // With a base of 100 and a growth of 10, a hero of level 5 gets 150.
        for (const auto& [property, base, growth] : kGrowingProperties) {
            finalValue(property) = std::fma(row->*growth, static_cast<float>(getLevel()), row->*base);
        }
    }
    if (career::isHealer(getUnitId())) addHealingFor(finalValue(Attack));
    finalValue(Luck) = static_cast<float>(m_luck);
    // The members hold percent and the tables hold fractions: 5 becomes 0.05.
    finalValue(Trap) = static_cast<float>(m_trap * kPercent);
    finalValue(Runaway) = static_cast<float>(m_runaway * kPercent);
    // Written after the row's values to replace them, and before any gear, which adds on top.
    for (const auto& [property, value] : m_fixedBase) finalValue(property) = value;
}

// Starts the suit counts from zero, so it has to run before addSuitProperty and checkSuitEffect
// can give the tiers of the gear now worn.
void HeroData::wearAllEquipment() {
    m_suitCountTable.clear();
    for (ItemGameObject* icon : m_equipmentSlots) {
        if (!icon) continue;
        EquipmentObject* piece = icon->getEquipment();
        // Ancient pieces follow the hero's level. They are brought up to date before wearUp reads
        // them, or the old level's values would be added.
        if (piece->getSuitId() == EnumAncient && piece->getLevel() != getLevel()) {
            icon->resetLevelLabel(getLevel());
            piece->updateProperty(getLevel());
        }
        wearUp(piece);
        if (piece->getSuitId() != EnumNoSuit) ++m_suitCountTable[piece->getSuitId()];
    }
}

// Adds to the final table without touching the suit counts; a second call for the same piece adds
// it again. For a healer the piece's Attack also heals: 20 Attack gives 6 HealPoint more. Attack
// from suits and traits gives none.
void HeroData::wearUp(const EquipmentObject* equipment) {
    for (const auto& [property, value] : equipment->getProperties()) finalValue(property) += value;
    if (career::isHealer(getUnitId())) addHealingFor(equipment->getProperty(Attack));
}

void HeroData::addHealingFor(float attack) {
    plus(HealPoint, kHealShareOfAttack * attack).applyTo(finalValue(HealPoint));
}

void HeroData::addSuitProperty() {
    for (const SuitRule& rule : kSuitRules) {
        const int tier = checkSuitEffect(rule.suitId);
        if (tier == 0) continue;
        // A cumulative suit applies each tier up to the one reached, the others just the last. At
        // tier 2, suit 4 gives Critical 0.1 and Penetration 60, whereas suit 17 gives Penetration
        // 30 and not 40.
        for (int i = rule.cumulative ? 0 : tier - 1; i < tier; ++i) {
            const Bonus& bonus = rule.tiers[i];
            if (bonus.traitId != 0) addCharactorById(bonus.traitId);
            if (bonus.property != EnumBaseProperty{}) bonus.applyTo(finalValue(bonus.property));
        }
    }
}

// Two or three pieces make tier 1, four or more tier 2, and the full set tier 3. The full set is
// tested last, so a suit with a total of 3 stays at tier 1 with all its pieces on. Without a row
// for the suit, tier 2 is the highest.
int HeroData::checkSuitEffect(int suitId) const {
    if (suitId <= EnumNoSuit || suitId > EnumVoidLegacy) {
        CastleUIManager::printAssertInfo("suitid > 0 && suitid <= EnumSuitEquipment::EnumVoidLegacy");
    }
    const int pieces = checkSuitCountOnbody(suitId);
    if (pieces < 2) return 0;
    if (pieces < 4) return 1;
    const baseSuitInfo* suit = GameData::getSuitInfo(suitId);
    return suit && pieces >= suit->total ? 3 : 2;
}

int HeroData::checkSuitCountOnbody(int suitId) const {
    const auto found = m_suitCountTable.find(suitId);
    return found == m_suitCountTable.end() ? 0 : found->second;
}

// Goes through all the rows without stopping at the first match, because a trait such as kNimble
// has two. Traits of another type change nothing here.
void HeroData::gainCharactor(const CharactorData* trait) {
    if (!trait || trait->getType() != EnumCharactorType::Static) return;
    for (const auto& [traitId, bonus] : kStaticTraitRules) {
        if (traitId == trait->getCharId()) bonus.applyTo(finalValue(bonus.property));
    }
}

void HeroData::applyBlessings() {
    const GameControlManager* control = GameControlManager::sharedInstance();
    for (const Curse& curse : kCurses) {
        // A curse counts once however often it was taken, but the two kinds add up: together they
        // cost 200 Protection and 70 Speed.
        if (control->getBlessCount(curse.kind) <= 0) continue;
        dungeonValue(Protection) -= curse.protection;
        dungeonValue(Speed) -= curse.speed;
    }
    for (const auto& [kind, property, effect] : kBlessRules) {
        const blessInfo* row = GameData::getBlessInfoFromMap(static_cast<int>(kind));
        const auto count = static_cast<float>(control->getBlessCount(kind));
        // A kind without a row gets a strength of 0 and so adds nothing.
        dungeonValue(property) = blessed(dungeonValue(property), effect, count, row ? row->value : 0);
    }
}

// Final reads the final table; the other sources start from the dungeon table and let a fighter's
// live value replace it. Fighter takes the linked one as it is, Current just the one that
// actorInBattle accepts.
float HeroData::getProperty(EnumBaseProperty property, PropComeFrom source, Color* color) const {
    const float plain = valueIn(m_finalPropertyTable, property);
    float value = source == PropComeFrom::Final ? plain : valueIn(m_dungeonPropertyTable, property);

    // A hero who joined during the battle has no fighter, and answers from the tables.
    const RoundActor* fighter = source == PropComeFrom::Fighter   ? m_actor
                                : source == PropComeFrom::Current ? actorInBattle()
                                                                  : nullptr;
    if (fighter) value = fighterValue(*fighter, property).value_or(value);

    if (color) *color = value == plain ? colors::kWhite : value > plain ? colors::kGreen : colors::kRed;
    return value;
}

// Writes both tables, so that the readers agree until the next caculateFinalProperty.
void HeroData::setProperty(EnumBaseProperty property, float value) {
    finalValue(property) = value;
    dungeonValue(property) = value;
}

void HeroData::fixBaseProperty(EnumBaseProperty property, float value) {
    m_fixedBase[property] = value;
    // Until the next recalculation the bare value shows: a base Attack fixed at 50 under a weapon
    // of +20 reads 50 now and 70 afterwards.
    setProperty(property, value);
}

// Offence times staying power.
std::int64_t HeroData::getScore() const {
    const auto of = [this](EnumBaseProperty property) { return valueIn(m_finalPropertyTable, property); };

    // The larger of Attack and HealPoint counts, so a healer is not rated by a weak Attack.
    // Blessings do not enter the score, which reads the final table.
    float offence = std::fma(150.0f, of(Critical), std::max(of(Attack), of(HealPoint)));
    offence = std::fma(0.2f, of(Speed), offence);
    // An Accuracy of 1 is neutral, and less lowers the offence: 0.9 costs 12.8.
    offence = std::fma(128.0f, of(Accuracy) - 1, offence);
    offence = std::fma(0.55f, of(Penetration), offence);

    float defence = std::fma(0.55f, of(Protection), 4 * of(Dodge));
    defence = std::fma(8.0f, of(CriticalRes), defence);
    // Defence acts as a multiplier that is 1 when there is none. An offence of 117 with 200 MaxHp
    // and no defence scores 23400; a defence of 100 would make that four times as much. The
    // fraction is cut off.
    return static_cast<std::int64_t>(offence * of(MaxHp) * std::fma(0.03f, defence, 1.0f));
}
