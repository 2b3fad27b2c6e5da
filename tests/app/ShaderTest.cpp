/*
 * Draws one half-painted square through the shipped shaders in an offscreen window and reads
 * single pixels back from the picture. SetUp opens the window, builds the texture and puts the
 * sprite in the screen's bottom left corner, which is where at() looks. Each test then changes the
 * sprite's program, filter, hue or opacity and compares a pixel inside the paint, or near its edge
 * at column 32, with the colour worked out for it.
 */
#include <numbers>

#include "app/FilterSprite.h"
#include "app/HueHelper.h"
#include "app/Shaders.h"
#include "host/Window.h"
#include "tests/support/GameFixture.h"

using namespace engine;

namespace {

constexpr int kSide = 64;
constexpr Color kPaint{120, 30, 30};

// The shipped shaders on real GL, each drawing a square that is painted on its left half and clear on its right.
class Shaders : public GameFixture {
protected:
    void SetUp() override {
        // The window comes first, since a texture needs its GL context. If it cannot be opened,
        // the fatal assertion also keeps the test's body from running.
        std::string error;
        m_window = host::Window::open(director().getFrameSize(), host::Window::Mode::Offscreen, error);
        ASSERT_TRUE(m_window) << error;

        Image image{kSide, kSide};
        for (int pixel = 0; pixel < kSide * kSide; ++pixel) {
            const Color color = pixel % kSide < kSide / 2 ? kPaint : colors::kClear;
            image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
        }
        m_sprite = FilterSprite::createWithTexture(construct<Texture>(image));
        m_sprite->setAnchorPoint(anchor::kBottomLeft);
        screen()->addChild(m_sprite);
    }

    Color at(int x) const {
        const Image picture = m_window->takePicture();
        // The picture's rows run from the top, while the sprite stands at the bottom, so the row
        // 32 above the lower edge crosses the middle of the square. Each pixel takes 4 bytes, and
        // the alpha is left out.
        const int row = picture.height - kSide / 2;
        const std::uint8_t* pixel = &picture.pixels[static_cast<std::size_t>(row * picture.width + x) * 4];
        return {pixel[0], pixel[1], pixel[2]};
    }

    std::unique_ptr<host::Window> m_window;
    FilterSprite* m_sprite = nullptr;
};

TEST_F(Shaders, GreyGlowAndBlur) {
    m_sprite->setProgram(shader::kEtcNormal);
    EXPECT_EQ(at(10), kPaint);
    for (const char* grey : {shader::kEtcGray, shader::kGrayBlur}) {
        m_sprite->setProgram(grey);
        // By the usual weights for brightness, 0.3 × 120 + 0.59 × 30 + 0.11 × 30 = 57, and the
        // filter matrix below must agree with the shaders.
        EXPECT_EQ(at(10), Color(57, 57, 57)) << grey;
    }
    m_sprite->setGrayColorMat();
    EXPECT_EQ(at(10), Color(57, 57, 57));

    for (const char* glow : {shader::kEtcBloom, shader::kBloom}) {
        m_sprite->setProgram(glow);
        EXPECT_GT(at(10).r, kPaint.r + 50) << glow;
        // Column 32 is the first clear one, so red there can only have spilled over from the
        // paint.
        EXPECT_GT(at(kSide / 2).r, 0) << glow;
    }

    m_sprite->setGaussianExtBlur();
    // Three columns either side of the edge, the paint has lost some of its red and the clear half
    // has gained some.
    EXPECT_LT(at(kSide / 2 - 3).r, kPaint.r - 10);
    EXPECT_GT(at(kSide / 2 + 3).r, 10);
}

TEST_F(Shaders, AThirdOfATurnMakesRedGreenAndTheSpriteStillFades) {
    HueHelper::getInstance()->setHue(1, m_sprite, 2 * std::numbers::pi_v<float> / 3);
    EXPECT_EQ(at(10), Color(30, 120, 30));
    // The opacity changes after the hue was set and must still reach the shader: 85 / 255 is a
    // third, which turns 30, 120, 30 into 10, 40, 10.
    m_sprite->setOpacity(85);
    EXPECT_EQ(at(10), Color(10, 40, 10));
}

}  // namespace
