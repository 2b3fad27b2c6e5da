/*
 * Plays one piece of music and a number of overlapping effects through SDL_mixer, whose functions
 * are looked up at run time. Playback goes through m_device, which is null while no sound device
 * is open; music requests and volumes are then just remembered, and effects are dropped.
 * openDevice() opens the device on the spot. openDeviceAside() does it on a thread and posts
 * takeOpenedDevice() to the scheduler, which takes the device over and starts the music asked for
 * in the meantime. closeDevice() ends either kind, waiting for an opening under way.
 */
#include "engine/audio/Audio.h"

#include <future>
#include <thread>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/LateLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
// At 44100 samples a second, 1024 of them last about 23 ms, which bounds how promptly a sound can
// start.
constexpr int kBufferSamples = 1024;
// The most effects that can sound at once. Channel numbers index Device::voices, so the mixer must
// be given this same count.
constexpr int kChannels = 24;
// The mixer's own code for every channel; for groupAvailable it means a channel of any group.
constexpr int kAllChannels = -1;

// The mixer and its decoders are opened with the sound device, not with the game.
struct Mixer {
    // decltype reads just the declared type, so these members create no link-time need for the
    // library.
    decltype(&::Mix_OpenAudio) openAudio = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_LoadWAV) loadWAV = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_LoadMUS) loadMUS = nullptr;
    decltype(&::Mix_FreeMusic) freeMusic = nullptr;
    decltype(&::Mix_PlayMusic) playMusic = nullptr;
    decltype(&::Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&::Mix_GroupAvailable) groupAvailable = nullptr;
    decltype(&::Mix_PlayChannel) playChannel = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_Pause) pause = nullptr;
    decltype(&::Mix_Resume) resume = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
};

// Null when the library is missing, which leaves the game silent.
const Mixer* mixer() {
    // A static local is initialised once even when threads race for it, which matters as the
    // device may be opened on a thread. A usable table is never freed, because a Device holds a
    // reference to it.
    static const Mixer* const instance = []() -> const Mixer* {
        LateLibrary library("libSDL2_mixer-2.0.so.0");
        auto table = std::make_unique<Mixer>();
        library.find(table->openAudio, "Mix_OpenAudio");
        library.find(table->closeAudio, "Mix_CloseAudio");
        library.find(table->allocateChannels, "Mix_AllocateChannels");
        library.find(table->loadWAV, "Mix_LoadWAV");
        library.find(table->freeChunk, "Mix_FreeChunk");
        library.find(table->loadMUS, "Mix_LoadMUS");
        library.find(table->freeMusic, "Mix_FreeMusic");
        library.find(table->playMusic, "Mix_PlayMusic");
        library.find(table->pauseMusic, "Mix_PauseMusic");
        library.find(table->resumeMusic, "Mix_ResumeMusic");
        library.find(table->volumeMusic, "Mix_VolumeMusic");
        library.find(table->groupAvailable, "Mix_GroupAvailable");
        library.find(table->playChannel, "Mix_PlayChannel");
        library.find(table->haltChannel, "Mix_HaltChannel");
        library.find(table->pause, "Mix_Pause");
        library.find(table->resume, "Mix_Resume");
        library.find(table->volume, "Mix_Volume");
        return library.usable() ? table.release() : nullptr;
    }();
    return instance;
}

// The sound system's own library tells the terminal at length that there is no card, at every start. Its complaints
// are dropped; the game says once in its log that it is silent.
void dropComplaint(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/, const char* /*format*/,
                   ...) {}

void silenceSoundSystem() {
    [[maybe_unused]] static const bool silenced = [] {
        LateLibrary library("libasound.so.2");
        int (*setComplaintHandler)(decltype(&dropComplaint)) = nullptr;
        library.find(setComplaintHandler, "snd_lib_error_set_handler");
        // Where the library or the function is absent the pointer is still null and nothing is
        // called.
        return setComplaintHandler && setComplaintHandler(dropComplaint) == 0;
    }();
}

int toMixerVolume(float volume) {
    // Half volume gives 64 of the mixer's 128; values outside 0 to 1 are clamped first.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

int toLoops(bool loop) {
    // The mixer counts repeats: 0 plays once, -1 goes on without end.
    return loop ? -1 : 0;
}

}  // namespace

// Exists only while the mixer is open; destroying it closes the mixer.
struct Audio::Device {
    struct Voice {
        // The effect last started on the channel. It stays after the sound has ended, until the
        // channel is used again.
        unsigned id = 0;
        float gain = 1;
    };

    const Mixer& mix;
    Mix_Music* music = nullptr;
    std::map<std::string, Mix_Chunk*> effects;  // null for a file that would not load
    std::array<Voice, kChannels> voices;

    explicit Device(const Mixer& mixer) : mix(mixer) {}

    ~Device() {
        // Channels are halted before their chunks are freed, and both kinds of sound are freed
        // before the mixer closes. The mixer accepts null here, for no music and for effects that
        // failed to load.
        mix.haltChannel(kAllChannels);
        mix.freeMusic(music);
        for (const auto& [path, chunk] : effects) mix.freeChunk(chunk);
        mix.closeAudio();
    }

    Mix_Chunk* effect(const std::string& path) {
        // A failed load leaves its null entry in the map, so a bad file is tried and logged once
        // per device and not at every play.
        const auto [entry, isNew] = effects.try_emplace(path);
        if (isNew) entry->second = mix.loadWAV(files::fullPath(path).c_str());
        if (isNew && !entry->second) {
            logLine("cannot load sound " + path);
            files::reportUnreadable(path);
        }
        return entry->second;
    }
};

std::unique_ptr<Audio::Device> Audio::openMixerDevice() {
    const Mixer* const mix = mixer();
    // Has to come before SDL starts its audio part, which is when the complaints would appear.
    silenceSoundSystem();
    if (!mix || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        mix->openAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kBufferSamples) != 0)
        return nullptr;
    // The mixer starts with 8 channels, so without this a ninth effect would find none free.
    mix->allocateChannels(kChannels);
    return std::make_unique<Device>(*mix);
}

struct Audio::Opening {
    std::future<std::unique_ptr<Device>> device;
    // Declared last and so destroyed first: the jthread joins before the future goes away.
    std::jthread thread;
};

Audio::Audio() = default;

Audio::~Audio() {
    closeDevice();
}

bool Audio::openDevice() {
    closeDevice();
    m_device = openMixerDevice();
    return m_device != nullptr;
}

void Audio::openDeviceAside() {
    closeDevice();
    std::promise<std::unique_ptr<Device>> opened;
    m_opening = std::make_unique<Opening>();
    m_opening->device = opened.get_future();
    m_opening->thread = std::jthread([this, opened = std::move(opened)]() mutable {
        // The thread hands the device over through the promise alone; m_device is set later, by
        // the posted call or by closeDevice().
        opened.set_value(openMixerDevice());
        SDL_TLSCleanup();  // SDL frees what it keeps for a thread, such as its last error, only for threads of its own
        scheduler().post([this] { takeOpenedDevice(); });
    });
}

void Audio::takeOpenedDevice() {
    if (!m_opening) return;  // closed meanwhile
    // A call left over from an opening that was closed may find a newer one here. get() then waits
    // for that device, and the newer opening's own call finds nothing left to do.
    m_device = std::exchange(m_opening, nullptr)->device.get();
    if (!m_device) return logLine("no sound device; the game is silent");
    if (m_musicPath.empty()) return;
    startMusic();
    // startMusic() always plays, so a pause asked for before the device was there is applied now.
    if (m_musicPaused) m_device->mix.pauseMusic();
}

void Audio::closeDevice() {
    // Waits for the thread and takes its device, so that the reset below closes that one as well.
    if (m_opening) m_device = std::exchange(m_opening, nullptr)->device.get();
    m_device.reset();
}

void Audio::playMusic(const std::string& path, bool loop) {
    // Comes first and clears the remembered path, so a missing file leaves silence, not the
    // earlier music.
    stopMusic();
    if (!files::exists(path)) return logLine("cannot load music " + path);
    m_musicPath = path;
    m_musicLoops = loop;
    if (m_device) startMusic();
}

// Needs an open device and a path in m_musicPath.
void Audio::startMusic() {
    m_device->music = m_device->mix.loadMUS(files::fullPath(m_musicPath).c_str());
    if (!m_device->music) return logLine("cannot load music " + m_musicPath);
    // Set before playing, so the music does not begin at another loudness.
    m_device->mix.volumeMusic(toMixerVolume(m_musicVolume));
    m_device->mix.playMusic(m_device->music, toLoops(m_musicLoops));
}

void Audio::stopMusic() {
    m_musicPath.clear();
    m_musicPaused = false;
    // Freeing music that is playing also stops it. The exchange leaves null behind, so the
    // device's destructor does not free it again.
    if (m_device) m_device->mix.freeMusic(std::exchange(m_device->music, nullptr));
}

void Audio::pauseMusic() {
    m_musicPaused = true;
    if (m_device) m_device->mix.pauseMusic();
}

void Audio::resumeMusic() {
    m_musicPaused = false;
    if (m_device) m_device->mix.resumeMusic();
}

void Audio::setMusicVolume(float volume) {
    m_musicVolume = volume;
    if (m_device) m_device->mix.volumeMusic(toMixerVolume(volume));
}

unsigned Audio::playEffect(const std::string& path, bool loop, float gain) {
    // An id is given even when nothing will sound; stopEffect() then simply finds no voice with
    // it.
    const unsigned id = ++m_lastEffectId;
    Mix_Chunk* chunk = m_device ? m_device->effect(path) : nullptr;
    // The first free channel, or -1 when all 24 are busy: the new effect is dropped and none that
    // is playing gets cut off.
    const int channel = chunk ? m_device->mix.groupAvailable(kAllChannels) : -1;
    if (channel < 0) return id;
    m_device->voices[static_cast<std::size_t>(channel)] = {id, gain};
    // A channel keeps the volume of its last effect, so it is set anew before playing. Effects
    // volume 0.5 and gain 0.5 give 32 of 128.
    m_device->mix.volume(channel, toMixerVolume(m_effectsVolume * gain));
    m_device->mix.playChannel(channel, chunk, toLoops(loop));
    return id;
}

void Audio::stopEffect(unsigned id) {
    // Id 0 is ruled out because voices not used yet carry it.
    for (int channel = 0; m_device && id != 0 && channel < kChannels; ++channel) {
        if (m_device->voices[static_cast<std::size_t>(channel)].id == id) m_device->mix.haltChannel(channel);
    }
}

void Audio::pauseAllEffects() {
    // Music is not affected. A paused channel still counts as taken when playEffect() looks for a
    // free one.
    if (m_device) m_device->mix.pause(kAllChannels);
}

void Audio::resumeAllEffects() {
    if (m_device) m_device->mix.resume(kAllChannels);
}

void Audio::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    for (int channel = 0; m_device && channel < kChannels; ++channel) {
        // Reaches effects that are already playing, and the stored gain keeps their loudness
        // relative to each other.
        m_device->mix.volume(channel, toMixerVolume(volume * m_device->voices[static_cast<std::size_t>(channel)].gain));
    }
}

Audio& audio() {
    // Never deleted, so its destructor does not run at exit; its device closes through
    // closeDevice() or when another is opened.
    static auto* instance = new Audio();
    return *instance;
}

}  // namespace engine
