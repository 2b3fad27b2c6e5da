/*
 * Declares a two-layer bar node whose init must run before its value or anchor methods, since
 * these go straight to the fill.
 */
#pragma once

#include <string>

#include "engine/Engine.h"

/// A plain progress bar over an optional background. It starts full.
class CommonBar : public engine::Node {
public:
    static CommonBar* create(const std::string& barPicture, const std::string& backgroundPicture, engine::Vec2 midpoint,
                             engine::Vec2 changeRate);
    using Node::init;
    bool init(const std::string& barPicture, const std::string& backgroundPicture, engine::Vec2 midpoint,
              engine::Vec2 changeRate);

    /// From 0 to 100.
    void updateValue(float percent);
    float getPercent() const;
    void setChildAnchorPoint(engine::Vec2 anchor);

private:
    engine::ProgressBar* m_bar = nullptr;
    // Null when init was given an empty picture name, so check it before use.
    engine::Sprite* m_background = nullptr;
};
