#pragma once

#include <jni.h>

#include "engine/java/Java.h"

namespace engine {

// The door's back end for a real virtual machine. It is a library of its own, so that a desktop build needs no Java.
class JniVm final : public JavaVm {
public:
    // The app's classes are all in `package`, written with slashes: "org/brannoch/".
    JniVm(JavaVM* vm, std::string package) : m_vm(vm), m_package(std::move(package)) {}

    JavaResult callStatic(const JavaCall& call) override;
    // Binds every native that the game has registered. False when the Java side lacks one of them.
    bool bindNatives();

private:
    JNIEnv* environment() const;

    JavaVM* m_vm;
    std::string m_package;
};

}  // namespace engine
