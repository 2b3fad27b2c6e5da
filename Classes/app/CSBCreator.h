#pragma once

#include "engine/widget/LayoutLoader.h"

// Layout files by path. Each operation gives null for a file that is missing or malformed.
class CSBCreator {
public:
    CSBCreator() = delete;

    static engine::Node* create(const std::string& path, const std::function<void(engine::Node*)>& onCreated = {}) {
        return engine::loadLayout(path, onCreated);
    }
    // An action that plays the named clip of the layout's timeline; without a name, its first.
    static engine::Action* createTimeline(const std::string& path, const std::string& clip = {}, bool loop = true) {
        return engine::loadTimeline(path, clip, loop);
    }
};
