#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine {

struct FormatArgument {
    template <class T>
    FormatArgument(const T& argument) {
        if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<double>(argument);
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            value = static_cast<long long>(argument);
        } else {
            value = std::string_view(argument);
        }
    }

    std::variant<long long, double, std::string_view> value;
};

std::string formatTextWith(std::string_view format, std::initializer_list<FormatArgument> arguments);
std::string formatShownWith(std::string_view format, std::initializer_list<FormatArgument> arguments);

// The language of the texts to come. Korean texts write both forms of a particle after a placeholder ("%s이(가)"),
// and the formatter keeps the one that the value put in takes.
void setFormatLanguage(std::string_view language);

// The mark between the whole part of a shown figure and its fraction, "." or ",": one character, else a point.
void setDecimalMark(std::string_view mark);

// printf for formats that cannot be trusted, in the "C" locale. An argument of the wrong kind is converted, a
// placeholder without an argument gives nothing, and anything that is no placeholder is copied.
template <class... Args>
std::string formatText(std::string_view format, const Args&... arguments) {
    return formatTextWith(format, {FormatArgument(arguments)...});
}

// As formatText, for words that go on the screen: a figure with a fraction takes the language's decimal mark
// ("30,5 %"). What is saved, sent or read back keeps to formatText, whose figures any reader can parse.
template <class... Args>
std::string formatShown(std::string_view format, const Args&... arguments) {
    return formatShownWith(format, {FormatArgument(arguments)...});
}

}  // namespace engine
