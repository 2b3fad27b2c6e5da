#pragma once

#include <array>
#include <vector>

#include "config/ids/Items.h"

// Experience books: what reading one gives, and what a dismissed hero leaves behind.
namespace exp_book {

inline constexpr int c_master_need = 100000;
inline constexpr int c_expert_need = 10000;
inline constexpr int c_skilled_need = 1000;
inline constexpr int c_newbie_need = 100;

struct Size {
    int itemId;
    int experience;
};
inline constexpr std::array<Size, 4> kSizes{{
    {item::kExpBook100000, c_master_need},
    {item::kExpBook10000, c_expert_need},
    {item::kExpBook1000, c_skilled_need},
    {item::kExpBook100, c_newbie_need},
}};

struct Stack {
    int itemId;
    int count;
    bool operator==(const Stack&) const = default;
};

// 0 for any other item.
constexpr int experienceIn(int itemId) {
    for (const Size& size : kSizes) {
        if (size.itemId == itemId) return size.experience;
    }
    return 0;
}

// Two fifths of the hero's experience, in the largest books possible. What fills no book is lost.
inline std::vector<Stack> leftBy(int heroExperience) {
    std::vector<Stack> stacks;
    int rest = static_cast<int>(heroExperience * 2LL / 5);
    for (const Size& size : kSizes) {
        if (rest >= size.experience) stacks.push_back({size.itemId, rest / size.experience});
        rest %= size.experience;
    }
    return stacks;
}

}  // namespace exp_book
