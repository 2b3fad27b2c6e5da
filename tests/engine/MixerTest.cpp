/*
 * Drives the mixer by hand, without a sound device: each test starts voices or music, asks for a
 * few frames and compares the samples exactly. Sounds are short lists of numbers and the music
 * counts its own frames, so a skipped, repeated or wrongly scaled frame shows in the result. State
 * carries over from one mix to the next, so the order of calls within a test matters.
 */
#include <gtest/gtest.h>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

// Samples alternate left and right, so four numbers make two frames.
std::shared_ptr<const Sound> sound(std::vector<std::int16_t> samples) {
    return std::make_shared<const Sound>(Sound{std::move(samples)});
}

// The frames 1, 2, 3, ... of a track `frames` long, the same on both sides, counted on from where it was.
class CountingTrack final : public MusicSource {
public:
    CountingTrack(int frames, bool canRewind) : m_frames(frames), m_canRewind(canRewind) {}
    // Gives fewer frames than asked for near the end, and 0 once there: a track of 3 asked for 6
    // gives 3, then 0.
    int read(std::int16_t* into, int frames) override {
        const int count = std::min(frames, m_frames - m_at);
        for (int frame = 0; frame < count; ++frame)
            into[2 * frame] = into[2 * frame + 1] = static_cast<std::int16_t>(++m_at);
        return count;
    }
    // Goes back to the start even when it answers false, so the mixer must go by the answer.
    bool rewind() override {
        m_at = 0;
        return m_canRewind;
    }

private:
    int m_frames;
    bool m_canRewind;
    // Frames given so far, which is also the last value written.
    int m_at = 0;
};

std::vector<std::int16_t> mixed(Mixer& mixer, int frames) {
    // Filled with -1, so a sample the mixer leaves unwritten is not mistaken for silence.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, -1);
    mixer.mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(Mixer, VoicesAddUpAtTheirVolumesAndClipAtTheSamplesLimits) {
    Mixer mixer;
    ASSERT_EQ(mixer.play(sound({100, -100, 30000, -30000}), false, 1), 0);
    ASSERT_EQ(mixer.play(sound({50, 50, 30000, -30000}), false, 0.5f), 1);
    // 100 + 50 * 0.5 = 125 and -100 + 25 = -75; then 30000 + 15000 = 45000 is cut to 32767, and
    // its negative to -32768. The third frame lies past both sounds.
    EXPECT_EQ(mixed(mixer, 3), (std::vector<std::int16_t>{125, -75, 32767, -32768, 0, 0}));
    EXPECT_EQ(mixer.playingVoices(), 0);  // both ended, and their voices are free
}

TEST(Mixer, ALoopingVoiceWrapsAroundAndAOneShotEndsWhereItsSoundDoes) {
    Mixer mixer;
    const int looping = mixer.play(sound({1, 1, 2, 2}), true, 1);
    EXPECT_EQ(mixed(mixer, 5), (std::vector<std::int16_t>{1, 1, 2, 2, 1, 1, 2, 2, 1, 1}));
    mixer.halt(looping);
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{0, 0}));
    mixer.play(sound({7, 7}), false, 1);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{7, 7, 0, 0}));
}

TEST(Mixer, PausedVoicesKeepTheirPlaceWhileANewOnePlaysAndAFullMixerRefusesMore) {
    Mixer mixer;
    mixer.play(sound({1, 1, 2, 2}), false, 1);
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{1, 1}));
    mixer.pauseVoices();
    mixer.play(sound({10, 10}), false, 1);
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{10, 10}));
    mixer.resumeVoices();
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{2, 2}));

    // Both earlier sounds have ended by now, so the voices are handed out from 0 up to the last.
    for (int voice = 0; voice < Mixer::kVoices; ++voice) EXPECT_EQ(mixer.play(sound({1, 1}), true, 1), voice);
    EXPECT_EQ(mixer.play(sound({1, 1}), true, 1), -1);
    EXPECT_EQ(mixer.play(nullptr, true, 1), -1);
}

TEST(Mixer, MusicLoopsFromItsStartOrEndsAndIsSilentWhilePaused) {
    struct Case {
        bool loop;
        bool canRewind;
        std::vector<std::int16_t> heard;  // the left side of six frames
    };
    // The third track cannot rewind, so it ends after one round although looping was asked for.
    for (const Case& test : {Case{true, true, {1, 2, 3, 1, 2, 3}}, Case{false, true, {1, 2, 3, 0, 0, 0}},
                             Case{true, false, {1, 2, 3, 0, 0, 0}}}) {
        Mixer mixer;
        mixer.playMusic(std::make_unique<CountingTrack>(3, test.canRewind), test.loop);
        const std::vector<std::int16_t> out = mixed(mixer, 6);
        std::vector<std::int16_t> left;
        for (std::size_t at = 0; at < out.size(); at += 2) left.push_back(out[at]);
        EXPECT_EQ(left, test.heard) << test.loop << test.canRewind;
        EXPECT_EQ(mixer.hasMusic(), test.loop && test.canRewind);
    }

    Mixer mixer;
    mixer.playMusic(std::make_unique<CountingTrack>(10, true), true);
    mixer.setMusicVolume(2);  // kept to 1
    mixer.setMusicPaused(true);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{0, 0, 0, 0}));
    mixer.setMusicPaused(false);
    // The track goes on from its first frame: the two silent frames took nothing from it.
    EXPECT_EQ(mixed(mixer, 1), (std::vector<std::int16_t>{1, 1}));
}

// A track that gives nothing even from its start must not hold the device's thread.
TEST(Mixer, AnEmptyLoopingTrackEndsRatherThanSpinning) {
    Mixer mixer;
    mixer.playMusic(std::make_unique<CountingTrack>(0, true), true);
    EXPECT_EQ(mixed(mixer, 2), (std::vector<std::int16_t>{0, 0, 0, 0}));
    EXPECT_FALSE(mixer.hasMusic());
}
