#pragma once

#include <string>
#include <vector>

struct CostEntry {
    std::string icon;  // empty for the item's own picture
    int unitId = 0;
    int count = 0;
};

// One answer to a question, with what it costs.
struct SConditionItem {
    enum class Kind { Free, Close, Items, Money, Water, AnyFood, Diamonds };

    // Reads a cost: "null", "[close]", "[money](n)", "[water](n)", or "unit_count" pairs joined with ':'.
    static SConditionItem parseCondition(const std::string& cost);

    Kind costKind = Kind::Free;
    std::string costIcon{};  // stands for the whole cost; when empty each entry shows its own
    std::vector<CostEntry> costEntries{};
    bool affordable = true;
    std::string answerLabel{};
    std::string resultText{};
    int answerIndex = 0;
};
