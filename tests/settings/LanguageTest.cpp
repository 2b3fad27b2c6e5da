/*
 * Drives the running game through its screens to check how a change of language shows up in texts,
 * hero names, saves and the picker. The text sheets are read straight from disk and compared with
 * the English ones, which gives a set of strings that must not appear on screen after a switch.
 * One test follows a single closed walk over the language pairs, so the game is started once and
 * each switch begins where the last one ended. The others start games with a chosen language in
 * their options, and two games share a folder where a save must carry over. The on-screen steps
 * depend on order: a helper that starts on the title needs the dialogs of the step before closed.
 */
#include <gmock/gmock.h>

#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "host/Options.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "settings/SwitchLanguageDialog.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "tasks/TutorialManager.h"
#include "tests/play/Journeys.h"
#include "tests/play/Pupil.h"
#include "tests/play/Screen.h"
#include "tests/play/SettingsErrands.h"
#include "tests/support/PlayFixture.h"

using namespace engine;
using namespace play;

namespace {

// These codes serve as sheet file suffixes, as parts of button names and as values of the language
// option, so a code must be spelt the same in all three. The walk grows with the square of the
// list: 11 codes make 110 switches, 12 would make 132.
const std::vector<std::string> kLanguages = {"cn", "zh", "en", "ru", "de", "es", "kr", "pt", "fr", "jp", "idn"};
constexpr const char* kSheets[] = {"quest",    "item",     "tutorial", "skill",      "charactor", "device",
                                   "loading",  "question", "task",     "product",    "actor",     "dungeon",
                                   "weaponry", "unlock",   "bless",    "textconfig", "extend",    "artfont"};

// Reads a sheet laid out as a two-byte count followed by that many texts, each led by its own
// two-byte length. A file that can't be read counts as empty and gives no texts.
std::vector<std::string> readTexts(const std::string& path) {
    const std::string file = files::read(path).value_or("");
    std::vector<std::string> texts;
    // Low byte first: the bytes 2C 01 give 44 + 256 = 300. The casts matter because a plain char
    // may be signed, and a byte above 7F would then widen to a huge number.
    const auto number = [&file](std::size_t at) {
        return std::size_t{static_cast<unsigned char>(file[at])} | std::size_t{static_cast<unsigned char>(file[at + 1])}
                                                                       << 8;
    };
    // The first text's length sits at 2, just past the count. With a length of 5 the text fills 4
    // to 8, and the next length is read at 9.
    for (std::size_t at = 2, count = 0; file.size() >= 2 && count < number(0); ++count) {
        const std::size_t length = number(at);
        texts.push_back(text::replaceAll(file.substr(at + 2, length), "$", "\n"));
        at += 2 + length;
    }
    return texts;
}

// The English texts that a language says otherwise, as the screens show them.
std::set<std::string> englishReplacedIn(const std::string& language) {
    std::set<std::string> replaced;
    for (const char* sheet : kSheets) {
        const std::vector<std::string> english = readTexts(std::string("text/") + sheet + ".en");
        const std::vector<std::string> own = readTexts(std::string("text/") + sheet + "." + language);
        // Texts are paired by position, so the sheets of two languages must keep the same order.
        // Going only to the shorter end lets a sheet that is absent in one language add nothing.
        for (std::size_t i = 0; i < std::min(english.size(), own.size()); ++i) {
            // Texts of a single byte or none are left out. For "en" both lists come from the same
            // file, so the set stays empty.
            if (english[i] != own[i] && english[i].size() > 1) replaced.insert(english[i]);
        }
    }
    return replaced;
}

// Compares whole strings only: an English text inside a longer label does not count as a match.
void expectNoEnglish(const std::string& language, const std::string& where) {
    const std::set<std::string> english = englishReplacedIn(language);
    for (const Node* node : screen::visibleNodes()) {
        const std::string shown = screen::textOf(*node);
        EXPECT_FALSE(english.contains(shown)) << "English left " << where << " in " << language << ": " << shown;
    }
}

// A walk through every ordered pair of languages, each once.
std::vector<std::string> everySwitch(const std::string& start) {
    // Holds the switches not yet made from each language. Each language has as many ways in as
    // out, which is what allows one closed walk to use each pair exactly once.
    std::map<std::string, std::vector<std::string>> left;
    for (const std::string& from : kLanguages) {
        for (const std::string& to : kLanguages) {
            if (from != to) left[from].push_back(to);
        }
    }
    std::vector<std::string> stack{start}, walk;
    while (!stack.empty()) {
        // The reference points into the map, so growing the stack does not disturb it. The name
        // has to be copied onto the stack before it is removed from the list.
        std::vector<std::string>& next = left[stack.back()];
        if (next.empty()) {
            // A language with no switches left is final in the walk, so stops are recorded from
            // the end backwards and reversed on return. With only a, b and c, starting at a, the
            // result is a c b c a b a: six switches, seven stops.
            walk.push_back(stack.back());
            stack.pop_back();
        } else {
            stack.push_back(next.back());
            next.pop_back();
        }
    }
    return {walk.rbegin(), walk.rend()};
}

// Must be called with the title showing and no dialog over it, and returns in the same state, so
// calls can follow one another.
void switchLanguage(Driver& driver, const std::string& language) {
    driver.tap("settingsButton");
    driver.waitFor("GameSettingsDialog");
    driver.tap("LC_btn_switchLanguage");
    driver.tap("btn_familiar_" + language);
    driver.tap("YesNoDialog/LC_yes_btn");
    driver.waitUntil([] { return !Driver::sees("SwitchLanguageDialog") && Driver::sees("MenuScene/settingsButton"); },
                     "the title");
    driver.wait(1);
}

TEST(Languages, EachSwitchesToEveryOtherAndTheTitleAndSettingsShowNoEnglishThatItReplaces) {
    playGame([](Driver& driver) {
        driver.waitFor("MenuScene");
        const std::vector<std::string> walk = everySwitch("en");
        // 11 * 10 switches plus the starting stop make 111. The loop below begins at 1 because the
        // first entry is the start, not a switch.
        ASSERT_EQ(walk.size(), kLanguages.size() * (kLanguages.size() - 1) + 1);
        for (std::size_t step = 1; step < walk.size(); ++step) {
            const std::string& language = walk[step];
            switchLanguage(driver, language);
            // The language in force and the stored choice are checked separately, since either
            // could change without the other.
            EXPECT_EQ(StringManager::sharedInstance()->getCurLanguageStr(), language);
            EXPECT_EQ(KeyValueDAO::loadValue(key::kSelectedLanguage), language);
            expectNoEnglish(language, "on the title");
            driver.tap("settingsButton");
            driver.waitFor("GameSettingsDialog");
            EXPECT_EQ(driver.textOf("LC_Text_familiar_language"), SwitchLanguageDialog::languageName(language));
            expectNoEnglish(language, "in the settings");
            driver.tap("GameSettingsDialog/btnClose");
            // The next round taps the title's settings button, so the dialog has to be gone first.
            driver.waitGone("GameSettingsDialog");
        }
    });
}

// Goes byte by byte, which works for UTF-8 because the bytes of a multi-byte character lie outside
// the ASCII letters. Digits and spaces pass, and so would an accented letter, so it suits
// languages in another script, such as Korean and Russian. An empty name fails.
bool hasNoLatinLetter(const std::string& name) {
    return !name.empty() &&
           std::ranges::none_of(name, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

void expectLessonHeroesNamedIn(const std::string& language, const std::string& where) {
    for (const HeroData* hero : TutorialManager::getInstance()->getLessonHeroes())
        EXPECT_TRUE(hasNoLatinLetter(hero->getName()))
            << language << " after a switch " << where << ": " << hero->getName();
}

// A new player who starts in the device's English and picks Korean on the title meets the lesson heroes under
// Korean names, and a switch made in the town's settings names them anew as well.
TEST(Languages, ASwitchNamesTheLessonHeroesInTheNewLanguage) {
    DriverOptions english;
    english.language = "en";
    playGame(
        [](Driver& driver) {
            driver.waitFor("MenuScene");
            switchLanguage(driver, "kr");
            expectLessonHeroesNamedIn("kr", "on the title");
            ASSERT_TRUE(Pupil(driver).passLesson(3));
            const TutorialManager* lessons = TutorialManager::getInstance();
            // The party is read only once lesson 4 is running, so that the names checked are those
            // of that lesson.
            driver.waitUntil(
                [lessons] {
                    return lessons->getRunningLessonId() == 4 && lessons->getLessonStatus() == LESSON_RUNNING;
                },
                "lesson 4");
            const HeroList& party = PlayerManager::sharedInstance()->getSelectedHeroList();
            // Without this an empty party would pass, as the loop would check nothing.
            ASSERT_FALSE(party.empty());
            for (const HeroData* hero : party)
                EXPECT_TRUE(hasNoLatinLetter(hero->getName())) << "in lesson 4: " << hero->getName();
        },
        english);
    playGame(
        [](Driver& driver) {
            enterCastle(driver);
            openSettings(driver);
            // The taps are spelt out because the shared helper opens the settings from the title,
            // while here they are already open in the town. Confirming leads back to the title,
            // where the heroes are then checked.
            driver.tap("LC_btn_switchLanguage");
            driver.tap("btn_familiar_ru");
            driver.tap("YesNoDialog/LC_yes_btn");
            driver.waitFor("MenuScene/settingsButton");
            expectLessonHeroesNamedIn("ru", "in the town");
        },
        english);
}

// A desktop names the language it starts in by the game's own codes, Japanese and Indonesian too.
TEST(Languages, EachCodeOfTheCommandLineStartsTheGameInItsLanguage) {
    for (const std::string& language : kLanguages) {
        DriverOptions options;
        options.language = language;
        playGame(
            [&language](Driver& driver) {
                driver.waitFor("MenuScene");
                EXPECT_EQ(StringManager::sharedInstance()->getCurLanguageStr(), language);
            },
            options);
    }
    CLI::App app;
    DriverOptions options;
    host::addGameOptions(app, options);
    // The first entry is the program name, so three arguments are passed. The list spells Korean
    // "kr", and "ko" has to be turned down while parsing, before any game starts.
    const char* refused[] = {"brannoch", "--language", "ko"};
    EXPECT_THROW(app.parse(3, refused), CLI::ValidationError);
}

// A save keeps no language of its own: one made in Chinese opens in Russian, with all that it holds.
TEST(Languages, ASaveMadeInOneLanguageOpensInAnother) {
    // Both games are given this one folder, so the second opens what the first saved.
    const TempFolder save;
    DriverOptions chinese, russian;
    chinese.language = "cn";
    russian.language = "ru";
    playGame(
        save,
        [](Driver& driver) {
            enterCastle(driver);
            openSettings(driver);
            // The name mixes Cyrillic and Chinese characters, so it shows that text in either
            // script survives the change of language.
            answerEditPanel(driver, "Button_modify_name", "Ада 龙");
        },
        chinese);
    playGame(
        save,
        [](Driver& driver) {
            enterCastle(driver);
            EXPECT_EQ(StringManager::sharedInstance()->getCurLanguageStr(), "ru");
            openSettings(driver);
            EXPECT_EQ(driver.textOf("User_text"), "Ада 龙");
            EXPECT_EQ(driver.textOf("LC_Text_familiar_language"), "Русский");
        },
        russian);
}

// The picker marks the language in force and only that; an answer of No, or a touch beside the question, leaves the
// language and the picker as they were, and a touch beside the picker does nothing.
TEST(Languages, ThePickerMarksTheLanguageInForceWhateverIsPressed) {
    DriverOptions french;
    french.language = "fr";
    playGame(
        [](Driver& driver) {
            enterCastle(driver);
            openSettings(driver);
            driver.tap("LC_btn_switchLanguage");
            driver.waitFor("SwitchLanguageDialog");
            const auto expectMarked = [](const std::string& when) {
                // Goes through all the codes, so a second mark fails the check just as a missing
                // one on "fr" does.
                for (const std::string& code : kLanguages)
                    EXPECT_EQ(Driver::sees("btn_familiar_" + code + "_bg"), code == "fr") << code << " " << when;
            };
            expectMarked("on opening");
            const Vec2 beside{10, winSize().height / 2};
            driver.tap(beside);
            driver.wait(1);
            EXPECT_TRUE(Driver::sees("SwitchLanguageDialog"));

            // Answers No first, then touches beside the question. Either way the picker must still
            // be open afterwards, which is also what lets the second round tap Japanese again.
            for (const bool answerNo : {true, false}) {
                driver.tap("btn_familiar_jp");
                ASSERT_TRUE(driver.waitFor("YesNoDialog"));
                expectMarked("while asking");
                if (answerNo) {
                    driver.tap("YesNoDialog/LC_no_btn");
                } else {
                    driver.tap(beside);
                }
                driver.waitGone("YesNoDialog");
                driver.wait(1);
                EXPECT_TRUE(Driver::sees("SwitchLanguageDialog")) << answerNo;
                expectMarked("after the question");
                EXPECT_EQ(StringManager::sharedInstance()->getCurLanguageStr(), "fr");
                EXPECT_EQ(KeyValueDAO::loadValue(key::kSelectedLanguage), "");
            }
        },
        french);
}

}  // namespace
