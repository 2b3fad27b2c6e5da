#include "castle/heroes/SkillText.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/skill/SkillData.h"
#include "config/ConfigManager.h"
#include "config/Records.h"
#include "config/TextUtil.h"
#include "ui/UiKit.h"

using namespace engine;
using skill_text::words;

namespace {

constexpr Color kHeaderGrey{150, 150, 150};
constexpr int kStacksShown = 4;
constexpr char kUnknownEffect[] = "unknown effect";

// A figure rounded to whole units as "%.0f" shows it.
int shownWhole(float value) {
    return static_cast<int>(std::nearbyint(value));
}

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

// What an effect's value is multiplied by before it is shown.
enum class Scale { None, Percent, Damage, Heal };

// How the next level's change to an effect's figure is shown; without a format it is not. The change is that of the
// figure as the line shows it, so that the preview says exactly what the level gives.
struct Growth {
    const char* format = nullptr;  // "%d", or "%d%%" for a percentage
    Scale scale = Scale::None;
    bool followsSign = false;  // a negative value grows by falling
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
        {{"heal"}, Wording::Heal, {"%d", Heal}, {"%d", Heal}},
        {{"bleed", "poison", "miss_counter"}, Wording::DamageOverTime, {"%d", Damage}, {"%d", Damage}},
        {{"dotheal", "shield"}, Wording::HealOverTime, {"%d", Heal}, {"%d", Heal}},
        {{"stun", "resistent", "guard", "bloodthirsty"}, Wording::Rounds},
        {{"acc", "dam", "dod", "cri"}, Wording::SignedPercent, {"%d%%", Percent, true}, {"%d", Percent, true}},
        {{"prot"}, Wording::SignedPercent, {"%d%%", Percent}, {"%d%%", Percent, true}},
        {{"spe"}, Wording::Speed, {"%d", None}, {"%d", None, true}},
        {{"reducehp"}, Wording::Percent},
        {{"undead", "target"}, Wording::RoundsAndPercent, {"%d%%", Percent}, {"%d%%", Percent, true}},
        {{"counter_attack", "deadExplode"}, Wording::RoundsAndPercent, {"%d%%", Percent}, {"%d%%", Percent}},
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
            addExtraDamage(next);
        }
        if (!m_isTraining && !m_skill.targetEffects.empty()) addHeader("");
        addEffects(m_skill.targetEffects, next ? next->targetEffects : none);
        if (!m_skill.selfEffects.empty()) addHeader(words("self_effect"));
        addEffects(m_skill.selfEffects, next ? next->selfEffects : none);

        const int rounds = m_skill.cdRounds;
        const int shorter = next ? next->cdRounds - rounds : 0;
        m_lines.push_back(
            {rounds == 0 ? words("no_cooldown") : formatShown(words("cooldown"), rounds, roundsNoun(rounds)),
             skill_text::kCooldownBlue, shorter < 0 ? std::to_string(shorter) : ""});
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

    // Each figure is compared as it is shown, so that the increase is what the next level's line will read.
    void addAttack(float attack, const SkillData& next) {
        const auto damageOf = [attack](const SkillData& skill) {
            return static_cast<int>(attack * skill.getAttackProp(SkillData::EQDamageRate));
        };
        const int damage = damageOf(m_skill);
        if (damage < 1) return;
        const int gain = damageOf(next) - damage;
        add(formatShown(words("normal_attack"), damage), gain > 0 ? std::to_string(gain) : "");

        const auto bonusOf = [](const SkillData& skill, int key) { return shownWhole(skill.getAttackProp(key) * 100); };
        const auto addBonus = [&](const char* caption, int key, bool fallsToo) {
            const int bonus = bonusOf(m_skill, key);
            const int change = bonusOf(next, key) - bonus;
            const bool grows = fallsToo ? change != 0 : change > 0;
            add(kit::labelled(ConfigManager::sharedInstance()->getBagInfo(caption), formatShown("+%d", bonus)),
                grows ? formatShown("%+d", change) : "");
        };
        addBonus("acc", SkillData::EQAccuracy, true);
        if (m_skill.getConfig()->critical != 0) addBonus("critical", SkillData::EQCritical, false);
    }

    void addExtraDamage(const SkillData* next) {
        if (!m_skill.killerEffects.empty()) addHeader(words("additionalDamge"));
        for (std::size_t i = 0; i < m_skill.killerEffects.size(); ++i) {
            const EffectItem& effect = m_skill.killerEffects[i];
            const EffectItem* later = next && i < next->killerEffects.size() ? &next->killerEffects[i] : nullptr;
            const std::string kind = effect.key.substr(0, effect.key.find('_'));
            const std::string condition = words("is" + kind);
            if (kind == "poison") {
                addStacks(condition, effect.value, later ? std::optional(later->value) : std::nullopt);
            } else if (kind == "bleed") {
                addStacks(condition, effect.value * 2, later ? std::optional(later->value * 2) : std::nullopt);
            } else if (kind == "stuckblood") {
                const auto drained = [](float value) { return static_cast<int>(value * 100); };
                const int growth = later ? drained(later->value) - drained(effect.value) : 0;
                add(formatShown(condition, drained(effect.value)),
                    growth > 0 ? kit::percent(std::to_string(growth)) : "");
            } else {
                add(formatShown(words("killer"), condition, effect.value * 100));
            }
        }
    }

    // The bonus is that of one stack; each further stack doubles it. Its figures are shown to the hundredth.
    void addStacks(const std::string& format, float bonus, std::optional<float> nextBonus) {
        for (int stacks = 1; stacks <= kStacksShown; ++stacks) {
            const float factor = static_cast<float>(1 << (stacks - 1));
            const int hundredths = shownWhole(bonus * factor * 100);
            const int growth = nextBonus ? shownWhole(*nextBonus * factor * 100) - hundredths : 0;
            add(formatShown(format, stacks, bonus * factor), growth > 0 ? formatShown("+%.2f", growth / 100.0) : "");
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
            const bool compared = m_isTraining && next;
            return addStacks(words(effect.key), effect.value * 2,
                             compared ? std::optional(next->value * 2) : std::nullopt);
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

    // The training ground sets the word for all straight before the heal where the word ends in a wide mark, as
    // Japanese writes it; elsewhere a space parts them, as on the skill's box.
    std::string healPrefix() const {
        if (m_skill.getTargetType() != enumTargetType::AllAllies) return {};
        const std::string all = words("total");
        return m_isTraining && endsInWideMark(all) ? all : all + " ";
    }

    // A character of three or more bytes in UTF-8: the scripts and marks of East Asia, which need no space after them.
    static bool endsInWideMark(const std::string& text) {
        const std::vector<std::string> characters = text::utf8Characters(text);
        return !characters.empty() && characters.back().size() >= 3;
    }

    // The figure of an effect as its line shows it: amounts are cut to whole points, percentages rounded.
    int figureOf(Scale scale, float value) const {
        const float scaled = value * factorOf(scale);
        return scale == Scale::Percent ? shownWhole(scaled) : static_cast<int>(scaled);
    }

    std::string increaseText(const Growth& growth, float value, float nextValue) const {
        if (!growth.format) return {};
        const int increase = figureOf(growth.scale, nextValue) - figureOf(growth.scale, value);
        const bool falls = growth.followsSign && nextValue < 0;
        const bool vanishes = growth.followsSign && nextValue == 0;
        if (increase == 0 || (!vanishes && (falls ? increase > 0 : increase < 0))) return {};
        std::string_view format = growth.format;
        const bool percent = format.ends_with("%%");
        if (percent) format.remove_suffix(2);
        const std::string number = formatShown(format, increase);
        return percent ? kit::percent(number) : number;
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
