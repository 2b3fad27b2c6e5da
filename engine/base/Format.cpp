#include "engine/base/Format.h"

#include <algorithm>
#include <array>
#include <atomic>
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

// `mark` stands for the point of a figure with a fraction.
std::string fill(const Placeholder& placeholder, const FormatArgument& argument, char mark) {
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
    const auto marked = [mark](std::string figure) {
        std::ranges::replace(figure, '.', mark);
        return figure;
    };
    if (conversion == 's') return whole ? std::to_string(*whole) : marked(fmt::sprintf("%g", real));
    if (conversion == 'f' || conversion == 'g') return marked(print(conversion, real));
    return print(conversion, whole ? *whole : truncated(real));
}

std::atomic<bool> koreanParticles = false;
std::atomic<char> shownDecimalMark = '.';

// How a Korean reader hears the end of a value: after a vowel, after ㄹ, or after another final consonant.
enum class Ending { Vowel, Rieul, Consonant };

std::optional<Ending> spokenEnding(std::string_view value) {
    if (value.empty()) return std::nullopt;
    const auto last = static_cast<unsigned char>(value.back());
    if (last >= '0' && last <= '9') {
        // 영, 일, 이, 삼, 사, 오, 육, 칠, 팔, 구; a 0 at the end is read 십, 백, 천 or 만, all with a final consonant.
        constexpr std::array<Ending, 10> kDigits = {
            Ending::Consonant, Ending::Rieul,     Ending::Vowel, Ending::Consonant, Ending::Vowel,
            Ending::Vowel,     Ending::Consonant, Ending::Rieul, Ending::Rieul,     Ending::Vowel};
        return kDigits[last - '0'];
    }
    // A Hangul syllable is three bytes in UTF-8, from U+AC00 to U+D7A3, in steps of 28 final consonants.
    if (value.size() < 3) return std::nullopt;
    const auto byte = [&](std::size_t from) { return static_cast<unsigned char>(value[value.size() - from]); };
    if ((byte(3) & 0xF0) != 0xE0 || (byte(2) & 0xC0) != 0x80 || (byte(1) & 0xC0) != 0x80) return std::nullopt;
    const unsigned code = (byte(3) & 0x0Fu) << 12 | (byte(2) & 0x3Fu) << 6 | (byte(1) & 0x3Fu);
    if (code < 0xAC00 || code > 0xD7A3) return std::nullopt;
    const unsigned final = (code - 0xAC00) % 28;
    return final == 0 ? Ending::Vowel : final == 8 ? Ending::Rieul : Ending::Consonant;
}

struct Particle {
    std::string_view afterConsonant;
    std::string_view afterVowel;
};

constexpr std::array<Particle, 11> kParticles = {{{"이", "가"},
                                                  {"을", "를"},
                                                  {"은", "는"},
                                                  {"과", "와"},
                                                  {"으로", "로"},
                                                  {"이나", "나"},
                                                  {"이랑", "랑"},
                                                  {"이라", "라"},
                                                  {"이여", "여"},
                                                  {"아", "야"},
                                                  {"이에요", "예요"}}};

std::string bracketed(std::string_view first, std::string_view second) {
    return std::string(first) + "(" + std::string(second) + ")";
}

// The ways a text writes both forms: "이(가)", "가(이)", and for the forms that only add a syllable, "(으)로".
std::array<std::string, 3> writtenForms(const Particle& particle) {
    const std::string_view a = particle.afterConsonant, b = particle.afterVowel;
    const bool adds = a.size() > b.size() && a.ends_with(b);
    return {bracketed(a, b), bracketed(b, a),
            adds ? "(" + std::string(a.substr(0, a.size() - b.size())) + ")" + std::string(b) : std::string()};
}

// After `value` has been put in, a pair written at the start of `rest`, perhaps after a closing quote, gives way to
// the one form that the value takes. Returns how many bytes of `rest` were used.
std::size_t chooseParticle(std::string_view value, std::string_view rest, std::string& result) {
    std::size_t quote = 0;
    for (const std::string_view closing : {"'", "\"", "\u2019", "\u201d", "\u300d", "\u300f"}) {
        if (rest.starts_with(closing)) quote = closing.size();
    }
    const std::string_view after = rest.substr(quote);
    const Particle* found = nullptr;
    std::size_t foundLength = 0;
    for (const Particle& particle : kParticles) {
        for (const std::string& form : writtenForms(particle)) {
            if (!form.empty() && form.size() > foundLength && after.starts_with(form)) {
                found = &particle;
                foundLength = form.size();
            }
        }
    }
    const auto ending = spokenEnding(value);
    if (!found || !ending) return 0;
    const bool vowelForm = *ending == Ending::Vowel || (*ending == Ending::Rieul && found->afterVowel == "로");
    result += rest.substr(0, quote);
    result += vowelForm ? found->afterVowel : found->afterConsonant;
    return quote + foundLength;
}

std::string formatted(std::string_view format, std::initializer_list<FormatArgument> arguments, char mark) {
    std::string result;
    const FormatArgument* next = arguments.begin();
    for (std::size_t percent = format.find('%'); percent != std::string_view::npos; percent = format.find('%')) {
        result += format.substr(0, percent);
        format.remove_prefix(percent);
        if (const auto placeholder = parsePlaceholder(format)) {
            format.remove_prefix(placeholder->length);
            if (next == arguments.end()) continue;
            const std::string value = fill(*placeholder, *next++, mark);
            result += value;
            if (koreanParticles) format.remove_prefix(chooseParticle(value, format, result));
        } else {
            result += '%';
            format.remove_prefix(format.starts_with("%%") ? 2 : 1);
        }
    }
    return result += format;
}

}  // namespace

std::string formatTextWith(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    return formatted(format, arguments, '.');
}

std::string formatShownWith(std::string_view format, std::initializer_list<FormatArgument> arguments) {
    return formatted(format, arguments, shownDecimalMark);
}

void setFormatLanguage(std::string_view language) {
    koreanParticles = language == "kr";
}

void setDecimalMark(std::string_view mark) {
    shownDecimalMark = mark.size() == 1 ? mark.front() : '.';
}

}  // namespace engine
