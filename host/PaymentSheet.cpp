#include "host/PaymentSheet.h"

#include "platform/QuickSDKMgr.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace host {
namespace {

// Over the game's own layers, its topmost included.
constexpr int kSheetZOrder = 1 << 20;

// The price as the store's card shows it, in the player's currency; the order carries only a number.
std::string shownPrice(const OrderInfo& order) {
    std::string price = QuickSDKMgr::getInstance()->getProductPriceStr(order.goodsID);
    return price.empty() ? formatText("%d", static_cast<int>(order.price)) : price;
}

}  // namespace

PaymentSheet* PaymentSheet::open(const OrderInfo& order, Answer answer) {
    Scene* screen = director().getRunningScene();
    auto* sheet = screen ? make<PaymentSheet>("YesNoDialog.csb") : nullptr;
    if (!sheet) return nullptr;

    sheet->setOkMode(false);
    sheet->setContent(formatText(kit::msgText("msg_paySheetAsk"), order.goodsName, shownPrice(order)),
                      kit::msgText("msg_paySheetTitle"));
    sheet->setYesButtonTitle(kit::msgText("msg_paySheetPay"));
    sheet->setNoButtonTitle(kit::msgText("msg_paySheetCancel"));
    sheet->setOnYesClick(nullptr, [sheet](Object*) {
        sheet->answer(true);
        sheet->hideDialog(true);
    });
    for (Button* button : {sheet->getYesButton(), sheet->getNoButton()}) button->setActsOnce(true);
    sheet->m_answer = std::move(answer);

    sheet->placeAtCentre();
    screen->addChild(sheet, kSheetZOrder);
    sheet->showDialog();
    CastleUIManager::showModalLayer(sheet, true);
    return sheet;
}

void PaymentSheet::addEvents() {
    YesNoDialog::addEvents();
    setKeyListener([this](Key key) {
        if (key == Key::Back) hideDialog(true);
        return true;  // nothing under the sheet hears a key while it is up
    });
}

void PaymentSheet::onDialogHided() {
    YesNoDialog::onDialogHided();
    answer(false);
}

void PaymentSheet::onExit() {
    answer(false);
    YesNoDialog::onExit();
}

void PaymentSheet::answer(bool paid) {
    if (const Answer answer = std::exchange(m_answer, nullptr)) answer(paid);
}

}  // namespace host
