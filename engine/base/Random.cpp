/*
 * Runs two separate generators, one behind next() and one behind cosmetic(), and scales their
 * 31-bit draws to fractions.
 */
#include "engine/base/Random.h"

#include <algorithm>
#include <random>

namespace engine::random {
namespace {

constexpr double kRange = static_cast<double>(kMax) + 1;
// The largest float below 1. A draw of kMax divided by kRange would round up to 1.0f without this
// cap.
constexpr float kJustBelowOne = 1.0f - 0x1p-24f;

std::mt19937 g_rules;
std::mt19937 g_cosmetics;
std::function<int()> g_source;

int draw(std::mt19937& generator) {
    return static_cast<int>(generator() >> 1);
}
float toUnit(int drawn) {
    return std::min(static_cast<float>(drawn / kRange), kJustBelowOne);
}

}  // namespace

void seed(std::uint32_t seed) {
    g_rules.seed(seed);
    g_cosmetics.seed(~seed);
}

void setSource(std::function<int()> source) {
    g_source = std::move(source);
}

int next() {
    return g_source ? g_source() : draw(g_rules);
}

float unit() {
    return toUnit(next());
}

double unitDouble() {
    return next() / kRange;
}

int index(int count) {
    // Drawn before count is looked at, so an empty range uses up its draw too.
    const float fraction = unit();
    return count <= 0 ? 0 : std::min(static_cast<int>(fraction * static_cast<float>(count)), count - 1);
}

float cosmetic() {
    return toUnit(draw(g_cosmetics));
}

}  // namespace engine::random
