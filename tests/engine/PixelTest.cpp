#include <cstdio>
#include <future>

#include <png.h>

#include "engine/render/ImageFile.h"
#include "engine/render/LoaderContext.h"
#include "engine/text/Font.h"
#include "host/Window.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace engine {
void PrintTo(const Color& color, std::ostream* out) {
    *out << formatText("(%d, %d, %d)", color.r, color.g, color.b);
}
}  // namespace engine

namespace {

// What real GL makes of a scene.
class Pixels : public EngineFixture {
protected:
    void SetUp() override { openWindow(); }

    // A picture of one row of pixels, stretched over `box`.
    static Sprite* stripe(const std::vector<Color>& row, const Rect& box) {
        Image image{static_cast<int>(row.size()), 1};
        for (const Color color : row) image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, color.a});
        Sprite* sprite = NineSlice::create();
        sprite->setSpriteFrame(SpriteFrame::create(construct<Texture>(image)));
        sprite->setContentSize(box.size);
        sprite->setPosition(box.center());
        return sprite;
    }

    Color at(int x, int y) const {
        const Image picture = m_window->takePicture();
        const std::uint8_t* pixel =
            &picture.pixels[static_cast<std::size_t>((picture.height - 1 - y) * picture.width + x) * 4];
        return {pixel[0], pixel[1], pixel[2]};
    }

    void openWindow() {
        std::string error;
        m_window = host::Window::open(director().getFrameSize(), host::Window::Mode::Offscreen, error);
        ASSERT_TRUE(m_window) << error;
    }

    static Image filled(Color color, int width = 8, int height = 8) {
        Image image{width, height};
        for (int pixel = 0; pixel < width * height; ++pixel)
            image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, 255});
        return image;
    }

    std::string writeSheet(const std::string& name, Color color, int width = 8, int height = 8) const {
        EXPECT_TRUE(savePng(filled(color, width, height), m_dataDir / name));
        return m_dataDir / name;
    }

    // Four times its size, centred at (x, 20).
    void showAt(const Image& image, float x) const {
        Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(construct<Texture>(image)));
        sprite->setScale(4);
        sprite->setPosition(x, 20);
        scene()->addChild(sprite);
    }

    std::unique_ptr<host::Window> m_window;
};

TEST_F(Pixels, BlendingZOrderAndBatching) {
    scene()->addChild(ColorLayer::create(Color(0, 0, 255, 128), {100, 100}), 1);
    scene()->addChild(ColorLayer::create(colors::kRed, {200, 100}), -1);
    Sprite* light = stripe({colors::kGreen}, {150, 0, 50, 50});
    light->setBlend(Blend::Add);
    scene()->addChild(light, 2);

    EXPECT_EQ(at(50, 50), Color(127, 0, 128));
    EXPECT_EQ(m_window->getRenderer().takeStats().drawCalls, 2);
    EXPECT_EQ(at(175, 25), colors::kYellow);
}

TEST_F(Pixels, NestedPanelsClipToWhatTheyShare) {
    Panel *outer = Panel::create({100, 100}), *inner = Panel::create({100, 100});
    inner->setPosition(50, 50);
    for (Panel* panel : {outer, inner}) panel->setClippingEnabled(true);
    inner->addChild(stripe({colors::kRed}, {-500, -500, 1000, 1000}));
    outer->addChild(inner);
    scene()->addChild(outer);

    EXPECT_EQ(at(75, 75), colors::kRed);
    EXPECT_EQ(at(49, 75), colors::kBlack);
    EXPECT_EQ(at(100, 75), colors::kBlack);
}

TEST_F(Pixels, AnInvertedStencilCutsHolesWhereItIsNotClear) {
    ClippingNode* clip =
        ClippingNode::create(stripe({colors::kWhite, colors::kClear, colors::kClear}, {0, 0, 300, 100}));
    clip->setInverted(true);
    clip->addChild(ColorLayer::create(colors::kRed));
    scene()->addChild(ColorLayer::create(colors::kBlue));
    scene()->addChild(clip);

    EXPECT_EQ(at(0, 50), colors::kBlue);
    EXPECT_EQ(at(250, 50), colors::kRed);
    EXPECT_EQ(at(0, 150), colors::kRed);
}

TEST_F(Pixels, ALightErasesTheFogOfARenderTarget) {
    RenderTexture* fog = RenderTexture::create(winSize(), 0.5f);
    Sprite* light = stripe({colors::kWhite}, {0, 0, 100, 100});
    light->setBlend(Blend::Erase);
    fog->beginWithClear(colors::kClear);
    fog->capture(ColorLayer::create(colors::kBlack));
    fog->capture(light);
    fog->end();
    fog->setPosition(winSize().center());
    scene()->addChild(ColorLayer::create(colors::kRed));
    scene()->addChild(fog);

    EXPECT_EQ(at(50, 50), colors::kRed);
    EXPECT_EQ(at(50, 718), colors::kBlack);
}

TEST_F(Pixels, NineSliceBordersKeepTheirWidth) {
    scene()->addChild(stripe({colors::kRed, colors::kRed, colors::kGreen, colors::kGreen, colors::kBlue, colors::kBlue},
                             {0, 0, 300, 30}));
    EXPECT_EQ(at(0, 15), colors::kRed);
    EXPECT_EQ(at(100, 15), colors::kGreen);
    EXPECT_EQ(at(299, 15), colors::kBlue);
}

TEST_F(Pixels, ProgramsTakeTheirUniformsAndABrokenOneFallsBack) {
    registerProgram(
        "tint",
        m_dataDir.write(
            "tint.fsh",
            "precision mediump float; uniform vec2 u_rg; void main() { gl_FragColor = vec4(u_rg, 0.0, 1.0); }"));
    registerProgram("broken", m_dataDir.write("broken.fsh", "not a shader"));
    for (int x = 0; const Vec2 tint : {Vec2(1, 0), Vec2(0, 1)}) {
        Sprite* sprite = stripe({colors::kWhite}, {std::exchange(x, x + 10), 0, 10, 10});
        sprite->setProgramState(ProgramState::create("tint"));
        sprite->getProgramState()->setUniform("u_rg", tint);
        scene()->addChild(sprite);
    }
    Sprite* plain = stripe({colors::kBlue}, {20, 0, 10, 10});
    plain->setProgram("broken");
    scene()->addChild(plain);

    EXPECT_EQ(at(5, 5), colors::kRed);
    EXPECT_EQ(at(15, 5), colors::kGreen);
    EXPECT_EQ(at(25, 5), colors::kBlue);
    EXPECT_EQ(takeProblems().size(), 1u);
}

// The engine's programs get their corners placed for them; a content vertex shader places them from points and
// u_projection. Both kinds in one frame, on the window and in a target of another size, land where they belong.
TEST_F(Pixels, AVertexShaderOfItsOwnPlacesCornersLikeTheEngineDoes) {
    const std::string fragment =
        m_dataDir.write("plain.fsh",
                        "precision mediump float; varying vec4 v_color; varying vec2 v_texCoord;"
                        "uniform sampler2D u_texture0;"
                        "void main() { gl_FragColor = v_color * texture2D(u_texture0, v_texCoord); }");
    registerProgram("projected", fragment,
                    m_dataDir.write("projected.vert",
                                    "attribute vec4 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;"
                                    "uniform mat4 u_projection; varying vec4 v_color; varying vec2 v_texCoord;"
                                    "void main() { gl_Position = u_projection * a_position; v_color = a_color;"
                                    " v_texCoord = a_texCoord; }"));
    Sprite* own = stripe({colors::kRed}, {100, 40, 20, 20});
    own->setProgram("projected");
    scene()->addChild(own);
    scene()->addChild(stripe({colors::kGreen}, {120, 40, 20, 20}));

    RenderTexture* target = RenderTexture::create({200, 100}, 1);
    target->beginWithClear(colors::kBlue);
    Sprite* inside = stripe({colors::kRed}, {0, 0, 50, 50});
    inside->setProgram("projected");
    target->capture(inside);
    target->capture(stripe({colors::kGreen}, {150, 50, 50, 50}));
    target->end();
    target->setPosition(500, 300);
    scene()->addChild(target);

    EXPECT_EQ(at(99, 50), colors::kBlack);
    EXPECT_EQ(at(110, 50), colors::kRed);
    EXPECT_EQ(at(130, 50), colors::kGreen);
    EXPECT_EQ(at(140, 50), colors::kBlack);
    EXPECT_EQ(at(405, 255), colors::kRed);
    EXPECT_EQ(at(455, 305), colors::kBlue);
    EXPECT_EQ(at(595, 345), colors::kGreen);
    EXPECT_TRUE(takeProblems().empty());
}

TEST_F(Pixels, AGlyphHasItsOutlineAroundIt) {
    Label* label = Label::create("■", "", 100);
    label->enableOutline(colors::kRed, 6);
    label->setPosition(200, 200);
    scene()->addChild(label);

    EXPECT_EQ(at(200, 200), colors::kWhite);
    int x = 200;
    while (at(x, 200) == colors::kWhite) x += 2;
    EXPECT_EQ(at(x + 2, 200), colors::kRed);
    EXPECT_EQ(at(x + 10, 200), colors::kBlack);
}

// The page of glyphs starts small: one frame's words may make it grow more than once between what it draws.
TEST_F(Pixels, GlyphsDrawnBeforeTheirPageGrewStillShowInTheSameFrame) {
    const auto square = [](float size, Vec2 place) {
        Label* label = Label::create("■", "", size);
        label->setPosition(place);
        scene()->addChild(label);
    };
    square(100, {100, 650});
    Label* many = Label::create("ABCDEFGHIJKLM$NOPQRSTUVWXYZ", "", 120);
    many->setPosition(700, 300);
    scene()->addChild(many);
    square(90, {300, 650});

    EXPECT_EQ(at(100, 650), colors::kWhite);
    EXPECT_EQ(at(300, 650), colors::kWhite);
    EXPECT_EQ(at(200, 650), colors::kBlack);
}

// What a loading screen prepares is all that the next screen's first frame draws, outlines and hidden labels too.
TEST_F(Pixels, PreparedLabelsMakeNoGlyphWhenFirstDrawn) {
    Node* panel = Node::create();
    Label* outlined = Label::create("Wqz 0918", "", 37);
    outlined->enableOutline(colors::kRed, 3);
    Label* hidden = Label::create("Jvk 7364", "", 41);
    hidden->setVisible(false);
    panel->addChild(outlined);
    outlined->addChild(hidden);
    scene()->addChild(panel);
    m_window->takePicture();  // the density of this window's frames

    prepareGlyphsOf(*panel);
    const std::size_t made = glyphPicturesMade();
    hidden->setVisible(true);
    m_window->takePicture();
    EXPECT_EQ(glyphPicturesMade(), made);
    outlined->setString("Wqz 0918 ~");
    m_window->takePicture();
    EXPECT_EQ(glyphPicturesMade(), made + 2) << "the new mark, filled and outlined";
}

TEST_F(Pixels, AShadowLiesUnderTheTextByItsOffset) {
    constexpr Color kShadow{0, 255, 0};
    Label* label = Label::create("IH", "", 80);
    TextStyle style = label->getStyle();
    style.shadowColor = kShadow;
    style.shadowOffset = {6, -6};
    label->setStyle(style);
    label->setPosition(200, 200);
    scene()->addChild(label);

    const Image picture = m_window->takePicture();
    Vec2 text, shadow;  // sums of the pixels' places, y down
    int textCount = 0, shadowCount = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* pixel = &picture.pixels[static_cast<std::size_t>(y * picture.width + x) * 4];
            const Vec2 place{static_cast<float>(x), static_cast<float>(y)};
            if (pixel[0] > 200 && pixel[1] > 200) {
                text += place;
                ++textCount;
            } else if (pixel[0] < 50 && pixel[1] > 200) {
                shadow += place;
                ++shadowCount;
            }
        }
    }
    ASSERT_GT(textCount, 100);
    ASSERT_GT(shadowCount, 50);
    const float scale = static_cast<float>(picture.width) / winSize().width;
    EXPECT_GT(shadow.x / static_cast<float>(shadowCount), text.x / static_cast<float>(textCount) + 2 * scale);
    EXPECT_GT(shadow.y / static_cast<float>(shadowCount), text.y / static_cast<float>(textCount) + 2 * scale);

    style.shadowColor = colors::kClear;
    label->setStyle(style);
    const Image plain = m_window->takePicture();
    for (std::size_t at = 0; at < plain.pixels.size(); at += 4)
        ASSERT_FALSE(plain.pixels[at] < 50 && plain.pixels[at + 1] > 200) << "no shadow without its colour";
}

TEST_F(Pixels, ASheetLeftForLaterIsDecodedWhenFirstDrawnOrWhenAskedFor) {
    Texture* drawn = textures().loadWhenDrawn(writeSheet("drawn.png", colors::kRed, 4, 2));
    Texture* asked = textures().loadWhenDrawn(writeSheet("asked.png", colors::kGreen, 4, 2));
    ASSERT_TRUE(drawn && asked);
    EXPECT_TRUE(drawn->isWaiting());
    EXPECT_EQ(drawn->getSize(), Size(4, 2));
    EXPECT_EQ(textures().loadWhenDrawn(m_dataDir / "absent.png"), nullptr);

    bool filled = false;
    textures().loadAsync(m_dataDir / "asked.png", [&](Texture* texture) { filled = texture == asked; });
    while (!filled) step();
    EXPECT_FALSE(asked->isWaiting());

    for (int x = 0; Texture * texture : {drawn, asked}) {
        Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(texture));
        sprite->setScale(10);
        sprite->setPosition(std::exchange(x, x + 40) + 20, 10);
        scene()->addChild(sprite);
    }
    EXPECT_EQ(at(20, 10), colors::kRed);
    EXPECT_EQ(at(60, 10), colors::kGreen);
    EXPECT_FALSE(drawn->isWaiting());
}

// As the title's sheet: decoded while the window opens, and waited for only when first drawn; with the loader's
// context, and as on a driver that makes none, where the main thread does it all.
class PixelsOfPicturesDecodedAhead : public Pixels, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        prefetchImage(writeSheet("sheet.png", colors::kBlue));
        host::Window::refuseLoaderContexts(!GetParam());
        openWindow();
        host::Window::refuseLoaderContexts(false);
    }
};

TEST_P(PixelsOfPicturesDecodedAhead, GoOnTheCardBesideTheMainThreadAndDrawTheSame) {
    const bool hasLoader = GetParam();
    armatures().load(m_dataDir.write("rig.csb", R"({"texture": "sheet.png", "frames": {"part": {"rect": [0, 0, 8, 8]}},
        "bones": [{"name": "body", "displays": [{"frame": "part"}]}], "movements": {}})"));
    Armature* figure = Armature::create("rig");
    figure->setScale(4);
    figure->setPosition(20, 20);
    scene()->addChild(figure);
    EXPECT_EQ(at(20, 20), colors::kBlue);

    // Decoded once the window is up: on the card at once where the loader is free, else by the main thread.
    prefetchImage(writeSheet("aside.png", colors::kRed));
    std::optional<Image> aside = loadImage(m_dataDir / "aside.png");
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->onCard != nullptr, hasLoader);
    EXPECT_EQ(aside->pixels.empty(), hasLoader);
    setLoaderContext({});
    prefetchImage(writeSheet("main.png", colors::kGreen));
    std::optional<Image> onMain = loadImage(m_dataDir / "main.png");
    ASSERT_TRUE(onMain);
    EXPECT_FALSE(onMain->onCard);

    showAt(*aside, 60);
    showAt(*onMain, 100);
    EXPECT_EQ(at(60, 20), colors::kRed);
    EXPECT_EQ(at(100, 20), colors::kGreen);
}

// An opaque picture of 5, 6 and 5 bits, as the content build writes one: RGB, with an sBIT chunk that says so. Each
// row has a colour of its own, every channel's bits repeated into its low bits.
Color rowOf565(int row) {
    const int red = row % 32, green = (row * 7) % 64, blue = 31 - row % 32;
    return {static_cast<std::uint8_t>(red << 3 | red >> 2), static_cast<std::uint8_t>(green << 2 | green >> 4),
            static_cast<std::uint8_t>(blue << 3 | blue >> 2)};
}

void write565(const std::string& path, int width, int height) {
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color_8 bits{.red = 5, .green = 6, .blue = 5, .gray = 0, .alpha = 0};
    png_set_sBIT(png, info, &bits);
    png_write_info(png, info);
    std::vector<png_byte> line(static_cast<std::size_t>(width) * 3);
    for (int row = 0; row < height; ++row) {
        const Color color = rowOf565(row);
        for (std::size_t at = 0; at < line.size(); at += 3) std::copy_n(&color.r, 3, &line[at]);
        png_write_row(png, line.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// The title's backdrop: a sheet of its own at two bytes a pixel, named by its frame beside the animation's own sheet,
// decoded ahead and put on the card in bands. Its width is odd, so its rows are not four bytes long.
TEST_P(PixelsOfPicturesDecodedAhead, AnOpaqueSheetOf565KeepsTwoBytesAPixelAndDrawsEveryRowInPlace) {
    constexpr int kWidth = 1941, kHeight = 280;  // bands of 135 rows, the last of 10
    write565(m_dataDir / "backdrop.png", kWidth, kHeight);
    const std::optional<Image> decoded = loadImage(m_dataDir / "backdrop.png");
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(decoded->packed565);
    EXPECT_EQ(decoded->pixels.size(), std::size_t{kWidth} * kHeight * 2);

    prefetchImage(m_dataDir / "backdrop.png");
    armatures().load(m_dataDir.write("rig.csb", R"({"texture": "sheet.png", "frames": {"part": {"rect": [0, 0, 8, 8]},
        "back": {"rect": [0, 0, 1941, 280], "texture": "backdrop.png"}},
        "bones": [{"name": "body", "z": 1, "pos": [0, -100], "displays": [{"frame": "part", "scale": 4}]},
                  {"name": "back", "z": -1, "displays": [{"frame": "back"}]}], "movements": {}})"));
    Armature* figure = Armature::create("rig");
    figure->setScaleX(0.25f);
    figure->setPosition(600, 300);
    scene()->addChild(figure);
    // Its first row is at the top, 140 points up; the body in front of it, 100 lower.
    for (const int row : {0, 134, 135, 269, 270, kHeight - 1})
        EXPECT_EQ(at(600, 439 - row), rowOf565(row)) << "row " << row;
    EXPECT_EQ(at(600, 200), colors::kBlue);
}

// A part hidden at rest whose sheet is left for later: only its size is read until a move shows it.
TEST_F(Pixels, APartLeftForLaterIsDecodedWhenAMoveFirstShowsIt) {
    writeSheet("sheet.png", colors::kBlue);
    writeSheet("flash.png", colors::kRed);
    armatures().load(m_dataDir.write("lit.csb", R"({"texture": "sheet.png", "frames": {"part": {"rect": [0, 0, 8, 8]},
        "flash": {"rect": [0, 0, 8, 8], "texture": "flash.png", "later": true}},
        "bones": [{"name": "body", "z": 0, "displays": [{"frame": "part", "scale": 4}]},
                  {"name": "flash", "z": 1, "pos": [100, 0], "display": -1, "displays": [{"frame": "flash", "scale": 4}]}],
        "movements": {"show": {"duration": 1, "loop": false, "tracks": {"flash": {"display": [[0, 0]]}}}}})"));
    Armature* figure = Armature::create("lit");
    figure->setPosition(300, 300);
    scene()->addChild(figure);
    const Texture* later = figure->getBone("flash")->getDisplays().front()->getTexture();
    ASSERT_TRUE(later);
    EXPECT_EQ(at(300, 300), colors::kBlue);
    EXPECT_TRUE(later->isWaiting());
    EXPECT_EQ(later->getSize(), Size(8, 8));

    figure->play("show");
    step();
    EXPECT_EQ(at(400, 300), colors::kRed);
    EXPECT_FALSE(later->isWaiting());
}

// The game lets the loader's context go while the title shows, and makes it again as the title is left.
TEST_F(Pixels, ALoaderLetGoKeepsWhatItLoadedAndOneMadeAgainLoadsAsideAgain) {
    // As a thread that loads would, for the main thread's context stays its own.
    const auto aside = [](Image& image) {
        return std::async(std::launch::async, [&image] { return putOnCardAside(image, true); }).get();
    };
    Image before = filled(colors::kRed), meanwhile = filled(colors::kGreen), after = filled(colors::kBlue);
    EXPECT_TRUE(aside(before));
    m_window->closeLoaderContext();
    m_window->closeLoaderContext();
    EXPECT_FALSE(aside(meanwhile)) << "no loader, so the main thread puts it on the card";
    m_window->openLoaderContext();
    m_window->openLoaderContext();
    EXPECT_TRUE(aside(after));

    showAt(before, 20);
    showAt(meanwhile, 60);
    showAt(after, 100);
    EXPECT_EQ(at(20, 20), colors::kRed);
    EXPECT_EQ(at(60, 20), colors::kGreen);
    EXPECT_EQ(at(100, 20), colors::kBlue);
}

// A large picture goes on the card in bands of rows, each of which must land where its rows belong, to the last row.
TEST_F(Pixels, ALargePictureLoadedAsideShowsEachBandInItsPlace) {
    // Bands of 32 rows at this width; the last is short. Each row has a colour of its own.
    constexpr int kRows = 80;
    const auto rowColor = [](int row) { return Color(255, static_cast<std::uint8_t>(3 * row), 0); };
    Image image{4096, kRows};
    for (int row = 0; row < kRows; ++row) {
        const Color color = rowColor(row);
        for (int x = 0; x < image.width; ++x) image.pixels.insert(image.pixels.end(), {color.r, color.g, color.b, 255});
    }
    ASSERT_TRUE(std::async(std::launch::async, [&image] { return putOnCardAside(image, true); }).get());
    Sprite* sprite = Sprite::createWithFrame(SpriteFrame::create(construct<Texture>(image)));
    sprite->setScaleX(0.25f);
    sprite->setScaleY(5);
    sprite->setPosition(600, 300);
    scene()->addChild(sprite);
    // Its first row is at the top, 500 points up, and each row takes five: the middle one of those is that row alone,
    // unblended with its neighbours.
    for (const int row : {0, 31, 32, 63, 64, kRows - 1})
        EXPECT_EQ(at(600, 497 - 5 * row), rowColor(row)) << "row " << row;
}

// A picture put on the card aside and then dropped unused by the main thread goes off the card through the loader,
// on the main thread itself, which must still draw afterwards.
TEST_F(Pixels, TheMainThreadDrawsOnAfterDroppingAPictureLoadedAside) {
    Image image = filled(colors::kBlue);
    ASSERT_TRUE(std::async(std::launch::async, [&image] { return putOnCardAside(image, true); }).get());
    image.onCard.reset();
    scene()->addChild(stripe({colors::kRed}, {0, 0, 40, 40}));
    EXPECT_EQ(at(20, 20), colors::kRed);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutALoader, PixelsOfPicturesDecodedAhead, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithALoader" : "WithoutOne";
                         });

}  // namespace
