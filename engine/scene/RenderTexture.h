#pragma once

#include "engine/scene/Node.h"

namespace engine {

class Framebuffer;

// A picture that other nodes are drawn into, anchored at its centre. In an undrawn run it does nothing.
class RenderTexture : public Node {
public:
    // A soft picture such as fog can do with fewer pixels than points, and costs less to fill.
    static RenderTexture* create(Size size, float pixelsPerPoint = 1) {
        return construct<RenderTexture>(size, pixelsPerPoint);
    }
    RenderTexture(Size size, float pixelsPerPoint);
    ~RenderTexture() override;

    // Between these two, capture() draws a node at once, by its own position and visibility; its parents do not count.
    void beginWithClear(Color color);
    void capture(Node* node);
    void end();

    void draw(Renderer& renderer, const Transform& toWorld) override;

private:
    std::unique_ptr<Framebuffer> m_target;
};

}  // namespace engine
