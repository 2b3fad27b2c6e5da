#pragma once

#include <functional>
#include <string>

#include "engine/Engine.h"

// What the town, the region map and the settlement have in common.
namespace hub {

// The wide button in the middle of the bottom edge.
engine::Button* addBottomButton(engine::Node* screen, const std::string& title, std::function<void()> onClick);
// The button in the top left corner that leaves the screen.
engine::Button* addBackButton(engine::Node* screen, int zOrder, std::function<void()> onClick);
// For a screen's exit. It also drops the status that the loading screen has pushed by then.
void leaveUiService(const engine::Node* screen);
// Enlarges a backdrop that the window is too large for.
void coverWindow(engine::Node* backdrop);
// Sizes a building's room, painted for windows up to 1664 points wide, and enlarges it for a wider one.
void fitRoom(engine::Node* backdrop);
// Lights a building's picture up, or puts it back.
void highlight(engine::Sprite* picture, bool on);

// Writes the day of the month and the discovery level into a layout's two badges.
void fillBadges(engine::Node* layout);
void showCalendarBox();
// Names the next discovery level that opens something; shows nothing when there is none.
void showDiscoveryBox(engine::Color nextLevelColor);

}  // namespace hub
