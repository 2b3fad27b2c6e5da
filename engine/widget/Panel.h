#pragma once

#include "engine/scene/Sprite.h"
#include "engine/widget/Widget.h"

namespace engine {

// A container anchored at its lower left corner, with an optional background and clipping.
class Panel : public Widget {
public:
    static Panel* create(Size size = {});
    Panel();

    void setBackgroundColor(Color color) { m_fill = color; }
    // A colour or a picture is drawn behind the children.
    bool hasBackground() const { return m_fill.a > 0 || m_background; }
    void setBackgroundImage(std::string_view picture);  // nine-sliced
    bool isClippingEnabled() const override { return m_clipping; }
    void setClippingEnabled(bool clipping) { m_clipping = clipping; }

    void setContentSize(Size size) override;
    void visit(Renderer& renderer, const Transform& parentToWorld) override;
    void draw(Renderer& renderer, const Transform& toWorld) override;

protected:
    Widget* createCopy() const override;
    void copyPanelTo(Panel& copy) const;

private:
    NineSlice* background();

    NineSlice* m_background = nullptr;
    Color m_fill = colors::kClear;
    bool m_clipping = false;
};

}  // namespace engine
