// The title, the purse, the quest list and the blessings around the edge of the screen.

#include <algorithm>
#include <cmath>

#include "battle/view/ActionCreator.h"
#include "battle/view/DamageLabel.h"
#include "dungeon/Services.h"
#include "dungeon/map/ScrollMapNode.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "tasks/TaskPanel.h"
#include "ui/BaseDialog.h"
#include "ui/MsgInfoBox.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr int kMapTitleTag = 406;
constexpr int kTaskPanelSeeThrough = 90;
constexpr float kTitleIndent = 48;
constexpr float kTitleNameWidth = 210;
constexpr float kNameX = 40;
// Between the round button over the ribbon's end and the first letter of the name, in the ribbon's points.
constexpr float kNameRoom = 12;
constexpr float kShareGap = 10;
constexpr float kShareSize = 20;
constexpr char kShareFigures[] = "0123456789%";

constexpr float kResourcesAcross = 0.5f;  // of the window's width
constexpr float kResourceSlide = 60;
constexpr float kResourceSlideSeconds = 0.2f;

constexpr int kFirstBlessTag = 1000;
constexpr float kBlessInset = 136;  // clear of the settings and help buttons
constexpr float kBlessSpacing = 80;
constexpr int kEndlessBless = 999;

void slideResources(Node& panel, bool in) {
    const Vec2 shown = winSize().at({kResourcesAcross, 0.95f});
    const Vec2 hidden = shown + Vec2(0, kResourceSlide);
    panel.stopAllActions();
    panel.setVisible(true);
    panel.setPosition(in ? hidden : shown);
    panel.runAction(act::moveTo(kResourceSlideSeconds, in ? shown : hidden));
}

}  // namespace

// ---- Title

void ScrollMapScene::createMapTitle() {
    m_mapTitle = kit::sprite("red_bg.png");
    m_mapTitle->setAnchorPoint(anchor::kLeft);
    // The ribbon shrinks on a narrow screen but the button over its end does not, so it moves out to keep its name
    // clear.
    const float scale = ui().getScaleFactor();
    m_mapTitle->setPosition(m_retreatButton->getBoundingBox().center() + Vec2(kTitleIndent * (1 - scale), 0));
    m_mapTitle->setScale(scale);
    addChild(m_mapTitle, z::kButtons - 1, kMapTitleTag);

    const baseLevelInfo* entrance = mapModel().getEntranceFloor();
    const Vec2 middle = m_mapTitle->getContentSize().center();
    Label* name = kit::label(entrance ? localized(entrance->local_name) : std::string(), 24);
    name->setMaxWidth(kTitleNameWidth);
    name->setPosition(middle);
    m_mapTitle->addChild(name);
    // The lesson's title stands alone in the middle; a level's is followed by its explored share.
    if (mapModel().isTutorial()) return;
    name->setAnchorPoint(anchor::kLeft);
    // The button is larger than the ribbon's indent, and does not shrink with it: the name starts clear of its frame.
    const float buttonEnd = m_mapTitle->convertToNodeSpace(Vec2(m_retreatButton->getWorldBox().maxX(), 0)).x;
    const float nameX = std::max(kNameX, std::ceil(buttonEnd + kNameRoom));
    name->setMaxWidth(kTitleNameWidth - (nameX - kNameX));
    name->setPositionX(nameX);

    m_discoveryPercent = Text::create("0%", kNumberFont, kShareSize);
    m_discoveryPercent->setTextColor(colors::kGreen);
    m_discoveryPercent->setAnchorPoint(anchor::kLeft);
    m_discoveryPercent->setPositionY(name->getPositionY());
    kit::placeRightOf(m_discoveryPercent, name, kShareGap);
    m_mapTitle->addChild(m_discoveryPercent, 0, "discoveryPercent");
    // The share grows with each step that explores, so all its figures are made here, on the loading screen.
    prepareGlyphsOf(*Text::create(kShareFigures, kNumberFont, kShareSize));
}

void ScrollMapScene::updateDiscoveryPercent() {
    if (!m_discoveryPercent || !m_currentFloorLayer) return;
    const MapManager& map = mapModel();
    const float share =
        map.isEndless() ? static_cast<float>(getcurrentFloor()) / map.getFloorCount() : map.getDiscoveryShare();
    const std::string percent = kit::percent(formatText("%.0f", share * 100));
    if (percent == m_discoveryPercent->getString()) return;
    m_discoveryPercent->setString(percent);
    ActionCreator::runDuangAction(m_discoveryPercent, 0.3f, 2);
}

// ---- Quests and purse

void ScrollMapScene::createTaskPanel() {
    if (mapModel().isTutorial()) return;
    const float scale = ui().getScaleFactor();
    m_taskPanel = TaskPanel::create();
    if (!m_taskPanel) return;
    m_taskPanel->setAnchorPoint(anchor::kLeft);
    m_taskPanel->setPosition(winSize().at({0.01f, scale < 1 ? 0.74f : 0.7f}));
    m_taskPanel->setScale(scale);
    m_taskPanel->setVisible(false);
    addChild(m_taskPanel, z::kTaskPanel);
    CastleUIManager::doAdjustLocation(m_taskPanel, true);
}

// The quest list hangs over the floor, where the "!" of a monster behind the party can stand: while a hint lies
// under it, the list lets it show through.
void ScrollMapScene::seeThroughTaskPanel() {
    if (!m_taskPanel) return;
    bool overHint = false;
    if (m_taskPanel->isVisible()) {
        std::vector<Rect> shown;
        for (const Node* part : m_taskPanel->getChildren()) {
            if (part->isVisible()) shown.push_back(part->getWorldBox());
        }
        overHint = std::ranges::any_of(mapModel().getNodes(getcurrentFloor()), [&shown](const ScrollMapNode* node) {
            const Node* hint = node->getChildByTag(ScrollMapNode::kHintTag);
            if (!hint || !hint->isVisible() || !node->isVisible()) return false;
            const Rect box = hint->getWorldBox();
            return std::ranges::any_of(shown, [&box](const Rect& part) { return part.intersects(box); });
        });
    }
    const int opacity = overHint ? kTaskPanelSeeThrough : 255;
    if (m_taskPanel->getOpacity() == opacity) return;
    m_taskPanel->setCascadeOpacityEnabled(true);
    m_taskPanel->setOpacity(opacity);
}

void ScrollMapScene::createResourcePanel() {
    m_resourcePanel = mapModel().isTutorial() ? nullptr : loadLayout("resource_panel.csb");
    if (!m_resourcePanel) return;
    m_resourcePanel->setVisible(false);
    m_resourcePanel->setScale(ui().getScaleFactor());
    addChild(m_resourcePanel, z::kResources);
    refreshResourcePanel();
}

void ScrollMapScene::refreshResourcePanel() {
    if (!m_resourcePanel) return;
    const auto show = [this](const char* name, long long amount) {
        kit::setText(m_resourcePanel->require(name), kit::grouped(amount));
    };
    show("diamond_value", profile().getResource(enumResourceType::Gem));
    show("money_value", profile().getGold());
    show("water_value", profile().getResource(enumResourceType::Water));
}

void ScrollMapScene::showResourcePanel() {
    if (!m_resourcePanel || std::exchange(m_isResourcePanelShown, true)) return;
    slideResources(*m_resourcePanel, true);
    if (m_taskPanel) m_taskPanel->setVisible(m_taskPanel->getHasTask());
}

void ScrollMapScene::hideResourcePanel() {
    if (!m_resourcePanel || !std::exchange(m_isResourcePanelShown, false)) return;
    slideResources(*m_resourcePanel, false);
    if (m_taskPanel) m_taskPanel->setVisible(false);
}

// The purses hang over the middle of the window's top, where on a narrow window the market's title beside its close
// button would reach: the title then shrinks to end short of them.
void ScrollMapScene::openBlackMarket() {
    ui().showShopUI(z::kDeviceDialog, enumShopType::BlackMarket);
    auto* market = ui().findOnScene<BaseDialog>(tag::kShop);
    auto* title = market ? market->find<Text>("LC_sp_title") : nullptr;
    if (!m_resourcePanel || !title) return;
    float pursesStart = 0;
    for (const Node* purse : m_resourcePanel->getChildren()) {
        pursesStart = std::min(pursesStart, purse->getBoundingBox().minX());
    }
    pursesStart = winSize().width * kResourcesAcross + pursesStart * m_resourcePanel->getScale();
    const Rect shown = title->getWorldBox();
    const float room = pursesStart - kit::kCaptionGap - shown.minX();
    if (shown.size.width <= room || shown.size.width <= 0) return;
    title->getLabel()->setMaxWidth(room * title->getContentSize().width / shown.size.width);
    market->calsButtonPosition();
}

// The purses, the level's ribbon and a lesson's goal, as far as they are drawn.
std::vector<Rect> ScrollMapScene::topFurniture() const {
    std::vector<Rect> boxes;
    const auto add = [&boxes](const Node* node) {
        if (const std::optional<Rect> box = node ? DamageLabel::drawnBoxOf(*node) : std::nullopt) boxes.push_back(*box);
    };
    if (m_resourcePanel && m_resourcePanel->isVisible()) {
        for (const Node* purse : m_resourcePanel->getChildren()) {
            if (purse->isVisible()) add(purse);
        }
    }
    if (m_mapTitle && m_mapTitle->isVisible()) add(m_mapTitle);
    // The goal also counts while it steps aside for a banner, since it comes back.
    add(getChildByName(kLessonBoxName));
    return boxes;
}

// ---- Blessings

void ScrollMapScene::clearBlessIcon() {
    for (Node* icon : m_blessIcons) icon->removeFromParent();
    m_blessIcons.clear();
}

void ScrollMapScene::updateBlessIcon() {
    clearBlessIcon();
    const Vec2 top{std::min(0.9f * winSize().width, winSize().width - kBlessInset), 0.9f * winSize().height};
    for (int id = 0; id < kBlessKindCount; ++id) {
        const auto kind = static_cast<enumBless>(id);
        if (control().getBlessCount(kind) <= 0) continue;
        const blessInfo* blessing = GameData::getBlessInfoFromMap(id);
        if (!blessing) {
            kit::report(formatText("none blessInfo %d", id));
            continue;
        }

        Button* icon = kit::onClick(Button::create(blessing->texture), [this, kind] { onBlessIconClicked(kind); });
        icon->setPosition(top - Vec2(0, kBlessSpacing * m_blessIcons.size()));
        addChild(icon, z::kButtons, kFirstBlessTag + id);
        CastleUIManager::doAdjustLocation(icon, false);
        m_blessIcons.push_back(icon);

        Label* count = Label::create(std::to_string(control().getBlessCount(kind)), kNumberFont, 20);
        count->setPosition(icon->getContentSize().at(anchor::kRight));
        icon->addChild(count);
    }
}

void ScrollMapScene::onBlessIconClicked(enumBless kind) {
    const int roomsLeft = control().getBlessLeft(kind);
    const std::string duration =
        roomsLeft == kEndlessBless ? kit::msgText("bless_endless") : formatText(kit::msgText("bless_left"), roomsLeft);
    const std::string effect = control().getBlessDescription(kind, control().getBlessCount(kind));

    MsgInfoBox* box =
        MsgInfoBox::create(localized(GameData::getBlessInfoFromMap(static_cast<int>(kind))->local_name),
                           formatText("%s  (%s)", effect, duration), {400, 0}, DynamicExpandBox::kDefaultFrame);
    box->directShow();
    // A party that lurks cannot start a fight, so it must be able to stop lurking.
    if (kind == enumBless::Lurk) {
        Button* drop = kit::onClick(Button::create("delete_icon.png"), [this] { onDelBlessBtnClicked(); });
        drop->setAnchorPoint(anchor::kTopRight);
        drop->setPosition(box->getContentSize().at(anchor::kTopRight) - Vec2(10, 10));
        box->addChild(drop, 1, "dropBless");
    }
    kit::showCentred(box);
}

void ScrollMapScene::onDelBlessBtnClicked() {
    control().setBlessLeft(enumBless::Lurk, 0);
    control().updateLurkStatus();
    updateBlessIcon();
    kit::hideCentred();
}
