#include "app/Loading.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/StringManager.h"
#include "dungeon/map/MapManager.h"
#include "player/PlayerManager.h"
#include "tasks/TutorialManager.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace resource_kind;

namespace {

constexpr int kMaxSheetsInPack = 10;
constexpr char kHiddenRoomPack[] = "pack/map_hideroom";
constexpr int kLastThemeWithHiddenRooms = static_cast<int>(enumDungeonType::Jail);
// By theme.
constexpr const char* kDungeonPacks[] = {"pack/map_shiyan", "pack/map_shenmiao", "pack/map_matou", "pack/map_chengbao",
                                         "pack/map_jianyu", "pack/map_shiyan",   "pack/map_jianyu"};

const char* pictureSuffix(const std::string& packKind) {
    return packKind == kPack ? ".png" : ".pvr.ccz";
}

// A group's entries, with the tutorial packs in the player's language.
LoadQueue entriesOf(const std::string& group) {
    const ConfigManager::Sections& groups = ConfigManager::sharedInstance()->getLoadingInfo();
    if (!groups.contains(group)) return {};
    LoadQueue entries(groups.at(group).begin(), groups.at(group).end());
    for (auto& [path, kind] : entries) StringManager::sharedInstance()->checkLocalizationPack(path);
    return entries;
}

// "pack/a/a0", "pack/a/a1"... up to the first gap.
std::vector<std::string> sheetsOf(const std::string& directory) {
    std::vector<std::string> sheets;
    const std::string stem = directory + "/" + directory.substr(directory.rfind('/') + 1);
    for (int n = 0; n < kMaxSheetsInPack && files::exists(stem + std::to_string(n) + ".plist"); ++n) {
        sheets.push_back(stem + std::to_string(n));
    }
    return sheets;
}

int getDungeonType() {
    const baseLevelInfo* entrance =
        GameData::getDungeonEntranceFloor(PlayerManager::sharedInstance()->getPlayinglevel());
    return entrance ? entrance->dungeonid : -1;
}

std::string getDungeonPackKey() {
    const int theme = getDungeonType();
    return theme >= 0 && theme < std::ssize(kDungeonPacks) ? kDungeonPacks[theme] : "";
}

// A sheet whose frames the title registered without decoding it.
bool isWaitingForPixels(const std::string& sheet) {
    const Texture* texture = textures().find(sheet);
    return texture && texture->isWaiting();
}

void removePvrPlist(const std::string& directory, const std::string& kind) {
    for (const std::string& sheet : sheetsOf(directory)) {
        frames().removeAtlas(sheet + ".plist");
        textures().remove(sheet + pictureSuffix(kind));
    }
}

void removePack(const std::string& group) {
    for (const auto& [path, kind] : entriesOf(group)) {
        if (kind == kTexture) textures().remove(path);
        if (kind == kPack || kind == kCompressedPack) removePvrPlist(path, kind);
        if (kind == kArmature) armatures().remove(path);
    }
}

void removeDungeonPack() {
    if (!getDungeonPackKey().empty()) removePvrPlist(getDungeonPackKey(), kCompressedPack);
    removePvrPlist(kHiddenRoomPack, kCompressedPack);
}

void removeDungeonResources() {
    removeDungeonPack();
    for (const char* group : {"monster", "device", "battle"}) removePack(group);
}

// The tutorial pictures have the same names in every language, so the old ones would hide the new. Every sheet of
// every language goes, since a pack of more than one sheet repeats its names in each; the pictures stay cached for a
// change back.
void removePreviousLanguae(const std::string& family) {
    for (const char* language : {"cn", "de", "en", "es", "fr", "kr", "pt", "ru", "zh", "jp", "idn"}) {
        for (const std::string& sheet : sheetsOf("pack/" + family + "_" + language))
            frames().removeAtlas(sheet + ".plist");
    }
}

}  // namespace

void Loading::removeUnusedData() const {
    switch (m_jump) {
        case JUMP_TITLE_UNLOAD:
        case JUMP_SETTLEMENT:
        case JUMP_TITLE_RELOAD:
        case JUMP_SETTLEMENT_ALT:
        case JUMP_CASTLE_FROM_DUNGEON: removeDungeonResources(); break;
        case JUMP_NEW_RUN: removePack("castle"); break;
        default:
            if (m_jump <= JUMP_TEST_BATTLE) removePack("menu");
    }
    PlayerManager* player = PlayerManager::sharedInstance();
    if (player->getIsChangedLanguage()) {
        for (const char* family : {"castle_tuto", "map_tuto", "lesson"}) removePreviousLanguae(family);
    }
    player->setIsChangedLanguage(false);
}

void Loading::addAllResourceFiles() {
    addResourceFiles("common");
    addResourceFiles("hero");
    switch (m_jump) {
        case JUMP_TITLE: addResourceFiles("menu"); break;
        case JUMP_DUNGEON_SELECT: addResourceFiles("instance"); break;
        case JUMP_CASTLE:
        case JUMP_CASTLE_FROM_SELECT:
        case JUMP_CASTLE_FROM_SETTLEMENT:
        case JUMP_CASTLE_FROM_DUNGEON:
            addResourceFiles("castle");
            MapManager::destroy();
            break;
        case JUMP_TUTORIAL_DUNGEON: PlayerManager::sharedInstance()->savePlayingLevel(0); [[fallthrough]];
        case JUMP_DUNGEON_RESUME:
        case JUMP_BATTLE_RESUME:
        case JUMP_NEW_RUN: addDungeonRun(); break;
        case JUMP_TEST_BATTLE:
            MapManager::getInstance()->setValidMonsterId(enumDungeonType::Jail);
            addResourceFiles("battle");
            addDungeonPack();
            break;
        default: break;
    }
    std::ranges::stable_sort(m_queue, {}, &LoadQueue::value_type::second);
}

// Restores or generates the run, which then knows what it will show.
void Loading::addDungeonRun() {
    addResourceFiles("battle");
    MapManager::getInstance()->loadDungeonInfo();
    if (m_jump != JUMP_TUTORIAL_DUNGEON) MapManager::getInstance()->setPreloadRes(m_queue);
    addDungeonPack();
    if (!TutorialManager::getInstance()->getIsCompleteTutorial() ||
        PlayerManager::sharedInstance()->getPlayinglevel() == 0) {
        addResourceFiles("lesson");
    }
}

void Loading::addResourceFiles(const std::string& group) {
    for (const auto& [path, kind] : entriesOf(group)) {
        if (kind == kPack || kind == kCompressedPack) addPvrPlist2LoadList(path, kind);
        if (kind == kTexture || kind == kArmature) m_queue.emplace_back(path, kind);
    }
}

void Loading::addPvrPlist2LoadList(const std::string& directory, const std::string& kind) {
    const std::vector<std::string> sheets = sheetsOf(directory);
    if (sheets.empty()) kit::report("expect addPvrPlist2LoadList getOne " + directory);
    for (const std::string& sheet : sheets) m_queue.emplace_back(sheet + ".plist", kind);
}

void Loading::addDungeonPack() {
    if (getDungeonPackKey().empty()) return;
    addPvrPlist2LoadList(getDungeonPackKey(), kCompressedPack);
    if (getDungeonType() <= kLastThemeWithHiddenRooms) addPvrPlist2LoadList(kHiddenRoomPack, kCompressedPack);
}

// Starts the next entry, unless one is still under way, and then moves the bar. A missing file is passed over.
// A picture or an animation that finishes in the background leaves the bar where it was until the next start; a sheet
// counts as loaded in the step that starts it, so the bar shows it as soon as it is in, the last one at 100.
void Loading::loadAssets() {
    if (std::exchange(m_busy, true)) return;
    const auto [path, kind] = m_queue[m_loadedCount];
    addReportToListview(path);
    const bool isSheet = kind == kPack || kind == kCompressedPack;
    const auto done = [self = RefPtr<Loading>(this), isSheet] { self->increaseAssetLoadCount(isSheet); };
    const std::string sheet = path.substr(0, path.rfind('.')) + pictureSuffix(kind);
    if (!files::exists(path) || (frames().hasAtlas(path) && !isWaitingForPixels(sheet))) {
        done();
    } else if (kind == kTexture) {
        textures().loadAsync(path, [done](Texture*) { done(); });
    } else if (kind == kArmature) {
        armatures().loadAsync(path, done);
    } else {
        // The sheet is decoded in the background first, so that the door and the bar keep moving.
        textures().loadAsync(sheet, [list = path, done](Texture*) {
            frames().addAtlas(list);
            done();
        });
    }
    showLoadedShare();
}

void Loading::increaseAssetLoadCount(bool movesBar) {
    m_busy = false;
    ++m_loadedCount;
    if (movesBar) showLoadedShare();
}

// In whole percents.
void Loading::showLoadedShare() {
    const std::size_t percent = m_loadedCount * 100 / m_queue.size();
    progressTo(static_cast<float>(percent));
}
