/*
 * Parses numbers out of loose text and cuts, joins and measures strings. The integer and
 * floating-point readers share fromFirstDigit, which prepares text for from_chars. The list
 * functions build on split, and replaceAll is a split followed by a join. No state is kept, and
 * results are copies that don't refer to the input.
 */
#include "config/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace text {
namespace {

// from_chars ignores the locale, but accepts neither leading blanks nor a plus sign.
std::string_view fromFirstDigit(std::string_view text) {
    // For a text of blanks only the search gives npos; min turns that into the full length, so the
    // prefix removed never exceeds the text.
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    // "+-5" keeps its plus, which from_chars rejects, so it reads as 0 and not as -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return text;
}

template <class Integer>
Integer leadingInteger(std::string_view text) {
    text = fromFirstDigit(text);
    Integer value = 0;
    // Without digits from_chars leaves value untouched, so the initial 0 is the answer.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc::result_out_of_range) {
        return value;
    }
    return text.starts_with('-') ? std::numeric_limits<Integer>::min() : std::numeric_limits<Integer>::max();
}

// The result is at least 1, even for a stray continuation byte, so the loop in utf8Characters
// always advances.
std::size_t characterBytes(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return 3;
    return lead >= 0xC0 ? 2 : 1;
}

}  // namespace

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    if (text.empty() || separator.empty()) return pieces;
    for (auto end = text.find(separator); end != std::string_view::npos; end = text.find(separator)) {
        pieces.emplace_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    // The remainder is added even when empty: "a::b:" split at ":" gives "a", "", "b" and "".
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> splitNonEmpty(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces = split(text, separator);
    std::erase(pieces, "");
    return pieces;
}

std::vector<int> splitInts(std::string_view text, std::string_view separator) {
    std::vector<int> numbers;
    // A piece without a number still takes a place: "1::x:2" gives 1, 0, 2.
    for (const std::string& piece : splitNonEmpty(text, separator)) numbers.push_back(toInt(piece));
    return numbers;
}

std::string join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) joined += separator;
        joined += pieces[i];
    }
    return joined;
}

std::string join(const std::vector<int>& numbers, std::string_view separator) {
    std::vector<std::string> pieces;
    pieces.reserve(numbers.size());
    for (const int number : numbers) pieces.push_back(std::to_string(number));
    return join(pieces, separator);
}

int toInt(std::string_view text) {
    return leadingInteger<int>(text);
}

long long toInt64(std::string_view text) {
    return leadingInteger<long long>(text);
}

double toDouble(std::string_view text) {
    text = fromFirstDigit(text);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

float toFloat(std::string_view text) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined, so 1e300 becomes the largest float
    // first.
    return static_cast<float>(std::clamp(toDouble(text), -kLargest, kLargest));
}

std::string between(std::string_view text, std::string_view open, std::string_view close) {
    const auto start = text.find(open);
    if (start == std::string_view::npos) return {};
    text.remove_prefix(start + open.size());
    // Without a closing mark find gives npos, and substr then runs to the end.
    return std::string(text.substr(0, text.find(close)));
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // Inserted text isn't searched again, so `to` may contain `from`. An empty `from` would make
    // split return nothing and lose the text.
    return from.empty() ? std::string(text) : join(split(text, from), to);
}

std::string toLower(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::vector<std::string> utf8Characters(std::string_view text) {
    std::vector<std::string> characters;
    while (!text.empty()) {
        characters.emplace_back(text.substr(0, characterBytes(static_cast<unsigned char>(text.front()))));
        // Removing the piece's real size matters for a cut last character, which is shorter than
        // its lead byte promises.
        text.remove_prefix(characters.back().size());
    }
    return characters;
}

std::size_t utf8Length(std::string_view text) {
    return utf8Characters(text).size();
}

std::size_t pluralForm(std::string_view language, long long count) {
    const long long n = count < 0 ? -count : count;
    if (language == "ru") {
        // 21 takes form 0, but 11 falls through to form 2; likewise 22 takes form 1 and 12 form 2.
        if (n % 10 == 1 && n % 100 != 11) return 0;
        return n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14) ? 1 : 2;
    }
    if (language == "fr" || language == "pt") return n <= 1 ? 0 : 1;
    if (language == "cn" || language == "zh" || language == "jp" || language == "kr" || language == "idn") return 0;
    return n == 1 ? 0 : 1;
}

}  // namespace text

void getIntVectorFromStr(std::vector<int>& list, std::string_view text, std::string_view separator) {
    list = text::splitInts(text, separator);
}
