/*
 * Builds an overlay of cheat buttons that act on the running game's profile, bag, tasks, tutorials
 * and server settings. Setting up the layer turns several command tables into buttons and adds two
 * hand-placed rows for typed numbers. A tap runs its command directly against the shared services,
 * so it changes live data. The level typed in one row is kept in a member, which the item row and
 * the suit button read when they are tapped. Sliding the layer in or out also decides whether it
 * claims touches.
 */
#include "devtools/EQPConfigLayer.h"

#include "castle/Services.h"
#include "castle/items/Bag.h"
#include "castle/items/ItemBox.h"
#include "castle/town/MainCastle.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "devtools/DeveloperPanel.h"
#include "model/ItemGameObject.h"
#include "net/NetworkManager.h"
#include "platform/ProductConfig.h"
#include "platform/QuickSDKMgr.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "storage/TutorialDAO.h"
#include "tasks/TaskManager.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using namespace services;
using namespace developer_panel;

namespace {

// No member points to the server address label, so this tag is the way to find it again.
constexpr int kAddressTag = 100;
constexpr float kButtonScale = 2;
// Commands have z order 0 unless they say otherwise, so buttons with this value are drawn over the
// ones they overlap.
constexpr int kAboveButtons = 200;
// Suit pieces are taken as one unbroken run of unit ids, here 27000 to 27065.
constexpr int kFirstSuitPiece = 27000;
constexpr int kSuitPieces = 66;
constexpr int kBountyTiers = 6;

// The week is checked after the days are added, so that the check sees the new date. The calendar
// is refreshed only while the castle is the main scene; for another scene the cast gives null and
// the step is skipped.
void passDays(int days) {
    profile().addDay(days);
    profile().checkWeek();
    if (auto* castle = dynamic_cast<MainCastle*>(ui().getMainScene())) castle->refreshCalendar();
}

void grant(int gold, int water, int gems) {
    profile().gainGold(gold);
    profile().addResource(enumResourceType::Water, water);
    profile().addResource(enumResourceType::Gem, gems);
}

// Gold is removed by gaining its negative: with 500 held, the call is gainGold(-500). The amount
// is read after the resources are cleared, so it matches what is held at that moment.
void emptyPurse() {
    profile().clearResource();
    profile().gainGold(-profile().getGold());
}

void unlockBattleSwitches() {
    profile().setUnlockAutoFight();
    profile().setUnlock2XSpeed();
}

void resetHints() {
    // Each name completes the key, so "inn" resets is_inn_tip_showed. A name has to match the
    // stored key exactly, or the hint stays marked as shown.
    for (const char* screen : {"skilltrain", "inn", "hospital", "graveyard", "instance"}) {
        KeyValueDAO::saveIntValue(formatText("is_%s_tip_showed", screen), 0);
    }
}

void offerPacks() {
    KeyValueDAO::saveIntValue(pack::kOfferProphet, 1);
    KeyValueDAO::saveIntValue(pack::kOfferNewbie, 1);
}

// The flag is held in the key-value store and in the profile, and both are reset so that they
// agree.
void forgetRating() {
    KeyValueDAO::saveIntValue(key::kHasComment, 0);
    profile().setHasComment(false);
}

void renewVideoBonus() {
    profile().setLeftAd(kAdvertsPerDay);
    profile().setIsRewardWatchedAd(false);
    profile().setWatchedAdReward();
}

// Walks the wanted levels from 0 to 5 by casting the index, so the enumerators have to be
// consecutive from 0. Each batch gets the first day of the month after the profile's current day.
void postAllBounties() {
    for (int tier = 0; tier < kBountyTiers; ++tier) {
        TaskManager::getInstance()->generateWantedTasks(static_cast<WantedLevel>(tier),
                                                        PlayerManager::getNextMonthFirstDay(profile().getDay()));
    }
}

// The text is the font's id followed by its own description, or by "999" when it has none. Colours
// are read by index, so a font row needs at least three fill components and four outline
// components.
Label* createArtFontSample(const artFontInfo& font) {
    const std::string words = font.local_desc.empty() ? "999" : strings().getStringURI(font.local_desc);
    Label* sample = strings().createLabel(font.ID + ":" + words, 30);
    sample->setTextColor({font.fill[0], font.fill[1], font.fill[2]});
    sample->enableOutline({font.outline[0], font.outline[1], font.outline[2], font.outline[3]}, 2);
    sample->setKerning(-5);
    sample->setAnchorPoint(anchor::kBottomLeft);
    return sample;
}

}  // namespace

EQPConfigLayer::EQPConfigLayer() = default;
EQPConfigLayer::~EQPConfigLayer() = default;

EQPConfigLayer* EQPConfigLayer::create() {
    return make<EQPConfigLayer>();
}

// Gives up before adding anything if the base layer cannot be set up. The layer then waits one
// window height down, the same spot to which hide() returns it.
bool EQPConfigLayer::init() {
    if (!initWithColor(colors::kBlack.withAlpha(100))) return false;
    listenForTouches(true);
    setVisible(false);
    setPosition(0, -winSize().height);
    initListView();
    addProfileButtons();
    addItemButtons();
    addTaskButtons();
    addServerButtons();
    addItemRow();
    addLevelRow();
    return true;
}

void EQPConfigLayer::show() {
    m_isShow = true;
    setVisible(true);
    // A slide still running from hide() would pull against the new one, so it is stopped first.
    stopAllActions();
    runAction(act::moveTo(0.2f, {}));
}

// The flag drops at once, so the layer stops claiming touches while the half-second slide is still
// running. The layer is not made invisible; it just ends up below the window.
void EQPConfigLayer::hide() {
    m_isShow = false;
    stopAllActions();
    runAction(act::moveTo(0.5f, {0, -winSize().height}));
}

void EQPConfigLayer::initListView() {
    ListView* list = ListView::create({384, winSize().height - 130});
    list->setPosition(winSize().width / 2, 20);
    list->onItem([this, list](ListEvent event) {
        // The row number doubles as the index into m_itemIcons, so both must keep the same order.
        // A negative index becomes a huge number in this cast and fails the bound check below.
        const auto row = static_cast<std::size_t>(list->getCurSelectedIndex());
        if (event == ListEvent::ItemTapped && row < m_itemIcons.size()) showEquipmentBox(m_itemIcons[row]);
    });
    addChild(list);
}

void EQPConfigLayer::showEquipmentBox(ItemGameObject* icon) {
    if (!icon) return;
    // One box serves all items: it is created on first use, found by its tag afterwards, and
    // merely loaded with the new item.
    auto* box = getChildByTag<ItemBox>(tag::kItemBox);
    if (!box) {
        box = ItemBox::create();
        addChild(box, 1, tag::kItemBox);
    }
    box->loadItemInfo(icon, 0, nullptr);
}

void EQPConfigLayer::addProfileButtons() {
    const std::vector<Command> commands = {
        {"pass 3 day", {0.1, 0.8}, [] { passDays(3); }},
        {"pass 30 day", {0.3, 0.8}, [] { passDays(kDaysPerMonth); }},
        {"Exp+100", {0.5, 0.8}, [] { profile().gainAllHeroExp(100); }},
        {"Exp+10000", {0.5, 0.7}, [] { profile().gainAllHeroExp(10000); }},
        {"KillHero", {0.1, 0.6}, [] { profile().killHero(); }},
        {"eraseHero", {0.3, 0.6}, [] { ui().eraseFocusHero(); }},
        {"recoverHP", {0.5, 0.6}, [] { ui().recoverHP(); }},
        {"debuffChara", {0.1, 0.55}, [] { ui().addChara2Hero(false); }},
        {"buffChara", {0.3, 0.55}, [] { ui().addChara2Hero(true); }},
        {"clearChara", {0.5, 0.55}, [] { ui().clearAllBadChara(); }},
        {"show Me the Money", {0.1, 0.5}, [] { grant(1000000, 5000, 3000); }},
        {"getGlod", {0.1, 0.4}, [] { profile().gainGold(10000); }},
        {"getRes", {0.3, 0.4}, [] { grant(0, 100, 200); }},
        {"clearRes", {0.5, 0.4}, emptyPurse},
        {"unlock 2Speed auto", {0.7, 0.6}, unlockBattleSwitches},
        {"resetVideo", {0.7, 0.35}, [] { profile().setLeftAd(kAdvertsPerDay); }},
        {"showPackage", {0.7, 0.3}, offerPacks},
        {"showCommentReward", {0.7, 0.25}, forgetRating},
        {"addWatchVideoCount", {0.1, 0.2}, renewVideoBonus},
        {"showSequel", {0.4, 0.05}, [] { profile().setGMShowSequel(true); }},
        {"hideSequel", {0.5, 0.05}, [] { profile().setGMShowSequel(false); }},
        {"artFornt", {0.3, 0.95}, [this] { addArtFontList(); }},
    };
    addButtons(this, commands, kButtonScale);
}

void EQPConfigLayer::addItemButtons() {
    // Capturing the panel rather than the level means that m_itemLevel is read at the tap. A level
    // set a moment before therefore applies to all 66 pieces.
    const auto addAllSuits = [this] {
        for (int piece = 0; piece < kSuitPieces; ++piece)
            inventory().addEquipmentByUnitId(kFirstSuitPiece + piece, m_itemLevel);
    };
    const std::vector<Command> commands = {
        {"clearBag", {0.1, 0.75}, [] { inventory().clearAllItemGOs(ContainerBag, true); }},
        {"get ALL SUIT", {0.3, 0.3}, addAllSuits},
        {"get Skill Book", {0.1, 0.1}, [] { inventory().randomBook(50); }},
        {"get material", {0.4, 0.2}, [] { inventory().getMaterial(); }},
        {"get key", {0.4, 0.1}, [] { inventory().getKey(999); }},
        {"genGodLike", {0.65, 0.8}, [] { profile().generateTreasureEquip(); }},
        {"Blacksmith", {0.7, 0.7}, [] { ui().showForgingSysUI(zorder::kBuilding, 0); }},
    };
    addButtons(this, commands, kButtonScale);
}

void EQPConfigLayer::addTaskButtons() {
    const std::vector<Command> commands = {
        {"getWanted", {0.5, 0.9}, postAllBounties},
        {"clearWanted", {0.65, 0.9}, [] { TaskManager::getInstance()->clearWantedTasks(ClearWantedType{}); }},
        {"setComplete", {0.8, 0.9}, [] { TaskManager::getInstance()->setWantedComplete(); }},
        {"showToturial",
         {0.65, 0.95},
         [] { TutorialManager::getInstance()->showTutorial(tutorial::kDeveloper, true); }},
        {"reset Tutorial", {0.3, 0.75}, [] { TutorialDAO::deleteAllTutorials(); }},
        {"resetTip", {0.7, 0.4}, resetHints},
    };
    addButtons(this, commands, kButtonScale);
}

void EQPConfigLayer::addServerButtons() {
    // The label does not follow the address by itself, so it is rewritten after each change.
    const auto changeServer = [this] {
        server().changeIpAddress();
        updateIpAddress();
    };
    const std::vector<Command> commands = {
        {"Add Loss Order", {0.1, 0.9}, [] { QuickSDKMgr::getInstance()->addTestMakeup(); }},
        {"Del Loss Order", {0.3, 0.9}, [] { QuickSDKMgr::getInstance()->deleteTestMakeup(); }},
        {"robotRankInfo", {0.7, 0.5}, [] { server().setRobotRankData(); }},
        {"resetServerInfo", {0.7, 0.45}, [] { KeyValueDAO::saveIntValue(key::kShownNotice, 0); }},
        {"testReview", {0.7, 0.2}, [] { server().setIsTestReview(true); }},
        {"change Server", {0.7, 0.15}, changeServer},
        {"showWaiting", {0.1, 0.05}, [] { ui().showWaitingBox(); }},
        {"hideWaiting", {0.2, 0.05}, [] { ui().hideWaitingBox(); }},
        {"requestDateTime", {0.8, 0.8}, [] { server().requestDateTime(0); }, kAboveButtons},
        {"resetToday", {0.8, 0.7}, [] { KeyValueDAO::saveIntValue(key::kServerDay, 0); }, kAboveButtons},
    };
    addButtons(this, commands, kButtonScale);

    // The label starts empty and gets its text from updateIpAddress(). It must be added with its
    // tag before that call, which looks it up among the children.
    Label* address = strings().createLabel("", 20);
    address->setPosition(windowAt(0.7f, 0.1f));
    addChild(address, 1, kAddressTag);
    updateIpAddress();
}

// Needs the tagged label to be a child already, because the lookup result is used without a null
// check.
void EQPConfigLayer::updateIpAddress() {
    getChildByTag<Label>(kAddressTag)->setString(server().getIpAddress());
}

void EQPConfigLayer::addItemRow() {
    // Whole points from left to right, so that the row stays sharp.
    const auto after = [](const Node* node, int gap) {
        // Position plus width is the right edge only for an unscaled node anchored at its left,
        // which is why the caption and both boxes use that anchor. A node at 96 with a width of
        // 118.6 and a gap of 10 gives 214 + 10 = 224.
        return static_cast<float>(static_cast<int>(node->getPositionX() + node->getContentSize().width) + gap);
    };
    const Size window = winSize();
    const auto rowY = static_cast<float>(static_cast<int>(0.65f * window.height));
    Label* caption = strings().createLabel("新增装备编号", 20);
    caption->setAnchorPoint(anchor::kBottomLeft);
    caption->setPosition(static_cast<float>(static_cast<int>(0.1f * window.width)), rowY);
    addChild(caption);
    m_itemIdBox = addEditBox(this, "0", {after(caption, 10), rowY});
    m_hueBox = addEditBox(this, "0", {after(m_itemIdBox, 10), rowY});

    // The place is left at zero because the button gets its real position two lines down, once its
    // anchor is changed to line up with the boxes.
    Button* add = addButton(this, {"确定", {}, [this] { addTypedItem(); }}, kButtonScale);
    add->setAnchorPoint(anchor::kBottomLeft);
    add->setPosition(after(m_hueBox, 20), rowY);
}

// Unit id and hue are read from the boxes at the tap, while the level comes from m_itemLevel.
void EQPConfigLayer::addTypedItem() {
    ItemGameObject* icon = inventory().addItemByUnitId(text::toInt(m_itemIdBox->getText()), m_itemLevel);
    const int hue = text::toInt(m_hueBox->getText());
    // A hue of 0 means that the item keeps its own colours. No item may have come back, so the
    // pointer is tested too.
    if (icon && hue != 0) icon->setHue(hue);
    // An open bag does not show the new item until it is refreshed; with no bag open there is
    // nothing to do.
    if (Bag* bag = ui().getBagDialog()) bag->refresh();
}

void EQPConfigLayer::addLevelRow() {
    // The lambda below keeps this pointer, which stays usable because the box is a child of the
    // same layer as the button. Typing alone changes nothing: m_itemLevel holds its starting value
    // of 10 until the button is tapped.
    const EditBox* box = addEditBox(this, "5", windowAt(0.1f, 0.3f));
    addButton(this, {"设置等级", {0.2, 0.3}, [this, box] { m_itemLevel = text::toInt(box->getText()); }}, kButtonScale)
        ->setAnchorPoint(anchor::kBottomLeft);
}

void EQPConfigLayer::addArtFontList() {
    ListView* list = ListView::create({490, 390});
    list->setAnchorPoint(anchor::kCenter);
    for (const auto& [id, font] : GameData::getArtFontInfoFromMap()) {
        // A panel of fixed size wraps each sample, so rows are equally high whatever the font
        // measures.
        Panel* row = Panel::create({250, 40});
        row->addChild(createArtFontSample(font));
        list->pushBackCustomItem(row);
    }
    addCentred(this, list);
}
