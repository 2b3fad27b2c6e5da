#pragma once

#include "engine/text/Label.h"
#include "engine/widget/Widget.h"

namespace engine {

// A label as a widget. It is as large as its text, until setContentSize() gives it a box to wrap in.
class Text : public Widget {
public:
    static Text* create(std::string text = {}, std::string font = {}, float size = 20);
    Text();

    const std::string& getString() const { return m_label->getString(); }
    void setString(std::string text) { m_label->setString(std::move(text)); }
    const std::string& getFontName() const { return m_label->getFontName(); }
    void setFontName(std::string font) { m_label->setFontName(std::move(font)); }
    float getFontSize() const { return m_label->getFontSize(); }
    void setFontSize(float size) { m_label->setFontSize(size); }
    Color getTextColor() const { return m_label->getTextColor(); }
    void setTextColor(Color color) { m_label->setTextColor(color); }
    void enableOutline(Color color, float width) { m_label->enableOutline(color, width); }
    void disableOutline() { m_label->disableOutline(); }
    void setAlignment(Align align) { m_label->setAlignment(align); }
    void setAlignment(Align align, VerticalAlign vertical) { m_label->setAlignment(align, vertical); }
    Label* getLabel() const { return m_label; }

    Size getContentSize() const override { return m_label->getContentSize(); }
    // As Label::setDimensions(); an empty size brings the natural one back.
    void setContentSize(Size box) override { m_label->setDimensions(box); }

protected:
    Widget* createCopy() const override;

private:
    Label* m_label;
};

}  // namespace engine
