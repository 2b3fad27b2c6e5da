#include "platform/AndroidEventKey.h"

#include "app/Messages.h"
#include "engine/Engine.h"
#include "platform/QuickSDKMgr.h"
#include "platform/QuitConfirm.h"

using namespace engine;

namespace {

constexpr int kQuitConfirmTag = 257;
constexpr int kQuitConfirmZOrder = 10;
constexpr int kChannelsWithoutExitDialog[] = {SUB_CHANNEL_OFFICIAL, SUB_CHANNEL_WITH_DELETION, SUB_CHANNEL_COMMUNITY};

}  // namespace

AndroidEventKey* AndroidEventKey::create() {
    return make<AndroidEventKey>();
}

bool AndroidEventKey::init() {
    setKeyListener([this](Key key) { return onKeyReleased(key); });
    notifications().observe(this, msg::kTestAndroidBack, [this] { onKeyReleased(Key::Back); });
    return true;
}

bool AndroidEventKey::onKeyReleased(Key key) {
    if (key != Key::Back) return false;
    QuickSDKMgr* channel = QuickSDKMgr::getInstance();
    if (contains(kChannelsWithoutExitDialog, channel->getSubChannel())) {
        showQuitConfirm();
    } else {
        channel->onQuitClicked();
    }
    return true;
}

void AndroidEventKey::showQuitConfirm() {
    askToQuit(this, kQuitConfirmZOrder, kQuitConfirmTag);
}
