/*
 * Turns marked-up text into runs, each with its words and one colour, and builds a rich text from
 * them. Help texts and toasts cut their segments differently but share readSegment(), which is
 * handed the matching colour reader. Malformed colours fall back to white.
 */
#include "ui/Markup.h"

#include "config/StringManager.h"
#include "config/TextUtil.h"
#include "ui/UiKit.h"

using namespace engine;

namespace markup {
namespace {

Color colorFromComponents(std::string_view notation) {
    const std::vector<std::string> parts = text::split(notation, "_");
    if (parts.size() < 3) return colors::kWhite;
    return {text::toInt(parts[0]), text::toInt(parts[1]), text::toInt(parts[2])};
}

Color colorFromCode(std::string_view notation) {
    constexpr std::array kByCode = {colors::kWhite, kit::kGreen,  kit::kYellow,
                                    kit::kOrange,   colors::kRed, kit::kPurple};
    // A negative number becomes a huge one in this cast, so the single upper bound check also
    // catches it. Codes count from 0: 4 is red, 6 is already white.
    const auto code = static_cast<std::size_t>(text::toInt(notation));
    return code < kByCode.size() ? kByCode[code] : colors::kWhite;
}

// Whatever stands outside the brackets of a coloured segment is dropped.
Run readSegment(const std::string& segment, Color (*readColor)(std::string_view)) {
    const std::size_t joint = segment.find("](");
    if (joint == std::string::npos) return {segment, colors::kWhite};
    // The colour is searched for from the joint onwards, so round brackets among the words, as in
    // "[Axe (old)](255_0_0)", are not taken for it.
    return {text::between(segment, "[", "]"), readColor(text::between(segment.substr(joint), "(", ")"))};
}

}  // namespace

std::vector<Run> parse(std::string_view text) {
    std::vector<Run> runs;
    // "Kill |[10](255_0_0)| wolves" gives three runs: "Kill " in white, "10" in red and " wolves"
    // in white.
    for (const std::string& segment : text::split(text, "|")) runs.push_back(readSegment(segment, colorFromComponents));
    return runs;
}

std::vector<Run> parseToast(std::string_view text) {
    std::vector<Run> runs;
    for (const std::string& line : text::splitNonEmpty(text, "@")) {
        // A colon beside a coloured segment only parts it from the words around it; one between plain words is
        // the sentence's own and stays ("Aucune compétence n'est prête : Échanger ou Passer.").
        bool lastWasPlain = false;
        for (const std::string& segment : text::split(line, ":")) {
            const bool plain = segment.find("](") == std::string::npos;
            if (plain && lastWasPlain) {
                // The flag is true only once this line has pushed a run, so there is a last one to
                // extend. "Ready : go" comes out as one run with its colon back in place.
                runs.back().text += ":" + segment;
            } else {
                runs.push_back(readSegment(segment, colorFromCode));
            }
            lastWasPlain = plain;
        }
    }
    return runs;
}

std::string plainText(std::string_view text) {
    std::string plain;
    // Reads the help notation only; toast text would keep its ":" and "@".
    for (const Run& run : parse(text)) plain += run.text;
    return plain;
}

RichText* richText(const std::vector<Run>& runs, int fontSize) {
    RichText* rich = RichText::create();
    const std::string font = StringManager::sharedInstance()->getFontName();
    for (const Run& run : runs)
        rich->addText(run.text, {.font = font, .size = static_cast<float>(fontSize), .color = run.color});
    return rich;
}

}  // namespace markup
