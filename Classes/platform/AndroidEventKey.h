#pragma once

#include "engine/scene/Layer.h"

// An invisible layer on every main screen that turns the back key into the question whether to quit.
class AndroidEventKey : public engine::Layer {
public:
    static AndroidEventKey* create();
    bool init() override;

    bool onKeyReleased(engine::Key key);
    void showQuitConfirm();
};
