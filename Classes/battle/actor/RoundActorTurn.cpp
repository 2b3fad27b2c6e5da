/*
 * Carries a fighter through its round: start-of-round healing and buff effects, then a choice of
 * skill by the player or the behaviour tree, and finally a release or a pass. takeRoundAction
 * picks between waiting for input and runBehaviorTree, and the outcome is kept in m_roundState and
 * m_selectedSkill. While control reports getStartPredictSkill, the same tree serves as a
 * rehearsal: selectSkill stores an enemy's choice in m_predict, and giveUpAction and
 * createSkillAction leave the state alone. The slot helpers at the end rate standing positions and
 * set the exchange cooldown that roundUpdate counts down.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/BattleServices.h"
#include "battle/actor/RoundActor.h"
#include "battle/ai/BTLBehaviorTree.h"
#include "battle/flow/Cues.h"
#include "battle/view/BattleArt.h"
#include "config/ids/Traits.h"

using namespace engine;
using enum EnumBuffID;
using battle::control;
using battle::presentation;

namespace {

constexpr float kRegeneratingShare = 0.02f;
constexpr float kFinishingBlowRatio = 0.3f;

struct SlotRange {
    int first;
    int last;

    bool holds(int slot) const { return slot >= first && slot <= last; }
    // Measures from the middle of the range, which may fall between two slots: for 1 to 2 the
    // centre is 1.5, so slots 0 and 3 are both 1.5 away.
    float distanceTo(int slot) const {
        return std::abs(static_cast<float>(first + last) / 2 - static_cast<float>(slot));
    }
};

std::optional<SlotRange> preferredSlots(enumStandPrefer prefer) {
    switch (prefer) {
        case enumStandPrefer::Front: return SlotRange{0, 0};
        case enumStandPrefer::Middle: return SlotRange{1, 2};
        case enumStandPrefer::Back: return SlotRange{3, 3};
        case enumStandPrefer::FrontHalf: return SlotRange{0, 1};
        case enumStandPrefer::BackHalf: return SlotRange{2, 3};
        default: return std::nullopt;
    }
}

void announceFocusCleared() {
    events().dispatch(event::kClearFocus, std::string("target"));
}

}  // namespace

void RoundActor::roundUpdate() {
    if (m_recover > 0 && control().isInBattle()) {
        healAndShow(m_recover);
        notifications().post(msg::kStartSyncHpBar);
    }
    if (triggerCharactor(trait::kRebirth)) {
        updateHP(m_maxHp, EDamageType::Heal, true, false);
        showDamageAndUpdateHpBar(m_maxHp, EDamageType::Heal, false);
    }
    if (triggerCharactor(trait::kRegenerating)) {
        healAndShow(m_maxHp * kRegeneratingShare);
        clearBuffById(BuffBleed);
    }

    // Walks a copy, so that an effect which changes m_activeBuffs cannot upset the loop. Death is
    // tested again for each buff, since an earlier one may have killed the actor.
    for (Buff* buff : RefVector<Buff>(m_activeBuffs)) {
        if (!m_isDead) buff->releaseRoundEffect();
    }
    clearBuffWhenCheckRole();

    if (m_exchangeCd > 0) --m_exchangeCd;
    m_moveCount = 0;
}

void RoundActor::takeRoundAction() {
    if (!m_hasBody) return;
    if (isOnHeroSide() && !control().getIsAutoFight()) {
        m_roundState = enumRoundState::WaitingForPlayer;
    } else {
        runBehaviorTree();
    }
}

// Runs the full tree, so it relies on getStartPredictSkill being on; without it giveUpAction, for
// one, would end the turn for real.
void RoundActor::predicateSkill() {
    if (!m_isDead && !isOnHeroSide()) runBehaviorTree();
}

void RoundActor::runBehaviorTree() {
    if (!m_behaviorTree) {
        giveUpAction();
        return;
    }
    // The board lives only for this call and borrows its pointers, while m_track stays with the
    // actor, so the path of the last run has to be dropped first.
    m_track.clear();
    BTLBlackboard board;
    board.set(BTLBlackboard::kWorld, m_world);
    board.set(BTLBlackboard::kActor, this);
    board.set(BTLBlackboard::kTarget, nullptr);
    board.set(BTLBlackboard::kTrack, &m_track);
    m_behaviorTree->runWithBlackboard(board);
}

void RoundActor::selectSkill(SkillData* skill) {
    if (control().getStartPredictSkill() && !isOnHeroSide()) {
        m_predict = skill;
        return;
    }
    if (!skill || skill == m_selectedSkill || control().getControlActor() != this) return;

    announceFocusCleared();
    if (skill->isExchange()) {
        // An exchange needs a living partner besides this hero; with fewer than two alive the
        // earlier selection stays.
        if (battle::formation().getAliveCount(EnumCampMask::HeroMask, true) < 2) return;
        m_roundState = enumRoundState::ChoosingAlly;
    }
    presentation().cancelSelectedSkillUI(false);
    m_selectedSkill = skill;
    presentation().showBattleHelpIcon();
    presentation().setSeletedSkillUI(this);
}

void RoundActor::releaseSkill() {
    // Set before the release, so that doNothing can still replace it with TurnOver when no skill
    // is selected.
    m_roundState = enumRoundState::SkillReleased;
    announceFocusCleared();
    presentation().cancelSelectedSkillUI(true);
    if (m_selectedSkill) {
        m_selectedSkill->releaseOut();
    } else {
        doNothing();
    }
    m_predict.reset();
}

bool RoundActor::giveUpAction() {
    if (control().getStartPredictSkill()) return true;

    doNothing();
    cue::labelNow(this, art_font::kPass);
    presentation().cancelSelectedSkillUI(true);
    m_predict.reset();
    return true;
}

void RoundActor::doNothing() {
    m_justDoNothing = true;
    m_roundState = enumRoundState::TurnOver;
}

void RoundActor::createSkillAction(RoundActor* target) {
    if (control().getStartPredictSkill()) return;

    // An enemy's skill is announced a beat ahead, so that the player can read its name.
    float warning = 0;
    if (m_selectedSkill && !m_selectedSkill->isExchange()) {
        warning = isOnHeroSide() ? 0 : cue::kBeat;
        control().pushTimeTask(enumActionType::SkillName, 0, warning, this);
    }
    // The warning stays 0 for a hero or an exchange, while an enemy's release is given one kBeat.
    // The release is queued even without a target; only the target list and the panel are skipped
    // then.
    RoundTimeAction* release = control().pushTimeTask(enumActionType::Release, warning, 0, this);
    if (!target) return;
    release->actorList.push_back(target);
    // A hero that acts keeps its own skills on the panel; only a foe's blow shows the hero that it is aimed at.
    if (!isOnHeroSide()) presentation().loadBattlePanel(target);
}

void RoundActor::doAttackAlly(RoundActor* ally) {
    SkillData* attack = control().getCommonSkill(battle::kAttackAllySkill);
    if (!attack) {
        giveUpAction();
        return;
    }
    attack->setOwner(this);
    attack->m_protentialTargets = {ally};
    m_selectedSkill = attack;
    releaseSkill();
}

void RoundActor::doRandomExchange(RoundActor* ally) {
    SkillData* exchange = SkillData::create(battle::kExchangeSkill, 1, this);
    exchange->m_protentialTargets = {ally};
    exchange->releaseOut();
}

SkillData* RoundActor::getSkillById(int skillId) const {
    const auto found =
        std::ranges::find_if(m_skills, [=](const SkillData* skill) { return skill->skillId == skillId; });
    return found == m_skills.end() ? nullptr : found->get();
}

int RoundActor::getSlotBySkill(const SkillData* skill) const {
    const int index = indexOf(m_skills, skill);
    // An unknown skill gets the index after the last one, 3 for an actor with three skills, for
    // which getSkillDataBySlot returns null.
    const int slot = index < 0 ? static_cast<int>(m_skills.size()) : index;
    if (slot > battle::kSlotCount) battle::report("getSlotBySkill UISlot > 4");
    return slot;
}

SkillData* RoundActor::getSkillDataBySlot(int slot) const {
    return slot >= 0 && slot < std::ssize(m_skills) ? m_skills[slot].get() : nullptr;
}

std::string RoundActor::getSkillCdStr() const {
    std::string text;
    for (const SkillData* skill : m_skills) text += formatText("%d_%d:", skill->skillId, skill->cdLeft);
    return text;
}

bool RoundActor::isMeetCondition(std::string_view killer) const {
    if (killer == "stun_killer") return isHoldBuff(BuffStun);
    if (killer == "poison_killer") return isHoldBuff(BuffPoison);
    if (killer == "bleed_killer") return isHoldBuff(BuffBleed);
    if (killer == "dead_killer") return getHpRatio() < kFinishingBlowRatio;
    if (killer == "back_killer") return m_standingSlot < 0 || m_standingSlot > 1;
    return killer == "stuckblood_killer";
}

bool RoundActor::isStandPreferSlot() const {
    const std::optional<SlotRange> preferred = preferredSlots(m_preferSlot);
    // Any has no range but accepts each slot; another preference without a range accepts none.
    return preferred ? preferred->holds(m_standingSlot) : m_preferSlot == enumStandPrefer::Any;
}

// Scores a move between two slots, positive when it helps. Crossing the border of the preferred
// range decides at once; otherwise the distance to its centre does. With Back, going from 0 to 2
// stays outside but cuts the distance from 3 to 1, so it gives 0.2, and the way back gives -0.2.
float RoundActor::IsMoveToPrefer(int from, int to) const {
    constexpr float kStrongWish = 0.2f;
    constexpr float kMildWish = 0.05f;

    const std::optional<SlotRange> preferred = preferredSlots(m_preferSlot);
    if (!preferred) return 0;
    if (preferred->holds(from) != preferred->holds(to)) return preferred->holds(to) ? kStrongWish : -kStrongWish;

    const float gained = preferred->distanceTo(from) - preferred->distanceTo(to);
    if (gained == 0) return 0;
    return std::copysign(preferred->holds(to) ? kMildWish : kStrongWish, gained);
}

float RoundActor::getSlotPoint() const {
    int sum = 0;
    int count = 0;
    for (const SkillData* skill : m_skills) {
        for (const int slot : skill->launchSlot) {
            // A slot that several skills launch from weighs more: the lists {0, 1} and {1, 2} give
            // 4 / 4 = 1.
            sum += slot;
            ++count;
        }
    }
    // Without a launch slot, anywhere is as good as where it stands.
    return count == 0 ? static_cast<float>(m_standingSlot) : static_cast<float>(sum) / static_cast<float>(count);
}

// Only enemies get this cooldown. With 2 set, two calls of roundUpdate bring it down to 0.
void RoundActor::setAutoExchangeCd() {
    if (isOnHeroSide()) return;
    if (m_unitId >= battle::kFirstHumanEnemyUnit) {
        m_exchangeCd = m_quality == EnumMonsterType::Normal ? 2 : 0;
        return;
    }
    switch (m_quality) {
        case EnumMonsterType::Normal: m_exchangeCd = 10; break;
        case EnumMonsterType::Elite: m_exchangeCd = 6; break;
        case EnumMonsterType::GreatElite: m_exchangeCd = 3; break;
        default: m_exchangeCd = 1; break;
    }
}
