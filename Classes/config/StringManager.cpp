#include "config/StringManager.h"

#include <algorithm>
#include <future>
#include <optional>

#include "app/BuildSettings.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"
#include "engine/text/Font.h"
#include "storage/KeyValueDAO.h"
#include "storage/StorageKeys.h"

namespace {

constexpr const char* kSheets[] = {"quest",    "item",     "tutorial", "skill",      "charactor", "device",
                                   "loading",  "question", "task",     "product",    "actor",     "dungeon",
                                   "weaponry", "unlock",   "bless",    "textconfig", "extend",    "artfont"};
constexpr std::string_view kKeyPrefix = "LC_";
constexpr std::size_t kMaxSheetNameLength = 94;
constexpr std::size_t kMaxKeyLength = 511;

bool isOneOf(std::string_view value, std::initializer_list<std::string_view> candidates) {
    return engine::contains(candidates, value);
}

bool isChinese(std::string_view language) {
    return isOneOf(language, {"cn", "zh"});
}

std::string deviceLanguage() {
    const std::string& code = engine::hostServices().languageCode;
    if (isChinese(code)) return isOneOf(engine::java::getCountryCodeJNI(), {"HK", "TW", "MO"}) ? "zh" : "cn";
    if (code == "ko") return "kr";
    // No phone reports these, but a desktop may name the game's Japanese and Indonesian packs by their codes.
    return isOneOf(code, {"fr", "de", "es", "ru", "pt", "jp", "idn"}) ? code : "en";
}

std::optional<std::size_t> takeLength(std::string_view& bytes) {
    if (bytes.size() < 2) return std::nullopt;
    const std::size_t length = static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
    bytes.remove_prefix(2);
    return length;
}

// Both files of a sheet are a 16-bit count and that many texts, each after its 16-bit length.
std::optional<std::vector<std::string>> readTexts(const std::string& path, std::size_t maxLength = std::string::npos) {
    const std::string file = engine::files::read(path).value_or("");
    std::string_view rest = file;
    const auto count = takeLength(rest);
    if (!count) return std::nullopt;
    std::vector<std::string> texts;
    while (texts.size() < *count) {
        const auto length = takeLength(rest);
        if (!length || *length > std::min(maxLength, rest.size())) return std::nullopt;
        const std::string_view record = rest.substr(0, *length);
        texts.emplace_back(record.substr(0, record.find('\0')));
        rest.remove_prefix(*length);
    }
    return texts;
}

using SheetKeys = std::map<std::string, std::map<std::string, std::size_t>>;
using SheetTexts = std::map<std::string, std::vector<std::string>>;

// A sheet's keys by their place in its texts. The keys are the same in every language.
bool readSheetKeys(const std::string& sheet, SheetKeys& keys, std::vector<std::string>& unreadable) {
    if (sheet.empty() || sheet.size() > kMaxSheetNameLength) return false;
    auto& index = keys[sheet];
    index.clear();
    const std::string path = "text/" + sheet + ".idx";
    const auto read = readTexts(path, kMaxKeyLength);
    if (!read) {
        unreadable.push_back(path);
        return false;
    }
    for (std::size_t i = 0; i < read->size(); ++i) index.try_emplace((*read)[i], i);
    return true;
}

// A language code that could steer a path: the language comes from the save, which may have come from the server.
bool isUnsafeLanguage(const std::string& language) {
    return language.find_first_of("./\\") != std::string::npos;
}

// A sheet's texts in one language, once its keys are read.
bool readSheetTexts(const std::string& language, const std::string& sheet, SheetTexts& texts,
                    std::vector<std::string>& unreadable) {
    const std::string path = "text/" + sheet + "." + language;
    auto read = readTexts(path);
    if (!read) unreadable.push_back(path);
    if (read) texts[sheet] = std::move(*read);  // a sheet loaded again takes its new texts
    return read.has_value();
}

bool readSheet(const std::string& language, const std::string& sheet, SheetKeys& keys, SheetTexts& texts,
               std::vector<std::string>& unreadable) {
    if (isUnsafeLanguage(language) || !readSheetKeys(sheet, keys, unreadable)) return false;
    return readSheetTexts(language, sheet, texts, unreadable);
}

void reportUnreadable(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) engine::files::reportUnreadable(path);
}

// A whole pack, read on a thread of its own while the window opens. What does not read is told once the pack is taken,
// when there is a screen to tell it on.
struct Pack {
    std::string language;
    SheetKeys keys;
    SheetTexts texts;
    std::vector<std::string> unreadable;
    bool complete = true;
};

std::future<Pack>& packReadAhead() {
    static std::future<Pack> reading;
    return reading;
}

}  // namespace

StringManager* StringManager::sharedInstance() {
    static auto* const instance = new StringManager();
    return instance;
}

StringManager::StringManager() : m_selectedLanguage(KeyValueDAO::loadValue(key::kSelectedLanguage)) {}

// ---- Language ----

std::string StringManager::getCurLanguageStr() {
    if (!m_selectedLanguage.empty()) return m_selectedLanguage;
    if (m_curLanguage.empty()) m_curLanguage = deviceLanguage();
    return m_curLanguage;
}

bool StringManager::isCanUseRichText() {
    return isOneOf(getCurLanguageStr(), {"cn", "zh", "en", "kr"});
}

std::string StringManager::getFacebookUrlStr() const {
    return isChinese(m_curLanguage) ? build_settings::kCommunityLinkChinese : build_settings::kCommunityLink;
}

// ---- Text packs ----

void StringManager::readPackAhead(const std::string& language) {
    packReadAhead() = std::async(std::launch::async, [language] {
        Pack pack{.language = language};
        for (const char* sheet : kSheets)
            pack.complete = readSheet(language, sheet, pack.keys, pack.texts, pack.unreadable) && pack.complete;
        return pack;
    });
}

void StringManager::waitForPackReadAhead() {
    if (packReadAhead().valid()) packReadAhead().wait();
}

void StringManager::dropPackReadAhead() {
    if (packReadAhead().valid()) packReadAhead().get();
}

bool StringManager::switchPack(const std::string& language) {
    m_curLanguage = language;
    engine::setFontLanguage(language);
    engine::setFormatLanguage(language);
    const std::optional<bool> readAhead = takePackReadAhead(language);
    const bool complete = readAhead ? *readAhead : preloadPack(language, {std::begin(kSheets), std::end(kSheets)});
    engine::setDecimalMark(getStringURI("LC_TEXTCONFIG_castleUI_decimalMark"));
    return complete;
}

// The pack is taken only by the first switch, and only in the language it was read in; whichever language the save
// chose instead is read here as before.
std::optional<bool> StringManager::takePackReadAhead(const std::string& language) {
    if (!packReadAhead().valid()) return std::nullopt;
    Pack pack = packReadAhead().get();
    if (pack.language != language) return std::nullopt;
    m_sheetKeys = std::move(pack.keys);
    m_sheetTexts = std::move(pack.texts);
    reportUnreadable(pack.unreadable);
    return pack.complete;
}

bool StringManager::preloadPack(const std::string& language, const std::vector<std::string>& sheets) {
    unloadPack();
    bool complete = true;
    for (const std::string& sheet : sheets) complete = preloadPackSheet(language, sheet) && complete;
    return complete;
}

bool StringManager::preloadPackSheet(const std::string& language, const std::string& sheet) {
    if (isUnsafeLanguage(language) || !preloadPackSheetIndex(sheet)) return false;
    std::vector<std::string> unreadable;
    const bool read = readSheetTexts(language, sheet, m_sheetTexts, unreadable);
    reportUnreadable(unreadable);
    return read;
}

bool StringManager::preloadPackSheetIndex(const std::string& sheet) {
    std::vector<std::string> unreadable;
    const bool read = readSheetKeys(sheet, m_sheetKeys, unreadable);
    reportUnreadable(unreadable);
    return read;
}

void StringManager::unloadPack() {
    m_sheetTexts.clear();
    m_sheetKeys.clear();
}

// ---- Lookups ----

std::string StringManager::getStringURI(const std::string& uri) const {
    const auto sheetEnd = uri.find('_', kKeyPrefix.size());
    if (!uri.starts_with(kKeyPrefix) || sheetEnd == std::string::npos) return uri;
    const std::string sheet = text::toLower(uri.substr(kKeyPrefix.size(), sheetEnd - kKeyPrefix.size()));
    std::string key = uri.substr(sheetEnd + 1);
    if (key.starts_with("SLHM_") || key.starts_with("MLHM_")) key.erase(0, key.find('_') + 1);

    std::string words = getString(key, sheet);
    if (words.empty()) return uri;
    if (words == " ") return {};  // a translator's way of asking for no text
    std::ranges::replace(words, '$', '\n');
    return words;
}

std::string StringManager::getExtendLocalStr(const std::string& key) const {
    return getStringURI("LC_EXTEND_" + key);
}

std::string StringManager::getString(const std::string& key, const std::string& sheet) const {
    const auto keys = m_sheetKeys.find(sheet);
    const auto texts = m_sheetTexts.find(sheet);
    if (keys == m_sheetKeys.end() || texts == m_sheetTexts.end()) return {};
    const auto entry = keys->second.find(key);
    if (entry == keys->second.end() || entry->second >= texts->second.size()) return {};
    return texts->second[entry->second];
}

std::string StringManager::readPackText(const std::string& folder, const std::string& sheet,
                                        const std::string& language, const std::string& key) {
    const auto keys = readTexts(folder + sheet + ".idx", kMaxKeyLength);
    const auto texts = readTexts(folder + sheet + "." + language);
    if (!keys || !texts) return {};
    const auto entry = std::ranges::find(*keys, key);
    const auto index = static_cast<std::size_t>(entry - keys->begin());
    return index < texts->size() ? (*texts)[index] : std::string();
}

int StringManager::getSheetCount(const std::string& sheet) const {
    // However many texts a sheet holds, its count is never negative: the castle draws a loading tip from it.
    const auto texts = m_sheetTexts.find(sheet);
    return texts == m_sheetTexts.end() ? 0 : static_cast<int>(texts->second.size());
}

// ---- Pictures with words in them ----

std::string StringManager::getLocalizedFile(const std::string& name) {
    // The logos spell the game's name, so each script has its own; only the lessons' pictures, which have no
    // words, are shared by the two Chinese packs.
    const std::string language = getCurLanguageStr();
    if (name == "loading") return "loading_logo_" + language + ".png";
    if (name == "login_logo") return "login_logo_" + language + ".png";
    const bool isButton = isOneOf(name, {"menu_go_castle", "menu_go_dungeon", "menu_start", "menu_restart"});
    return isButton ? name + "_" + language + ".png" : std::string();
}

void StringManager::checkLocalizationPack(std::string& path) {
    constexpr std::string_view kFolder = "pack/";
    const auto folder = path.find(kFolder);
    if (folder == std::string::npos) return;
    const std::string pack = path.substr(folder + kFolder.size());
    if (!isOneOf(pack, {"castle_tuto", "map_tuto", "lesson"})) return;
    const std::string language = getCurLanguageStr();
    // Only the pack's own folder at the end takes the language; a folder of the same name further up is left alone.
    path += "_" + (pack == "lesson" && isChinese(language) ? "cn" : language);
}
