#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine

// The language in force, its texts, its fonts and its variants of lettered pictures.
// It reads the player's choice of language when it is created, so the save must be open before its first use.
class StringManager {
public:
    static constexpr char kGameFont[] = "res/fonts/MiNi_Jian_Mei_Hei.ttf";
    static constexpr char kLayoutFont[] = "fonts/MiNi_Jian_Mei_Hei.ttf";  // the same face, as layouts name it
    static constexpr char kSystemFont[] = "Helvetica";

    static StringManager* sharedInstance();

    StringManager(const StringManager&) = delete;
    StringManager& operator=(const StringManager&) = delete;

    // ---- Language ----
    const std::string& getSelectedLanguage() const { return m_selectedLanguage; }
    void setSelectedLanguage(const std::string& language) { m_selectedLanguage = language; }
    std::string getCurLanguageStr();
    bool isCanUseRichText();
    std::string getFacebookUrlStr() const;

    // ---- Text packs ----
    // Reads a language's whole pack on a thread of its own, for the first switchPack() in that language to take. The
    // package's search paths must be settled, and stay so until the pack is taken or dropped.
    static void readPackAhead(const std::string& language);
    // Waits for that thread, which reads through the package's search paths, before they may change.
    static void waitForPackReadAhead();
    // Waits for it and throws its pack away, for a start that ends before the save is open.
    static void dropPackReadAhead();
    bool switchPack(const std::string& language);
    bool preloadPack(const std::string& language, const std::vector<std::string>& sheets);
    bool preloadPackSheet(const std::string& language, const std::string& sheet);
    bool preloadPackSheetIndex(const std::string& sheet);
    void unloadPack();

    // ---- Lookups ----
    // The text of "LC_<sheet>_<key>". Anything else, and a key without a text, comes back unchanged.
    std::string getStringURI(const std::string& uri) const;
    std::string getExtendLocalStr(const std::string& key) const;
    std::string getString(const std::string& key, const std::string& sheet) const;
    int getSheetCount(const std::string& sheet) const;
    // The text of one key, read afresh from the sheet's files in `folder`, for words wanted before the save is open.
    // Empty when either file is unreadable or lacks the key.
    static std::string readPackText(const std::string& folder, const std::string& sheet, const std::string& language,
                                    const std::string& key);

    // ---- Pictures with words in them ----
    std::string getLocalizedFile(const std::string& name);
    void checkLocalizationPack(std::string& path);

    // ---- Fonts and fitting ----
    std::string getFontName();
    engine::Label* createLabel(const std::string& text, int fontSize);
    // Sets the text of a text widget, a label or a button, in a font that has the language's letters.
    void setTextOrLabelFontName(engine::Node* node, const std::string& text);
    // The text itself when it is narrower than `width`, else as much of it as fits before "...".
    std::string getContentByPixel(const std::string& text, int width, const std::string& fontName,
                                  float fontSize) const;
    // How a name is fitted into `width`: whole in the largest size from `fontSize` down to three quarters of it, a
    // point at a time, and only past that cut with "..." in the smallest.
    struct FittedName {
        std::string text;
        float fontSize;
    };
    FittedName fitName(const std::string& text, int width, const std::string& fontName, float fontSize) const;
    // Gives every "LC_" widget below `node` its text and corrects the font of every "lc_" widget.
    void initLocationText(const std::string& layoutName, engine::Node* node);

private:
    StringManager();
    // Whether the pack read ahead is complete, once it has been taken; nothing when there is none of this language.
    std::optional<bool> takePackReadAhead(const std::string& language);

    std::string m_curLanguage;
    std::string m_selectedLanguage;
    std::map<std::string, std::vector<std::string>> m_sheetTexts;
    std::map<std::string, std::map<std::string, std::size_t>> m_sheetKeys;
};
