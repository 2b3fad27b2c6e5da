#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "model/ItemTypes.h"

// Runs a container's two confirmations: buying a locked page, and what to do when there is no room.
class PageExpander : public engine::Object {
public:
    using Callback = std::function<void(engine::Object* sender)>;

    static PageExpander* create(EContainerType container);
    bool init(EContainerType container);

    // In gems; pages count from 1.
    static int getBagSpacePrice(EContainerType container, int page);

    // The tab's tag is its page number, and its name is "btn_page_" followed by that number.
    void showConfirmExpandPage(engine::Button* tab);
    void onBuyPageYes();
    void onBuyPageNo();
    void hideConfirmExpandPage();

    void showConfirmFull(const std::string& messageKey);
    // The callbacks get a null sender; the confirmation closes by itself.
    void setOnFullYesClick(Callback callback) { m_onFullYes = std::move(callback); }
    void setOnFullNoClick(Callback callback) { m_onFullNo = std::move(callback); }
    void onFullYes();
    void onFullNo();
    void hideConfirmFull();

private:
    void unlockPendingPage();

    EContainerType m_container = ContainerNone;
    engine::RefPtr<engine::Button> m_pendingTab;
    Callback m_onFullYes;
    Callback m_onFullNo;
};
