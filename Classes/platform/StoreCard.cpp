/*
 * Turns one row of the product table into a store card with its words, price, picture, ribbon,
 * gift hero and help button. fillStoreCard runs the helpers in turn, and the terms and wording
 * they lay out come from store_offer. An advert row takes three more steps, which add the day and
 * a progress bar and hide the price, so they must follow the general ones. A tap on the help
 * button opens either the treasure's details or a box of text, and both use the same panel tag and
 * modal guard.
 */
#include "platform/StoreCard.h"

#include <cmath>

#include "battle/view/CommonBar.h"
#include "config/Records.h"
#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "model/ItemGameObject.h"
#include "net/NetworkManager.h"
#include "platform/ProductConfig.h"
#include "platform/QuickSDKMgr.h"
#include "platform/StoreOffer.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"
#include "ui/UnLockLevelBox.h"

using namespace engine;

namespace {

constexpr int kPriceFontSize = 30;
constexpr int kBannerFontSize = 24;
constexpr float kPressZoom = 0.05f;
constexpr float kDisplayWidth = 150;
constexpr float kLargestDisplayScale = 1.6f;
constexpr int kGiftHeroTag = 100;
constexpr Vec2 kGiftHeroPlace{10, 156};
constexpr float kGiftHeroScale = 0.72f;
// The advert row's bar, its count over it and the reward's icon.
constexpr int kAdvertBarZOrder = 20;
constexpr int kAdvertZOrder = 21;
constexpr int kAdvertBarTag = 516;
constexpr int kAdvertCountTag = 517;
constexpr int kAdvertIconTag = 518;
constexpr float kAdvertBarScale = 0.7f;
constexpr float kAdvertIconScale = 0.7f;

// Empty words hide the widget, so a reused layout shows no leftover sample text. A null widget is
// accepted, which lets callers pass the result of find for parts a layout may lack.
void setWords(Text* widget, const std::string& words, Color color) {
    if (!widget) return;
    kit::setText(widget, words);
    widget->setTextColor(color);
    widget->setVisible(!words.empty());
}

// The text is filled in even for goods sold for gems, because its position and layer then place
// the gem pair that stands in for it.
void setItemPrice(Button* card, const productInfo& product) {
    Text* price = card->require<Text>("price");
    setWords(price, QuickSDKMgr::getInstance()->getProductPriceStr(product.productID), kit::kTitleColor);
    price->setFontSize(kPriceFontSize);
    if (!store_offer::costsGems(product)) return;
    // The gem and its number, centred as a pair on the point where the price stood.
    Node* gems = kit::pairedPrice(kit::resourceIcon(enumResourceType::Gem), store_offer::gemPrice(product),
                                  {40, 53, StringManager::sharedInstance()->getFontName(), kPriceFontSize});
    gems->setPosition(price->getPosition());
    // Added to the price's own parent, since the copied position is valid only in that parent's
    // coordinates.
    price->getParent()->addChild(gems, price->getLocalZOrder());
    price->setVisible(false);
}

// Without a picture name, or with one that is not among the loaded frames, the layout's own
// picture stays as it is, neither scaled nor tinted.
void setItemDisplay(Button* card, const productInfo& product) {
    auto* display = card->find<ImageView>("display");
    if (!display || product.displayIcon.empty()) return;
    if (!frames().find(product.displayIcon)) return kit::report("not found " + product.displayIcon);
    display->loadTexture(product.displayIcon);
    display->sizeToPicture();
    // Fits the picture to the width, but enlarges it by no more than 1.6: a width of 300 gives 0.5
    // and 100 gives 1.5, while 75 would need 2 and gets 1.6. Height is not limited.
    display->setScale(std::min(kDisplayWidth / display->getContentSize().width, kLargestDisplayScale));
    // Goods for real money stay grey until the SDK has delivered its product list; goods for gems
    // do not depend on it. This is a tint and does not disable the card.
    const bool canBuy = store_offer::costsGems(product) ||
                        (store_offer::costsMoney(product) && QuickSDKMgr::getInstance()->getIsReceivedProducts());
    display->setColor(canBuy ? colors::kWhite : colors::kGray);
}

// The layout must hold both ribbons. Both receive the text, but at most one is visible: the one
// whose colour matches, or neither when the text is empty.
void setBanner(Button* card, const store_offer::Banner& banner) {
    for (const bool green : {false, true}) {
        Node* ribbon = card->require(green ? "green_banner" : "red_banner");
        ribbon->setVisible(!banner.text.empty() && green == banner.isGreen);
        auto* words = ribbon->require<Text>("Text_banner");
        words->enableOutline(colors::kBlack, 1);
        words->setFontSize(kBannerFontSize);
        kit::setText(words, banner.text);
    }
}

void showTreasureDetail(ItemObject* treasure) {
    CastleUIManager* ui = CastleUIManager::sharedInstance();
    // One centred panel at a time: while one is open, a further tap does nothing.
    if (ui->findOnScene(tag::kCentredPanel)) return;
    ui->showItemGODetail(ItemGameObject::create(treasure), winSize().center(), item_button::kNone);
    // showItemGODetail returns nothing that is used here, so its box is looked up by tag, then
    // detached, because a node can have only one parent and the modal guard is about to take it.
    Node* box = ui->findOnScene(tag::kItemBox);
    if (!box) return;
    box->removeFromParent(false);
    ui->showCenterWithModalGuard(box, zorder::kTopmost, tag::kCentredPanel, true, tag::kStoreHelpGuard);
}

// One line of the help a paragraph, in the store's own words and guard.
void showStoreHelp(const std::string& text) {
    constexpr float kHelpWidth = 500;
    UnLockLevelBox* box = UnLockLevelBox::create(DynamicExpandBox::kDefaultFrame, "", {kHelpWidth, 0});
    // "a:b" gives two paragraphs, each followed by a gap, the last one included.
    for (const std::string& paragraph : text::split(text, ":")) {
        box->addContent(paragraph, kit::kTitleColor, kPriceFontSize, true, false, Align::Left);
        box->addSpace(kHelpWidth, DynamicExpandBox::kLineGap);
    }
    box->show();
    CastleUIManager::sharedInstance()->showCenterWithModalGuard(box, zorder::kTopmost, tag::kCentredPanel, true,
                                                                tag::kStoreHelpGuard);
}

void onHelpBtnClicked(const productInfo& product) {
    // The stock is asked at the moment of the tap, not when the card was built. If the treasure
    // has gone by then, the row's help text is shown instead.
    if (product.productType == product_kind::kEquipment && store_offer::treasureOnOffer()) {
        showTreasureDetail(store_offer::treasureOnOffer());
    } else {
        showStoreHelp(store_offer::help(product));
    }
}

void showServerDay(Button* card) {
    const std::string day = NetworkManager::getCurrentDateTime();
    // Anything shorter than eight characters is no full date, and cutting it up would go wrong;
    // the date line is then left untouched.
    if (day.size() < 8) return;
    // Month and day are counted from the end: "20310405" has its month at index 4 and becomes
    // "2031-04-05".
    const std::size_t month = day.size() - 4;
    setWords(card->find<Text>("date_title"),
             day.substr(0, month) + "-" + day.substr(month, 2) + "-" + day.substr(month + 2), kit::kTitleColor);
}

// In place of a price: how many of today's adverts have been watched, and the item that the last one brings.
void showAdvertProgress(Button* card) {
    PlayerManager* player = PlayerManager::sharedInstance();
    const int watched = player->getWatchedAd();
    // Past the daily number there is no progress to show, and the card keeps its ordinary price
    // line.
    if (watched > kAdvertsPerDay) return;
    Node* price = card->require("price");
    price->setVisible(false);
    // The hidden price still serves as the anchor from which the bar, count and icon are placed.
    const Vec2 at = price->getPosition();
    const auto place = [&](Node* node, Vec2 position, int zOrder, int tag) {
        node->setPosition(position);
        card->addChild(node, zOrder, tag);
    };

    CommonBar* bar = CommonBar::create("progress_blue.png", "progress_blue_bg.png", anchor::kLeft, {1, 0});
    bar->setScaleX(kAdvertBarScale);
    // Every advert is worth 12.5 points of the bar, so 4 watched pass 50. The factor is separate
    // from kAdvertsPerDay and has to be changed along with it.
    bar->updateValue(static_cast<float>(watched) * 0.125f * 100);
    place(bar, at - Vec2{20, 0}, kAdvertBarZOrder, kAdvertBarTag);
    place(kit::label(formatText("%d/%d", watched, kAdvertsPerDay), 20), at - Vec2{20, 0}, kAdvertZOrder,
          kAdvertCountTag);

    const ItemObject* reward = ItemObject::create(player->getWatchedAdReward(), 1);
    // An id that yields no item costs the card its name and icon only; the bar and count are
    // already in place.
    if (!reward) return;
    Label* name = kit::label(reward->getNameStr(), 30);
    name->setPosition(card->require("title_3")->getPosition());
    card->addChild(name, kAdvertZOrder);
    // Once the reward has been collected its name stays, but the icon is no longer added.
    if (player->getIsRewardWatchedAd()) return;
    Sprite* icon = kit::sprite(reward->getTextureFile());
    icon->setScale(kAdvertIconScale);
    // Content sizes ignore scaling, hence the icon's width is multiplied by its own scale. With a
    // bar 200 wide and an icon 100 wide, the icon stands 100 - 35 = 65 to the right of the price's
    // position.
    const float x = at.x + bar->getContentSize().width / 2 - kAdvertIconScale / 2 * icon->getContentSize().width;
    place(icon, {x, at.y}, kAdvertZOrder, kAdvertIconTag);
}

// The advert row's title hangs 5 points below its date line, shown or not, in whole points.
void hangTitleUnderDate(Button* card) {
    Node* title = card->find("title");
    const Node* date = card->find("date_title");
    if (!title || !date) return;
    // With a date at y 100.6, anchor 0.5 and height 25: 100 - 12.5 is cut to 87, less 5 is 82. A
    // title 30 high with anchor 0.5 is then set at 82 - 15 = 67.
    const float dateBottom =
        std::trunc(std::trunc(date->getPositionY()) - date->getAnchorPoint().y * kit::sizeOf(*date).height) - 5;
    title->setPositionY(std::trunc(dateBottom - (1 - title->getAnchorPoint().y) * kit::sizeOf(*title).height));
}

// A pressed button zooms only its own picture; what lies on it follows until the first move or the release.
void makeChildrenFollowPress(Button* card) {
    card->setZoomScale(kPressZoom);
    // `grown` lives in the handler, so each card remembers its own state between touches.
    card->onTouch([grown = false](Widget* sender, TouchPhase phase) mutable {
        const bool pressed = phase == TouchPhase::Began;
        // Acts only when the state changes. The first move or release after a press shrinks the
        // children once, and later events find nothing to undo, so growth and shrinking stay
        // paired.
        if (std::exchange(grown, pressed) == pressed) return;
        // The size grows by the zoom whichever way a child is mirrored.
        const float change = pressed ? kPressZoom : -kPressZoom;
        // A child at 0.72 goes to 0.77 and back; a mirrored one at -1 goes to -1.05 and back,
        // keeping its sign.
        const auto resized = [change](float scale) { return scale >= 0 ? scale + change : scale - change; };
        for (Node* child : sender->getChildren())
            child->setScale(resized(child->getScaleX()), resized(child->getScaleY()));
    });
}

}  // namespace

void fillStoreCard(Button* card, const productInfo& product) {
    if (!product.bg.empty()) card->loadTextureNormal(product.bg);
    // Keeps a tint on the card itself from spreading to the words and pictures on it.
    card->setCascadeColorEnabled(false);
    makeChildrenFollowPress(card);

    setWords(card->find<Text>("title"), store_offer::title(product), kit::kTitleColor);
    Text* subtitle = card->require<Text>("title_3");
    subtitle->enableOutline(colors::kBlack, 1);
    setWords(subtitle, store_offer::subtitle(product), kit::kGreen);
    setItemPrice(card, product);
    setItemDisplay(card, product);
    setBanner(card, store_offer::banner(product));
    if (store_offer::bringsHero(product)) {
        Sprite* hero = kit::sprite("package_dragongirl.png");
        hero->setAnchorPoint(anchor::kBottomLeft);
        hero->setPosition(kGiftHeroPlace);
        hero->setScale(kGiftHeroScale);
        card->addChild(hero, 10, kGiftHeroTag);
    }

    auto* info = card->require<Button>("btn_info");
    // Visibility depends on the help text alone, so a treasure row without one has no button, even
    // though its tap would show the item's details.
    info->setVisible(!store_offer::help(product).empty());
    // The row is captured by reference: it must outlive the card, so pass an entry of a lasting
    // table and never a temporary.
    info->onClick([&product] { onHelpBtnClicked(product); });

    if (product.productType != product_kind::kVideo) return;
    showServerDay(card);
    showAdvertProgress(card);
    // Comes last because both heights depend on the words set above.
    hangTitleUnderDate(card);
}
