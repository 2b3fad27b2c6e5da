/*
 * Builds a skill from its config row and fits its numbers to its level. initWith wipes the earlier
 * contents, reads cool-downs, attack properties, slots and effect texts from the row, and finally
 * scales them through updateWithLv. setLevel goes through the same rebuild, so growth starts from
 * the row's numbers and does not pile up over repeated upgrades. Other methods answer questions
 * about level limits, and about the power that the skill's numbers multiply, taken from the
 * fighter in battle or else from the hero's data.
 */
#include "battle/skill/SkillData.h"

#include <algorithm>

#include "battle/BattleServices.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "model/HeroData.h"

using namespace engine;
using enum enumTargetType;
using battle::report;

namespace {

// Ids listed here follow the other level rules: a lower top level, a steeper hero level
// requirement and a cool-down that shrinks with each level.
constexpr int kLongCoolDownSkills[] = {2, 4, 6, 12, 13, 18, 23, 25, 31, 35};
constexpr int kHighestOrdinaryScore = 9;
constexpr float kDamagePerLevel = 0.1f;
constexpr float kAccuracyPerLevel = 0.05f;

// The only two hero skills that change protection, and what a level adds to each.
constexpr std::pair<int, float> kProtectionPerLevel[] = {{2, 0.1f}, {19, -0.04f}};

// Effects that grow by a tenth of their value with each level.
constexpr std::string_view kProportionalEffects[] = {"acc",   "dam",    "dod",    "cri",    "heal",
                                                     "bleed", "poison", "shield", "dotheal"};
// These grow by a fixed step per level, whatever their starting value: a counter_attack of 0.3 is
// 0.5 at level 3.
constexpr std::pair<std::string_view, float> kEffectStepPerLevel[] = {
    {"miss_counter", 0.1f},       {"counter_attack", 0.1f}, {"poison_killer", 0.05f}, {"bleed_killer", 0.01f},
    {"stuckblood_killer", 0.01f}, {"hotnow", 0.01f},        {"deadExplode", 0.04f},
};

// `steps` is the number of levels above the first. A proportional effect of 0.2 at level 3 has two
// steps and becomes 0.2 * 1.2 = 0.24. Keys that match no rule keep their value.
float scaledEffectValue(const EffectItem& effect, int skillId, float steps) {
    if (contains(kProportionalEffects, effect.key)) return effect.value * (1 + 0.1f * steps);
    for (const auto& [key, step] : kEffectStepPerLevel) {
        if (effect.key == key) return effect.value + step * steps;
    }
    if (effect.key == "target") return effect.value + 0.1f * (steps - 1);
    // Speed grows away from zero, so a slowing effect gets stronger too: with two steps 2 becomes
    // 4 and -2 becomes -4.
    if (effect.key == "spe") return effect.value > 0 ? effect.value + steps : effect.value - steps;
    if (effect.key == "prot") {
        for (const auto& [id, step] : kProtectionPerLevel) {
            // The step depends on the skill, not on the effect: skill 2 gains protection with each
            // level while skill 19 lowers it.
            if (id == skillId) return effect.value + step * steps;
        }
        report("prefix == prot");
    }
    return effect.value;
}

// "bleed(0.3)[2]" gives the key "bleed", the value 0.3 and 2 rounds. "summon(11_12)" gives the
// numbers 11 and 12 and leaves the value at 0.
EffectItem parseEffect(std::string_view entry) {
    EffectItem effect;
    const std::size_t parenthesis = entry.find('(');
    // Without a parenthesis the key ends at the bracket, and without either it is the whole entry,
    // because substr accepts npos as a length.
    effect.key = entry.substr(0, parenthesis != std::string_view::npos ? parenthesis : entry.find('['));
    effect.round = text::toInt(text::between(entry, "[", "]"));

    const std::string value = text::between(entry, "(", ")");
    const std::vector<std::string> pieces = text::split(value, "_");
    if (pieces.size() < 2) {
        effect.value = text::toFloat(value);
    } else {
        // Pieces are read as whole numbers, unlike a single value, which may be a fraction.
        for (const std::string& piece : pieces) effect.numbers.push_back(static_cast<float>(text::toInt(piece)));
    }
    return effect;
}

bool isMonsterId(int unitId) {
    return unitId > battle::kFirstMonsterUnit;
}

}  // namespace

SkillData* SkillData::create(int skillId, int level, RoundActor* owner) {
    return make<SkillData>(skillId, level, owner);
}

bool SkillData::init(int id, int level, RoundActor* owner) {
    initWith(id, level, owner);
    return true;
}

void SkillData::initWith(int id, int level, RoundActor* owner) {
    // Parsing appends to these lists, so they must be emptied before a rebuild or each effect
    // would be held twice.
    targetEffects.clear();
    selfEffects.clear();
    killerEffects.clear();
    launchSlot.clear();
    targetSlot.clear();
    attackPropContainer.clear();
    skillId = id;
    // updateEffect reads this field rather than the argument, so it has to be set before
    // updateWithLv runs.
    skillLevel = level;
    // A null owner does not clear an earlier one.
    if (owner) m_owner = owner;

    const skillConfigInfo* row = getConfig();
    if (!row) {
        report(formatText("skillId [%d] get no info", id));
        return;
    }
    cdRounds = row->cd;
    cdLeft = std::max(0, row->initcd);
    // Has to precede parseTargetSlot, which looks up the damage rate to check skills aimed at
    // allies.
    attackPropContainer = {{EQDamageRate, row->damage}, {EQAccuracy, row->acc}, {EQCritical, row->critical}};
    launchSlot = text::splitInts(row->launch_slot);
    if (std::ssize(launchSlot) > battle::kSlotCount) report("launchSlot.size() <= 4");
    if (!text::isNone(row->target_slot)) parseTargetSlot(row->target_slot);
    if (!text::isNone(row->target_effect)) parseFixedEffectStr(row->target_effect, targetEffects);
    if (!text::isNone(row->self_effect)) parseFixedEffectStr(row->self_effect, selfEffects);
    // Comes last, because it scales the properties and effects that the lines above have filled
    // in.
    updateWithLv(level);
}

const skillConfigInfo* SkillData::getConfig() const {
    return GameData::getSkillInfoFromMap(skillId);
}

SkillStyle SkillData::getStyle() const {
    const skillConfigInfo* row = getConfig();
    // A skill without a row counts as ranged.
    return row ? static_cast<SkillStyle>(row->skill_type) : SkillStyle::Ranged;
}

// Uses find so that a lookup does not insert a key; an absent property reads as 0.
float SkillData::getAttackProp(int key) const {
    const auto found = attackPropContainer.find(key);
    return found == attackPropContainer.end() ? 0 : found->second;
}

// ---- The texts of a row

enumTargetType SkillData::getTargetTypeByStr(std::string_view text) {
    if (text::isNone(text)) {
        report(formatText("getTargetTypeByStr str == null [%s]", text));
        return OneEnemy;
    }
    // The first character decides, except that "~" needs the second one to tell allies from
    // enemies: "~@" is all allies, "~01" all enemies.
    switch (text.front()) {
        case '5': return Self;
        case '?': return RandomEnemy;
        case '@': return OneAlly;
        case '#': return NearbyAllies;
        case '^': return SharedAmongEnemies;
        case '~': return text.starts_with("~@") ? AllAllies : AllEnemies;
        case '-':
            if (!text.starts_with("-5")) report("else for second == 5");
            return OtherAlly;
        default: return OneEnemy;
    }
}

void SkillData::parseTargetSlot(std::string_view text) {
    const enumTargetType type = getTargetTypeByStr(text);
    // A malformed text of this kind leaves the target type and the slots as they were.
    if (type == OtherAlly && !text.starts_with("-5")) return;
    m_TargetType = type;

    if (type == OneEnemy || type == AllEnemies) {
        // The leading "~" is cut off before the slots are read. The types that neither branch
        // names keep an empty list.
        targetSlot = text::splitInts(type == AllEnemies ? text.substr(1) : text);
    } else if (type == RandomEnemy || type == OneAlly || type == NearbyAllies || type == SharedAmongEnemies) {
        targetSlot = {0, 1, 2, 3};
    }
    if (type == OneAlly && text.size() != 1) report("str.size() == 1");
    if ((type == OneAlly || type == AllAllies) && getAttackProp(EQDamageRate) != 0) {
        report("attackPropContainer[EQDamageRate] == 0");
    }
}

void SkillData::parseFixedEffectStr(std::string_view text, std::vector<EffectItem>& effects) {
    for (const std::string& entry : text::splitNonEmpty(text, ":")) {
        EffectItem effect = parseEffect(entry);
        if (effect.key.empty()) {
            report("prefix != null");
            continue;
        }
        (checkIsKillerEffect(effect.key) ? killerEffects : effects).push_back(std::move(effect));
    }
}

// Only what follows the first underscore counts: "poison_killer" matches and "counter_attack" does
// not.
bool SkillData::checkIsKillerEffect(std::string_view key) {
    const std::size_t underscore = key.find('_');
    return underscore != std::string_view::npos && key.substr(underscore + 1) == "killer";
}

bool SkillData::isPreferBack() const {
    const skillConfigInfo* row = getConfig();
    return row && contains(text::split(row->prefer, "|"), "back");
}

std::string SkillData::getSerialStr() const {
    return formatText("%d_%d", skillId, skillLevel);
}

// ---- Levels

void SkillData::updateWithLv(int level) {
    // A monster's skills keep the numbers of their rows.
    if (m_owner && isMonsterId(m_owner->getUnitID())) {
        // The level is forced to 1 whatever was asked for, so later reads agree with the unscaled
        // numbers.
        skillLevel = 1;
        return;
    }
    if (m_ownerData && isMonsterId(m_ownerData->getUnitId())) return;

    // Level 0, a skill not yet learned, is clamped to the numbers of level 1.
    const auto steps = static_cast<float>(std::max(0, level - 1));
    // At level 3 damage is multiplied by 1.2 and, on the next line, accuracy by 1.1. The critical
    // property does not grow.
    attackPropContainer[EQDamageRate] *= 1 + kDamagePerLevel * steps;
    attackPropContainer[EQAccuracy] *= 1 + kAccuracyPerLevel * steps;
    updateEffect(targetEffects);
    updateEffect(selfEffects);
    updateEffect(killerEffects);
}

void SkillData::updateEffect(std::vector<EffectItem>& effects) {
    const int steps = std::max(0, skillLevel - 1);
    // Only the single value is scaled; the list in `numbers` stays as parsed.
    for (EffectItem& effect : effects) effect.value = scaledEffectValue(effect, skillId, static_cast<float>(steps));
    // Computed from the row's cool-down, not from the current one, so that running once for each
    // of the three lists does not shorten it repeatedly. A row with 5 rounds gives 3 at level 3.
    if (!effects.empty() && isLongCDskill(skillId)) cdRounds = std::max(0, getConfig()->cd - steps);
}

void SkillData::setLevel(int level) {
    if (skillLevel == c_normal_skill_maxlv) report("skillLevel != c_normal_skill_maxlv");
    initWith(skillId, level, m_owner);
}

bool SkillData::isReachMax() const {
    if (!m_ownerData) report("m_ownerData != NULL");
    return skillLevel >= (isLongCDskill(skillId) ? kLongCoolDownMaxLevel : c_normal_skill_maxlv);
}

// Hero level needed for the next skill level: from level 3 it is 3 * 2 + 1 = 7, or 3 * 3 + 1 = 10
// for a long cool-down. It must stay the inverse of maxLevelByCurHeroLevel.
int SkillData::upgradeNeedHeroLevel() const {
    if (!m_ownerData) report("m_ownerData != NULL");
    return skillLevel * (isLongCDskill(skillId) ? 3 : 2) + 1;
}

int SkillData::maxLevelByCurHeroLevel() const {
    return maxLevelByCurHeroLevel(skillId, m_ownerData ? m_ownerData->getLevel() : 0);
}

int SkillData::maxLevelByCurHeroLevel(int skillId, int heroLevel) {
    // Level 0 stands for having no hero data; the formulas below would give 0 for it.
    if (heroLevel == 0) return 1;
    // Integer division rounds down: an ordinary skill may reach level 3 at hero level 6 and level
    // 4 at hero level 7.
    return isLongCDskill(skillId) ? std::min(kLongCoolDownMaxLevel, (heroLevel + 2) / 3)
                                  : std::min(c_normal_skill_maxlv, (heroLevel + 1) / 2);
}

bool SkillData::isLongCDskill(int skillId) {
    return contains(kLongCoolDownSkills, skillId);
}

// Judged by the row's score alone: above 9 is super, and an id without a row is not.
bool SkillData::isSuperSkill(int skillId) {
    const skillConfigInfo* row = GameData::getSkillInfoFromMap(skillId);
    return row && row->p_score > kHighestOrdinaryScore;
}

float SkillData::getDamageValue() const {
    // The fighter takes precedence over the hero's data when both are set.
    if (m_owner) return m_owner->getDamage();
    if (m_ownerData) return m_ownerData->getProperty(EnumBaseProperty::Attack, PropComeFrom::Current);
    report("m_ownerData != NULL");
    return 0;
}

float SkillData::getHealValue() const {
    if (m_owner) return m_owner->getHealPoint();
    if (m_ownerData) return m_ownerData->getProperty(EnumBaseProperty::HealPoint, PropComeFrom::Current);
    report("m_ownerData != NULL");
    return 0;
}

void SkillData::checkRound() {
    // Stops at 0, the value of a skill that is no longer cooling down.
    if (cdLeft > 0) --cdLeft;
}
