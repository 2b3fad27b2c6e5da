/*
 * Holds the fuzz targets, each a pair of functions: one sets the scene and returns sound inputs,
 * the other takes one input, sound or damaged, through the game's own readers. Where a target has
 * several readers, pick() puts the reader's index before a seed, and picked() and rest() part them
 * again. The preparing function must run before the first feed, since feeds rely on what it leaves
 * behind, such as the g_updates list, the stored uid or the moved package root. The feeds share
 * the game's managers and one writable folder, so several of them reset a manager or roll back
 * before or after an input.
 */
#include "tests/fuzz/Targets.h"

#include <filesystem>

#include "config/DataCipher.h"
#include "config/GameData.h"
#include "dungeon/Services.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "host/LocalServer.h"
#include "net/Envelope.h"
#include "net/MessageTags.h"
#include "net/NetworkManager.h"
#include "storage/DBManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"
#include "storage/TableText.h"
#include "tasks/TaskManager.h"
#include "tests/play/Explorer.h"
#include "tests/play/TownErrands.h"
#include "ui/Markup.h"

using namespace engine;
using namespace dungeon;
using play::Driver;

namespace fuzz {
namespace {

// Where a target has several readers, an input's first byte picks one and the rest is what it reads.
template <class List>
const auto& picked(const List& list, const std::string& input) {
    // The remainder keeps a damaged first byte within the list: with 14 answers, a byte of 16
    // picks index 2. An empty input reads the string's closing zero and picks the first.
    return list[static_cast<unsigned char>(input[0]) % std::size(list)];
}

std::string rest(const std::string& input) {
    return input.empty() ? input : input.substr(1);
}

std::string pick(std::size_t index, const std::string& text) {
    // One byte carries the index, so a list of more than 256 readers could not be told apart.
    return static_cast<char>(index) + text;
}

std::string scratch(const std::string& name, const std::string& bytes) {
    // The same name is written over each time, so the folder does not grow with the number of
    // inputs.
    files::write(files::writablePath() + name, bytes);
    return files::writablePath() + name;
}

void emptyTheStage(Driver& driver) {
    ui().clearMainScene();
    director().replaceScene(Scene::create());
    driver.step(2);
}

DBManager& save() {
    return *DBManager::getInstance();
}

// --- The run file

Inputs prepareRunFile(Driver& driver) {
    // Setting out is what leaves a run file behind; the read below is dereferenced at once and
    // needs it to be there.
    play::Explorer(driver).setOut(2);
    return {*files::read(mapModel().getSavePath())};
}

void feedRunFile(Driver& driver, const std::string& input) {
    emptyTheStage(driver);
    files::write(mapModel().getSavePath(), input);
    // The stage was emptied first, so no map scene is showing when its manager goes. The next
    // mapModel() call then has to start from the file alone.
    MapManager::destroy();
    // Refusing the file is a sound answer. Only an accepted one is loaded and shown, for 20 steps,
    // so that what it holds is used as well as parsed.
    if (!mapModel().tryLoadMapFile()) return;
    mapModel().loadDungeonInfo();
    director().replaceScene(ScrollMapScene::createScene());
    driver.step(20);
}

// --- The server's answers

const std::pair<const char*, const char*> kAnswers[] = {
    {http_tag::kDateTime,
     R"({"today":"20260601","save_file_unlock":true,"upload_count":5,"download_count":5,"save_file_upload_at":"x"})"},
    {http_tag::kNotice, R"j({"title":"discount_android","body":1,"content":"rate(0.8)time(June)"})j"},
    {http_tag::kNotice, R"({"title":"version_android","body":1.5,"content":"a|b"})"},
    {http_tag::kRedeem,
     R"({"loot":"{\"unitid\":\"10020_5\",\"hero\":\"10000:3\",\"gold\":5,\"function\":1,\"discovery\":2}","redeemcode":"A"})"},
    {http_tag::kRankBattle, R"({"ranks":[{"name":"a","score":1,"rank":1,"level":2,"cost":3}],"self":{"rank":1}})"},
    {http_tag::kUserInfo, R"({"identity":"1"})"},
    {http_tag::kOrder, R"([{"order_id":"A","product_id":"diamond_06"}])"},
    {http_tag::kVanish, R"({"success":true,"order_id":"A","product_id":"diamond_06"})"},
    {http_tag::kIpa, R"({"success":true,"order_id":"A","receipt":"r"})"},
    {http_tag::kUpload, R"({"status":4,"error_msg":"30","upload_count":1})"},
    {http_tag::kDownload, R"({"status":0,"download_count":1,"KeyValueInfo":"<<a|-b>>"})"},
    {http_tag::kFeedback, R"({"success":true})"},
    {http_tag::kShareStatus, R"({"status":true})"},
    {http_tag::kPing, R"({"success":true})"},
};

Inputs prepareAnswers(Driver&) {
    KeyValueDAO::saveValue(key::kServerUid, "1");
    KeyValueDAO::saveValue(key::kServerUidSecret, "secret of 1");  // so that every request leaves at once
    Inputs inputs;
    for (const auto& [tag, answer] : kAnswers) inputs.push_back(pick(inputs.size(), answer));
    return inputs;
}

void feedAnswer(Driver& driver, const std::string& input) {
    const std::string tag = picked(kAnswers, input).first;
    // The damaged text is sealed here, after the damage, so the envelope itself is whole and the
    // reader behind it gets the bytes. Requests with another tag get a default response. Tag and
    // body are captured by value because the responder is handed over to http().
    http().setResponder([tag, body = envelope::seal(rest(input))](const HttpRequest& request) {
        return request.tag == tag ? HttpResponse{.code = 200, .body = body} : HttpResponse{};
    });
    NetworkManager::sharedInstance()->sendPBMessage(tag, "{}");
    host::goOffline();
    driver.step(3);
    ui().stopAndRemoveMsgInfo();
}

// --- A cloud save's text

constexpr const char* kTables[] = {"Hero", "ItemObject", "KeyValueInfo", "Task", "Tutorial", "BattleActor"};

Inputs prepareCloudText(Driver&) {
    DBManager::TableTexts texts;
    save().getTableStr(texts);
    Inputs inputs;
    for (const char* table : kTables) inputs.push_back(pick(inputs.size(), texts[table]));
    return inputs;
}

void feedCloudText(Driver&, const std::string& input) {
    const auto records = table_text::decode(rest(input));
    // A text may decode to records that cannot be encoded, which is fine. If they can, decoding
    // them again must give the same records; abort() turns a silent difference into a crash that
    // the fuzzer notices.
    if (const auto again = table_text::encode(records); again && table_text::decode(*again) != records) std::abort();
    // Keying a database is slow on purpose, so only a share of the texts get that far.
    constexpr std::size_t kShare = 32;
    // The share, about one in 32, is drawn from the input's hash and not from chance, so within a
    // run the same text takes the same way each time.
    if (!table_text::isWhole(rest(input)) || std::hash<std::string>()(input) % kShare != 0) return;
    save().createDBByTable({{picked(kTables, input), rest(input)}});
}

// --- The texts inside a save

std::vector<std::string> g_updates;  // one statement for each stored value

Inputs prepareStoredTexts(Driver& driver) {
    play::fillUp(ContainerBag, inventory().getEmptyCount(ContainerBag) - 1);
    emptyTheStage(driver);
    Inputs inputs;
    const auto add = [&inputs](const std::string& update, const std::string& value) {
        // The index is read before the statement is added, so it is the place that the statement
        // is about to take: 0 for the first value, then 1.
        inputs.push_back(pick(g_updates.size(), value));
        g_updates.push_back(update);
    };
    for (const std::string table : {"Hero", "ItemObject", "Task", "KeyValueInfo"}) {
        const RowList columns = save().excuteQuery("PRAGMA table_info(" + table + ")");
        // The rowid gets a name of its own, so that the UPDATE can address the row whatever
        // columns the table has.
        const RowList rows = save().excuteQuery("SELECT rowid AS place, * FROM " + table);
        const bool isKeyValue = table == "KeyValueInfo";
        for (const Row& row : dataRows(rows)) {
            // In the key-value table each row holds a different text, so every row is taken, but
            // only its second column. The other tables give every column of their first row.
            for (const Row& column : isKeyValue ? dataRows(columns).subspan(1, 1) : dataRows(columns)) {
                const std::string& name = column.text("name");
                add(formatText("UPDATE %s SET %s = ? WHERE rowid = %d", table, name, row.integer("place")),
                    row.text(name));
            }
            if (!isKeyValue) break;
        }
    }
    return inputs;
}

void feedStoredText(Driver& driver, const std::string& input) {
    // The damage lives inside a transaction that is rolled back below, so each input meets the
    // save as it was prepared, with one value changed.
    save().beginTransaction();
    save().excuteUpdate(picked(g_updates, input), false, {rest(input)});
    // The managers are dropped after the update and before the loading, so what follows has to
    // come from the damaged row and not from what they held in memory.
    ItemGOManager::destroyInstance();
    PlayerManager::destroyInstance();
    TaskManager::destoryInstance();
    profile().loadSetting();
    profile().loadDisk();
    inventory().getEmptyCount(ContainerBag);
    TaskManager::getInstance()->loadTaskData();
    save().rollbackTransaction();
    driver.step();
}

// --- Text packs and enciphered tables

Inputs prepareTextPack(Driver& driver) {
    emptyTheStage(driver);
    // Both seeds are read before the package root moves to the writable folder. From then on the
    // pack is looked for where feedTextPack() writes it.
    Inputs inputs{*files::read("text/bless.idx"), *files::read("text/bless.en")};
    std::filesystem::create_directory(files::writablePath() + "text");
    files::setPackageRoot(files::writablePath());
    return inputs;
}

void feedTextPack(Driver&, const std::string& input) {
    scratch("text/bless.idx", input);
    // An input of even length serves as both index and text. An odd one gives the text its second
    // part only, so that offsets and text disagree: of "abcde" the text is "cde".
    scratch("text/bless.en", input.substr(input.size() % 2 == 0 ? 0 : input.size() / 2));
    StringManager* strings = StringManager::sharedInstance();
    strings->preloadPack("en", {"bless"});
    // The lower bound keeps substr() from throwing on a short input: with two bytes it starts at 2
    // and adds nothing to the prefix.
    strings->getStringURI("LC_BLESS_" + input.substr(std::min<std::size_t>(4, input.size()), 12));
    strings->getStringURI(input);
    decipherXxtea(input, "0123456789abcdef");
}

// --- Colour markup and formats

Inputs prepareMarkup(Driver&) {
    return {"Kill |[10](255_0_0)| wolves, 狼", "Gained :[Sword](4)@more", "%d of %s: %0.2f%% %lld"};
}

void feedMarkup(Driver& driver, const std::string& input) {
    RichText* wrapped = markup::richText(markup::parse(input), 20);
    wrapped->setContentSize({120, 0});
    wrapped->getContentSize();
    markup::richText(markup::parseToast(input), 20)->getContentSize();
    // The input itself is the format. Its conversions need not match these three arguments in kind
    // or number; the third seed already asks for four.
    formatText(markup::plainText(input), 7, "seven", 7.5);
    // The cut counts bytes, so it can fall inside a character such as 狼, which takes three.
    StringManager::sharedInstance()->getContentByPixel(input.substr(0, 60), 100, "", 20);
    driver.step();
}

// --- The room-layout language

Inputs prepareRoomLayouts(Driver& driver) {
    play::Explorer(driver).setOut(1);
    emptyTheStage(driver);
    return {"<|main_door|chest(203)", "statue(301)|dump(701)|up_door", "trap(601)|barrier|>",
            "portal(1)|controller(1)|down_door", "control_door(1)|group(20000:20100:20200)|slot(1)"};
}

void feedRoomLayout(Driver& driver, const std::string& input) {
    // A new map manager for each input keeps the last layout out of the next, so a result depends
    // on one input alone.
    MapManager::destroy();
    mapModel().loadMapMode();
    mapModel().createMapNodeFromStr(1, input, 0, enumDungeonType::Laboratory);
    driver.step();
}

// --- The engine's loaders

const std::pair<const char*, void (*)(const std::string&)> kLoaders[] = {
    {"tip_node.csb",
     [](const std::string& path) {
         Node* root = loadLayout(path);
         if (!root) return;
         root->runAction(loadTimeline(path));
         director().getRunningScene()->addChild(root);
     }},
    {"RankDialog.csb", [](const std::string& path) { director().getRunningScene()->addChild(loadLayout(path)); }},
    {"anim/ui/loading/loading.csb",
     [](const std::string& path) {
         // The name matches the scratch file that feedLoader() writes.
         Armature* figure = armatures().load(path) ? Armature::create("input") : nullptr;
         // The data leaves the cache before the figure plays, so the figure has to hold on to what
         // it uses.
         armatures().remove(path);
         if (figure) figure->play("loading");
         director().getRunningScene()->addChild(figure);
     }},
    {"pack/Default/Default0.plist",
     [](const std::string& path) {
         frames().addAtlas(path);
         frames().removeAtlas(path);
         director().getRunningScene()->addChild(ParticleSystem::create(path));
     }},
    {"anim/ui/loading/loading.png",
     [](const std::string& path) {
         textures().load(path);
         textures().remove(path);
     }},
};

Inputs prepareLoaders(Driver& driver) {
    emptyTheStage(driver);
    // The pictures go beside the scratch input, where a file that names its picture relative to
    // itself can find it.
    scratch("loading.png", files::read("anim/ui/loading/loading.png").value());
    scratch("Default0.png", files::read("pack/Default/Default0.png").value());
    Inputs inputs;
    for (const auto& [sample, load] : kLoaders) inputs.push_back(pick(inputs.size(), files::read(sample).value()));
    // The loader at index 3 also reads its file as a particle system, for which its atlas sample
    // is no sound input, so this seed is written out. The 3 must follow if kLoaders is reordered.
    inputs.push_back(
        pick(3,
             "<plist><dict><key>image</key><string>gold_icon.png</string><key>maxParticles</key><real>9</real>"
             "<key>life</key><real>1</real><key>startColor</key><string>1 2 3 4</string></dict></plist>"));
    return inputs;
}

void feedLoader(Driver& driver, const std::string& input) {
    picked(kLoaders, input).second(scratch("input", rest(input)));
    driver.step(3);
    // The next input starts with an empty scene.
    director().getRunningScene()->removeAllChildren();
}

}  // namespace

const std::vector<Target>& targets() {
    // The list is built once and stays in place, so a pointer to a target remains good. The names
    // serve as test names too, so they keep to letters, digits and underscores.
    static const std::vector<Target> kTargets{
        {"run_file", prepareRunFile, feedRunFile},
        {"server_answers", prepareAnswers, feedAnswer},
        {"cloud_text", prepareCloudText, feedCloudText},
        {"stored_texts", prepareStoredTexts, feedStoredText},
        {"text_packs", prepareTextPack, feedTextPack},
        {"markup", prepareMarkup, feedMarkup},
        {"room_layouts", prepareRoomLayouts, feedRoomLayout},
        {"engine_loaders", prepareLoaders, feedLoader},
    };
    return kTargets;
}

}  // namespace fuzz
