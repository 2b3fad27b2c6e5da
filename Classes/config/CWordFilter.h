#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace util {

// Finds dirty words in what the player types, however they are cased, widened or broken up by punctuation.
class CWordFilter {
public:
    static constexpr int kClean = 0;
    static constexpr int kDirty = 1;
    static constexpr int kInvalidUtf8 = -2;

    using Word = std::vector<int>;  // normalised code points, without the ignored ones
    struct Character {
        int code = 0;
        std::size_t position = 0;
    };
    using Limits = std::vector<std::uint16_t>;  // byte ranges, each high << 8 | low

    // The game's filter. It passes everything until InitWF has run.
    static CWordFilter* Instance();
    // Loads the game's filter from the word file and the server's words, replacing what it held.
    static int InitWF(const std::string& serverWords);

    int Init(const std::string& path, const std::string& extraWords);
    int LoadDirty(std::string_view wordList);
    void AddIgnoreWord();

    // kClean, kDirty or kInvalidUtf8. `filtered` receives the text with a star for each dirty character.
    int Filter(std::string_view text, std::string& filtered) const;
    int Filter(std::string_view text) const;

    // ---- Reading texts ----
    int CalcWord(int codePoint) const;  // the normalised code point; 0 for an ignored one
    static int GetFirstWord(std::string_view text, std::size_t& length);
    // Moves `position` on to the next character that counts. Gives 0 at the end of the text.
    int GetFirstNotIgnoreWord(std::string_view text, std::size_t& position, std::size_t& length) const;
    int Utf8ToDirtyString(std::string_view text, Word& word) const;
    int Utf8ToFindString(std::string_view text, std::vector<Character>& characters) const;

    // ---- UTF-8 ----
    static int CalcUtf8Bytes(unsigned char lead);
    static int CalcUnicodeBytes(int codePoint);
    static int UnicodeToUtf8(int codePoint, char* buffer, int bufferLength);

    // ---- Byte ranges ----
    static bool AddCLimits(Limits& limits, unsigned char low, unsigned char high);
    static bool CheckChIn(unsigned char byte, std::uint16_t range);
    static bool CheckChIn(unsigned char byte, const Limits& limits);
    static bool CheckMsgLimits(const char* text, const Limits& limits);
    static bool CheckVisual(const char* text);
    static bool CheckSimpVis(const char* text);
    static bool CheckNum(const char* text);
    // True for an empty text and for one with a blank or control byte. Adds the text's characters to `count`.
    static bool isTabCharacter(std::string_view text, int& count, bool& wide);

private:
    std::size_t dirtyLengthAt(const std::vector<Character>& characters, std::size_t index) const;

    std::map<int, bool> m_characters;  // true: a dirty word of one character; false: ignored
    std::map<std::pair<int, int>, std::vector<Word>> m_words;
};

}  // namespace util
