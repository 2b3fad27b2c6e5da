/*
 * Builds the skill row and stance diagram of the hero sheet and opens its help boxes. loadSkill
 * gathers the skills that have a record, finds one caption size for the row and makes the items.
 * An item carries its skill as user object, which selectedItemEvent reads back to open the detail.
 * Learned skills also feed the stance diagram, which is updated once, after the last of them.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/skill/SkillData.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/heroes/StanceDiagram.h"
#include "config/ConfigManager.h"
#include "config/Records.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/HeroData.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"
#include "ui/UnLockLevelBox.h"

using namespace engine;

namespace {

constexpr float kSkillItemWidth = 77;
constexpr float kCaptionWidth = 128;
constexpr float kCaptionFontSize = 20;
// Below this a name is hard to read beside the icons.
constexpr float kSmallestCaption = 16;
constexpr float kIconAboveCaption = 10;
constexpr int kLevelFontSize = 18;
constexpr Vec2 kLevelInset{-4, 4};
constexpr int kHelpFontSize = 24;

float captionWidth(const std::string& text, float size) {
    return measureText(text, StringManager::kSystemFont, size).width;
}

// The names of a row share one size, the largest at which each fits its place, so that none stands out.
float rowCaptionSize(const std::vector<std::string>& names) {
    float size = kCaptionFontSize;
    for (const std::string& name : names) {
        const float width = captionWidth(name, kCaptionFontSize);
        // Scaled from the width at size 20 and rounded down: a name 150 wide gives 17. One 200
        // wide would give 12, which the lower limit raises to 16, so that name still exceeds its
        // place and depends on setMaxWidth in makeSkillItem.
        if (width > kCaptionWidth) size = std::min(size, std::floor(kCaptionFontSize * kCaptionWidth / width));
    }
    return std::max(size, kSmallestCaption);
}

// The name stands under the icon and the level in the icon's corner, as on the pieces of gear, so that a long name
// in a long language keeps the row's size.
Widget* makeSkillItem(SkillData* skill, const std::string& name, float captionSize, float height) {
    Label* caption = Label::create(name, StringManager::kSystemFont, captionSize);
    caption->setTextColor(kit::kTitleColor);
    caption->setMaxWidth(kCaptionWidth);
    caption->setAnchorPoint(anchor::kBottom);
    caption->setPosition(kSkillItemWidth / 2, 0);

    Sprite* icon = kit::sprite(skill->getConfig()->btnIcon);
    icon->setAnchorPoint(anchor::kBottom);
    // Counted from the caption's height, so the caption's width limit has to be set before this.
    icon->setPosition(kSkillItemWidth / 2, caption->getContentSize().height + kIconAboveCaption);
    if (skill->getSkillLevel() == 0) icon->setProgram("ETC_Gray");
    Label* level = kit::iconLevelLabel(skill->getSkillLevel(), kLevelFontSize, icon->getContentSize().width);
    // Measured from the icon's lower right corner, 4 in and 4 up.
    level->setPosition(Vec2(icon->getContentSize().width, 0) + kLevelInset);
    icon->addChild(level);

    Panel* item = Panel::create({kSkillItemWidth, height});
    item->addChild(caption);
    item->addChild(icon);
    item->setUserObject(skill);
    item->setTouchEnabled(true);
    item->setSwallowTouches(false);
    return item;
}

using kit::dialogText;

// The gain flattens as protection grows and approaches 100: a protection of 50 gives 60, and 100
// gives 75. Zero and below count as no reduction, which also keeps the divisor away from 0.
float damageReductionPercent(float protection) {
    return protection > 0 ? 100 * (1 - 1 / (1 + 0.03f * protection)) : 0;
}

// Each paragraph stands on its own, left-aligned; `gap` high blank zones follow it, the last one too when
// `closesWithGap`.
void showHelpBox(const std::vector<std::string>& paragraphs, float width, float gap, bool closesWithGap) {
    const bool rich = StringManager::sharedInstance()->isCanUseRichText();
    UnLockLevelBox* box = UnLockLevelBox::create(DynamicExpandBox::kDefaultFrame, {}, {width, 0});
    for (std::size_t index = 0; index < paragraphs.size(); ++index) {
        box->addContent(paragraphs[index], colors::kWhite, kHelpFontSize, rich, false, Align::Left);
        // Five paragraphs get four gaps, or five when the box is to end with one.
        if (closesWithGap || index + 1 < paragraphs.size()) box->addSpace(width, gap);
    }
    box->show();
    kit::showCentred(box);
}

// Three of the paragraphs carry a number worked out from the hero's current values; the others are
// fixed text.
void showPropertyHelp(const HeroData& hero) {
    const auto value = [&](EnumBaseProperty property) { return hero.getProperty(property, PropComeFrom::Current); };
    const bool rich = StringManager::sharedInstance()->isCanUseRichText();
    showHelpBox(
        {
            dialogText("ap_desc"),
            dialogText("heal_desc"),
            dialogText("critical_desc"),
            formatShown(dialogText("protect_desc"), damageReductionPercent(value(EnumBaseProperty::Protection))),
            formatText(dialogText("pene_desc"), static_cast<int>(value(EnumBaseProperty::Penetration))),
            dialogText("speed_desc"),
            formatText(dialogText("selfcure_desc"), static_cast<int>(value(EnumBaseProperty::Recovery))),
            dialogText("acc_desc"),
            dialogText("deathRes_desc"),
            dialogText("antiTrap_desc"),
            dialogText("runaway_desc"),
            dialogText("luckValue_desc"),
        },
        630, rich ? 5 : 4, true);
}

void showStanceHelp() {
    showHelpBox({dialogText("stance"), dialogText("range"), dialogText("poisoning"), dialogText("bleed"),
                 dialogText("dizziness")},
                600, 5, false);
}

}  // namespace

void HeroDetailDialog::loadSkill() {
    // A caption may be 128 wide on an item of 77 and so reach 25.5 past either side; clipping
    // would cut it at the ends of the row.
    m_skillList->setClippingEnabled(false);
    m_skillList->removeAllItems();
    std::vector<SkillData*> shown;
    std::vector<std::string> names;
    for (SkillData* skill : m_hero->getSkills()) {
        // Skipped before either list grows, so that shown and names stay in step by index.
        if (!skill->getConfig()) continue;
        shown.push_back(skill);
        names.push_back(localName(*skill->getConfig()));
    }
    const float captionSize = rowCaptionSize(names);
    StanceDiagram stance;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        SkillData* skill = shown[index];
        m_skillList->pushBackCustomItem(
            makeSkillItem(skill, names[index], captionSize, m_skillList->getContentSize().height));
        // A skill at level 0 keeps its greyed item in the row but does not count for the stance.
        if (skill->getSkillLevel() != 0) stance.addSlot(*skill, skill->getStyle() != SkillStyle::Melee);
    }
    stance.updateLaunchAndTarget2(*m_skillPage);
}

void HeroDetailDialog::selectedItemEvent(ListEvent event) {
    const Widget* item = m_skillList->getItem(m_skillList->getCurSelectedIndex());
    if (event != ListEvent::ItemPressed || !item) return;
    CastleUIManager::sharedInstance()->showSkillDetail(item->getUserObject<SkillData>(), item->getWorldBox().center());
}

bool HeroDetailDialog::onTouchBeganStanceRange(const Touch& touch) {
    // The property panel is asked first and wins where the two areas overlap; without a hero the
    // touch can still reach the stance help. The result is false either way, so the help opens on
    // the press itself.
    if (m_hero && require("Panel_skill_detail")->containsWorldPoint(touch.location)) {
        showPropertyHelp(*m_hero);
    } else if (m_skillPage->isVisible() && touch.target->containsWorldPoint(touch.location)) {
        showStanceHelp();
    }
    return false;
}
