#pragma once

#include <string>

// One message for the player.
struct MsgInfo {
    std::string title;
    std::string text;

    bool operator==(const MsgInfo&) const = default;
};
