#pragma once

#include <functional>

#include "platform/QuickSDK.h"
#include "ui/YesNoDialog.h"

namespace host {

// What a phone puts over the game before it charges: the product, its price, and the choice to pay or not. It is drawn
// by the game's own confirmation, in front of everything on the screen, so the game goes on under it. Every way out
// but the pay button is a refusal, as on a phone: the cancel button, a tap beside it, the back key, or the screen
// going away under it.
class PaymentSheet final : public YesNoDialog {
public:
    using Answer = std::function<void(bool paid)>;

    // The answer comes once, from the player. Null when there is no screen to show it on.
    static PaymentSheet* open(const OrderInfo& order, Answer answer);

    void onExit() override;

protected:
    void addEvents() override;
    void onDialogHided() override;

private:
    void answer(bool paid);

    Answer m_answer;
};

}  // namespace host
