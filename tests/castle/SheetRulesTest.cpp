/*
 * Checks the rules behind the hero and item sheets without playing through the windows: how
 * numbers are shortened, how names and effects are worded in each language, and which places a
 * stance diagram marks. The tests build their objects directly on the model fixture and read the
 * resulting lines or labels. The language pack is one shared state, so a test that switches it has
 * to return to English at its end, because other tests expect English words.
 */
#include <regex>

#include "battle/skill/SkillData.h"
#include "castle/heroes/SheetParts.h"
#include "castle/heroes/SkillBox.h"
#include "castle/heroes/SkillText.h"
#include "castle/heroes/StanceDiagram.h"
#include "castle/items/ExpBooks.h"
#include "castle/items/ItemBox.h"
#include "config/StringManager.h"
#include "tests/model/ModelFixture.h"

namespace {

// The words of its short forms come from the pack.
using BattlePower = ModelFixture;

// Digits are cut, never rounded: 12'399 gives 12.3k and 999'999 gives 999.9k. Four digits stay
// whole, thousands are used up to 99'999'999, and millions begin only above that. A negative score
// has no short form.
TEST_F(BattlePower, IsShortenedByCuttingDigitsOff) {
    const std::pair<std::int64_t, const char*> cases[] = {{-1, "error"},          {0, "0"},
                                                          {9999, "9999"},         {12'399, "12.3k"},
                                                          {999'999, "999.9k"},    {99'999'999, "99999.9k"},
                                                          {100'012'345, "100.0m"}};
    for (const auto& [score, shown] : cases) EXPECT_EQ(sheet::formatBattlePower(score), shown);
}

// Every text that the box shows, depth first.
void collectTexts(const engine::Node& node, std::vector<std::string>& texts) {
    // A node can be a label and have children as well, so its own text is taken first and the
    // children are visited in any case.
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) texts.push_back(label->getString());
    for (const engine::Node* child : node.getChildren()) collectTexts(*child, texts);
}

using ItemLines = ModelFixture;

// A count in brackets after a name is spaced where the language spaces, by a space that keeps it on the name's line,
// and full-width where the language writes so.
TEST_F(ItemLines, ASuitsCountsStandInTheLanguagesBrackets) {
    const baseSuitInfo& suit = *GameData::getSuitInfo(1);
    const std::pair<const char*, const char*> cases[] = {{"en", "%s\u00a0(%s)"}, {"de", "%s\u00a0(%s)"},
                                                         {"ru", "%s\u00a0(%s)"}, {"kr", "%s(%s)"},
                                                         {"jp", "%s（%s）"},     {"cn", "%s（%s）"}};
    for (const auto& [language, form] : cases) {
        // The pack has to be switched before the box is loaded, since the box takes its words
        // while loading.
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
        ItemBox* box = ItemBox::create();
        box->loadItemInfo(icon(kFirstSuitPiece), 0, nullptr);
        std::vector<std::string> texts;
        collectTexts(*box, texts);
        // Fetches the words from the pack that is now active, so only the brackets and the space
        // are fixed by the table above.
        const auto words = [](const std::string& key) { return StringManager::sharedInstance()->getStringURI(key); };
        // The count 5 belongs beside the suit's name, while 2 stands beside its second
        // description.
        EXPECT_THAT(texts, testing::Contains(engine::formatText(form, words(suit.local_name), "5"))) << language;
        EXPECT_THAT(texts, testing::Contains(engine::formatText(form, words(suit.local_desc_2), "2"))) << language;
    }
    StringManager::sharedInstance()->switchPack("en");
}

// Two fifths of 249 is 99.6, just short of the smallest book, while 250 gives exactly 100 and so
// one book. For 505'999 the share is 202'399, handed out from the largest book down, and the 99
// that no book can hold are lost.
TEST(ExpBooks, HoldTwoFifthsInTheLargestSizes) {
    using Stacks = std::vector<exp_book::Stack>;
    EXPECT_EQ(exp_book::leftBy(249), Stacks{});
    EXPECT_EQ(exp_book::leftBy(250), (Stacks{{12010, 1}}));
    EXPECT_EQ(exp_book::leftBy(505'999), (Stacks{{12013, 2}, {12011, 2}, {12010, 3}}));
}

class SkillWords : public ModelFixture {
protected:
    // The skills below get a recruited hero as owner, so the game has to be running in the castle
    // before any of them is made.
    SkillWords() { startInCastle(); }

    // Its owner has 50 attack or more.
    SkillData* skillOf(skillConfigInfo row, int level = 1) {
        // Overwrites whatever id the row carries, so callers fill in only the fields they care
        // about and may pass the same row several times.
        row.id = ++s_lastId;
        // The row must be in the table first, because the skill is then created from its id alone.
        GameData::addSkillInfo2Map(row.id, row);
        SkillData* skill = SkillData::create(row.id, level, nullptr);
        skill->setOwnerData(recruit());
        return skill;
    }

    static std::vector<std::string> textsOf(const std::vector<SkillLine>& lines) {
        std::vector<std::string> texts;
        texts.reserve(lines.size());
        // A marked line gets " ^" and its increase. The increase may be empty, so a line that ends
        // in a bare " ^" is marked as rising without saying by how much.
        for (const SkillLine& line : lines) texts.push_back(line.marked ? line.text + " ^" + line.increase : line.text);
        return texts;
    }

private:
    // The table keeps the first row of an id, so no two tests in one run share one.
    static inline int s_lastId = 9000;
};

TEST_F(SkillWords, EffectsAreWordedAndComparedEachByItself) {
    SkillData* skill = skillOf({.launch_slot = "0", .target_slot = "0"});
    // The two lists are matched place by place and differ in move, hotnow and acc. The hotnow
    // effect alone becomes four lines, each twice the one before: 0.5 gives x1.00, x2.00, x4.00
    // and x8.00.
    const std::vector<EffectItem> now{{"move", -2},      {"dam", -0.25f, 2}, {"hotnow", 0.5f},
                                      {"acc", 0.25f, 3}, {"spe", 5, 1},      {"fly"}};
    const std::vector<EffectItem> next{{"move", -3},     {"dam", -0.25f, 2}, {"hotnow", 0.75f},
                                       {"acc", 0.5f, 3}, {"spe", 5, 1},      {"fly"}};
    // Rising is marked on a compared figure that grows and on every effect whose figure is not compared.
    const std::vector<std::string> expected{"Forward 2 ^",
                                            "2 rd: damage -25%",
                                            "1 regeneration: heals x1.00",
                                            "2 regeneration: heals x2.00",
                                            "3 regeneration: heals x4.00",
                                            "4 regeneration: heals x8.00",
                                            "3 rd: accuracy +25 ^25%",
                                            "Speed +5 for 1 rd",
                                            "unknown effect ^"};
    // The whole list is compared, so the order of the lines, the missing marks and the fallback
    // words for fly are all part of the check.
    EXPECT_EQ(textsOf(skill_text::describeEffects(*skill, now, next)), expected);
}

// The labels, percentages and rounds that the card joins in code are punctuated as the language writes them.
TEST_F(SkillWords, AreJoinedWithTheLanguagesOwnPunctuation) {
    ASSERT_TRUE(StringManager::sharedInstance()->switchPack("fr"));
    // An accuracy of 0.1 is written as +10 on the card.
    SkillData* skill = skillOf({.damage = 1, .launch_slot = "0", .target_slot = "0", .acc = 0.1f});
    const std::vector<std::string> lines = textsOf(skill_text::describeForTraining(*skill, 100));
    const std::vector<std::string> effects =
        textsOf(skill_text::describeEffects(*skill, {{"acc", 0.25f, 3}}, {{"acc", 0.5f, 3}}));
    // The lines are finished strings by now, so the pack can go back to English before the checks,
    // and a failing check cannot leave French behind.
    StringManager::sharedInstance()->switchPack("en");
    EXPECT_THAT(lines, testing::Contains("Précision\u00a0: +10"));
    // French puts a no-break space before the colon and between count and noun, and a narrow one
    // before the percent sign.
    EXPECT_EQ(effects, std::vector<std::string>{"3\u00a0tours\u00a0: précision +25 ^25\u202f%"});
}

// The training ground and the skill box name a heal of the whole party alike: the word for all, then a space where the
// language parts its words.
TEST_F(SkillWords, AHealOfThePartyIsNamedWithASpaceAfterTheWordForAll) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "All: Heals "},  {"de", "Alle: Heilt "},      {"fr", "Tous\u00a0: Soigne "},
        {"es", "Todos: Cura "}, {"pt", "Todos: Cura "},      {"ru", "Все: Лечит "},
        {"kr", "전체: 치유 "},  {"idn", "Semua: Pulihkan "}, {"jp", "全体：回復"},
    };
    // One skill serves all languages, because its words are looked up each time it is described
    // and not when it is made.
    SkillData* skill = skillOf({.launch_slot = "0", .target_slot = "~@", .target_effect = "heal(0.5)"});
    for (const auto& [language, start] : cases) {
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
        const auto named = testing::Contains(testing::StartsWith(start));
        EXPECT_THAT(textsOf(skill_text::describeForTraining(*skill, 100)), named) << language << " training";
        // The Japanese wording is compared for the training ground only.
        if (std::string_view(language) != "jp") {
            EXPECT_THAT(textsOf(skill_text::describe(*skill)), named) << language;
        }
    }
    StringManager::sharedInstance()->switchPack("en");
}

// A count of rounds is followed by the noun's form that the count asks for in the language.
TEST_F(SkillWords, RoundsTakeTheFormThatTheirCountAsksFor) {
    // Russian is the hard case, with three forms: 1 and 21 share one, 3 and 22 the next, and 5
    // takes the third. 11 and 12 take the third as well, although their last digits alone would
    // ask for the others. English, Japanese and Korean keep one form throughout.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"en", 1, "Stun for 1 rd"},
        {"en", 2, "Stun for 2 rd"},
        {"fr", 1, "Étourdit pendant 1\u00a0tour"},
        {"fr", 2, "Étourdit pendant 2\u00a0tours"},
        {"de", 1, "Betäubung für 1\u00a0Runde"},
        {"de", 3, "Betäubung für 3\u00a0Runden"},
        {"es", 1, "Aturde durante 1\u00a0ronda"},
        {"pt", 4, "Atordoa por 4\u00a0rodadas"},
        {"ru", 1, "Оглушение на 1\u00a0раунд"},
        {"ru", 3, "Оглушение на 3\u00a0раунда"},
        {"ru", 5, "Оглушение на 5\u00a0раундов"},
        {"ru", 11, "Оглушение на 11\u00a0раундов"},
        {"ru", 12, "Оглушение на 12\u00a0раундов"},
        {"ru", 21, "Оглушение на 21\u00a0раунд"},
        {"ru", 22, "Оглушение на 22\u00a0раунда"},
        {"jp", 2, "気絶2ターン"},
        {"kr", 2, "기절 2턴"},
    };
    SkillData* skill = skillOf({.launch_slot = "0", .target_slot = "0"});
    for (const auto& [language, rounds, expected] : cases) {
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
        // The second list is empty, so there is no next level to compare with and the line must
        // come without a mark.
        const std::vector<std::string> lines = textsOf(skill_text::describeEffects(*skill, {{"stun", 0, rounds}}, {}));
        EXPECT_EQ(lines, std::vector<std::string>{expected}) << language << " " << rounds;
    }
    StringManager::sharedInstance()->switchPack("en");
}

// A figure with a fraction that a pack's text puts in is written with the language's decimal mark.
TEST_F(SkillWords, FractionsTakeTheLanguagesDecimalMark) {
    const std::pair<const char*, const char*> cases[] = {{"en", "0.50"}, {"cn", "0.50"}, {"zh", "0.50"}, {"kr", "0.50"},
                                                         {"jp", "0.50"}, {"de", "0,50"}, {"fr", "0,50"}, {"es", "0,50"},
                                                         {"pt", "0,50"}, {"ru", "0,50"}, {"idn", "0,50"}};
    SkillData* skill = skillOf({.launch_slot = "0", .target_slot = "0"});
    for (const auto& [language, factor] : cases) {
        ASSERT_TRUE(StringManager::sharedInstance()->switchPack(language));
        // The first of the four regeneration lines shows twice the given figure, so 0.25 is
        // written as 0.50 or 0,50.
        const std::vector<std::string> lines = textsOf(skill_text::describeEffects(*skill, {{"hotnow", 0.25f}}, {}));
        // Stops before front() is called on an empty list.
        ASSERT_FALSE(lines.empty()) << language;
        EXPECT_THAT(lines.front(), testing::HasSubstr(factor)) << language;
    }
    StringManager::sharedInstance()->switchPack("en");
}

TEST_F(SkillWords, OnlyALearntSkillThatCanRiseShowsIncreasesInTraining) {
    const skillConfigInfo row{
        .damage = 1, .launch_slot = "0", .target_slot = "0", .target_effect = "poison_killer(0.5)"};
    // Makes a new skill at the wanted level on every call and counts the lines that state an
    // increase.
    const auto increases = [&](int level) {
        return std::ranges::count_if(skill_text::describeForTraining(*skillOf(row, level), 1000),
                                     [](const SkillLine& line) { return !line.increase.empty(); });
    };
    // At level 0 the skill is not learnt yet and at the highest level there is nothing above it,
    // so neither shows an increase.
    EXPECT_EQ(increases(0), 0);
    EXPECT_GE(increases(1), 5);  // the damage and four stacks of poison
    EXPECT_EQ(increases(SkillData::c_normal_skill_maxlv), 0);
}

// The numbers of a line, in the order written.
std::vector<double> numbersIn(const std::string& text) {
    // Takes a sign as part of the number, so "2 rd: damage -25%" gives 2 and -25. Only a point
    // counts as decimal mark, so this works on English lines; "0,50" would fall apart into 0 and
    // 50.
    static const std::regex number(R"([-+]?\d+(\.\d+)?)");
    std::vector<double> numbers;
    for (auto found = std::sregex_iterator(text.begin(), text.end(), number); found != std::sregex_iterator(); ++found)
        numbers.push_back(std::stod(found->str()));
    return numbers;
}

// What the training ground promises beside a line is what that line reads one level later: for every skill of every
// career, at every level that can still rise, and for a hero strong enough that a cut figure differs from a scaled one.
TEST_F(SkillWords, ATrainingPreviewShowsWhatTheNextLevelGives) {
    constexpr float kAttack = 186;
    for (int career = 10000; career <= 10800; career += 100) {
        HeroData* hero = player().createHero(career, true, "", 1, 1);
        for (const SkillData* owned : hero->getSkills()) {
            const int id = owned->getSkillId();
            // Builds the skill anew at any level with the same hero as owner, so nothing but the
            // level differs between the two descriptions.
            const auto at = [&](int level) {
                SkillData* skill = SkillData::create(id, level, nullptr);
                skill->setOwnerData(hero);
                return skill;
            };
            // Stops before the highest level, so level + 1 always exists.
            for (int level = 1; !at(level)->isReachMax(); ++level) {
                const std::vector<SkillLine> now = skill_text::describeForTraining(*at(level), kAttack);
                const std::vector<SkillLine> later = skill_text::describeForTraining(*at(level + 1), kAttack);
                // The lines are compared by their index below, which makes sense only if both
                // levels have the same number of them.
                ASSERT_EQ(now.size(), later.size()) << id << " at " << level;
                for (std::size_t i = 0; i < now.size(); ++i) {
                    const std::vector<double> before = numbersIn(now[i].text);
                    const std::vector<double> after = numbersIn(later[i].text);
                    ASSERT_EQ(before.size(), after.size()) << now[i].text << " / " << later[i].text;
                    std::vector<double> changes;
                    for (std::size_t k = 0; k < before.size(); ++k) {
                        // Keeps only the numbers that moved. Going from "3 rd: accuracy +25" to "3
                        // rd: accuracy +50" leaves the rounds out and yields 25, which a promised
                        // "25%" has to equal.
                        if (std::abs(after[k] - before[k]) > 1e-6) changes.push_back(after[k] - before[k]);
                    }
                    const std::string where = std::to_string(id) + " at " + std::to_string(level) + ": " + now[i].text +
                                              " -> " + later[i].text + ", shown " + now[i].increase;
                    // A line without a promise must read the same at the next level, otherwise the
                    // player would gain something that was not announced.
                    if (now[i].increase.empty()) {
                        EXPECT_TRUE(changes.empty()) << where;
                        continue;
                    }
                    const std::vector<double> promised = numbersIn(now[i].increase);
                    // One promise can stand for one change only, so exactly one number may move in
                    // the line and the increase may hold just one.
                    ASSERT_EQ(changes.size(), 1u) << where;
                    ASSERT_EQ(promised.size(), 1u) << where;
                    EXPECT_NEAR(promised.front(), changes.front(), 1e-6) << where;
                }
            }
        }
    }
}

TEST_F(SkillWords, EveryHeroSkillHasWordsForAllItsEffects) {
    for (int career = 10000; career <= 10800; career += 100) {
        for (SkillData* skill : player().createHero(career, true, "", 1, 1)->getSkills()) {
            for (const std::string& line : textsOf(skill_text::describe(*skill))) {
                // A line with LC_ in it would show the key of a text instead of the text, and
                // "unknown effect" is what an effect without words falls back to.
                EXPECT_FALSE(text::contains(line, "LC_") || line == "unknown effect")
                    << skill->getSkillId() << ": " << line;
            }
        }
    }
}

TEST_F(SkillWords, TheStanceKeepsTheTwoBestPlacesAndTheFirstTarget) {
    SkillData* wide = skillOf({.launch_slot = "0", .target_slot = "0"});
    // Sets the places directly on the skill, in place of those that the row gave it.
    wide->launchSlot = {0, 1, 2};
    wide->targetSlot = {1, 2};
    wide->setTargetType(enumTargetType::OneEnemy);
    StanceDiagram front;
    front.addSlot(*wide, false);
    // Three places can launch but only two are kept, here 0 and 1. A single target marks just the
    // first of its places, 1, and leaves out 2.
    EXPECT_EQ(front.launchCounts(), (StanceDiagram::Counts{1, 1, 0, 0}));
    EXPECT_EQ(front.targetCounts(), (StanceDiagram::Counts{0, 1, 0, 0}));

    wide->setTargetType(enumTargetType::AllEnemies);
    StanceDiagram back;
    // With true the two places are kept from the other end, so 1 and 2 remain and 0 drops out. As
    // all enemies are hit now, both target places are marked.
    back.addSlot(*wide, true);
    EXPECT_EQ(back.launchCounts(), (StanceDiagram::Counts{0, 1, 1, 0}));
    EXPECT_EQ(back.targetCounts(), (StanceDiagram::Counts{0, 1, 1, 0}));
}

TEST_F(SkillWords, TheTrainingGroundJoinsEveryTargetButTheFrontOneAndTheSkillBoxOnlyNeighbours) {
    SkillData* sweep = skillOf({.launch_slot = "0", .target_slot = "0"});
    sweep->setTargetType(enumTargetType::AllEnemies);
    // Leaves a gap between 0 and 2, which is where the two diagrams differ.
    sweep->targetSlot = {0, 2, 3};
    // Recognises a join by the picture it shows, since the diagram's dots are sprites too.
    const auto joinsIn = [](const engine::Node* diagram) {
        std::vector<float> joins;
        for (const engine::Node* child : diagram->getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            if (sprite && sprite->getSpriteFrame() == engine::frames().find("zhanwei_xiao6.png"))
                joins.push_back(sprite->getPositionX());
        }
        return joins;
    };
    // The box is never added to a scene, so this pointer is what keeps it and the diagram inside
    // it alive.
    const engine::RefPtr<SkillBox> box = SkillBox::create();
    box->loadSkillInfo(sweep);
    // The diagram is picked out of the box's children by its size of 300 by 35, so a change of
    // that size has to be made here as well.
    const auto diagram = std::ranges::find_if(
        box->getChildren(), [](const engine::Node* child) { return child->getContentSize() == engine::Size(300, 35); });
    const engine::Node* ownDiagram = diagram == box->getChildren().end() ? nullptr : diagram->get();
    const engine::Node* training = SkillBox::getLanchSlotUI(sweep);
    ASSERT_TRUE(ownDiagram && training);
    // Only 2 and 3 are neighbours, which makes one join in the skill box. The training ground
    // joins each target after the front one, so 2 and 3 both count and make two.
    EXPECT_EQ(joinsIn(ownDiagram).size(), 1U);
    EXPECT_EQ(joinsIn(training).size(), 2U);
    EXPECT_EQ(training->getAnchorPoint(), engine::anchor::kBottom);
}

}  // namespace
