#include <fmt/format.h>
#include <gtest/gtest.h>

#include "config/GameData.h"
#include "tasks/TutorialDialog.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/CastleUIManager.h"

using namespace engine;
using play::Driver;

namespace {

// The lowest of the words drawn in `node` and below it, in the window, buttons aside.
float lowestWords(const Node& node) {
    float lowest = winSize().height;
    if (!node.isVisible() || dynamic_cast<const Button*>(&node)) return lowest;
    if (const auto* words = dynamic_cast<const Label*>(&node); words && !words->getString().empty()) {
        lowest = words->getWorldTransform().apply(words->getInkBox()).minY();
    }
    for (const Node* part : node.getParts()) lowest = std::min(lowest, lowestWords(*part));
    for (const Node* child : node.getChildren()) lowest = std::min(lowest, lowestWords(*child));
    return lowest;
}

// The steward's longest advice, her second, comes after the first run down; in every language and at the narrowest
// and the widest window its last line stands clear above her button, however many lines the language takes.
TEST(Advice, TheStewardsWordsStandClearOfHerButtonInEveryLanguage) {
    constexpr int kStewardsSecond = 11;
    playInLanguagesAtSizes({"en", "de", "ru", "fr", "es", "pt", "idn", "kr", "jp", "cn"},
                           {Size{1024, 768}, Size{1792, 768}}, [&](Driver& driver, const char* language, Size window) {
                               play::enterCastle(driver, 30);
                               TutorialManager::getInstance()->showTutorial(kStewardsSecond, true);
                               driver.waitFor("TutorialDialog");
                               driver.wait(1);
                               // A tap while she speaks shows her words whole.
                               CastleUIManager::sharedInstance()->getTutorialDialog()->onModalTouched();
                               driver.wait(0.5f);
                               const TutorialDialog* dialog = CastleUIManager::sharedInstance()->getTutorialDialog();
                               ASSERT_NE(dialog, nullptr);
                               const auto* button = dialog->find<Node>("LC_Button_confirm");
                               ASSERT_NE(button, nullptr);
                               const float buttonTop = button->getWorldBox().maxY();
                               const float gap = lowestWords(*dialog) - buttonTop;
                               EXPECT_GE(gap, 6) << language << " at " << window.width << ": her words end " << gap
                                                 << " px above her button";
                           });
}

// However she is tapped while she speaks, on her words, hurriedly twice or on her button, the first tap shows her words
// whole and leaves them up to be read; a later tap closes them.
TEST(Advice, TheFirstTapWhileSheSpeaksShowsHerWordsWhole) {
    constexpr int kStewardsSecond = 11;
    playGame([](Driver& driver) {
        play::enterCastle(driver, 30);
        const auto speaking = [&] {
            TutorialManager::getInstance()->showTutorial(kStewardsSecond, true);
            driver.waitFor("TutorialDialog");
            TutorialDialog* dialog = CastleUIManager::sharedInstance()->getTutorialDialog();
            EXPECT_TRUE(dialog && dialog->isTyping());
            return dialog;
        };
        const auto quickTap = [&](Vec2 point) {
            driver.press(point);
            driver.step(2);
            driver.release();
            driver.step(4);
        };
        for (const char* way : {"words", "double", "button"}) {
            TutorialDialog* dialog = speaking();
            ASSERT_NE(dialog, nullptr);
            const Vec2 words = dialog->find<Node>("lc_description")->getWorldBox().center();
            const Vec2 button = dialog->find<Node>("LC_Button_confirm")->getWorldBox().center();
            const std::string_view how = way;
            quickTap(how == "button" ? button : words);
            if (how == "double") quickTap(words);
            driver.wait(0.5f);
            ASSERT_EQ(CastleUIManager::sharedInstance()->getTutorialDialog(), dialog) << way;
            EXPECT_FALSE(dialog->isTyping()) << way;
            driver.tap(button);
            driver.wait(1);
            EXPECT_EQ(CastleUIManager::sharedInstance()->getTutorialDialog(), nullptr) << way;
        }
    });
}

}  // namespace
