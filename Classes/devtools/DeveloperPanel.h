#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

// The bare widgets of the castle's and the region map's developer panels.
namespace developer_panel {

struct Command {
    std::string title;
    engine::Vec2 place;  // in fractions of the window
    std::function<void()> action;
    int zOrder = 0;
};

// Each button is named after its title.
engine::Button* addButton(engine::Node* panel, const Command& command, float scale = 1.5f);
void addButtons(engine::Node* panel, const std::vector<Command>& commands, float scale = 1.5f);
// Anchored at its lower left corner.
engine::EditBox* addEditBox(engine::Node* panel, const std::string& text, engine::Vec2 position);
// The "GM" button that shows and hides a screen's panel.
void addToggle(engine::Node* screen, float scale, int zOrder, std::function<void()> toggle);

}  // namespace developer_panel
