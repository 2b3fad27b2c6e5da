/*
 * Changes how a sprite is drawn by swapping its program state for a colour matrix, a grey blur or
 * a Gaussian blur. The factories here funnel into createWithSpriteFrame, which gives up on a null
 * frame. A flag records whether the matrix is in force; a blur or reset clears it, and a matrix
 * set after that is only remembered.
 */
#include "app/FilterSprite.h"

#include "app/Shaders.h"
#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr char kProgram[] = "ColorMatrixFilter";
// Read as columns, this gives each output channel 0.3 of red, 0.59 of green and 0.11 of blue. The
// weights add up to 1, so white stays white.
constexpr Mat4 kGrey{0.3f, 0.3f, 0.3f, 0, 0.59f, 0.59f, 0.59f, 0, 0.11f, 0.11f, 0.11f, 0, 0, 0, 0, 1};
constexpr float kBlurRadius = 10;
constexpr float kBlurSamples = 5;

}  // namespace

FilterSprite* FilterSprite::create(const std::string& file) {
    return createWithTexture(textures().load(file));
}

FilterSprite* FilterSprite::create(const std::string& file, const Rect& rect) {
    return createWithTexture(textures().load(file), rect);
}

FilterSprite* FilterSprite::createWithTexture(Texture* texture) {
    return createWithSpriteFrame(SpriteFrame::create(texture));
}

FilterSprite* FilterSprite::createWithTexture(Texture* texture, const Rect& rect) {
    return texture ? createWithSpriteFrame(SpriteFrame::create(texture, rect)) : nullptr;
}

FilterSprite* FilterSprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(frames().find(name));
}

FilterSprite* FilterSprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    FilterSprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

void FilterSprite::setFilterMat(const Mat4& matrix) {
    m_matrix = matrix;
    if (!m_filterOn || !registerProgram(kProgram, "shader/filter.fsh")) return;
    setProgramState(ProgramState::create(kProgram));
    getProgramState()->setUniform("fiterMat", m_matrix);
}

void FilterSprite::setGrayColorMat() {
    // The flag has to come first, or setFilterMat would store the matrix and return.
    m_filterOn = true;
    setFilterMat(kGrey);
}

void FilterSprite::setNoneColorMat() {
    reset();
    m_matrix = kIdentity;
}

void FilterSprite::setGreyBlur() {
    m_filterOn = false;
    setProgram(shader::kGrayBlur);
}

void FilterSprite::setGaussianExtBlur() {
    ProgramState* state = ProgramState::create(shader::kGaussianBlurExt);
    // Leaving here keeps the previous look and flag.
    if (!state || !getTexture()) return;
    const Size pixels = getTexture()->getSize();
    state->setUniform("resolution", Vec2{pixels.width, pixels.height});
    state->setUniform("blurRadius", kBlurRadius);
    state->setUniform("sampleNum", kBlurSamples);
    m_filterOn = false;
    setProgramState(state);
}

void FilterSprite::reset() {
    m_filterOn = false;
    setProgramState(nullptr);
}
