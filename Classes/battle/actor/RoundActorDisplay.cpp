/*
 * Draws a fighter on the map and in battle: the body, its tint and blur, the health bar, buff
 * icons, target marker and rising words. bindSpriteWithFile builds the body once, and later calls
 * change it through m_armature, which stays null if no armature could be made, so the methods here
 * check for that. Mirroring is decided in setTextureScaleX and passed to setArmatureScale in
 * m_bodyFlipped. Labels queue in m_pendingLabels, and updateInfo releases them one at a time.
 */
#include <algorithm>
#include <cmath>

#include "app/HueHelper.h"
#include "battle/BattleServices.h"
#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleUIManager.h"
#include "battle/view/DamageLabel.h"
#include "battle/view/HpBar.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;
using battle::control;

namespace {

// Within the fighter's node the body lies lowest, the buff icons above it and the health bar on
// top.
constexpr int kBodyZOrder = 10;
constexpr int kBuffIconZOrder = 12;
constexpr int kHealthBarZOrder = 13;
constexpr int kOverlayZOrder = 9999;
constexpr int kHealthBarTag = 100;
// The same number as kHealthBarTag does not clash: the stack count is a child of its icon, the bar
// a child of the fighter.
constexpr int kStackCountTag = 100;
// The slot number is added to these, so the two sides' marker tags stay apart as long as slots are
// below 10.
constexpr int kHeroFocusTag = 103;
constexpr int kEnemyFocusTag = 113;

// Bodies are drawn this wide, and shown a little wider than their slot.
constexpr float kAuthoredWidth = 300;
constexpr float kSlotOverlap = 30;
constexpr float kGiantWidening = 1.5f;

constexpr float kLabelSpacing = 0.16f;
constexpr float kLabelRise = 200;

// Null for None, which showFocus takes as nothing to draw.
const char* focusPicture(enumFocusState state) {
    switch (state) {
        case enumFocusState::Attack: return "icon_attack.png";
        case enumFocusState::Buff: return "icon_buff.png";
        case enumFocusState::Heal: return "icon_heal.png";
        case enumFocusState::Exchange: return "icon_exchange.png";
        case enumFocusState::None: break;
    }
    return nullptr;
}

}  // namespace

// ---- The body

void RoundActor::bindSpriteWithFile() {
    // Only the first call builds anything, even if that call got no armature.
    if (std::exchange(m_hasBody, true)) return;

    m_armature = ActionCreator::createArmature(m_config->anim_right);
    if (m_armature) {
        m_armature->setOwner(this);
        m_armature->setVisible(!m_isDead);
        addChild(m_armature, kBodyZOrder);
        applyBodyColor();
        if (isRunning()) playAnimation(EnumAnimationType::Breath);
    }
    // Facing and health bar are set up without a body as well, so such a fighter still shows its
    // health.
    setTextureScaleX(EFaceOritation::Current);
    showHealthBar();
}

// The rarer of the row's traits decides the colour.
void RoundActor::applyBodyColor() {
    // chara_2 is looked at before chara_1; an id of 0 stands for no trait.
    for (const int id : {m_config->chara_2, m_config->chara_1}) {
        if (id != 0 && isContainPassive(id)) {
            tintForTrait(id);
            // A trait that changed neither hue nor tint ends the search, and the row's own hue
            // below is used instead.
            if (m_currentHue != 0 || m_armature->getBodyColor() != colors::kWhite) return;
            break;
        }
    }
    if (m_config->hue != 0) setArmatureHue(m_config->hue);
}

void RoundActor::restoreLook() {
    if (!m_armature) return;
    // Actions are stopped first, as a fade or tint still running would overwrite the values set
    // next.
    m_armature->stopAllActions();
    m_armature->setColorWithoutChild(colors::kWhite);
    m_armature->setColor(colors::kWhite);
    m_armature->setOpacity(255);
    m_armature->setVisible(true);
    playAnimation(EnumAnimationType::Breath);
}

Rect RoundActor::getBoundingBox() const {
    if (!m_armature) return Node::getBoundingBox();
    // A mirrored body has a negative x scale, which would give a negative width. At a content
    // width of 300 and a scale of -0.5 the box is 150 wide and runs from -75 to 75, with the feet
    // at height 0.
    const Size size = m_armature->getContentSize() * std::abs(m_armature->getScaleX());
    return {{-size.width / 2, 0}, size};
}

void RoundActor::setTextureScaleX(EFaceOritation facing) {
    // Current means the way the heroes are facing now.
    if (facing == EFaceOritation::Current) facing = control().getHeroFace();
    const bool drawnLikeHeroes = isOnHeroSide() || battle::isDrawnMirrored(m_unitId);
    // Art drawn like the heroes' looks right and the rest looks left; the body is flipped when
    // that differs from the wanted side. A hero told to face left gives true != false and is
    // flipped, while an ordinary enemy told to face left gives false != false and is not.
    m_bodyFlipped = drawnLikeHeroes != (facing == EFaceOritation::Right);
    setArmatureScale();
}

void RoundActor::setArmatureScale() {
    if (!m_armature) return;
    // A scale of 0 in the row counts as 1, and a sign is dropped because m_bodyFlipped alone
    // decides the mirroring.
    const float magnitude = m_config->scale == 0 ? 1 : std::abs(m_config->scale);
    // A fighter 120 wide with a row scale of 1 gets (120 + 30) / 300 = 0.5.
    const float scale = magnitude * (m_actualWidth + kSlotOverlap) / kAuthoredWidth;
    m_armature->setScale(m_bodyFlipped ? -scale : scale, scale);
}

float RoundActor::getArmatureScale() const {
    // Read from y, since the x scale is negative on a mirrored body.
    return m_armature ? m_armature->getScaleY() : 1;
}

unsigned RoundActor::hueKey() const {
    // Heroes are keyed one by one, other units by origin, so those of the same origin share a key.
    return static_cast<unsigned>(battle::isHeroUnit(m_unitId) ? m_globalId : m_originId);
}

void RoundActor::setArmatureHue(float hue) {
    if (m_armature) m_armature->setHue(hueKey(), hue);
    // The hue is noted even without an armature. m_currentHue holds it as a whole number, while
    // m_bodyHue keeps the exact value for paintLikeBody.
    m_currentHue = static_cast<int>(hue);
    m_bodyHue = hue;
}

void RoundActor::paintLikeBody(Sprite* picture) const {
    if (!picture || !m_armature) return;
    picture->setColor(m_armature->getBodyColor());
    // A trait may give the body a tint or a hue, so both are copied to the picture.
    if (m_bodyHue != 0) HueHelper::getInstance()->setHue(hueKey(), picture, m_bodyHue, true);
}

void RoundActor::setArmatureOpacity(int opacity) {
    if (m_armature) m_armature->setOpacity(opacity);
}

void RoundActor::setGaussianBlur() {
    ProgramState* blur = m_armature ? ProgramState::create("shaderGaussianBlur") : nullptr;
    if (!blur) return;
    blur->setUniform("blurRadius", 3.f);
    blur->setUniform("sampleNum", 2.f);
    blur->setUniform("resolution", Vec2(150, 150));
    // All pictures of the body share this one program state.
    for (Sprite* picture : m_armature->getDisplays()) picture->setProgramState(blur);
}

void RoundActor::setBloomBlur() {
    ProgramState* bloom = m_armature ? ProgramState::create("BloomFilter") : nullptr;
    if (!bloom) return;
    for (Sprite* picture : m_armature->getDisplays()) {
        bloom->setUniform("resolution", picture->getContentSize().at(anchor::kTopRight));
        picture->setProgramState(bloom);
    }
}

void RoundActor::clearBlur() {
    if (!m_armature) return;
    for (Sprite* picture : m_armature->getDisplays()) picture->setProgramState(nullptr);
    // Clearing the program states takes the hue shader away along with the blur, so the hue is set
    // again.
    if (m_currentHue != 0) setArmatureHue(static_cast<float>(m_currentHue));
}

void RoundActor::playAnimation(EnumAnimationType type) {
    if (m_armature) m_armature->playAni(type);
}

float RoundActor::getHeight() const {
    return m_armature ? m_armature->getBoundingBox().size.height : 0;
}

// The touch area of the slot in world coordinates, independent of the armature, so a fighter
// without a body can still be hit by a touch. An ordinary one 100 wide with its feet at (400, 200)
// gets a box from (350, 165), 100 by 290.
Rect RoundActor::getSlotBox() const {
    constexpr float kBelowFeet = 35;
    const Size size = isGiant() ? Size(m_actualWidth * kGiantWidening, 464) : Size(m_actualWidth, 290);
    const Vec2 feet = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    return {feet - Vec2(m_actualWidth / 2, kBelowFeet), size};
}

bool RoundActor::isContainPoint(Vec2 point) const {
    return getSlotBox().contains(point);
}

Color RoundActor::getColorByQuality(int quality) {
    static constexpr Color kColors[] = {colors::kWhite, kit::kGreen, kit::kYellow, kit::kOrange, colors::kRed};
    // Qualities 0 to 4 run from white to red; a negative one or 5 and above gives gray.
    return quality >= 0 && quality < std::ssize(kColors) ? kColors[quality] : colors::kGray;
}

// ---- Walking the map

void RoundActor::startMove(float speed) {
    // A speed of 0 is ignored and does not stop the walk; stopMove does that.
    if (speed == 0 || control().getPlayerAction() == PlayerAction::BattleStart) return;
    m_moveSpeed = speed;
    setTextureScaleX(speed > 0 ? EFaceOritation::Right : EFaceOritation::Left);
    playAnimation(EnumAnimationType::Move);
}

void RoundActor::moveStep(int steps) {
    // The speed is a distance per step, with a sign: -3 over 4 steps moves the fighter 12 to the
    // left.
    setPositionX(getPositionX() + m_moveSpeed * static_cast<float>(steps));
}

void RoundActor::stopMove() {
    m_moveSpeed = 0;
    playAnimation(EnumAnimationType::Breath);
}

// ---- The target marker

void RoundActor::showFocus(enumFocusState state, bool hop) {
    constexpr float kPopSeconds = 0.15f;

    // Asking for the state already shown changes nothing, so repeated calls do not restart the
    // marker's actions.
    if (state == m_focusState) return;
    hideFocus();
    // Set after hideFocus, which resets it to None. It is kept even if no marker can be drawn
    // below.
    m_focusState = state;
    if (!getParent() || !focusPicture(state)) return;

    m_focusMarker = Sprite::createOrPlaceholder(focusPicture(state));
    if (state == enumFocusState::Exchange) {
        ActionCreator::runBlinkAction(m_focusMarker, 1, 255, 150);
    } else {
        m_focusMarker->setOpacity(200);
    }
    // The marker hangs on the parent and takes its place from the slot, so it does not move along
    // when the fighter hops.
    m_focusMarker->setPosition(battle::formation().getSlotPosOf(*this) + Vec2(0, isGiant() ? 232 : 145));
    getParent()->addChild(m_focusMarker, kOverlayZOrder,
                          (isOnHeroSide() ? kHeroFocusTag : kEnemyFocusTag) + m_standingSlot);

    if (hop) control().pushTimeTask(enumActionType::Hop, 0, kPopSeconds, this);
    ActionCreator::runShrinkAction(m_focusMarker, kPopSeconds, 2, 1);
}

void RoundActor::hideFocus() {
    if (m_focusMarker) m_focusMarker->removeFromParent();
    m_focusMarker.reset();
    m_focusState = enumFocusState::None;
}

// ---- The health bar and the buff icons

void RoundActor::showHealthBar() {
    if (!m_healthBar) {
        m_healthBar = HpBar::create(m_maxHp, m_currentHp);
        addChild(m_healthBar, kHealthBarZOrder, kHealthBarTag);
    }
    // Health also changes while the bar is hidden: on the map, or when a battle is restored.
    m_healthBar->reset(m_maxHp, m_currentHp);
    m_healthBar->setVisible(true);
    // A giant's bar stands above its body and is widened; the others have theirs below the feet.
    m_healthBar->setPosition(0, isGiant() ? 473.44f : -30);
    m_healthBar->setScaleX(isGiant() ? kGiantWidening : 1);
}

void RoundActor::hideHealthBar() {
    if (m_healthBar) m_healthBar->setVisible(false);
}

void RoundActor::updateHealthBar(float value, bool heal, bool animate) {
    if (m_healthBar) m_healthBar->updateValue(value, heal, animate);
}

void RoundActor::showDamageAndUpdateHpBar(float amount, EDamageType kind, bool animate) {
    // The figure drops fractions but is never below 1: 7.9 shows 7 and 0.4 shows 1.
    battle::presentation().showDamageLabel(this, std::max(1, static_cast<int>(amount)), kind);
    // The bar is set from m_currentHp, not from the amount, so updateHP has to run before this for
    // the bar to show the change.
    if (isDamage(kind) || isHeal(kind)) updateHealthBar(m_currentHp, isHeal(kind), animate);
}

// Returns the tag for the icon node and fills in the picture name, which is empty when the id has
// no row.
int RoundActor::getBuffTag(EnumBuffID id, std::string& icon) {
    const buffConfigInfo* row = GameData::getBuffInfoFromMap(static_cast<int>(id));
    icon = row ? row->bufficon : std::string();
    return Buff::kFirstTag + static_cast<int>(id);
}

void RoundActor::updateBuffIcon() {
    constexpr float kIconSpacing = 29;
    constexpr float kFirstIconX = -40;

    // The whole row is rebuilt, which closes the gaps left by buffs that ended.
    for (Sprite* icon : m_buffIcons) icon->removeFromParent();
    m_buffIcons.clear();

    for (const Buff* buff : getLiveBuffs()) {
        std::string picture;
        const int tag = getBuffTag(buff->getBuffID(), picture);
        if (text::isNone(picture)) continue;

        Sprite* icon = Sprite::createOrPlaceholder(picture);
        // The place depends on the icons already drawn, so a buff without a picture leaves no
        // hole. The third icon stands at -40 + 2 * 29 = 18.
        icon->setPosition(kFirstIconX + kIconSpacing * static_cast<float>(m_buffIcons.size()), 0);
        icon->setVisible(!m_isDead);
        addChild(icon, kBuffIconZOrder, tag);
        m_buffIcons.push_back(icon);

        if (buff->getTimes() > 1) {
            Label* stacks = kit::outlinedLabel(std::to_string(buff->getTimes()), 20, colors::kWhite, 2);
            stacks->setPosition(24, 12);
            icon->addChild(stacks, 1, kStackCountTag);
        }
    }
}

void RoundActor::setBuffLooksVisible(bool visible) {
    for (Sprite* icon : m_buffIcons) icon->setVisible(visible);
    if (!m_armature) return;
    for (const Buff* buff : getLiveBuffs()) {
        // A buff's effect is a child of the armature, found by the buff's tag; some buffs have
        // none.
        if (Node* effect = m_armature->getChildByTag(buff->getTagByBuffid())) effect->setVisible(visible);
    }
}

void RoundActor::showAssistantIcon(bool iconsOnly) {
    setBuffLooksVisible(true);
    if (!iconsOnly && m_healthBar) m_healthBar->setVisible(true);
}

void RoundActor::hideAssistantIcon() {
    setBuffLooksVisible(false);
    hideHealthBar();
}

// ---- Words

void RoundActor::addInfoLabel(Node* label) {
    m_pendingLabels.push_back(label);
}

void RoundActor::updateInfo(float dt) {
    const float speed = static_cast<float>(battle::timeScale());
    if (m_pendingLabels.empty()) {
        // The timer is kept full while nothing waits, so the first label after a pause does not
        // have to wait out the spacing.
        m_labelTimer = kLabelSpacing * speed;
        return;
    }
    // The gap grows with the time scale: at a scale of 2 it is 0.16 * 2 = 0.32 of the time counted
    // in dt.
    if (m_labelTimer < kLabelSpacing * speed) {
        m_labelTimer += dt;
        return;
    }

    // A label leaves only once the one before it has risen clear of it, so that a word never stands over a number.
    Node* host = control().getIsInCloseUp() ? battle::presentation().getMainScene() : nullptr;
    Node* parent = host ? host : &battle::formation();
    Node* next = m_pendingLabels.front();
    parent->addChild(next, kOverlayZOrder, kInfoLabelName);
    // Only labels under the same parent are compared, since positions under the scene and under
    // the formation do not share an origin. A label that would cover the last one is taken out
    // again but stays first in the queue, and the next update retries it.
    if (m_lastLabel && m_lastLabel->getParent() == parent && DamageLabel::wouldCover(*next, *m_lastLabel)) {
        next->removeFromParent();
        return;
    }
    DamageLabel::launch(next, speed, kLabelRise, battle::presentation().topFurniture());
    m_lastLabel = next;
    m_pendingLabels.erase(m_pendingLabels.begin());
    m_labelTimer = 0;
}

void RoundActor::sayHelp() {
    // A fighter at full health stays silent, and so does one whose drawn text is empty.
    if (m_currentHp >= m_maxHp) return;
    const int lines = battle::isTutorial() ? 5 : 6;
    const std::string line =
        ConfigManager::sharedInstance()->getTextInfo("word", formatText("help_%d", random::index(lines)));
    if (!line.empty()) CastleUIManager::sharedInstance()->showHeroTalkDailog(this, line);
}
