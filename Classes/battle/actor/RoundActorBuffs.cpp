/*
 * Keeps a fighter's buffs in two lists, the active ones and those that landed since the last
 * settling, and saves and restores them as text. pushBuff strengthens a held buff of the same kind
 * or starts the new one in m_freshBuffs, and settleBuffs moves the fresh ones over. Withdrawing a
 * buff ends it but can leave it in its list until a later sweep, so code that reads the lists has
 * to tell withdrawn buffs from live ones.
 */
#include <algorithm>

#include "battle/BattleServices.h"
#include "battle/actor/RoundActor.h"
#include "config/TextUtil.h"
#include "config/ids/Traits.h"

using namespace engine;
using enum EnumBuffID;

namespace {

// The result is a list of its own, active buffs before fresh ones, so a loop over it is not upset
// when the member lists are erased from.
RefVector<Buff> joined(const RefVector<Buff>& first, const RefVector<Buff>& second) {
    RefVector<Buff> all = first;
    all.insert(all.end(), second.begin(), second.end());
    return all;
}

Buff* firstWithId(const RefVector<Buff>& buffs, EnumBuffID id) {
    const auto found = std::ranges::find_if(buffs, [id](const Buff* buff) { return buff->getBuffID() == id; });
    return found == buffs.end() ? nullptr : found->get();
}

// A fighter holds each buff once; another of the same kind strengthens it and sets its rounds.
void merge(Buff& held, const Buff& added) {
    switch (held.getBuffID()) {
        case BuffPoison:
        case BuffBleed:
        case BuffRegen: held.increament(0); break;
        case BuffRoundRage:
        case BuffVengeance:
            // The effect comes off before the stack grows and goes back on afterwards, so it is
            // not applied on top of itself.
            held.withdrawEffect();
            held.increament(0)->releaseEffect(held.getOwner(), true);
            break;
        case BuffShield:
        // The stronger value wins and the two are not summed: 400 held and 250 added stay 400.
        case BuffAbsorbHeal: held.setValue(std::max(held.getValue(), added.getValue())); break;
        default: break;
    }
    // The new count replaces the old one even when it is shorter: 5 rounds left and an added 2
    // leave 2.
    held.setRoundleft(added.getRoundleft());
}

}  // namespace

bool RoundActor::pushBuff(Buff* buff, bool settle) {
    // Near death counts as harm, yet it has to get past immunity, because setImpendingDeath uses
    // this buff to remember that the first lethal hit was survived.
    const bool refusable = buff->getBuffType() == EnumBuffEffectType::BuffHarm && buff->getBuffID() != BuffNearDeath;
    if (refusable && (isHoldBuff(BuffImmune) || hasCharactor(trait::kImmune))) return false;

    // Only live buffs are searched, so a withdrawn one still in a list does not swallow the new
    // one.
    if (Buff* held = firstWithId(getLiveBuffs(), buff->getBuffID())) {
        merge(*held, *buff);
    } else {
        buff->releaseEffect(this, false);
        m_freshBuffs.push_back(buff);
    }
    if (settle) settleBuffs();
    updateBuffIcon();
    return true;
}

bool RoundActor::isHoldBuff(EnumBuffID id) const {
    const Buff* buff = getBuffById(id);
    return buff && !buff->isWithdrawn();
}

// A live buff is preferred; failing that, a withdrawn one with the id is returned, and null only
// if neither list has it. A caller that needs a live one must check isWithdrawn, as isHoldBuff
// does.
Buff* RoundActor::getBuffById(EnumBuffID id) const {
    Buff* cleared = nullptr;
    for (const RefVector<Buff>* list : {&m_activeBuffs, &m_freshBuffs}) {
        for (Buff* buff : *list) {
            if (buff->getBuffID() != id) continue;
            if (!buff->isWithdrawn()) return buff;
            cleared = buff;
        }
    }
    return cleared;
}

RefVector<Buff> RoundActor::getLiveBuffs() const {
    RefVector<Buff> live = joined(m_activeBuffs, m_freshBuffs);
    std::erase_if(live, [](const Buff* buff) { return buff->isWithdrawn(); });
    return live;
}

void RoundActor::settleBuffs() {
    m_activeBuffs = joined(m_activeBuffs, m_freshBuffs);
    m_freshBuffs.clear();
}

void RoundActor::dropBuff(Buff* buff) {
    // Outside a battle clearDeadBuff may let go of the last reference to the buff, so one is held
    // here until the end.
    const RefPtr<Buff> keepAlive = buff;
    buff->withdrawEffect();
    // During a battle the withdrawn buff stays listed, so loops running over the lists keep their
    // place.
    if (!battle::control().isInBattle()) clearDeadBuff();
}

bool RoundActor::clearBuffById(EnumBuffID id) {
    Buff* buff = heldBuff(id);
    if (!buff) return false;
    dropBuff(buff);
    updateBuffIcon();
    return true;
}

bool RoundActor::clearBuffByType(EnumBuffEffectType type, bool keepSelfDestruct) {
    const auto isClearable = [&](const Buff* buff) {
        return !buff->isWithdrawn() && buff->getBuffType() == type && !buff->getIsConstant() &&
               !(keepSelfDestruct && buff->getBuffID() == BuffSelfDestruct);
    };
    // Collected first and dropped afterwards, since dropBuff may erase from the very lists
    // searched here.
    RefVector<Buff> cleared;
    std::ranges::copy_if(m_activeBuffs, std::back_inserter(cleared), isClearable);
    // Of what landed in this very turn, only the first goes.
    if (const auto fresh = std::ranges::find_if(m_freshBuffs, isClearable); fresh != m_freshBuffs.end()) {
        cleared.push_back(*fresh);
    }

    for (Buff* buff : cleared) dropBuff(buff);
    if (!cleared.empty()) updateBuffIcon();
    return !cleared.empty();
}

void RoundActor::clearDeadBuff() {
    const auto isWithdrawn = [](const Buff* buff) { return buff->isWithdrawn(); };
    std::erase_if(m_activeBuffs, isWithdrawn);
    std::erase_if(m_freshBuffs, isWithdrawn);
}

void RoundActor::clearAllBuff() {
    m_activeBuffs.clear();
    m_freshBuffs.clear();
    updateBuffIcon();
}

// Nothing is removed here: the buffs run out of rounds, and the next dropExpiredBuffs that covers
// their kind withdraws and erases them.
void RoundActor::clearBattleBuff() {
    for (Buff* buff : getLiveBuffs()) {
        if (!buff->isConstantBuff()) buff->setRoundleft(0);
    }
}

void RoundActor::dropExpiredBuffs(bool turnActingOnly) {
    bool dropped = false;
    for (Buff* buff : joined(m_activeBuffs, m_freshBuffs)) {
        // With turnActingOnly, an expired buff of a kind IsTakeActionRelaseBuff turns down stays
        // until the check at the end of the round.
        if (buff->getRoundleft() > 0 || (turnActingOnly && !Buff::IsTakeActionRelaseBuff(buff->getBuffID()))) continue;
        buff->withdrawEffect();
        eraseFirst(m_activeBuffs, buff);
        eraseFirst(m_freshBuffs, buff);
        dropped = true;
    }
    if (dropped) updateBuffIcon();
}

void RoundActor::clearBuffWhenCheckRole() {
    dropExpiredBuffs(true);
}

void RoundActor::clearBuffWhenCheckRound() {
    dropExpiredBuffs(false);
}

void RoundActor::onReceivedCheckRole() {
    settleBuffs();
}

void RoundActor::onReceivedCheckRound() {
    // Settling comes first, so a buff that landed during this round gets its end-of-round update
    // too.
    settleBuffs();
    for (SkillData* skill : m_skills) skill->checkRound();
    for (Buff* buff : m_activeBuffs) buff->updateInEndOfRound();
    clearBuffWhenCheckRound();
}

// Three parts parted by "|": buffs, cooldowns, traits. Each buff and trait ends in ":", and
// loadBuffStr relies on this order.
std::string RoundActor::getBuffStr() const {
    std::string buffs;
    for (const Buff* buff : getLiveBuffs()) buffs += buff->getSerialStr() + ":";
    return buffs + "|" + getSkillCdStr() + "|" + getRandomChractorStr();
}

void RoundActor::loadBuffStr(std::string_view text) {
    std::vector<std::string> parts = text::split(text, "|");
    // Text with fewer parts is padded with empty ones, which load nothing, so the indexes below
    // stay in range.
    parts.resize(3);
    // Traits come first: one that doubles damage must not double what the buffs add to it.
    loadRandomCharactor(parts[2]);
    loadBuffs(parts[0]);
    loadCoolDowns(parts[1]);
}

void RoundActor::loadBuffs(std::string_view text) {
    for (const std::string& entry : text::splitNonEmpty(text, ":")) {
        Buff* buff = Buff::createBuff(entry);
        if (!buff) {
            battle::report(formatText("damaged buff entry [%s]", entry));
        } else if (buff->getBuffID() == BuffCaptive) {
            // The saved row has already put the captive on the enemy side.
            buff->adoptOwner(this);
            m_activeBuffs.push_back(buff);
            updateBuffIcon();
        } else {
            pushBuff(buff, true);
        }
    }
}

void RoundActor::loadCoolDowns(std::string_view text) {
    for (const std::string& entry : text::splitNonEmpty(text, ":")) {
        // An entry "12_3" gives skill 12 three rounds of cooldown; a negative count becomes 0.
        const std::vector<int> fields = text::splitInts(entry, "_");
        SkillData* skill = fields.size() == 2 ? getSkillById(fields[0]) : nullptr;
        if (skill) {
            skill->cdLeft = std::max(0, fields[1]);
        } else if (fields.size() != 2 || fields[0] != battle::kExchangeSkill) {
            battle::report("");
        }
    }
}
