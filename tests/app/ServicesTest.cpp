/*
 * Checks the app's helpers through the effects they leave on the engine: messages heard, music
 * state, node positions, shader uniforms and visibility. PlayerManager, SoundPlayer and HueHelper
 * are reached as shared instances, so a test first sets the state that it relies on. The hue tests
 * file their sprites under different numbers, 1, 3 and 2, and so do not count each other's
 * entries.
 */
#include <gmock/gmock.h>

#include "app/AppDelegate.h"
#include "app/FilterSprite.h"
#include "app/HueHelper.h"
#include "app/MainScene.h"
#include "app/Messages.h"
#include "app/Shake.h"
#include "app/SoundPlayer.h"
#include "player/PlayerManager.h"
#include "tests/support/GameFixture.h"
#include "tests/support/Heard.h"

using namespace engine;
using namespace testing;

namespace {

using AppServices = GameFixture;

// Both rewards wait as flags in PlayerManager. The first return sends their messages and clears
// them, so the second sends only the resume message.
TEST_F(AppServices, ReturningToTheForegroundHandsOutEachRewardOnce) {
    Heard heard{msg::kCommentReward, msg::kUiSequelReresh, msg::kResumeApp};
    PlayerManager::sharedInstance()->setprepareCommentReward(true);
    PlayerManager::sharedInstance()->setPrepare_Sequel_Reward(true);
    AppDelegate app;
    app.willEnterForeground();
    app.willEnterForeground();
    EXPECT_THAT(heard.take(), ElementsAre(msg::kCommentReward, msg::kUiSequelReresh, msg::kResumeApp, msg::kResumeApp));
}

// Asking for music while it is off is remembered, and switching on starts what was asked for last,
// unless it was stopped in the meantime.
TEST_F(AppServices, MusicAskedForWhileOffWaitsAndNoSwitchingLosesTheVolume) {
    audio().setMusicVolume(0.8f);
    SoundPlayer* sound = SoundPlayer::getInstance();
    EXPECT_EQ(audio().getMusicVolume(), 0.8f) << "the engine's volume is left alone until a switch";
    sound->playCastleMusic();
    EXPECT_FALSE(audio().isMusicPlaying());
    sound->setMusicOn(true);
    EXPECT_EQ(audio().getMusicPath(), "sound/bgm/bgm_home.mp3");

    sound->setMusicOn(false);
    // Switching off twice matters: the second time the volume is already 0, and if that were kept
    // as the volume to return to, the music would come back silent.
    sound->setMusicOn(false);
    EXPECT_EQ(audio().getMusicVolume(), 0);
    // Asked for and then stopped while off, so the switch below brings the volume back to 0.5 but
    // has nothing to start.
    sound->playMapMusic();
    sound->stopBgMusic();
    sound->setMusicOn(true);
    EXPECT_EQ(audio().getMusicVolume(), 0.5f);
    EXPECT_FALSE(audio().isMusicPlaying());
}

TEST_F(AppServices, AShakeAlternatesDiesDownAndPutsTheNodeBack) {
    Node* node = screen();
    node->setPosition(100, 50);
    node->runAction(Shake::create(0.3f, 10));
    step();
    EXPECT_EQ(node->getPosition(), Vec2(110, 60));
    step();
    // The second offset has turned negative and shrunk with the time left. A step of a sixtieth of
    // a second is 1/18 of 0.3 seconds, so 10 × 17/18 = 9.44 remains, and 100 - 9.44 = 90.56.
    EXPECT_NEAR(node->getPositionX(), 90.56f, 0.01f);
    // Stopped long before its 0.3 seconds are over, the shake must still undo its offset, or the
    // node would stay displaced.
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
}

TEST_F(AppServices, AThirdOfATurnMakesRedGreenAndOutlastsItsOwner) {
    Sprite* sprite = Sprite::create("gem_icon.png");
    HueHelper* hues = HueHelper::getInstance();
    hues->setHue(1, sprite, 1, false);
    // With false as the last argument the sprite gets no program state, so it is still drawn
    // plainly.
    EXPECT_FALSE(sprite->getProgramState());
    hues->setHue(1, sprite, 1);
    // 2.0943951 is a third of a turn in radians. Setting a hue again for the same sprite replaces
    // the old one, so the list holds one entry and not several.
    hues->setHue(1, sprite, 2.0943951f);
    EXPECT_THAT(hues->findHueVector(1), SizeIs(1));
    hues->releaseHues(1);
    // The entry is gone, yet the sprite keeps its uniforms. Read by columns, the matrix sends red
    // to green, green to blue and blue to red.
    EXPECT_THAT(std::get<Mat3>(sprite->getProgramState()->getUniforms().at("u_hue")),
                Pointwise(FloatNear(1e-5f), Mat3{0, 1, 0, 0, 0, 1, 1, 0, 0}));
}

// A piece that a hero wears lives long, and every screen that shows it makes a picture of it.
TEST_F(AppServices, AHueGoesOnceNothingElseHoldsItsSprite) {
    HueHelper* hues = HueHelper::getInstance();
    const RefPtr<Sprite> shown = Sprite::create("gem_icon.png");
    hues->setHue(3, shown, 1);
    for (int screen = 0; screen < 50; ++screen) {
        hues->setHue(3, Sprite::create("gem_icon.png"), 1);
        // The pool's hold on the passing sprite ends here, which leaves the helper's entry as the
        // last thing that knows it.
        Object::drainAutoreleasePool();
    }
    // Called once more after the last drain, so the count below is taken when the fifty passing
    // sprites have no other holder. Only the entry for shown, held by its RefPtr, may be left.
    hues->setHue(3, shown, 2);
    EXPECT_THAT(hues->findHueVector(3), SizeIs(1));
    hues->releaseHues(3);
}

TEST_F(AppServices, AHueStaysWithinOneTurnAndFollowsTheSpritesOpacity) {
    const std::pair<float, float> clamps[] = {
        {7, 6.2831855f}, {-1, 0}, {0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {3, 3}};
    // The pair is copied, because checkHueValue changes its argument in place. NaN needs a case of
    // its own: it compares false with both limits, so a plain clamp would let it through.
    for (auto [hue, kept] : clamps) {
        HueHelper::checkHueValue(hue);
        EXPECT_EQ(hue, kept);
    }

    Sprite* sprite = Sprite::create("gem_icon.png");
    sprite->setOpacity(128);
    // NaN counts as a hue of 0, which leaves the colours as they are, so what remains of the
    // matrix is the opacity, 128 / 255 or about 0.502, along its diagonal.
    HueHelper::getInstance()->setHue(2, sprite, std::numeric_limits<float>::quiet_NaN());
    const float alpha = 128.0f / 255;
    const auto& uniforms = sprite->getProgramState()->getUniforms();
    EXPECT_THAT(std::get<Mat3>(uniforms.at("u_hue")),
                Pointwise(FloatEq(), Mat3{alpha, 0, 0, 0, alpha, 0, 0, 0, alpha}));
    EXPECT_FLOAT_EQ(std::get<float>(uniforms.at("u_alpha")), alpha);
}

TEST_F(AppServices, AFilterSpriteIsPlainUntilItsFilterIsSwitchedOn) {
    FilterSprite* sprite = FilterSprite::createWithSpriteFrameName("gem_icon.png");
    // An empty matrix on a plain sprite must not switch the filter on.
    sprite->setFilterMat({});
    EXPECT_FALSE(sprite->getProgramState());
    sprite->setGrayColorMat();
    // Element 4 starts the second column: the share of green in the grey that goes to red.
    EXPECT_EQ(std::get<Mat4>(sprite->getProgramState()->getUniforms().at("fiterMat"))[4], 0.59f);
    sprite->setNoneColorMat();
    EXPECT_FALSE(sprite->getProgramState());
}

TEST_F(AppServices, ThePrototypeScreenTogglesItsSettings) {
    director().replaceScene(MainScene::createScene());
    step();
    const Node* button = scene()->require("btn_setting");
    // The first tap shows the settings and the second hides them again.
    for (const bool shown : {true, false}) {
        tap(button->getWorldBox().center());
        EXPECT_EQ(scene()->getChildren().front()->getChildByTag(100)->isVisible(), shown);
    }
}

}  // namespace
