/*
 * Finds and masks listed words in UTF-8 text, and offers byte checks and UTF-8 helpers that need
 * no list. Words and texts take the same path: they are decoded, folded to half-width lower case
 * and stripped of ignored characters, so "B-a-D" matches "bad". One character map serves two
 * purposes: false marks an ignored character, true a word of one character, and an absent entry an
 * ordinary character. Longer words are grouped by their first two characters. The list has to be
 * loaded before texts are filtered.
 */
#include "config/CWordFilter.h"

#include <algorithm>
#include <bit>
#include <span>

#include "config/TextUtil.h"
#include "engine/Engine.h"

namespace util {
namespace {

constexpr char kWordFile[] = "config/dirty.key";

// Blanks, control characters and punctuation, which cannot disguise a word.
constexpr std::pair<int, int> kIgnoredRanges[] = {
    {0x01, 0x2F},     {0x3A, 0x40},     {0x5B, 0x60},     {0x7B, 0x7F},
    {0x2011, 0x201E}, {0x3001, 0x3002}, {0x300A, 0x300B}, {0x3010, 0x3011},
};

int fold(int codePoint) {
    constexpr int kFullWidthFirst = 0xFF01, kFullWidthLast = 0xFF5E, kIdeographicSpace = 0x3000;
    if (codePoint == kIdeographicSpace) return ' ';
    // 0xFF21, the full-width A, becomes 0x41 here and 0x61 below.
    if (codePoint >= kFullWidthFirst && codePoint <= kFullWidthLast) codePoint += '!' - kFullWidthFirst;
    return codePoint >= 'A' && codePoint <= 'Z' ? codePoint - 'A' + 'a' : codePoint;
}

CWordFilter::Limits limitsOf(std::initializer_list<std::pair<char, char>> ranges) {
    CWordFilter::Limits limits;
    for (const auto& [low, high] : ranges) CWordFilter::AddCLimits(limits, low, high);
    return limits;
}

}  // namespace

CWordFilter* CWordFilter::Instance() {
    static CWordFilter filter;
    return &filter;
}

int CWordFilter::InitWF(const std::string& serverWords) {
    return Instance()->Init(kWordFile, serverWords);
}

int CWordFilter::Init(const std::string& path, const std::string& extraWords) {
    // Without the file, the extra words alone make up the list.
    return LoadDirty(engine::files::read(path).value_or("") + extraWords);
}

int CWordFilter::LoadDirty(std::string_view wordList) {
    m_characters.clear();
    m_words.clear();
    // Has to come before the lines are read, because Utf8ToDirtyString() looks up the ignored
    // characters in this map.
    AddIgnoreWord();
    for (const std::string& line : text::split(wordList, "\n")) {
        Word word;
        Utf8ToDirtyString(line, word);
        if (word.size() == 1) m_characters.try_emplace(word.front(), true);
        if (word.size() < 2) continue;
        std::vector<Word>& candidates = m_words[{word[0], word[1]}];
        if (std::ranges::find(candidates, word) == candidates.end()) candidates.push_back(word);
    }
    return 0;
}

void CWordFilter::AddIgnoreWord() {
    for (const auto& [first, last] : kIgnoredRanges) {
        for (int codePoint = first; codePoint <= last; ++codePoint) m_characters[codePoint] = false;
    }
}

int CWordFilter::Filter(std::string_view text, std::string& filtered) const {
    filtered.clear();
    std::vector<Character> characters;
    if (Utf8ToFindString(text, characters) != 0) return kInvalidUtf8;
    if (characters.empty()) return kClean;

    int result = kClean;
    std::size_t copied = 0;
    for (std::size_t index = 0; index < characters.size();) {
        const std::size_t length = dirtyLengthAt(characters, index);
        if (length > 0) {
            // One star per matched character, with the ignored ones between them swallowed: for
            // the word "bad", "so b-a-d!" becomes "so ***!".
            filtered.append(text.substr(copied, characters[index].position - copied)).append(length, '*');
            const std::size_t last = characters[index + length - 1].position;
            // Copying resumes after the whole last character, which may take several bytes.
            copied = last + CalcUtf8Bytes(text[last]);
            result = kDirty;
        }
        index += std::max<std::size_t>(length, 1);
    }
    filtered.append(text.substr(copied));
    return result;
}

int CWordFilter::Filter(std::string_view text) const {
    std::string discarded;
    return Filter(text, discarded);
}

// The length of the longest dirty word that begins at the index; 0 when none does.
std::size_t CWordFilter::dirtyLengthAt(const std::vector<Character>& characters, std::size_t index) const {
    const auto rest = std::span(characters).subspan(index);
    // An entry found here is a one-character word, because ignored characters were left out of the
    // vector.
    std::size_t longest = m_characters.contains(rest[0].code) ? 1 : 0;
    const auto candidates = rest.size() > 1 ? m_words.find({rest[0].code, rest[1].code}) : m_words.end();
    if (candidates == m_words.end()) return longest;
    for (const Word& word : candidates->second) {
        if (word.size() <= rest.size() && std::ranges::equal(word, rest.first(word.size()), {}, {}, &Character::code)) {
            longest = std::max(longest, word.size());
        }
    }
    return longest;
}

int CWordFilter::CalcWord(int codePoint) const {
    const int folded = fold(codePoint);
    const auto entry = m_characters.find(folded);
    // 0 stands for an ignored character; a NUL in the text also comes out as 0 and is skipped.
    return entry == m_characters.end() || entry->second ? folded : 0;
}

int CWordFilter::GetFirstWord(std::string_view text, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text.empty() ? '\0' : text.front());
    const int bytes = CalcUtf8Bytes(lead);
    if (bytes < 0 || (bytes > 1 && std::cmp_less(text.size(), bytes))) return -1;
    // Drops the length bits of the lead: E4 BD A0 gives 4, then 0x13D, then 0x4F60.
    int codePoint = bytes == 1 ? lead : lead & (0x7F >> bytes);
    for (int i = 1; i < bytes; ++i) {
        if ((text[i] & 0xC0) != 0x80) return -1;
        codePoint = codePoint << 6 | (text[i] & 0x3F);
    }
    length = bytes;
    return codePoint;
}

int CWordFilter::GetFirstNotIgnoreWord(std::string_view text, std::size_t& position, std::size_t& length) const {
    // On a match the position stands at the character found and length holds its byte count, so
    // the caller adds the two to go on.
    for (; position < text.size(); position += length) {
        const int codePoint = GetFirstWord(text.substr(position), length);
        if (codePoint < 0) return kInvalidUtf8;
        if (const int word = CalcWord(codePoint)) return word;
    }
    return 0;
}

int CWordFilter::Utf8ToDirtyString(std::string_view text, Word& word) const {
    std::vector<Character> characters;
    const int result = Utf8ToFindString(text, characters);
    word.clear();
    for (const Character& character : characters) word.push_back(character.code);
    return result;
}

int CWordFilter::Utf8ToFindString(std::string_view text, std::vector<Character>& characters) const {
    characters.clear();
    for (std::size_t position = 0, length = 0;; position += length) {
        const int code = GetFirstNotIgnoreWord(text, position, length);
        // kInvalidUtf8 must stay below zero, or it would be taken for a character; 0 means the end
        // of the text.
        if (code <= 0) return code;
        characters.push_back({code, position});
    }
}

int CWordFilter::CalcUtf8Bytes(unsigned char lead) {
    const int ones = std::countl_one(lead);
    if (ones == 0) return 1;
    // A single leading one marks a continuation byte, which cannot begin a character.
    return ones >= 2 && ones <= 6 ? ones : -1;
}

int CWordFilter::CalcUnicodeBytes(int codePoint) {
    if (codePoint < 0) return -1;
    constexpr int kFirstOfEachLength[] = {0x1, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
    // 0x4F60 reaches 0x1, 0x80 and 0x800, so it takes 3 bytes; 0 reaches none and counts as 0.
    return static_cast<int>(std::ranges::count_if(kFirstOfEachLength, [=](int first) { return codePoint >= first; }));
}

int CWordFilter::UnicodeToUtf8(int codePoint, char* buffer, int bufferLength) {
    const int bytes = CalcUnicodeBytes(codePoint);
    if (bytes < 0) return -1;
    // The buffer has to be at least one byte longer than the sequence, although no terminator is
    // added here.
    if (bufferLength <= bytes) return -2;
    // Filled from the last byte back, six bits at a time: 0x4F60 leaves A0, then BD, and 4 for the
    // lead E4.
    for (int i = bytes - 1; i > 0; --i, codePoint >>= 6) buffer[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
    buffer[0] = static_cast<char>(bytes > 1 ? (0xFF00 >> bytes) | codePoint : codePoint);
    return bytes;
}

bool CWordFilter::AddCLimits(Limits& limits, unsigned char low, unsigned char high) {
    if (high < low) return false;
    // The upper byte holds the high end: '0' to '9' is 0x3930.
    limits.push_back(static_cast<std::uint16_t>(high << 8 | low));
    return true;
}

bool CWordFilter::CheckChIn(unsigned char byte, std::uint16_t range) {
    return byte >= (range & 0xFF) && byte <= range >> 8;
}

bool CWordFilter::CheckChIn(unsigned char byte, const Limits& limits) {
    return std::ranges::any_of(limits, [=](std::uint16_t range) { return CheckChIn(byte, range); });
}

bool CWordFilter::CheckMsgLimits(const char* text, const Limits& limits) {
    // Null text and an empty list of ranges fail, while an empty text passes, having no byte to
    // refuse.
    return text && !limits.empty() &&
           std::ranges::all_of(std::string_view(text), [&](unsigned char byte) { return CheckChIn(byte, limits); });
}

bool CWordFilter::CheckVisual(const char* text) {
    // The space lies outside this range, and so do the bytes of multi-byte characters.
    return CheckMsgLimits(text, limitsOf({{'!', '~'}}));
}

bool CWordFilter::CheckSimpVis(const char* text) {
    return CheckMsgLimits(text, limitsOf({{'0', '9'}, {'A', 'Z'}, {'_', '_'}, {'a', 'z'}}));
}

bool CWordFilter::CheckNum(const char* text) {
    return CheckMsgLimits(text, limitsOf({{'0', '9'}}));
}

bool CWordFilter::isTabCharacter(std::string_view text, int& count, bool& wide) {
    constexpr unsigned char kFirstWideLead = 0x82;
    bool marked = text.empty();
    // count and wide carry on from the caller's values and are not reset, so they must be set
    // before the call.
    for (std::size_t i = 0; i < text.size(); ++count) {
        const bool isWide = static_cast<unsigned char>(text[i]) >= kFirstWideLead;
        wide = wide || isWide;
        marked = marked || (!isWide && static_cast<signed char>(text[i]) <= ' ');
        i += isWide ? 3 : 1;
    }
    return marked;
}

}  // namespace util
