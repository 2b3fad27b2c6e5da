#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small operations on the separated lists and loose numbers that tables and saves are written in.
namespace text {

// The pieces between separators, empty ones included. An empty text or separator gives no piece.
std::vector<std::string> split(std::string_view text, std::string_view separator);
// The same without the empty pieces.
std::vector<std::string> splitNonEmpty(std::string_view text, std::string_view separator);
// The non-empty pieces, each read with toInt.
std::vector<int> splitInts(std::string_view text, std::string_view separator = ":");

std::string join(const std::vector<std::string>& pieces, std::string_view separator);
std::string join(const std::vector<int>& numbers, std::string_view separator);

// The number at the start of the text, after any white space; 0 when there is none. Whatever follows it is ignored,
// and a number too large for the type is clamped.
int toInt(std::string_view text);
long long toInt64(std::string_view text);
float toFloat(std::string_view text);
double toDouble(std::string_view text);

// What stands after the first `open`, up to the next `close` or the end; empty when there is no `open`.
std::string between(std::string_view text, std::string_view open, std::string_view close);
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to);
std::string toLower(std::string_view text);  // ASCII letters only

inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The tables write "nothing" as an empty text or as "null".
inline bool isNone(std::string_view text) {
    return text.empty() || text == "null";
}

// The text's characters, told apart by their UTF-8 lead bytes. A cut last character is kept as it is.
std::vector<std::string> utf8Characters(std::string_view text);
std::size_t utf8Length(std::string_view text);

// Which of a noun's forms follows a count in the language: English, German, Spanish and the like have two (one, other);
// French and Portuguese keep the first for 0 as for 1; Russian has three (1 and 21; 2 to 4 and 22 to 24; the rest);
// Chinese, Japanese, Korean and Indonesian have one.
std::size_t pluralForm(std::string_view language, long long count);

}  // namespace text

// Replaces the list's content with the integers of the text.
void getIntVectorFromStr(std::vector<int>& list, std::string_view text, std::string_view separator);
