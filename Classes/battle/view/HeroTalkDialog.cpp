/*
 * Shows one line of speech in one of three bubbles from a shared layout. setUIPos attaches and
 * places the layout, and setDescriptions picks the bubble and starts a timer. Each tick of logic
 * shows two more characters, until hideHeroTalk stops the timer, starts the fade and announces the
 * end of the line.
 */
#include "battle/view/HeroTalkDialog.h"

#include "app/Messages.h"
#include "battle/BattleServices.h"
#include "battle/view/BattleUIManager.h"
#include "config/TextUtil.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kTypingTimer[] = "logic";
constexpr float kTickSeconds = 0.05f;
// The bubble fades soon after the line is out; the empty node lingers until the fighter's next line is due.
constexpr float kFadeDelaySeconds = 0.1f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kLingerSeconds = 2;
constexpr int kCharactersPerTick = 2;
constexpr Uitype kStyles[] = {Uitype::TailLeft, Uitype::TailRight, Uitype::TailMiddle};

std::string suffixOf(Uitype style) {
    if (style == Uitype::TailLeft) return "one";
    return style == Uitype::TailRight ? "three" : "two";
}

}  // namespace

HeroTalkDialog* HeroTalkDialog::create() {
    return make<HeroTalkDialog>(std::string("TalkDialog.csb"));
}

bool HeroTalkDialog::init(const std::string& layoutName) {
    setName(layoutName);
    m_bubbleLayout = loadLayout(layoutName);
    // The layout is tested first because both lookups go through it. Every style must have its
    // bubble and text, as the later methods use them unchecked.
    return m_bubbleLayout &&
           std::ranges::all_of(kStyles, [this](Uitype style) { return bubbleOf(style) && textOf(style); });
}

Node* HeroTalkDialog::bubbleOf(Uitype style) const {
    return m_bubbleLayout->require("talk_node_" + suffixOf(style));
}

Text* HeroTalkDialog::textOf(Uitype style) const {
    return m_bubbleLayout->require<Text>("talk_" + suffixOf(style));
}

void HeroTalkDialog::setUIPosToParent(Uitype style, float scale) {
    setScale(scale);
    m_bubbleLayout->setAnchorPoint(bubbleOf(style)->getAnchorPoint());
}

void HeroTalkDialog::setUIPos(Uitype style, Vec2 position, float scale) {
    setUIPosToParent(style, scale);
    // The layout is attached here and not in setUIPosToParent, which only sets scale and anchor.
    addChild(m_bubbleLayout, 1, "ui");
    setPosition(position);

    // A fighter at the edge of the screen must still be readable, and a tall one must leave the name of the skill
    // that runs across the top of the battle uncovered.
    const Rect box = bubbleOf(style)->getWorldBox();
    const float roof =
        winSize().height * BattleUIManager::kSkillNameHeightShare - BattleUIManager::kSkillNameHalfHeight;
    // The box was measured with the node at the asked position, so that must be set first. A left
    // edge at -30 moves the node 30 to the right; an edge within the screen adds nothing.
    setPositionX(position.x + std::max(0.f, -box.minX()) - std::max(0.f, box.maxX() - winSize().width));
    // This only ever moves the bubble down, by as much as its top passes the roof.
    setPositionY(position.y - std::max(0.f, box.maxY() - roof));
}

void HeroTalkDialog::showHeroTalk(const std::string& text, Uitype style) {
    setDescriptions(text, style, 28);
}

void HeroTalkDialog::setDescriptions(const std::string& text, Uitype style, int fontSize) {
    m_style = style;
    m_lineText = text;
    m_lineLength = static_cast<int>(text::utf8Length(text));
    m_shownLength = 0;

    for (const Uitype each : kStyles) bubbleOf(each)->setVisible(each == style);
    textOf(style)->setFontSize(static_cast<float>(fontSize));
    kit::setText(textOf(style), "");
    // The interval grows with the battle's speed to cancel a scheduler running at the same speed:
    // at speed 2 the timer waits 0.1 scaled seconds, which is still 0.05 real ones.
    schedule(kTypingTimer, kTickSeconds * static_cast<float>(battle::timeScale()), [this](float) { logic(); });
}

void HeroTalkDialog::logic() {
    // Tested before the count moves on. A line of five characters shows 0, 2, 4 and then all 5,
    // and the fourth tick, with the count at 6, ends it.
    const bool finished = m_shownLength > m_lineLength;
    textOf(m_style)->setString(getContenByLength(m_shownLength));
    m_shownLength += kCharactersPerTick;
    if (finished) hideHeroTalk();
}

std::string HeroTalkDialog::getContenByLength(int characters) const {
    std::vector<std::string> shown = text::utf8Characters(m_lineText);
    // Clamped at both ends: a negative count gives an empty string and one past the end gives the
    // whole line.
    shown.resize(std::min<std::size_t>(shown.size(), std::max(0, characters)));
    return text::join(shown, "");
}

void HeroTalkDialog::hideHeroTalk() {
    // Stopped first, or the next tick would find the line finished again and start a second fade
    // and a second message.
    unschedule(kTypingTimer);
    // The bubble is chosen now and held by the action, so a later change of style cannot redirect
    // the fade.
    runAction(act::sequence(act::delay(kFadeDelaySeconds), act::call([bubble = RefPtr<Node>(bubbleOf(m_style))] {
                                bubble->runAction(act::fadeOut(kFadeSeconds));
                            }),
                            act::delay(kLingerSeconds), act::removeSelf()));
    // Posted as soon as the line is out, before the fade has run and while this node still exists.
    notifications().post(msg::kCharactorTalkComplete);
}
