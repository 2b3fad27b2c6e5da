#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A picture that other nodes are drawn into, anchored at its centre. In an undrawn run it does nothing.
class RenderTexture : public Node {
public:
    // A soft picture such as fog can do with fewer pixels than points, and costs less to fill.
    static RenderTexture* create(Size size, float pixelsPerPoint = 1);
    ~RenderTexture() override;

    // Between these two, capture() draws a node at once, by its own position and visibility; its parents do not count.
    void beginWithClear(Color color);
    void capture(Node* node);
    void end();

    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    struct Target;
    friend class Renderer;

    Target* m_target = nullptr;
    float m_pixelsPerPoint = 1;
};

}  // namespace engine
