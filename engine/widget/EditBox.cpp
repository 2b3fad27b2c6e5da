/*
 * Edits one line of UTF-8 text kept in m_text. Setters, typing and backspace change the stored
 * state and then call refresh(), which puts the text, or the placeholder when there is none, on
 * the label. One pointer shared by all boxes names the box that has the keyboard; focus() sets it,
 * blur() clears it, and both switch the host's text input to match. The label is not a part of the
 * widget, so visit() places, clips and draws it along with the caret.
 */
#include "engine/widget/EditBox.h"

#include "engine/base/Callback.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {

constexpr float kPadding = 10;
constexpr float kCaretWidth = 2;
constexpr std::uint64_t kBlinkSteps = 30;

EditBox* g_focused = nullptr;

// UTF-8 bytes after the first of a character have the form 10xxxxxx. In C3 A9, C3 starts a
// character and A9 does not, since A9 & C0 is 80.
bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

// The cast matters where char is signed: bytes from 80 up would be negative there, and non-ASCII
// text would be dropped as control characters.
bool isControl(char byte) {
    return static_cast<unsigned char>(byte) < ' ';
}

void dropLastCharacter(std::string& text) {
    while (!text.empty() && !startsCharacter(text.back())) text.pop_back();
    if (!text.empty()) text.pop_back();
}

}  // namespace

EditBox::EditBox() : m_background(NineSlice::create()), m_label(Label::create()) {
    m_background->setAnchorPoint(anchor::kBottomLeft);
    m_label->setAnchorPoint(anchor::kLeft);
    addPart(m_background);
    setTouchEnabled(true);
}

EditBox::~EditBox() {
    // Clears the shared pointer, which would otherwise dangle.
    blur();
}

EditBox* EditBox::create(Size size, std::string_view background) {
    EditBox* box = make<EditBox>();
    box->m_background->setPicture(background);
    box->setContentSize(size);
    return box;
}

void EditBox::setContentSize(Size size) {
    Widget::setContentSize(size);
    m_background->setContentSize(size);
}

void EditBox::setText(std::string text) {
    m_text = std::move(text);
    refresh();
}

void EditBox::setPlaceholder(std::string text) {
    m_placeholder = std::move(text);
    refresh();
}

void EditBox::setPlaceholderColor(Color color) {
    m_placeholderColor = color;
    refresh();
}

void EditBox::setTextColor(Color color) {
    m_textColor = color;
    refresh();
}

void EditBox::refresh() {
    m_label->setString(m_text.empty() ? m_placeholder : m_text);
    m_label->setTextColor(m_text.empty() ? m_placeholderColor : m_textColor);
}

EditBox* EditBox::focused() {
    return g_focused;
}

void EditBox::focus() {
    g_focused = this;
    hostServices().setTextInput(true);
}

void EditBox::blur() {
    // A box without the keyboard must not switch off the input of the one that has it.
    if (g_focused != this) return;
    g_focused = nullptr;
    hostServices().setTextInput(false);
}

void EditBox::onExit() {
    blur();
    Widget::onExit();
}

void EditBox::insertText(std::string_view typed) {
    auto length = std::ranges::count_if(m_text, startsCharacter);
    for (const char byte : typed) {
        if (isControl(byte)) continue;
        // Stops before the first byte of a character over the limit, so no partial character is
        // stored. With a limit of 3, typing "cde" after "ab" gives "abc".
        if (startsCharacter(byte) && ++length > m_maxLength) break;
        m_text += byte;
    }
    refresh();
}

bool EditBox::handleKey(Key key) {
    if (key == Key::Backspace) {
        dropLastCharacter(m_text);
        refresh();
        return true;
    }
    blur();
    // The handler may remove this box, so a reference is held until the call is over.
    const RefPtr<EditBox> keepAlive = this;
    if (key == Key::Enter) callKept(m_returnHandler);
    return true;
}

void EditBox::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    const Transform toWorld = parentToWorld * getTransform();
    visitContents(renderer, toWorld);

    // Text that is too long slides to the left, so the caret stays in sight.
    const Size size = getContentSize();
    const float typedWidth = m_text.empty() ? 0 : m_label->getContentSize().width;
    // With a width of 200, text 100 wide starts at 10. Text 300 wide starts at min(10, -110) =
    // -110, which puts the caret at 190.
    const float left = std::min(kPadding, size.width - kPadding - typedWidth);
    m_label->setPosition(left, size.height / 2);
    m_label->setOpacity(getDisplayedOpacity());
    renderer.pushClip(toWorld.apply(Rect{kPadding / 2, 0, size.width - kPadding, size.height}));
    m_label->visit(renderer, toWorld);
    // The caret shows for 30 steps and hides for the next 30.
    if (g_focused == this && director().getStepCount() / kBlinkSteps % 2 == 0) {
        const float height = m_label->getFontSize();
        renderer.fillRect(toWorld, {left + typedWidth, (size.height - height) / 2, kCaretWidth, height}, m_textColor);
    }
    renderer.popClip();
}

// The return handler is not copied; a copy needs its own.
Widget* EditBox::createCopy() const {
    EditBox* copy = create({});
    copy->m_background->setSpriteFrame(m_background->getSpriteFrame());
    copy->setContentSize(getContentSize());
    copy->m_label->copyFrom(*m_label);
    copy->m_text = m_text;
    copy->m_placeholder = m_placeholder;
    copy->m_textColor = m_textColor;
    copy->m_placeholderColor = m_placeholderColor;
    copy->m_maxLength = m_maxLength;
    return copy;
}

}  // namespace engine
