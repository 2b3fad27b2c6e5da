/*
 * Keeps a column of hero heads in step with the player's party or roster and passes on which hero
 * was tapped. Row i stands for hero i of heroSource and carries it as user object, so a change of
 * order or number must be followed by refresh. onEnter chooses the source and sorts, which fills
 * the rows. A selection goes to the agent if there is one, otherwise to the hero detail. Showing
 * the list also fits it between the bottom bar and the corner buttons.
 */
#include "castle/heroes/HeadListLayer.h"

#include <cmath>

#include "app/Messages.h"
#include "battle/view/ActionCreator.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/heroes/SheetParts.h"
#include "castle/heroes/WorkEmblem.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Shared by the frame of a prepared hero and the blinking focus frame, so removing by this tag can
// take either.
constexpr int kFrameTag = 100;
constexpr int kBackgroundTag = 101;
constexpr int kTeamBadgeTag = 102;
constexpr int kWorkIconTag = 103;
constexpr int kHeadsInView = 5;
constexpr int kNameWidth = 170;
constexpr float kNameFontSize = 22;
constexpr float kTapSlack = 15;
constexpr float kEdgeMargin = 20;
constexpr float kBottomBarHeight = 60;
constexpr float kCornerClearance = 8;
constexpr float kSlideSeconds = 0.2f;
constexpr char kFocusFrame[] = "frame_touxiang.png";

ImageView* headOf(const Widget& item) {
    return item.require<ImageView>("Image_head");
}

Sprite* addMark(Node& head, const char* picture, int zOrder, int markTag) {
    Sprite* mark = kit::sprite(picture);
    mark->setPosition(head.getContentSize().center());
    head.addChild(mark, zOrder, markTag);
    return mark;
}

void addTeamBadge(Node& head, int team) {
    Sprite* badge = kit::sprite(formatText("biandui_%d.png", team));
    Label* number = kit::label(std::to_string(team), 24);
    number->setPosition(badge->getContentSize().center() + Vec2(0, 2));
    badge->addChild(number);
    // Hung by its top left corner from the head's top left corner.
    badge->setAnchorPoint(anchor::kTopLeft);
    badge->setPosition(0, head.getContentSize().height);
    head.addChild(badge, 3, kTeamBadgeTag);
}

}  // namespace

HeadListLayer* HeadListLayer::create() {
    return make<HeadListLayer>("HeadListLayer.csb");
}

void HeadListLayer::initDialog() {
    m_heroList = require<ListView>("HeroList");
    Widget* model = require<Widget>("CopyPanel");
    // The template itself stays hidden, which is why refresh has to make each row built from it
    // visible.
    model->setVisible(false);
    m_heroList->setItemModel(model);
    for (const char* name : {"Image_up", "Image_down", "Button_level"}) setShown(name, false);
}

void HeadListLayer::addEvents() {
    BaseDialog::addEvents();
    m_heroList->onTouch([this](Widget*, TouchPhase phase) {
        // The end of a touch may also be the end of a drag; onListTapped tells them apart.
        if (phase == TouchPhase::Ended) onListTapped();
    });
    m_heroList->onScroll([this](ScrollEvent event) { selectedItemEventScrollView(event); });
    onClick("Button_level", [this] { sortHeroes(true); });
    onClick("Button_career", [this] { sortHeroes(false); });
}

void HeadListLayer::onEnter() {
    BaseDialog::onEnter();
    notifications().observe(this, msg::kHeroDataChanged, [this] { refresh(); });
    events().listen(this, event::kClickedHeadItem, [this](Event& event) { onDragAgentCallback(event); });
    // Must be settled before the sort below, whose refresh already asks heroSource which list to
    // show.
    m_showsParty = CastleUIManager::sharedInstance()->getUIStatus() == UIStatusDungeonMap;
    sortHeroes(true);
}

void HeadListLayer::onExit() {
    BaseDialog::onExit();
    // Pairs with onEnter: without it, entering again would register the observers a second time.
    notifications().removeAll(this);
    events().removeAll(this);
}

HeroList& HeadListLayer::heroSource() const {
    PlayerManager* player = PlayerManager::sharedInstance();
    return m_showsParty ? player->getSelectedHeroList() : player->getRoster();
}

// --- The heads ---

void HeadListLayer::refresh() {
    // Rows are reused, so that a list that has been scrolled stays where it is.
    const HeroList& heroes = heroSource();
    while (m_heroList->getItemCount() > std::ssize(heroes)) m_heroList->removeItem(m_heroList->getItemCount() - 1);
    while (m_heroList->getItemCount() < std::ssize(heroes)) m_heroList->pushBackDefaultItem()->setVisible(true);
    clearFocusFrame();
    for (int index = 0; HeroData * hero : heroes) {
        Widget& item = *m_heroList->getItem(index);
        // The index moves on inside this call, after the row was fetched, so it must not be used
        // further down in the loop.
        item.setName(formatText("head_%d", index++));
        fillHead(item, *hero);
    }
    // Clears the heads' old marks, the focus frame among them, so the focus frame can only be
    // added after it.
    refreshHeroStatus();
    addFrameOnFocused();
    showArrowsForTheListsPlace();
}

// The list says when it reaches an end, but not where it opens or where a change of rows leaves it, and a list that
// opens at its top with heads below the fold must show its down arrow from the start.
void HeadListLayer::showArrowsForTheListsPlace() {
    // Rows may just have been added or removed; the sizes and position read below must already
    // reflect that.
    m_heroList->forceLayout();
    const float y = m_heroList->getInnerContainerPosition().y;
    // The inner container's y runs from a negative value at the top to 0 at the bottom: with a
    // view of 500 and content of 800, the top is at -300. Anywhere between the ends the arrows
    // stay as they are.
    if (y <= m_heroList->getContentSize().height - m_heroList->getInnerContainerSize().height) {
        selectedItemEventScrollView(ScrollEvent::ReachedTop);
    } else if (y >= 0) {
        selectedItemEventScrollView(ScrollEvent::ReachedBottom);
    }
}

void HeadListLayer::fillHead(Widget& item, HeroData& hero) {
    item.setUserObject(&hero);
    CastleUIManager::loadHeadIconTexture(headOf(item), hero.getUnitId(), hero.getQuality());

    const actorConfigInfo* unit = GameData::getActorInfoFromMap(hero.getUnitId());
    Text* name = item.require<Text>("Name_hero");
    // A unit without a record is coloured as quality 0.
    name->setTextColor(sheet::qualityColor(unit ? unit->quality : 0));
    kit::setFittedName(name, hero.getName(), kNameWidth, kNameFontSize);

    const float maxHp = hero.getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final);
    // The test avoids a division by zero when the maximum is 0; 30 of 120 gives 25 percent.
    item.require<LoadingBar>("LoadingBar_hp")->setPercent(maxHp > 0 ? hero.getCurrentHp() / maxHp * 100 : 0);
    item.require<Text>("Text_hp")->setString(formatText("%.0f/%.0f", hero.getCurrentHp(), maxHp));
    item.require<Text>("info_lv")->setString(std::to_string(hero.getLevel()));
}

void HeadListLayer::refreshHeroStatus() {
    // Marks for preparation, work and team appear only on the roster, not on the party list.
    if (m_showsParty) return;
    // markHead removes children by a tag that the focus frame also has. Letting go of the frame
    // first keeps m_focusFrame from holding one that no longer stands on a head.
    clearFocusFrame();
    for (const Widget* item : m_heroList->getItems()) markHead(*headOf(*item), *item->getUserObject<HeroData>());
}

void HeadListLayer::markHead(Node& head, const HeroData& hero) {
    for (const int markTag : {kFrameTag, kTeamBadgeTag, kWorkIconTag}) head.removeChildByTag(markTag);
    // Only a hero on standby can show as prepared. While a party is being picked it gets a picture
    // of its own, elsewhere the same one as the focus frame.
    if (hero.getAppointStatus() == AppointStandby && hero.getIsPrepared()) {
        const bool isPickingParty = CastleUIManager::sharedInstance()->getUIStatus() == UIStatusDungeonSelect;
        addMark(head, isPickingParty ? "prepared_bg.png" : kFocusFrame, 10, kFrameTag);
    }
    if (const char* icon = workEmblem(hero.getAppointStatus())) addMark(head, icon, 5, kWorkIconTag);
    // Team 0 means no team, hence no badge.
    if (hero.getTeamNumber() != 0) addTeamBadge(head, hero.getTeamNumber());
}

void HeadListLayer::addFrameOnFocused() {
    const Widget* item = m_heroList->getItem(m_selectedIndex);
    // A frame that already stands on the right head is left alone, so its blinking doesn't start
    // over.
    if (!item || (m_focusFrame && m_focusFrame->getParent() == headOf(*item))) return;
    clearFocusFrame();
    m_focusFrame = addMark(*headOf(*item), kFocusFrame, 3, kFrameTag);
    ActionCreator::runBlinkAction(m_focusFrame, 0.8f, 255, 0);
}

void HeadListLayer::clearFocusFrame() {
    if (m_focusFrame) m_focusFrame->removeFromParent();
    m_focusFrame.reset();
}

// --- The selection ---

void HeadListLayer::selectHero(int index) {
    const HeroList& heroes = heroSource();
    const int count = static_cast<int>(heroes.size());
    if (count == 0) return;
    // The selection wraps round: with four heroes, -1 selects number 3 and 4 selects number 0.
    m_selectedIndex = index < 0 ? count - 1 : index >= count ? 0 : index;
    // With an agent, neither the hero detail nor the frame is touched here; the frame can follow
    // through onDragAgentCallback when the focus event arrives.
    if (m_agent) return m_agent->onClickedItem(heroes[m_selectedIndex]);
    CastleUIManager::sharedInstance()->refreshHeroDetail();
    addFrameOnFocused();
}

HeroData* HeadListLayer::getFocusHero() const {
    const Widget* item = m_heroList->getItem(m_selectedIndex);
    return item ? item->getUserObject<HeroData>() : nullptr;
}

void HeadListLayer::eraseFocusHero() {
    // This reference keeps the hero alive while the player and the roster let go of it, as
    // eraseFirst still needs it.
    const RefPtr<HeroData> hero = getFocusHero();
    if (!hero) return;
    PlayerManager* player = PlayerManager::sharedInstance();
    player->deleteHero(hero->getGlobalId());
    eraseFirst(player->getRoster(), hero);
    // The selection is parked at 0 so that refresh doesn't work with an index that may now be past
    // the end.
    const int index = std::exchange(m_selectedIndex, 0);
    refresh();
    // The hero that moved up into the gap is selected, or the new last one: in a roster of five,
    // erasing number 4 selects min(4, 3) = 3. After the last hero the index is -1, and selectHero
    // returns because the list is empty.
    selectHero(std::min(index, m_heroList->getItemCount() - 1));
}

void HeadListLayer::onListTapped() {
    const Vec2 point = m_heroList->getTouchEndPosition();
    // A finger that travelled more than the slack was scrolling, and a list that is on its way out
    // no longer takes a selection.
    if (getIsDialogHiding() || point.distance(m_heroList->getTouchBeganPosition()) > kTapSlack) return;
    for (int index = 0; index < m_heroList->getItemCount(); ++index) {
        if (m_heroList->getItem(index)->containsWorldPoint(point)) return selectHero(index);
    }
}

void HeadListLayer::selectedItemEventScrollView(ScrollEvent event) {
    if (event != ScrollEvent::ReachedTop && event != ScrollEvent::ReachedBottom) return;
    // Five heads fit in view, so arrows start with the sixth. At the top only the down arrow
    // shows, at the bottom only the up arrow.
    const bool isLong = m_heroList->getItemCount() > kHeadsInView;
    setShown("Image_down", isLong && event == ScrollEvent::ReachedTop);
    setShown("Image_up", isLong && event == ScrollEvent::ReachedBottom);
}

// The button that shows offers the other order.
void HeadListLayer::sortHeroes(bool byLevel) {
    setShown("Button_level", !byLevel);
    setShown("Button_career", byLevel);
    if (byLevel) {
        PlayerManager::sharedInstance()->sortHeroByLevel();
    } else {
        PlayerManager::sharedInstance()->sortHeroByCareer();
    }
    // Sorting changes the player's own list, so the rows must be filled again to match its order.
    refresh();
}

void HeadListLayer::onDragAgentCallback(const Event& event) {
    const std::string reason = event.getText();
    if (reason == event::kFocusItem) addFrameOnFocused();
    if (reason == event::kOnClickedSelect || reason == event::kOnClickedCancel) refresh();
    // Has to come after the refresh, which puts the focus frame back.
    if (reason == event::kOnClickedCancel) clearFocusFrame();
}

// --- Showing and hiding ---

float HeadListLayer::getMoveDistance() const {
    // An x position for the layer rather than a distance: a window 1136 wide and a root of 300 at
    // scale 0.8 give 1136 - 240 - 20 = 876.
    return winSize().width - getRoot()->getContentSize().width * getScale() - kEdgeMargin;
}

Vec2 HeadListLayer::getItemPosByIndex(int index) const {
    const Widget* item = m_heroList->getItem(index);
    return item ? headOf(*item)->getWorldPosition() : Vec2();
}

void HeadListLayer::showDialog(enumDialogAniType type, int, int) {
    refresh();
    // Scaled before the base dialog shows it, because slideRest works from the size of the frame.
    fitUnderCornerButtons();
    BaseDialog::showDialog(type);
}

void HeadListLayer::hideDialog(bool) {
    releaseHeroes();
    BaseDialog::hideDialog(true);
}

void HeadListLayer::releaseHeroes() {
    clearFocusFrame();
    for (const Widget* item : m_heroList->getItems()) {
        headOf(*item)->removeAllChildren();
        // The mark belongs to the hero, not to the row, and would outlast the closed list if it
        // weren't taken back here.
        item->getUserObject<HeroData>()->setIsPrepared(false);
    }
    CastleUIManager::sharedInstance()->onFocusDialogClosed(tag::kHeroButton);
    agentClosed();
}

void HeadListLayer::onModalTouched() {
    hideDialog(true);
    // A touch outside closes the hero detail together with the list.
    if (HeroDetailDialog* sheet = CastleUIManager::sharedInstance()->getHeroDetailDialog()) sheet->hideDialog(true);
}

void HeadListLayer::moveIn(bool animated) {
    // A second call while the list is in does nothing; moveOut resets the flag.
    if (std::exchange(m_isMoveIn, true)) return;
    setVisible(true);
    // Starts just past the right edge, at mid-height of the room above the bottom bar: in a window
    // 640 high, 580 * 0.5 + 60 = 350.
    setPosition(winSize().width, std::trunc((winSize().height - kBottomBarHeight) * 0.5f + kBottomBarHeight));
    slideTo({getMoveDistance(), getPositionY()}, animated);
    refresh();
}

// The lowest that the help and settings buttons leave free above the list's column, and the top of the bottom bar.
std::pair<float, float> HeadListLayer::roomUnderCornerButtons(float left) const {
    const CastleUIManager* ui = CastleUIManager::sharedInstance();
    // The full window height stands for "no button in the way", and fitUnderCornerButtons compares
    // with exactly this value.
    float ceiling = winSize().height;
    for (const int corner : {tag::kHelpButton, tag::kSettingsButton}) {
        const Node* button = ui->findOnScene(corner);
        // A button that ends left of the column can't cover the list and is passed over.
        if (button && button->isVisible() && button->getWorldBox().maxX() > left)
            ceiling = std::min(ceiling, button->getWorldBox().minY() - kCornerClearance);
    }
    const Node* bar = ui->getBottomInfo();
    // Without a visible bar the floor is just the clearance, 8; with a bar whose top is at 60 it
    // is 68.
    const float floor = (bar && bar->isVisible() ? bar->getWorldBox().maxY() : 0) + kCornerClearance;
    return {floor, ceiling};
}

// Where the corner buttons stand over the list's column, the list is drawn small enough to stand under them.
void HeadListLayer::fitUnderCornerButtons() {
    // Only the x is needed, and the base class's version gives it without the height correction
    // that depends on the size being changed here.
    const auto [floor, ceiling] = roomUnderCornerButtons(BaseDialog::slideRest().x);
    const float height = frameBox().size.height;
    if (ceiling == winSize().height || height <= ceiling - floor) return;
    // The layer scales about its middle, so the root is put back where it stood in the window.
    Node* root = getRoot();
    // Taken before the scale changes and converted back after it. For a frame 600 high with room
    // from 68 to 608 the factor is 540 / 600 = 0.9, applied on top of the present scale.
    const Vec2 pinned = convertToWorldSpace(root->getPosition());
    setScale(getScale() * (ceiling - floor) / height);
    root->setPosition(convertToNodeSpace(pinned));
}

// The list stands at the height of any sliding panel unless it would lie over the help or settings button above it:
// then it comes down under them.
Vec2 HeadListLayer::slideRest() const {
    const Vec2 rest = BaseDialog::slideRest();
    const auto [floor, ceiling] = roomUnderCornerButtons(rest.x);
    // How far the frame reaches above and below the layer's own position.
    const Rect frame = frameBox();
    // The distances hold wherever the layer stands at the moment, even in mid-slide, since both
    // ends are taken relative to it.
    const float above = frame.maxY() - getPositionY();
    const float below = getPositionY() - frame.minY();
    if (rest.y + above <= ceiling) return rest;
    // With 250 above and below, a rest of 350 would reach 600. Under a ceiling of 580 and over a
    // floor of 68 this gives max(330, 318) = 330. Where both can't be met, the floor wins.
    return {rest.x, std::trunc(std::max(ceiling - above, floor + below))};
}

void HeadListLayer::moveOut(bool animated) {
    if (!std::exchange(m_isMoveIn, false)) return;
    // The heads lose their marks and the heroes their preparation before the list slides away.
    releaseHeroes();
    slideTo({winSize().width, animated ? getPositionY() : 0}, animated);
}

void HeadListLayer::hideBackground() {
    if (Node* background = getChildByTag(kBackgroundTag)) background->setVisible(false);
}

void HeadListLayer::slideTo(Vec2 position, bool animated) {
    // An earlier slide still running would go on moving the layer and work against the new
    // position.
    stopActionByTag(tag::kSlideAction);
    if (animated) {
        runAction(act::moveTo(kSlideSeconds, position), tag::kSlideAction);
    } else {
        setPosition(position);
    }
}
