/*
 * Opens a building's level list, fills it with rows and turns a chosen row into the quest panel.
 * initLevelSelectUI loads all levels once; opening a building copies its share into
 * m_listedLevels, filtered by difficulty and sorted, and builds one row per entry, so row index
 * and level index agree. What a row shows and what a click on it does both come from accessTo,
 * asked anew each time. Closing the list or scrolling after a press clears the row highlights.
 */
#include <algorithm>

#include "battle/view/ActionCreator.h"
#include "castle/Services.h"
#include "castle/town/HubWidgets.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "devtools/TestManager.h"
#include "devtools/levelTestPanel.h"
#include "dungeon/entry/InstanceScene.h"
#include "dungeon/entry/LevelRules.h"
#include "dungeon/map/MapManager.h"
#include "tasks/TipController.h"

using namespace engine;
using namespace services;
using level_rules::Access;

namespace {

// Must match how many rows fit in the list's view, as both the scrolling and the arrows reckon
// with it.
constexpr int kRowsInView = 4;
constexpr float kBobTime = 0.3f;
constexpr int kMarkZOrder = 3;
constexpr int kArrowZOrder = 999;  // over every building
constexpr Vec2 kMarkOffset{-150, 0};
constexpr float kNameWidth = 240;
constexpr float kRowBadgeScale = 0.65f;  // any larger, and the list cuts off the first row's
// How far the arrow over a building rises and how much it grows as it bobs (`ActionCreator::runFlotageAction`).
constexpr float kArrowRise = 20;
constexpr float kArrowGrowth = 1.2f;
constexpr float kArrowRoom = 4;  // between its highest reach and another building's name plate

// The name stands in the middle of its row and keeps clear of the level's caption on the right, however long that is
// in the language at hand.
float nameRoom(const Node& row, float middle) {
    const Node* caption = row.require("LC_Text_lv");
    const float captionStart = caption->getPositionX() - caption->getAnchorPoint().x * kit::sizeOf(*caption).width;
    // The name is centred on middle, so the space to one side counts twice. With the caption
    // starting at 300, a gap of 10 and the middle at 200, the room is 180.
    return std::min(kNameWidth, 2 * (captionStart - kit::kCaptionGap - middle));
}

// The picture is the child that bears the building's own name, so the layout has to name the two
// alike.
Sprite* pictureOf(const Node& building) {
    return building.getChildByName<Sprite>(building.getName());
}

// Collects the player's progress at the moment of the call, so a click is judged by the current
// state and not by the one the row was drawn with.
Access accessTo(const baseLevelInfo& level) {
    return level_rules::accessTo(level, {.discoveryLevel = profile().getDiscoveryLv(),
                                         .isCompleted = profile().isCompleteLevel(level.groupid),
                                         .runningEndlessLevel = MapManager::getPlayingUnlimited(),
                                         .isEndlessFinished = profile().getIsCompleteUnlimited()});
}

// Null for a level that can be entered.
const char* lockName(Access access) {
    // The three names share one lock picture; they only serve as the node name of the mark on the
    // row.
    switch (access) {
        case Access::Locked: return "lockImg";
        case Access::EndlessFinished: return "completeLockImg";
        case Access::OtherEndlessRunning: return "tempLockImg";
        default: return nullptr;
    }
}

Node* createKeyTag(level_rules::KeyCost keys) {
    constexpr float kIconWidth = 26;
    constexpr int kNumberIndent = 34;
    const baseItemInfo* key = GameData::getItemInfoFromMap(keys.unitId);
    // An unknown key item gives no tag, and addMark skips a null mark.
    if (!key) return nullptr;

    Sprite* icon = kit::sprite(key->texture_file);
    icon->setScale(kIconWidth / icon->getContentSize().width);
    Label* number = Label::create(std::to_string(keys.count), "res/fonts/King_Arthur_Legend.ttf", 18);
    number->setTextColor(kit::kTitleColor);
    // Whole points, so that the pair stays sharp.
    const int half = (static_cast<int>(number->getContentSize().width) + kNumberIndent) / 2;
    // With a number 18 wide, half is (18 + 34) / 2 = 26: the icon spans -26 to 0 and the number 8
    // to 26, so the pair is centred on the group's origin.
    const auto left = static_cast<float>(-half);
    Node* group = Node::create();
    for (const auto& [part, x] : {std::pair<Node*, float>{icon, left}, {number, left + kNumberIndent}}) {
        part->setAnchorPoint(anchor::kLeft);
        part->setPosition(x, 0);
        group->addChild(part);
    }
    return group;
}

// The arrow stands on the top of the building's picture, and there the name plate of a building above may lie: it
// comes down into the picture until the whole of its bob stays below every other building's plate.
void keepArrowBelowOtherNames(Sprite& arrow, const Widget& building, const std::vector<Widget*>& buildings) {
    // World boxes are compared, so the arrow must already hang in its picture and stand at its
    // resting place, with no bob running yet.
    const Rect rest = arrow.getWorldBox();
    // World points per point of the arrow's own space. The rise, the spare room and the final move
    // are converted with it.
    const float scale = rest.size.height / arrow.getContentSize().height;
    const float grownHalfWidth = rest.size.width * kArrowGrowth / 2;
    // Growing about the centre lifts the top by a tenth of the height. An arrow 40 high at scale 1
    // therefore reaches 44 + 20 = 64 above its bottom edge.
    const Rect reach{{rest.midX() - grownHalfWidth, rest.minY()},
                     {2 * grownHalfWidth, rest.size.height * (1 + kArrowGrowth) / 2 + kArrowRise * scale}};
    float drop = 0;
    for (const Widget* other : buildings) {
        if (other == &building) continue;
        const Node* facade = pictureOf(*other);
        for (const Node* part : other->getChildren()) {
            const Rect plate = part->getWorldBox();
            // Pictures may overlap the arrow; only the other visible children of a building count
            // as plates.
            if (part == facade || !part->isVisible() || !plate.intersects(reach)) continue;
            // The largest overlap wins, so one move clears all the plates that were hit. A reach
            // ending at 500 and a plate starting at 480 give a drop of 24 at scale 1.
            drop = std::max(drop, reach.maxY() - plate.minY() + kArrowRoom * scale);
        }
    }
    arrow.setPositionY(arrow.getPositionY() - drop / scale);
}

// How far the parts of a tag reach right of its origin.
float rightOf(const Node& tag) {
    // Starting from zero means a tag with no parts, or with parts only to the left, has no reach.
    float right = 0;
    for (const Node* part : tag.getChildren()) right = std::max(right, part->getBoundingBox().maxX());
    return right;
}

void addMark(Widget* row, Node* mark, Vec2 position, const char* name) {
    if (!mark) return;
    mark->setPosition(position);
    row->addChild(mark, kMarkZOrder, name);
}

// Leaves the row before it in sight too. A list that exactly fills its view stays where it is.
void scrollToItemByHeroData(ListView* list, int row) {
    constexpr float kSeconds = 0.05f;
    // Negative when the rows do not fill the view; the step is then 0 and the list goes to its
    // top.
    const int hiddenRows = list->getItemCount() - kRowsInView;
    if (hiddenRows == 0) return;
    // Nine rows leave 5 hidden and a step of 20. Row 4 scrolls to 60 per cent, which puts row 3 on
    // top and row 4 below it. The clamp catches row 0, which would give -20, and the last rows,
    // which pass 100.
    const int step = hiddenRows > 0 ? 100 / hiddenRows : 0;  // in whole percents
    const auto percent = static_cast<float>((row - 1) * step);
    list->scrollToPercentVertical(std::clamp(percent, 0.0f, 100.0f), kSeconds);
}

}  // namespace

void InstanceScene::initLevelSelectUI() {
    for (const level_rules::Site& site : level_rules::sites()) {
        // Sites without a widget on this map are left out, so m_buildings may be shorter than the
        // list of sites.
        if (auto* building = m_buildingBg->getChildByName<Widget>(site.name)) m_buildings.push_back(building);
    }
    m_buildingArrow = kit::sprite("tip_arrow.png");
    m_buildingArrow->setVisible(false);
    m_buildingBg->addChild(m_buildingArrow, kArrowZOrder, "flag");

    m_levelListPanel = require<Widget>("level_list_panel");
    addChild(m_levelListPanel);
    m_levelListPanel->setTouchEnabled(true);
    m_levelListPanel->setScale(ui().getScaleFactor());
    m_levelListPanel->setAnchorPoint(anchor::kTop);
    // The same resting place that listMoveOut slides to: with its anchor at the top, the panel
    // starts one panel height above the window.
    m_levelListPanel->setPosition(winSize().width / 2, winSize().height + m_levelListPanel->getContentSize().height);

    m_levelList = require<ListView>("LevelEntraceList");
    m_levelList->setItemModel(require<Widget>("copyPanel"));
    m_levelList->onItem([this](ListEvent event) { onLevelRow(event); });
    m_levelList->onScroll([this](ScrollEvent event) {
        if (event == ScrollEvent::Scrolling) onLevelListScrolled();
    });
    GameData::getAllDungeonEntrance(m_dungeonLevels);
}

void InstanceScene::checkNewLevel() {
    for (const auto& [dungeon, levels] : m_dungeonLevels) {
        for (const baseLevelInfo* level : levels) {
            // Only levels within reach and not yet completed earn their building a badge.
            if (level->unlock_lv > profile().getDiscoveryLv() || profile().isCompleteLevel(level->groupid)) continue;
            const level_rules::Site* site = level_rules::siteOf(*level);
            const Node* building = site ? m_buildingBg->getChildByName(site->name) : nullptr;
            // The search for an existing badge keeps a building with several new levels down to
            // one.
            if (!building || building->find("newIcon")) continue;
            Sprite* badge = addCentred(pictureOf(*building), kit::sprite("new_char.png"), 1);
            badge->setName("newIcon");
            ActionCreator::runFlotageAction(badge, kBobTime);
        }
    }
}

void InstanceScene::setBuildingEffect(bool on) {
    // The highlight has to go off before the pointer is cleared, since the building is found
    // through it. With effects switched off only the highlight is skipped; the building is still
    // recorded or forgotten.
    if (m_touchedBuilding && profile().getIsEffectOn()) hub::highlight(pictureOf(*m_touchedBuilding), on);
    if (!on) m_touchedBuilding = nullptr;
}

bool InstanceScene::isSelectBuilding(Vec2 point) {
    // An open list makes this false wherever the tap falls, so such a tap closes the list.
    const bool opens = m_touchedBuilding && m_touchedBuilding->containsWorldPoint(point) && !m_isLevelListShown;
    m_mapScroll->setEnabled(!opens);
    ui().setFButtonEnable(!opens);
    if (!opens) {
        notTouchedOnBuilding();
        showSwitchDFButton();
        return false;
    }

    Sprite* picture = pictureOf(*m_touchedBuilding);
    m_buildingArrow->stopAllActions();
    m_buildingArrow->setPosition(picture->getContentSize().at(anchor::kTop));
    m_buildingArrow->setVisible(true);
    // The arrow moves into the picture before keepArrowBelowOtherNames measures it, and the bob
    // starts after that, so it swings around the corrected place.
    picture->addChild(m_buildingArrow);
    keepArrowBelowOtherNames(*m_buildingArrow, *m_touchedBuilding, m_buildings);
    ActionCreator::runFlotageAction(m_buildingArrow, kBobTime);

    loadDungeonToList(m_touchedBuilding->getName());
    listMoveIn();
    hideSwitchDFButton();
    return true;
}

void InstanceScene::notTouchedOnBuilding() {
    setBuildingEffect(false);
    if (!m_isLevelListShown) return;
    resetRows();
    m_buildingArrow->stopAllActions();
    m_buildingArrow->setVisible(false);
    listMoveOut();
}

void InstanceScene::listMoveIn() {
    // Set before the slide begins, so a tap during the slide already counts as one on an open
    // list.
    m_isLevelListShown = true;
    slideLevelList(0);
    hintSoon([this](TipController& hints) {
        // The list may have been closed again during the wait.
        if (m_isLevelListShown) hints.showNextTip(kPickLevel, m_levelListPanel);
    });
}

void InstanceScene::listMoveOut() {
    // From here on onLevelRow ignores the rows, even while the panel is still sliding out.
    m_isLevelListShown = false;
    slideLevelList(m_levelListPanel->getContentSize().height);
}

void InstanceScene::slideLevelList(float aboveWindow) {
    m_levelListPanel->stopActionByTag(tag::kSlideAction);
    m_levelListPanel->runAction(act::moveTo(kSlideTime, winSize().at(anchor::kTop) + Vec2{0, aboveWindow}),
                                tag::kSlideAction);
}

void InstanceScene::loadDungeonToList(const std::string& building) {
    // The name must belong to a known site. It does here, because m_buildings was looked up by the
    // sites' names.
    const level_rules::Site& site = *level_rules::siteNamed(building);
    // A copy, so the filtering and sorting below leave m_dungeonLevels whole for the next opening
    // or another difficulty.
    m_listedLevels = m_dungeonLevels[static_cast<int>(site.dungeon)];
    std::erase_if(m_listedLevels, [&](const baseLevelInfo* level) {
        return !level_rules::isOnLadder(level->groupid, site.ladder, profile().getDiffcultMode());
    });
    std::ranges::stable_sort(m_listedLevels, {}, &baseLevelInfo::groupid);

    // A press left over from the previous list must not make the first scroll of this one hide the
    // quest panel.
    m_isListItemTouched = false;
    m_levelList->removeAllItems();
    for (const baseLevelInfo* level : m_listedLevels) addLevelRow(*level);
    // The scroll and the arrows below depend on the size of the rows just added.
    m_levelList->forceLayout();

    const auto firstNew =
        std::ranges::find(m_listedLevels, Access::New, [](const baseLevelInfo* level) { return accessTo(*level); });
    // With no new level the list starts at its first row.
    scrollToItemByHeroData(m_levelList,
                           firstNew == m_listedLevels.end() ? 0 : static_cast<int>(firstNew - m_listedLevels.begin()));
    updateListArrows();
    writeText(m_levelListPanel, "lc_dungeonName", config().getDungeonName(building), kit::kTitleColor);
}

void InstanceScene::addLevelRow(const baseLevelInfo& level) {
    Widget* row = m_levelList->pushBackDefaultItem();
    row->setVisible(true);
    row->setTag(level.groupid);
    row->setName(formatText("level_%d", level.groupid));
    writeText(row, "Text_level", std::to_string(level.difficult_lv), colors::kGray);

    const Vec2 middle = row->require("bg_normal")->getPosition();
    const Access access = accessTo(level);
    const char* lock = lockName(access);
    // A locked row shows its lock where the keys would stand, so no tag is made for it.
    Node* keys = lock ? nullptr : createKeyTag(level_rules::getKeyIdAndCount(level, profile().getDiffcultMode()));
    Sprite* badge = !lock && access == Access::New ? kit::sprite("new_char.png") : nullptr;
    float room = nameRoom(*row, middle.x);
    if (badge) {
        badge->setScale(kRowBadgeScale);
        badge->setAnchorPoint(anchor::kRight);
        // The badge stands between the keys and the centred name, clear of both.
        if (keys) {
            // The badge is scaled before it is measured here. With the middle at 300, keys
            // reaching 26 right, a gap of 10 and a badge 30 wide, the keys end at 176, the name
            // may start at 226 and its room is 148.
            const float keysEnd = middle.x + kMarkOffset.x + rightOf(*keys);
            const float nameStart = keysEnd + 2 * kit::kCaptionGap + badge->getBoundingBox().size.width;
            room = std::min(room, 2 * (middle.x - nameStart));
        }
    }

    Text* name = Text::create(text::isNone(level.local_name) ? "" : strings().getStringURI(level.local_name),
                              strings().getFontName(), 22);
    name->getLabel()->setMaxWidth(room);
    name->setTextColor(kit::kTitleColor);
    name->setPosition(middle);
    row->addChild(name, 2, "levelName");

    // Locked rows end here; they have neither badge nor keys to place.
    if (lock) return addMark(row, kit::sprite("lock.png"), middle + kMarkOffset, lock);
    // Beside the name's first letter, with room between the two.
    if (badge)
        addMark(row, badge, {name->getBoundingBox().minX() - kit::kCaptionGap, name->getBoundingBox().maxY()},
                "newImg");
    addMark(row, keys, middle + kMarkOffset, "keyImg");
}

void InstanceScene::resetRows() {
    for (Widget* row : m_levelList->getItems()) {
        // The only child this code puts on the background is the selection mark, so clearing all
        // children unselects the row.
        row->require("bg_normal")->removeAllChildren();
        row->require<Text>("levelName")->setTextColor(kit::kTitleColor);
    }
}

void InstanceScene::onLevelRow(ListEvent event) {
    Widget* row = m_levelList->getItem(m_levelList->getCurSelectedIndex());
    // There may be no selected row, and events can still arrive while the list slides away.
    if (!row || !m_isLevelListShown) return;
    resetRows();
    if (event == ListEvent::ItemPressed) {
        ui().hideItemGODetail();
        m_isListItemTouched = true;
    } else {
        // The index is valid because rows and m_listedLevels were filled together.
        const baseLevelInfo& level = *m_listedLevels.at(m_levelList->getCurSelectedIndex());
        switch (accessTo(level)) {
            // These returns come after resetRows and before the highlighting, so a refused row
            // stays plain and the quest panel keeps its state.
            case Access::Locked: return showPromptMessage(level);
            case Access::OtherEndlessRunning: return kit::toastMsg("onlyOneUnlimited");
            case Access::EndlessFinished: return kit::toastMsg("hasCompleteUnlimited");
            default: onInstanceClicked(level);
        }
        addCentred(row->require("bg_normal"), kit::sprite("listselected.png"), 1);
    }
    row->require<Text>("levelName")->setTextColor(colors::kWhite);
}

void InstanceScene::onLevelListScrolled() {
    updateListArrows();
    // Only the first scroll after a press drops the selection. As the release does not clear the
    // flag, scrolling after a level was chosen also hides its quest panel.
    if (!m_isListItemTouched) return;
    m_isListItemTouched = false;
    resetRows();
    hideQuest(true);
}

void InstanceScene::updateListArrows() {
    constexpr float kSlack = 10;
    const float below = -m_levelList->getInnerContainerPosition().y;
    // Content out of view above and below adds up to the container's height less the view's. For
    // 700 in a view of 400 with the container at -300, below is 300 and above is 0: the list is at
    // its top and only the lower arrow shows.
    const float above = m_levelList->getInnerContainerSize().height - m_levelList->getContentSize().height - below;
    const bool scrolls = m_levelList->getItemCount() > kRowsInView;
    m_levelListPanel->require("up")->setVisible(scrolls && above > kSlack);
    m_levelListPanel->require("down")->setVisible(scrolls && below > kSlack);
}

void InstanceScene::showPromptMessage(const baseLevelInfo& level) {
    // Two refusals: a level that cannot be unlocked at all, and one that needs the discovery level
    // named in the message.
    if (!level_rules::canBeUnlocked(level)) return kit::toastMsg("NotOpenLevel");
    kit::toast(formatText(kit::msgText("levelNotEnought"), level.unlock_lv));
}

void InstanceScene::onInstanceClicked(const baseLevelInfo& level) {
    playSound("deep_click");
    // Comparing addresses is enough, as every row points into the same loaded level data. A second
    // click on the chosen level leaves its panel alone.
    if (&level == m_selectedLevelInfo) return;
    // The old panel goes without animation, so the new level can be loaded and shown at once.
    hideQuest(false);
    const auto* testPanel = getChildByTag<levelTestPanel>(kTestPanelTag);
    if (testPanel && testPanel->getIsShow()) TestManager::sharedInstance()->setTestLevel(level.groupid);
    loadQuestPanel(level);
    showQuest();
}
