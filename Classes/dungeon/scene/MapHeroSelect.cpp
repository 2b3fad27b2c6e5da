/*
 * Shows the party as a row of heads and turns taps on them into a selection, a menu, a change of
 * places or a revival. refreshHeroInfo rebuilds the row from the scene's hero list, and each head
 * carries its fighter as user object, which leads a tap back to the hero. m_heroIcons lists the
 * living before the dead, so indexes below m_livingCount are living heroes; paging and the
 * exchange prompts rely on that. An exchange spans two taps: the menu sets m_isExchanging, and the
 * next tap on a head ends it. The scene has to be set before the row can fill.
 */
#include "dungeon/scene/MapHeroSelect.h"

#include <algorithm>
#include <cmath>

#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/CommonBar.h"
#include "config/StringManager.h"
#include "dungeon/Services.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/HeroData.h"
#include "ui/DynamicExpandBox.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr int kIconTag = 1010;
constexpr int kHealthBarTag = 1012;
constexpr int kHealthTextTag = 1013;
constexpr Color kPriceColor{232, 210, 156};
constexpr Color kUpgradeColor{48, 208, 11};
constexpr int kHeadMenuTag = 219;
constexpr int kHeadMenuZOrder = 1300;
constexpr int kReviveQuestionZOrder = 24;
constexpr int kExchangeMarkTag = 1011;

// The numbers also pick the captions, through hero_func_btn_%d, so renumbering would swap the
// texts of the buttons.
enum MenuEntry { OpenBag = 0, Exchange = 1, HeroSheet = 2 };

RoundActor* heroOf(const Node* icon) {
    return icon ? icon->getUserObject<RoundActor>() : nullptr;
}

// Fighter and record are matched by global id. Null for a fighter outside the selected heroes, so
// callers check before using it.
HeroData* recordOf(const RoundActor& fighter) {
    for (HeroData* hero : profile().getSelectedHeroList()) {
        if (hero->getGlobalId() == fighter.getGlobalID()) return hero;
    }
    return nullptr;
}

int revivePrice(const HeroData& hero) {
    // The price depends on the hero's level and on the count of revivals so far, so it is worked
    // out anew at each use rather than kept.
    return PlayerManager::getMapReviveGem(hero.getLevel(), profile().getReviveHeroTime());
}

void addHealth(Node& slot, const RoundActor& hero) {
    CommonBar* bar = CommonBar::create("xt2.png", "xt1.png", anchor::kLeft, {1, 0});
    bar->updateValue(hero.getHpRatio() * 100);
    bar->setChildAnchorPoint(anchor::kTop);
    bar->setPosition(slot.getContentSize().width / 2, -6);
    bar->setScale(0.7f, 0.6f);
    slot.addChild(bar, 0, kHealthBarTag);

    Label* numbers =
        Label::create(formatText("%.0f/%.0f", hero.getCurrentHP(), hero.getMaxHP()), StringManager::kSystemFont, 24);
    numbers->setScale(0.6f);
    numbers->setAnchorPoint(anchor::kTop);
    numbers->setPosition(bar->getPosition() + Vec2(0, 2));
    slot.addChild(numbers, 2, kHealthTextTag);
}

// The gem and the price, centred together under the head.
Node* revivePriceTag(int gems) {
    constexpr float kGemWidth = 30;
    constexpr int kGemRoom = 40;
    Node* tag = Node::create();
    Sprite* gem = kit::sprite("gem_icon.png");
    if (gem->getContentSize().width > 0) gem->setScale(kGemWidth / gem->getContentSize().width);
    Label* price = Label::create(kit::grouped(gems), kNumberFont, 20);
    price->setTextColor(kPriceColor);

    // A price 36 wide gives half = 38: the gem starts at -38 and the price runs from 2 to 38,
    // which centres the pair on 0.
    const int half = (static_cast<int>(price->getContentSize().width) + kGemRoom) / 2;
    gem->setAnchorPoint(anchor::kLeft);
    gem->setPosition(static_cast<float>(-half), 0);
    price->setAnchorPoint(anchor::kLeft);
    price->setPosition(static_cast<float>(kGemRoom - half), 0);
    tag->addChild(gem);
    tag->addChild(price);
    return tag;
}

void markDead(Sprite& icon, const RoundActor& hero) {
    icon.setProgram(kGreyProgram);
    // The grey program is set on each sprite by itself. This runs before the mark and the price
    // are added, so those keep their colours.
    for (Node* part : icon.getChildren()) {
        if (auto* picture = dynamic_cast<Sprite*>(part)) picture->setProgram(kGreyProgram);
    }
    Sprite* mark = kit::sprite("deadIcon.png");
    mark->setPosition(icon.getContentSize().center());
    icon.addChild(mark, 1);

    const HeroData* record = recordOf(hero);
    // The same test as in askToRevive: a head without a price cannot be revived by a tap.
    if (!record || mapModel().isTutorial()) return;
    Node* price = revivePriceTag(revivePrice(*record));
    price->setPosition(icon.getContentSize().width / 2, -15);
    icon.addChild(price, 1);
}

}  // namespace

MapHeroSelect* MapHeroSelect::create(Widget* panel) {
    return make<MapHeroSelect>(panel);
}

MapHeroSelect::~MapHeroSelect() {
    // The menu is the scene's child, not the panel's, so nothing else here would take it off the
    // screen.
    if (m_headMenu) m_headMenu->removeFromParent();
}

bool MapHeroSelect::init(Widget* panel) {
    if (!panel) return false;
    m_panel = panel;
    panel->setTouchEnabled(false);
    panel->addTouchListener({.began = [this](const Touch& touch) { return onTouchBegan(touch.location); },
                             .ended = [this](const Touch& touch) { onTouchEnded(touch.location); },
                             .swallow = true});
    return true;
}

// ---- The heads

Node* MapHeroSelect::slotNode(int slot) const {
    return m_panel->require(formatText("slot_%d", slot));
}

void MapHeroSelect::refreshHeroInfo() {
    // Kept first, because select(kNoSelection) below clears it. The prompts and the frame are
    // dropped before the slots are emptied, so no pointer to a removed sprite stays behind.
    const int selected = m_selectedIndex;
    hideSelectPrompt();
    select(kNoSelection);
    m_heroIcons.clear();
    for (int slot = 0; slot < kPartySize; ++slot) slotNode(slot)->removeAllChildren();
    if (!m_MapScene) return;

    RefVector<RoundActor> heroes = m_MapScene->heroList;
    // false sorts before true, so the living come first, and each group is ordered by standing
    // slot.
    std::ranges::stable_sort(
        heroes, {}, [](const RoundActor* hero) { return std::pair(hero->getIsDead(), hero->getStandingSlot()); });
    heroes.resize(std::min<std::size_t>(heroes.size(), kPartySize));
    m_livingCount =
        static_cast<int>(std::ranges::count_if(heroes, [](const RoundActor* hero) { return !hero->getIsDead(); }));

    // The dead fill the row from its far end.
    for (int i = 0; i < std::ssize(heroes); ++i) {
        // In a row of four with two living heroes and one dead, the living take slots 0 and 1 and
        // the dead one 4 - 3 + 2 = 3, which leaves slot 2 empty. A head's index in m_heroIcons may
        // therefore differ from its slot.
        const int slot = i < m_livingCount ? i : kPartySize - static_cast<int>(heroes.size()) + i;
        m_heroIcons.push_back(createHeroIcons(heroes[i], slot));
    }
    // The selection is kept as an index, not as a hero: it survives the rebuild if a living hero
    // still stands there, whoever that is.
    if (selected < m_livingCount) select(selected);
}

Sprite* MapHeroSelect::createHeroIcons(RoundActor* hero, int slot) {
    Node& holder = *slotNode(slot);
    Sprite* icon = CastleUIManager::getHeadIcon(hero->getUnitID(), static_cast<int>(hero->getQualityLevel()));
    icon->setUserObject(hero);
    icon->setPosition(holder.getContentSize().center());
    holder.addChild(icon, 0, kIconTag);
    if (hero->getIsDead()) {
        markDead(*icon, *hero);
    } else {
        addHealth(holder, *hero);
    }
    return icon;
}

void MapHeroSelect::showHeroUpgrade(const RoundActor* hero) {
    for (const Node* icon : m_heroIcons) {
        if (heroOf(icon) != hero) continue;
        Label* cheer = kit::label(mapText("upgrade"), 32, kUpgradeColor);
        // Placed in the panel rather than in the slot, so a refresh that empties the slots leaves
        // it to run its three seconds.
        cheer->setPosition(icon->getParent()->getPosition());
        cheer->runAction(act::sequence(act::delay(3), act::removeSelf()));
        m_panel->addChild(cheer, 10);
        return;
    }
}

// ---- Selection

Node* MapHeroSelect::selectedIcon() const {
    return m_selectedIndex >= 0 && m_selectedIndex < std::ssize(m_heroIcons) ? m_heroIcons[m_selectedIndex].get()
                                                                             : nullptr;
}

void MapHeroSelect::select(int index) {
    m_selectedIndex = index;
    hideFrame();
    Node* icon = selectedIcon();
    if (!icon) return;
    m_backlight = kit::sprite("frame_touxiang.png");
    m_backlight->setPosition(icon->getContentSize().center());
    icon->addChild(m_backlight);
}

// Takes away only the frame. m_selectedIndex stays, since an exchange reads it after onTouchBegan
// has hidden the frame.
void MapHeroSelect::hideFrame() {
    if (m_backlight) m_backlight->removeFromParent();
    m_backlight = nullptr;
}

void MapHeroSelect::selectRole(const RoundActor* hero) {
    const auto icon = std::ranges::find(m_heroIcons, hero, heroOf);
    if (icon != m_heroIcons.end()) select(static_cast<int>(icon - m_heroIcons.begin()));
}

void MapHeroSelect::selectNext() {
    // Stops at the last living hero instead of going round: with three living, index 2 stays 2.
    if (m_livingCount > 0) select(std::min(m_selectedIndex + 1, m_livingCount - 1));
}

void MapHeroSelect::selectPrev() {
    if (m_livingCount > 0) select(std::max(m_selectedIndex - 1, 0));
}

HeroData* MapHeroSelect::getSelectHeroData(enumLocationType& place) {
    place = enumLocationType::None;
    // Falls back to the first living hero, without drawing the frame.
    if (m_selectedIndex == kNoSelection && m_livingCount > 0) m_selectedIndex = 0;
    const RoundActor* hero = heroOf(selectedIcon());
    if (!hero) return nullptr;

    // Back is tested first, so a lone living hero counts as Back and not as Front.
    place = m_selectedIndex >= m_livingCount - 1 ? enumLocationType::Back
            : m_selectedIndex == 0               ? enumLocationType::Front
                                                 : enumLocationType::Middle;
    return recordOf(*hero);
}

// ---- Touches

Node* MapHeroSelect::iconAt(const Vec2& worldPoint) const {
    const auto icon = std::ranges::find_if(
        m_heroIcons, [&](const Node* head) { return head->getParent()->containsWorldPoint(worldPoint); });
    return icon == m_heroIcons.end() ? nullptr : icon->get();
}

bool MapHeroSelect::onTouchBegan(const Vec2& point) {
    if (!m_panel->isVisibleInTree()) return false;
    // A touch beside the heads closes the menu and the frame too. Returning false gives the touch
    // up, so onTouchEnded runs only for one that began on a head.
    hideHeadMenu();
    hideFrame();
    if (!iconAt(point) || !isExploring() || m_comebackGuard.isHolding()) return false;
    if (mapModel().getIsEnableTouchHead()) return true;
    // Only the lessons keep the portraits shut, and a player who was just taught to tap them must hear why.
    const bool inLesson = mapModel().getMapMode() == enumMapMode::Tutorial;
    kit::toast(kit::msgText("tempinvalid") + (inLesson ? "\n" + kit::msgText("lesson_heads_shut") : ""));
    return false;
}

void MapHeroSelect::onTouchEnded(const Vec2& point) {
    // The head under the lifted finger counts, not the one first touched.
    Node* icon = iconAt(point);
    RoundActor* hero = heroOf(icon);
    if (!hero) return;

    if (m_isExchanging) {
        // The exchange ends whichever head is tapped; a dead one or the chosen hero itself changes
        // nothing.
        hideSelectPrompt();
        const RoundActor* chosen = heroOf(selectedIcon());
        if (chosen && !hero->getIsDead()) exchangeHero(chosen->getStandingSlot(), hero->getStandingSlot());
    } else if (hero->getIsDead()) {
        askToRevive(hero);
    } else {
        selectRole(hero);
        ActionCreator::runDuangAction(icon, 0.2f, 1.1f);
        showHeadMenu(icon->getWorldPosition() + Vec2(0, 0.6f * icon->getContentSize().height));
    }
}

// ---- The head menu

// The buttons stand in a column from the bottom up, each in a zone of the box a little larger than the largest so far.
void MapHeroSelect::createHeadMenu() {
    constexpr char kButtonPicture[] = "green_175x67.png";
    constexpr float kButtonX = 40;
    constexpr float kFirstButtonY = 20;
    constexpr float kButtonGap = 20;
    constexpr Size kZoneMargin{40, 10};

    m_headMenu = DynamicExpandBox::create();
    m_headMenu->setAnchorPoint(anchor::kBottom);
    m_headMenu->holdTouchesOnFrame();
    const Size picture = kit::sprite(kButtonPicture)->getContentSize();
    Size largest{std::trunc(picture.width), std::trunc(picture.height)};
    float y = kFirstButtonY;
    // With a picture of 175 by 67 the buttons stand at y = 20, 107 and 194, and each zone is 215
    // by 77.
    for (const MenuEntry entry : {HeroSheet, Exchange, OpenBag}) {
        Button* button = Button::create(kButtonPicture, "green_175x67_2.png", kButtonPicture);
        kit::onClick(button, [this, entry] { onHeadMenuClick(entry); });
        button->setTitleFontSize(28);
        button->setTitleColor(colors::kWhite);
        button->setTitleOutline(colors::kBlack, 1);
        const Size size = button->getBoundingBox().size;
        largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
        button->setAnchorPoint(anchor::kBottomLeft);
        button->setPosition(kButtonX, y);
        y += largest.height + kButtonGap;
        m_headMenu->addChild(button, 1, std::to_string(entry));
        m_headMenu->addSpace(largest.width + kZoneMargin.width, largest.height + kZoneMargin.height);
        kit::setText(button, mapText(formatText("hero_func_btn_%d", entry)));
    }
    m_headMenu->caculateRect({});
    m_headMenu->show();
    m_MapScene->addChild(m_headMenu, kHeadMenuZOrder, kHeadMenuTag);
}

void MapHeroSelect::showHeadMenu(const Vec2& point) {
    if (!m_headMenu) createHeadMenu();
    m_headMenu->setPosition(point);
    m_headMenu->setVisible(true);
}

void MapHeroSelect::hideHeadMenu() {
    if (m_headMenu) m_headMenu->setVisible(false);
}

void MapHeroSelect::onHeadMenuClick(int entry) {
    hideHeadMenu();
    switch (entry) {
        case OpenBag: ui().showBagDialog(ContainerBag, {}, true); break;
        case Exchange: showSelectPrompt(); break;
        default: showBagInfo();
    }
}

void MapHeroSelect::showBagInfo() {
    if (ui().getBagDialog()) {
        ui().hideBagDialog();
        ui().hideHeroDetail();
    } else {
        ui().showHeroDetail(HeroDetailType::MapControl, HeroDetailStyle::BesideBag);
    }
}

// ---- Changing places

void MapHeroSelect::showSelectPrompt() {
    if (!selectedIcon()) return;
    hideFrame();
    m_isExchanging = true;
    // Only the other living heroes get a mark. It hangs in the slot beside the icon, so the icon's
    // position fits it too.
    for (int i = 0; i < m_livingCount; ++i) {
        if (i == m_selectedIndex) continue;
        Sprite* prompt = kit::sprite("icon_exchange.png");
        prompt->setPosition(m_heroIcons[i]->getPosition());
        m_heroIcons[i]->getParent()->addChild(prompt, 1, kExchangeMarkTag);
        ActionCreator::runBlinkAction(prompt, 1, 160, 50);
        m_exchangePrompts.push_back(prompt);
    }
}

void MapHeroSelect::hideSelectPrompt() {
    m_isExchanging = false;
    for (Sprite* prompt : m_exchangePrompts) prompt->removeFromParent();
    m_exchangePrompts.clear();
}

void MapHeroSelect::exchangeHero(int slotA, int slotB) {
    // Both are looked up before either slot changes; otherwise the second search could find the
    // hero just moved.
    RoundActor* a = formation().getRoleByStandingSlot(slotA, EnumCampMask::HeroMask);
    RoundActor* b = formation().getRoleByStandingSlot(slotB, EnumCampMask::HeroMask);
    if (!a || !b || a == b) return;
    a->setStandingSlot(slotB);
    b->setStandingSlot(slotA);
    m_MapScene->rearrangeParty();
    // The index would now stand for the other hero, and refreshHeroInfo would select it again.
    m_selectedIndex = kNoSelection;
    refreshHeroInfo();
}

// ---- Reviving one hero

void MapHeroSelect::askToRevive(RoundActor* fighter) {
    // The handler for yes owns references to this object and to the hero, so both still exist when
    // the answer comes, even if the heads were rebuilt meanwhile.
    const RefPtr<HeroData> hero = recordOf(*fighter);
    if (!hero || mapModel().isTutorial()) return;
    kit::confirm(this, {.text = mapText("restoreOne"),
                        .price = kit::Price{enumResourceType::Gem, revivePrice(*hero)},
                        .onYes = [self = RefPtr<MapHeroSelect>(this), hero] { self->onRestoreYes(hero); },
                        .onNo = [] { playSound("deep_click"); },
                        .zOrder = kReviveQuestionZOrder,
                        .tag = kPopupTag});
}

void MapHeroSelect::onRestoreYes(HeroData* hero) {
    playSound("deep_click");
    // Payment comes first, and a refused one changes nothing. The price is worked out again here,
    // before the count of revivals goes up, so this revival is not charged at the next one's
    // price.
    if (!kit::spendGems(revivePrice(*hero))) return;
    presentation().reviveHero(hero, 1, {});
    control().updateLurkStatus();
    profile().setReviveHeroTime(profile().getReviveHeroTime() + 1);
    profile().saveBattleActor2Disk(hero->getActor());
    // After the count has gone up, so the heads still dead show the new price.
    refreshHeroInfo();
    m_MapScene->moveAllHeroToStandSlot(false);
}
