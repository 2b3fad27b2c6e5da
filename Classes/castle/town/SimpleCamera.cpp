/*
 * Zooms a focused node in on a point and back out, by moving its anchor to that point so that
 * scaling pivots there. The state gates each step: a zoom-in starts from Idle, and a zoom-out from
 * ZoomedIn. Delayed callbacks compare their node with the focused one, so a change of focus makes
 * them do nothing.
 */
#include "castle/town/SimpleCamera.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr int kZoomOutAction = 1010;

// When the content is narrower than the view, the far edge wins.
float keepInside(float at, float halfView, float extent) {
    return std::min(std::max(at, halfView), extent - halfView);
}

}  // namespace

SimpleCamera* SimpleCamera::getInstance() {
    static SimpleCamera camera;
    return &camera;
}

void SimpleCamera::setFocusNode(Node* node) {
    if (node == m_focusNode) return;
    resetCamera();
    m_focusNode = node;
    if (!node) return;
    m_originScale = node->getScale();
    m_originPosition = node->getPosition();
    m_originAnchorPoint = node->getAnchorPoint();
}

void SimpleCamera::resetCamera() {
    m_focusNode = nullptr;
    m_cameraState = ESCameraState::Idle;
}

bool SimpleCamera::zoomInCheck() {
    if (!m_focusNode) return false;
    if (m_cameraState == ESCameraState::ZoomingOut) {
        // Stopping the action also drops its restore step, so the saved anchor and position stay
        // for the next zoom-out. The request itself is then refused, as ZoomedIn is not Idle.
        m_focusNode->stopActionByTag(kZoomOutAction);
        m_cameraState = ESCameraState::ZoomedIn;
    }
    if (isZooming()) return false;
    m_cameraState = ESCameraState::ZoomingIn;
    return true;
}

void SimpleCamera::zoomIn(Vec2 point, float duration, float scale, Rect view, float delay) {
    if (!zoomInCheck()) return;
    m_focusNode->runAction(act::callAfter(delay, [=, this, node = m_focusNode] {
        if (node == m_focusNode) doZoomIn(point, duration, scale, view);
    }));
}

void SimpleCamera::doZoomIn(Vec2 point, float duration, float scale, Rect view) {
    Node* node = m_focusNode;
    const Size content = node->getContentSize();
    const Vec2 halfView = view.size.center() / scale;
    point = {keepInside(point.x, halfView.x, content.width), keepInside(point.y, halfView.y, content.height)};

    // Read again here, since the node may have moved after it got the focus.
    m_originPosition = node->getPosition();
    m_zoomBasePosition = m_originPosition + point;
    node->setAnchorIgnored(false);
    // At scale 1 with a lower left anchor, anchor and position shift by the same point, so the
    // picture stays put.
    node->setAnchorPoint({point.x / content.width, point.y / content.height});
    node->setPosition(m_zoomBasePosition);

    // Adds the way from the point's present place to the middle of the view: from 500 to 400 is a
    // move of -100.
    const Vec2 target = m_zoomBasePosition + view.center() - node->convertToWorldSpace(point);
    node->runAction(
        act::sequence(act::spawn(act::moveTo(duration, target), act::scaleTo(duration, scale)), act::call([this, node] {
                          if (node == m_focusNode) m_cameraState = ESCameraState::ZoomedIn;
                      })));
}

void SimpleCamera::zoomOut(float duration, float scale) {
    if (!m_focusNode || m_cameraState != ESCameraState::ZoomedIn) return;
    m_cameraState = ESCameraState::ZoomingOut;
    const auto restore = [this, node = m_focusNode] {
        if (node != m_focusNode) return;
        // Done at the end, when the node is back at the base position; an earlier swap would make
        // the picture jump.
        node->setAnchorPoint(m_originAnchorPoint);
        node->setPosition(m_originPosition);
        m_cameraState = ESCameraState::Idle;
    };
    Action* back = act::spawn(act::scaleTo(duration, scale), act::moveTo(duration, m_zoomBasePosition));
    m_focusNode->runAction(act::sequence(back, act::call(restore)), kZoomOutAction);
}
