/*
 * Draws the shown hero's skill buttons and turns touches on them into orders. loadHeroPanel fills
 * the buttons from the hero's slots. A touch that begins on a button selects its skill and raises
 * it, and on release useSkill either releases the skill or says why it cannot be used.
 * commandedHero gates these orders by returning a hero only while that hero may be commanded. A
 * press lives in m_pressedButton, m_passPressed and m_longPressing, which endPress clears
 * together.
 */
#include <algorithm>

#include "app/CSBCreator.h"
#include "battle/BattleServices.h"
#include "battle/flow/Cues.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/RoundBattleDialog.h"
#include "castle/heroes/SkillBox.h"
#include "config/Records.h"
#include "config/StringManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;
using battle::control;

namespace {

constexpr float kButtonWidth = 93;
constexpr float kPressedLift = 10;
constexpr float kStaysRaisedSeconds = 1;
constexpr int kFocusFrameTag = 100;
constexpr int kLockTag = 200;
constexpr int kCoolDownTag = 202;
constexpr int kTipArrowTag = 203;
constexpr int kTopZOrder = 999;
// Dark enough that the palest picture, greyed, still reads as dead beside the darkest usable one of any hero.
constexpr Color kUnlearnedTint{60, 60, 60};

// Scales by width alone, so a picture 186 wide is drawn at half size. The check keeps an empty
// picture from causing a division by zero.
void fitToButton(Sprite& sprite) {
    if (sprite.getContentSize().width > 0) sprite.setScale(kButtonWidth / sprite.getContentSize().width);
}

// A badge is a child of the button, so it shares the button's scale and goes when loadSkillBtn
// removes the children.
Sprite* addBadge(Sprite& button, const char* picture, int zOrder, int tag) {
    Sprite* badge = Sprite::createOrPlaceholder(picture);
    badge->setPosition(button.getContentSize().center());
    button.addChild(badge, zOrder, tag);
    return badge;
}

// Shared by addClock and prepareGlyphs, so that the digits are prepared with the same font, size
// and outline they are drawn with.
Label* coolDownLabel(const std::string& text) {
    Label* count = Label::create(text, "res/fonts/King_Arthur_Legend.ttf", 16);
    count->enableOutline(colors::kBlack, 2);
    return count;
}

// The number is a child of the button, not of the clock, so its place is worked out from the
// clock's. With a clock 30 by 30 it stands 10 right of and 10 above the clock's middle.
void addClock(Sprite& button, int rounds) {
    const Sprite* clock = addBadge(button, "clockIcon.png", 0, Node::kNoTag);
    Label* count = coolDownLabel(std::to_string(rounds));
    count->setPosition(clock->getPosition() + clock->getContentSize().at({1 / 3.f, 1 / 3.f}));
    button.addChild(count, 2, kCoolDownTag);
}

// Gives a message key for kit::msgText, not words to show. Null means that the skill can be used.
const char* refusalOf(SkillUsability usability) {
    switch (usability) {
        case SkillUsability::NoTarget: return "enemyNotInRange";
        case SkillUsability::WrongSlot: return "heroCanNotUseSkillInThisPlace";
        case SkillUsability::CoolingDown: return "cooldown";
        case SkillUsability::NotLearned: return "skillUnlock";
        case SkillUsability::Usable: break;
    }
    return nullptr;
}

// A hero with nothing to use is told what else it can do.
bool hasReadySkill(const RoundActor& hero) {
    // The exchange skill does not count: a hero that can only exchange is still one with nothing
    // ready.
    return std::ranges::any_of(hero.getSkillVector(), [](SkillData* skill) {
        return !skill->isExchange() && skill->getIsCanUse(battle::world()) == SkillUsability::Usable;
    });
}

}  // namespace

// ---- Looks

void RoundBattleDialog::prepareGlyphs(const std::vector<std::string>& names) {
    constexpr char kDigits[] = "0123456789";
    coolDownLabel(kDigits)->prepareGlyphs();
    // This layout is never shown. It only lends its text nodes, with their fonts and sizes, to the
    // preparation.
    Node* layout = CSBCreator::create(kLayoutName);
    if (!layout) return;
    // The translated words must be in place first, or the glyphs of the layout's own words would
    // be prepared instead.
    StringManager::sharedInstance()->initLocationText(kLayoutBaseName, layout);
    prepareGlyphsOf(*layout);
    // One digit at a time: a number that is too wide for its box is drawn smaller.
    for (const char* number : {"txtRoundNumber", "txt_hero_lv"}) {
        auto* text = layout->find<Text>(number);
        for (const char* digit = kDigits; text && *digit; ++digit) {
            text->setString(std::string(1, *digit));
            prepareGlyphsOf(*text);
        }
    }
    // Through the same call as the shown name, which picks the font for its script.
    auto* name = layout->find<Text>("lc_txt_name");
    for (const std::string& each : names) {
        if (!name) break;
        kit::setText(name, each);
        prepareGlyphsOf(*name);
    }
}

// A null hero empties all the buttons. A second call with the same hero refreshes the pictures and
// badges but leaves a raised button and the focus frame as they are.
void RoundBattleDialog::loadHeroPanel(RoundActor* hero) {
    CastleUIManager::sharedInstance()->hideSkillDetail();
    const bool anotherHero = std::exchange(m_shownFighter, hero) != hero;

    for (int i = 0; i < kSkillButtonCount; ++i) {
        SkillData* skill = hero ? hero->getSkillDataBySlot(i) : nullptr;
        // An exchange skill is treated as an empty slot, since m_exchangeButton stands for it.
        loadSkillBtn(m_skillButtons[i], skill && !skill->isExchange() ? skill : nullptr);
        if (anotherHero) raiseSkillBtn(m_skillButtons[i], 0);
    }
    if (anotherHero) focusOnBtnByIndex(-1);

    // Another fighter's skills can be looked at, but exchange and pass are offered only for the
    // hero whose turn it is.
    const bool active = hero && hero == control().getControlActor() && hero->isOnHeroSide();
    kit::setActive(m_exchangeButton, active);
    kit::setActive(m_passButton, active);
}

// Rebuilds the button from nothing, so no clock or lock is left from the skill it showed before. A
// skill without a config row counts as no skill, and the button is hidden.
void RoundBattleDialog::loadSkillBtn(SkillButton& button, SkillData* skill) {
    Sprite& sprite = *button.sprite;
    const skillConfigInfo* row = skill ? skill->getConfig() : nullptr;
    sprite.removeAllChildren();
    sprite.setUserObject(row ? skill : nullptr);
    sprite.setVisible(row != nullptr);
    if (!row) return;

    // The picture comes before the fit, because the scale is derived from the picture's width.
    sprite.setPicture(row->btnIcon);
    fitToButton(sprite);
    const SkillUsability usability = skill->getIsCanUse(battle::world());
    // Grey alone leaves an icon of steel and stone looking much as it did: an unlearned one is dimmed too.
    const bool learned = usability != SkillUsability::NotLearned;
    sprite.setProgram(learned ? "ETC_Normal" : "ETC_Gray");
    sprite.setColor(learned ? colors::kWhite : kUnlearnedTint);
    if (usability == SkillUsability::CoolingDown) addClock(sprite, skill->cdLeft);
    // The tag lets duangLockIcon find the lock later.
    if (usability == SkillUsability::NoTarget || usability == SkillUsability::WrongSlot) {
        addBadge(sprite, "lock.png", 1, kLockTag);
    }
}

// An index out of range, such as -1, only takes the frame away.
void RoundBattleDialog::focusOnBtnByIndex(int index) {
    if (m_focusFrame) m_focusFrame->removeFromParent();
    m_focusFrame = nullptr;
    if (index < 0 || index >= kSkillButtonCount) return;

    const Sprite& button = *m_skillButtons[index].sprite;
    m_focusFrame = Sprite::createOrPlaceholder("tx_jineng.png");
    fitToButton(*m_focusFrame);
    m_focusFrame->setPosition(button.getPosition());
    // A frame made under the cover starts hidden, and setSkillBtnCover(false) brings it out.
    m_focusFrame->setVisible(!isCovered());
    // The frame is the button's sibling. As a child it would be scaled twice, and loadSkillBtn
    // would remove it while m_focusFrame still pointed to it.
    button.getParent()->addChild(m_focusFrame, kFocusFrameTag, kFocusFrameTag);
}

void RoundBattleDialog::setSkillBtnCover(bool covered) {
    m_cover->setVisible(covered);
    if (m_focusFrame) m_focusFrame->setVisible(!covered);
}

// The height is measured from the resting place, not added to the present one, so repeated calls
// do not pile up and 0 puts the button back.
void RoundBattleDialog::raiseSkillBtn(const SkillButton& button, float height) {
    button.sprite->setPositionY(button.rest.y + height);
    // The frame took its x from its button and only y changes here, so an equal x means that it
    // surrounds this button.
    if (m_focusFrame && m_focusFrame->getPositionX() == button.rest.x)
        m_focusFrame->setPositionY(button.rest.y + height);
}

// The effect plays on a copy laid over the button, so the button keeps its own scale and place.
void RoundBattleDialog::duangSkillBtn(const SkillData* skill) {
    const SkillButton* button = buttonOf(skill);
    Sprite* echo = button ? Sprite::createWithFrame(button->sprite->getSpriteFrame()) : nullptr;
    if (!echo) return;
    echo->setPosition(button->sprite->getPosition());
    button->sprite->getParent()->addChild(echo, kTopZOrder);
    ActionCreator::doScaleOut(echo, true);
}

// Only a button without a target or in the wrong slot carries a lock. For the others this does
// nothing.
void RoundBattleDialog::duangLockIcon(const SkillData* skill) {
    const SkillButton* button = buttonOf(skill);
    if (Node* lock = button ? button->sprite->getChildByTag(kLockTag) : nullptr) {
        ActionCreator::runDuangAction(lock, 0.25f, 1.1f);
    }
}

// Points at the first usable button in slot order. The old arrow goes first, so there is at most
// one, and it is placed from the resting position, whatever the button's lift.
void RoundBattleDialog::showSkillTip() {
    hideSkillTip();
    const auto usable = std::ranges::find_if(m_skillButtons, [](const SkillButton& button) {
        return button.skill() && button.skill()->getIsCanUse(battle::world()) == SkillUsability::Usable;
    });
    if (usable == m_skillButtons.end()) return;

    m_tipArrow = Sprite::createOrPlaceholder("tip_arrow.png");
    m_tipArrow->setPosition(usable->rest + Vec2(0, kButtonWidth));
    usable->sprite->getParent()->addChild(m_tipArrow, kTopZOrder, kTipArrowTag);
    ActionCreator::runFlowAction(m_tipArrow);
}

void RoundBattleDialog::hideSkillTip() {
    if (m_tipArrow) m_tipArrow->removeFromParent();
    m_tipArrow = nullptr;
}

// ---- Orders

RoundActor* RoundBattleDialog::commandedHero() const {
    // Asked afresh at the press and again at the order, because the turn, the battle or the cover
    // may change in between.
    RoundActor* hero = m_shownFighter;
    const bool choosing = hero && hero == control().getControlActor() && hero->isOnHeroSide() && hero->hasYetToAct();
    return choosing && control().isBattleRunning() && !isCovered() ? hero : nullptr;
}

RoundBattleDialog::SkillButton* RoundBattleDialog::buttonOf(const SkillData* skill) {
    // An empty button's skill is null as well, so a search for null could find one. The check on
    // `skill` below turns that into no button.
    const auto found = std::ranges::find(m_skillButtons, skill, &SkillButton::skill);
    return skill && found != m_skillButtons.end() ? &*found : nullptr;
}

// A raised button is still hit where it rests.
RoundBattleDialog::SkillButton* RoundBattleDialog::buttonAt(Vec2 worldPoint) {
    const auto found = std::ranges::find_if(m_skillButtons, [worldPoint](const SkillButton& button) {
        // With a lift of 10, a touch at height 50 is tested as 60 against a box that has itself
        // moved up by 10, which is the same as 50 against the resting box. Without this, a finger
        // on the lower edge would press the button and then miss it on release.
        const Vec2 lift = button.sprite->getPosition() - button.rest;
        const Vec2 point = button.sprite->getParent()->convertToNodeSpace(worldPoint);
        return button.skill() && button.sprite->getBoundingBox().contains(point + lift);
    });
    return found == m_skillButtons.end() ? nullptr : &*found;
}

// True only when the skill was released. The caller then keeps the button raised for a while. A
// refused skill still becomes the hero's selected one.
bool RoundBattleDialog::useSkill(SkillData& skill) {
    RoundActor* hero = commandedHero();
    if (!hero) return false;

    const SkillUsability usability = skill.getIsCanUse(battle::world());
    hero->selectSkill(&skill);
    if (const char* refusal = refusalOf(usability)) {
        // Why this one cannot, and, when none can, what the hero may do instead.
        std::string words = kit::msgText(refusal);
        if (!hasReadySkill(*hero)) words += "\n" + kit::msgText("noSkillReady");
        kit::toast(words, 0.4f);
        duangLockIcon(&skill);
        return false;
    }
    hero->releaseSkill();
    control().pushTimeTask(enumActionType::SkillName, 0, cue::kBeat, hero);
    return true;
}

void RoundBattleDialog::onExchangeClicked() {
    RoundActor* hero = commandedHero();
    SkillData* exchange = hero ? hero->getSkillById(battle::kExchangeSkill) : nullptr;
    if (!exchange) return;
    // The targets are gathered into the skill's own list before it is selected.
    exchange->getValidTarget(exchange->m_protentialTargets, battle::world());
    hero->selectSkill(exchange);
    // The selection may not have been taken, so the frame leaves the old skill only once the
    // exchange is the hero's choice.
    if (hero->getSelectedSkill() == exchange) focusOnBtnByIndex(-1);
}

void RoundBattleDialog::onPassClicked() {
    RoundActor* hero = commandedHero();
    // Letting go after a long press closes the details and must not cost the hero its turn.
    if (hero && !m_longPressing) hero->giveUpAction();
}

// ---- Touches

bool RoundBattleDialog::onTouchBegan(const Touch& touch) {
    if (!control().isBattleRunning() || isCovered()) return false;
    // A head icon claims the touch before any button can be pressed. Its details are loaded on
    // release.
    if (m_strip.tryTouchHeadIcon(touch.location)) return true;

    if (commandedHero()) {
        selectSkillAt(touch.location);
        m_passPressed = m_passButton->hitTest(touch.location);
        if (m_pressedButton || m_passPressed) hideSkillTip();
    }
    return BaseDialog::onTouchBegan(touch);
}

void RoundBattleDialog::selectSkillAt(Vec2 worldPoint) {
    m_pressedButton = buttonAt(worldPoint);
    if (!m_pressedButton) return;

    // Needs a shown fighter, which commandedHero has assured in onTouchBegan. A choice of ally
    // still under way is dropped before the new skill is selected.
    if (m_shownFighter->getRoundState() == enumRoundState::ChoosingAlly) {
        m_shownFighter->setRoundState(enumRoundState::WaitingForPlayer);
    }
    m_shownFighter->selectSkill(m_pressedButton->skill());
    raiseSkillBtn(*m_pressedButton, kPressedLift);
}

void RoundBattleDialog::longPressCallBack(float) {
    // A press on the pass button has no skill, so null is handed on for it.
    if (!m_pressedButton && !m_passPressed) return;
    m_longPressing = true;

    const Vec2 centre = winSize().center();
    SkillData* skill = m_pressedButton ? m_pressedButton->skill() : nullptr;
    if (SkillBox* box = CastleUIManager::sharedInstance()->showSkillDetail(skill, centre)) box->setPosition(centre);
}

void RoundBattleDialog::onTouchEnded(const Touch& touch) {
    // The base class handles the release while m_longPressing is still set. endPress must come
    // after it.
    BaseDialog::onTouchEnded(touch);
    if (m_longPressing) return endPress();

    if (Sprite* icon = m_strip.tryTouchHeadIcon(touch.location)) {
        loadHeadIconInfo(*icon);
    } else if (m_pressedButton && m_pressedButton == buttonAt(touch.location) && useSkill(*m_pressedButton->skill())) {
        // Taking the button out of m_pressedButton keeps endPress from lowering it at once. The
        // delayed call lowers it instead.
        const SkillButton* used = std::exchange(m_pressedButton, nullptr);
        runAction(act::callAfter(kStaysRaisedSeconds, [this, used] { raiseSkillBtn(*used, 0); }));
    }
    endPress();
}

void RoundBattleDialog::onTouchCancelled(const Touch& touch) {
    BaseDialog::onTouchCancelled(touch);
    endPress();
}

// Ends a press however it came out. The flags are read before they are cleared, and the selected
// skill stays selected.
void RoundBattleDialog::endPress() {
    if (m_longPressing) CastleUIManager::sharedInstance()->hideSkillDetail();
    if (m_pressedButton) raiseSkillBtn(*m_pressedButton, 0);
    m_pressedButton = nullptr;
    m_passPressed = false;
    m_longPressing = false;
}
