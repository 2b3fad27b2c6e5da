/*
 * Carries calls both ways between the engine and a Java virtual machine. callStatic() looks a
 * method up, converts its text arguments and picks the JNI call by the signature's return type;
 * bindNatives() gives Java entry points that lead back to the registered handlers. Both first get
 * the calling thread's JNIEnv, then open a LocalFrame for the references they make, and take
 * pending exceptions off the thread to report them as a status or false.
 */
#include "engine/java/jni/JniVm.h"

#include <array>

#include <utf8cpp/utf8.h>

namespace engine {
namespace {

// A native gets no user data, so each needs a function of its own.
constexpr std::size_t kMostNatives = 8;

// The handler is found by its position at each call, so nativeNames() must keep the order it had
// when bindNatives() ran.
template <std::size_t kIndex>
void JNICALL enterNative(JNIEnv*, jclass) {
    const auto [className, method] = java::nativeNames()[kIndex];
    java::callNative(className, method);
}

template <std::size_t... kIndices>
constexpr auto makeEntries(std::index_sequence<kIndices...>) {
    return std::array{&enterNative<kIndices>...};
}

// Frees the local references that were made while it lived.
class LocalFrame {
public:
    // Sixteen is the room asked for, not a limit on the references.
    explicit LocalFrame(JNIEnv* env) : m_env(env) { m_env->PushLocalFrame(16); }
    // Null carries no reference out of the frame, so results must be copied into C++ values before
    // it ends.
    ~LocalFrame() { m_env->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* m_env;
};

bool takeException(JNIEnv* env) {
    const bool thrown = env->ExceptionCheck();
    env->ExceptionClear();
    return thrown;
}

// Texts cross as UTF-16: the UTF-8 of JNI is a dialect that garbles four-byte characters.
jstring toJava(JNIEnv* env, const std::string& text) {
    // Malformed UTF-8 is sent as an empty text, since utf8to16() throws on it.
    const std::u16string units = utf8::is_valid(text) ? utf8::utf8to16(text) : std::u16string();
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string fromJava(JNIEnv* env, jstring text) {
    std::u16string units(static_cast<std::size_t>(env->GetStringLength(text)) + 1, u'\0');
    env->GetStringRegion(text, 0, static_cast<jsize>(units.size() - 1), reinterpret_cast<jchar*>(units.data()));
    // The extra unit keeps a lone surrogate at the end from being read past.
    units.push_back(u'\0');
    std::string bytes;
    // Java strings may hold unpaired surrogates, on which the checked converter would throw. "Hi"
    // is H, i and two NULs here: four bytes, cut to two below.
    utf8::unchecked::utf16to8(units.begin(), units.end(), std::back_inserter(bytes));
    // The text ends at its first NUL, which is at the latest the padding's.
    bytes.resize(bytes.find('\0'));
    return bytes;
}

}  // namespace

// A JNIEnv belongs to one thread, so it is asked for each time and not kept. Null when the thread
// cannot be attached.
JNIEnv* JniVm::environment() const {
    void* env = nullptr;
    if (m_vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED) m_vm->AttachCurrentThread(&env, nullptr);
    return static_cast<JNIEnv*>(env);
}

JavaResult JniVm::callStatic(const JavaCall& call) {
    JNIEnv* env = environment();
    if (!env) return {};
    const LocalFrame frame(env);
    jclass owner = env->FindClass((m_package + call.className).c_str());
    jmethodID method = owner ? env->GetStaticMethodID(owner, call.method.c_str(), call.signature.c_str()) : nullptr;
    // takeException() stands first so that a failed lookup's exception is cleared even when there
    // is no method.
    if (takeException(env) || !method) return {};

    std::vector<jvalue> arguments;
    arguments.reserve(call.arguments.size());
    for (const std::string& argument : call.arguments) arguments.push_back({.l = toJava(env, argument)});

    JavaResult result{JavaResult::Status::Returned};
    if (call.signature.ends_with(")V")) {
        env->CallStaticVoidMethodA(owner, method, arguments.data());
    } else if (call.signature.ends_with(")Z")) {
        result.value = env->CallStaticBooleanMethodA(owner, method, arguments.data()) == JNI_TRUE;
    } else if (call.signature.ends_with(")I")) {
        result.value = static_cast<int>(env->CallStaticIntMethodA(owner, method, arguments.data()));
    } else if (!call.signature.ends_with(")Ljava/lang/String;")) {
        // Other return types are reported as Missing, without calling the method.
        return {};
    } else if (jobject text = env->CallStaticObjectMethodA(owner, method, arguments.data());
               !env->ExceptionCheck() && text) {
        result.value = fromJava(env, static_cast<jstring>(text));
    }
    // A null text counts as Returned but leaves no value, so valueOr() gives its fallback.
    return takeException(env) ? JavaResult{JavaResult::Status::Threw} : result;
}

bool JniVm::bindNatives() {
    static constexpr auto kEntries = makeEntries(std::make_index_sequence<kMostNatives>());
    JNIEnv* env = environment();
    auto names = java::nativeNames();
    if (!env || names.size() > kMostNatives) return false;

    const LocalFrame frame(env);
    for (std::size_t index = 0; index < names.size(); ++index) {
        auto& [className, method] = names[index];
        char signature[] = "()V";
        const JNINativeMethod native{method.data(), signature, reinterpret_cast<void*>(kEntries[index])};
        jclass owner = env->FindClass((m_package + className).c_str());
        const bool bound = owner && env->RegisterNatives(owner, &native, 1) == JNI_OK;
        // Stops at the first failure; natives bound before it stay bound.
        if (takeException(env) || !bound) return false;
    }
    return true;
}

}  // namespace engine
