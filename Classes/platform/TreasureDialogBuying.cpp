/*
 * Takes a tapped product through its purchase, along one path for money and one for gems.
 * onProductClick() turns away what cannot be bought, asking refusalOf() for the reason, and passes
 * the rest to payWithMoney() or showConfirmBuy(). The money path hands over to the payment SDK and
 * hears the outcome later by notification, so the cards stay disabled meanwhile. The gem path
 * waits for a yes in a dialog and then finishes at once in onBuyYesClick().
 */
#include "config/Records.h"
#include "model/ItemGOManager.h"
#include "platform/QuickSDKMgr.h"
#include "platform/StoreOffer.h"
#include "platform/TreasureDialog.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/MsgInfoBox.h"
#include "ui/UiKit.h"
#include "ui/YesNoDialog.h"

using namespace engine;

namespace {

constexpr int kConfirmTag = 10001;
constexpr int kConfirmZOrder = 999;

// The key of the message that refuses the product; null when the purchase may go ahead.
const char* refusalOf(const productInfo& product) {
    const QuickSDKMgr* channel = QuickSDKMgr::getInstance();
    if (channel->getIsPayingIap()) return "msg_payingIap";
    const bool forMoney = store_offer::costsMoney(product);
    if (forMoney && channel->getIsRequestingIaps()) return "msg_requestingIaps";
    if (channel->getIsFetchingGoods()) return "msg_fetchingGoods";
    // A money product needs the channel's product list to have arrived, but no look at the
    // player's balance.
    if (forMoney) return channel->getIsReceivedProducts() ? nullptr : "msg_requestingIaps";
    const int price = store_offer::gemPrice(product);
    // A product without a proper gem price is refused, so it can never be had for nothing.
    if (price <= 0) return "tempinvalid";
    // A balance equal to the price is enough: 100 gems buy a product that costs 100, and 99 do
    // not.
    return PlayerManager::sharedInstance()->getResource(enumResourceType::Gem) < price ? "msg_gemNotEnough" : nullptr;
}

}  // namespace

void TreasureDialog::onProductClick(const productInfo& product) {
    if (product.productType == product_kind::kVideo) {
        kit::toast(kit::uiText("no_adv"), kToastHeight);
    } else if (!store_offer::costsMoney(product) && !store_offer::costsGems(product)) {
        kit::report("none callback");
    } else if (const char* refusal = refusalOf(product)) {
        kit::toastMsg(refusal, kToastHeight);
    } else if (store_offer::costsMoney(product)) {
        payWithMoney(product);
    } else {
        // Only gem products get here, since the second branch has stopped those sold for neither
        // currency.
        showConfirmBuy(product);
    }
}

// ---- For money ----

void TreasureDialog::payWithMoney(const productInfo& product) {
    if (product.productType == product_kind::kEquipment) {
        if (!store_offer::isListed(product)) return refreshList();  // the offer has changed since it was drawn
        // Room in the bag is checked before any money is taken, because the equipment needs a free
        // slot on delivery.
        if (ItemGOManager::getInstance()->getEmptyCount(ContainerBag) == 0)
            return kit::toastMsg("notEnoughSpace", 0.6f);
    }
    // Disabled before the SDK is called, so that a second tap cannot start another payment.
    setListItemEnabled(false);
    QuickSDKMgr::getInstance()->setProductType(product.productType, product.productID);
    QuickSDKMgr::getInstance()->anySdkPay(store_offer::configOf(product));
}

void TreasureDialog::onPayEventCancel() {
    QuickSDKMgr* channel = QuickSDKMgr::getInstance();
    channel->resetData();
    // The failure message is held back while goods are still being fetched.
    if (!channel->getIsFetchingGoods()) kit::toastMsg("msg_PayFail", kToastHeight);
    setListItemEnabled(true);
}

// ---- For gems ----

YesNoDialog* TreasureDialog::getConfirmBuy() const {
    return getChildByTag<YesNoDialog>(kConfirmTag);
}

void TreasureDialog::showConfirmBuy(const productInfo& product) {
    // One question at a time: if a confirm dialog is already attached, or none can be created,
    // nothing happens.
    YesNoDialog* confirm = getConfirmBuy() ? nullptr : YesNoDialog::create();
    if (!confirm) return;
    addChild(confirm, kConfirmZOrder, kConfirmTag);
    confirm->setOkMode(false);
    confirm->setContent(store_offer::question(product));
    confirm->setPrice(enumResourceType::Gem, true, store_offer::gemPrice(product));
    confirm->setOnYesClick(this, [this, &product](Object*) { onBuyYesClick(product); });
    confirm->showDialog(DialogAniCentre);
    CastleUIManager::showModalLayer(confirm, true);
}

void TreasureDialog::onBuyYesClick(const productInfo& product) {
    YesNoDialog* confirm = getConfirmBuy();
    // The dialog stays attached while it hides, so without this test a second tap on yes could buy
    // the product twice.
    if (!confirm || confirm->getIsDialogHiding()) return;
    confirm->hideDialog();
    // Told before the goods announce themselves; taken back if the purchase does not go through.
    CastleUIManager& ui = *CastleUIManager::sharedInstance();
    MsgInfoBox* told = MsgInfoBox::create("", kit::msgText("msg_buySuccess"));
    ui.queueToast(told, CastleUIManager::getPosAt(0.5f, kToastHeight));
    if (!store_offer::buyWithGems(product)) {
        ui.removeMsgBoxFromVector(told);
        told->removeFromParent();
        kit::toastMsg("tempinvalid", kToastHeight);
    }
    // A purchase can take the product off the offer; only then is the shelf rebuilt.
    if (!store_offer::isListed(product)) refreshList();
}
