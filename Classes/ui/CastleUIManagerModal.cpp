/*
 * Slips a ModalLayer one z order beneath a dialog or node and controls whether it reacts to touch.
 * A dialog that is a ModalLayerAgent holds its own layer, while a guard serves any node and is
 * found on the main scene by tag.
 */
#include "ui/CastleUIManager.h"
#include "ui/ModalLayer.h"

using namespace engine;

// The dialog must already have a parent, which also receives the layer; otherwise, or for null,
// nothing is made. A repeated call only changes react.
ModalLayer* CastleUIManager::showModalLayer(Node* dialog, bool react) {
    auto* agent = dynamic_cast<ModalLayerAgent*>(dialog);
    if (!agent || !dialog->getParent()) return nullptr;

    if (!agent->getModalLayer()) {
        dialog->getParent()->addChild(ModalLayer::create(agent), dialog->getLocalZOrder() - 1, tag::kModalLayer);
    }
    agent->getModalLayer()->setIsEnableTouch(react);
    return agent->getModalLayer();
}

void CastleUIManager::hideModalLayer(Node* dialog) {
    if (auto* agent = dynamic_cast<ModalLayerAgent*>(dialog)) agent->agentClosed();
}

void CastleUIManager::showGuardModalLayer(Node* node, bool react, int guardTag) {
    if (!node || !canOpen(guardTag)) return;
    ModalLayer* guard = ModalLayer::create();
    guard->setGuardTarget(node);
    guard->setIsEnableTouch(react);
    getMainScene()->addChild(guard, node->getLocalZOrder() - 1, guardTag);
}

void CastleUIManager::hideGuardModalLayer(bool removeTarget, int guardTag) {
    if (ModalLayer* guard = findOnScene<ModalLayer>(guardTag)) guard->releaseGuard(removeTarget);
}

void CastleUIManager::showCenterWithModalGuard(Node* node, int zOrder, int nodeTag, bool react, int guardTag) {
    if (!node || !canOpen(nodeTag)) return;
    getMainScene()->addChild(node, zOrder, nodeTag);
    node->setAnchorIgnored(false);
    node->setAnchorPoint(anchor::kCenter);
    node->setPosition(getPosAt(0.5f, 0.5f));
    // Comes after addChild, because the guard takes its z order from the node: 50 gives 49.
    showGuardModalLayer(node, react, guardTag);
}
