#pragma once

#include "engine/Engine.h"

enum class ESCameraState : int { Idle = 0, ZoomingIn = 2, ZoomedIn = 3, ZoomingOut = 4 };

// Zooms one node in on a point of it, and back to where it was.
class SimpleCamera {
public:
    static SimpleCamera* getInstance();

    // Not retained: let go of the node before it dies. It must be at scale 1, anchored at its lower left corner.
    void setFocusNode(engine::Node* node);
    void resetCamera();
    ESCameraState getCameraState() const { return m_cameraState; }
    void setCameraState(ESCameraState state) { m_cameraState = state; }
    bool isZooming() const { return m_cameraState != ESCameraState::Idle; }

    // Brings `point`, in the node's space, as near to the middle of `view` as the node's edges allow.
    void zoomIn(engine::Vec2 point, float duration, float scale, engine::Rect view, float delay);
    void zoomOutOrigin(float duration) { zoomOut(duration, m_originScale); }

private:
    bool zoomInCheck();
    void doZoomIn(engine::Vec2 point, float duration, float scale, engine::Rect view);
    void zoomOut(float duration, float scale);

    engine::Node* m_focusNode = nullptr;
    ESCameraState m_cameraState = ESCameraState::Idle;
    float m_originScale = 1;
    engine::Vec2 m_originPosition;
    engine::Vec2 m_originAnchorPoint;
    engine::Vec2 m_zoomBasePosition;
};
