#pragma once

#include <optional>

#include "engine/scene/Layer.h"

namespace engine {

struct Transition {
    enum class Kind { Cut, Fade, CrossFade };

    static Transition fade(float seconds) { return {Kind::Fade, seconds}; }  // through black
    static Transition crossFade(float seconds) { return {Kind::CrossFade, seconds}; }

    Kind kind = Kind::Cut;
    float duration = 0;
};

// Owns the running scene and the frame.
class Director {
public:
    static constexpr float kStepSeconds = 1.0f / 60;

    // --- Geometry. The design height is fixed and the width follows the frame's aspect, so the window size is also the
    // visible size, with its origin at (0, 0). It does not change during a run: a resized window scales the picture.
    Size getFrameSize() const { return m_frameSize; }  // pixels
    void setFrameSize(Size pixels);
    void setDesignSize(Size points);
    Size getWinSize() const { return m_winSize; }
    Rect getVisibleRect() const { return {{}, m_winSize}; }
    float getViewScale() const { return m_frameSize.height / m_winSize.height; }  // pixels a point

    // --- Scenes. A change begins at the next frame boundary. In a fade the incoming scene enters at once; at its end
    // the outgoing one exits, and then the incoming one is told that the transition has finished. No input arrives
    // meanwhile.
    void replaceScene(Scene* scene, Transition transition = {});
    Scene* getRunningScene() const { return m_scene; }  // in a fade, already the incoming one
    bool isInTransition() const { return m_next || m_outgoing; }

    // --- Pausing stops time; drawing is stopped apart.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }
    void stopAnimation() { m_drawing = false; }
    void startAnimation() { m_drawing = true; }
    bool isDrawing() const { return m_drawing; }
    void end() { m_ended = true; }  // asks the host to quit
    bool hasEnded() const { return m_ended; }

    // --- For the host
    void step();
    void draw(Renderer& renderer);
    void releaseScenes();
    std::uint64_t getStepCount() const { return m_stepCount; }

private:
    void beginChange();
    void finishChange();

    Size m_frameSize{1363, 768};
    Size m_winSize{1363, 768};
    RefPtr<Scene> m_scene;
    RefPtr<Scene> m_outgoing;
    RefPtr<Scene> m_next;
    Transition m_transition;
    Transition m_nextTransition;
    float m_transitionTime = 0;
    std::uint64_t m_stepCount = 0;
    bool m_paused = false;
    bool m_drawing = true;
    bool m_ended = false;
};

Director& director();
inline Size winSize() {
    return director().getWinSize();
}

}  // namespace engine
