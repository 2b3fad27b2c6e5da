/*
 * Shows a text whose layout is built on first need and cached in m_layout. Setters that affect the
 * layout drop the cache, and layout() rebuilds it, shrinking the font while the text does not fit.
 * Size queries, the ink box and drawing go through that one layout, so even a const query may do
 * the building.
 */
#include "engine/text/Label.h"

#include "engine/render/Renderer.h"
#include "engine/text/TextLayout.h"

namespace engine {
namespace {

constexpr float kSmallestShrink = 0.6f;

}  // namespace

Label::Label() {
    setAnchorPoint(anchor::kCenter);
}

Label::~Label() = default;

Label* Label::create(std::string text, std::string font, float size) {
    Label* label = make<Label>();
    label->m_text = std::move(text);
    label->m_style = {std::move(font), size};
    return label;
}

void Label::setString(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_layout.reset();
}

// Style changes go through here, so that no layout of the old style survives. The reference is for
// writing at once, before anything asks for the layout again.
TextStyle& Label::restyle() {
    m_layout.reset();
    return m_style;
}

void Label::setStyle(TextStyle style) {
    restyle() = std::move(style);
}

void Label::setFontName(std::string font) {
    restyle().font = std::move(font);
}

void Label::setFontSize(float size) {
    restyle().size = size;
}

void Label::setTextColor(Color color) {
    restyle().color = color;
}

void Label::setKerning(float kerning) {
    restyle().kerning = kerning;
}

void Label::enableOutline(Color color, float width) {
    restyle().outlineColor = color;
    restyle().outline = width;
}

void Label::setDimensions(Size box) {
    m_dimensions = box;
    m_layout.reset();
}

void Label::setMaxWidth(float width) {
    m_maxWidth = width;
    m_layout.reset();
}

void Label::setAlignment(Align align) {
    setAlignment(align, m_verticalAlign);
}

void Label::setAlignment(Align align, VerticalAlign vertical) {
    m_align = align;
    m_verticalAlign = vertical;
    m_layout.reset();
}

void Label::copyFrom(const Label& other) {
    // These plain assignments rely on setStyle() below to drop the old layout.
    m_text = other.m_text;
    m_dimensions = other.m_dimensions;
    m_maxWidth = other.m_maxWidth;
    setStyle(other.m_style);
    setAlignment(other.m_align, other.m_verticalAlign);
}

bool Label::fits(Size text) const {
    // A box a little lower than one line still holds that line: only the leading sticks out.
    const bool tooTall = m_dimensions.height > 0 && text.height > m_dimensions.height + m_style.size / 4;
    return !tooTall && (m_maxWidth <= 0 || text.width <= m_maxWidth);
}

bool Label::overflows() const {
    return !m_text.empty() && !fits(layout().size);
}

const TextLayout& Label::layout() const {
    if (m_layout) return *m_layout;
    TextStyle style = m_style;
    do {
        m_layout = std::make_unique<TextLayout>(std::vector<TextRun>{{m_text, style}}, m_dimensions.width, m_align);
    } while (!fits(m_layout->size) && --style.size >= m_style.size * kSmallestShrink);
    return *m_layout;
}

Size Label::getContentSize() const {
    // A positive box dimension wins over the text's own, separately for width and height.
    const Size text = m_text.empty() ? Node::getContentSize() : layout().size;
    return {m_dimensions.width > 0 ? m_dimensions.width : text.width,
            m_dimensions.height > 0 ? m_dimensions.height : text.height};
}

float Label::layoutTop() const {
    const float height = getContentSize().height;
    const float share = m_verticalAlign == VerticalAlign::Top ? 0 : m_verticalAlign == VerticalAlign::Center ? 0.5f : 1;
    // Measured upwards from the node's bottom: for a box 100 high and text 40 high, the top lies
    // at 100, 70 or 40 for top, centre and bottom alignment. Text taller than a centred box sticks
    // out equally at both ends.
    return height - share * (height - layout().size.height);
}

Rect Label::getInkBox() const {
    return m_text.empty() ? Rect{} : layout().inkBox({0, layoutTop()});
}

void Label::draw(Renderer& renderer, const Transform& toWorld) {
    if (m_text.empty() || !renderer.isInView(toWorld.apply(getLocalBox()))) return;
    layout().draw(renderer, toWorld, {0, layoutTop()}, getDisplayedColor());
}

void Label::prepareGlyphs() const {
    if (!m_text.empty()) layout().prepareGlyphs();
}

void prepareGlyphsOf(const Node& root) {
    if (const auto* label = dynamic_cast<const Label*>(&root)) label->prepareGlyphs();
    // Parts and children are separate lists, so both must be walked to reach the labels below a
    // node.
    for (const Node* part : root.getParts()) prepareGlyphsOf(*part);
    for (const Node* child : root.getChildren()) prepareGlyphsOf(*child);
}

Size measureText(const std::string& text, const std::string& font, float size) {
    // Measures at exactly the given size, without the shrinking that a label may apply.
    return TextLayout({{text, {font, size}}}, 0, Align::Left).size;
}

}  // namespace engine
