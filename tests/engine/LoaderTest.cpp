/*
 * Feeds whole, damaged and missing files to the engine's loaders for layouts, rigs, atlases,
 * pictures, sounds and preferences, and checks both what they return and what they log. The
 * fixture writes a small sheet.png and gathers the log lines, so a test can compare the complete
 * log with what it expects. Frames, textures, armatures and audio are reached through shared
 * objects, so what one test loads there can reach the next. Sinks and seams that capture a test's
 * local variables must be set back to empty before those variables go.
 */
#include <fstream>

#include <dlfcn.h>
#include <gmock/gmock.h>

#include "engine/base/Background.h"
#include "engine/base/LateLibrary.h"
#include "engine/render/ImageFile.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::string_view_literals;

namespace {

// The hand hangs from the body and has no picture, so it counts for positions but not for the
// bounding box. "swing" ends after half a second, while "breath" loops and moves nothing.
constexpr char kRig[] = R"({"texture": "sheet.png", "frames": {"part": {"rect": [0, 0, 8, 8]}},
  "bones": [{"name": "body", "pos": [0, 20], "displays": [{"frame": "part"}]}, {"name": "hand", "parent": "body", "pos": [10, 0]}],
  "movements": {"swing": {"duration": 0.5, "tracks": {"body": {"rotation": [[0, 0], [0.5, 90]]}}},
                "breath": {"duration": 0.5, "loop": true, "tracks": {}}}})";
// The text sits inside the list, so finding it in a clone shows that children are copied too. The
// clip moves the hand by 60 in one second, which makes its height at a given time easy to work
// out.
constexpr char kLayout[] = R"({"root": {"type": "node", "children": [{"type": "list", "name": "rows", "size": [50, 50],
  "children": [{"type": "text", "name": "LC_row", "text": "hello", "pos": [3, 4]}]}, {"type": "node", "name": "hand"}]},
  "clips": {"bob": {"duration": 1, "tracks": {"hand": {"y": [[0, 0], [1, 60]]}}}}})";
// The size differs from the rect on purpose: a sprite of this frame must report 6 by 8, not the 4
// by 4 it cuts from the sheet.
constexpr char kAtlas[] = R"(<plist><dict><key>texture</key><string>sheet.png</string><key>frames</key><dict>
  <key>bg.png</key><dict><key>rect</key><string>0 0 4 4</string><key>size</key><string>6 8</string></dict></dict></dict></plist>)";

class Loaders : public EngineFixture {
protected:
    // The sheet is opaque white, 8 by 8, and lies in the data folder because the rig and the atlas
    // name it without a path.
    Loaders() {
        savePng({8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)}, m_dataDir / "sheet.png");
        setLogSink([this](std::string_view line) { m_log.emplace_back(line); });
    }
    // The sink holds this object, so it is taken away here, before m_log is destroyed.
    ~Loaders() override { setLogSink({}); }

    std::vector<std::string> m_log;
};

TEST_F(Loaders, MissingCutAndMalformedFilesGiveOneLineAndNoCrash) {
    // Built at run time, unlike the other texts, because it names its picture by the full path in
    // this test's data folder.
    const std::string particles =
        "<plist><dict><key>image</key><string>" + m_dataDir / "sheet.png" + "</string></dict></plist>";
    // Each entry pairs the bytes of a whole file with a loader reduced to yes or no. The order
    // matters: the atlas is third, so its whole file is named file2, and that name is used again
    // at the end to unload it.
    const std::pair<std::string, std::function<bool(const std::string&)>> kinds[] = {
        {kLayout, [](const std::string& path) { return loadLayout(path) != nullptr; }},
        {kRig, [](const std::string& path) { return armatures().load(path); }},
        {kAtlas, [](const std::string& path) { return frames().addAtlas(path); }},
        {particles, [](const std::string& path) { return ParticleSystem::create(path) != nullptr; }},
        {*files::read(m_dataDir / "sheet.png"),
         [](const std::string& path) { return textures().load(path) != nullptr; }},
        {*files::read(m_dataDir / "sheet.png"),
         [](const std::string& path) { return readImageSize(path).has_value(); }},
    };
    // The game tells the player of a file that is there and does not load; one that is not there is no damage.
    std::vector<std::string> unreadable;
    files::setUnreadableSink([&](const std::string& path) { unreadable.push_back(path); });
    for (int kind = 0; const auto& [whole, load] : kinds) {
        const std::string name = "file" + std::to_string(kind++);
        // Four kinds of damage: no file, the first half of one, an empty one, and 100,000 opening
        // brackets, which would exhaust the stack of a parser that went one call deeper for each.
        for (const std::string& path :
             {m_dataDir / "absent", m_dataDir.write(name + "cut", whole.substr(0, whole.size() / 2)),
              m_dataDir.write(name + "empty", ""), m_dataDir.write(name + "deep", std::string(100'000, '['))}) {
            // Both lists start empty for each path, so the checks below count exactly one line for
            // this file and none left from the one before.
            m_log.clear();
            unreadable.clear();
            EXPECT_FALSE(load(path)) << path;
            EXPECT_THAT(m_log, ElementsAre(HasSubstr(path)));
            EXPECT_EQ(unreadable, path.ends_with("absent") ? std::vector<std::string>{} : std::vector{path});
        }
        // The whole file must load by the same function, or the refusals above would prove nothing
        // about the damage.
        EXPECT_TRUE(load(m_dataDir.write(name, whole))) << name;
    }
    files::setUnreadableSink({});
    // The frame cache lives as long as the process: the atlas would lend its frame's name to the tests after this one.
    frames().removeAtlas(m_dataDir / "file2");
    takeProblems();
}

// The host has the title's lists read while its window opens. A list is taken once, so that a file loaded again later
// is read again; a damaged one is left for the load, which tells of it as it would have.
TEST_F(Loaders, APropertyListReadAheadIsTakenOnceAndADamagedOneIsStillToldOf) {
    const auto list = [](const std::string& number) {
        return "<plist><dict><key>a</key><string>" + number + "</string></dict></plist>";
    };
    // The file changes between the reading ahead and the loads. The first load gives 1, the text
    // held since then, and uses it up; the second goes to the disk and gives 2.
    const std::string path = m_dataDir.write("list.plist", list("1"));
    readPropertyListAhead(path);
    m_dataDir.write("list.plist", list("2"));
    EXPECT_EQ(loadPropertyList(path)["a"].text, "1");
    EXPECT_EQ(loadPropertyList(path)["a"].text, "2");

    std::vector<std::string> unreadable;
    files::setUnreadableSink([&](const std::string& damaged) { unreadable.push_back(damaged); });
    // Twenty characters end just after the "<" that would close the key, so the text stops in the
    // middle of a tag.
    const std::string cut = m_dataDir.write("cut.plist", list("1").substr(0, 20));
    readPropertyListAhead(cut);
    EXPECT_TRUE(loadPropertyList(cut).isEmpty());
    files::setUnreadableSink({});
    EXPECT_THAT(unreadable, ElementsAre(cut));
    // One line in all: the reading ahead of the damaged file adds none of its own, and neither did
    // the good list before it.
    EXPECT_THAT(m_log, ElementsAre(HasSubstr(cut)));
    takeProblems();
}

// Pictures of every kind a PNG can be, each read to premultiplied RGBA; the game's own are all RGB or RGBA.
TEST_F(Loaders, EveryKindOfPngIsReadToPremultipliedRgbaAndABrokenOneToNothing) {
    using Pixels = std::vector<std::uint8_t>;
    // Expected pixels in the order of the files below, with nullopt where loading must fail.
    // Premultiplied means that colour is already scaled by alpha: the half-transparent green is 0,
    // 128, 0, 128, since 255 * 128 / 255 is 128.
    const std::pair<std::string_view, std::optional<Pixels>> kinds[] = {
        {"palette with a half-transparent entry"sv, Pixels{255, 0, 0, 255, 0, 128, 0, 128}},
        {"four-bit grey"sv, Pixels{0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey and alpha"sv, Pixels{100, 100, 100, 128}},
        {"sixteen-bit colour"sv, Pixels{0x12, 0xab, 0xff, 255}},
        {"interlaced"sv, Pixels{10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 100, 110, 120, 255}},
        {"broken within"sv, std::nullopt},
    };
    // Entry n here belongs to entry n of the kinds above. The sv suffix keeps the length of each
    // literal; without it the text would end at its first zero byte.
    const std::string_view files[] = {
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01"
        "\x08\x03\x00\x00\x00\xc3\xfc\x8f\xb8\x00\x00\x00\x06\x50\x4c\x54\x45\xff\x00\x00\x00\xff\x00\xd2"
        "\x87\xef\x71\x00\x00\x00\x02\x74\x52\x4e\x53\xff\x80\x08\x0f\xb3\x6a\x00\x00\x00\x0b\x49\x44\x41"
        "\x54\x78\x9c\x63\x60\x60\x04\x00\x00\x04\x00\x02\xbf\x7a\x3f\x4a\x00\x00\x00\x00\x49\x45\x4e\x44"
        "\xae\x42\x60\x82"sv,
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01"
        "\x04\x00\x00\x00\x00\x14\xb9\xcd\x57\x00\x00\x00\x0a\x49\x44\x41\x54\x78\x9c\x63\xe0\x07\x00\x00"
        "\x11\x00\x10\xa9\x6c\x43\xe0\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
        "\x08\x04\x00\x00\x00\xb5\x1c\x0c\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x38\xd1\x00\x00"
        "\x02\x13\x01\x49\x6f\x5f\x05\x1c\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
        "\x10\x02\x00\x00\x00\xc0\xe7\x8f\x9d\x00\x00\x00\x0f\x49\x44\x41\x54\x78\x9c\x63\x10\x32\x59\x7d"
        "\xf6\xff\x7f\x00\x09\x87\x03\xbd\xe5\x0c\x77\x05\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02"
        "\x08\x06\x00\x00\x01\x05\xb1\x3d\xb2\x00\x00\x00\x1b\x49\x44\x41\x54\x78\x9c\x63\xe0\x12\x91\xfb"
        "\xcf\xa0\x61\x64\xf3\x9f\xc1\x2d\x20\xea\x7f\x4a\x5e\xc5\x7f\x00\x34\x16\x07\x09\x49\x4c\x0a\x98"
        "\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01"
        "\x08\x06\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x06\x49\x44\x41\x54\x78\x9c\xff\xff\xff\xff\x1d"
        "\xca\x7c\x9e\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82"sv,
    };
    for (std::size_t kind = 0; kind < std::size(kinds); ++kind) {
        const auto& [name, pixels] = kinds[kind];
        const std::string path = m_dataDir.write("kind" + std::to_string(kind) + ".png", std::string(files[kind]));
        m_log.clear();
        prefetchImage(path);  // which decodes the pixels even with no GL
        const std::optional<Image> image = loadImage(path);
        // Stops the test on a mismatch, so that below a loaded image surely has expected pixels to
        // compare with.
        ASSERT_EQ(image.has_value(), pixels.has_value()) << name;
        if (image) {
            EXPECT_EQ(image->pixels, *pixels) << name;
        } else {
            // The log was cleared before the prefetch, so the prefetch and the load together may
            // tell of the broken picture once.
            EXPECT_THAT(m_log, ElementsAre(HasSubstr(path))) << name;
        }
    }
}

TEST_F(Loaders, ABadSoundIsSilent) {
    // SDL's dummy driver needs no sound hardware. SDL reads the variable when its audio starts, so
    // it is set before the device opens.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio().openDevice());
    const std::string path = m_dataDir.write("noise.mp3", "not a sound");
    // The result goes straight to stopEffect, which must cope with whatever playEffect returns for
    // a file it could not play.
    audio().stopEffect(audio().playEffect(path));
    audio().playMusic(path);
    // Two lines, one from the effect and one from the music, as both were given the same bad file.
    EXPECT_THAT(m_log, ElementsAre(HasSubstr(path), HasSubstr(path)));
    audio().playMusic("sound/bgm/bgm_title.mp3");
    EXPECT_EQ(m_log.size(), 2u);
    audio().closeDevice();
}

// A function of the mixer that the sound device opened: the game links none, so none is found before it opens.
template <class Function>
Function* openedMixer(const char* name) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, and null
    // otherwise, so this look-up cannot itself bring the mixer in. A handle that is given still
    // adds a reference, which the dlclose below gives back. The function returned may be called
    // only while the device keeps the library loaded.
    void* const mixer = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    Function* const function = mixer ? reinterpret_cast<Function*>(dlsym(mixer, name)) : nullptr;
    if (mixer) dlclose(mixer);  // the device holds it still
    return function;
}

TEST_F(Loaders, AnEffectPlaysOnAChannelOfTheMixerThatTheDeviceOpened) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(audio().openDevice());
    const auto playing = openedMixer<int(int)>("Mix_Playing");
    ASSERT_NE(playing, nullptr);
    const unsigned id = audio().playEffect("sound/effect/CF_Footstep1.wav", true);
    // Mix_Playing(-1) counts the playing channels over the whole mixer. It goes from 1 to 0 across
    // stopEffect, which shows that the id led back to the right channel.
    EXPECT_EQ(playing(-1), 1);
    audio().stopEffect(id);
    EXPECT_EQ(playing(-1), 0);
    audio().closeDevice();
    EXPECT_THAT(m_log, ElementsAre());
}

TEST_F(Loaders, MusicAskedForWhileTheDeviceOpensAsideStartsWithItInTheStateLastAskedFor) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio().openDeviceAside();
    audio().playMusic("sound/bgm/bgm_title.mp3");
    audio().pauseMusic();
    // The pause already counts here, although the music was asked for while the device was still
    // being opened.
    EXPECT_FALSE(audio().isMusicPlaying());
    int (*playingMusic)() = nullptr;
    // The pointer stays null until the library is loaded, so it is tested before it is called.
    // Each round sleeps at least a millisecond and runs one step, so the wait gives up after
    // 10,000 rounds, ten seconds or more, instead of hanging.
    for (int tries = 0; tries < 10'000 && !(playingMusic && playingMusic()); ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step();
        playingMusic = openedMixer<int()>("Mix_PlayingMusic");
    }
    ASSERT_TRUE(playingMusic && playingMusic());
    // SDL_mixer counts paused music as playing, so both answers hold at once: the music has
    // started, and it is in the paused state asked for before the device was there.
    EXPECT_EQ(openedMixer<int()>("Mix_PausedMusic")(), 1);
    audio().resumeMusic();
    EXPECT_EQ(openedMixer<int()>("Mix_PausedMusic")(), 0);
    audio().closeDevice();
    EXPECT_THAT(m_log, ElementsAre());
}

TEST_F(Loaders, ALibraryOpenedLateIsUsableOnlyWithAllItsFunctions) {
    const struct {
        const char* soname;
        const char* function;
        // The text that the one log line must contain, or null where the library must be usable.
        const char* logged;
    } cases[] = {
        {"libz.so.1", "zlibVersion", nullptr},
        {"libz.so.1", "zlibNoSuchThing", "zlibNoSuchThing"},
        {"libbrannoch-absent.so.0", "zlibVersion", "libbrannoch-absent.so.0"},
    };
    for (const auto& [soname, function, logged] : cases) {
        m_log.clear();
        LateLibrary library(soname);
        const char* (*found)() = nullptr;
        // find fills the pointer given to it, whose type must match the real function: zlibVersion
        // takes nothing and returns a C string.
        library.find(found, function);
        EXPECT_EQ(library.usable(), logged == nullptr) << soname << " " << function;
        if (logged) {
            EXPECT_THAT(m_log, ElementsAre(HasSubstr(logged))) << soname << " " << function;
        } else {
            // The function is called just in the usable case, and while the library object is
            // still alive.
            EXPECT_STRNE(found(), "");
        }
    }
}

TEST_F(Loaders, ALayoutKeepsItsNamesAndItsTimelineLoopsFromTheRestPose) {
    const std::string path = m_dataDir.write("Layout.csb", kLayout);
    Node* root = loadLayout(path);
    scene()->addChild(root);
    EXPECT_EQ(root->find<ListView>("rows")->clone<ListView>()->find<Text>("LC_row")->getString(), "hello");
    // "rows" is a list, not a button, so asking for it by the wrong type gives null and one
    // problem that names it.
    EXPECT_EQ(root->require<Button>("rows"), nullptr);
    EXPECT_THAT(takeProblems(), ElementsAre(HasSubstr("rows")));

    root->runAction(loadTimeline(path, "bob"));
    // The clip lasts one second, so after 2.5 it is halfway through its third round, at 60 * 0.5 =
    // 30. Rounds that added up instead of starting from rest would give 150. The tolerance of 1.1
    // is less than 0.02 seconds of movement.
    wait(2.5f);
    EXPECT_NEAR(root->find("hand")->getPositionY(), 30, 1.1);
}

TEST_F(Loaders, AnUnloadedAtlasGivesUpItsNamesButNotALiveSprite) {
    // The frame cache outlives a test, so a leftover bg.png would make the last look-up fail for a
    // reason that is not this test's.
    ASSERT_EQ(frames().find("bg.png"), nullptr) << "an atlas of an earlier test is still loaded";
    const std::string path = m_dataDir.write("atlas.plist", kAtlas);
    frames().addAtlas(path);
    // The sprite is in no scene; this reference is what keeps it for the checks below.
    const RefPtr<Sprite> sprite = Sprite::create("bg.png");
    frames().removeAtlas(path);
    textures().remove(m_dataDir / "sheet.png");
    step();
    EXPECT_EQ(frames().find("bg.png"), nullptr);
    // The size comes from the atlas entry's size, 6 by 8, and the texture below still has the
    // whole sheet's 8 by 8.
    EXPECT_EQ(sprite->getContentSize(), Size(6, 8));
    EXPECT_EQ(sprite->getTexture()->getSize(), Size(8, 8));
}

TEST_F(Loaders, AnArmatureOutlivesItsFileAndMayRemoveItselfAtTheEnd) {
    const std::string path = m_dataDir.write("rig.csb", kRig);
    armatures().load(path);
    Armature* figure = Armature::create("rig");
    // The file's data is dropped before the figure is placed or played, so everything below runs
    // on what the figure itself keeps.
    armatures().remove(path);
    figure->setPosition(100, 100);
    scene()->addChild(figure);
    // The hand's own (10, 0) is added to its parent's (0, 20), so the position is given in the
    // figure's space.
    EXPECT_EQ(figure->getBone("hand")->getPosition(), Vec2(10, 20));
    // The body's centre is at (100, 120) and its picture is 8 by 8, so the box starts 4 before
    // that on each axis.
    EXPECT_EQ(figure->getBoundingBox(), Rect(96, 116, 8, 8));

    std::vector<std::string> completed;
    // The figure leaves the scene from inside its own callback, so it must not be used after a
    // movement has completed.
    figure->onComplete([&](const std::string& movement) { figure->removeFromParent(), completed.push_back(movement); });
    // Four rounds of this looping movement pass in two seconds, and none of them may count as a
    // completion, or the figure would be gone before "swing".
    figure->play("breath");
    wait(2);
    EXPECT_FALSE(figure->play("unknown"));
    figure->play("swing");
    wait(2);
    EXPECT_THAT(completed, ElementsAre("swing"));
}

TEST_F(Loaders, AnArmaturePictureKeptSmallOnItsSheetIsShownAtItsScale) {
    std::string rig = kRig;
    // 17 is the length of the text replaced, which is the body's one display.
    rig.replace(rig.find(R"({"frame": "part"})"), 17, R"({"frame": "part", "scale": 2})");
    armatures().load(m_dataDir.write("big.csb", rig));
    Armature* figure = Armature::create("big");
    figure->setPosition(100, 100);
    scene()->addChild(figure);
    EXPECT_EQ(figure->getBoundingBox(), Rect(92, 112, 16, 16));  // twice the size, about the same centre

    // 10 is the length of the text replaced. A scale of 0 would leave nothing to show, and the
    // whole file is refused.
    rig.replace(rig.find(R"("scale": 2)"), 10, R"("scale": 0)");
    EXPECT_FALSE(armatures().load(m_dataDir.write("flat.csb", rig)));
}

TEST_F(Loaders, BackgroundLoadsAlwaysCallBackAndNeverAtOnce) {
    setBackgroundThreadsEnabled(true);
    int calls = 0;
    const std::string rig = m_dataDir.write("rig.csb", kRig);
    // The same file twice and one that is absent: a repeated load and a failed one must each call
    // back too, which makes three calls.
    for (const std::string& path : {rig, rig, m_dataDir / "absent.csb"}) armatures().loadAsync(path, [&] { ++calls; });
    // Adds the fourth call, but only if the texture really loaded; otherwise the loop below would
    // not end.
    textures().loadAsync(m_dataDir / "sheet.png", [&](Texture* texture) { calls += texture != nullptr; });
    EXPECT_EQ(calls, 0);
    while (calls < 4) step();
    EXPECT_TRUE(armatures().has("rig"));
    stopBackgroundThreads();
}

TEST_F(Loaders, PreferencesKeepAnyTextAndAFailedWriteKeepsTheOldFile) {
    // Angle brackets, an ampersand, quotes and a character outside ASCII would spoil the property
    // list if they were written or read carelessly.
    preferences::setString("UserName", "<a> & \"龙\"");
    preferences::setInt("CloudSave", 3);
    // A write goes first to a file with this name, so a folder in its place makes the next one
    // fail.
    std::filesystem::create_directory(m_dataDir / "preferences.plist.new");
    EXPECT_FALSE(preferences::setInt("CloudSave", 4));
    EXPECT_EQ(preferences::getString("UserName"), "<a> & \"龙\"");
    // Still 3: the value whose write failed must not be seen by later reads either.
    EXPECT_EQ(preferences::getInt("CloudSave", 1), 3);
    EXPECT_EQ(preferences::getInt("absent", 1), 1);
}

// Whatever the damage, the defaults take the file's place once and the player hears of it once; a file far too large
// for a few entries is not even read, where parsing it at each look-up stalled the title for seconds.
TEST_F(Loaders, DamagedOrHugePreferencesGiveWayToTheDefaultsOnceAndSaySo) {
    const std::string path = m_dataDir / "preferences.plist";
    preferences::setString("UserName", "Ada");
    EXPECT_FALSE(preferences::takeResetNotice());
    const std::string whole = files::read(path).value_or("");
    // The value alone is 62 * 1,048,576 = 65,011,712 bytes. The list is well formed, so it is its
    // size that must have it refused.
    const std::string huge =
        "<plist><dict><key>UserName</key><string>" + std::string(62 << 20, 'a') + "</string></dict></plist>";
    for (const std::string& damaged : {std::string(300, '\x7f'), whole.substr(0, whole.size() / 2), std::string(),
                                       whole.substr(0, whole.find("</plist>")), huge}) {
        // Written around the preferences on purpose. The stream is a temporary, so it is closed,
        // and its bytes are in the file, by the end of this statement.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
        // The look-up itself finds the damage and puts the small default file in place, which the
        // next line measures. The message is cut to 40 characters because one of the texts is
        // huge.
        EXPECT_EQ(preferences::getString("UserName", "none"), "none") << damaged.substr(0, 40);
        EXPECT_LT(std::filesystem::file_size(path), 100U);
        EXPECT_TRUE(preferences::takeResetNotice());
        // Taking the notice clears it, so a second call has nothing to tell.
        EXPECT_FALSE(preferences::takeResetNotice());
        ASSERT_TRUE(preferences::setString("UserName", "Ada"));
        EXPECT_EQ(preferences::getString("UserName"), "Ada");
        EXPECT_FALSE(preferences::takeResetNotice());
    }
}

// A power cut at any moment leaves the old bytes or the new ones: each is on the disk before its name is.
TEST_F(Loaders, AWriteIsSyncedBeforeItsRenamingAndTheRenamingBeforeItReturns) {
    using enum files::DiskCall;
    const std::string path = m_dataDir / "run";
    std::vector<std::pair<files::DiskCall, std::string>> calls;
    // A write that succeeds makes no Remove call, so this start value refuses nothing in the first
    // write.
    files::DiskCall refused = Remove;
    files::setDiskSeam([&](files::DiskCall call, const std::string& on) {
        calls.emplace_back(call, on);
        return call != refused;
    });
    ASSERT_TRUE(files::write(path, "old"));
    EXPECT_THAT(calls, ElementsAre(std::pair(Write, path + ".new"), std::pair(Sync, path + ".new"),
                                   std::pair(Rename, path), std::pair(SyncFolder, m_dataDir.path())));
    // Up to and including the renaming, a refusal must leave the old contents under the name and
    // clear the temporary file away.
    for (const files::DiskCall call : {Write, Sync, Rename}) {
        refused = call;
        EXPECT_FALSE(files::write(path, "new"));
        EXPECT_EQ(files::read(path), "old");
        EXPECT_FALSE(std::filesystem::exists(path + ".new"));
    }
    // Here the renaming has already been done, so the contents are not checked, only that the
    // write does not report success.
    refused = SyncFolder;
    EXPECT_FALSE(files::write(path, "new")) << "a renaming that may not survive a power cut is no success";
    files::setDiskSeam({});
}

}  // namespace
