/*
 * Sets up window-sized layers and fills coloured ones with their displayed colour over the local
 * box. The size is read once, at construction.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

Layer::Layer() {
    Node::setContentSize(winSize());
    setAnchorPoint(anchor::kCenter);
    setAnchorIgnored(true);
}

ColorLayer* ColorLayer::create(Color color) {
    return create(color, winSize());
}

ColorLayer* ColorLayer::create(Color color, Size size) {
    ColorLayer* layer = construct<ColorLayer>();
    layer->initWithColor(color);
    layer->setContentSize(size);
    return layer;
}

bool ColorLayer::initWithColor(Color color) {
    setColor(color);
    // setColor() keeps the node's former alpha, so the colour's own must be set separately.
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Transform& toWorld) {
    renderer.fillRect(toWorld, getLocalBox(), getDisplayedColor());
}

}  // namespace engine
