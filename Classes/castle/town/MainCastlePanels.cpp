/*
 * Runs the panels of the castle screen: it shows, places and aligns them, sends a touch to the one
 * that was hit, and leads the player through naming to the leaderboard. Panels are looked up by
 * name under the root node when they are needed, and those that may be absent are skipped. A touch
 * on the rank panel opens the name box while the profile has no user name, and the leaderboard
 * otherwise. createNamePanel() has to run before that box can be shown, because it fills the
 * member that the name handlers share.
 */
#include <cmath>

#include "app/CSBCreator.h"
#include "castle/Services.h"
#include "castle/town/HubWidgets.h"
#include "castle/town/MainCastle.h"
#include "config/CWordFilter.h"
#include "platform/QuickSDKMgr.h"
#include "settings/RankDialog.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "storage/TableText.h"

using namespace engine;
using namespace services;

namespace {

constexpr char kDayPanel[] = "day_bg";
constexpr char kDiscoveryPanel[] = "discovery_panel";
constexpr char kRankPanel[] = "rank_panel";

constexpr int kLeaderboardZOrder = 1410;
constexpr Color kNextLevelColor{150, 150, 150};
constexpr Size kSequelSize{64, 64};
constexpr float kSequelGap = 20;

}  // namespace

void MainCastle::refreshCalendar() {
    hub::fillBadges(getRoot());
    for (const char* panel : {kDayPanel, kDiscoveryPanel, kRankPanel}) setShown(panel, true);
    hidePanel(kVideoPanel);
    if (!profile().getIsVideoCooldown() || profile().getLeftAd() <= 0) {
        logLine("PM()->getIsVideoCooldown() && watchVideo && PM()->getLeftAd() > 0");
    }
}

void MainCastle::hidePanel(const std::string& name) {
    if (Node* panel = getRoot()->getChildByName(name)) panel->setVisible(false);
}

void MainCastle::createSequelPanel() {
    Node* banner = CSBCreator::create("sequel_panel.csb");
    if (!banner) return;
    const Node* above = require(kDiscoveryPanel);
    // The size is forced before sizeOf() measures the banner below, so that the position rests on
    // the final size.
    banner->setContentSize(kSequelSize);
    getRoot()->addChild(banner, above->getLocalZOrder(), kSequelPanel);
    // The gap is kept in whole points from the discovery panel's lower edge, whatever the two anchors are.
    const float lowerEdge =
        std::trunc(std::trunc(above->getPositionY()) - kit::sizeOf(*above).height * above->getAnchorPoint().y);
    // The part of the banner above its own anchor. With a lower edge at 250 and a banner measured
    // as 64 high and anchored at 0.5, this is 32, and the banner lands at 250 - 20 - 32 = 198.
    const float bannerBelow = kit::sizeOf(*banner).height * (1 - banner->getAnchorPoint().y);
    banner->setPosition(above->getPositionX(), std::trunc(lowerEdge - kSequelGap - bannerBelow));
}

void MainCastle::fitPanelsToSafeArea() {
    const std::pair<const char*, float> indents[] = {
        {kVideoPanel, 5}, {kRankPanel, 5}, {kSequelPanel, 5}, {kDiscoveryPanel, 0}, {kDayPanel, 0}};
    for (const auto& [name, indent] : indents) {
        if (Node* panel = getRoot()->getChildByName(name)) CastleUIManager::doAdjustLocation(panel, true, {indent, 0});
    }
}

bool MainCastle::touchPanels(Vec2 point) {
    const auto hits = [&](const char* name) {
        const Node* panel = getRoot()->getChildByName(name);
        return panel && panel->isVisible() && panel->containsWorldPoint(point);
    };
    // The first panel hit takes the touch, so this order decides between panels that overlap; a
    // hidden panel never takes one.
    if (hits(kDayPanel)) {
        hub::showCalendarBox();
    } else if (hits(kRankPanel)) {
        onRankPanelTouched();
    } else if (hits(kSequelPanel)) {
        profile().setPrepare_Sequel_Reward(true);
        QuickSDKMgr::getInstance()->gotoSequelAppstore();
    } else if (hits(kDiscoveryPanel)) {
        hub::showDiscoveryBox(kNextLevelColor);
    } else {
        return false;
    }
    return true;
}

void MainCastle::createNamePanel() {
    m_namePanel = CastleUIManager::createEditBox("", "");
    if (!m_namePanel) return;
    const auto bind = [this](const char* name, std::function<void()> handler) {
        kit::outlineTitle(kit::onClick(m_namePanel->require<Button>(name), std::move(handler)));
    };
    bind("LC_btn_confirm", [this] { confirmName(); });
    bind("LC_btn_no", [this] { ui().hideEditBox(m_namePanel); });
}

void MainCastle::onRankPanelTouched() {
    if (!profile().getUserName().empty()) return showLeaderboard();
    ui().showEditBox(m_namePanel, kit::uiText("input_username"), "", [this] { focusEditBox(); });
}

void MainCastle::focusEditBox() {
    m_namePanel->require<EditBox>("editbox")->focus();
}

void MainCastle::confirmName() {
    const std::string name = m_namePanel->require<EditBox>("editbox")->getText();
    if (name.empty()) return kit::toast(kit::uiText("input_name_no_empty"), kRefusalHeight);
    // Invalid UTF-8 is refused here too, since only kClean passes; the box stays open for another
    // try.
    if (util::CWordFilter::Instance()->Filter(name) != util::CWordFilter::kClean || !table_text::canCarry(name)) {
        return kit::toast(kit::uiText("input_name_refused"), kRefusalHeight);
    }
    // An unchanged name skips the writes. A new one goes to the profile, the preferences and the
    // key-value store together, so a change here must keep the three in step.
    if (name != profile().getUserName()) {
        profile().setUserName(name);
        preferences::setString(preference::kUserName, name);
        KeyValueDAO::saveValue(key::kUserName, name);
    }
    ui().hideEditBox(m_namePanel);
    showLeaderboard();
}

void MainCastle::showLeaderboard() {
    const auto isLeaderboard = [](Node* child) { return dynamic_cast<RankDialog*>(child) != nullptr; };
    // One leaderboard at a time: the dialog is added as a direct child below, which is where this
    // search looks.
    if (std::ranges::any_of(getChildren(), isLeaderboard)) return;
    RankDialog* leaderboard = RankDialog::create();
    if (!leaderboard) return;
    leaderboard->setUIPos(windowAt(0.5f, 0.53f), anchor::kCenter, ui().getScaleFactor());
    addChild(leaderboard, kLeaderboardZOrder);
    leaderboard->showDialog(DialogAniScale);
    CastleUIManager::showModalLayer(leaderboard, true);
}
