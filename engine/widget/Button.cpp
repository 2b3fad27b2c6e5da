/*
 * Builds a push button and a check box from child parts placed on a Widget. The button shows its
 * faces through one picture node: loading a face or setting a size ends in onLookChanged(), which
 * derives frame, tints, title width and zoom from the current state. Centring waits until draw().
 * A cooldown disables the button until its timer or cleanup() ends it.
 */
#include "engine/widget/Button.h"

#include <algorithm>

#include "engine/base/Callback.h"

namespace engine {
namespace {

constexpr char kCooldownTimer[] = "cooldown";
constexpr Color kDimmed{120, 116, 120};
constexpr Color kDimmedTitle{170, 166, 170};
// A button's frame lies within its edge, so a title keeps clear of it by a share of its size, and never by less
// than the margin.
constexpr float kTitleMargin = 8;
constexpr float kTitleRoomShare = 0.6f;

}  // namespace

Button::Button() : m_picture(NineSlice::create()), m_title(Label::create()) {
    m_picture->setSliced(false);
    m_title->setAlignment(Align::Center);
    addPart(m_picture);
    addPart(m_title);
    setTouchEnabled(true);
}

Button* Button::create(std::string_view normal, std::string_view pressed, std::string_view disabled) {
    Button* button = make<Button>();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

void Button::loadTextures(std::string_view normal, std::string_view pressed, std::string_view disabled) {
    loadFace(kNormal, normal);
    loadFace(kPressed, pressed);
    loadFace(kDisabled, disabled);
}

void Button::loadTextureNormal(std::string_view picture) {
    loadFace(kNormal, picture);
}

void Button::loadTexturePressed(std::string_view picture) {
    loadFace(kPressed, picture);
}

// Borrows the visible picture node to load the face and keeps the resulting frame in its slot;
// onLookChanged() then puts back the frame that the current state calls for.
void Button::loadFace(Face face, std::string_view picture) {
    m_picture->setPicture(picture);
    m_faces[face] = m_picture->getSpriteFrame();
    onLookChanged();
}

void Button::setSliced(bool sliced) {
    m_sliced = sliced;
    m_picture->setSliced(sliced);
}

Size Button::getContentSize() const {
    if (m_ownSize) return Widget::getContentSize();
    return m_faces[kNormal] ? m_faces[kNormal]->size : m_title->getContentSize();
}

void Button::setContentSize(Size size) {
    m_ownSize = true;
    Widget::setContentSize(size);
    onLookChanged();
}

void Button::onLookChanged() {
    // Disabled outranks pressed. A face without a frame falls back to the normal one, and only a
    // missing disabled face is made up for by dimming the picture.
    const Face wanted = !isBright() ? kDisabled : isHighlighted() ? kPressed : kNormal;
    const bool dimmed = wanted == kDisabled && !m_faces[kDisabled];
    m_picture->setSpriteFrame(m_faces[wanted] ? m_faces[wanted] : m_faces[kNormal]);
    m_picture->setColor(dimmed ? kDimmed : colors::kWhite);
    if (m_ownSize) m_picture->setContentSize(getContentSize());
    // A button with neither its own size nor a normal face takes its size from the title, so
    // limiting the title by that size would feed back into itself.
    if (m_ownSize || m_faces[kNormal]) {
        // At font size 20 the room is 12 a side, so a button 200 wide leaves the title 176; at
        // size 10 the share is only 6 and the margin of 8 holds.
        const float room = std::max(kTitleMargin, kTitleRoomShare * m_title->getFontSize());
        m_title->setMaxWidth(getContentSize().width - 2 * room);
    }

    // Without a pressed face the zoom is the only sign of a press, so it then applies even when
    // zooming is turned off.
    const bool zoomed = isPressed() && (m_zoomEnabled || !m_faces[kPressed]);
    m_picture->setScale(zoomed ? 1 + m_zoom : 1);
    m_title->setScale(m_picture->getScale());
    m_title->setColor(isBright() ? colors::kWhite : kDimmedTitle);
}

// A button that is sized by its title changes size without being told, so its parts are centred only now.
void Button::draw(Renderer&, const Transform&) {
    m_picture->setPosition(getContentSize().center());
    m_title->setPosition(m_picture->getPosition() + m_titleOffset);
}

void Button::startCooldown(float seconds) {
    m_coolingDown = true;
    setEnabled(false);
    // Dropping the running timer first makes a repeated call restart the cooldown, so the earlier
    // timer cannot end it too soon.
    unschedule(kCooldownTimer);
    scheduleOnce(kCooldownTimer, seconds, [this] { endCooldown(); });
}

void Button::endCooldown() {
    // Clearing the flag while testing it makes a second call do nothing, and keeps cleanup() from
    // enabling a button that was disabled without a cooldown.
    if (std::exchange(m_coolingDown, false)) setEnabled(true);
}

// Clean-up cancels the timer, and a button that is used again must not stay dead.
void Button::cleanup() {
    endCooldown();
    Widget::cleanup();
}

Widget* Button::createCopy() const {
    Button* copy = create();
    copy->m_faces = m_faces;
    copy->m_title->copyFrom(*m_title);
    copy->m_titleOffset = m_titleOffset;
    copy->m_zoom = m_zoom;
    copy->m_zoomEnabled = m_zoomEnabled;
    copy->setSliced(m_sliced);
    // Only a size that was set is passed on, since setContentSize() would stop the copy from
    // following its face or title.
    if (m_ownSize) copy->setContentSize(getContentSize());
    return copy;
}

CheckBox* CheckBox::create(std::string_view box, std::string_view mark) {
    CheckBox* checkBox = make<CheckBox>();
    for (auto [part, picture] : {std::pair(&checkBox->m_box, box), std::pair(&checkBox->m_mark, mark)}) {
        *part = Sprite::create();
        (*part)->setPicture(picture);
        checkBox->addPart(*part);
    }
    // Both parts must exist by now, because setContentSize() positions them.
    checkBox->setContentSize(checkBox->m_box->getContentSize());
    checkBox->setSelected(false);
    checkBox->setTouchEnabled(true);
    return checkBox;
}

// Moves the parts to the new centre without resizing them.
void CheckBox::setContentSize(Size size) {
    Widget::setContentSize(size);
    m_box->setPosition(size.center());
    m_mark->setPosition(size.center());
}

void CheckBox::onClicked() {
    setSelected(!isSelected());
    // The handler is given the new state, as the selection has already been flipped.
    callKept(m_toggleHandler, isSelected());
}

Widget* CheckBox::createCopy() const {
    CheckBox* copy = create({}, {});
    copy->m_box->setSpriteFrame(m_box->getSpriteFrame());
    copy->m_mark->setSpriteFrame(m_mark->getSpriteFrame());
    // Must follow create(), which sized the copy by a box that did not have its frame yet.
    copy->setContentSize(getContentSize());
    copy->setSelected(isSelected());
    return copy;
}

}  // namespace engine
