#pragma once

#include <array>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/widget/Widget.h"

namespace engine {

// Shows its pressed picture while highlighted, and its disabled one (else the normal one, dimmed) while not bright.
// It has the size of its normal picture, or without one of its title, until it is given a size of its own.
class Button : public Widget {
public:
    static Button* create(std::string_view normal = {}, std::string_view pressed = {}, std::string_view disabled = {});
    Button();

    void loadTextures(std::string_view normal, std::string_view pressed = {}, std::string_view disabled = {});
    void loadTextureNormal(std::string_view picture);
    void loadTexturePressed(std::string_view picture);
    void setSliced(bool sliced);
    NineSlice* getRenderer() const { return m_picture; }

    // A title too wide for the picture is shrunk to fit.
    const std::string& getTitleText() const { return m_title->getString(); }
    void setTitleText(std::string text) { m_title->setString(std::move(text)); }
    void setTitleFontName(std::string font) { m_title->setFontName(std::move(font)); }
    void setTitleFontSize(float size) {
        m_title->setFontSize(size);
        onLookChanged();
    }
    void setTitleColor(Color color) { m_title->setTextColor(color); }
    void setTitleOutline(Color color, float width) { m_title->enableOutline(color, width); }
    void setTitleOffset(Vec2 offset) { m_titleOffset = offset; }  // from the centre
    Label* getTitleLabel() const { return m_title; }

    // While pressed, picture and title grow by the zoom; children do not. A button without a pressed picture always
    // does.
    void setPressedZoomEnabled(bool enabled) { m_zoomEnabled = enabled; }
    bool isPressedZoomEnabled() const { return m_zoomEnabled; }
    void setZoomScale(float zoom) { m_zoom = zoom; }

    // Disables the button and enables it again after `seconds`; starting anew replaces the running wait.
    void startCooldown(float seconds);
    bool getIsCoolDown() const { return !m_coolingDown; }  // true when it is ready

    Size getContentSize() const override;
    void setContentSize(Size size) override;
    void cleanup() override;
    void draw(Renderer& renderer, const Transform& toWorld) override;

protected:
    void onLookChanged() override;
    Widget* createCopy() const override;

private:
    enum Face { kNormal, kPressed, kDisabled, kFaceCount };

    void loadFace(Face face, std::string_view picture);
    void endCooldown();

    std::array<RefPtr<SpriteFrame>, kFaceCount> m_faces;
    NineSlice* m_picture;
    Label* m_title;
    Vec2 m_titleOffset;
    float m_zoom = 0.05f;
    bool m_zoomEnabled = false;
    bool m_ownSize = false;
    bool m_sliced = false;
    bool m_coolingDown = false;
};

class CheckBox : public Widget {
public:
    static CheckBox* create(std::string_view box, std::string_view mark);

    bool isSelected() const { return m_mark->isVisible(); }
    void setSelected(bool selected) { m_mark->setVisible(selected); }
    // Only the player's taps are reported, after the state has changed.
    void onToggle(std::function<void(bool selected)> handler) { m_toggleHandler = std::move(handler); }
    void setContentSize(Size size) override;

protected:
    void onClicked() override;
    Widget* createCopy() const override;

private:
    Sprite* m_box = nullptr;
    Sprite* m_mark = nullptr;
    std::function<void(bool)> m_toggleHandler;
};

}  // namespace engine
