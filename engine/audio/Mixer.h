#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// A sound ready to mix: stereo frames of two 16-bit samples at the device's rate.
struct Sound {
    std::vector<std::int16_t> samples;  // left, right, left, right, ...
};

// Where the music's frames come from as it plays, decoded as they are needed.
class MusicSource {
public:
    virtual ~MusicSource() = default;
    // Up to `frames` stereo frames; fewer only at the end of the track.
    virtual int read(std::int16_t* into, int frames) = 0;
    // Back to the track's start; false when it cannot go back.
    virtual bool rewind() = 0;
};

// Adds up one music track and a fixed number of voices of effects into the device's buffer. The device's thread calls
// mix(); everything else is called under the device's lock.
class Mixer {
public:
    static constexpr int kVoices = 24;

    void mix(std::int16_t* into, int frames);

    // The voice that plays it, or -1 when every voice is busy. A new sound plays even while the others are paused.
    int play(std::shared_ptr<const Sound> sound, bool loop, float volume);
    void halt(int voice);
    void setVolume(int voice, float volume);  // 0..1
    void pauseVoices();
    void resumeVoices();
    int playingVoices() const;  // paused ones included

    void playMusic(std::unique_ptr<MusicSource> music, bool loop);
    void stopMusic();
    void setMusicPaused(bool paused) { m_musicPaused = paused; }
    void setMusicVolume(float volume);
    bool hasMusic() const { return m_music != nullptr; }
    bool isMusicPaused() const { return m_musicPaused; }

private:
    struct Voice {
        std::shared_ptr<const Sound> sound;
        std::size_t at = 0;  // the next sample
        bool loop = false;
        bool paused = false;
        float volume = 1;
    };

    void addMusic(int frames);
    void addVoice(Voice& voice, int frames);

    std::array<Voice, kVoices> m_voices{};
    std::unique_ptr<MusicSource> m_music;
    bool m_musicLoops = false;
    bool m_musicPaused = false;
    float m_musicVolume = 1;
    std::vector<std::int32_t> m_sum;
    std::vector<std::int16_t> m_musicFrames;
};

}  // namespace engine
