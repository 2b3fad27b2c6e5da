/*
 * Builds a colour rotation, weights it by the sprite's opacity and hands both to the hue shader
 * through a new program state.
 */
#include "app/Hue.h"

#include <cmath>
#include <numbers>

#include "app/Shaders.h"

using namespace engine;

// Each row adds up to 1, so greys stay as they are; a third of a turn gives 0, 1 and 0, which only
// permutes the channels.
Mat3 Hue::rotationAboutGrey(float radians) {
    const float third = (1 - std::cos(radians)) / 3;
    const float turn = std::sin(radians) * std::numbers::inv_sqrt3_v<float>;
    const float same = std::cos(radians) + third, next = third + turn, previous = third - turn;
    return {same, next, previous, previous, same, next, next, previous, same};
}

void Hue::setHue(float radians) {
    ProgramState* state = ProgramState::create(shader::kHue);
    if (!state) return;
    Mat3 matrix = rotationAboutGrey(radians);
    for (float& entry : matrix) entry *= getAlpha();
    state->setUniform("u_hue", matrix);
    state->setUniform("u_alpha", getAlpha());
    m_sprite->setProgramState(state);
}

float Hue::getAlpha() const {
    return static_cast<float>(m_sprite->getDisplayedOpacity()) / 255;
}
