/*
 * Builds a fighter from its unit row or from a hero's data, then carries it through battle set-up,
 * turn clean-up and entering or leaving the scene. Both ways of creation start in `loadProperty`,
 * and the hero's way then replaces health, traits and most properties with the hero's own values.
 * Hero and fighter refer to each other, a link made only once loading has succeeded and undone by
 * the destructor. Buff changes sit in the same property fields that a reload overwrites, so
 * `refreshBattleData` has to add them again afterwards.
 */
#include "battle/actor/RoundActor.h"

#include <algorithm>

#include "app/HueHelper.h"
#include "app/Messages.h"
#include "battle/BattleServices.h"
#include "battle/ai/BTLBehaviorTree.h"
#include "battle/view/HpBar.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Traits.h"
#include "dungeon/map/MapManager.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"

using namespace engine;

namespace {

// Heal power as a share of damage.
constexpr float kHeroHealShare = 0.3f;
constexpr float kMonsterHealShare = 0.6f;

constexpr int kEndOfSkillList = -1;

// Deeper levels wake more of the three traits in a monster's row.
int activeTableTraits() {
    // Both thresholds are exclusive: level 36 still wakes one trait and 37 two, level 72 two and
    // 73 three. An endless map starts at two and wakes the third from level 21.
    constexpr int kSecondTraitLevel = 36;
    constexpr int kThirdTraitLevel = 72;
    constexpr int kThirdTraitLevelEndless = 20;

    if (battle::isStandalone()) return 3;
    // Away from the dungeon map no table trait wakes, so the unlock level is not consulted.
    if (CastleUIManager::sharedInstance()->getUIStatus(true) != UIStatusDungeonMap) return 0;

    const MapManager& map = *MapManager::getInstance();
    const int level = map.getUnlockLevel();
    if (map.isEndless()) return level > kThirdTraitLevelEndless ? 3 : 2;
    if (level > kThirdTraitLevel) return 3;
    return level > kSecondTraitLevel ? 2 : 1;
}

}  // namespace

// A later duplicate key replaces the earlier value, and an entry with more than two parts counts
// as a key alone. With ":" and "_", "12_3:7" gives 7 the value 1 and 12 the value 3, in key order
// rather than text order.
void getIntMapFromStr(std::map<int, int>& map, std::string_view text, std::string_view sep1, std::string_view sep2) {
    map.clear();
    for (const std::string& entry : text::splitNonEmpty(text, sep1)) {
        const std::vector<std::string> pair = text::split(entry, sep2);
        if (!pair.empty()) map[text::toInt(pair[0])] = pair.size() == 2 ? text::toInt(pair[1]) : 1;
    }
}

RoundActor* RoundActor::create(HeroData* hero) {
    return make<RoundActor>(hero);
}

RoundActor* RoundActor::create(int unitId, int globalId, bool withSkills, int level) {
    return make<RoundActor>(unitId, globalId, withSkills, level);
}

RoundActor::RoundActor() = default;

RoundActor::~RoundActor() {
    // The hero may already have been given a newer fighter; clearing the link without this check
    // would cut that one off.
    if (m_hero && m_hero->getActor() == this) m_hero->setActor(nullptr);
}

bool RoundActor::init(HeroData* hero) {
    if (!hero || !loadProperty(hero->getUnitId(), hero->getGlobalId(), hero->getLevel())) return false;
    loadHeroData(*hero);
    m_hero = hero;
    hero->setActor(this);
    return true;
}

bool RoundActor::init(int unitId, int globalId, bool withSkills, int level) {
    if (!loadProperty(unitId, globalId, level)) return false;
    if (withSkills) loadNewSkill(level);
    return true;
}

// The order of the steps matters. Identity comes first because growth reads the hit-counting flag,
// and traits come before the current health is filled because one of them doubles the maximum.
bool RoundActor::loadProperty(int unitId, int globalId, int level) {
    m_config = GameData::getActorInfoFromMap(unitId);
    if (!m_config) {
        battle::report(formatText("error unitid[%d]", unitId));
        return false;
    }
    const bool isHero = battle::isHeroUnit(unitId);
    readIdentity(*m_config, unitId, globalId, level);
    growProperties(*m_config, level, isHero);
    // A hero's traits come from its `HeroData` instead, so the row's traits are left out for hero
    // units.
    if (!isHero) loadTableTraits();
    m_currentHp = m_maxHp;
    using enum EnumBaseProperty;
    // Taken after the traits, so a doubled heal power is part of the reference values, while later
    // buffs are not. Maximum health is not recorded.
    m_loadedProperties = {
        {Attack, m_damage},       {Speed, m_speed},        {Dodge, m_dodge},       {Accuracy, m_acc},
        {Critical, m_critical},   {Protection, m_protect}, {DeathRes, m_deathRes}, {CriticalRes, m_criticalRes},
        {HealPoint, m_healPoint}, {Recovery, m_recover}};
    return true;
}

void RoundActor::readIdentity(const actorConfigInfo& row, int unitId, int globalId, int level) {
    m_unitId = unitId;
    m_globalId = globalId;
    // A level fixed by the row wins; otherwise the given level is raised to at least 1, so 0 shows
    // as 1.
    m_level = row.level != 0 ? row.level : std::max(1, level);
    m_camp = battle::isHeroUnit(unitId) ? EnumCampMask::HeroMask : EnumCampMask::EnemyMask;
    m_career = battle::localized(row.local_name, row.name);
    m_typeStr = row.type;
    m_quality = static_cast<EnumMonsterType>(row.quality);
    m_preferSlot = static_cast<enumStandPrefer>(row.stand);
    m_bodySize = row.size;
    m_isUseDuration = row.duration > 0;
}

// A unit grows by the level that was asked for, even when its row fixes the level that it shows.
void RoundActor::growProperties(const actorConfigInfo& row, int level, bool isHero) {
    const auto grown = [level](float base, float growth) { return base + growth * static_cast<float>(level); };
    const MapManager& map = *MapManager::getInstance();
    // For a unit that counts hits, the maximum is the row's number of hits, without rate or
    // growth. Otherwise the rate scales the base alone: base 20, rate 1.5, growth 3 and level 4
    // give 30 + 12 = 42.
    m_maxHp = m_isUseDuration ? static_cast<float>(row.duration) : grown(map.getHpRate() * row.hp, row.g_hp);
    m_damage = grown(map.getDamageRate() * row.ap, row.g_ap);
    m_speed = grown(row.speed, row.g_speed);
    m_dodge = grown(row.dodge, row.g_dodge);
    m_acc = grown(row.acc, row.g_acc);
    m_critical = grown(row.critical, row.g_critical);
    m_protect = grown(row.prot, row.g_prot);
    m_deathRes = grown(row.death_res, row.g_death_res);
    m_criticalRes = grown(row.cri_res, row.g_cri_res);
    // Uses the damage that was just grown, map rate included, so it must come after it: damage 50
    // gives a monster 30 and a hero 15.
    m_healPoint = m_damage * (isHero ? kHeroHealShare : kMonsterHealShare);
}

void RoundActor::loadTableTraits() {
    const int ids[] = {m_config->chara_0, m_config->chara_1, m_config->chara_2};
    // The count runs from 0 to 3 and so never exceeds the three ids; an id of 0 marks an empty
    // place.
    for (const int id : std::span(ids).first(activeTableTraits())) {
        if (id == 0) continue;
        m_traits.push_back(CharactorData::create(id));
        if (id == trait::kDoubleHealth) m_maxHp *= 2;
        if (id == trait::kGreatHealer) m_healPoint *= 2;
    }
}

void RoundActor::loadHeroData(HeroData& hero) {
    for (const SkillData* skill : hero.getSkills()) {
        // The fighter gets skill objects of its own, bound to it, so that clearing per-turn state
        // here does not touch the hero's list.
        m_skills.push_back(SkillData::create(skill->skillId, skill->getSkillLevel(), this));
    }
    addExchangeSkill();

    m_camp = EnumCampMask::HeroMask;
    loadHeroProperties(hero);
    // Replaces the full health that `loadProperty` filled in, so a wounded hero enters wounded.
    m_currentHp = hero.getCurrentHp(true);
    m_heroName = hero.getName();
    // Relies on the body size read from the row: a giant goes to the giant slot whatever slot the
    // hero has stored.
    setStandingSlot(hero.getStandSlot());
}

void RoundActor::loadHeroProperties(HeroData& hero) {
    using enum EnumBaseProperty;
    static constexpr std::pair<EnumBaseProperty, float RoundActor::*> kFields[] = {
        {MaxHp, &RoundActor::m_maxHp},
        {Attack, &RoundActor::m_damage},
        {Speed, &RoundActor::m_speed},
        {Dodge, &RoundActor::m_dodge},
        {CriticalRes, &RoundActor::m_criticalRes},
        {Critical, &RoundActor::m_critical},
        {Protection, &RoundActor::m_protect},
        {DeathRes, &RoundActor::m_deathRes},
        {Accuracy, &RoundActor::m_acc},
        {HealPoint, &RoundActor::m_healPoint},
        {Recovery, &RoundActor::m_recover},
        {Penetration, &RoundActor::m_penetration},
        {HitRate, &RoundActor::m_hitRate},
        {MissRate, &RoundActor::m_missRate},
    };
    // Plain assignment wipes out whatever buffs had added to these fields. Penetration, hit rate
    // and miss rate get a value here only; the row's growth leaves them at 0.
    for (const auto& [property, field] : kFields) this->*field = hero.getProperty(property, PropComeFrom::Dungeon);
    m_isDead = hero.isDead();
    m_traits = hero.getCharactors();
}

void RoundActor::loadNewSkill(int level) {
    const std::string& list = m_config->skill;
    if (text::isNone(list) || list == "0") return;

    for (const int id : text::splitInts(list)) {
        // The marker ends the list even when ids follow: 5, 8, -1, 9 loads only 5 and 8.
        if (id == kEndOfSkillList) break;
        m_skills.push_back(SkillData::create(id, level, this));
    }
    if (isOnHeroSide()) addExchangeSkill();
}

void RoundActor::addExchangeSkill() {
    m_skills.push_back(SkillData::create(battle::kExchangeSkill, 0, this));
}

// Replaces the whole skill list, ordered by id, with the exchange skill last. An id without a
// level gets level 1. The selected skill is not touched here; `clearActiveInfo` drops it if it is
// no longer in the list.
void RoundActor::setSkillByStr(std::string_view text) {
    std::map<int, int> levels;
    getIntMapFromStr(levels, text, ":", "_");
    m_skills.clear();
    for (const auto& [id, level] : levels) m_skills.push_back(SkillData::create(id, level, this));
    addExchangeSkill();
}

// Reload first, reapply second: the other way round, the reload would erase the buff changes. The
// health limit comes last because buffs may have moved the maximum.
void RoundActor::refreshBattleData(HeroData* hero, bool restoreFullHealth) {
    loadHeroProperties(*hero);
    settleBuffs();
    for (Buff* buff : getLiveBuffs()) buff->reapplyPropertyChange();

    // A maximum that fell, such as a blessing's that faded, takes the health above it along.
    m_currentHp = std::min(m_currentHp, m_maxHp);
    // The hero is saved only when its health really changes here.
    if (restoreFullHealth && m_currentHp != m_maxHp) {
        m_currentHp = m_maxHp;
        PlayerManager::sharedInstance()->saveHero(hero);
    }
    if (m_healthBar) m_healthBar->reset(m_maxHp, m_currentHp);
}

float RoundActor::getOriginProperty(EnumBaseProperty property) const {
    if (battle::isHeroUnit(m_unitId)) {
        // A hero unit that the profile does not hold falls through to the row's values below.
        if (const HeroData* hero = PlayerManager::sharedInstance()->getHeroDataByGlobalID(m_globalId)) {
            return hero->getProperty(property, PropComeFrom::Final);
        }
    }

    const actorConfigInfo& row = *m_config;
    const float rate = MapManager::getInstance()->getDamageRate();
    const auto grown = [this](float base, float growth) { return base + growth * static_cast<float>(m_level); };
    switch (property) {
        case EnumBaseProperty::Attack: return grown(row.ap * rate, row.g_ap);
        case EnumBaseProperty::Accuracy: return grown(row.acc, row.g_acc);
        case EnumBaseProperty::Speed: return grown(row.speed, row.g_speed);
        case EnumBaseProperty::Critical: return grown(row.critical, row.g_critical);
        case EnumBaseProperty::MaxHp: return grown(row.hp * rate, row.g_hp);
        case EnumBaseProperty::Dodge: return grown(row.dodge, row.g_dodge);
        case EnumBaseProperty::Protection: return grown(row.prot, row.g_prot);
        case EnumBaseProperty::DeathRes: return grown(row.death_res, row.g_death_res);
        case EnumBaseProperty::CriticalRes: return grown(row.cri_res, row.g_cri_res);
        case EnumBaseProperty::HealPoint: return grown(row.ap, row.g_ap) * kMonsterHealShare;
        // Properties without a case, such as Recovery or Penetration, read as 0 here.
        default: return 0;
    }
}

void RoundActor::resetPrevStandSlot() {
    m_prevStandSlot = m_standingSlot;
    setPosition(battle::formation().getSlotPosOf(*this));
}

// A skill that is already selected is kept; otherwise the first one becomes the default, and a
// fighter without skills stays without a selection. Targets are emptied because a hero's fighter
// goes from battle to battle with the same skill objects.
void RoundActor::prepareForBattle() {
    if (!m_selectedSkill && !m_skills.empty()) m_selectedSkill = m_skills.front();
    for (SkillData* skill : m_skills) skill->m_protentialTargets.clear();
    showHealthBar();
}

void RoundActor::clearActiveInfo() {
    for (SkillData* skill : m_skills) {
        skill->clearIsCanUse();
        skill->setFailInfo({});
        skill->setPriority(0);
    }
    m_justDoNothing = false;
    // An ordinary skill stays selected for the next turn. An exchange does not carry over, nor
    // does a skill that has left the list, for instance after `setSkillByStr`.
    if (m_selectedSkill && (m_selectedSkill->isExchange() || !contains(m_skills, m_selectedSkill.get()))) {
        m_selectedSkill.reset();
    }
}

void RoundActor::onEnter() {
    Node::onEnter();
    playAnimation(EnumAnimationType::Breath);
    // The callbacks capture this fighter, so they are registered on entering and removed in
    // `onExit`. While it is off the scene, neither message reaches it.
    notifications().observe(this, msg::kCheckRound, [this] { onReceivedCheckRound(); });
    notifications().observe(this, msg::kCheckRole, [this] { onReceivedCheckRole(); });
}

void RoundActor::onExit() {
    // The pictures hold on to their shader state, so the hue survives the trip to the close-up stage and back.
    HueHelper::getInstance()->releaseHues(hueKey());
    notifications().removeAll(this);
    Node::onExit();
}
