#include "battle/view/TurnStrip.h"

#include <algorithm>

#include "config/Records.h"

using namespace engine;

namespace {

constexpr std::size_t kShownCount = 4;
constexpr float kFrontScale = 1.3f;
constexpr float kScaleSeconds = 0.2f;
constexpr float kStaggerSeconds = 0.1f;
constexpr float kAdvanceSeconds = 1.5f;
constexpr float kTouchRadius = 40;
constexpr float kHeadSize = 54;
constexpr int kMarkerTag = 201;
constexpr int kMarkerZOrder = 999;  // over the heads

constexpr int kRingZOrder = -1;  // behind the head
constexpr char kKeepApartTimer[] = "keepHeadsApart";

// The icon is the fighter's head, drawn at the strip's size, on the ring that tells the side. A hardened monster shares
// the head of its kind, so the head wears the body's colour, as the body does, to tell the two apart.
Sprite* createIcon(RoundActor* actor) {
    Sprite* icon = Sprite::createOrPlaceholder(actor->getConfig().head_icon);
    icon->setContentSize({kHeadSize, kHeadSize});
    actor->paintLikeBody(icon);
    icon->setUserObject(actor);

    Sprite* ring = Sprite::createOrPlaceholder(actor->isOnHeroSide() ? "lanse.png" : "hong.png");
    ring->setPosition(icon->getContentSize().center());
    icon->addChild(ring, kRingZOrder);
    return icon;
}

// The ring is the widest part of a head.
float ringWidthOf(const Sprite& icon) {
    float width = icon.getContentSize().width;
    for (const Node* part : icon.getChildren()) width = std::max(width, part->getContentSize().width);
    return width * icon.getScaleX();
}

bool showsDeadFighter(const Sprite* icon) {
    return icon->getUserObject<RoundActor>()->getIsDead();
}

}  // namespace

// Icons come in past the strip's right end and leave past its left, out of sight: the strip shows only its own, and
// none waits over the last one shown or springs out over the round's box.
void TurnStrip::attach(Node* panel) {
    m_panel = panel;
    if (auto* frame = dynamic_cast<Panel*>(panel)) frame->setClippingEnabled(true);
    for (std::size_t i = 0; i < m_slotPositions.size(); ++i) {
        if (const Node* slot = panel->require(formatText("slot_%d", i))) m_slotPositions[i] = slot->getPosition();
    }
    // After the slides of the step, so that the spring of each slide is seen up to the head before it.
    panel->schedule(kKeepApartTimer, 0, [this](float) { keepHeadsApart(); });
}

// The heads spring into their places, and a far slide swings farther than the room between two places: each head
// stops at the ring of the one before it, so that none ever lies over another. A slide carries a head on from where it
// is, so the push is kept apart from it and taken back before the head's next move.
void TurnStrip::keepHeadsApart() {
    const Sprite* before = nullptr;
    for (Sprite* icon : m_shownIcons) {
        float& push = m_pushes[icon];
        const float slid = icon->getPositionX() - push;
        push = before ? std::max(0.0f, before->getPositionX() + (ringWidthOf(*before) + ringWidthOf(*icon)) / 2 - slid)
                      : 0;
        icon->setPositionX(slid + push);
        before = icon;
    }
}

void TurnStrip::takeBackPush(Sprite* icon) {
    const auto found = m_pushes.find(icon);
    if (found == m_pushes.end()) return;
    icon->setPositionX(icon->getPositionX() - found->second);
    m_pushes.erase(found);
}

void TurnStrip::rebuild(const std::vector<RoundActor*>& queue) {
    clear();
    for (RoundActor* actor : queue) m_queueIcons.push_back(createIcon(actor));
    loadHeadIcon();
    startMoveHeadlIcon(1);
}

void TurnStrip::advance() {
    const Sprite* done = front();
    if (!done) return;

    for (Sprite* icon : RefVector<Sprite>(m_shownIcons)) {
        if (icon != done && !showsDeadFighter(icon)) continue;
        icon->stopAllActions();
        takeBackPush(icon);
        icon->setScale(1);
        icon->runAction(
            act::sequence(act::spawn(act::scaleTo(kScaleSeconds, 0),
                                     act::easeElasticOut(act::moveTo(kAdvanceSeconds, m_slotPositions.front()))),
                          act::removeSelf()));
        eraseFirst(m_shownIcons, icon);
    }
    std::erase_if(m_queueIcons, showsDeadFighter);
    loadHeadIcon();
    startMoveHeadlIcon(kAdvanceSeconds);
}

void TurnStrip::loadHeadIcon() {
    while (m_shownIcons.size() < kShownCount && !m_queueIcons.empty()) {
        Sprite* icon = m_shownIcons.emplace_back(m_queueIcons.front());
        m_queueIcons.erase(m_queueIcons.begin());
        icon->setPosition(m_slotPositions.back());
        m_pushes.erase(icon);
        m_panel->addChild(icon, 1);
    }
}

void TurnStrip::startMoveHeadlIcon(float seconds) {
    for (std::size_t i = 0; i < m_shownIcons.size(); ++i) {
        Sprite* icon = m_shownIcons[i];
        Action* slide = act::easeElasticOut(act::moveTo(seconds, m_slotPositions[i + 1]));
        icon->stopAllActions();
        icon->setScale(1);
        takeBackPush(icon);
        icon->runAction(i == 0 ? act::spawn(slide, act::scaleTo(kScaleSeconds, kFrontScale))
                               : act::sequence(act::delay(kStaggerSeconds * static_cast<float>(i)),
                                               act::call([this, icon] { takeBackPush(icon); }), slide));
    }
}

void TurnStrip::markDead(const RoundActor* actor) {
    const auto found =
        std::ranges::find(m_shownIcons, actor, [](const Sprite* icon) { return icon->getUserObject<RoundActor>(); });
    if (found == m_shownIcons.end()) return;

    Sprite* mark = Sprite::createOrPlaceholder("deadIcon.png");
    mark->setPosition((*found)->getContentSize().center());
    (*found)->addChild(mark);
}

void TurnStrip::clear() {
    for (Sprite* icon : m_shownIcons) icon->removeFromParent();
    m_shownIcons.clear();
    m_pushes.clear();
    m_queueIcons.clear();
    if (m_marker) m_marker->setVisible(false);
}

Sprite* TurnStrip::tryTouchHeadIcon(Vec2 worldPoint) const {
    const Vec2 point = m_panel->convertToNodeSpace(worldPoint);
    const auto found = std::ranges::find_if(
        m_shownIcons, [point](const Sprite* icon) { return icon->getPosition().distance(point) < kTouchRadius; });
    return found == m_shownIcons.end() ? nullptr : found->get();
}

Sprite* TurnStrip::iconOf(const RoundActor* actor) const {
    const auto found = std::ranges::find_if(
        m_shownIcons, [actor](const Sprite* icon) { return icon->getUserObject<RoundActor>() == actor; });
    return found == m_shownIcons.end() ? nullptr : found->get();
}

// Under the place where the icon comes to rest, which an icon still sliding into the strip has not reached.
void TurnStrip::pointAt(const Sprite& icon) {
    const auto shown = std::ranges::find_if(m_shownIcons, [&icon](const Sprite* held) { return held == &icon; });
    const auto place = static_cast<std::size_t>(shown - m_shownIcons.begin()) + 1;
    placeMarkerUnder(shown != m_shownIcons.end() && place < m_slotPositions.size() ? m_slotPositions[place]
                                                                                   : icon.getPosition());
}

void TurnStrip::setHeadIconSelectAtFocus() {
    placeMarkerUnder(m_slotPositions[1]);
}

void TurnStrip::placeMarkerUnder(Vec2 position) {
    if (!m_marker) {
        m_marker = Sprite::createOrPlaceholder("bianfu.png");
        m_panel->addChild(m_marker, kMarkerZOrder, kMarkerTag);
    }
    m_marker->setVisible(true);
    m_marker->setPosition(position - Vec2(0, 50));
}
