/*
 * Checks the path of the game's tables from file to lookup: deciphering, reading the JSON, and the
 * queries that GameData answers from the result. Most tests write a small table into a temporary
 * package, have ConfigManager load everything again, and then ask GameData. The tables are shared
 * by the whole process, so a test has to load its rows before it queries them. The rows are chosen
 * to stand on both sides of a rule, so that the expected ids show where the limit lies.
 */
#include <gmock/gmock.h>

#include "app/BuildSettings.h"
#include "config/ConfigManager.h"
#include "config/DataCipher.h"
#include "config/DataFile.h"
#include "config/GameData.h"
#include "host/Game.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Two hex digits make one byte, so "0f6b" becomes the bytes 15 and 107. The text needs an even
// number of digits, and std::stoi throws where it finds none.
std::string fromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// A package that holds only the files that a test writes.
class DataTables : public EngineFixture {
protected:
    // The package root is moved to the temporary folder before anything loads, so the shipped
    // tables cannot mix with the rows of a test.
    DataTables() {
        std::filesystem::create_directory(m_package / "data");
        files::setPackageRoot(m_package.path());
    }
    // Writes one table and then reads them all again. A test that calls this several times keeps
    // the files it wrote before, so tables can be built up one by one.
    void load(const std::string& table, std::string_view json) {
        m_package.write("data/" + table + ".json", json);
        ConfigManager::sharedInstance()->loadAllProperty();
    }

    TempFolder m_package;
};

TEST(DataCipher, TheKeysDigitsStandForTheCharactersOfTheirSetting) {
    EXPECT_EQ(getBase74("0123456789"), build_settings::kDataKeyDigits);
    // Digits alone are exchanged; the letters and the hyphen pass through as they are.
    EXPECT_EQ(getBase74("key-9"), std::string("key-") + build_settings::kDataKeyDigits[9]);
}

// Both ciphertexts in this file were made with another implementation of the cipher.
TEST(DataCipher, DeciphersAKnownVectorAndRefusesAnyDamageToIt) {
    const std::string key = "0123456789abcdef";
    const std::string sealed = fromHex("11080ef6fe2dc99f834a1d36a9bca7820f6b5872");
    EXPECT_EQ(decipherXxtea(sealed, key), "Brannoch keeps");
    EXPECT_FALSE(decipherXxtea(sealed, "another key"));
    // Every shorter piece of the twenty bytes is tried, from none to nineteen. Each has to be
    // refused, not answered with part of the text.
    for (std::size_t length = 0; length < sealed.size(); ++length) {
        EXPECT_FALSE(decipherXxtea(sealed.substr(0, length), key)) << length;
    }
}

TEST_F(DataTables, ReadsAnEncipheredFile) {
    // The bytes below open with one key only, so a build that is set up with another skips the
    // test instead of failing it.
    if (std::string_view(build_settings::kDataKey) != "dev-only-datakey")
        GTEST_SKIP() << "sealed with the development key";
    // The leading letters mark the file as enciphered, and what follows them is the ciphertext. A
    // file without the mark, like those of the other tests, is read as plain JSON.
    m_package.write(
        "data/tips.json",
        "XXTEA" + fromHex("c75a35c70f7e3b51d8260c610bfd4f1289e122169930c1d61cf93cafe8eeb782c758ebeb234cab038c406580"));
    ConfigManager::sharedInstance()->getQuestDataFromFile("data/tips.json");
    ASSERT_TRUE(GameData::getTipInfoFromMap(7));
    EXPECT_EQ(GameData::getTipInfoFromMap(7)->tips, "Mind the step.");
}

// A table that does not read must stop the start, for the save's rows would meet it empty.
TEST_F(DataTables, AMalformedOrMissingFileIsNamedAndLeavesItsTableEmpty) {
    // First every table is made valid and empty, so that no damage is reported at all. After that,
    // a name that appears can only come from the file that was changed.
    for (const char* table : {data_file::kActors,  data_file::kAudio,     data_file::kBlessings, data_file::kBuffs,
                              data_file::kDevices, data_file::kDropRates, data_file::kHeroNames, data_file::kHeroTalk,
                              data_file::kItems,   data_file::kLevels,    data_file::kProducts,  data_file::kQuestions,
                              data_file::kSkills,  data_file::kSuits,     data_file::kTasks,     data_file::kTower,
                              data_file::kTraits,  data_file::kTutorials, data_file::kUnlocks,   data_file::kWeaponry})
        m_package.write(table, "[]");
    m_package.write(data_file::kArtFonts, R"({"list": []})");
    ConfigManager::sharedInstance()->loadAllProperty();
    EXPECT_EQ(ConfigManager::sharedInstance()->damagedTable(), "");

    // In turn: JSON that breaks off, an object in place of the list, the cipher mark with nothing
    // behind it, the mark with bytes that do not decipher, an empty file, and brackets nested
    // 200000 deep, which a reader that calls itself for each level could not survive.
    for (const std::string& json :
         {std::string(R"([{"id": 1}, {"id")"), std::string(R"({"id": 1})"), std::string("XXTEA"),
          std::string("XXTEA0123456789"), std::string(), std::string(200000, '[')}) {
        load("product", json);
        EXPECT_EQ(GameData::getProductCount(), 0) << json.substr(0, 20);
        EXPECT_EQ(ConfigManager::sharedInstance()->damagedTable(), data_file::kProducts) << json.substr(0, 20);
    }
    std::filesystem::remove(m_package / data_file::kProducts);
    // Two tables are now bad at once, one missing and one with an object for its list. A single
    // name is reported, the products first; the fonts are named once the products are mended.
    m_package.write(data_file::kArtFonts, R"({"list": {}})");
    ConfigManager::sharedInstance()->loadAllProperty();
    EXPECT_EQ(ConfigManager::sharedInstance()->damagedTable(), data_file::kProducts);
    m_package.write(data_file::kProducts, "[]");
    ConfigManager::sharedInstance()->loadAllProperty();
    EXPECT_EQ(ConfigManager::sharedInstance()->damagedTable(), data_file::kArtFonts);
}

TEST_F(DataTables, MembersOfTheWrongTypeFollowFixedRulesAndTheFirstRowOfAKeyWins) {
    // A number in quotes counts as 0, -3.7 is cut to -3, and numbers too large for an int become
    // 0. Where a text is wanted, 7 turns into "7" and 0.5 into "0.500000", but true gives an empty
    // text. The second row with id 5 and the entry that is no object are ignored.
    load("actor_property", R"([{"id": 5, "level": "12", "duration": -3.7, "size": 4294967296, "camp": 1e30, "hp": 2,
                                "name": 7, "type": 0.5, "skill": true}, {"id": 5, "hp": 9}, "no object"])");
    const actorConfigInfo& unit = *GameData::getActorInfoFromMap(5);
    EXPECT_THAT((std::array{unit.level, unit.duration, unit.size, unit.camp}), ElementsAre(0, -3, 0, 0));
    EXPECT_THAT((std::array{unit.name, unit.type, unit.skill}), ElementsAre("7", "0.500000", ""));
    EXPECT_EQ(unit.hp, 2);
}

TEST_F(DataTables, ShortColoursGetZeroesAndStrayQualitiesAreDropped) {
    load("charactor_property", R"([{"id": 1, "color": "10"}])");
    // A colour part is kept to one byte, so 300 becomes 300 - 256 = 44, and the missing third part
    // is 0. The entry without an ID is left out, hence a count of one.
    load("ArtFont", R"({"list": [{"ID": "a", "Color": "300_2", "OutlineColor": ""}, {"Color": "1_2_3"}]})");
    load("weaponry_property", R"([{"weapon_id": 1, "quality": 6}, {"weapon_id": 2, "quality": -1}])");

    EXPECT_EQ(GameData::getCharactorInfoFromMap(1)->color.red, 10);
    EXPECT_EQ(GameData::getCharactorInfoFromMap(1)->color.blue, 0);
    ASSERT_EQ(GameData::getArtFontCount(), 1);
    EXPECT_THAT(GameData::getArtFontInfoFromMap().at("a").fill, ElementsAre(44, 2, 0));
    // Tries the qualities of the two rows, 6 and -1, and their neighbours. These must find nothing
    // and must not reach outside the table either.
    for (const int quality : {-2, -1, 0, 6, 7}) {
        EXPECT_FALSE(GameData::getWeaponryInfoFromMapByID(1, quality));
        EXPECT_FALSE(GameData::getRandomEquipmentProto(quality));
    }
}

TEST_F(DataTables, TheDotOfAFixedWordSaysOnWhichSideOfTheNameItStands) {
    // A dot in front gives 0 and a word without one in front gives 1, even when it is empty. A dot
    // alone gives -1.
    load("random_hero_name", R"([{"fix": "a."}, {"fix": ".a"}, {"fix": "."}, {"fix": ""}, {"fix": ".."}])");
    std::vector<int> positions;
    for (const heroRandomName& name : GameData::getHeroNameInfoVectorFromMap(0)) positions.push_back(name.fix_pos);
    EXPECT_THAT(positions, ElementsAre(1, 0, -1, 1, 0));
}

TEST_F(DataTables, OnlyOrdinaryMonstersOfTheThemeAreDrawnAtRandom) {
    // Ids 19999 and 24999 are drawn while 19998 and 25000 are not, which marks both ends of the
    // range. Other rows inside it fall out through a single member, such as quality 3 or
    // born_property 2.
    load("actor_property", R"([{"id": 19998}, {"id": 19999}, {"id": 20001}, {"id": 20050}, {"id": 20060, "camp": 3},
        {"id": 20100, "camp": 6}, {"id": 20200, "born_property": 2}, {"id": 20300, "size": 4}, {"id": 20400, "quality": 3},
        {"id": 24999}, {"id": 25000}])");
    const auto pool = [](int theme, bool big) {
        std::vector<int> ids;
        GameData::getValidMonsterId(theme, ids, 0, big);
        return ids;
    };
    EXPECT_THAT(pool(0, false), ElementsAre(19999, 24999));
    // The row with camp 3 joins the pool for theme 4, beside the rows without a camp, which belong
    // to every theme tried here.
    EXPECT_THAT(pool(4, false), ElementsAre(19999, 20060, 24999));
    // Asking for big ones swaps the pool instead of widening it: the row of size 4 is alone.
    EXPECT_THAT(pool(0, true), ElementsAre(20300));
}

TEST_F(DataTables, LevelsAreFoundAtTheNearestDiscoveryLevelAboveBeforeBelow) {
    load("dungeon_property",
         R"([{"groupid": 1, "is_entrace": 1, "unlock_lv": 9}, {"groupid": 2, "floor": 3, "unlock_lv": 10},
                                 {"groupid": 2, "floor": 1, "is_entrace": 1, "unlock_lv": 11}])");
    const auto levelsAt = [](int discovery) {
        std::vector<int> ids;
        GameData::getDungeonGroupidByDiscoveryLv(discovery, ids);
        return ids;
    };
    // The row at level 10 is no entrance and does not count. Of the entrances at 9 and 11, both
    // one level away, the higher is taken, so the group is 2.
    EXPECT_THAT(levelsAt(10), ElementsAre(2));
    EXPECT_THAT(levelsAt(6), ElementsAre(1));
    // Looking down does not reach four levels, from 15 to 11, though looking up from 6 found the
    // entrance at 9.
    EXPECT_THAT(levelsAt(15), IsEmpty());
    EXPECT_EQ(GameData::getDungeonEntranceFloor(2)->floor, 1);
}

TEST_F(DataTables, ALevelsFloorsTakeTheirPlacesAmongThoseAlreadyListed) {
    load("dungeon_property", R"([{"groupid": 2, "floor": 3}, {"groupid": 2, "floor": 1}, {"groupid": 2, "floor": 5}])");
    baseLevelInfo second, fourth, alsoFourth;
    second.floor = 2;
    fourth.floor = alsoFourth.floor = 4;
    // Starts as 4, 2, 4. Floor 3 goes before the first 4, floor 1 before that 3, and floor 5 finds
    // nothing greater and goes last.
    std::vector<const baseLevelInfo*> floors{&fourth, &second, &alsoFourth};
    GameData::getLevelGroupInfo(2, floors);
    std::vector<int> order;
    order.reserve(floors.size());
    for (const baseLevelInfo* floor : floors) order.push_back(floor->floor);
    // Each is put before the first greater floor, so an unsorted list stays as unsorted as it came.
    EXPECT_THAT(order, ElementsAre(1, 3, 4, 2, 4, 5));
    // The caller's own floor keeps its place as the same object; it is moved along, not replaced
    // by a copy.
    EXPECT_EQ(floors[2], &fourth);
}

TEST_F(DataTables, RandomPiecesRespectTheirSourceAndTheHighestDrawStaysInRange) {
    load("weaponry_property", R"([{"weapon_id": 1, "quality": 4, "drop_type": 3, "dropper_id": 20},
        {"weapon_id": 2, "quality": 4, "drop_type": 3, "dropper_id": 21}, {"weapon_id": 3, "quality": 4, "drop_type": 4, "dropper_id": 7},
        {"weapon_id": 8, "quality": 3, "suit_id": 19}, {"weapon_id": 9, "quality": 3, "suit_id": 19}])");
    // The highest possible draw, 1.0. Multiplied by the size of a pool it gives an index one past
    // the end, unless the lookup holds it back.
    scriptRandom({1.0});
    EXPECT_EQ(GameData::getRandomLengendProto(4, 3, 20)->weapon_id, 1);
    EXPECT_EQ(GameData::getRandomLengendProto(4, 6, 0)->weapon_id, 3);
    EXPECT_FALSE(GameData::getRandomLengendProto(4, 4, 8));
    // Both pieces of quality 3 belong to a suit, and such pieces are kept out of the ordinary
    // draw.
    EXPECT_FALSE(GameData::getRandomEquipmentProto(3));
    // Asked about piece 9, the draw gives the other piece of suit 19 and not 9 itself.
    EXPECT_EQ(GameData::getRandomAncientUnitid(9), 8);
}

TEST_F(DataTables, TheCheckPassesTheShippedFilesAndNoticesAChangedBeginning) {
    const ConfigManager* config = ConfigManager::sharedInstance();
    std::filesystem::copy(host::findPackage() + "/res/data", m_package / "data");
    EXPECT_TRUE(config->checkAllBase64());
    m_package.write("data/suit.json", "[]");
    EXPECT_FALSE(config->checkAllBase64());

    EXPECT_EQ(config->getBase64ByFile("data/suit.json"), "W10=@");
    // 54 bytes make 72 letters, and the result ends in two marks where the two bytes of "[]" end
    // in one.
    EXPECT_EQ(config->getBase64ByFile(m_package.write("line", std::string(54, '\0'))), std::string(72, 'A') + "@@");
}

// The host has them read while its window opens; the game that it makes then finds them in place before it launches.
TEST(DataTablesReadAhead, AreInPlaceWhenTheGameIsMade) {
    const TempFolder data;
    // Has to come before the game is made. Nothing in this test loads the tables itself, so the
    // rows found below were read by one of these two calls.
    host::prefetchTitle(data.path(), "en", host::SaveAhead::Open);
    const host::Game game({.dataDir = data.path()});
    EXPECT_GT(GameData::getHeroTalkInfoMapSize(), 0);
    EXPECT_NE(GameData::getHeroNameInfoFromMap(0), nullptr);
}

}  // namespace
