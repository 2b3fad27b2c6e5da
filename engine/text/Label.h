#pragma once

#include "engine/scene/Node.h"
#include "engine/text/TextStyle.h"

namespace engine {

struct TextLayout;

// Text in one style, anchored at its centre. Its content size is right straight after any change.
// Bytes that are not UTF-8 are shown as a replacement mark.
class Label : public Node {
public:
    static Label* create(std::string text = {}, std::string font = {}, float size = 20);
    Label();
    ~Label() override;

    const std::string& getString() const { return m_text; }
    void setString(std::string text);
    const TextStyle& getStyle() const { return m_style; }
    void setStyle(TextStyle style);
    const std::string& getFontName() const { return m_style.font; }
    void setFontName(std::string font);
    float getFontSize() const { return m_style.size; }
    void setFontSize(float size);
    Color getTextColor() const { return m_style.color; }
    void setTextColor(Color color);  // the node's own colour tints the outline as well
    void enableOutline(Color color, float width);
    void disableOutline() { enableOutline(m_style.outlineColor, 0); }
    void setKerning(float kerning);

    // Wraps at the width unless that is 0. A height of 0 is as tall as needed; text too tall for any other is shrunk.
    void setDimensions(Size box);
    // Unwrapped text that is wider than this is shrunk to fit; 0 for no limit.
    void setMaxWidth(float width);
    float getMaxWidth() const { return m_maxWidth; }
    // Even at the smallest size it may shrink to, the text is too big for its box or its width.
    bool overflows() const;
    void setAlignment(Align align);
    void setAlignment(Align align, VerticalAlign vertical);

    // setContentSize() holds only while the text is empty.
    Size getContentSize() const override;
    // Where the glyphs fall, in the node's space: narrower than the content size when the box is wider than the text.
    Rect getInkBox() const;
    void draw(Renderer& renderer, const Transform& toWorld) override;
    // Makes its glyphs now, so that a screen can pay for new ones before it is shown.
    void prepareGlyphs() const;
    void copyFrom(const Label& other);

private:
    bool fits(Size text) const;
    float layoutTop() const;  // of the laid-out text, by the vertical alignment
    const TextLayout& layout() const;
    TextStyle& restyle();

    std::string m_text;
    TextStyle m_style;
    Size m_dimensions;
    float m_maxWidth = 0;
    Align m_align = Align::Left;
    VerticalAlign m_verticalAlign = VerticalAlign::Top;
    mutable std::unique_ptr<TextLayout> m_layout;  // null when stale
};

// Makes the glyphs of every label at or below `root`, shown or hidden.
void prepareGlyphsOf(const Node& root);

// The size of `text` without wrapping.
Size measureText(const std::string& text, const std::string& font, float size);

}  // namespace engine
