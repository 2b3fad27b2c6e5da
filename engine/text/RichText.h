#pragma once

#include "engine/scene/Node.h"
#include "engine/text/TextStyle.h"

namespace engine {

struct TextLayout;
struct TextRun;

// Runs of text in several styles and pictures in one flow, anchored at its centre and measurable at once.
class RichText : public Node {
public:
    static RichText* create() { return make<RichText>(); }
    RichText();
    ~RichText() override;

    void addText(std::string text, TextStyle style);
    void addPicture(std::string_view picture, float scale = 1);
    void clear();
    std::string getPlainText() const;
    // Of the text runs, in order.
    std::vector<TextStyle> getTextStyles() const;

    // With a width the runs wrap at it, from the top; a height of 0 is as tall as needed. Without, the size is natural.
    void setContentSize(Size box) override;
    Size getContentSize() const override;
    void setAlignment(Align align);

    void draw(Renderer& renderer, const Transform& toWorld) override;
    // Where the glyphs fall, in the node's space.
    Rect getInkBox() const;

private:
    const TextLayout& layout() const;

    std::vector<TextRun> m_runs;
    Align m_align = Align::Left;
    mutable std::unique_ptr<TextLayout> m_layout;  // null when stale
};

}  // namespace engine
