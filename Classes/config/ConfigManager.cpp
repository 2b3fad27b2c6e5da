/*
 * Turns a section and a short key into the text the game shows. The named getters differ only in
 * the section they pass to getTextInfo, which builds the full key and asks StringManager for its
 * words. Two property lists are read separately, once, when the first call of sharedInstance
 * builds the object; getTextConfig answers from one of them and does not touch StringManager.
 */
#include "config/ConfigManager.h"

#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "engine/Engine.h"

namespace {

// Keeps just the text of each value. A section without keys leaves no entry, since sections[name]
// is created by its first key.
ConfigManager::Sections loadSections(const std::string& path) {
    ConfigManager::Sections sections;
    const engine::Value list = engine::loadPropertyList(path);
    for (const auto& [name, section] : list.map) {
        for (const auto& [key, value] : section.map) sections[name][key] = value.text;
    }
    return sections;
}

// Section "bagInfo" and key "full" give "LC_TEXTCONFIG_bagInfo_full".
std::string textKey(const std::string& section, const std::string& key) {
    return "LC_TEXTCONFIG_" + section + "_" + key;
}

}  // namespace

ConfigManager* ConfigManager::sharedInstance() {
    static ConfigManager instance;
    return &instance;
}

ConfigManager::ConfigManager()
    : m_loadingInfoMap(loadSections("config/LoadingInfo.plist")),
      m_textConfigMap(loadSections("config/TextConfig.plist")) {}

std::string ConfigManager::getTextConfig(const std::string& section, const std::string& key) const {
    // A missing section or key gives an empty string here, not the key as in getTextInfo.
    const auto texts = m_textConfigMap.find(section);
    return texts != m_textConfigMap.end() && texts->second.contains(key) ? texts->second.at(key) : std::string();
}

std::string ConfigManager::getTextInfo(const std::string& section, const std::string& key) const {
    const std::string uri = textKey(section, key);
    const std::string words = StringManager::sharedInstance()->getStringURI(uri);
    // Words that contain "LC" anywhere count as a failed lookup and are replaced by the full key.
    // An empty text passes through unchanged.
    return text::contains(words, "LC") ? uri : words;
}

// Covers the one case getTextInfo lets through, an empty text, so a message never comes back
// blank.
std::string ConfigManager::getMsgInfo(const std::string& key) const {
    const std::string message = getTextInfo("msgInfo", key);
    return message.empty() ? textKey("msgInfo", key) : message;
}

// Layout "bag" and widget "title" are looked up as the single key "bag_title".
std::string ConfigManager::getTesselUIInfo(const std::string& section, const std::string& layout,
                                           const std::string& widget) const {
    return getTextInfo(section, layout + "_" + widget);
}

std::string ConfigManager::getSkillPrefix(const std::string& key) const {
    return getTextInfo("skillPrefix", key);
}

std::string ConfigManager::getCharactorPrefix(const std::string& key) const {
    return getTextInfo("charactorPrefix", key);
}

std::string ConfigManager::getBagInfo(const std::string& key) const {
    return getTextInfo("bagInfo", key);
}

std::string ConfigManager::getUIInfo(const std::string& key) const {
    return getTextInfo("castleUI", key);
}

std::string ConfigManager::getMonsterCharactor(const std::string& key) const {
    return getTextInfo("MonsterCharactor", key);
}

std::string ConfigManager::getMapInfo(const std::string& key) const {
    return getTextInfo("mapInfo", key);
}

std::string ConfigManager::getEquipmentType(const std::string& key) const {
    return getTextInfo("equipmentType", key);
}

std::string ConfigManager::getDungeonName(const std::string& key) const {
    return getTextInfo("dungeonName", key);
}

std::string ConfigManager::getBattleReport(const std::string& key) const {
    return getTextInfo("battleReport", key);
}
