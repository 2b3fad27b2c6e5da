#include "battle/view/BattleUIManager.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/Battlefield.h"
#include "battle/view/DamageLabel.h"
#include "battle/view/RoundBattleDialog.h"
#include "dungeon/scene/SceneConstants.h"
#include "tasks/TipController.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;
using battle::control;

namespace {

constexpr int kPanelTag = 20;
constexpr int kPanelZOrder = 18;
constexpr int kStageTag = 30;
constexpr int kStageZOrder = 20;
constexpr float kBannerGap = 6;
constexpr float kWordsFadeIn = 0.1f;
// How far a fighter's words may still rise, in the window.
constexpr float kLabelReach = 200;
constexpr int kBannerTag = 502;
constexpr int kBannerZOrder = 23;
constexpr int kRingTag = 103;
constexpr int kRingZOrder = 12;

enumFocusState markerFor(const SkillData& skill) {
    if (skill.isExchange()) return enumFocusState::Exchange;
    switch (skill.getStyle()) {
        case SkillStyle::Melee:
        case SkillStyle::Ranged: return enumFocusState::Attack;
        case SkillStyle::Heal: return enumFocusState::Heal;
        case SkillStyle::Buff: return enumFocusState::Buff;
    }
    return enumFocusState::None;
}

void collectShownButtons(Node* node, std::vector<Rect>& boxes) {
    if (!node->isVisible()) return;
    if (dynamic_cast<Button*>(node)) boxes.push_back(node->getWorldBox());
    for (Node* child : node->getChildren()) collectShownButtons(child, boxes);
}

// How far the banner's words must move in, away from the edge that they come from, so that no letter lies under a
// button of that edge at their height, such as the way out or the settings.
float shiftClearOfButtons(const Rect& words, bool fromLeft) {
    const std::vector<Rect> boxes = BattleUIManager::shownButtons();
    float shift = 0;
    for (const Rect& box : boxes) {
        if (box.minY() >= words.maxY() || box.maxY() <= words.minY()) continue;
        if (fromLeft && box.midX() < words.midX()) shift = std::max(shift, box.maxX() + kBannerGap - words.minX());
        if (!fromLeft && box.midX() > words.midX()) shift = std::max(shift, words.maxX() - box.minX() + kBannerGap);
    }
    return shift;
}

bool isUsable(SkillData* skill) {
    return skill && !skill->isExchange() && skill->getIsCanUse(battle::world()) == SkillUsability::Usable;
}

// The skill kept from the hero's last turn may be out of reach from where it stands now, or have nothing to aim at:
// its turn opens on the first skill that it can use, where it has one, and not on a padlock.
void offerUsableSkill(RoundActor& hero) {
    if (!battle::world() || isUsable(hero.getSelectedSkill())) return;
    for (SkillData* skill : hero.getSkillVector()) {
        if (isUsable(skill)) return hero.selectSkill(skill);
    }
}

}  // namespace

std::vector<Rect> BattleUIManager::shownButtons() {
    std::vector<Rect> boxes;
    if (Scene* scene = director().getRunningScene()) collectShownButtons(scene, boxes);
    return boxes;
}

std::vector<Rect> BattleUIManager::skillNameLines() const {
    std::vector<Rect> lines;
    if (!m_mainScene) return lines;
    for (const Node* banner : m_mainScene->getChildren()) {
        if (banner->getTag() != kBannerTag || !banner->isVisible()) continue;
        const Rect box = banner->getWorldBox();
        lines.emplace_back(0, box.minY(), winSize().width, box.size.height);
    }
    return lines;
}

// The words over the fighters that are still rising when a skill's banner comes go before they reach its line.
void BattleUIManager::clearRisingWordsFrom(const Rect& line) const {
    constexpr float kGoneSeconds = 0.15f;
    const auto clear = [&](Node* host) {
        if (!host) return;
        for (Node* label : host->getChildren()) {
            if (label->getName() != RoundActor::kInfoLabelName) continue;
            const std::optional<Rect> box = DamageLabel::drawnBoxOf(*label);
            if (!box || box->minY() >= line.maxY() || box->maxY() + kLabelReach < line.minY()) continue;
            label->setCascadeOpacityEnabled(true);
            label->runAction(act::sequence(act::fadeOut(kGoneSeconds), act::removeSelf()));
        }
    };
    clear(&battle::formation());
    clear(m_mainScene);
}

BattleUIManager* BattleUIManager::sharedInstance() {
    static BattleUIManager* const instance = new BattleUIManager();
    return instance;
}

void BattleUIManager::clearLevelData() {
    removeAllChildren();
    removeFromParent();
    hideFocusUI();
    if (RoundBattleDialog* panel = getBattlePanel()) panel->clearBattleInfo();
}

// ---- The panel

RoundBattleDialog* BattleUIManager::getBattlePanel() const {
    return m_mainScene ? m_mainScene->getChildByTag<RoundBattleDialog>(kPanelTag) : nullptr;
}

RoundBattleDialog* BattleUIManager::showBattlePanel() {
    RoundBattleDialog* panel = getBattlePanel();
    if (panel) {
        panel->resetInfo();
        if (!panel->getIsDialogHiding() && (panel->getIsDialogShowing() || panel->getIsDialogShowed())) return panel;
    } else {
        panel = m_mainScene ? RoundBattleDialog::create() : nullptr;
        if (!panel) return nullptr;
        m_mainScene->addChild(panel, kPanelZOrder, kPanelTag);
    }

    float areaScale = 1;
    const float lift = getBottomUIoffset(m_mainScene->getChildByTag(kBottomAreaTag), panel, areaScale);
    panel->showDialog(DialogAniBottom, 0, static_cast<int>(lift));
    return panel;
}

void BattleUIManager::hideBattlePanel(bool remove) {
    if (RoundBattleDialog* panel = getBattlePanel()) panel->hideDialog(remove);
}

float BattleUIManager::getBottomUIoffset(const Node* area, const BaseDialog* dialog, float& scale) const {
    constexpr double kWideRatio = 1.9;
    constexpr float kHeightAboveArea = 538 + 35;

    scale = 1;
    if (!area || !dialog) return 0;

    const Size window = winSize();
    const int areaHeight = static_cast<int>(area->getBoundingBox().size.height);
    if (static_cast<double>(window.width) / window.height >= kWideRatio) {
        const float available = window.height - kHeightAboveArea;
        if (available < static_cast<float>(areaHeight)) scale = available / static_cast<float>(areaHeight);
        return 0;
    }
    const float factor = CastleUIManager::sharedInstance()->getScaleFactor();
    const int spare = areaHeight - static_cast<int>(dialog->getBackgroundSize().height * factor);
    return static_cast<float>(std::max(0, spare / 2));
}

void BattleUIManager::loadActiveQueueUI() {
    RoundBattleDialog* panel = getBattlePanel();
    if (!panel) panel = showBattlePanel();
    if (panel) panel->onReceivedCheckRound();
}

void BattleUIManager::loadBattlePanel(RoundActor* actor) {
    if (!getBattlePanel()) loadActiveQueueUI();
    RoundBattleDialog* panel = getBattlePanel();
    if (panel && actor == control().getControlActor()) panel->showTurnOf(*actor);
    if (!panel || !actor->isOnHeroSide()) return;

    panel->loadHeroPanel(actor);
    if (actor != control().getControlActor()) return;
    offerUsableSkill(*actor);
    retireSkillNames();
    setSeletedSkillUI(actor);
    showBattleHelpIcon();
}

void BattleUIManager::setSkillCover(bool covered) {
    if (RoundBattleDialog* panel = getBattlePanel()) panel->setSkillBtnCover(covered);
}

void BattleUIManager::setSeletedSkillUI(RoundActor* actor) {
    RoundBattleDialog* panel = getBattlePanel();
    const SkillData* skill = actor->getSelectedSkill();
    if (panel && actor->isOnHeroSide() && skill && !skill->isExchange()) {
        panel->focusOnBtnByIndex(indexOf(actor->getSkillVector(), skill));
    }
}

void BattleUIManager::cancelSelectedSkillUI(bool includeRing) {
    battle::formation().hideAllFocus(includeRing);
}

void BattleUIManager::duangSkillBtn(SkillData* skill) {
    if (RoundBattleDialog* panel = getBattlePanel()) panel->duangSkillBtn(skill);
}

void BattleUIManager::duangLockIcon(SkillData* skill) {
    if (RoundBattleDialog* panel = getBattlePanel()) panel->duangLockIcon(skill);
}

void BattleUIManager::showRoundLabel(const std::string& round) {
    if (RoundBattleDialog* panel = getBattlePanel()) panel->updateRoundNumber(round);
}

void BattleUIManager::addReportToBattleListView(const std::string& report) {
    if (RoundBattleDialog* panel = getBattlePanel()) panel->addReportToListview(report);
}

// ---- Over the battle ground

void BattleUIManager::showBattleHelpIcon() {
    const RoundActor* actor = control().getControlActor();
    const SkillData* skill = actor && actor->isOnHeroSide() ? actor->getSelectedSkill() : nullptr;
    if (!skill) return;

    for (RoundActor* target : skill->m_protentialTargets) {
        if (!target->getIsDead()) target->showFocus(markerFor(*skill), true);
    }
}

void BattleUIManager::showFocusUI(RoundActor* actor) {
    if (m_focusRing) {
        m_focusRing->removeFromParent();
        m_focusRing->stopAllActions();
    } else {
        m_focusRing = Sprite::createOrPlaceholder("selected_1.png");
        m_focusRing->setAnchorPoint(anchor::kBottom);
        m_focusRing->setScale(1.4f);
    }
    Sprite* ring = m_focusRing;
    ring->setPosition(0, -50);
    ring->runAction(act::sequence(act::scaleTo(0.15f, 1), act::call([ring] { ActionCreator::runBreathAction(ring); })));
    actor->addChild(ring, kRingZOrder, kRingTag);
}

void BattleUIManager::hideFocusUI() {
    if (m_focusRing) m_focusRing->removeFromParent();
}

engine::Label* BattleUIManager::skillNameLabel(const std::string& name) {
    return kit::label(name, 30, colors::kWhite);
}

// The banner runs across the top of the battle, where a lesson shows its goal: the goal steps aside while the banner
// passes and comes back after it, so that each is read whole.
void BattleUIManager::clearLessonGoal(float seconds) const {
    constexpr int kReturnTag = 504;
    Node* goal = m_mainScene->getChildByName(dungeon::kLessonBoxName);
    if (!goal) return;
    goal->stopActionByTag(kReturnTag);
    goal->setVisible(false);
    Action* comeBack = act::sequence(act::delay(seconds), act::show());
    comeBack->setTag(kReturnTag);
    goal->runAction(comeBack);
}

// Under a lesson's hint, which stays up for the rest of the battle, so that both can be read.
float BattleUIManager::skillNameLine(float bannerHeight) const {
    float line = winSize().height * kSkillNameHeightShare;
    const auto hint = TipController::shownSpeechBox();
    if (!m_mainScene || !hint) return line;
    const float reach = std::max(bannerHeight / 2, kSkillNameHalfHeight) + kBannerGap;
    const float bottom = m_mainScene->convertToNodeSpace(hint->origin).y;
    const float top = bottom + hint->size.height;
    if (line - reach < top && line + reach > bottom) line = bottom - reach;
    return line;
}

void BattleUIManager::hideSkillNamesAcross(const Rect& worldBox) {
    if (!m_mainScene) return;
    for (Node* banner : m_mainScene->getChildren()) {
        const Rect box = banner->getWorldBox();
        const bool crosses = box.minY() < worldBox.maxY() && box.maxY() > worldBox.minY();
        if (banner->getTag() == kBannerTag && crosses) banner->setVisible(false);
    }
}

// The banner comes in from the side of the fighter that acts, and drifts to the middle as it fades.
void BattleUIManager::showSkillName(const std::string& name, bool isLeftAttack, EnumCampMask camp) {
    if (!m_mainScene) return;
    const bool isEnemy = camp == EnumCampMask::EnemyMask;

    Sprite* ribbon = Sprite::createOrPlaceholder(isEnemy ? "monster_skill_bg.png" : "hero_skill_bg.png");
    ribbon->setScaleX(isLeftAttack == isEnemy ? -1 : 1);
    // The banner is as large as its ribbon, so that it starts wholly beyond the edge it comes from.
    const Size size = ribbon->getContentSize();
    Node* banner = Node::create();
    banner->setContentSize(size);
    banner->setCascadeOpacityEnabled(true);
    ribbon->setPosition(size.center());
    banner->addChild(ribbon, 0);
    Label* words = skillNameLabel(name);
    words->setPosition(size.center());
    banner->addChild(words, 1);
    // The ribbon slides in from the edge under the buttons there; the words show once it has come to rest clear of
    // them.
    words->setOpacity(0);
    banner->setAnchorPoint(isLeftAttack ? anchor::kRight : anchor::kLeft);

    const float line = skillNameLine(size.height);
    const auto at = [line](float x) { return Vec2(winSize().width * x, line); };
    // It comes to rest whole, however narrow the window.
    const float width = winSize().width;
    Vec2 rest = isLeftAttack ? Vec2(std::max(0.3f * width, size.width), line)
                             : Vec2(std::min(0.7f * width, width - size.width), line);
    // Where it rests and where it drifts to, each moved in as far as the words need to pass the buttons of its edge:
    // on a narrow window the middle lies back towards that edge.
    const Size wordsSize = words->getContentSize();
    const auto clearOfButtons = [&](Vec2 at) {
        const float wordsMidX = isLeftAttack ? at.x - size.width / 2 : at.x + size.width / 2;
        const Vec2 wordsCorner =
            m_mainScene->convertToWorldSpace({wordsMidX - wordsSize.width / 2, line - wordsSize.height / 2});
        const float shift = shiftClearOfButtons({wordsCorner, wordsSize}, isLeftAttack);
        return Vec2(at.x + (isLeftAttack ? shift : -shift), at.y);
    };
    rest = clearOfButtons(rest);
    const Vec2 middle = clearOfButtons(at(0.5f));
    const int pace = battle::timeScale();
    const auto slideIn = static_cast<float>(pace * 0.2);
    const auto hold = static_cast<float>(pace * 1.2);
    const auto fade = static_cast<float>(pace * 1.5);
    words->runAction(act::sequence(act::delay(slideIn), act::fadeIn(kWordsFadeIn)));
    banner->setPosition(at(isLeftAttack ? 0 : 1));
    banner->runAction(act::sequence(act::easeExponentialOut(act::moveTo(slideIn, rest)), act::delay(hold),
                                    act::spawn(act::fadeOut(fade), act::moveTo(fade, middle)), act::removeSelf()));
    // Every banner drifts to the middle as it fades, so the one of the fighter who acted before would cross this one
    // on the same line: the newer skill is the one being read.
    removeSkillNamesOnLine(line, size.height);
    m_mainScene->addChild(banner, kBannerZOrder, kBannerTag);
    clearRisingWordsFrom(
        {0, m_mainScene->convertToWorldSpace({0, line - size.height / 2}).y, winSize().width, size.height});
    clearLessonGoal(slideIn + hold + fade);
}

void BattleUIManager::removeSkillNamesOnLine(float line, float height) {
    std::vector<Node*> earlier;
    for (Node* banner : m_mainScene->getChildren()) {
        if (banner->getTag() != kBannerTag) continue;
        const Rect box = banner->getBoundingBox();
        if (box.minY() < line + height / 2 && box.maxY() > line - height / 2) earlier.push_back(banner);
    }
    for (Node* banner : earlier) banner->removeFromParent();
}

// A skill's name belongs to the turn that used it: when a hero's turn begins, the banner of the fighter before goes
// at once, so that it is not read as the hero's beside the line that names the hero.
void BattleUIManager::retireSkillNames() {
    constexpr float kRetireSeconds = 0.15f;
    if (!m_mainScene) return;
    for (Node* banner : m_mainScene->getChildren()) {
        if (banner->getTag() != kBannerTag) continue;
        banner->stopAllActions();
        banner->runAction(act::sequence(act::fadeOut(kRetireSeconds), act::removeSelf()));
    }
}

void BattleUIManager::setSkillNameVisible(bool visible) {
    if (Node* banner = m_mainScene ? m_mainScene->getChildByTag(kBannerTag) : nullptr) banner->setVisible(visible);
}

void BattleUIManager::hideSkillName() {
    if (m_mainScene) m_mainScene->removeChildByTag(kBannerTag);
}

void BattleUIManager::showBattlefield(const RoundTimeAction* task) {
    Battlefield* stage = m_mainScene ? Battlefield::create(task->actor) : nullptr;
    if (!stage) return Battlefield::skip(*task->actor);

    stage->setIsMiss(task->param == "0");
    stage->setIsFightback(task->param2 == "1");
    m_mainScene->removeChildByTag(kStageTag);
    m_mainScene->addChild(stage, kStageZOrder, kStageTag);
    stage->startAnim(task->actorList);
    control().setIsInCloseUp(true);
}
