/*
 * Runs the town shop, the gambler and the black market through one layout, with m_shopType
 * choosing the keeper, title, stock and prices. refreshBagList rebuilds the grid from the
 * profile's stock, and m_goods keeps the same order as the cells, so that a touched cell leads
 * back to its item. A touch opens the detail box in the shops but a yes-or-no question at the
 * gambler's, whose purchase is completed here. Whatever changes the stock has to be followed by
 * refreshBagList, or the grid goes on showing the old goods.
 */
#include "castle/buildings/ShopDialog.h"

#include <algorithm>
#include <cmath>

#include "app/Messages.h"
#include "castle/Services.h"
#include "castle/items/ItemBox.h"
#include "config/GameData.h"
#include "config/ids/Items.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "tasks/TutorialManager.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kGridSide = 3;
constexpr int kDaysBetweenStocks = 7;
// Counts paid restocks; the price stops rising well before this limit is reached.
constexpr int kMaxRestocks = 10;
constexpr int kFirstRestockPrice = 5;
constexpr int kTopBlackMarketRestock = 40;
constexpr int kTopGambleRestock = 20;
// Marks the open question on the scene, so that askToGamble can tell it is already there.
constexpr int kGambleQuestionTag = 314;
constexpr int kQualityLines = 3;

constexpr int kIconZOrder = 2;
constexpr int kLabelZOrder = 3;
constexpr Vec2 kLabelCorner{36, -72};
constexpr int kCornerFontSize = 20;

// The entries are found by the number of the shop type, so their order must follow the enum.
struct Counter {
    // Null for the black market, which has no building key.
    const char* buildingKey;
    const char* keeper;
    const char* titleKey;  // null for the layout's own
};

// By enumShopType.
constexpr Counter kCounters[] = {
    {building::kShop, "spbg", nullptr},
    {nullptr, "npc_black_market_2", "black_market"},
    {building::kGamble, "npc_dutu", "shop_gamble"},
};

// There is no range check. init turns Treasure into Town before the first lookup.
const Counter& counterOf(enumShopType type) {
    return kCounters[static_cast<int>(type)];
}

kit::PairedPriceLook termsLook() {
    return {26, 34, "res/fonts/King_Arthur_Legend.ttf", 18};
}

kit::PairedPriceLook goodsLook() {
    return {30, 40, strings().getFontName(), 20};
}

// Into the "price_loc" below `parent`.
void showTerms(Node* parent, const char* icon, int amount) {
    Node* place = parent->require("price_loc");
    place->removeAllChildren();
    place->addChild(kit::pairedPrice(icon, kit::grouped(amount), termsLook()));
}

// The call wants a currency variable, whose value is not used here: the terms and the question
// both speak of gold.
int gamblePrice() {
    enumResourceType currency{};
    return profile().getGamblePrice(currency);
}

}  // namespace

ShopDialog* ShopDialog::create(enumShopType type) {
    return make<ShopDialog>(type);
}

// Treasure is served as the town shop, with its stock, keeper and hint.
bool ShopDialog::init(enumShopType type) {
    m_shopType = type == enumShopType::Treasure ? enumShopType::Town : type;
    return initBuilding({"ShopDialog.csb", counterOf(m_shopType).buildingKey, UIStatusShop, "shop", tutorial::kShop});
}

// The town draws from normal food, other callers from epic. The empty case returns before a random
// index is asked for, as there would be nothing to pick.
int ShopDialog::createRandomFood(bool forTown) {
    std::vector<int> foods;
    GameData::getFoodByQuality(foods, forTown ? IQNormal : IQEpic);
    if (foods.empty()) {
        kit::report("get no food");
        return 0;
    }
    return foods[random::index(static_cast<int>(foods.size()))];
}

int ShopDialog::createRandomMaterial() {
    constexpr std::array materials{item::kHide, item::kTimber, item::kOre};
    return materials[random::index(materials.size())];
}

// Doubles from 5 up to the cap: 5, 10, 20, 40, 40 on the black market and 5, 10, 20, 20 for other
// types. The clamp keeps the shift between 0 and 10, so the largest value before the cap is 5 <<
// 10 = 5120 and a negative count is priced as 0.
int ShopDialog::getRefreshPrice(enumShopType type, int restocks) {
    const int top = type == enumShopType::BlackMarket ? kTopBlackMarketRestock : kTopGambleRestock;
    return std::min(kFirstRestockPrice << std::clamp(restocks, 0, kMaxRestocks), top);
}

void ShopDialog::initDialog() {
    BuildingDialog::initDialog();
    m_pageView = require<PageView>("pageView");
    // All goods are put on page 0, so there is nothing to swipe to.
    m_pageView->setTouchEnabled(false);
    m_refreshButton = require<Button>("Button_refresh");
    m_refreshButton->setVisible(m_shopType != enumShopType::Town);
    setShown("LC_Text_hint", m_shopType == enumShopType::Town);

    const Counter& own = counterOf(m_shopType);
    // Compares addresses, so exactly one keeper is shown even if two entries had equal contents.
    for (const Counter& counter : kCounters) setShown(counter.keeper, &counter == &own);
    if (own.titleKey) setText("LC_sp_title", kit::uiText(own.titleKey));
    setShown("Panel_dubo", isGamble());
    if (!isGamble()) return;

    // Room for the gambler's terms.
    const std::pair<Node*, float> lifts[] = {{m_refreshButton, 30}, {require("Image_1"), 15}, {m_pageView, 15}};
    // The lift is added to the present height, so running this a second time would raise the nodes
    // again.
    for (const auto& [node, lift] : lifts) node->setPositionY(node->getPositionY() + lift);
}

void ShopDialog::addEvents() {
    BuildingDialog::addEvents();
    kit::onClick(m_refreshButton, [this] { onRefreshClicked(); });
    // Lets code outside the dialog ask for a redraw after it has changed the goods.
    notifications().observe(this, msg::kShopDialogItemInfoChanged, [this] { refreshBagList(); });
}

void ShopDialog::onOpened() {
    ui().showBagDialog(ContainerBag, {}, false);
    refreshBagList();
    updateRefreshBtn();
}

void ShopDialog::onClosed() {
    ui().hideItemGODetail();
    ui().hideBagDialog();
}

// Goods and pictures are dropped and built again together. A good's index in m_goods is also its
// cell, which goodsAt relies on, so an item must not be skipped in one and kept in the other.
void ShopDialog::refreshBagList() {
    checkIsItemSellOut();
    if (isGamble()) refreshGamleInfo();
    m_goods.clear();
    m_pageView->removeAllPages();
    for (ItemObject* good : profile().getShopItems(m_shopType)) {
        const int index = static_cast<int>(m_goods.size());
        // Nine cells are all there is; a tenth good is reported, and it and those after it are
        // left out.
        if (index == kGridSide * kGridSide) return kit::report("refreshBagList too many goods");
        m_goods.emplace_back(ItemGameObject::create(good));
        const Vec2 centre = cellRect(index).center();
        // Whole points keep the icons sharp.
        drawGoods(*good, {std::trunc(centre.x), std::trunc(centre.y)}, m_goods.back()->getFrameWidth());
    }
}

// Cells count from the top left.
Rect ShopDialog::cellRect(int index) const {
    // Rows are turned over because y grows upwards: index 5 is column 5 % 3 = 2 and row 3 - 1 - 5
    // / 3 = 1 from the bottom, the right end of the middle row.
    const Size cell = m_pageView->getContentSize() * (1.0f / kGridSide);
    return {cell.at({index % kGridSide, kGridSide - 1 - index / kGridSide}), cell};
}

void ShopDialog::drawGoods(ItemObject& item, Vec2 centre, float frameWidth) {
    const auto place = [this](Node* node, Vec2 position, int zOrder) {
        node->setPosition(position);
        m_pageView->addToPage(node, 0);
        node->setLocalZOrder(zOrder);
    };
    const EquipmentObject* piece = item.asEquipment();
    // The gambler shows equipment by a picture for its place on the body, so the player does not
    // see which piece it is.
    Sprite* picture = kit::sprite(isGamble() && piece ? piece->getMaskIconByLocType() : item.getTextureFile());
    // The good is already in m_goods at this point, so the names start at goods_1.
    picture->setName(formatText("goods_%d", m_goods.size()));
    place(picture, centre, kIconZOrder);

    const auto addCorner = [&](Label* label) {
        label->setAnchorPoint(anchor::kBottomRight);
        place(label, centre + kLabelCorner, kLabelZOrder);
    };
    if (item.getCount() >= 2) addCorner(kit::label(std::to_string(item.getCount()), kCornerFontSize));
    if (piece) addCorner(kit::iconLevelLabel(item.getLevel(), kCornerFontSize, frameWidth));
    // Equipment is priced by its unit id through the profile, other items carry their own price.
    // Zero or less means that no price is drawn.
    const int gems = piece ? profile().getBlackMarketDiamond(item.getUnitID()) : item.getDiamondPrice();
    if (gems > 0) {
        const Vec2 below{0, picture->getContentSize().height / 2 + 20};
        Node* price = kit::pairedPrice("gem_icon.png", gems, goodsLook());
        price->setAnchorPoint(anchor::kBottom);
        place(price, centre - below, kLabelZOrder);
    }
}

// Null outside the grid and also over empty cells, since the loop ends with the last good.
ItemGameObject* ShopDialog::goodsAt(Vec2 worldPoint) const {
    for (int index = 0; index < std::ssize(m_goods); ++index) {
        if (cellRect(index).contains(m_pageView->convertToNodeSpace(worldPoint))) return m_goods[index];
    }
    return nullptr;
}

// A touch that the base dialog does not take closes the detail box.
bool ShopDialog::onTouchBegan(const Touch& touch) {
    if (BuildingDialog::onTouchBegan(touch)) return true;
    ui().hideItemGODetail();
    return false;
}

void ShopDialog::onTouchEnded(const Touch& touch) {
    BuildingDialog::onTouchEnded(touch);
    ItemGameObject* good = goodsAt(touch.location);
    if (!good) return;
    if (isGamble()) return askToGamble(good);
    ui().showItemGODetail(good, touch.location, item_button::kBuy);
}

void ShopDialog::checkIsItemSellOut() {
    // With a stock from day 10 and today being day 12, 10 + 7 - 12 leaves 5 days.
    const int days = profile().getShopRefreshDay() + kDaysBetweenStocks - profile().getDay();
    setShown("notice", profile().getShopItems(m_shopType).empty());
    setText("Text_2", formatText(kit::uiText("noMoreGoods"), days));
}

// Shows the price of the next restock, so it has to run again after the count has gone up.
void ShopDialog::updateRefreshBtn() {
    showTerms(m_refreshButton, "gem_icon.png",
              getRefreshPrice(m_shopType, profile().getRefreshBlackShopTime(m_shopType)));
}

void ShopDialog::onRefreshClicked() {
    m_refreshButton->startCooldown(kDoubleTapGuard);
    // The price is taken from the count before it is raised, so the first restock costs 5. Both
    // refusals come before anything is spent or counted.
    const int restocks = profile().getRefreshBlackShopTime(m_shopType);
    const int price = getRefreshPrice(m_shopType, restocks);
    if (restocks >= kMaxRestocks) return kit::toastMsg("timeTolimit");
    if (price > profile().getResource(enumResourceType::Gem)) return kit::toastMsg("gemNotEnough");

    profile().setRefreshBlackShopTime(restocks + 1, m_shopType);
    profile().addResource(enumResourceType::Gem, -price);
    if (isGamble()) {
        profile().refreshGambleItem(profile().getDiscoveryLv());
    } else {
        profile().refreshBlackItem(profile().getDiscoveryLv());
    }
    // An open detail box would still sell a good of the old stock.
    ui().hideItemGODetail();
    refreshBagList();
    updateRefreshBtn();
    // Tells listeners elsewhere that the gems have changed.
    notifications().post(msg::kResourceChanged);
}

void ShopDialog::refreshGamleInfo() {
    Node* terms = require("Panel_dubo");
    showTerms(terms, "gold_icon.png", gamblePrice());

    std::vector<std::string> lines;
    // Goes from the best quality down, so if more than three have pieces left, the lowest are the
    // ones cut off by the resize below.
    for (int quality = IQGodlike; quality >= IQUncommon; --quality) {
        // Counts equipment only; other goods in the stock do not show in these lines.
        const auto left = std::ranges::count_if(profile().getShopItems(m_shopType), [quality](const ItemObject* good) {
            return good->isEquipment() && good->getQuality() == quality;
        });
        if (left == 0) continue;
        lines.push_back(
            formatText(kit::msgText("gamble_left_info"), config().getBagInfo(formatText("quality_%d", quality)), left));
    }
    // Cuts or pads to exactly three, so the loop can index each line; the empty ones are hidden.
    lines.resize(kQualityLines);
    for (int line = 0; line < kQualityLines; ++line) {
        writeText(terms, formatText("Text_left_%d", line + 1).c_str(), lines[line], colors::kGreen)
            ->setVisible(!lines[line].empty());
    }
}

// What would refuse the purchase is said before the question, not after the player has agreed to it.
void ShopDialog::askToGamble(ItemGameObject* icon) {
    // Stops a second question from opening over the first, and goods that are not equipment.
    if (ui().findOnScene(kGambleQuestionTag) || !icon->getEquipment()) return;
    if (!inventory().hasEnoughSpace(ContainerBag, icon)) return kit::toastMsg("notEnoughSpace", kRefusalHeight);
    // The price is fixed on the icon here, so the sum asked for and the sum taken later are the
    // same.
    icon->setGambleGoldPrice(gamblePrice());
    // On the dungeon map a lack of gold does not stop the question: onYesGambleClicked then leads
    // the player to the store.
    if (profile().getGold() < icon->getGambleGoldPrice() && ui().getUIStatus() != UIStatusDungeonMap)
        return kit::toastMsg("moneyNotEnough", kRefusalHeight);
    const std::string slot = ItemBox::getPosDescription(icon->getEquipment()->getLocationType());
    // The callback holds its own reference to the icon, because a refreshBagList in the meantime
    // would clear m_goods.
    kit::confirm(this, {.text = formatText(kit::msgText("gamble_confirm_desc"), slot),
                        .title = kit::msgText("confirmTitle"),
                        .price = kit::Price{enumResourceType::Gold, icon->getGambleGoldPrice()},
                        .onYes = [this, kept = RefPtr<ItemGameObject>(icon)] { onYesGambleClicked(kept); },
                        .zOrder = zorder::kTopmost,
                        .tag = kGambleQuestionTag});
}

void ShopDialog::onYesGambleClicked(ItemGameObject* icon) {
    // Asked again, as the bag may have filled while the question was open.
    if (!inventory().hasEnoughSpace(ContainerBag, icon)) return kit::toastMsg("notEnoughSpace", kRefusalHeight);
    // A failed payment leaves the stock untouched. On the dungeon map it also offers the store and
    // closes this dialog.
    if (!profile().gainGold(-icon->getGambleGoldPrice())) {
        if (ui().getUIStatus() != UIStatusDungeonMap) return;
        ui().showGotoStoreRequire();
        return hideDialog(true);
    }
    ui().showGainItemMsgInfo(icon, winSize().center());
    profile().buyGambleEquipment(icon);
    refreshBagList();
    playSound("buy");
}
