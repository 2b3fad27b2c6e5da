/*
 * Carries calls both ways between this code and Java. Outgoing ones pass through callStatic() to
 * the VM given to setVm(), and the askers supply a default when no answer comes. Incoming ones
 * reach handlers registered under a class and method name.
 */
#include "engine/java/Java.h"

#include <map>

namespace engine::java {
namespace {

// Null until setVm() is called; until then callStatic() returns an empty result.
JavaVm* g_vm = nullptr;

using Natives = std::map<std::pair<std::string, std::string>, std::function<void()>>;

// Built on first use, so handlers can be registered even during static initialisation.
Natives& natives() {
    static auto* instance = new Natives();
    return *instance;
}

std::string askText(const char* method) {
    // The signature means no arguments and a String result; likewise "()I" returns an int, "()Z" a
    // boolean and "()V" nothing.
    return callStatic({kUtilityClass, method, "()Ljava/lang/String;"}).valueOr(std::string());
}

int askNumber(const char* method) {
    return callStatic({kUtilityClass, method, "()I"}).valueOr(0);
}

}  // namespace

void setVm(JavaVm* vm) {
    g_vm = vm;
}

JavaResult callStatic(const JavaCall& call) {
    return g_vm ? g_vm->callStatic(call) : JavaResult{};
}

void registerNative(const std::string& className, const std::string& method, std::function<void()> handler) {
    // Registering the same pair again replaces the earlier handler.
    natives()[{className, method}] = std::move(handler);
}

std::vector<std::pair<std::string, std::string>> nativeNames() {
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& [name, handler] : natives()) names.push_back(name);
    return names;
}

bool callNative(const std::string& className, const std::string& method) {
    const auto found = natives().find({className, method});
    // False tells the caller that no handler has that name; otherwise it runs on the calling
    // thread.
    if (found == natives().end()) return false;
    found->second();
    return true;
}

std::string getVersionNameJNI() {
    return askText("getVersionName");
}
std::string getCountryNameJNI() {
    return askText("getCountryName");
}
std::string getCountryCodeJNI() {
    return askText("getCountryCode");
}
std::string getDeviceTypeJNI() {
    return askText("getDeviceType");
}
std::string getSerialNumberJNI() {
    return askText("getSerialNumber");
}
int getNavigationBarIHeightJNI() {
    return askNumber("getNavigationBarIHeight");
}
int getNetworkStateJNI() {
    return askNumber("getNetworkState");
}
bool checkIsHasReadPhoneStateJNI() {
    // No answer counts as permission not granted.
    return callStatic({kUtilityClass, "checkSelfPermission", "()Z"}).valueOr(false);
}
void requestPermissionsJNI() {
    callStatic({"AppActivity", "requestPermissions", "()V"});
}

}  // namespace engine::java
