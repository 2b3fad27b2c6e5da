/*
 * Draws the stencil between beginMask() and applyMask(), then the contents, and lifts the mask
 * last. The stencil is no child, so it gets no onEnter() or onExit() from here.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = make<ClippingNode>();
    node->setStencil(stencil);
    return node;
}

void ClippingNode::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    const Transform toWorld = parentToWorld * getTransform();
    renderer.beginMask();
    if (m_stencil) m_stencil->visit(renderer, toWorld);
    renderer.applyMask(m_inverted);
    visitContents(renderer, toWorld);
    renderer.removeMask();
}

}  // namespace engine
