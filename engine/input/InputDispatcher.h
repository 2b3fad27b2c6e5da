/*
 * Declares the one entry point for player input and the state of the single touch. That touch runs
 * from beginTouch() through moveTouch() to endTouch() or cancelTouch().
 */
#pragma once

#include <string_view>

#include "engine/scene/Node.h"

namespace engine {

// Where the host hands in what the player does. Positions are world points.
class InputDispatcher {
public:
    void beginTouch(Vec2 point);
    void moveTouch(Vec2 point);
    void endTouch(Vec2 point);
    void cancelTouch();
    bool isTouching() const { return m_touching; }

    void releaseKey(Key key);
    void typeText(std::string_view text);
    void turnWheel(Vec2 point, float notches);

private:
    // Holds both the node and its listener, so neither is freed while callbacks run.
    struct Hearer {
        RefPtr<Node> node;
        std::shared_ptr<Node::Listener> listener;
    };
    using Handler = std::function<void(const Touch&)> TouchListener::*;

    static void collectFrontToBack(Node& node, RefVector<Node>& nodes);
    static RefVector<Node> listeningNodes();
    void deliver(const std::vector<Hearer>& hearers, Handler handler);
    void finishTouch(Handler handler);

    // Those whose `began` returned true for the current touch, in the order they were asked.
    std::vector<Hearer> m_claims;
    // Kept after the touch ends, so that the serial counts on.
    Touch m_touch;
    bool m_touching = false;
};

InputDispatcher& input();

}  // namespace engine
