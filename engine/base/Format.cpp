#include "engine/base/Format.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/printf.h>

namespace engine {
namespace {

struct Placeholder {
    std::string modifiers;  // flags, width and precision
    char conversion;
    std::size_t length;  // of the whole placeholder
};

// `text` begins with a percent sign. A blank is no flag here, so "50% of" stays as it is; widths have two digits at
// most.
std::optional<Placeholder> parsePlaceholder(std::string_view text) {
    std::size_t at = 1;
    const auto skip = [&](std::string_view characters, int most) {
        while (most-- > 0 && at < text.size() && characters.find(text[at]) != std::string_view::npos) ++at;
    };
    constexpr std::string_view kDigits = "0123456789";
    skip("-+0#", 4);
    skip(kDigits, 2);
    if (at < text.size() && text[at] == '.') {
        ++at;
        skip(kDigits, 2);
    }
    std::string modifiers(text.substr(1, at - 1));
    if (modifiers.ends_with('.')) modifiers += '0';
    skip("lhz", 2);
    if (at == text.size() || std::string_view("diuxXfgs").find(text[at]) == std::string_view::npos) return std::nullopt;
    return Placeholder{modifiers, text[at], at + 1};
}

long long truncated(double real) {
    constexpr double kLimit = 9e18;
    return std::isnan(real) ? 0 : static_cast<long long>(std::clamp(real, -kLimit, kLimit));
}

std::string fill(const Placeholder& placeholder, const FormatArgument& argument) {
    const auto print = [&](char conversion, auto value) {
        return fmt::sprintf("%" + placeholder.modifiers + conversion, value);
    };
    const char conversion = placeholder.conversion;
    if (const auto* text = std::get_if<std::string_view>(&argument.value)) {
        const bool plain = conversion != 's' || placeholder.modifiers.find_first_of("+#") != std::string::npos;
        return plain ? std::string(*text) : print('s', std::string(*text));
    }
    const auto* whole = std::get_if<long long>(&argument.value);
    const double real = whole ? static_cast<double>(*whole) : std::get<double>(argument.value);
    if (conversion == 's') return whole ? std::to_string(*whole) : fmt::sprintf("%g", real);
    if (conversion == 'f' || conversion == 'g') return print(conversion, real);
    return print(conversion, whole ? *whole : truncated(real));
}

}  // namespace

std::string formatTextWith(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    std::string result;
    const FormatArgument* next = arguments.begin();
    for (std::size_t percent = format.find('%'); percent != std::string_view::npos; percent = format.find('%')) {
        result += format.substr(0, percent);
        format.remove_prefix(percent);
        if (const auto placeholder = parsePlaceholder(format)) {
            if (next != arguments.end()) result += fill(*placeholder, *next++);
            format.remove_prefix(placeholder->length);
        } else {
            result += '%';
            format.remove_prefix(format.starts_with("%%") ? 2 : 1);
        }
    }
    return result += format;
}

}  // namespace engine
