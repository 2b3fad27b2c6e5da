/*
 * Draws nodes into an offscreen framebuffer, then shows its texture as one quad. Without a current
 * renderer at construction m_target stays null, and the later steps test it and do nothing.
 */
#include "engine/scene/RenderTexture.h"

#include "engine/render/Renderer.h"

namespace engine {

RenderTexture::RenderTexture(Size size, float pixelsPerPoint) {
    setAnchorPoint(anchor::kCenter);
    Node::setContentSize(size);
    if (!Renderer::current()) return;
    const Size pixels = size * pixelsPerPoint;
    // Rounding up keeps a fractional size covered: 101 points at 0.5 pixels per point get 51
    // pixels.
    m_target = std::make_unique<Framebuffer>(static_cast<int>(std::ceil(pixels.width)),
                                             static_cast<int>(std::ceil(pixels.height)), false);
    beginWithClear(colors::kClear);
    end();
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::beginWithClear(Color color) {
    if (m_target)
        Renderer::current()->begin(m_target.get(), {{}, m_target->getTexture()->getSize()}, getContentSize(), color);
}

void RenderTexture::capture(Node* node) {
    if (m_target && node) node->visit(*Renderer::current(), {});
}

void RenderTexture::end() {
    if (m_target) Renderer::current()->end();
}

void RenderTexture::draw(Renderer& renderer, const Transform& toWorld) {
    if (!m_target) return;
    const Size pixels = m_target->getTexture()->getSize();
    // The source rectangle starts at the texture's full height and has a negative height, so the
    // rows are read in reverse and the picture is turned over vertically.
    renderer.drawQuad({m_target->getTexture()}, toWorld, getLocalBox(),
                      {0, pixels.height, pixels.width, -pixels.height}, getDisplayedColor());
}

}  // namespace engine
