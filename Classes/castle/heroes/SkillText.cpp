#include "castle/heroes/SkillText.h"

#include <algorithm>
#include <cmath>

#include "battle/skill/SkillData.h"
#include "config/ConfigManager.h"
#include "config/Records.h"
#include "ui/UiKit.h"

using namespace engine;
using skill_text::words;

namespace {

constexpr Color kHeaderGrey{150, 150, 150};
constexpr int kStacksShown = 4;
constexpr float kLeastShown = 0.005f;  // any less would read "+0"
constexpr char kUnknownEffect[] = "unknown effect";
// What a level adds to the bonuses that double with each stack.
constexpr float kPoisonGrowth = 0.05f;
constexpr float kStackGrowth = 0.01f;

// The values that an effect's text takes, in order.
enum class Wording {
    Plain,
    Move,              // direction, places
    Heal,              // amount
    DamageOverTime,    // amount, rounds
    HealOverTime,      // amount, rounds
    Rounds,            // rounds
    SignedPercent,     // sign, rounds, percent
    Speed,             // sign, amount, rounds
    Percent,           // percent
    RoundsAndPercent,  // rounds, percent
    Stacks,            // a line for each stack count: stacks, factor
};

// What the difference to the next level's value is multiplied by.
enum class Scale { None, Percent, Damage, Heal };

// How that difference is shown; without a format it is not.
struct Growth {
    const char* format = nullptr;
    Scale scale = Scale::None;
    float threshold = 0;
    bool followsSign = false;  // a negative value grows by falling
    float least = 0;
};

struct EffectRule {
    std::vector<std::string_view> keywords;
    Wording wording;
    Growth inBox{};
    Growth inTraining{};
};

const std::vector<EffectRule>& effectRules() {
    using enum Scale;
    static const std::vector<EffectRule> rules{
        {{"randommove", "healbleed", "healpoison", "counter", "disturb", "taunt", "clear_cd", "clear", "dispel"},
         Wording::Plain},
        {{"move", "automove"}, Wording::Move},
        {{"heal"}, Wording::Heal, {"%d", Heal, 0.001f}, {"%d", Heal, 0.001f, false, 1}},
        {{"bleed", "poison"}, Wording::DamageOverTime, {"%.1f", Damage, 0.1f}, {"%.1f", Damage, 0.1f}},
        {{"miss_counter"}, Wording::DamageOverTime, {"%d", Damage, 0.1f}, {"%.0f", Damage, 0.1f}},
        {{"dotheal", "shield"}, Wording::HealOverTime, {"%.1f", Heal, 0.1f}, {"%.1f", Heal, 0.1f}},
        {{"stun", "resistent", "guard", "bloodthirsty"}, Wording::Rounds},
        {{"acc", "dam", "dod", "cri"}, Wording::SignedPercent, {"%d%%", Percent, 0.1f}, {"%d", Percent, 0.1f}},
        {{"prot"}, Wording::SignedPercent, {"%d%%", Percent, 0.1f}, {"%.0f%%", Percent, 0.1f, true}},
        {{"spe"}, Wording::Speed, {"%d", None, 0.001f}, {"%d", None, 0.001f, true}},
        {{"reducehp"}, Wording::Percent},
        {{"undead", "target"}, Wording::RoundsAndPercent, {"%.0f%%", Percent, 0.1f}, {"%.0f%%", Percent, 0.1f, true}},
        {{"counter_attack", "deadExplode"},
         Wording::RoundsAndPercent,
         {"%.1f", Damage, 0.1f},
         {"%.0f%%", Percent, 0.1f}},
        {{"hotnow"}, Wording::Stacks},
    };
    return rules;
}

const EffectRule* ruleFor(std::string_view keyword) {
    for (const EffectRule& rule : effectRules()) {
        if (contains(rule.keywords, keyword)) return &rule;
    }
    return nullptr;
}

// Writes one skill's lines, for the detail box or for the training ground.
class Composer {
public:
    Composer(const SkillData& skill, bool isTraining) : m_skill(skill), m_isTraining(isTraining) {}

    std::vector<SkillLine> compose(float attack, const SkillData* next) {
        static const std::vector<EffectItem> none;
        addHeader(words("target_effect"));
        if (m_skill.getConfig() && m_skill.getStyle() <= SkillStyle::Ranged) {
            addAttack(attack, next ? *next : m_skill);
            addExtraDamage(next != nullptr);
        }
        if (!m_isTraining && !m_skill.targetEffects.empty()) addHeader("");
        addEffects(m_skill.targetEffects, next ? next->targetEffects : none);
        if (!m_skill.selfEffects.empty()) addHeader(words("self_effect"));
        addEffects(m_skill.selfEffects, next ? next->selfEffects : none);

        const int rounds = m_skill.cdRounds;
        m_lines.push_back(
            {rounds == 0 ? words("no_cooldown") : formatShown(words("cooldown"), rounds, roundsNoun(rounds)),
             skill_text::kCooldownBlue, next && next->cdRounds == rounds - 1 ? "-1" : ""});
        return m_lines;
    }

    const std::vector<SkillLine>& addEffects(const std::vector<EffectItem>& effects,
                                             const std::vector<EffectItem>& next) {
        for (std::size_t i = 0; i < effects.size(); ++i) addEffect(effects[i], i < next.size() ? &next[i] : nullptr);
        return m_lines;
    }

private:
    void addHeader(std::string text) { m_lines.push_back({std::move(text), kHeaderGrey, {}}); }

    void add(std::string text, std::string increase = {}) {
        m_lines.push_back({std::move(text), kit::kTitleColor, std::move(increase)});
    }

    void addAttack(float attack, const SkillData& next) {
        const auto growth = [&](int key) { return next.getAttackProp(key) - m_skill.getAttackProp(key); };
        const int damage = static_cast<int>(attack * m_skill.getAttackProp(SkillData::EQDamageRate));
        if (damage < 1) return;
        const int gain = static_cast<int>(damage * growth(SkillData::EQDamageRate));
        add(formatShown(words("normal_attack"), damage), gain > 0 ? std::to_string(gain) : "");

        const auto addBonus = [&](const char* caption, int key, bool grows) {
            add(kit::labelled(ConfigManager::sharedInstance()->getBagInfo(caption),
                              formatShown("+%.0f", m_skill.getAttackProp(key) * 100)),
                grows ? formatShown("+%.0f", growth(key) * 100) : "");
        };
        addBonus("acc", SkillData::EQAccuracy, std::abs(growth(SkillData::EQAccuracy)) >= kLeastShown);
        if (m_skill.getConfig()->critical != 0)
            addBonus("critical", SkillData::EQCritical, growth(SkillData::EQCritical) >= kLeastShown);
    }

    void addExtraDamage(bool grows) {
        if (!m_skill.killerEffects.empty()) addHeader(words("additionalDamge"));
        for (const EffectItem& effect : m_skill.killerEffects) {
            const std::string kind = effect.key.substr(0, effect.key.find('_'));
            const std::string condition = words("is" + kind);
            if (kind == "poison") {
                addStacks(condition, effect.value, grows ? kPoisonGrowth : 0);
            } else if (kind == "bleed") {
                addStacks(condition, effect.value * 2, grows ? kStackGrowth * 2 : 0);
            } else if (kind == "stuckblood") {
                add(formatShown(condition, static_cast<int>(effect.value * 100)));
            } else {
                add(formatShown(words("killer"), condition, effect.value * 100));
            }
        }
    }

    // The bonus and its growth are those of one stack; each further stack doubles them.
    void addStacks(const std::string& format, float bonus, float growth) {
        for (int stacks = 1; stacks <= kStacksShown; ++stacks, bonus *= 2, growth *= 2) {
            add(formatShown(format, stacks, bonus), growth > 0 ? formatShown("+%.2f", growth) : "");
        }
    }

    void addEffect(const EffectItem& effect, const EffectItem* next) {
        const EffectRule* rule = ruleFor(effect.key);
        if (!rule) {
            add(kUnknownEffect);
            m_lines.back().marked = next && !m_isTraining;
            return;
        }
        if (rule->wording == Wording::Stacks) {
            return addStacks(words(effect.key), effect.value * 2, m_isTraining && next ? kStackGrowth * 2 : 0);
        }
        const std::string text = wordEffect(effect, rule->wording);
        const Growth& growth = m_isTraining ? rule->inTraining : rule->inBox;
        add(text.empty() ? kUnknownEffect : text, next ? increaseText(growth, effect.value, next->value) : "");
        if (next && !m_isTraining && !growth.format) m_lines.back().marked = true;
    }

    std::string wordEffect(const EffectItem& effect, Wording wording) const {
        std::string format = words(effect.key);
        const float value = effect.value;
        const char* sign = value > 0 ? "+" : "";
        const std::string noun = roundsNoun(effect.round);
        const auto amount = [&](Scale scale) { return static_cast<int>(value * factorOf(scale)); };
        switch (wording) {
            case Wording::Move:
                return formatShown(format, value == 0 ? "" : words(value > 0 ? "backward" : "foward"),
                                   std::abs(amount(Scale::None)));
            case Wording::Heal: return healPrefix() + formatShown(format, amount(Scale::Heal));
            case Wording::DamageOverTime: return formatShown(format, amount(Scale::Damage), effect.round, noun);
            case Wording::HealOverTime: return formatShown(format, amount(Scale::Heal), effect.round, noun);
            case Wording::Rounds: return formatShown(format, effect.round, noun);
            case Wording::SignedPercent: return formatShown(format, sign, effect.round, noun, value * 100);
            case Wording::Speed: return formatShown(format, sign, amount(Scale::None), effect.round, noun);
            case Wording::Percent: return formatShown(format, value * 100);
            case Wording::RoundsAndPercent: return formatShown(format, effect.round, noun, value * 100);
            default: return format;
        }
    }

    // A count of rounds is followed by its noun, in the form that the count asks for.
    static std::string roundsNoun(int rounds) { return kit::counted(words("rounds"), rounds); }

    std::string healPrefix() const {
        if (m_skill.getTargetType() != enumTargetType::AllAllies) return {};
        return m_isTraining ? words("total") : words("total") + " ";
    }

    std::string increaseText(const Growth& growth, float value, float nextValue) const {
        if (!growth.format) return {};
        const float increase = (nextValue - value) * factorOf(growth.scale);
        const bool falls = growth.followsSign && nextValue < 0;
        const bool vanishes = growth.followsSign && nextValue == 0;
        if (!vanishes && (falls ? -increase : increase) <= growth.threshold) return {};
        std::string_view format = growth.format;
        const bool hundredths = format.ends_with("%%");
        if (hundredths) format.remove_suffix(2);
        const std::string number = formatShown(format, increase > 0 ? std::max(increase, growth.least) : increase);
        return hundredths ? kit::percent(number) : number;
    }

    float factorOf(Scale scale) const {
        switch (scale) {
            case Scale::Percent: return 100;
            case Scale::Damage: return m_skill.getDamageValue();
            case Scale::Heal: return m_skill.getHealValue();
            default: return 1;
        }
    }

    const SkillData& m_skill;
    bool m_isTraining;
    std::vector<SkillLine> m_lines;
};

}  // namespace

std::string skill_text::words(const std::string& key) {
    return ConfigManager::sharedInstance()->getSkillPrefix(key);
}

std::vector<SkillLine> skill_text::describe(SkillData& skill) {
    return Composer(skill, false).compose(skill.getDamageValue(), nullptr);
}

std::vector<SkillLine> skill_text::describeForTraining(SkillData& skill, float attack) {
    const int level = skill.getSkillLevel();
    const bool canRise = level >= 1 && !skill.isReachMax();
    return Composer(skill, true)
        .compose(attack, canRise ? SkillData::create(skill.getSkillId(), level + 1, nullptr) : nullptr);
}

std::vector<SkillLine> skill_text::describeEffects(SkillData& skill, const std::vector<EffectItem>& effects,
                                                   const std::vector<EffectItem>& next) {
    return Composer(skill, false).addEffects(effects, next);
}
