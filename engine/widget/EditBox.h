/*
 * Declares a text box that keeps the typed text apart from its label, since the label may be
 * showing the placeholder instead.
 */
#pragma once

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/widget/Widget.h"

namespace engine {

// One line of typed text. A tap or focus() gives it the keyboard, until Enter, another box, or leaving the stage.
class EditBox : public Widget {
public:
    static EditBox* create(Size size, std::string_view background = {});
    EditBox();
    ~EditBox() override;

    const std::string& getText() const { return m_text; }
    void setText(std::string text);
    void setPlaceholder(std::string text);
    void setPlaceholderColor(Color color);
    void setFontName(std::string font) { m_label->setFontName(std::move(font)); }
    void setFontSize(float size) { m_label->setFontSize(size); }
    void setTextColor(Color color);
    // Counts characters, not bytes, and limits only insertText(); setText() stores longer text
    // whole.
    void setMaxLength(int characters) { m_maxLength = characters; }
    void onReturn(std::function<void()> handler) { m_returnHandler = std::move(handler); }

    // Takes the keyboard by replacing the shared pointer; the box that had it gets no call, and
    // its later blur() does nothing.
    void focus();
    void blur();
    static EditBox* focused();
    void insertText(std::string_view typed);
    // Backspace edits and keeps the keyboard, other keys give it up, and the result is true in
    // both cases.
    bool handleKey(Key key);

    void setContentSize(Size size) override;
    void onExit() override;
    void visit(Renderer& renderer, const Transform& parentToWorld) override;

protected:
    void onClicked() override { focus(); }
    Widget* createCopy() const override;

private:
    void refresh();

    NineSlice* m_background;
    // Held by reference because it is never added as a part.
    RefPtr<Label> m_label;
    std::string m_text;
    std::string m_placeholder;
    Color m_textColor;
    Color m_placeholderColor = colors::kGray;
    int m_maxLength = 500;
    std::function<void()> m_returnHandler;
};

}  // namespace engine
