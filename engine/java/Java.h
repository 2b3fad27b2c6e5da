#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// The result of a call to the Java side.
struct JavaResult {
    enum class Status { Returned, Missing, Threw };

    Status status = Status::Missing;
    std::variant<std::monostate, bool, int, std::string> value{};

    // The returned value, or `fallback` when there is none of that type.
    template <class T>
    T valueOr(T fallback) const {
        const T* returned = std::get_if<T>(&value);
        return returned ? *returned : fallback;
    }
};

// A static method, by its class's simple name and its JNI signature. All arguments are texts.
struct JavaCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<std::string> arguments{};
};

// What stands behind the door: a real virtual machine, or a host that answers the calls itself.
class JavaVm {
public:
    virtual ~JavaVm() = default;
    virtual JavaResult callStatic(const JavaCall& call) = 0;
};

namespace java {

inline constexpr char kUtilityClass[] = "EngineHelper";

void setVm(JavaVm* vm);  // not owned; without one every method is missing
JavaResult callStatic(const JavaCall& call);

// Offers a native method without arguments or result to the Java side.
void registerNative(const std::string& className, const std::string& method, std::function<void()> handler);
std::vector<std::pair<std::string, std::string>> nativeNames();  // class and method
bool callNative(const std::string& className, const std::string& method);

// What the Java side knows of the device; empty, 0 or false where it does not answer.
std::string getVersionNameJNI();
std::string getCountryNameJNI();
std::string getCountryCodeJNI();
std::string getDeviceTypeJNI();
std::string getSerialNumberJNI();
int getNavigationBarIHeightJNI();
int getNetworkStateJNI();
bool checkIsHasReadPhoneStateJNI();
void requestPermissionsJNI();

}  // namespace java
}  // namespace engine
