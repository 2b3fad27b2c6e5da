/*
 * Keeps a hero's level, health, traits and equipment, and works out what the hero costs to buy,
 * sell or revive. In battle the fighter holds the live health, which getCurrentHp reads and
 * loadBattleInfo copies back into the record. A change of level or equipment recomputes the final
 * properties before it is announced, so that observers read the new values. Prices start from a
 * table value for the level, scaled by quality, and are then adjusted for traits or for worn
 * pieces.
 */
#include "model/HeroData.h"

#include <algorithm>
#include <iterator>

#include "app/Messages.h"
#include "app/SoundPlayer.h"
#include "battle/actor/RoundActor.h"
#include "battle/flow/GameControlManager.h"
#include "battle/skill/SkillData.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleArt.h"
#include "battle/view/BattleUIManager.h"
#include "config/GameData.h"
#include "config/ids/Careers.h"
#include "dungeon/drops/DropsManager.h"
#include "model/CharactorData.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "model/Rules.h"
#include "player/LevelTables.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"

using namespace engine;

namespace {

constexpr double kBirthTraitChance = 0.2;
constexpr int kExpBeyondLastLevel = 99999;
constexpr int kMaxSellPrice = 300000;
constexpr float kWaterPerGold = 0.002f;
constexpr int kLevelUpEffectTag = 1001;

struct MapAbility {
    int career;
    float trap;
    float runaway;
};
constexpr MapAbility kMapAbilities[] = {
    {career::kCrusader, 10, 10}, {career::kAssassin, 0, 20},   {career::kPriest, 10, 10},
    {career::kGunner, 20, 0},    {career::kAlchemist, 15, 5},  {career::kWitchHunter, 5, 15},
    {career::kKnight, 10, 10},   {career::kWyrmcaller, 20, 0}, {career::kSeer, 0, 20},
};

int priceForQuality(float base, int quality) {
    return rules::truncate(std::trunc(base) * qualityPriceFactor(quality));
}

// Each good trait adds a fifth, each bad one takes a fifth and each serious one two; a fifth always remains.
int priceWithTraits(int base, int goodLessBad, int serious) {
    // Multiplied in 64 bits, so that many traits on a high price cannot overflow an int.
    const auto times = [base](int count) { return static_cast<float>(static_cast<std::int64_t>(count) * base); };
    // With a base of 1000, two good traits and a bad one give 1200, and a serious one brings that
    // down to 800. Three serious ones alone would give -200, so the floor of 200 applies.
    const float adjusted = std::trunc(times(1) + 0.2f * times(goodLessBad));
    const int price = rules::truncate(adjusted - 0.4f * times(serious));
    return price >= 0.2 * base ? price : rules::truncate(0.2 * base);
}

float reviveFactor(int level) {
    if (level > 29) return 3;
    if (level > 19) return 2.5f;
    return level > 9 ? 2 : 1;
}

bool isOnDungeonScreen() {
    return CastleUIManager::sharedInstance()->getUIStatus(true) == UIStatusDungeonMap;
}

}  // namespace

HeroData* HeroData::create(int unitId, int level) {
    return make<HeroData>(unitId, level);
}

HeroData::HeroData() = default;

HeroData::~HeroData() {
    // A fighter or a pop-up may hold on to a skill for a moment longer.
    for (SkillData* skill : m_skills) skill->setOwnerData(nullptr);
}

bool HeroData::init(int unitId, int level) {
    m_unitId.value = unitId;
    m_level.value = level;
    if (const actorConfigInfo* row = actorRow()) {
        m_careerName = localName(*row);
        m_quality = row->quality;
    }
    return true;
}

const actorConfigInfo* HeroData::actorRow() const {
    const actorConfigInfo* row = GameData::getActorInfoFromMap(getUnitId());
    // An unknown unit borrows the crusader's row, so init gives it that career name and quality.
    // Its unit id stays as it was.
    return row ? row : GameData::getActorInfoFromMap(career::kCrusader);
}

int HeroData::getCareer() const {
    return career::of(getUnitId());
}

void HeroData::born(const std::string& skillText, int level, const std::vector<std::string>& taken) {
    m_name = loadHeroRandomName(getUnitId(), taken);
    setCurrentHp(kUnsetHp);
    for (const bool good : {true, false}) {
        // Good and bad are rolled separately, so a hero can start with both, one or neither.
        if (rules::chance(kBirthTraitChance)) addCharactorById(DropsManager::getRandomCharactorId(false, good));
    }
    // The level passed in sets only experience and skills here; m_level was set by init.
    m_exp.value = experienceTable(level);
    m_luck = 0;
    setRunawyAndUntrap();
    setSkillBySerialStr(skillText, level);
}

std::string HeroData::loadHeroRandomName(int unitId, const std::vector<std::string>& taken) {
    std::vector<std::string> names;
    for (const heroRandomName& row : GameData::getHeroNameInfoVectorFromMap(career::of(unitId))) {
        const std::string fix = localText(row.local_fix);
        const std::string name = localText(row.local_name);
        names.push_back(row.fix_pos == 1 ? fix + name : name + fix);
    }
    // With no names for the career there is nothing to pick from.
    if (names.empty()) return {};

    // Two heroes of one name in the roster or the tavern cannot be told apart, so a name in use is passed over while
    // the career has a free one; with none free, any will do. One draw either way keeps a seeded game's course.
    std::vector<std::string> free;
    std::copy_if(names.begin(), names.end(), std::back_inserter(free),
                 [&](const std::string& name) { return std::find(taken.begin(), taken.end(), name) == taken.end(); });
    return engine::random::pick(free.empty() ? names : free);
}

void HeroData::setRunawyAndUntrap() {
    for (const MapAbility& ability : kMapAbilities) {
        // A career missing from the table keeps the values it had.
        if (ability.career != getCareer()) continue;
        m_trap = ability.trap;
        m_runaway = ability.runaway;
    }
}

void HeroData::gainExp(int amount) {
    if (getLevel() >= kMaxHeroLevel) return;
    // Added as doubles, because the sum of two ints could overflow before it is truncated.
    m_exp.value = rules::truncate(static_cast<double>(getExp()) + amount);

    // Searched from the top down, so one gain can cross several levels. If level 4 asked for 300
    // and level 5 for 500, a total of 450 would stop at 4. The search ends at the current level,
    // so a hero never drops one.
    int reached = kMaxHeroLevel;
    while (reached > getLevel() && getExp() < experienceTable(reached)) --reached;
    if (reached == getLevel()) return;

    m_level.value = reached;
    caculateFinalProperty(true);
    notifications().post(msg::kHeroUpgrade, this);
    celebrateLevelUp();
}

void HeroData::celebrateLevelUp() const {
    RoundActor* fighter = actorOnStage();
    // A hero without a fighter on stage levels up without any effect or sound.
    if (!fighter) return;
    fighter->setLevel(getLevel());
    // The heal figure goes up first, where it always rises; the word then stands under it and under the words of the
    // heroes raised in the same moment.
    fighter->recoverWhenUpgrade();
    BattleUIManager::sharedInstance()->showEffectLabel(fighter, "text_upgrade.png");
    ActionCreator::runEffectOnBody(fighter, effect_path::kLevelUp, enumBoneLoation::Breast, kLevelUpEffectTag);
    SoundPlayer::getInstance()->playAudio("levelup_hero");
    notifications().post(msg::kHeroDataChanged);
}

bool HeroData::isCanUpgrade(int amount) const {
    // A hero with 250 experience whose next level asks for 300 can rise with an amount of 50.
    return getLevel() < kMaxHeroLevel && amount >= experienceTable(getLevel() + 1) - getExp();
}

int HeroData::getLvNeedExp(int level) {
    return level > kMaxHeroLevel ? kExpBeyondLastLevel : experienceTable(level);
}

RoundActor* HeroData::actorInBattle() const {
    // The fighter counts only on the dungeon screen and during a battle; otherwise the stored
    // health is the valid one.
    return m_actor && isOnDungeonScreen() && GameControlManager::sharedInstance()->isInBattle() ? m_actor : nullptr;
}

RoundActor* HeroData::actorOnStage() const {
    if (!m_actor || !isOnDungeonScreen()) return nullptr;
    // Asks for a player action other than None, not for a battle, so a level gained outside a
    // fight can be shown too.
    return GameControlManager::sharedInstance()->getPlayerAction() != PlayerAction::None ? m_actor : nullptr;
}

float HeroData::getCurrentHp(bool stored) const {
    const RoundActor* fighter = stored ? nullptr : actorInBattle();
    return fighter ? fighter->getCurrentHP() : m_currentHp.value;
}

void HeroData::loadBattleInfo(RoundActor* fighter) {
    if (!fighter) return;
    m_isDead = fighter->getIsDead();
    // A living fighter left with 0.4 health is stored with 1, so that a survivor does not come
    // back with next to nothing.
    setCurrentHp(m_isDead ? fighter->getCurrentHP() : std::max(fighter->getCurrentHP(), 1.0f));
    m_buffStr = fighter->getBuffStr();
    m_standSlot = fighter->getStandingSlot();
}

void HeroData::recover() {
    setCurrentHp(finalValue(EnumBaseProperty::MaxHp));
    m_buffStr.clear();
    m_isDead = false;
}

void HeroData::resetDungeonProperty() {
    // Dropping the run's changes means going back to a copy of the final table.
    m_dungeonPropertyTable = m_finalPropertyTable;
    m_buffStr.clear();
    // Health that the run's blessings gave ends with the run.
    const float maxHp = finalValue(EnumBaseProperty::MaxHp);
    // Compares the stored value and only lowers it; a wounded hero is not healed here.
    if (m_currentHp.value > maxHp) setCurrentHp(maxHp);
}

ItemGameObject* HeroData::getEquipment(EnumEquipmentType slot) const {
    // The unsigned cast makes a negative slot huge, so one bounds check covers both ends.
    const auto index = static_cast<std::size_t>(slot);
    return index < m_equipmentSlots.size() ? m_equipmentSlots[index].get() : nullptr;
}

EquipmentObject* HeroData::wornPiece(EnumEquipmentType slot) const {
    const ItemGameObject* icon = getEquipment(slot);
    return icon ? icon->getEquipment() : nullptr;
}

void HeroData::assignEquipment(EnumEquipmentType slot, ItemGameObject* icon) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= m_equipmentSlots.size()) return;
    // The old icon may still be in use by a caller further up the stack, so it is kept alive until
    // the frame ends.
    if (m_equipmentSlots[index]) rules::keepUntilFrameEnds(m_equipmentSlots[index]);
    // An icon that carries no piece of equipment empties the slot.
    m_equipmentSlots[index] = icon && icon->getEquipment() ? icon : nullptr;
}

void HeroData::setEquipment(EnumEquipmentType slot, ItemGameObject* icon) {
    const ItemGameObject* before = getEquipment(slot);
    assignEquipment(slot, icon);
    // The same icon again, or a slot out of range, changes nothing and so causes no recomputing,
    // message or save.
    if (getEquipment(slot) == before) return;

    caculateFinalProperty(false);
    notifications().post(msg::kHeroDataChanged);
    PlayerManager::sharedInstance()->saveHero(this);
}

bool HeroData::isWearingEquipment() const {
    return std::ranges::any_of(m_equipmentSlots, [](const ItemGameObject* icon) { return icon != nullptr; });
}

int HeroData::getPrice(bool revive) const {
    // Traits do not affect the cost of a revival.
    if (revive) return priceForQuality(revivePriceTable(getLevel()), m_quality);

    int goodLessBad = 0;
    int serious = 0;
    for (const CharactorData* trait : m_charactors) {
        // Tested first so that a serious trait is not also counted as an ordinary bad one.
        if (trait->isSerious()) {
            ++serious;
        } else {
            goodLessBad += trait->isGoodChara() ? 1 : -1;
        }
    }
    return priceWithTraits(priceForQuality(levelPriceTable(getLevel()), m_quality), goodLessBad, serious);
}

int HeroData::getSellPrice() const {
    return std::clamp(getPrice(false) / 2, 0, kMaxSellPrice);
}

int HeroData::getGraveyardReviveWater() const {
    int equipment = 0;
    for (const EnumEquipmentType slot : kEquipmentSlots) {
        if (const EquipmentObject* piece = wornPiece(slot)) equipment += piece->getGraveyardPrice();
    }
    // The level factor applies to the body alone. A revive price of 10000 at level 15 counts as
    // 20000, and with 5000 for equipment the total of 25000 costs 50 water.
    const float body = static_cast<float>(getPrice(true)) * reviveFactor(getLevel());
    return rules::truncate((body + static_cast<float>(equipment)) * kWaterPerGold);
}
