#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A window-sized node that is placed by its corner and scales about its centre.
class Layer : public Node {
public:
    static Layer* create() { return make<Layer>(); }
    Layer();
};

// A layer filled with its colour and opacity.
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color color);
    static ColorLayer* create(Color color, Size size);
    bool initWithColor(Color color);
    void draw(Renderer& renderer, const Transform& toWorld) override;
};

// The root of one screen.
class Scene : public Layer {
public:
    static Scene* create() { return make<Scene>(); }

    // A scene whose one child is a new `Screen`.
    template <class Screen>
    static Scene* holding() {
        Scene* scene = create();
        scene->addChild(make<Screen>());
        return scene;
    }
};

}  // namespace engine
