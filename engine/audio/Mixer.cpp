/*
 * Sums the music and the sounding voices in 32 bits, then clamps the totals to 16 bits for the
 * device. mix() clears the totals, and addMusic() and addVoice() add to them in turn. A voice is
 * free exactly when its sound is null: play() looks for that, and halt() or the sound's end brings
 * it about. Nothing here locks, so callers must keep other calls from overlapping mix().
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

constexpr int kChannels = 2;

float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}

// With a volume of at most 1 the result stays in the 16-bit range. The music and 24 voices then
// reach at most 25 * 32768 = 819200 in size, far inside 32 bits.
std::int32_t scaled(std::int16_t sample, float volume) {
    return static_cast<std::int32_t>(static_cast<float>(sample) * volume);
}

}  // namespace

void Mixer::mix(std::int16_t* into, int frames) {
    const auto samples = static_cast<std::size_t>(frames) * kChannels;
    // Zeroes the totals as well as sizing them; otherwise the last buffer would sound again under
    // this one.
    m_sum.assign(samples, 0);
    addMusic(frames);
    for (Voice& voice : m_voices) addVoice(voice, frames);
    constexpr std::int32_t kLow = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t kHigh = std::numeric_limits<std::int16_t>::max();
    // Clamping waits until everything is added, so that loud sources can cancel out: 30000 + 30000
    // - 30000 gives 30000, where clamping after each addition would give 2767.
    for (std::size_t at = 0; at < samples; ++at)
        into[at] = static_cast<std::int16_t>(std::clamp(m_sum[at], kLow, kHigh));
}

void Mixer::addMusic(int frames) {
    if (!m_music || m_musicPaused) return;
    m_musicFrames.resize(static_cast<std::size_t>(frames) * kChannels);
    int done = 0;
    bool rewound = false;
    while (done < frames) {
        const int read =
            m_music->read(m_musicFrames.data() + static_cast<std::ptrdiff_t>(done) * kChannels, frames - done);
        // A negative count is taken as no frames, and so as the end of the track.
        done += std::max(read, 0);
        if (read > 0) rewound = false;
        if (done == frames) break;
        // At the track's end. A track that gives nothing even from its start would never fill the buffer.
        if (!m_musicLoops || rewound || !m_music->rewind()) {
            m_music.reset();
            break;
        }
        // Stays set until a read gives frames, so two empty reads with only a rewind between them
        // end the music instead of looping forever.
        rewound = true;
    }
    // Only the frames really read are added: past them the buffer may hold music from an earlier
    // call.
    const auto samples = static_cast<std::size_t>(done) * kChannels;
    for (std::size_t at = 0; at < samples; ++at) m_sum[at] += scaled(m_musicFrames[at], m_musicVolume);
}

void Mixer::addVoice(Voice& voice, int frames) {
    if (!voice.sound || voice.paused) return;
    const std::vector<std::int16_t>& samples = voice.sound->samples;
    std::size_t out = 0;
    const auto wanted = static_cast<std::size_t>(frames) * kChannels;
    while (out < wanted) {
        if (voice.at >= samples.size()) {
            // An empty looping sound must end here, since it would add nothing and never reach
            // `wanted`.
            if (!voice.loop || samples.empty()) {
                voice.sound.reset();
                return;
            }
            voice.at = 0;
        }
        // Copies up to the nearer of the buffer's end and the sound's end. A looping sound of 6
        // samples at position 4, with 8 wanted, gives 2, wraps to 0 and gives 6.
        const std::size_t count = std::min(wanted - out, samples.size() - voice.at);
        for (std::size_t at = 0; at < count; ++at) m_sum[out + at] += scaled(samples[voice.at + at], voice.volume);
        out += count;
        voice.at += count;
    }
    if (!voice.loop && voice.at >= samples.size()) voice.sound.reset();  // its voice is free at once
}

int Mixer::play(std::shared_ptr<const Sound> sound, bool loop, float volume) {
    const auto idle = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& voice) { return !voice.sound; });
    // The whole voice is overwritten below, so its position and pause start afresh.
    if (!sound || idle == m_voices.end()) return -1;
    *idle = {.sound = std::move(sound), .loop = loop, .volume = clampVolume(volume)};
    return static_cast<int>(idle - m_voices.begin());
}

// The -1 of a failed play() is ignored. Voice numbers are reused, so an old number may stop a
// newer sound.
void Mixer::halt(int voice) {
    if (voice >= 0 && voice < kVoices) m_voices[static_cast<std::size_t>(voice)].sound.reset();
}

void Mixer::setVolume(int voice, float volume) {
    if (voice >= 0 && voice < kVoices) m_voices[static_cast<std::size_t>(voice)].volume = clampVolume(volume);
}

void Mixer::pauseVoices() {
    for (Voice& voice : m_voices) voice.paused = voice.sound != nullptr;
}

void Mixer::resumeVoices() {
    for (Voice& voice : m_voices) voice.paused = false;
}

int Mixer::playingVoices() const {
    return static_cast<int>(
        std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& voice) { return voice.sound != nullptr; }));
}

void Mixer::playMusic(std::unique_ptr<MusicSource> music, bool loop) {
    m_music = std::move(music);
    m_musicLoops = loop;
    m_musicPaused = false;
}

void Mixer::stopMusic() {
    m_music.reset();
    m_musicPaused = false;
}

void Mixer::setMusicVolume(float volume) {
    m_musicVolume = clampVolume(volume);
}

}  // namespace engine
