#pragma once

#include <map>
#include <string>

// Loads the data tables into GameData and turns short keys into the texts of the "textconfig" sheet.
class ConfigManager {
public:
    // Both property lists have two levels: group to (path to kind), and section to (key to text).
    using Sections = std::map<std::string, std::map<std::string, std::string>>;

    static ConfigManager* sharedInstance();

    ConfigManager(const ConfigManager&) = delete;
    ConfigManager& operator=(const ConfigManager&) = delete;

    // ---- Texts. A missing one comes back as its whole "LC_TEXTCONFIG_" key. ----
    std::string getSkillPrefix(const std::string& key) const;
    std::string getCharactorPrefix(const std::string& key) const;
    std::string getBagInfo(const std::string& key) const;
    std::string getUIInfo(const std::string& key) const;
    std::string getMsgInfo(const std::string& key) const;
    std::string getMonsterCharactor(const std::string& key) const;
    std::string getMapInfo(const std::string& key) const;
    std::string getEquipmentType(const std::string& key) const;
    std::string getDungeonName(const std::string& key) const;
    std::string getBattleReport(const std::string& key) const;
    std::string getTextInfo(const std::string& section, const std::string& key) const;
    std::string getTesselUIInfo(const std::string& section, const std::string& layout, const std::string& widget) const;

    // ---- Property lists ----
    const Sections& getLoadingInfo() const { return m_loadingInfoMap; }
    std::string getTextConfig(const std::string& section, const std::string& key) const;

    // ---- Data tables ----
    // A file that is missing or malformed leaves its table empty and is named by damagedTable(): the game must not
    // start on it, for a save would meet its rows missing.
    void loadAllProperty();
    const std::string& damagedTable() const { return m_damagedTable; }
    // A second load would add nothing, for a table keeps the first row of each id: the title skips it.
    void loadAllPropertyOnce() {
        if (!m_tablesLoaded) loadAllProperty();
    }
    void getRoleProtoFromFile(const std::string& path);
    void getRoundSkillProto(const std::string& path);
    void getCharactorProtoFromFile();
    void getHeroNameFromFile(const std::string& path);
    void getDeviceDataFromFile(const std::string& path);
    void getDungeonInfoFromFile();
    void getQuestItemDataFromFile(const std::string& path);
    void getWeaponryDataFromFile(const std::string& path);
    void getSuitDataFromFile();
    void getDropsRateFromFile();
    void getTutorialInfoFromFile();
    void getHeroTalkInfoFromFile();
    void getAudioFromFile();
    void getDialogInfoFromFile();
    void getUnLockInfoFromFile();
    void getBlessInfoFromFile();
    void getBuffProtoFromFile();
    void getUnlimitedTowerFromFile();
    void getProductDataFromFile();
    void getTaskInfoFromFile();
    void getArtFontInfoFromFile();
    void getQuestDataFromFile(const std::string& path);  // a file of tips; not one of the start-up tables

    // ---- Data-file check: do the tables still begin as they did when the game was built? ----
    std::string getBase64ByFile(const std::string& path) const;
    bool checkBase64(const std::string& path, const std::string& expected) const;
    bool checkAllBase64() const;
    void printAllBase64() const;

private:
    ConfigManager();
    void noteRead(const std::string& path, bool read);

    Sections m_loadingInfoMap;
    Sections m_textConfigMap;
    bool m_tablesLoaded = false;
    std::string m_damagedTable;  // the first table of the last load that did not read
};
