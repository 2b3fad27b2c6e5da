/*
 * Trains a hero's skills for gold and books. Tapping a free hero sets m_selectedHero, fills the
 * skill slots and selects the first; tapping a slot sets m_selectedSlot, moves the frame, brings
 * in the upgrade panel and lists the skill's effects. Prices are not stored: costOfNextLevel works
 * them out from the skill and the hero whenever they are shown or charged, so the two agree.
 * skillIn is the gate to the skills and returns null where there is nothing to train. Slots must
 * be filled by loadSkillList before loadSkillData, which hangs the frame on an icon made there.
 */
#include "castle/buildings/SkillTrian.h"

#include <algorithm>
#include <cmath>

#include "battle/skill/SkillData.h"
#include "battle/view/ActionCreator.h"
#include "castle/ItemSupplies.h"
#include "castle/Services.h"
#include "castle/heroes/SkillBox.h"
#include "castle/heroes/SkillText.h"
#include "config/GameData.h"
#include "config/ids/Careers.h"
#include "model/HeroData.h"
#include "player/LevelTables.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace services;

namespace {

// By the skill's present level. Each is one more than the two before it together.
constexpr std::array skillBookNeed{1, 2, 4, 7, 12, 20, 33, 54, 88, 143};

// Keyed by the unit id with its last digit set to 0, as getBookIdByRoleId looks it up.
constexpr std::pair<int, int> kBookOfCareer[] = {
    {career::kCrusader, 12001}, {career::kAssassin, 12003},   {career::kPriest, 12002},
    {career::kGunner, 12005},   {career::kAlchemist, 12004},  {career::kWitchHunter, 12007},
    {career::kKnight, 12006},   {career::kWyrmcaller, 12008}, {career::kSeer, 12009},
};

// A band includes its upper level and starts just above the band before it.
struct PriceBand {
    int upToHeroLevel;
    float factor;
};
// Must stay in rising order for the binary search in getUpdateSkillGold.
constexpr PriceBand kPriceBands[] = {{5, 0.3f}, {10, 0.5f}, {15, 1}};
constexpr float kTopPriceFactor = 3;

// Tag of the skill's picture inside its slot. The frame and the level-up effect are attached to
// the picture found by it.
constexpr int kIconTag = 1;
constexpr int kLevelTag = 2;
constexpr int kRanksTag = 105;
constexpr int kRanksZOrder = 100;
constexpr float kPanelDrop = 200;
constexpr float kPanelShift = -0.6456f;  // of half the window's width
constexpr float kColumnMargin = 20;
constexpr float kLineGap = 18;

enum Hint { kPickHero = 1, kPickSkill, kUpgrade };

std::string nameOf(const SkillData& skill) {
    return strings().getStringURI(skill.getConfig()->local_name);
}

// Serves both the upgrade panel and the main panel; a part that a panel lacks is passed over.
void showCosts(const Node* panel, bool needs, bool atMaximum) {
    for (const auto& [name, shown] : {std::pair{"LC_txt_need", needs}, {"needs", needs}, {"LC_txt_max", atMaximum}}) {
        if (Node* part = panel->find(name)) part->setVisible(shown);
    }
}

std::string bookName(int bookId) {
    const baseItemInfo* book = GameData::getItemInfoFromMap(bookId);
    // An id without item data gives an empty name instead of a crash on null.
    return book ? strings().getStringURI(book->local_name) : "";
}

// The book count starts 5 points after a name that would run into it, and otherwise lines up with the price.
void placeBookCount(const Node& panel) {
    const Node* name = panel.find("lc_txt_book_name");
    Node* count = panel.find("txt_book_need");
    const Node* price = panel.find("priceNum");
    if (!name || !count) return;
    const float nameEnd = name->getPositionX() + name->getContentSize().width + 5;
    if (nameEnd > count->getPositionX()) {
        // The new place allows for the anchors of both texts. Say the name starts at 40 with a
        // left anchor and is 90 wide: nameRight is 130, and a count 30 wide with a centred anchor
        // goes to 15 + 130 + 5 = 150.
        const float nameRight =
            std::trunc((1 - name->getAnchorPoint().x) * kit::sizeOf(*name).width + std::trunc(name->getPositionX()));
        count->setPositionX(std::trunc(count->getAnchorPoint().x * kit::sizeOf(*count).width + nameRight + 5));
    } else if (count->getPositionX() != nameEnd && price) {
        // A count standing exactly at nameEnd is left alone, so with left anchors and whole
        // positions the shift made above survives a second call.
        count->setPositionX(price->getPositionX());
    }
}

// The bottom left anchor matters to showSkillMsg, which takes a line's y as its lower edge.
Text* createLine(const std::string& words, Color color) {
    Text* line = Text::create(words, strings().getFontName(), skill_text::kFontSize);
    line->setTextColor(color);
    line->setAnchorPoint(anchor::kBottomLeft);
    return line;
}

// The arrow has to be the last child added, since showSkillMsg reads its height to place the next
// line.
void addRightNumAndArrow(const std::string& increase, Vec2 position, Node* column) {
    Text* number = createLine(increase, colors::kGreen);
    number->setPosition(position);
    column->addChild(number);
    Sprite* arrow = kit::sprite("greenplus.png");
    arrow->setAnchorPoint(anchor::kBottomLeft);
    arrow->setPosition(number->getBoundingBox().maxX() + 10, position.y + 4);
    column->addChild(arrow);
    ActionCreator::runBlinkAction(arrow, 0.5f, 250, 0);
}

}  // namespace

SkillTrian* SkillTrian::create() {
    return make<SkillTrian>();
}

bool SkillTrian::init() {
    return initBuilding(
        {"SkillTrain.csb", building::kTraining, UIStatusSkillTraining, "xunlianchang", tutorial::kSkillTraining});
}

// Goes by the hero level that the upgrade requires. lower_bound finds the first band reaching that
// level: 5 falls in the first, 6 in the second, and 16 is past them all and takes the top factor.
// With a table price of 1000, level 6 costs 500.
int SkillTrian::getUpdateSkillGold(int requiredHeroLevel) {
    const PriceBand* band = std::ranges::lower_bound(kPriceBands, requiredHeroLevel, {}, &PriceBand::upToHeroLevel);
    return static_cast<int>(levelPriceTable(requiredHeroLevel) *
                            (band == std::end(kPriceBands) ? kTopPriceFactor : band->factor));
}

// The last digit is dropped before the lookup, so 1234 is looked up as 1230 and units differing
// only there share a book. Returns 0 for a career without one.
int SkillTrian::getBookIdByRoleId(int unitId) {
    for (const auto& [role, book] : kBookOfCareer) {
        if (role == unitId / 10 * 10) return book;
    }
    return 0;
}

// A skill at level 3 needs 7 books, or 14 with a long cooldown. Levels outside the table need 0.
int SkillTrian::booksNeeded(int skillLevel, bool longCooldown) {
    if (skillLevel < 0 || skillLevel >= std::ssize(skillBookNeed)) return 0;
    return skillBookNeed[skillLevel] * (longCooldown ? 2 : 1);
}

void SkillTrian::initDialog() {
    HeroServiceDialog::initDialog();
    m_upgradePanel = require("upgrade_panel");
    m_upgradePanel->setScale(ui().getScaleFactor());
    // The layout counts its sprites from 1, the code from 0.
    for (std::size_t slot = 0; slot < m_skillSlots.size(); ++slot)
        m_skillSlots[slot] = require(formatText("Sprite_3_%d", slot + 1));
    setShown("LC_skill_name", false);
    blink(require("info_selecthero"));
}

void SkillTrian::addEvents() {
    HeroServiceDialog::addEvents();
    kit::onClick(m_upgradePanel->require<Button>("Button_upgrade"), [this] { payForLevelUp(); });
    for (int slot = 0; slot < std::ssize(m_skillSlots); ++slot) {
        // A touch on a slot without a skill is not claimed, so it passes on to whatever lies
        // below.
        const auto hits = [this, slot](const Touch& touch) {
            return skillIn(slot) && m_skillSlots[slot]->containsWorldPoint(touch.location);
        };
        const auto choose = [this, slot](const Touch&) {
            loadSkillData(slot);
            m_tipController->showNextTipOnShowAnimationDialog(
                kUpgrade, {0, m_upgradePanel->getContentSize().height + kPanelDrop});
        };
        m_skillSlots[slot]->addTouchListener({.began = hits, .ended = choose, .swallow = true});
    }
}

void SkillTrian::onOpened() {
    HeroServiceDialog::onOpened();
    m_tipController->loadSkilltrainTips(getRoot());
    startHints();
}

void SkillTrian::onCloseClicked(Object* sender) {
    // The panel slides out on its own animation, started before the base class handles the
    // closing.
    ActionCreator::moveOutTo(m_upgradePanel, EnumOritation::Above, 0.2f);
    HeroServiceDialog::onCloseClicked(sender);
}

void SkillTrian::onHeroTapped(HeroData& hero) {
    // A busy hero is refused before m_selectedHero changes, so the earlier choice and its skills
    // stay.
    if (hero.getAppointStatus() != AppointStandby) {
        toastTitle(busyText(hero), kRefusalHeight);
        return cancelItem();
    }
    dismiss(require("info_selecthero"));
    refreshHeadMarks();
    // Has to be set before the two loads below, which find the skills through it.
    m_selectedHero = &hero;
    loadSkillList();
    loadSkillData(0);
    focusItem();
    m_tipController->showNextTip(kPickSkill);
}

// Null when no hero is chosen, when he has fewer skills than there are slots, or when the skill
// has no configuration. Callers can read getConfig() of what they get without a check.
SkillData* SkillTrian::skillIn(int slot) const {
    if (!m_selectedHero || slot < 0 || slot >= std::ssize(m_selectedHero->getSkills())) return nullptr;
    SkillData* skill = m_selectedHero->getSkills()[slot];
    return skill->getConfig() ? skill : nullptr;
}

// Needs a selected hero, whose unit id decides the book. The book count goes by the skill's
// present level, so it must be asked before the level is raised.
SkillTrian::Cost SkillTrian::costOfNextLevel(const SkillData& skill) const {
    return {.heroLevel = skill.upgradeNeedHeroLevel(),
            .gold = getUpdateSkillGold(skill.upgradeNeedHeroLevel()),
            .bookId = getBookIdByRoleId(m_selectedHero->getUnitId()),
            .books = booksNeeded(skill.getSkillLevel(), SkillData::isLongCDskill(skill.getSkillId()))};
}

void SkillTrian::loadSkillList() {
    for (int slot = 0; slot < std::ssize(m_skillSlots); ++slot) {
        Node* holder = m_skillSlots[slot];
        // This also removes the frame, which hangs on the old icon; loadSkillData has to follow to
        // draw it again.
        holder->removeAllChildren();
        const SkillData* skill = skillIn(slot);
        if (!skill) continue;
        addCentred(holder, kit::sprite(skill->getConfig()->btnIcon), 1, kIconTag);
        Label* level = kit::label(kit::spacedLevelText(skill->getSkillLevel()), 18);
        level->setPosition(holder->getContentSize().width / 2, -10);
        holder->addChild(level, 1, kLevelTag);
    }
}

void SkillTrian::loadSkillData(int slot) {
    SkillData* skill = skillIn(slot);
    if (!skill) return;
    // Stored before the redraw because refreshFrame reads it. An empty slot has returned above and
    // leaves the former choice in place.
    m_selectedSlot = slot;
    refreshFrame();
    showUpgradePanel(*skill);
    showSkillMsg(*skill);
}

// Clears all icons first, so that one frame is left at most. The selected slot must already have
// its icon, which loadSkillList gives to each slot with a skill.
void SkillTrian::refreshFrame() {
    for (const Node* holder : m_skillSlots) {
        if (Node* icon = holder->getChildByTag(kIconTag)) icon->removeAllChildren();
    }
    Node* icon = m_skillSlots[m_selectedSlot]->getChildByTag(kIconTag);
    ActionCreator::runBlinkAction(addCentred(icon, kit::sprite("tx_jineng.png")), 0.8f, 255, 0);
}

void SkillTrian::writeCosts(Node* panel, const SkillData& skill) const {
    const Cost cost = costOfNextLevel(skill);
    // Colours a figure green when the demand is met and red when not, and skips figures that this
    // panel does not have.
    const auto need = [panel](const char* name, const std::string& figure, bool met) {
        if (panel->find(name)) writeText(panel, name, figure, met ? colors::kGreen : colors::kRed);
    };
    const int books = supplies::count(cost.bookId);
    const bool goldMet = profile().getGold() >= cost.gold;
    const bool booksMet = books >= cost.books;
    const bool levelMet = m_selectedHero->getLevel() >= cost.heroLevel;
    need("priceNum", kit::grouped(cost.gold), goldMet);
    need("txt_book_need", formatText("%d/%d", books, cost.books), booksMet);
    need("txt_need_herolv", std::to_string(cost.heroLevel), levelMet);

    kit::setText(panel->find("lc_txt_book_name"), bookName(cost.bookId));
    showCosts(panel, !skill.isReachMax(), skill.isReachMax());
    placeBookCount(*panel);
    // A red figure dims the button; pressing it still says what is missing.
    if (auto* train = dynamic_cast<Button*>(panel->find("Button_upgrade")))
        train->setBright(goldMet && booksMet && levelMet && !skill.isReachMax());
    // The name goes on the main panel even when the costs are written on the upgrade panel.
    writeText(m_uiPanel, "LC_skill_name", nameOf(skill))->setVisible(true);
}

void SkillTrian::showUpgradePanel(const SkillData& skill) {
    writeCosts(m_upgradePanel, skill);
    // The sideways offset scales with the window: at a width of 1000 it is -0.6456 * 500, about
    // 323 points to the left.
    ActionCreator::moveInFrom(m_upgradePanel, EnumOritation::Above, {kPanelShift * winSize().width / 2, -kPanelDrop},
                              0.2f);
}

void SkillTrian::loadBtn(bool shown) {
    // Removed first in either case, so that repeated calls do not pile up rank displays.
    m_uiPanel->removeChildByTag(kRanksTag);
    const SkillData* skill = shown ? skillIn(m_selectedSlot) : nullptr;
    if (!skill) {
        showCosts(m_uiPanel, false, false);
        return setShown("LC_skill_name", false);
    }
    writeCosts(m_uiPanel, *skill);
    Node* ranks = SkillBox::getLanchSlotUI(skill);
    ranks->setPosition(m_uiPanel->require("node_standslot")->getPosition());
    m_uiPanel->addChild(ranks, kRanksZOrder, kRanksTag);
}

// The column lines up with the skills above it: lines start under the first, increases under the last.
void SkillTrian::showSkillMsg(SkillData& skill) {
    Node* column = require("bg_0");
    column->removeAllChildren();
    // The slots and the column have different parents, so the positions go through world space
    // before they are compared.
    const float firstX = column->convertToNodeSpace(m_skillSlots.front()->getWorldPosition()).x;
    const float lastX = column->convertToNodeSpace(m_skillSlots.back()->getWorldPosition()).x;
    const float left = firstX - m_skillSlots.front()->getContentSize().width / 2 + kColumnMargin;

    const float attack = m_selectedHero->getProperty(EnumBaseProperty::Attack, PropComeFrom::Current);
    const std::vector<SkillLine> lines = skill_text::describeForTraining(skill, attack);
    std::vector<Text*> texts;
    float y = column->getContentSize().height - kColumnMargin;
    // Starts at the height under the top margin and loses the height of each text below. If three
    // lines leave 40 points, the gap becomes 40 / 4 = 10 instead of 18.
    float spare = y;
    for (const SkillLine& line : lines) {
        Text* text = texts.emplace_back(createLine(line.text, line.color));
        // A line too wide for the column gets a box two lines high to wrap in. This must come
        // before its height is taken from spare.
        if (text->getContentSize().width > lastX - firstX) {
            text->setContentSize({lastX - firstX, (skill_text::kFontSize + 5) * 2});
            text->setAlignment(Align::Left, VerticalAlign::Center);
        }
        spare -= text->getContentSize().height;
    }

    // Each line hangs below the last thing drawn, in whole points: after an increase that is its arrow, which stands a
    // little higher than its line. A long description closes up to stay inside the column.
    const float gap = std::min(kLineGap, spare / static_cast<float>(lines.size() + 1));
    // With y at 180, a text 20 high and a gap of 18, the first line lands at 142. The next one
    // starts from there and lands at 104, or at 108 if an arrow was drawn at 146 in between.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const float top = std::trunc(index == 0 ? y : column->getChildren().back()->getPositionY());
        const float lineY = top - texts[index]->getContentSize().height - gap;
        texts[index]->setPosition(left, lineY);
        column->addChild(texts[index]);
        if (!lines[index].increase.empty()) addRightNumAndArrow(lines[index].increase, {lastX - 10, lineY}, column);
    }
}

void SkillTrian::payForLevelUp() {
    SkillData* skill = skillIn(m_selectedSlot);
    if (!skill) return;
    // Worked out again at the press, so that what counts is the hero's and the skill's present
    // state and not the figures on the panel.
    const Cost cost = costOfNextLevel(*skill);
    if (skill->isReachMax()) return toastTitle(kit::msgText("curSkillIsReachMaxLevel"), kRefusalHeight);
    if (m_selectedHero->getLevel() < cost.heroLevel)
        return toastTitle(kit::msgText("heroLevelNotEnough"), kRefusalHeight);
    if (profile().getGold() < cost.gold) return toastTitle(kit::msgText("moneyNotEnough"), kRefusalHeight);
    // Taking the books comes last because it is the first step that changes anything: level and
    // gold are already known to suffice, so no books are lost to a refusal.
    if (!supplies::take(cost.bookId, cost.books))
        return kit::toast(formatText(kit::msgText("notEnoughBook"), bookName(cost.bookId)), kRefusalHeight);

    profile().gainGold(-cost.gold);
    skill->setLevel(skill->getSkillLevel() + 1);
    // Runs after setLevel, so the profile is handed the skill at its new level.
    profile().levelUpHeroSkill(m_selectedHero, skill);
    m_upgradePanel->require<Button>("Button_upgrade")->startCooldown(kDoubleTapGuard);

    // Both loads are needed: the first writes the new level under the icons, the second shows the
    // cost of the level after it. celebrate follows them because its effect hangs on the icon just
    // rebuilt.
    loadSkillList();
    loadSkillData(m_selectedSlot);
    celebrate(*skill);
    m_tipController->showNextTip(TipController::kFinished);
}

// Expects the skill of the selected slot, already raised, as the message names its level and the
// effect plays on that slot's icon.
void SkillTrian::celebrate(const SkillData& skill) {
    ui().showImportantInfo(formatText(kit::uiText("skill_up"), nameOf(skill), skill.getSkillLevel()), 3,
                           kit::sprite(skill.getConfig()->btnIcon));
    playSound("levelup_skill");
    Node* icon = m_skillSlots[m_selectedSlot]->getChildByTag(kIconTag);
    ActionCreator::runBattleEffectOn(icon, "anim/ui/jinengshengjitx", icon->getContentSize().center(), true,
                                     ActionCreator::kEffectTag, 100);
}
