#include "engine/text/TextLayout.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include <linebreak.h>
#include <utf8cpp/utf8.h>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// In font sizes. Every face gets the same line, so a fallback character never shifts its neighbours.
constexpr float kLineHeight = 1.2f;
constexpr float kBaselineBelowMiddle = 0.3f;
constexpr float kTabInSpaces = 4;

constexpr char32_t kPicture = U'\uFFFC';

bool isWordGap(char32_t character) {
    return character == U' ' || character == U'\u00A0' || character == U'\u202F' || character == U'\u3000';
}

bool isHangul(char32_t character) {
    return (character >= 0xAC00 && character <= 0xD7AF) || (character >= 0x1100 && character <= 0x11FF) ||
           (character >= 0x3130 && character <= 0x318F);
}

bool isKanaOrHan(char32_t character) {
    return (character >= 0x3040 && character <= 0x30FF) || (character >= 0x31F0 && character <= 0x31FF) ||
           (character >= 0x3400 && character <= 0x9FFF) || (character >= 0xFF66 && character <= 0xFF9F);
}

bool isDigit(char32_t character) {
    return (character >= '0' && character <= '9') || (character >= 0xFF10 && character <= 0xFF19);
}

// A letter of the alphabets that the game is written in, or a digit.
bool isWordCharacter(char32_t character) {
    return isDigit(character) || (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= 0xC0 && character <= 0x24F && character != 0xD7 && character != 0xF7) ||
           (character >= 0x370 && character <= 0x52F) || (character >= 0x1E00 && character <= 0x1FFF);
}

// What a Japanese reader never finds at the start of a line: small kana, the prolonged-sound and repetition marks.
// Closing brackets and stops are already kept from it by the Unicode rules.
bool neverStartsALine(char32_t character) {
    constexpr std::u32string_view kSmallAndMarks =
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶーゝゞヽヾ々〻・ｧｨｩｪｫｬｭｮｯｰ";
    return kSmallAndMarks.find(character) != std::u32string_view::npos ||
           (character >= 0x31F0 && character <= 0x31FF);  // the small katakana of Ainu
}

bool isHan(char32_t character) {
    return (character >= 0x3400 && character <= 0x9FFF) || character == U'々';
}

bool isHiragana(char32_t character) {
    return character >= 0x3041 && character <= 0x309F;
}

bool isKana(char32_t character) {
    return (character >= 0x3041 && character <= 0x30FF) || (character >= 0x31F0 && character <= 0x31FF) ||
           (character >= 0xFF66 && character <= 0xFF9F);
}

// The stops, commas and closing brackets that end a phrase.
bool isClosingMark(char32_t character) {
    constexpr std::u32string_view kClosing = U"。、，．！？」』）】〕〉》…‥.,!?)";
    return kClosing.find(character) != std::u32string_view::npos;
}

// The brackets that begin a phrase.
bool isOpeningMark(char32_t character) {
    constexpr std::u32string_view kOpening = U"「『（【〔〈《(";
    return kOpening.find(character) != std::u32string_view::npos;
}

bool isHyphen(char32_t character) {
    return character == '-' || character == 0x2010;
}

// Whether the items from `first` on are a short number and at most its closing marks up to the end of the paragraph
// ("nível 1", "Ур. 5."): such a number never stands alone on the last line, but takes the word before it along.
bool endsWithShortNumber(const std::vector<TextLayout::Item>& items, std::size_t first) {
    constexpr std::size_t kLongest = 4;
    if (first >= items.size() || !isDigit(items[first].character)) return false;
    std::size_t end = first;
    while (end < items.size() && items[end].character != '\n' &&
           (isDigit(items[end].character) || isClosingMark(items[end].character) || items[end].character == '%')) {
        ++end;
    }
    return end - first <= kLongest && (end == items.size() || items[end].character == '\n');
}

// Where a line may end after each item, by the Unicode line-breaking rules and what they leave to the language:
// - Korean keeps its words whole: it breaks at its blanks, as English does, and inside a word only where nothing
//   else is left; a number stays with the Hangul it touches ("1과").
// - No small kana or prolonged-sound mark begins a line, and a number stays with the kana or Han beside it.
// - A Han character keeps the kana ending that follows it ("倒せ"), unless the word fills the line.
// - A hyphen inside a word or a number ("2-го", "chama-dragões") joins it: the word is never parted there.
// - In Japanese, which a text's kana tell from Chinese, a run of Han is a word ("先代"): it is parted only where it
//   fills the line.
std::vector<char> findBreaks(const std::vector<TextLayout::Item>& items) {
    static const bool initialised = (init_linebreak(), true);
    (void)initialised;
    std::vector<utf32_t> characters;
    characters.reserve(items.size());
    // The library takes U+FFFF, a character that no text should hold, for the end of the text, and fails an assertion
    // when it comes before the end.
    constexpr char32_t kLibrarysEnd = 0xFFFF;
    for (const TextLayout::Item& item : items)
        characters.push_back(item.character == kLibrarysEnd ? U'\uFFFD' : item.character);
    const bool japanese =
        std::ranges::any_of(items, [](const TextLayout::Item& item) { return isKana(item.character); });
    std::vector<char> breaks(items.size());
    set_linebreaks_utf32(characters.data(), characters.size(), nullptr, breaks.data());
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const char32_t before = items[i].character, after = items[i + 1].character;
        const bool korean = (isHangul(before) || isDigit(before)) && (isHangul(after) || isDigit(after));
        const bool kanaNumber = (isDigit(before) && isKanaOrHan(after)) || (isKanaOrHan(before) && isDigit(after));
        const bool innerHyphen =
            isHyphen(before) && i > 0 && isWordCharacter(items[i - 1].character) && isWordCharacter(after);
        const bool ending = isHan(before) && isHiragana(after);
        const bool compound = japanese && isHan(before) && isHan(after);
        if (breaks[i] == LINEBREAK_ALLOWBREAK &&
            (korean || kanaNumber || innerHyphen || ending || compound || neverStartsALine(after))) {
            breaks[i] = LINEBREAK_NOBREAK;
        }
    }
    return breaks;
}

// The kana and Han characters of a stretch of items.
std::size_t countKanaAndHan(std::span<const TextLayout::Item> items) {
    return static_cast<std::size_t>(
        std::ranges::count_if(items, [](const TextLayout::Item& item) { return isKanaOrHan(item.character); }));
}

// Whether a line that starts after `before` starts a phrase: after a stop or a comma, or where kana give way to Han.
bool startsAPhrase(char32_t before, char32_t after) {
    return isClosingMark(before) || (isHiragana(before) && !isHiragana(after));
}

// A paragraph's last line that holds only one or two kana or Han and a closing mark ("城。") takes a few characters
// from the line before, when they fit and that line keeps as many: the reader stops at such a line. A break at the
// start of a phrase is taken before the nearest one.
void keepLastLinesFull(std::vector<std::pair<std::size_t, std::size_t>>& ends,
                       const std::vector<TextLayout::Item>& items, const std::vector<char>& breaks, float width) {
    constexpr std::size_t kFewest = 3;
    for (std::size_t line = 1; line < ends.size(); ++line) {
        auto& [first, end] = ends[line];
        auto& [previousFirst, previousEnd] = ends[line - 1];
        const bool lastOfParagraph = end == items.size() || items[end - 1].character == '\n';
        const std::span<const TextLayout::Item> tail(items.data() + first, end - first);
        const std::size_t shown = countKanaAndHan(tail);
        if (!lastOfParagraph || items[previousEnd - 1].character == '\n' || shown == 0 || shown >= kFewest ||
            !isClosingMark(items[end - (items[end - 1].character == '\n' ? 2 : 1)].character)) {
            continue;
        }
        float used = 0;
        for (const TextLayout::Item& item : tail) used += item.width;
        std::size_t nearest = 0;
        for (std::size_t start = first; start-- > previousFirst + 1;) {
            used += items[start].width;
            if (used > width) break;
            const std::span<const TextLayout::Item> kept(items.data() + previousFirst, start - previousFirst);
            if (countKanaAndHan(kept) < kFewest) break;
            if (breaks[start - 1] != LINEBREAK_ALLOWBREAK ||
                countKanaAndHan({items.data() + start, end - start}) < kFewest) {
                continue;
            }
            if (nearest == 0) nearest = start;
            if (startsAPhrase(items[start - 1].character, items[start].character)) {
                nearest = start;
                break;
            }
        }
        if (nearest != 0) first = previousEnd = nearest;
    }
}

// Where the line that begins at `first` and ends before `end` may be broken, in order; `first` itself not counted.
std::vector<std::size_t> wordStarts(std::size_t first, std::size_t end, const std::vector<char>& breaks) {
    std::vector<std::size_t> starts;
    for (std::size_t start = first + 1; start < end; ++start) {
        if (breaks[start - 1] == LINEBREAK_ALLOWBREAK) starts.push_back(start);
    }
    return starts;
}

// The width that the items take on a line, the blanks and the break that end it aside.
float lineWidth(const std::vector<TextLayout::Item>& items, std::size_t first, std::size_t end) {
    while (end > first && (items[end - 1].character == ' ' || items[end - 1].character == '\n')) --end;
    float width = 0;
    for (std::size_t index = first; index < end; ++index) width += items[index].width;
    return width;
}

// A paragraph's last line that holds one word alone takes words from the line before, as long as they fit, the line
// before keeps two words or more and the last line stays the shorter: the eye reads a lone word as an afterthought.
void keepLastWordsCompany(std::vector<std::pair<std::size_t, std::size_t>>& ends,
                          const std::vector<TextLayout::Item>& items, const std::vector<char>& breaks, float width) {
    for (std::size_t line = 1; line < ends.size(); ++line) {
        auto& [first, end] = ends[line];
        auto& [previousFirst, previousEnd] = ends[line - 1];
        const bool lastOfParagraph = end == items.size() || items[end - 1].character == '\n';
        if (!lastOfParagraph || items[previousEnd - 1].character == '\n' ||
            countKanaAndHan({items.data() + first, end - first}) > 0 || !wordStarts(first, end, breaks).empty()) {
            continue;
        }
        for (bool lone = true;; lone = false) {
            const std::vector<std::size_t> starts = wordStarts(previousFirst, first, breaks);
            if (starts.size() < 2) break;
            const std::size_t start = starts.back();
            const float last = lineWidth(items, start, end);
            if (last > width || (!lone && last > lineWidth(items, previousFirst, start))) break;
            first = previousEnd = start;
        }
    }
}

std::u32string decode(const std::string& text) {
    // A closing blank lets a cut-off sequence be replaced like any other invalid one.
    std::u32string characters = utf8::utf8to32(utf8::replace_invalid(text + ' '));
    if (characters.ends_with(' ')) characters.pop_back();
    return characters;
}

}  // namespace

TextLayout::TextLayout(std::vector<TextRun> textRuns, float width, Align align) : runs(std::move(textRuns)) {
    shape();
    if (items.empty()) return;
    float margin = 0;
    for (const TextRun& run : runs) margin = std::max(margin, run.style.outline);

    const std::vector<char> breaks = findBreaks(items);
    const float room = width > 0 ? width - 2 * margin : INFINITY;
    std::vector<std::pair<std::size_t, std::size_t>> ends;
    for (std::size_t first = 0; first < items.size(); first = ends.back().second)
        ends.emplace_back(first, findLineEnd(first, room, breaks));
    keepLastLinesFull(ends, items, breaks, room);
    keepLastWordsCompany(ends, items, breaks, room);
    std::vector<std::pair<std::span<Item>, float>> lines;
    for (const auto& [first, end] : ends) {
        const std::span<Item> line(items.data() + first, end - first);
        float lineWidth = placeLine(line, margin) + margin;
        if (end < items.size() && line.back().character == ' ') lineWidth -= line.back().width;
        lines.emplace_back(line, lineWidth);
        size.width = std::max(size.width, std::ceil(lineWidth));
    }

    const float share = align == Align::Left ? 0 : align == Align::Center ? 0.5f : 1;
    for (const auto& [line, lineWidth] : lines) {
        for (Item& item : line) item.pen.x += share * ((width > 0 ? width : size.width) - lineWidth);
    }
}

void TextLayout::shape() {
    for (std::size_t index = 0; index < runs.size(); ++index) {
        const TextRun& run = runs[index];
        if (run.picture) items.push_back({index, kPicture, {}, run.picture->size.width * run.pictureScale});
        for (const char32_t character : decode(run.text)) {
            const Glyph glyph = findGlyph(run.style.font, std::max(character, U' '));
            float advance = glyph.advance * run.style.size + run.style.kerning;
            // Tight setting closes up the letters of a word, never the gap between two words: a blank gives back
            // what was taken from the letter before it and from itself.
            if (run.style.kerning < 0 && isWordGap(character)) advance -= 2 * run.style.kerning;
            items.push_back({index, character, glyph,
                             character == '\t' ? kTabInSpaces * advance
                             : character < ' ' ? 0
                                               : advance});
        }
    }
}

std::size_t TextLayout::findLineEnd(std::size_t first, float width, const std::vector<char>& breaks) const {
    float used = 0;
    std::size_t lastBreak = first, breakBefore = first;
    for (std::size_t i = first; i < items.size(); ++i) {
        if (items[i].character == '\n') return i + 1;
        if (i > first && breaks[i - 1] == LINEBREAK_ALLOWBREAK) breakBefore = std::exchange(lastBreak, i);
        used += items[i].width;
        if (used > width && i > first && items[i].character != ' ') {
            if (lastBreak == first) return forcedLineEnd(first, i);
            return breakBefore > first && endsWithShortNumber(items, lastBreak) ? breakBefore : lastBreak;
        }
    }
    return items.size();
}

// Where a word that fills the line is cut, given the first item that does not fit: never before a closing mark or a
// small kana, nor after an opening bracket, while the line keeps at least one character.
std::size_t TextLayout::forcedLineEnd(std::size_t first, std::size_t end) const {
    for (std::size_t cut = end; cut > first + 1; --cut) {
        const char32_t before = items[cut - 1].character, after = items[cut].character;
        if (!isClosingMark(after) && !neverStartsALine(after) && !isOpeningMark(before)) return cut;
    }
    return end;
}

// Sets the line below those already placed and returns where it ends.
float TextLayout::placeLine(std::span<Item> line, float left) {
    float height = 0;
    float largestFont = 0;
    for (const Item& item : line) {
        const TextRun& run = runs[item.run];
        height =
            std::max(height, run.picture ? run.picture->size.height * run.pictureScale : run.style.size * kLineHeight);
        if (!run.picture) largestFont = std::max(largestFont, run.style.size);
    }
    height = std::round(height);
    const float middle = -size.height - height / 2;
    for (Item& item : line) {
        item.pen = {left, runs[item.run].picture ? middle : std::round(middle - largestFont * kBaselineBelowMiddle)};
        left += item.width;
    }
    size.height += height;
    return left;
}

namespace {
// Of the last frame; until there is one, glyphs are prepared for a window of the design size.
float lastDensity = 1;
}  // namespace

void TextLayout::draw(Renderer& renderer, const Transform& toWorld, Vec2 corner, Color tint) const {
    // Glyphs are made for the screen's pixels, in quarter steps so that resizing the window does not fill the atlas.
    const float pixelsPerPoint = renderer.getPixelsPerPoint();
    const float density = std::max(1.0f, std::ceil(pixelsPerPoint * 4 - 0.1f) / 4);
    lastDensity = density;
    Transform placed = toWorld * Transform::compose(corner, 0, {1, 1});
    placed.ty = std::round(placed.ty * pixelsPerPoint) / pixelsPerPoint;

    const auto drawGlyph = [&](const Item& item, float outline, Color color, Vec2 offset = {}) {
        const GlyphPicture& picture = glyphPicture(item.glyph, runs[item.run].style.size * density, outline * density);
        if (!picture.texture) return;
        const Rect box{item.pen + offset + picture.box.origin / density, picture.box.size * (1 / density)};
        renderer.drawQuad({picture.texture}, placed, box, picture.source, color * tint);
    };
    for (const Item& item : items) {
        const TextRun& run = runs[item.run];
        if (!run.picture && run.style.shadowColor.a > 0)
            drawGlyph(item, run.style.outline, run.style.shadowColor, run.style.shadowOffset);
    }
    for (const Item& item : items) {
        const TextStyle& style = runs[item.run].style;
        if (style.outline > 0) drawGlyph(item, style.outline, style.outlineColor);
    }
    for (const Item& item : items) {
        const TextRun& run = runs[item.run];
        if (!run.picture) {
            drawGlyph(item, 0, run.style.color);
            continue;
        }
        const SpriteFrame& frame = *run.picture;
        const Rect kept{{frame.offset.x, frame.size.height / 2 - frame.offset.y - frame.rect.size.height},
                        frame.rect.size};
        const Transform atPen = placed * Transform::compose(item.pen, 0, {run.pictureScale, run.pictureScale});
        renderer.drawQuad({frame.texture}, atPen, kept, frame.rect, tint);
    }
}

void TextLayout::prepareGlyphs() const {
    for (const Item& item : items) {
        const TextStyle& style = runs[item.run].style;
        if (runs[item.run].picture) continue;
        if (style.outline > 0) glyphPicture(item.glyph, style.size * lastDensity, style.outline * lastDensity);
        glyphPicture(item.glyph, style.size * lastDensity, 0);
    }
}

Rect TextLayout::inkBox(Vec2 corner) const {
    float left = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    for (const Item& item : items) {
        if (item.character == U' ' || item.width <= 0) continue;
        left = std::min(left, item.pen.x);
        right = std::max(right, item.pen.x + item.width);
    }
    if (left > right) return {};
    return {{corner.x + left, corner.y - size.height}, {right - left, size.height}};
}

}  // namespace engine
