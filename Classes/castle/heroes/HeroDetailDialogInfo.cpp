/*
 * Fills the hero sheet from m_hero: identity, property values, post and two rows of traits.
 * updateBaseInfo runs the show methods in turn; initTraitLists has to come before it, because
 * showTraits relies on the lists and the home position stored there. Value labels are found
 * through sheet::statRows(). An equipment comparison hangs an icon and an amount beside a label,
 * both named after it, and removeCompareData later brings the ordinary arrows back.
 */
#include <algorithm>

#include "castle/heroes/HeroDetailDialog.h"
#include "castle/heroes/SheetParts.h"
#include "castle/heroes/WorkPlace.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/ids/Careers.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/MsgInfoBubble.h"
#include "ui/ScrollCue.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kDifferenceSuffix[] = "_offset";
constexpr int kNameWidth = 251;
constexpr float kNameFontSize = 28;
constexpr int kCaptionGap = 25;
constexpr int kFigureTag = 1012;
// From the end of a row of traits and the arrow beside it to the frame's right edge.
constexpr float kTraitRowMargin = 12;
constexpr float kFigureScale = 0.4f;
constexpr float kLowHealth = 0.2f;
constexpr int kTooManyAilments = 5;
constexpr float kBubbleLift = 60;
constexpr int kDifferenceFontSize = 24;

float maxHpOf(const HeroData& hero) {
    return hero.getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Current);
}

// The thresholds are running totals, so both figures count from the start of the present level:
// with thresholds of 1000 and 1500, 1200 points read as 200 / 500. The top level has no next
// threshold to ask for and returns early.
std::string experienceText(const HeroData& hero) {
    if (hero.getLevel() >= kMaxHeroLevel) return "n / n";
    const int start = HeroData::getLvNeedExp(hero.getLevel());
    const int end = HeroData::getLvNeedExp(hero.getLevel() + 1);
    return formatText("%s / %s", kit::grouped(std::max(0, hero.getExp() - start)),
                      kit::grouped(std::max(0, end - start)));
}

struct Whereabouts {
    std::string text;
    // Red unless a result names a colour, as the one-value returns below rely on.
    Color color = colors::kRed;
};

// The first test that holds wins, so low health hides a crowd of ailments. Out of 200, 39 health
// is low and 40 is not; five bad traits are already too many.
Whereabouts fitnessOf(const HeroData& hero) {
    if (hero.getCurrentHp() < maxHpOf(hero) * kLowHealth) return {kit::uiText("appoint_low_blood")};
    const auto ailments =
        std::ranges::count_if(hero.getCharactors(), [](const CharactorData* trait) { return !trait->isGoodChara(); });
    if (ailments >= kTooManyAilments) return {kit::uiText("appoint_many_disease")};
    return {kit::uiText("appoint_standby"), colors::kGreen};
}

Whereabouts whereaboutsOf(const HeroData& hero) {
    switch (hero.getAppointStatus()) {
        case AppointStandby:
        case AppointInBar: return fitnessOf(hero);
        case AppointGoInstance: return {kit::uiText("appoint_go_instance"), colors::kYellow};
        default: break;
    }
    // A hunt with no place of work counts as over. Tested before the last line, which would show
    // an empty text for it.
    if (isHunting(hero.getAppointStatus()) && workPlace(hero).empty())
        return {kit::uiText("appoint_hunting_complete"), colors::kYellow};
    return {workPlace(hero)};
}

// Looks for the amount and not the icon, because the icon shares its name with the ordinary arrow
// and proves nothing.
bool isCompared(const Node& label) {
    return label.getParent()->getChildByName(label.getName() + kDifferenceSuffix) != nullptr;
}

Color traitColor(const CharactorData& trait) {
    if (!trait.isGoodChara()) return colors::kRed;
    return trait.getType() == EnumCharactorType::Passive ? kit::kYellow : kit::kGreen;
}

}  // namespace

void HeroDetailDialog::updateBaseInfo() {
    // Asking for the next hero may or may not leave the sheet with one, so m_hero is tested again;
    // the steps below use it unchecked.
    if (!m_hero) CastleUIManager::sharedInstance()->checkNextHero();
    if (!m_hero) return;
    showIdentity();
    showProperties();
    showAppointment();
    showTraits();
}

void HeroDetailDialog::showIdentity() {
    Text* name = require<Text>("lc_txt_name");
    kit::setFittedName(name, m_hero->getName(), kNameWidth, kNameFontSize);
    setText("txt_level", std::to_string(m_hero->getLevel()));
    setText("exp_text", experienceText(*m_hero));

    const actorConfigInfo* unit = GameData::getActorInfoFromMap(m_hero->getUnitId());
    if (!unit) return;
    const bool hasQuality = unit->quality >= 1;
    Text* quality = require<Text>("lc_txt_quality");
    quality->setVisible(hasQuality);
    quality->setTextColor(sheet::qualityColor(m_hero->getQuality()));
    if (hasQuality) {
        kit::setText(quality,
                     ConfigManager::sharedInstance()->getMonsterCharactor(formatText("h_quality_%d", unit->quality)));
    }
    Text* career = require<Text>("lc_txt_professional");
    kit::setText(career, localName(*unit));
    career->setAnchorPoint(hasQuality ? anchor::kLeft : anchor::kCenter);
    // Without a quality the career is centred on the name's x. That moves the label, so its usual
    // place has to come from m_careerHomeX and not from the label itself.
    career->setPositionX(hasQuality ? m_careerHomeX : name->getPositionX());
}

void HeroDetailDialog::showProperties() {
    tryAdjustLabel();
    for (const sheet::StatRow& row : sheet::statRows()) {
        Color color;
        const float value = m_hero->getProperty(row.property, PropComeFrom::Current, &color);
        const bool isHealing = row.property == EnumBaseProperty::HealPoint;
        // Healing applies to healers only. Others get a white slash; a healer whose value is 0
        // gets the slash in the property's own colour.
        const bool applies = !isHealing || career::isHealer(m_hero->getUnitId());
        Text* label = require<Text>(row.label);
        label->setString(applies && !(isHealing && value == 0) ? row.format(value) : "/");
        label->setTextColor(applies ? color : colors::kWhite);
        // Drawing the arrow would remove the comparison's icon, which bears the same name, so a
        // label under comparison is passed over.
        if (!isCompared(*label)) sheet::showUpOrDownArrow(*label, label->getTextColor());
    }
    const float maxHp = maxHpOf(*m_hero);
    require<LoadingBar>("LoadingBar_blood")->setPercent(maxHp > 0 ? m_hero->getCurrentHp() / maxHp * 100 : 0);
    // Has to follow the loop, where the MaxHp row has written the bare maximum into this same
    // label.
    setText("blood_count", formatText("%.0f / %.0f", m_hero->getCurrentHp(), maxHp));
    setText("Text_zhanli_value", sheet::formatBattlePower(m_hero->getScore()));
}

void HeroDetailDialog::showAppointment() {
    const Whereabouts whereabouts = whereaboutsOf(*m_hero);
    Text* value = require<Text>("value_appoint");
    value->setTextColor(whereabouts.color);
    kit::setText(value, whereabouts.text);
    kit::placeRightOf(value, require("LC_txt_appoint"));
}

// Values are laid out for the longest captions, and move up to shorter ones.
void HeroDetailDialog::tryAdjustLabel() {
    for (const sheet::StatRow& row : sheet::statRows()) {
        if (row.caption) adjustTwo(find(row.caption), find(row.label), kCaptionGap);
    }
    adjustTwo(find("LC_Text_zhanli"), find("Text_zhanli_value"), kCaptionGap);
    keepColumnsClear();
}

// A caption that reaches past its value's place in the language at hand pushes the value along, and with it the
// values that stand in line with it, so that the column stays straight and no value touches its caption.
void HeroDetailDialog::keepColumnsClear() {
    for (const sheet::StatRow& row : sheet::statRows()) {
        const Node* caption = row.caption ? find(row.caption) : nullptr;
        Node* value = find(row.label);
        if (!caption || !value || !caption->isVisible()) continue;
        // Overlap plus gap: with a gap of 10, a caption ending at 210 and a value starting at 200
        // give a shift of 20.
        const float shift = caption->getBoundingBox().maxX() + kit::kCaptionGap - value->getBoundingBox().minX();
        if (shift <= 0) continue;
        const float column = value->getPositionX();
        for (const sheet::StatRow& other : sheet::statRows()) {
            Node* inLine = find(other.label);
            // Positions less than 1 apart count as one column. Rounding up keeps the gap from
            // shrinking.
            if (inLine && std::abs(inLine->getPositionX() - column) < 1)
                inLine->setPositionX(std::ceil(column + shift));
        }
    }
}

// Moves a value to the left or not at all. With a value at 200 and a gap of 25, a caption ending
// at 120 brings it to 145; one ending at 190 would ask for 215, so the value stays at 200. An
// absent node is reported and nothing moves.
void HeroDetailDialog::adjustTwo(const Node* caption, Node* value, int gap) {
    if (!caption || !value) return kit::report("label1 != NULL && label2 != NULL");
    value->setPositionX(std::min(value->getPositionX(), caption->getBoundingBox().maxX() + gap));
}

void HeroDetailDialog::loadHeroArmature() {
    sheet::showFigure(*getRoot(), m_hero->getUnitId(), kFigureTag, [](Size) { return kFigureScale; });
}

// --- Traits ---

void HeroDetailDialog::initTraitLists() {
    m_goodTraits = require<ListView>("charactor_panel");
    m_badTraits = require<ListView>("charactor_panel_bad");
    // Each row starts after its caption and ends inside the frame, with room beside its end for the arrow that says
    // it runs on, so that no chip runs past the frame or under the arrow.
    const float arrow = scroll_cue::roomBeside(m_goodTraits->getContentSize().height);
    const float left = require("LC_critical_character")->getBoundingBox().maxX() + 6 + arrow;
    const float right = getRoot()->getContentSize().width - kTraitRowMargin - arrow;
    for (ListView* list : {m_goodTraits, m_badTraits}) {
        list->setPositionX(std::max(list->getPositionX(), left));
        // The width is worked out from the x just set: with the right limit at 568, a list at 150
        // becomes 418 wide.
        list->setContentSize({right - list->getPositionX(), list->getContentSize().height});
        list->setItemsMargin(10);
        list->setBounceEnabled(true);
    }
    // Stored after the shift above, so that showTraits puts the row back in its final place.
    m_badTraitsHome = m_badTraits->getPosition();
}

void HeroDetailDialog::showTraits() {
    m_goodTraits->removeAllItems();
    m_badTraits->removeAllItems();
    for (CharactorData* trait : m_hero->getCharactors()) {
        ListView* list = trait->isGoodChara() ? m_goodTraits : m_badTraits;
        list->pushBackCustomItem(sheet::makeTraitItem(trait, traitColor(*trait)));
    }
    // With no good traits the bad ones take over the empty row's place, and return home once there
    // are good ones again.
    m_badTraits->setPosition(m_goodTraits->getItemCount() > 0 ? m_badTraitsHome : m_goodTraits->getPosition());
}

void HeroDetailDialog::showBuffMsg(ListView* list, ListEvent event) {
    if (event != ListEvent::ItemPressed) return sheet::hideTraitBubble();
    MsgInfoBubble* bubble = sheet::showTraitBubble(*list);
    if (!bubble) return;
    const Size size = bubble->getContentSize();
    bubble->setAnchorPoint(anchor::kCenter);
    // The anchor is now the centre, so half the height joins the lift: a bubble 100 high goes up
    // by 110, and its lower edge ends 60 above the point it was placed at. The screen correction
    // comes last because it needs the final position.
    bubble->setPositionY(bubble->getPositionY() + size.height / 2 + kBubbleLift);
    CastleUIManager::correctBoxOverDevice(bubble, size.width, size.height);
}

void HeroDetailDialog::selectedEquipItemMoveEvent(ListEvent event) {
    if (event != ListEvent::ItemReleased) return;
    CastleUIManager::sharedInstance()->hideSkillDetail();
    sheet::hideTraitBubble();
}

// --- Comparing a piece of equipment ---

void HeroDetailDialog::checkEquipData(const PropertyTable& differences) {
    for (const sheet::StatRow& row : sheet::statRows()) {
        const auto found = differences.find(row.property);
        if (found == differences.end()) continue;
        setCompareData(*require<Text>(row.label), found->second, row.formatChange(found->second));
    }
}

void HeroDetailDialog::setCompareData(Text& label, float difference, const std::string& shown) {
    // A change that rounds away is not shown: -0.3 written without decimals becomes "-0".
    if (difference == 0 || shown == "0" || shown == "-0") return;
    // The new icon takes over the arrow's name, so the arrow goes first, or two children would
    // answer to it.
    sheet::removeUpOrDownArrowImage(label);
    Sprite* icon = kit::sprite(difference > 0 ? "greenplus.png" : "redReduce.png");
    Text* amount = Text::create(shown, StringManager::sharedInstance()->getFontName(), kDifferenceFontSize);
    amount->setTextColor(difference > 0 ? colors::kGreen : colors::kRed);
    amount->setAlignment(Align::Left);
    CastleUIManager::addGreyBottomTo(amount, 3, 1.8f, 255);
    label.getParent()->addChild(icon, 21, label.getName() + "_icon");
    label.getParent()->addChild(amount, 20, label.getName() + kDifferenceSuffix);
    icon->setPositionY(label.getPositionY());
    amount->setPositionY(label.getPositionY());
    kit::placeRightOf(icon, &label, 3);
    kit::placeRightOf(amount, icon, 1);
}

void HeroDetailDialog::removeCompareData() {
    for (const sheet::StatRow& row : sheet::statRows()) removeCompareLabel(row.label);
}

// The arrow of a blessed or cursed value gives way to a comparison, and comes back after it.
void HeroDetailDialog::removeCompareLabel(const std::string& name) {
    Text* label = require<Text>(name);
    label->getParent()->removeChildByName(name + kDifferenceSuffix);
    // Also removes the comparison's icon, found by the shared name, and draws the arrow from the
    // label's colour, which setCompareData leaves alone.
    sheet::showUpOrDownArrow(*label, label->getTextColor());
}
