/*
 * Runs the frame: step() handles posted calls, timers and a transition's time, then starts a
 * waiting scene change, while draw() paints the state without advancing it. Three references carry
 * a change: m_next waits, m_scene runs, and m_outgoing is set only while a fade lasts. A request
 * made during a fade waits in m_next until the outgoing scene has been retired.
 */
#include "engine/scene/Director.h"

#include "engine/base/Scheduler.h"
#include "engine/input/InputDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Application.h"
#include "engine/scene/RenderTexture.h"

namespace engine {
namespace {

void retire(const RefPtr<Scene>& scene) {
    if (!scene) return;
    scene->onExit();
    scene->cleanup();
}

int toOpacity(float fraction) {
    return static_cast<int>(std::lround(255 * fraction));
}

}  // namespace

void Director::setFrameSize(Size pixels) {
    m_frameSize = pixels;
    setDesignSize(m_winSize);
}

void Director::setDesignSize(Size points) {
    // The 0.01 keeps a rounding error from adding a point to a whole width. At 768 points, a 1920
    // by 1080 frame gives 1365.33, so 1366.
    m_winSize = {std::ceil(points.height * m_frameSize.width / m_frameSize.height - 0.01f), points.height};
}

void Director::replaceScene(Scene* scene, Transition transition) {
    if (!scene) return;
    m_next = scene;
    m_nextTransition = transition;
}

void Director::step() {
    ++m_stepCount;
    scheduler().runPostedCalls();
    if (!m_paused) {
        scheduler().step(kStepSeconds);
        if (m_outgoing) {
            m_transitionTime += kStepSeconds * scheduler().getTimeScale();
            if (m_transitionTime >= m_transition.duration) finishChange();
        }
    }
    // This runs while paused too, but a fade begun then stands still until resume().
    if (m_next && !m_outgoing) beginChange();
    Object::drainAutoreleasePool();
}

void Director::beginChange() {
    input().cancelTouch();
    m_transition = m_nextTransition;
    m_transitionTime = 0;
    // m_next is emptied before onEnter(), so a replaceScene() made in there is kept for a later
    // step.
    const RefPtr<Scene> incoming = std::exchange(m_next, nullptr);
    if (m_transition.kind == Transition::Kind::Cut) {
        retire(m_scene);
    } else {
        m_outgoing = m_scene;
    }
    m_scene = incoming;
    m_scene->onEnter();
    if (!m_outgoing) m_scene->onEnterTransitionDidFinish();
}

void Director::finishChange() {
    retire(std::exchange(m_outgoing, nullptr));
    m_scene->onEnterTransitionDidFinish();
}

void Director::draw(Renderer& renderer) {
    if (!m_scene) return;
    if (!m_outgoing) return m_scene->visit(renderer, {});

    const float progress = m_transition.duration > 0 ? m_transitionTime / m_transition.duration : 0;
    if (m_transition.kind == Transition::Kind::Fade) {
        (progress < 0.5f ? m_outgoing : m_scene)->visit(renderer, {});
        // The black is strongest halfway, where the scenes swap: progress 0.25 gives opacity 128,
        // and 0.5 gives 255.
        renderer.fillRect({}, getVisibleRect(), colors::kBlack.withAlpha(toOpacity(1 - std::abs(2 * progress - 1))));
        return;
    }
    // The outgoing scene is flattened into one picture first, so that its overlapping nodes fade
    // as a whole.
    RenderTexture* fading = RenderTexture::create(m_winSize);
    fading->beginWithClear(colors::kBlack);
    fading->capture(m_outgoing);
    fading->end();
    fading->setPosition(m_winSize.center());
    fading->setOpacity(toOpacity(1 - progress));
    m_scene->visit(renderer, {});
    fading->visit(renderer, {});
}

void Director::releaseScenes() {
    input().cancelTouch();
    m_next.reset();
    retire(std::exchange(m_outgoing, nullptr));
    retire(m_scene);
    m_scene.reset();
    Object::drainAutoreleasePool();
}

Director& director() {
    static auto* instance = new Director();
    return *instance;
}

HostServices& hostServices() {
    static auto* instance = new HostServices();
    return *instance;
}

}  // namespace engine
