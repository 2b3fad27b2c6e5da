/*
 * Plays one skill as a timed close-up on a layer that borrows the fighters from their usual
 * parents. Starting it records each fighter's old place in the tree, moves the fighter onto this
 * layer and runs a single action sequence that zooms in, plays the blow, optionally a counterblow,
 * and sends everyone home. The kind of target, worked out once at the start, decides positions,
 * drifts, camera tilt and effects from then on. The miss and fightback flags must be set before
 * the start, and the layer lets go of its fighters at the end, so it serves for one skill.
 */
#include "battle/view/Battlefield.h"

#include <algorithm>
#include <optional>

#include "app/Shake.h"
#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/flow/TaskPlayer.h"
#include "battle/view/ActionCreator.h"
#include "config/Records.h"
#include "config/TextUtil.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"

using namespace engine;
using battle::formation;

namespace {

constexpr float kZoom = 1.6f;
constexpr float kZoomInSeconds = 0.05f;
// A plain blow lasts 0.05 + 0.8 + 0.2 = 1.05 s. With a counterblow the first hit is cut to 0.5 s
// and a second of 0.8 s follows, 1.55 s in all.
constexpr float kHitSeconds = 0.8f;
constexpr float kParriedHitSeconds = 0.5f;
constexpr float kReturnSeconds = 0.2f;
// Longer than the hit on purpose of the timeline: the return replaces the drift while it is still
// running, so after 0.8 s allies have covered only about half of their offset.
constexpr float kAllyDriftSeconds = 1.5f;

constexpr float kStageY = 160;
constexpr float kSpacing = 160;
constexpr float kDrift = 35;
constexpr float kLungeShare = 0.35f;

// This tags actions, while the actor and target tags below are for nodes, so the second target's
// node tag, also 1102, does not clash with it.
constexpr int kMoveTag = 1102;
constexpr int kActorTag = 1002;
constexpr int kFirstTargetTag = 1101;
constexpr int kSkillEffectTag = ActionCreator::kEffectTag;
constexpr int kDeathEffectTag = 1002;
constexpr int kActorZOrder = 31;
constexpr int kParriedActorZOrder = 10;
constexpr int kSkillEffectZOrder = 9999;  // over every part of the body

void announce(std::string_view moment) {
    events().dispatch(event::kCloseup, std::string(moment));
}

Action* impactShake() {
    return Shake::createWithStrength(0.3f, 10, 5);
}

void putAt(RoundActor& actor, float x) {
    // A move still running would overwrite the new position on its next step.
    actor.stopActionByTag(kMoveTag);
    actor.setPosition(x, kStageY);
}

void playMoveTo(RoundActor& actor, Vec2 position, float seconds, bool shake) {
    actor.stopActionByTag(kMoveTag);
    Action* move = act::moveTo(seconds, position);
    // The tag covers the move and the shake together, so stopping the move also ends the shake.
    actor.runAction(shake ? act::spawn(move, impactShake()) : move, kMoveTag);
}

// A fighter that the skill has killed dies in the middle of its movement.
void playAnimation(RoundActor& actor, const std::string& movement) {
    if (ActorArmature* body = actor.getArmature()) body->play(movement);
    // The attack movement is exempt, so a fighter already marked dead can still deliver its blow
    // without the death effect.
    if (actor.getIsDead() && !actor.getSelfDead() && movement != "attack") playDeathEffect(actor, kDeathEffectTag);
}

std::string movementOrAttack(const RoundActor& actor, const std::string& movement) {
    const ActorArmature* body = actor.getArmature();
    return body && body->hasMovement(movement) ? movement : "attack";
}

Vec2 homeOf(const RoundActor& actor) {
    // Uses the previous slot, not the current one, so a change of the current slot during the
    // close-up does not alter where the fighter returns to.
    return formation().getPosByStandingSlot(actor.getPrevStandSlot(), actor.getCamp(), actor.getBodySize());
}

}  // namespace

Battlefield* Battlefield::create(RoundActor* actor) {
    return make<Battlefield>(actor);
}

bool Battlefield::init(RoundActor* actor) {
    m_currentActor = actor;
    m_skill = actor->getSelectedSkill();
    // Read once here; a counterblow later flips this copy and leaves the battle's own value alone.
    m_attackFromLeft = battle::control().isLeftAttack();

    // The stage zooms and tilts about the middle of its lower edge.
    setAnchorIgnored(false);
    setAnchorPoint(anchor::kBottom);
    setPosition(winSize().width / 2, 0);
    return m_skill && m_skill->getConfig();
}

void Battlefield::cleanup() {
    // Removes the picture file as well, so that it does not outlive the layer.
    clearCapture();
    Layer::cleanup();
}

void Battlefield::skip(RoundActor& actor) {
    // The same order as the full timeline, with the turn marked over before the end is announced,
    // so listeners see one sequence either way.
    announce(cue::kAtHit);
    announce(cue::kAtReturn);
    actor.setRoundState(enumRoundState::TurnOver);
    announce(cue::kAtEnd);
}

// ---- Setting the stage

void Battlefield::startAnim(const RefVector<RoundActor>& targets) {
    m_targets = targets;
    // Needs the targets to be stored already, and must come before the effects and positions that
    // depend on it.
    m_kind = getTargetType();

    formation().clearCloseUpFlag();
    lift(*m_currentActor, kActorZOrder, kActorTag);
    for (int index = 0; RoundActor * target : m_targets) {
        // The user was lifted above. Lifting it twice would record this layer as its old parent,
        // and it would never get home.
        if (target == m_currentActor) continue;
        if (!target->getParent()) battle::report("createArmatureTargets target->getParent() != NULL");
        // Normal targets get 29, 28, 27 and so on, giants 19, 18, 17, so giants stand behind the
        // others and the user, at 31, in front of all. The index skips the user and leaves no gap
        // in the tags.
        lift(*target, (target->isGiant() ? 19 : 29) - index, kFirstTargetTag + index);
        ++index;
    }

    // This kind has no targets, so the user carries the effect itself. In the other kinds only
    // targets do.
    if (m_kind == Kind::Self) createEffect(*m_currentActor);
    for (RoundActor* target : m_targets) createEffect(*target);
    prepareAnims();

    const float hitSeconds = m_isFightback ? kParriedHitSeconds : kHitSeconds;
    runAction(act::sequence(
        act::scaleTo(kZoomInSeconds, kZoom), act::call([this, hitSeconds] { excuteAnims(hitSeconds); }),
        act::delay(hitSeconds),
        m_isFightback ? act::sequence(act::call([this] { strikeBack(); }), act::delay(kHitSeconds)) : nullptr,
        act::call([this] { restoreAnims(); }), act::scaleTo(kReturnSeconds, 1), act::call([this] { finishAnim(); })));
}

Battlefield::Kind Battlefield::getTargetType() const {
    const enumTargetType type = m_skill->getTargetType();
    // Aim at enemies decides first, whatever the list holds. An empty list then means the user
    // alone for self and single-ally skills, while a group skill still counts as one for allies.
    if (isAimedAtEnemies(type)) return Kind::Attack;
    if (m_targets.empty()) {
        return type == enumTargetType::Self || type == enumTargetType::OneAlly ? Kind::Self : Kind::Allies;
    }
    return contains(m_targets, m_currentActor) ? Kind::AlliesWithActor : Kind::Allies;
}

void Battlefield::lift(RoundActor& actor, int zOrder, int tag) {
    // Must be recorded before the fighter is added to this layer, which changes its parent, order
    // and tag. The placement holds references, so fighter and old parent both stay alive until the
    // return.
    m_placements.push_back({&actor, actor.getParent(), actor.getLocalZOrder(), actor.getTag()});
    actor.setIsShowCloseUp(true);
    actor.hideAssistantIcon();
    addChild(&actor, zOrder, tag);
}

// The effect waits, hidden, for the hit.
void Battlefield::createEffect(RoundActor& actor) const {
    const skillConfigInfo& row = *m_skill->getConfig();
    ActorArmature* body = actor.getArmature();
    if (!body || text::isNone(row.anim_file)) return;

    // Clears an effect left from an earlier skill, which would otherwise answer to the same tag.
    body->removeChildByTag(kSkillEffectTag);
    ActorArmature* effect = ActionCreator::createArmature(row.anim_file);
    if (!effect) return;

    // The name is the animation to play; playArmatureEffect reads it back at the hit.
    effect->setName(ActionCreator::animationName(row.anim_file));
    const bool gory = text::contains(effect->getName(), "blood") || text::contains(effect->getName(), "death2");
    if (gory && battle::isUnderReview()) effect->setOpacity(0);
    effect->setPosition(body->getLocPos(static_cast<enumBoneLoation>(row.effect_pos)));
    effect->setVisible(false);
    body->addChild(effect, kSkillEffectZOrder, kSkillEffectTag);
}

// For an attack the actor's x comes first, then the targets' from the furthest to the nearest.
std::vector<float> Battlefield::calcRolePositions() const {
    const float middle = winSize().width / 2;
    const auto count = static_cast<float>(m_targets.size());
    std::vector<float> places;
    const auto addRow = [&places](float first, float step, std::size_t length) {
        for (std::size_t i = 0; i < length; ++i) places.push_back(first + step * static_cast<float>(i));
    };

    switch (m_kind) {
        case Kind::Self: places = {middle}; break;
        // One place more than there are targets, for the user: two targets give middle - 120, + 40
        // and + 200.
        case Kind::Allies: addRow(middle - 40 * (count + 1), kSpacing, m_targets.size() + 1); break;
        case Kind::AlliesWithActor: addRow(middle - 40 * count - 80, kSpacing, m_targets.size()); break;
        case Kind::Attack: {
            // Attacking from the left, one target gives the user middle - 80 and the target middle
            // + 160. Three targets shrink the step to 128: the user at - 64, the targets at + 384,
            // + 256 and + 128. The nearest target is thus one step past the middle, however many
            // there are.
            const float crowding = m_targets.size() == 3 ? 0.8f : (m_targets.size() >= 4 ? 0.6f : 1);
            const float towardsActor = (m_attackFromLeft ? -kSpacing : kSpacing) * crowding;
            places = {middle + towardsActor / 2};
            addRow(middle - towardsActor * count, towardsActor, m_targets.size());
            break;
        }
    }
    return places;
}

// ---- The timeline

void Battlefield::prepareAnims() {
    rotateCamera(0.6f, kZoomInSeconds);
    if (m_kind == Kind::Attack) {
        placeForAttack();
    } else {
        placeAllies();
    }
}

void Battlefield::placeForAttack() {
    const std::vector<float> places = calcRolePositions();
    const float width = m_currentActor->getBoundingBox().size.width;
    // Starts a full body width behind its place; the hit then puts it only 0.35 of a width behind,
    // which makes the lunge. With a width of 100 that is a jump of 65.
    putAt(*m_currentActor, places.front() + (m_attackFromLeft ? -width : width));
    for (std::size_t i = 0; i < m_targets.size(); ++i) putAt(*m_targets[i], places[i + 1]);
}

// Places go from the right end leftwards in target order. A user that is not among the targets stands before the
// first target ranked behind it, or at the left end.
void Battlefield::placeAllies() {
    const std::vector<float> places = calcRolePositions();
    auto next = places.rbegin();
    const auto place = [&next, &places](RoundActor& actor) {
        if (next == places.rend()) return;
        putAt(actor, *next++);
        playAnimation(actor, "breath");
    };

    const bool userApart = m_kind != Kind::AlliesWithActor;
    std::optional<float> userPlace;
    for (RoundActor* target : m_targets) {
        // With the user in slot 1 and targets in slots 0 and 2, the first target takes the right
        // end, the user the middle place and the second target the left end.
        if (userApart && !userPlace && next != places.rend() &&
            target->getStandingSlot() > m_currentActor->getStandingSlot()) {
            userPlace = *next++;
        }
        place(*target);
    }
    if (!userApart) return;
    if (userPlace) {
        putAt(*m_currentActor, *userPlace);
        playAnimation(*m_currentActor, "breath");
    } else {
        place(*m_currentActor);
    }
}

void Battlefield::excuteAnims(float seconds) {
    rotateCamera(2, seconds);
    if (m_kind == Kind::Attack) {
        playAttackAnims(seconds, false);
    } else {
        playAnimation(*m_currentActor, movementOrAttack(*m_currentActor, m_skill->getConfig()->action));
        // Goes through the placements rather than the targets, so the user drifts too. Fighters
        // without an effect are passed over by playArmatureEffect.
        for (const StagePlacement& placement : m_placements) {
            playArmatureEffect(*placement.actor);
            if (m_kind != Kind::Self) drift(*placement.actor, kAllyDriftSeconds);
        }
    }
    // Announced once the movements and effects have been started, not when they finish.
    announce(cue::kAtHit);
}

// Serves both passes. In the counterblow the user defends and the targets attack from where the
// first pass left them, with no skill effect.
void Battlefield::playAttackAnims(float seconds, bool fightback) {
    if (!fightback) {
        const float reach = kLungeShare * m_currentActor->getBoundingBox().size.width;
        putAt(*m_currentActor, calcRolePositions().front() + (m_attackFromLeft ? -reach : reach));
    }
    drift(*m_currentActor, seconds);
    playAnimation(*m_currentActor,
                  movementOrAttack(*m_currentActor, fightback ? "defend" : m_skill->getConfig()->action));

    for (RoundActor* target : m_targets) {
        drift(*target, seconds, !m_isMiss);
        if (target->getIsProtected()) {
            // The protection is used up by the first pass: the target moves but neither defends
            // nor shows the effect. In a counterblow it then attacks like the rest.
            target->setIsProtected(false);
            continue;
        }
        playAnimation(*target, fightback ? "attack" : "defend");
        if (!fightback) playArmatureEffect(*target);
    }
}

void Battlefield::strikeBack() {
    if (m_kind != Kind::Attack) return;
    // Flipped before the drifts and the tilt are worked out, so both run the other way: a melee
    // user that had advanced by 70 is now pushed back by 70.
    m_attackFromLeft = !m_attackFromLeft;
    m_currentActor->setLocalZOrder(kParriedActorZOrder);
    playAttackAnims(kHitSeconds, true);
    rotateCamera(2, kHitSeconds);
}

void Battlefield::restoreAnims() {
    announce(cue::kAtReturn);
    for (const StagePlacement& placement : m_placements) {
        // Lasts as long as the zoom out, so fighters arrive as the stage regains its size.
        playMoveTo(*placement.actor, homeOf(*placement.actor), kReturnSeconds, false);
    }
    // An absolute angle undoes whatever tilt has built up, 2.6 degrees after a plain melee blow or
    // 0.6 after a counterblow.
    runAction(act::rotateTo(kReturnSeconds, 0));
}

void Battlefield::finishAnim() {
    if (battle::control().getControlActor() != m_currentActor) battle::report("invalid actor!");
    // The turn is over and the fighters are back under their old parents before the end is
    // announced, so listeners find the battle in order. The user is released just before that and
    // must not be touched afterwards.
    m_currentActor->setRoundState(enumRoundState::TurnOver);
    restoreActors();
    notifications().post(msg::kStartSyncHpBar);

    m_currentActor.reset();
    m_targets.clear();
    announce(cue::kAtEnd);
}

void Battlefield::restoreActors() {
    // The list is emptied before the loop, so a second call finds nothing to restore.
    for (const auto& [actor, parent, zOrder, tag] : std::exchange(m_placements, {})) {
        if (actor->getParent() != this) continue;  // taken off the field meanwhile
        if (ActorArmature* body = actor->getArmature()) body->removeChildByTag(kSkillEffectTag);
        actor->stopActionByTag(kMoveTag);
        actor->setIsProtected(false);
        // Sets the exact home position, as the move was just stopped and may have fallen short.
        actor->setPosition(homeOf(*actor));
        if (!actor->getIsDead()) actor->showAssistantIcon(false);

        if (parent) {
            parent->addChild(actor, zOrder, tag);
        } else {
            // A fighter that had no parent when lifted is taken off the stage instead of staying
            // on it.
            actor->removeFromParent();
        }
    }
}

// ---- Gestures

void Battlefield::drift(RoundActor& actor, float seconds, bool shake) const {
    playMoveTo(actor, actor.getPosition() + Vec2(getMoveOffset(actor), 0), seconds, shake);
}

// A melee attacker follows through, a shooter recoils, and allies part from the middle.
float Battlefield::getMoveOffset(const RoundActor& actor) const {
    // From the left, a melee user moves + 70 and its target + 35; a shooter moves - 35 and its
    // target + 35. For heals and buffs the offset grows with the distance from the middle: with
    // the middle at 400, a fighter at 480 moves 80 * 35 / 400 = 7.
    const float away = m_attackFromLeft ? kDrift : -kDrift;
    const float middle = winSize().width / 2;
    switch (m_skill->getStyle()) {
        case SkillStyle::Melee: return &actor == m_currentActor ? 2 * away : away;
        case SkillStyle::Ranged: return &actor == m_currentActor ? -away : away;
        case SkillStyle::Heal:
        case SkillStyle::Buff: return (actor.getPositionX() - middle) * kDrift / middle;
    }
    return 0;
}

void Battlefield::shakeOnHit(Node& node) const {
    if (m_kind == Kind::Attack && !m_isMiss) node.runAction(impactShake());
}

void Battlefield::rotateCamera(float degrees, float seconds) {
    // Only melee attacks tilt the stage. The angles add up from call to call until the return sets
    // them to zero.
    if (m_kind != Kind::Attack || m_skill->getStyle() != SkillStyle::Melee) return;
    runAction(act::rotateBy(seconds, m_attackFromLeft ? degrees : -degrees));
}

void Battlefield::playArmatureEffect(const RoundActor& actor) const {
    const ActorArmature* body = actor.getArmature();
    auto* effect = body ? body->getChildByTag<Armature>(kSkillEffectTag) : nullptr;
    if (!effect || !effect->play(effect->getName())) return;

    // Effects are drawn travelling to the right, and live inside a body that may itself be mirrored.
    const bool drawnMirrored = !actor.isOnHeroSide() && battle::isDrawnMirrored(actor.getUnitID());
    // An attack flips the effect and a mirrored body flips it again, so the scale is -1 when
    // exactly one of the two holds.
    effect->setScaleX((m_kind == Kind::Attack) != drawnMirrored ? -1 : 1);
    effect->setVisible(true);
}

// ---- A picture of the battle

Texture* Battlefield::captureScreen() {
    // The path is the same each time, so the old texture must leave the cache first, or loading
    // could return the earlier picture.
    clearCapture();
    if (!Renderer::current()) return nullptr;

    BattleUIManager& presentation = battle::presentation();
    RenderTexture* canvas = RenderTexture::create(winSize());
    presentation.setSkillNameVisible(false);
    canvas->beginWithClear(colors::kBlack);
    canvas->capture(presentation.getMainScene());
    // Read while the canvas is still the render target; after end() the pixels would come from
    // elsewhere.
    const Image picture = Renderer::current()->readPixels();
    canvas->end();
    presentation.setSkillNameVisible(true);

    // Stored before saving, so clearCapture also cleans up after a failed save.
    m_capturePath = files::writablePath() + "ScreenShot.png";
    return savePng(picture, m_capturePath) ? textures().load(m_capturePath) : nullptr;
}

void Battlefield::clearCapture() {
    if (m_capturePath.empty()) return;
    textures().remove(m_capturePath);
    // Emptying the path makes a repeated call, such as the one from cleanup, do nothing.
    files::remove(std::exchange(m_capturePath, {}));
}
