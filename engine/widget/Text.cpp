#include "engine/widget/Text.h"

namespace engine {

Text::Text() : m_label(Label::create()) {
    m_label->setAnchorPoint(anchor::kBottomLeft);
    addPart(m_label);
}

Text* Text::create(std::string text, std::string font, float size) {
    Text* widget = make<Text>();
    widget->m_label->setStyle({std::move(font), size});
    widget->setString(std::move(text));
    return widget;
}

Widget* Text::createCopy() const {
    Text* copy = create();
    copy->m_label->copyFrom(*m_label);
    return copy;
}

}  // namespace engine
