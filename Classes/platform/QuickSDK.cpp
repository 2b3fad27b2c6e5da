#include "platform/QuickSDK.h"

namespace {

class NoChannel final : public QuickSDK {
public:
    int getChannelType() const override { return 0; }
    void login() override {}
    void logout() override {}
    void pay(const OrderInfo&, const GameRoleInfo&) override {}
    void exit() override {}
    void updateRoleInfoWith(const GameRoleInfo&, bool) override {}
    bool isFunctionSupported(int) const override { return false; }
    bool callFunction(int) override { return false; }
};

QuickSDK* installed = nullptr;

}  // namespace

void QuickSDK::install(QuickSDK* channel) {
    installed = channel;
}

QuickSDK& QuickSDK::current() {
    static NoChannel none;
    return installed ? *installed : none;
}
