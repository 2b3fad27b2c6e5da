#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

// Reading what the player sees.
namespace play::screen {

// The visible nodes of the running scene, back to front.
std::vector<engine::Node*> visibleNodes();

std::string className(const engine::Node& node);
// What a label, text, button, rich text or edit box says.
std::string textOf(const engine::Node& node);

// The front-most visible node that a selector picks, or null. A selector is a node's name or class ("btnClose",
// "InnDialog"), or "=" and a part of its text ("=Not enough"). "#2" behind it counts from the back, starting at 0,
// and "/" goes on among what is below that node: "HeroBarDialog/row#1/LC_btn_hire".
engine::Node* find(const std::string& selector);
// Everything that the selector's last step matches, back to front.
std::vector<engine::Node*> findAll(const std::string& selector);

// One line for each visible node that has a name, a text or a class of the game's.
std::string dump();

}  // namespace play::screen
