/*
 * Keeps a list of runs and lays them out only on demand: changing the runs, the box or the
 * alignment drops the cached layout, and the next measurement or draw builds it again. The base
 * node stores the box as it was set, and a dimension of 0 there is filled in from the layout.
 */
#include "engine/text/RichText.h"

#include "engine/base/Log.h"
#include "engine/text/TextLayout.h"

namespace engine {

RichText::RichText() {
    setAnchorPoint(anchor::kCenter);
}

RichText::~RichText() = default;

void RichText::addText(std::string text, TextStyle style) {
    m_runs.push_back({std::move(text), std::move(style)});
    m_layout.reset();
}

void RichText::addPicture(std::string_view picture, float scale) {
    SpriteFrame* frame = frames().findOrLoad(picture);
    if (!frame) return reportProblem("missing picture " + std::string(picture));
    m_runs.push_back({.picture = frame, .pictureScale = scale});
    m_layout.reset();
}

void RichText::clear() {
    m_runs.clear();
    m_layout.reset();
}

std::string RichText::getPlainText() const {
    std::string text;
    for (const TextRun& run : m_runs) text += run.text;
    return text;
}

std::vector<TextStyle> RichText::getTextStyles() const {
    std::vector<TextStyle> styles;
    for (const TextRun& run : m_runs) {
        if (!run.picture) styles.push_back(run.style);
    }
    return styles;
}

void RichText::setContentSize(Size box) {
    Node::setContentSize(box);
    m_layout.reset();
}

void RichText::setAlignment(Align align) {
    m_align = align;
    m_layout.reset();
}

// Takes the width from Node, because this class's getContentSize() calls back here when the width
// is 0 and would recurse without end.
const TextLayout& RichText::layout() const {
    if (!m_layout) m_layout = std::make_unique<TextLayout>(m_runs, Node::getContentSize().width, m_align);
    return *m_layout;
}

Size RichText::getContentSize() const {
    const Size box = Node::getContentSize();
    return {box.width > 0 ? box.width : layout().size.width, box.height > 0 ? box.height : layout().size.height};
}

Rect RichText::getInkBox() const {
    // Layout positions run downwards from the corner, which therefore sits at the content height:
    // in a box 100 high, a text 24 high fills y from 76 to 100.
    return layout().inkBox({0, getContentSize().height});
}

void RichText::draw(Renderer& renderer, const Transform& toWorld) {
    layout().draw(renderer, toWorld, {0, getContentSize().height}, getDisplayedColor());
}

}  // namespace engine
