#pragma once

#include <cstdint>
#include <string>

// A paid order that still waits for the server to confirm it.
struct OrderItem {
    std::string orderId;
    std::string productId;
    int tryCount = 0;
    std::string extraInfo;

    bool operator==(const OrderItem&) const = default;
};

// A reward that waits for the castle to grant it.
struct redeemData {
    std::string unitId;  // an item: its unit id and its level or count, joined by "_"
    std::string hero;
    int diamond = 0;
    int gold = 0;
    int water = 0;
    std::string error;  // the server's refusal; such a record grants nothing
    int function = 0;   // unlocks 1: double speed, 2: auto fight, 3: cloud save
    int discovery = 0;
    std::string redeemCode;

    bool operator==(const redeemData&) const = default;
};

enum class enumRankType { Battle = 0, Discovery = 1, Tower = 2 };

// One line of a leaderboard.
struct rankData {
    std::string name;
    std::int64_t score = 0;
    int rank = 0;
    int level = 0;
    int cost = 0;
};
