#pragma once

#include "engine/scene/Layer.h"

// A bare prototype of the main screen, for trying out layouts. The game never leads to it.
class MainScene : public engine::Layer {
public:
    static engine::Scene* createScene();
    bool init() override;

private:
    void toggleSettings();
};
