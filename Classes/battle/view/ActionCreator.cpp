/*
 * Builds and starts the animations that battle and interface nodes run: single moves, scalings and
 * fades, endless loops, skeletal effects and particle emitters. The class keeps no record of what
 * is running; tags on the nodes let a later call find, replace or stop an earlier animation.
 * Skeletal effects are named by a path whose last part is both the armature and the animation
 * name, and createArmature loads the file on first use. Two further methods collect the effect
 * paths that a unit's skills or a battle can need.
 */
#include "battle/view/ActionCreator.h"

#include "battle/actor/RoundActor.h"
#include "battle/view/BattleArt.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "ui/Tags.h"
#include "ui/UiTypes.h"

using namespace engine;

namespace {

// The effects that a skill's keywords show beside its own animation.
constexpr std::pair<std::string_view, const char*> kCuedEffects[] = {
    {"deadExplode", effect_path::kBlast}, {"deadExplode", effect_path::kBlood},  {"selfExplode", effect_path::kBlast},
    {"healbleed", effect_path::kCleanse}, {"healpoison", effect_path::kCleanse}, {"clear", effect_path::kCleanse},
    {"dispel", effect_path::kCleanse},
};

// Each kind of movement has its own tag, so stopping a hit-back leaves a walk running and the
// reverse.
constexpr int kBounceTag = 401;
constexpr int kWalkTag = 402;
constexpr int kHitBackTag = 403;
constexpr int kInvisibleEmitterTag = 200;
constexpr int kTorchEmitterTag = 201;
constexpr int kBodyEffectZOrder = 100;

Action* callIfAny(ActionCreator::Callback callback) {
    return callback ? act::call(std::move(callback)) : nullptr;
}

// A null action only stops the running one, which moveOutTo uses for an unknown edge.
void replaceAction(Node* node, Action* action, int tag) {
    node->stopActionByTag(tag);
    if (action) node->runAction(action, tag);
}

// The callback is the last step of the sequence. If another glide with the same tag replaces this
// one midway, done is never called.
void glide(Node* node, Vec2 target, float duration, ActionCreator::Callback done, int tag) {
    replaceAction(
        node, act::sequence(act::easeExponentialOut(act::moveTo(duration, target)), callIfAny(std::move(done))), tag);
}

// Up and larger, then down and back; each half takes `seconds`.
Action* bob(float seconds, float height, float scale) {
    // The moves and scalings are relative and cancel out: a scale of 1.25 is undone by 0.8. The
    // node returns to where it began only if both halves run to the end, and scale must not be 0.
    return act::sequence(act::spawn(act::moveBy(seconds, {0, height}), act::scaleBy(seconds, scale)),
                         act::spawn(act::moveBy(seconds, {0, -height}), act::scaleBy(seconds, 1 / scale)));
}

Vec2 toParentSpace(const Node& node, Vec2 screenPoint) {
    return node.getParent() ? node.getParent()->convertToNodeSpace(screenPoint) : screenPoint;
}

// The path "effects/hit" becomes "effects/hit/hit.csb".
std::string fileOf(const std::string& path) {
    return formatText("%s/%s.csb", path, ActionCreator::animationName(path));
}

void addEmitter(Node* node, const char* file, int tag) {
    if (ParticleSystem* emitter = ParticleSystem::create(file)) node->addChild(emitter, 10, tag);
}

}  // namespace

ActionCreator* ActionCreator::sharedInstance() {
    static ActionCreator instance;
    return &instance;
}

// ---- Once

void ActionCreator::runDuangAction(Node* node, float duration, float scale) {
    // A bounce in progress is left alone: cutting it short would leave the node raised and
    // enlarged, since its steps are relative.
    if (!node->getActionByTag(kBounceTag)) node->runAction(bob(duration / 2, 5, scale), kBounceTag);
}

void ActionCreator::runShrinkAction(Node* node, float duration, float fromScale, float toScale) {
    node->setScale(fromScale);
    node->runAction(act::scaleTo(duration, toScale));
}

void ActionCreator::runScaleIn(Node* node, float fromScale, float toScale, float duration) {
    // Hidden until the sequence starts, so the node does not flash up at its old scale.
    node->setVisible(false);
    node->setScale(fromScale);
    node->runAction(act::sequence(act::show(), act::scaleTo(duration, toScale)));
}

void ActionCreator::doScaleOut(Node* node, bool remove) {
    constexpr float kSeconds = 0.5f;
    node->runAction(act::sequence(act::spawn(act::scaleTo(kSeconds, 2), act::fadeOut(kSeconds)),
                                  remove ? act::removeSelf() : nullptr));
}

void ActionCreator::doFadeIn(Node* node, float duration) {
    node->runAction(act::fadeIn(duration));
}

void ActionCreator::doFadeOut(Node* node, float duration, bool remove) {
    node->runAction(act::sequence(act::fadeOut(duration), remove ? act::removeSelf() : nullptr));
}

void ActionCreator::runTintToDeath(Node* node, float delay, float total, Callback done) {
    // The total includes the delay: with a delay of 0.5 and a total of 1.5 the tint takes 1
    // second, so total must not be below delay. The fade of length 0 hides the blackened node at
    // once.
    node->runAction(act::sequence(act::delay(delay), act::tintTo(total - delay, colors::kBlack), act::fadeOut(0),
                                  callIfAny(std::move(done))));
}

void ActionCreator::runMoveToLocation(Node* node, Vec2 target, float duration, Callback done) {
    glide(node, target, duration, std::move(done), kWalkTag);
}

void ActionCreator::runHitBackAction(Node* node, Vec2 target, float duration, Callback done) {
    glide(node, target, duration, std::move(done), kHitBackTag);
}

void ActionCreator::stopHitBackAction(Node* node) {
    node->stopActionByTag(kHitBackTag);
}

void ActionCreator::moveInFrom(Node* node, EnumOritation edge, Vec2 offset, float duration, Size size) {
    constexpr float kBottomBand = 60;
    struct Slide {
        Vec2 anchor;
        Vec2 outside;  // on the screen
        Vec2 travel;
    };

    // A default Size means that the node's own content size is used.
    if (size == Size()) size = node->getContentSize();
    const auto [width, height] = winSize();
    // Indexed by the value of EnumOritation, so the rows must keep its order, as must the targets
    // in moveOutTo. In a window 640 high, a panel 100 high starts from the top at y 740 and
    // travels down to 640, flush with the edge.
    const Slide slides[] = {
        {anchor::kTop, {width / 2, height + size.height}, {0, -size.height}},
        {anchor::kBottom, {width / 2, -size.height}, {0, size.height}},
        {anchor::kLeft, {-size.width, (height + kBottomBand) / 2}, {size.width, 0}},
        {anchor::kLeft, {width, size.height / 2}, {-size.width, 0}},
    };
    const auto index = static_cast<std::size_t>(edge);
    // An edge outside the table just shows the node where it is and stops a slide in progress.
    if (index >= std::size(slides)) return replaceAction(node, act::show(), tag::kSlideAction);

    const Slide& slide = slides[index];
    const Vec2 outside = toParentSpace(*node, slide.outside);
    const Vec2 target = outside + slide.travel + offset;
    // Without this, a node that ignores its anchor would not be placed by the anchor set next.
    node->setAnchorIgnored(false);
    node->setAnchorPoint(slide.anchor);
    // A slide from the left starts at the screen point itself: its panels hang from the scene.
    if (edge == EnumOritation::Left) {
        node->setPosition(slide.outside);
    } else {
        // Only offset.x applies to the start; offset.y is covered during the slide, because the
        // target includes the whole offset.
        node->setPosition(outside.x + offset.x, outside.y);
    }
    replaceAction(node, act::sequence(act::show(), act::moveTo(duration, target)), tag::kSlideAction);
}

// Moves along one axis and keeps the other coordinate. The node is neither hidden nor removed at
// the end.
void ActionCreator::moveOutTo(Node* node, EnumOritation edge, float duration, Size size) {
    if (size == Size()) size = node->getContentSize();
    const auto [width, height] = winSize();
    const Vec2 here = node->getPosition();
    const Vec2 belowLeft = toParentSpace(*node, {-size.width, -size.height});
    const Vec2 aboveRight = toParentSpace(*node, {width, height + size.height});
    const Vec2 targets[] = {
        {here.x, aboveRight.y}, {here.x, belowLeft.y}, {belowLeft.x, here.y}, {aboveRight.x, here.y}};

    const auto index = static_cast<std::size_t>(edge);
    replaceAction(node, index < std::size(targets) ? act::moveTo(duration, targets[index]) : nullptr,
                  tag::kSlideAction);
}

// ---- For ever

void ActionCreator::runBreathAction(Node* node) {
    // Scales to absolute values and in width only: one second out to 1.4, then quickly back to 1.
    node->runAction(act::repeatForever(act::sequence(act::scaleTo(1, 1.4f, 1), act::scaleTo(0.2f, 1, 1))));
}

void ActionCreator::runFlotageAction(Node* node, float duration) {
    // The duration is that of one half, so a full rise and fall takes twice as long.
    node->runAction(act::repeatForever(bob(duration, 20, 1.2f)));
}

void ActionCreator::runBlinkAction(Node* node, float period, int fromOpacity, int toOpacity) {
    // Each round ends at fromOpacity, so starting there keeps the first round like the later ones.
    node->setOpacity(fromOpacity);
    node->runAction(
        act::repeatForever(act::sequence(act::fadeTo(period, toOpacity), act::fadeTo(period, fromOpacity))));
}

void ActionCreator::runExpandAction(Node* node) {
    node->runAction(act::repeatForever(act::sequence(act::scaleTo(1, 1.1f), act::scaleTo(1, 0.9f))));
}

void ActionCreator::runFlowAction(Node* node) {
    // The height is read once, here: a node 200 high moves by 40, and later size changes have no
    // effect. A scale of 1 leaves its size alone.
    node->runAction(act::repeatForever(bob(1, node->getContentSize().height / 5, 1)));
}

// ---- Skeletal effects

std::string ActionCreator::animationName(const std::string& path) {
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

ActorArmature* ActionCreator::createArmature(const std::string& path) {
    const std::string name = animationName(path);
    // Loaded armatures are looked up by name alone, so the last parts of the paths must differ:
    // "a/hit" and "b/hit" would share whichever was loaded first.
    if (!armatures().has(name) && !armatures().load(fileOf(path))) return nullptr;
    return ActorArmature::create(name);
}

void ActionCreator::removeArmature(const std::string& path) {
    armatures().remove(fileOf(path));
}

void ActionCreator::runEffectOnBody(RoundActor* actor, const std::string& path, enumBoneLoation location, int tag) {
    ActorArmature* body = actor->getArmature();
    if (!body) return;
    // Clearing first makes the effect start anew; runBattleEffectOn returns a child that it finds
    // under the tag instead of playing again.
    clearBattleEffectOn(body, tag);
    runBattleEffectOn(body, path, body->getLocPos(location), true, tag, kBodyEffectZOrder);
}

Node* ActionCreator::runBattleEffectOn(Node* node, const std::string& path, Vec2 position, bool removeWhenDone, int tag,
                                       int zOrder) {
    if (Node* playing = node->getChildByTag(tag)) return playing;

    ActorArmature* effect = createArmature(path);
    if (!effect) return nullptr;
    effect->setPosition(position);
    // Tag 0 is stored as kEffectTag, the same mapping by which clearBattleEffectOn finds the
    // effect again.
    node->addChild(effect, zOrder, tag == 0 ? kEffectTag : tag);
    effect->play(animationName(path));
    // The effect takes itself off the node when it completes, so a caller must not keep the
    // returned pointer beyond that.
    if (removeWhenDone) effect->onComplete([effect](const std::string&) { effect->removeFromParent(); });
    return effect;
}

void ActionCreator::clearBattleEffectOn(Node* node, int tag) {
    node->removeChildByTag(tag == 0 ? kEffectTag : tag);
}

std::vector<std::string> ActionCreator::effectsOfSkills(const actorConfigInfo& unit) {
    std::vector<std::string> effects;
    const auto addCuedBy = [&effects](std::string_view list) {
        for (const std::string& entry : text::splitNonEmpty(list, ":")) {
            // The key ends at the first bracket: "deadExplode(3):clear" yields the keys
            // deadExplode and clear. The first matches two table rows, so three paths are added.
            // Duplicates are kept.
            const std::string_view key = std::string_view(entry).substr(0, entry.find_first_of("(["));
            for (const auto& [keyword, effect] : kCuedEffects) {
                if (key == keyword) effects.emplace_back(effect);
            }
        }
    };
    for (const int id : text::splitInts(unit.skill)) {
        const skillConfigInfo* skill = GameData::getSkillInfoFromMap(id);
        if (!skill) continue;
        if (!text::isNone(skill->anim_file)) effects.push_back(skill->anim_file);
        addCuedBy(skill->target_effect);
        addCuedBy(skill->self_effect);
    }
    return effects;
}

std::vector<std::string> ActionCreator::effectsOfAnyBattle() {
    std::vector<std::string> effects{effect_path::kDeath, effect_path::kLevelUp, effect_path::kBattleBanner};
    for (const auto& [id, buff] : GameData::getBuffInfoMap()) {
        // Gathers paths only; nothing is loaded here.
        if (!text::isNone(buff.anim)) effects.push_back(buff.anim);
    }
    return effects;
}

// ---- Particles

void ActionCreator::playInVisibleEffect(Node* node) {
    // The two emitters have different tags, so removeEmitterByTag can take one away and leave the
    // other.
    addEmitter(node, "particle/invisible.plist", kInvisibleEmitterTag);
}

void ActionCreator::playTorchEffect(Node* node) {
    addEmitter(node, "particle/torch.plist", kTorchEmitterTag);
}

void ActionCreator::removeEmitterByTag(Node* node, int tag) {
    node->removeChildByTag(tag);
}
