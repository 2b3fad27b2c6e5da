#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferSamples = 1024;
constexpr int kChannels = 24;
constexpr int kAllChannels = -1;

int toMixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

int toLoops(bool loop) {
    return loop ? -1 : 0;
}

}  // namespace

struct Audio::Device {
    struct Voice {
        unsigned id = 0;
        float gain = 1;
    };

    Mix_Music* music = nullptr;
    std::map<std::string, Mix_Chunk*> effects;  // null for a file that would not load
    std::array<Voice, kChannels> voices;

    ~Device() {
        Mix_HaltChannel(kAllChannels);
        Mix_FreeMusic(music);
        for (const auto& [path, chunk] : effects) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
    }

    Mix_Chunk* effect(const std::string& path) {
        const auto [entry, isNew] = effects.try_emplace(path);
        if (isNew) entry->second = Mix_LoadWAV(files::fullPath(path).c_str());
        if (isNew && !entry->second) logLine("cannot load sound " + path);
        return entry->second;
    }
};

Audio::Audio() = default;

Audio::~Audio() = default;

bool Audio::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0)
        return false;
    Mix_AllocateChannels(kChannels);
    m_device = std::make_unique<Device>();
    return true;
}

void Audio::closeDevice() {
    m_device.reset();
}

void Audio::playMusic(const std::string& path, bool loop) {
    stopMusic();
    if (!files::exists(path)) return logLine("cannot load music " + path);
    m_musicPath = path;
    if (!m_device) return;
    m_device->music = Mix_LoadMUS(files::fullPath(path).c_str());
    if (!m_device->music) return logLine("cannot load music " + path);
    Mix_VolumeMusic(toMixerVolume(m_musicVolume));
    Mix_PlayMusic(m_device->music, toLoops(loop));
}

void Audio::stopMusic() {
    m_musicPath.clear();
    m_musicPaused = false;
    if (m_device) Mix_FreeMusic(std::exchange(m_device->music, nullptr));
}

void Audio::pauseMusic() {
    m_musicPaused = true;
    if (m_device) Mix_PauseMusic();
}

void Audio::resumeMusic() {
    m_musicPaused = false;
    if (m_device) Mix_ResumeMusic();
}

void Audio::setMusicVolume(float volume) {
    m_musicVolume = volume;
    if (m_device) Mix_VolumeMusic(toMixerVolume(volume));
}

unsigned Audio::playEffect(const std::string& path, bool loop, float gain) {
    const unsigned id = ++m_lastEffectId;
    Mix_Chunk* chunk = m_device ? m_device->effect(path) : nullptr;
    const int channel = chunk ? Mix_GroupAvailable(kAllChannels) : -1;
    if (channel < 0) return id;
    m_device->voices[static_cast<std::size_t>(channel)] = {id, gain};
    Mix_Volume(channel, toMixerVolume(m_effectsVolume * gain));
    Mix_PlayChannel(channel, chunk, toLoops(loop));
    return id;
}

void Audio::stopEffect(unsigned id) {
    for (int channel = 0; m_device && id != 0 && channel < kChannels; ++channel) {
        if (m_device->voices[static_cast<std::size_t>(channel)].id == id) Mix_HaltChannel(channel);
    }
}

void Audio::pauseAllEffects() {
    if (m_device) Mix_Pause(kAllChannels);
}

void Audio::resumeAllEffects() {
    if (m_device) Mix_Resume(kAllChannels);
}

void Audio::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    for (int channel = 0; m_device && channel < kChannels; ++channel) {
        Mix_Volume(channel, toMixerVolume(volume * m_device->voices[static_cast<std::size_t>(channel)].gain));
    }
}

Audio& audio() {
    static auto* instance = new Audio();
    return *instance;
}

}  // namespace engine
