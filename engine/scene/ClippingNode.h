#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Shows its children only where the stencil has visible pixels or, inverted, only where it has none. Not nestable.
class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr);

    void setStencil(Node* stencil) { m_stencil = stencil; }
    void setInverted(bool inverted) { m_inverted = inverted; }

    void visit(Renderer& renderer, const Transform& parentToWorld) override;

private:
    RefPtr<Node> m_stencil;
    bool m_inverted = false;
};

}  // namespace engine
