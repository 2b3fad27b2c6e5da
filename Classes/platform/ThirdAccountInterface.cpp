/*
 * Shared part of the channel accounts: it keeps the last login, finds the store pages and passes
 * login results on to the delegate. Saving and loading use the same two keys, so a later run can
 * restore the id and token together.
 */
#include "platform/ThirdAccountInterface.h"

#include "app/BuildSettings.h"
#include "app/Messages.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"
#include "net/NetworkManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"

using namespace engine;

namespace {

constexpr char kLastAccountKey[] = "last_chaID";
constexpr char kLastTokenKey[] = "last_token";

// `channelLinks` holds "channel=link" entries, which replace the default link; an empty one means no page.
std::string storePageOf(int channel, std::string_view channelLinks, std::string link) {
    // The "=" makes the number match whole: for channel 24, "24=x" gives "x" while "240=x" is
    // passed over. If a channel is listed twice, the last entry wins.
    const std::string prefix = std::to_string(channel) + "=";
    for (const std::string& entry : text::splitNonEmpty(channelLinks, " ")) {
        if (entry.starts_with(prefix)) link = entry.substr(prefix.size());
    }
    return link;
}

}  // namespace

bool ThirdAccountInterface::isNeedLogin() const {
    // Both signs are required: Google cannot be reached and the device's country is China.
    return !NetworkManager::sharedInstance()->getIsCanPingGoogle() && java::getCountryCodeJNI() == "CN";
}

std::string ThirdAccountInterface::getThirdUID() const {
    // The stored id takes precedence over the one in memory.
    const std::string remembered = preferences::getString(preference::kQuickUid);
    return remembered.empty() ? m_chaUID : remembered;
}

void ThirdAccountInterface::saveLastLogin() const {
    KeyValueDAO::saveValue(kLastAccountKey, m_chaUID);
    KeyValueDAO::saveValue(kLastTokenKey, m_token);
}

void ThirdAccountInterface::loadLastLogin() {
    m_chaUID = KeyValueDAO::loadValue(kLastAccountKey);
    m_token = KeyValueDAO::loadValue(kLastTokenKey);
}

std::string ThirdAccountInterface::getStorePage() const {
    return storePageOf(m_subChannel, build_settings::kChannelStoreLinks, build_settings::kStoreLink);
}

void ThirdAccountInterface::gotoAppstore() const {
    if (const std::string link = getStorePage(); !link.empty()) openUrl(link);
}

// Opened even without a page: the host still reports a return, and the sequel's reward waits for that.
void ThirdAccountInterface::gotoSequelAppstore() const {
    openUrl(storePageOf(m_subChannel, build_settings::kChannelSequelLinks, build_settings::kSequelLink));
}

void ThirdAccountInterface::onLoginFailedCB() {
    // The delegate may be null when no screen is listening; the result is then dropped.
    if (m_delegate) m_delegate->onThirdLogin(false);
}

void ThirdAccountInterface::onGetUserInfoCB(float value) {
    if (m_delegate) m_delegate->onThirdGetInfo(true, value);
    // Posted even without a delegate, so other listeners still learn of the new id.
    notifications().post(msg::kRefreshUid);
}
