#include "platform/JavaToCppBridge.h"

#include "app/Messages.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr char kBridgeClass[] = "JavaToCppBridge";
constexpr char kAdvertClass[] = "SdkHelper";

// A cut-out that claims more than this share of the width is a misreport, and gets the usual share instead.
constexpr double kLargestInset = 0.2;
constexpr float kUsualInset = 0.05f;

JavaResult call(const JavaCall& method) {
    JavaResult result = java::callStatic(method);
    if (result.status == JavaResult::Status::Threw)
        logLine(formatText("call systame api(%s) CException!", method.method));
    return result;
}

void callVoid(const char* className, const char* method) {
    call({className, method, "()V"});
}

}  // namespace

JavaToCppBridge* JavaToCppBridge::sharedInstance() {
    static auto* const instance = new JavaToCppBridge();
    return instance;
}

JavaToCppBridge::JavaToCppBridge() {
    constexpr std::pair<const char*, void (JavaToCppBridge::*)()> kNatives[] = {
        {"chuanShanJiaCached", &JavaToCppBridge::chuanShanJiaCached},
        {"chuanShanJiaStart", &JavaToCppBridge::chuanShanJiaStart},
        {"chuanShanJiaFinished", &JavaToCppBridge::chuanShanJiaFinished},
        {"chuanShanJiaCancel", &JavaToCppBridge::chuanShanJiaCancel},
    };
    for (const auto& native : kNatives) {
        java::registerNative(kBridgeClass, native.first, [this, native] {
            logLine(native.first);
            (this->*native.second)();
        });
    }
}

void JavaToCppBridge::tryInitQuickSDK() {
    callVoid(kBridgeClass, "tryInitQuickSDK");
}

void JavaToCppBridge::initQuickSuccesCB() {
    callVoid(kBridgeClass, "initQuickSuccesCB");
}

bool JavaToCppBridge::requestPermissionIfNecessary() {
    return call({kBridgeClass, "requestPermissionIfNecessary", "()Z"}).valueOr(true);
}

void JavaToCppBridge::hideBottomJNI() {
    callVoid(kBridgeClass, "hideBottomNav");
}

void JavaToCppBridge::joinQQGroupJNI(const std::string& groupKey) {
    logLine("JavaToCppBridge::joinQQGroupJNI() " + groupKey);
    if (call({kBridgeClass, "joinQQGroup", "(Ljava/lang/String;)V", {groupKey}}).status != JavaResult::Status::Missing)
        logLine("JavaToCppBridge::CallStaticVoidMethod");
}

void JavaToCppBridge::perfTraceStartJNI() {
    callVoid(kBridgeClass, "perfTraceStart");
}

void JavaToCppBridge::perfTraceStopJNI() {
    callVoid(kBridgeClass, "perfTraceStop");
}

Rect JavaToCppBridge::getSafeAreaJNI() {
    const Size visible = winSize();
    // "cut-out:screen", both in pixels.
    auto ratio = text::split(call({"DeviceSystem", "GetSafeArea", "()Ljava/lang/String;"}).valueOr(std::string()), ":");
    ratio.resize(2);
    const float screen = text::toFloat(ratio[1]);
    if (screen <= 0) return {{}, visible};

    const float scale = director().getViewScale() > 0 ? director().getViewScale() : 1;
    float inset = text::toFloat(ratio[0]) / screen * visible.width / scale;
    if (static_cast<double>(inset) > static_cast<double>(visible.width) * kLargestInset)
        inset = visible.width * kUsualInset;
    return {inset, 0, visible.width - inset, visible.height};
}

// ---- Video adverts ----

void JavaToCppBridge::loadChuanShanJiaAD() {
    callVoid(kAdvertClass, "ChuanShanJiaLoadAD");
}

void JavaToCppBridge::showChuanShanJiaAD() {
    callVoid(kAdvertClass, "ChuanShanJiaShowAD");
}

void JavaToCppBridge::chuanShanJiaCached() {
    m_isADCached = true;
    notifications().post(msg::kOnCachedAd);
}

void JavaToCppBridge::chuanShanJiaStart() {
    notifications().post(msg::kOnStartShowAd);
}

void JavaToCppBridge::chuanShanJiaFinished() {
    endAdvert(msg::kOnFinishShowAd);
}

void JavaToCppBridge::chuanShanJiaCancel() {
    endAdvert(msg::kOnCancelShowAd);
}

void JavaToCppBridge::endAdvert(const char* notification) {
    notifications().post(notification);
    m_isADCached = false;
    loadChuanShanJiaAD();
}
