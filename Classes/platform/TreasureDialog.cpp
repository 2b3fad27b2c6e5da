/*
 * Runs the store screen: a horizontal shelf of product cards, the player's balances, a discount
 * caption and an occasional panel about first purchases. initDialog() finds the widgets and fills
 * them, addEvents() then ties later refreshes to notifications, and onDialogShowed() does what
 * waits until the dialog is up. A tap on a card goes to onProductClick(), which begins the
 * purchase, and the payment messages observed here switch the cards back on. From constructor to
 * destructor, QuickSDKMgr is told that the store is open.
 */
#include "platform/TreasureDialog.h"

#include "app/Messages.h"
#include "battle/view/ActionCreator.h"
#include "castle/town/HubWidgets.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "net/NetworkManager.h"
#include "platform/JavaToCppBridge.h"
#include "platform/QuickSDKMgr.h"
#include "platform/StoreCard.h"
#include "platform/StoreOffer.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kPingTimer[] = "ping";
constexpr float kPingInterval = 2;
constexpr float kPingSeconds = 150;
constexpr char kOfferCountdownKey[] = "first_consume_reward_cd";
constexpr int kOpeningsBetweenOffers = 5;
// From each end of the shelf to its list of cards, in the shelf's points.
constexpr float kShelfMargin = 72;

// The label's own text is the pattern that the price is put into, so a label should be quoted once
// only. An unknown product leaves the text as it was designed.
void quotePrice(Text* line, const char* productId) {
    if (!line || !GameData::getInfoByProductId(productId)) return;
    line->setString(formatText(line->getString(), QuickSDKMgr::getInstance()->getProductPriceStr(productId)));
}

}  // namespace

TreasureDialog* TreasureDialog::create() {
    return make<TreasureDialog>("Treasure.csb");
}

TreasureDialog* TreasureDialog::createTreasure() {
    TreasureDialog* store = create();
    // This push is matched by the pop in onDialogHided().
    if (store) CastleUIManager::sharedInstance()->pushUIStatus(UIStatusStore);
    return store;
}

TreasureDialog::TreasureDialog() {
    QuickSDKMgr::getInstance()->setIsTreasureOpen(true);
}

TreasureDialog::~TreasureDialog() {
    NetworkManager::sharedInstance()->stopVanishLoop();
    QuickSDKMgr::getInstance()->setIsTreasureOpen(false);
}

void TreasureDialog::initDialog() {
    setUIPos(winSize().center(), anchor::kCenter, 1);

    m_listView = require<ListView>("listview");
    m_listView->setDirection(ScrollDirection::Horizontal);
    m_listView->setBounceEnabled(true);
    // The model has to be set before refreshList() asks for default items. It is only a pattern
    // and stays hidden itself, so addRow() shows every card explicitly.
    m_listView->setItemModel(require<Widget>("item_model"));
    setShown("item_model", false);
    fitToWindow();

    m_firstConsumePanel = require<Widget>("first_consume_panel");
    m_firstConsumePanel->setVisible(false);
    m_firstConsumePanel->setTouchEnabled(true);
    quotePrice(m_firstConsumePanel->find<Text>("LC_txt_speed"), product_id::kDiamond06);
    quotePrice(m_firstConsumePanel->find<Text>("LC_txt_auto"), product_id::kDiamond30);

    refreshList();
    updateResource();
    showDiscount();
    requestPingLoop();
}

// The cards shrink in a narrow window, and their shelf runs from edge to edge in any.
void TreasureDialog::fitToWindow() {
    const float scale = CastleUIManager::sharedInstance()->getScaleFactor();
    Node* shelf = require("Panel_scale");
    // The shelf is drawn scaled, so its width is divided by the scale first: a window 1000 wide at
    // scale 0.8 gives 1250 points, which cover 1000 again on screen.
    const Size size{winSize().width / scale, shelf->getContentSize().height};
    shelf->setScale(scale);
    shelf->setContentSize(size);
    // Either end keeps room for the arrow that says the shelf goes on, beside its cards rather than over them.
    m_listView->setPositionX(kShelfMargin);
    // A margin is taken off both ends: a shelf of 1250 points leaves the list 1250 - 2 * 72 =
    // 1106.
    m_listView->setContentSize({size.width - 2 * kShelfMargin, size.height});
    hub::coverWindow(require("bg"));
}

void TreasureDialog::addEvents() {
    BaseDialog::addEvents();
    kit::onClick(m_firstConsumePanel->find<Button>("btnClose"), [this] { m_firstConsumePanel->setVisible(false); });
    notifications().observe(this, msg::kResourceChanged, [this] { updateResource(); });
    notifications().observe(this, msg::kTreasureUiChanged, [this] { refreshList(); });
    // payWithMoney() disables all the cards; this message and the two after it are what enables
    // them again when a payment succeeds, fails or is cancelled.
    notifications().observe(this, msg::kCheckVanishSuccess, [this] { setListItemEnabled(true); });
    notifications().observe(this, msg::kPayFailed, [this] { setListItemEnabled(true); });
    notifications().observe(this, msg::kPayEventCancel, [this] { onPayEventCancel(); });
}

void TreasureDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    calsButtonPosition();
    offerFirstPurchase();
}

void TreasureDialog::onCloseClicked(Object* sender) {
    // The store stays open while a payment is running, and the player is told why.
    if (QuickSDKMgr::getInstance()->getIsPayingIap()) return kit::toastMsg("msg_payingIap", kToastHeight);
    BaseDialog::onCloseClicked(sender);
}

void TreasureDialog::onDialogHided() {
    CastleUIManager::sharedInstance()->onFocusDialogClosed(tag::kStoreButton);
    CastleUIManager::sharedInstance()->popUIStatus();
    JavaToCppBridge::sharedInstance()->hideBottomJNI();
}

// ---- What it shows ----

void TreasureDialog::refreshList() {
    m_listView->removeAllItems();
    // Ids run from 0 to the count less one; an id without a product is passed over, as is a
    // product that is not on offer now.
    for (int id = 0; id < GameData::getProductCount(); ++id) {
        const productInfo* product = GameData::getProductInfoFromMap(id);
        if (product && store_offer::isListed(*product)) addRow(*product);
    }
}

void TreasureDialog::addRow(const productInfo& product) {
    auto* card = dynamic_cast<Button*>(m_listView->pushBackDefaultItem());
    if (!card) return;
    card->setVisible(true);
    card->setName(product.productType + "_" + product.productID);
    card->setTag(product.id);
    // The handler keeps a reference, not a copy, so the record must outlive the card. The records
    // come from GameData's map, not from a local of refreshList().
    card->onClick([this, &product] { onProductClick(product); });
    fillStoreCard(card, product);
}

void TreasureDialog::setListItemEnabled(bool enabled) {
    for (Widget* card : m_listView->getItems()) card->setTouchEnabled(enabled);
}

void TreasureDialog::updateResource() {
    const PlayerManager* player = PlayerManager::sharedInstance();
    setText("text_gem", kit::grouped(player->getResource(enumResourceType::Gem)));
    setText("text_water", kit::grouped(player->getResource(enumResourceType::Water)));
    setText("text_gold", kit::grouped(player->getGold()));
}

void TreasureDialog::showDiscount() {
    const PlayerManager* player = PlayerManager::sharedInstance();
    const float rate = player->getdiscountRate();
    setShown("LC_discount", rate > 0);
    // Exactly one of the two captions shows, which is why the discount can take the title's
    // position below.
    setShown("LC_top_title", !(rate > 0));
    if (!(rate > 0)) return;
    auto* discount = require<Text>("LC_discount");
    discount->setTextColor(colors::kGreen);
    discount->setPosition(require("LC_top_title")->getPosition());
    const std::string caption =
        ConfigManager::sharedInstance()->getTesselUIInfo("tesselUIText", "Treasure", "LC_discount");
    // The rate is a fraction, and decimals of the percentage are cut off: 0.25 gives 25 and 0.125
    // gives 12. The cap keeps the product within what an int can hold.
    const int percent = static_cast<int>(std::min(rate, 100.0f) * 100);
    setText("LC_discount", player->getdiscountTimeStr() + " " + formatText(caption, percent));
}

// Now and then, tells what a first purchase unlocks.
void TreasureDialog::offerFirstPurchase() {
    const PlayerManager* player = PlayerManager::sharedInstance();
    if (player->isUnlock2XSpeed() && player->isUnlockAutoFight()) return;
    const int countdown = KeyValueDAO::loadIntValue(kOfferCountdownKey);
    // The counter is stored at every opening that gets this far. A stored 0 shows the panel and
    // stores 5; the next five openings count down through 4, 3, 2, 1 and 0 without showing it, and
    // the sixth shows it again.
    KeyValueDAO::saveIntValue(kOfferCountdownKey, countdown > 0 ? countdown - 1 : kOpeningsBetweenOffers);
    if (countdown > 0) return;
    const float scale = CastleUIManager::sharedInstance()->getScaleFactor();
    m_firstConsumePanel->setVisible(true);
    // The window's centre is converted because the panel is placed in the dialog's own
    // coordinates, which may be moved or scaled against the window's.
    m_firstConsumePanel->setPosition(getRoot()->convertToNodeSpace(winSize().center()));
    ActionCreator::runScaleIn(m_firstConsumePanel, 0.2f * scale, scale, 0.2f);
}

// Keeps the connection warm for the check that follows a payment.
void TreasureDialog::requestPingLoop() {
    NetworkManager::sharedInstance()->requestPing();
    // The first ping goes out at once and the timer repeats it every 2 seconds; the one-off timer
    // below ends the series after 150 seconds, about 75 pings later, even if the store is still
    // open.
    schedule(kPingTimer, kPingInterval, [](float) { NetworkManager::sharedInstance()->requestPing(); });
    scheduleOnce("stopPinging", kPingSeconds, [this] { unschedule(kPingTimer); });
}
