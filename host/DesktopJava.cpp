/*
 * Answers the game's static Java calls from a table keyed by "Class.method", filled at
 * construction and changed through setAnswer(). The call's arguments play no part, and a name
 * outside the table is reported as missing.
 */
#include "host/DesktopJava.h"

#include "app/BuildSettings.h"
#include "host/ChannelStandIn.h"

using namespace engine;

namespace host {
namespace {

constexpr char kStartChannel[] = "JavaToCppBridge.tryInitQuickSDK";

std::string utility(const char* method) {
    return std::string(java::kUtilityClass) + "." + method;
}

}  // namespace

// The channel is held by reference and must outlive this object.
DesktopJava::DesktopJava(ChannelStandIn& channel)
    : m_channel(channel),
      m_answers{
          {kStartChannel, {}},
          {"JavaToCppBridge.initQuickSuccesCB", {}},
          {"JavaToCppBridge.requestPermissionIfNecessary", false},
          {"JavaToCppBridge.hideBottomNav", {}},
          {"DeviceSystem.GetSafeArea", std::string()},
          {utility("getVersionName"), std::string(build_settings::kVersion)},
          {utility("getDeviceType"), std::string("desktop")},
          {utility("getNavigationBarIHeight"), 0},
          {utility("checkSelfPermission"), true},
      } {}

JavaResult DesktopJava::callStatic(const JavaCall& call) {
    const auto answer = m_answers.find(call.className + "." + call.method);
    if (answer == m_answers.end()) return {JavaResult::Status::Missing};
    // The start hangs on the name, not the value: setAnswer() for it changes what is returned, and
    // the channel still starts.
    if (answer->first == kStartChannel) m_channel.start();
    return {JavaResult::Status::Returned, answer->second};
}

}  // namespace host
