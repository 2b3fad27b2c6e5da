/*
 * Runs the Java bridge against a real virtual machine that has the Java side's jar on its class
 * path. The suite starts the machine once, puts a JniVm over it for the java:: calls and binds the
 * natives; the tests then compare what crosses in either direction.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Messages.h"
#include "engine/Engine.h"
#include "engine/java/jni/JniVm.h"
#include "platform/JavaToCppBridge.h"

using namespace engine;
using testing::Contains;
using testing::ElementsAre;

namespace {

// A process can start one virtual machine only, so these tests share it.
class RealVm : public testing::Test {
protected:
    static void SetUpTestSuite() {
        char classPath[] = "-Djava.class.path=" JAVA_SIDE_JAR;
        // This option has the machine check how JNI is used, at some cost in speed. The options
        // are arrays because JavaVMOption wants text that is not const.
        char strict[] = "-Xcheck:jni";
        JavaVMOption options[] = {{classPath, nullptr}, {strict, nullptr}};
        JavaVMInitArgs arguments{JNI_VERSION_1_8, 2, options, JNI_FALSE};
        JavaVM* vm = nullptr;
        void* env = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&vm, &env, &arguments), JNI_OK);
        // Static, because setVm() gets only its address and the tests use it after this function
        // returns.
        static JniVm door(vm, "org/brannoch/");
        java::setVm(&door);
        JavaToCppBridge::sharedInstance();
        ASSERT_TRUE(door.bindNatives());
    }

    JavaToCppBridge& m_bridge = *JavaToCppBridge::sharedInstance();
};

TEST_F(RealVm, BringsBackEveryKindOfResult) {
    EXPECT_EQ(java::getVersionNameJNI(), "1.25");
    EXPECT_EQ(java::getCountryNameJNI(), "");
    EXPECT_EQ(java::getNavigationBarIHeightJNI(), 48);
    EXPECT_TRUE(java::checkIsHasReadPhoneStateJNI());
    EXPECT_NEAR(m_bridge.getSafeAreaJNI().minX(), 52.4, 0.1);
}

TEST_F(RealVm, CarriesFourByteCharactersBothWays) {
    m_bridge.joinQQGroupJNI("键🗝");
    // The 2 counts whole characters. The second one takes four bytes in UTF-8 and two units in a
    // Java string, so counting units would give 3.
    EXPECT_EQ(java::callStatic({"JavaToCppBridge", "describeGroupKey", "()Ljava/lang/String;"}).valueOr(std::string()),
              "2:键🗝");
}

TEST_F(RealVm, GivesDefaultsForWhatIsMissingOrThrows) {
    std::vector<std::string> log;
    setLogSink([&log](std::string_view line) { log.emplace_back(line); });
    m_bridge.showChuanShanJiaAD();
    java::requestPermissionsJNI();
    EXPECT_EQ(java::getNetworkStateJNI(), 0);
    EXPECT_TRUE(m_bridge.requestPermissionIfNecessary());
    // The sink refers to the local log and must be gone before it.
    setLogSink({});

    EXPECT_THAT(log, Contains("call systame api(requestPermissionIfNecessary) CException!"));
    EXPECT_EQ(java::getVersionNameJNI(), "1.25") << "an exception was left pending";
}

TEST_F(RealVm, HearsAllFourNatives) {
    std::vector<std::string> heard;
    for (const char* name : {msg::kOnCachedAd, msg::kOnStartShowAd, msg::kOnFinishShowAd, msg::kOnCancelShowAd}) {
        notifications().observe(this, name, [&heard, name] { heard.emplace_back(name); });
    }
    java::callStatic({"JavaToCppBridge", "watchAdvert", "()V"});
    java::callStatic({"JavaToCppBridge", "skipAdvert", "()V"});
    notifications().removeAll(this);

    // Each advert accounts for three notices: start, finish or cancel, then the next one cached.
    EXPECT_THAT(heard, ElementsAre(msg::kOnStartShowAd, msg::kOnFinishShowAd, msg::kOnCachedAd, msg::kOnStartShowAd,
                                   msg::kOnCancelShowAd, msg::kOnCachedAd));
    EXPECT_TRUE(m_bridge.getIsADCached());
}

}  // namespace
