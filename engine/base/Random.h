#pragma once

#include <cstdint>
#include <functional>
#include <utility>

// The game's one die. One seed and one input sequence give one game.
namespace engine::random {

inline constexpr int kMax = 0x7fffffff;

void seed(std::uint32_t seed);
// Tests script the draws through this; an empty source brings the seeded generator back.
void setSource(std::function<int()> source);

// Each of these takes exactly one draw.
int next();            // 0..kMax
float unit();          // [0, 1), also after narrowing
double unitDouble();   // [0, 1)
int index(int count);  // floor(unit() * count), below count; 0 when count is not positive

// An element of a list that is not empty, by one index() draw.
template <class List>
auto pick(const List& list) {
    return list[static_cast<std::size_t>(index(static_cast<int>(list.size())))];
}

// From the front: element i changes places with element next() % (i + 1).
template <class List>
void shuffle(List& list) {
    for (std::size_t i = 1; i < list.size(); ++i) std::swap(list[i], list[static_cast<std::size_t>(next()) % (i + 1)]);
}

// [0, 1) from a generator of its own, for what is only seen or heard and must not disturb the rules' draws.
float cosmetic();

}  // namespace engine::random
