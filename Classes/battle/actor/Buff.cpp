/*
 * Carries out the effects that a fighter bears for some rounds: changed properties, damage or
 * healing each turn, a lost turn, a shield, a change of side. releaseEffect() ties the buff to its
 * owner, shows its picture and adds a property change, whose amount stays in m_effectValue until
 * withdrawEffect() takes it off. In between, releaseRoundEffect() works the kinds that act on a
 * turn, and updateInEndOfRound() counts down the others. The saved text holds neither the owner
 * nor the applied amount, so a loaded buff must be attached anew.
 */
#include "battle/actor/Buff.h"

#include <algorithm>
#include <cmath>

#include "app/Messages.h"
#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleArt.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "model/HeroTypes.h"

using namespace engine;
using enum EnumBuffID;
using battle::control;
using battle::formation;

namespace {

// Serves both as the round count of constant buffs and as the largest stack count accepted from a
// save.
constexpr int kConstantRounds = 999;
constexpr int kMaxWoundStacks = 4;
constexpr int kMaxBlastDamage = 2000;
constexpr int kEffectZOrder = 100;
constexpr float kRagePerStack = 0.2f;
constexpr float kVengeancePerStack = 0.4f;
// Nothing in the game comes near this; a saved number beyond it is damage to the file.
constexpr float kLargestSavedNumber = 1e7f;

// Both pointers stay null for a kind that changes no property. add() then does nothing, so callers
// need not ask first.
struct Property {
    float (RoundActor::*get)() const = nullptr;
    void (RoundActor::*set)(float) = nullptr;

    void add(RoundActor& actor, float amount) const {
        if (get) (actor.*set)((actor.*get)() + amount);
    }
};

Property propertyOf(EnumBuffID id) {
    switch (id) {
        case BuffProtectUp:
        case BuffProtectDown: return {&RoundActor::getProtect, &RoundActor::setProtect};
        case BuffSpeedUp:
        case BuffSpeedDown: return {&RoundActor::getSpeed, &RoundActor::setSpeed};
        case BuffCriticalUp:
        case BuffCriticalDown: return {&RoundActor::getCritical, &RoundActor::setCritical};
        case BuffAccUp:
        case BuffAccDown: return {&RoundActor::getAcc, &RoundActor::setAcc};
        case BuffDodgeUp:
        case BuffDodgeDown: return {&RoundActor::getDodge, &RoundActor::setDodge};
        case BuffUndeadUp:
        case BuffUndeadDown: return {&RoundActor::getDeathRes, &RoundActor::setDeathRes};
        case BuffDamageUp:
        case BuffDamageDown:
        case BuffRoundRage:
        case BuffVengeance: return {&RoundActor::getDamage, &RoundActor::setDamage};
        default: return {};
    }
}

// Protection, speed and damage change by a share of the unbuffed value; the other properties by the value itself.
float changeMadeBy(const Buff& buff, const RoundActor& owner) {
    // With a protection of 40 and a value of 0.25, the share is 10.
    const auto share = [&](EnumBaseProperty property) { return owner.getOriginProperty(property) * buff.getValue(); };
    // With an attack of 50, three stacks of rage add 50 * 3 * 0.2 = 30, and three of vengeance add
    // 60.
    const auto fury = [&](float perStack) {
        return std::max(
            0.f, owner.getOriginProperty(EnumBaseProperty::Attack) * static_cast<float>(buff.getTimes()) * perStack);
    };
    switch (buff.getBuffID()) {
        // The limits at 0 keep an "up" buff from lowering the property and a "down" buff from
        // raising it. A "down" buff therefore needs a negative value: -0.3 on an attack of 50
        // takes 15, while 0.3 does nothing. Speed has no such limit and follows the sign of the
        // value.
        case BuffProtectUp: return std::max(0.f, share(EnumBaseProperty::Protection));
        case BuffProtectDown: return std::min(0.f, share(EnumBaseProperty::Protection));
        case BuffDamageUp: return std::max(0.f, share(EnumBaseProperty::Attack));
        case BuffDamageDown: return std::min(0.f, share(EnumBaseProperty::Attack));
        case BuffSpeedUp:
        case BuffSpeedDown: return share(EnumBaseProperty::Speed);
        case BuffRoundRage: return fury(kRagePerStack);
        case BuffVengeance: return fury(kVengeancePerStack);
        // For kinds without a property, such as poison, the value means something else and must
        // not count as a change.
        default: return propertyOf(buff.getBuffID()).get ? buff.getValue() : 0;
    }
}

const buffConfigInfo* rowOf(EnumBuffID id) {
    return GameData::getBuffInfoFromMap(static_cast<int>(id));
}

Color tintNamed(const std::string& name) {
    if (name == "blue") return colors::kBlue;
    return name == "green" ? colors::kGreen : colors::kWhite;
}

// Takes the fighter out of its side's ranks and gives it the first free slot of the other.
void crossOver(RoundActor& actor, BTLWorld& world) {
    // The order matters: the old list is found through getCamp(), so the camp may change only
    // after the removal, and the new slot is asked for once the fighter belongs to the other side.
    if (!actor.getIsDead()) formation().moveRoleToEmptySpace(&actor);
    eraseFirst(world.listOf(actor.getCamp()), &actor);
    actor.setCamp(actor.getEnemyCamp());
    actor.setTextureScaleX(EFaceOritation::Current);
    actor.setStandingSlot(formation().getLastStandSlot(&actor));
}

}  // namespace

Buff* Buff::createBuff(EnumBuffID id, EnumBuffEffectType type, float value, float rounds) {
    return make<Buff>(id, type, value, rounds);
}

Buff* Buff::createBuff(std::string_view serial) {
    const std::vector<std::string> fields = text::split(serial, "_");
    // The fields are rounds, kind, effect type, value and stacks: "3_1_1_5.000000_2" is poison for
    // 3 rounds, worth 5, stacked twice.
    if (fields.size() != 5) return nullptr;

    const auto id = static_cast<EnumBuffID>(text::toInt(fields[1]));
    const auto rounds = static_cast<float>(text::toInt(fields[0]));
    const float value = text::toFloat(fields[3]);
    const int times = text::toInt(fields[4]);
    // The comparison is false for NaN as well, so that is refused along with numbers too large.
    const auto isSane = [](float number) { return std::abs(number) < kLargestSavedNumber; };
    if (!rowOf(id) || !isSane(rounds) || !isSane(value) || times < 1 || times > kConstantRounds) return nullptr;

    Buff* buff = createBuff(id, static_cast<EnumBuffEffectType>(text::toInt(fields[2]) != 0), value, rounds);
    // The same limit as in increament(): 7 saved stacks of poison become 4, while other kinds keep
    // their count.
    buff->m_times = buff->isCheckRoom() ? std::min(times, kMaxWoundStacks) : times;
    return buff;
}

bool Buff::init(EnumBuffID id, EnumBuffEffectType type, float value, float rounds) {
    const buffConfigInfo* row = rowOf(id);
    m_buffID = id;
    m_buffType = type;
    m_value = value;
    m_isConstant = row && row->constant;
    // The table's constant flag overrides the rounds asked for. Otherwise a fraction is dropped,
    // so 2.9 gives 2.
    m_roundleft = m_isConstant ? kConstantRounds : static_cast<int>(rounds);
    return true;
}

void Buff::releaseEffect(RoundActor* target, bool force) {
    // A second release would add the change again while m_effectValue remembers only the last one.
    // `force` skips this guard, so it fits only when the owner's properties no longer hold the
    // earlier change.
    if (m_owner && !force) return;
    if (!target || !target->hasBody()) {
        battle::report("Buff::releaseEffect target->m_armature == NULL");
        return;
    }

    m_withdrawn = false;
    adoptOwner(target);
    reapplyPropertyChange();
    if (m_buffID == BuffCaptive) changeSides();
    if (m_buffID == BuffSelfDestruct && !target->getIsDead() && target->getArmature()) {
        target->getArmature()->setColorWithoutChild(colors::kRed);
    }
}

// Sets the owner and shows the picture but leaves the properties alone; adding the change is up to
// reapplyPropertyChange().
void Buff::adoptOwner(RoundActor* owner) {
    m_owner = owner;
    showEffectAnimation();
}

void Buff::reapplyPropertyChange() {
    if (!m_owner) return;
    // The amount is stored because the value or the stacks may change later, and withdrawal must
    // take off exactly what was added. An earlier change is not removed here, so calling this
    // while the properties still hold one counts it twice.
    m_effectValue = changeMadeBy(*this, *m_owner);
    propertyOf(m_buffID).add(*m_owner, m_effectValue);
}

void Buff::withdrawEffect() {
    // Marks the buff as withdrawn before anything else, so a second call cannot take the change
    // off twice.
    if (std::exchange(m_withdrawn, true) || !m_owner) return;

    if (ActorArmature* body = m_owner->getArmature()) ActionCreator::clearBattleEffectOn(body, getTagByBuffid());
    propertyOf(m_buffID).add(*m_owner, -m_effectValue);
    if (m_buffID == BuffCaptive) returnToHeroes();
}

void Buff::showEffectAnimation() {
    const buffConfigInfo* row = rowOf(m_buffID);
    ActorArmature* body = m_owner->getArmature();
    // The tag shows whether the picture is already on the body, so attaching the buff again does
    // not add another.
    if (!row || text::isNone(row->anim) || !body || body->getChildByTag(getTagByBuffid())) return;

    const Vec2 point = body->getLocPos(static_cast<enumBoneLoation>(row->effectPos));
    Node* effect = ActionCreator::runBattleEffectOn(body, row->anim, point, false, getTagByBuffid(), kEffectZOrder);
    if (!effect) return;

    effect->setColor(tintNamed(row->color));
    // Made invisible and not left out, so the tagged child still exists for the check above and
    // for the clean-up.
    if (text::contains(row->anim, "buff_liuxue") && battle::isUnderReview()) effect->setOpacity(0);
    if (!m_owner->isOnHeroSide() && battle::isDrawnMirrored(m_owner->getUnitID())) effect->setScaleX(-1);
}

void Buff::changeSides() {
    RoundBattleScene* scene = battle::world();
    if (!scene || !m_owner->isOnHeroSide()) return;

    // crossOver() takes the fighter out of its list, which may hold the last other reference; this
    // one keeps it alive until it is in the new list.
    const RefPtr<RoundActor> captive = m_owner;
    crossOver(*captive, *scene);
    scene->enemyList.push_back(captive);
    ActionCreator::runMoveToLocation(captive, formation().getSlotPosOf(*captive), cue::kBeat);
}

void Buff::returnToHeroes() {
    RoundBattleScene* scene = battle::world();
    if (m_owner->isOnHeroSide() || !scene) {
        battle::report("Buff::withdrawEffect EControl m_owner->getCamp() == HeroMask");
        return;
    }

    const RefPtr<RoundActor> hero = m_owner;
    crossOver(*hero, *scene);
    formation().pushHero2List(hero);
    const Vec2 place = formation().getSlotPosOf(*hero);
    // With no battle running, or for a dead hero, the place is taken at once, and the battle panel
    // and preparation are skipped.
    if (!control().isBattleRunning() || hero->getIsDead()) {
        hero->stopAllActions();  // it may be stepping into the gap that another captive left
        hero->setPosition(place);
        return;
    }
    ActionCreator::runMoveToLocation(hero, place, cue::kBeat);
    battle::presentation().loadBattlePanel(hero);
    hero->prepareForBattle();
}

void Buff::releaseRoundEffect() {
    // Poison, bleeding and regeneration also work outside a battle; the other kinds wait for one.
    if (!m_owner || m_withdrawn || !(control().isInBattle() || isCheckRoom())) return;

    // Stacks multiply the value: 5 with three stacks gives 15.
    const float tick = m_value * static_cast<float>(m_times);
    switch (m_buffID) {
        case BuffStun:
            m_owner->setRoundState(enumRoundState::TurnOver);
            battle::presentation().showEffectLabel(m_owner, art_font::kTurnLost);
            break;
        case BuffPoison:
        case BuffBleed: formation().handleDamage(m_owner, {static_cast<int>(tick)}); break;
        case BuffRegen:
            m_owner->healAndShow(tick);
            notifications().post(msg::kStartSyncHpBar);
            break;
        // Leaves before the countdown below, so this kind never uses up a round here.
        case BuffSelfDestruct: return selfDestruct();
        default: return;
    }
    --m_roundleft;
}

void Buff::selfDestruct() {
    m_owner->updateHP(m_owner->getCurrentHP(), EDamageType::Damage, true, true);
    m_owner->showDamageAndUpdateHpBar(m_owner->getCurrentHP(), EDamageType::Damage, true);
    control().pushTimeTask(enumActionType::Blast, 0, 1, m_owner);
    m_owner->setRoundState(enumRoundState::TurnOver);
    control().clearOutDeadRole(true);

    // The blast equals the fighter's full health up to the limit: 800 gives 800, and 3500 gives
    // 2000.
    const int blast = std::min(static_cast<int>(m_owner->getMaxHP()), kMaxBlastDamage);
    formation().runEveryRoleByMask(EnumCampMask::HeroMask, [blast](RoundActor* hero) {
        if (!hero->getIsDead()) formation().handleDamage(hero, {blast});
    });
}

bool Buff::updateInEndOfRound() {
    // Kinds that act on a turn lose their round in releaseRoundEffect(); counting them here too
    // would halve their life. The result is false once no round is left.
    if (!m_isConstant && !IsTakeActionRelaseBuff(m_buffID)) --m_roundleft;
    return m_isConstant || m_roundleft > 0;
}

Buff* Buff::increament(float value) {
    // At the limit a further stack adds nothing but can still raise the value. The larger value
    // then holds for all stacks: 3 followed by 5 makes two stacks of 5, a tick of 10. The property
    // change already applied is not renewed here.
    if (!isCheckRoom() || m_times < kMaxWoundStacks) ++m_times;
    m_value = std::max(m_value, value);
    return this;
}

Buff* Buff::extendRound() {
    ++m_roundleft;
    return this;
}

int Buff::absorbDamage(std::vector<int>& hits) {
    if (m_withdrawn) return 0;

    int absorbed = 0;
    // Whole hits are swallowed while the shield is larger than the next one. A shield of 10
    // against 4, 3 and 6 takes the first two and has 3 left. The third drops to 3, the result is
    // 10, and the shield is cleared. A hit equal to the shield stays in the list as 0 and uses the
    // shield up.
    while (!hits.empty() && m_value > static_cast<float>(hits.front())) {
        m_value -= static_cast<float>(hits.front());
        absorbed += hits.front();
        hits.erase(hits.begin());
    }
    // Every hit was swallowed, so the shield lives on with what is left of its value.
    if (hits.empty()) return absorbed;

    hits.front() = static_cast<int>(static_cast<float>(hits.front()) - m_value);
    absorbed = static_cast<int>(static_cast<float>(absorbed) + m_value);
    if (m_owner) m_owner->clearBuffById(m_buffID);  // may free this buff
    return absorbed;
}

bool Buff::IsTakeActionRelaseBuff(EnumBuffID id) {
    // Must agree with the switch in releaseRoundEffect(): a kind counted down there but absent
    // here would lose two rounds at a time.
    return id == BuffStun || id == BuffPoison || id == BuffBleed || id == BuffRegen || id == BuffSelfDestruct;
}

bool Buff::isCheckRoom() const {
    return m_buffID == BuffPoison || m_buffID == BuffBleed || m_buffID == BuffRegen;
}

bool Buff::isConstantBuff() const {
    // A fixed list of kinds, separate from m_isConstant, which comes from the table.
    return isCheckRoom() || m_buffID == BuffShield;
}

std::string Buff::getSerialStr() const {
    // createBuff() reads these fields by position, so the order and the separator must stay the
    // same in both. The value is written with six decimals, 0.25 as 0.250000.
    return formatText("%d_%d_%d_%f_%d", m_roundleft, m_buffID, m_buffType, m_value, m_times);
}

std::string Buff::getFontTexture(EnumBuffID id) {
    const buffConfigInfo* row = rowOf(id);
    return row ? row->fontTexture : std::string();
}

std::string Buff::getAnimTexture() const {
    const buffConfigInfo* row = rowOf(m_buffID);
    return row ? row->anim : std::string();
}
