#include "engine/audio/Audio.h"

#include <future>
#include <thread>

#include <SDL.h>
#define MPG123_NO_LARGENAME  // off_t is 64 bits wide already, and the library's plain names are what it exports
#include <mpg123.h>

#include "engine/audio/Mixer.h"
#include "engine/base/LateLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Scheduler.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

constexpr int kSampleRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr int kDeviceChannels = 2;
constexpr int kFrameBytes = kDeviceChannels * static_cast<int>(sizeof(std::int16_t));

// The MP3 decoder, opened with the sound device rather than with the game. It needs nothing but the C library.
struct Mp3Decoder {
    decltype(&::mpg123_new) create = nullptr;
    decltype(&::mpg123_delete) destroy = nullptr;
    decltype(&::mpg123_open) open = nullptr;
    decltype(&::mpg123_getformat) getFormat = nullptr;
    decltype(&::mpg123_format_none) formatNone = nullptr;
    decltype(&::mpg123_format) format = nullptr;
    decltype(&::mpg123_read) read = nullptr;
    decltype(&::mpg123_seek) seek = nullptr;
};

// Null when the library is missing, which leaves the music silent.
const Mp3Decoder* mp3Decoder() {
    static const Mp3Decoder* const instance = []() -> const Mp3Decoder* {
        LateLibrary library("libmpg123.so.0");
        auto table = std::make_unique<Mp3Decoder>();
        decltype(&::mpg123_init) init = nullptr;
        library.find(init, "mpg123_init");
        library.find(table->create, "mpg123_new");
        library.find(table->destroy, "mpg123_delete");
        library.find(table->open, "mpg123_open");
        library.find(table->getFormat, "mpg123_getformat");
        library.find(table->formatNone, "mpg123_format_none");
        library.find(table->format, "mpg123_format");
        library.find(table->read, "mpg123_read");
        library.find(table->seek, "mpg123_seek");
        if (!library.usable() || init() != MPG123_OK) return nullptr;
        return table.release();
    }();
    return instance;
}

// An MP3 track decoded as it plays, in whatever rate and channels it has, and turned into the device's.
class Mp3Track final : public MusicSource {
public:
    static std::unique_ptr<Mp3Track> open(const Mp3Decoder& decoder, const std::string& fullPath) {
        auto track = std::unique_ptr<Mp3Track>(new Mp3Track(decoder));
        int error = MPG123_OK;
        track->m_handle = decoder.create(nullptr, &error);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (!track->m_handle || decoder.open(track->m_handle, fullPath.c_str()) != MPG123_OK ||
            decoder.getFormat(track->m_handle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
            channels > 2)
            return nullptr;
        decoder.formatNone(track->m_handle);
        if (decoder.format(track->m_handle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return nullptr;
        track->m_convert = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(channels), static_cast<int>(rate),
                                              AUDIO_S16SYS, kDeviceChannels, kSampleRate);
        return track->m_convert ? std::move(track) : nullptr;
    }

    ~Mp3Track() override {
        if (m_convert) SDL_FreeAudioStream(m_convert);
        if (m_handle) m_decoder.destroy(m_handle);
    }
    Mp3Track(const Mp3Track&) = delete;
    Mp3Track& operator=(const Mp3Track&) = delete;

    int read(std::int16_t* into, int frames) override {
        const int wanted = frames * kFrameBytes;
        while (!m_ended && SDL_AudioStreamAvailable(m_convert) < wanted) {
            std::size_t decoded = 0;
            const int result = m_decoder.read(m_handle, m_decoded.data(), m_decoded.size(), &decoded);
            if (decoded > 0) SDL_AudioStreamPut(m_convert, m_decoded.data(), static_cast<int>(decoded));
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
                SDL_AudioStreamFlush(m_convert);
                m_ended = true;
            }
        }
        const int got = SDL_AudioStreamGet(m_convert, into, wanted);
        return std::max(got, 0) / kFrameBytes;
    }

    bool rewind() override {
        SDL_AudioStreamClear(m_convert);
        m_ended = false;
        return m_decoder.seek(m_handle, 0, SEEK_SET) >= 0;
    }

private:
    explicit Mp3Track(const Mp3Decoder& decoder) : m_decoder(decoder) {}

    const Mp3Decoder& m_decoder;
    mpg123_handle* m_handle = nullptr;
    SDL_AudioStream* m_convert = nullptr;
    std::array<unsigned char, 16384> m_decoded{};
    bool m_ended = false;
};

// A WAV file in the device's format; null when it does not read.
std::shared_ptr<const Sound> loadSound(const std::string& fullPath) {
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(fullPath.c_str(), &spec, &bytes, &length)) return nullptr;
    SDL_AudioCVT conversion{};
    const int needed = SDL_BuildAudioCVT(&conversion, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
                                         kDeviceChannels, kSampleRate);
    if (needed < 0) {
        SDL_FreeWAV(bytes);
        return nullptr;
    }
    std::vector<Uint8> converted(static_cast<std::size_t>(length) * std::max(conversion.len_mult, 1));
    std::copy_n(bytes, length, converted.begin());
    SDL_FreeWAV(bytes);
    conversion.buf = converted.data();
    conversion.len = static_cast<int>(length);
    conversion.len_cvt = conversion.len;
    if (needed > 0 && SDL_ConvertAudio(&conversion) != 0) return nullptr;
    auto sound = std::make_shared<Sound>();
    const auto samples = static_cast<std::size_t>(conversion.len_cvt) / sizeof(std::int16_t);
    sound->samples.resize(samples - samples % kDeviceChannels);
    std::copy_n(converted.data(), sound->samples.size() * sizeof(std::int16_t),
                reinterpret_cast<Uint8*>(sound->samples.data()));
    return sound;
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
        return setComplaintHandler && setComplaintHandler(dropComplaint) == 0;
    }();
}

void feed(void* mixer, Uint8* into, int bytes) {
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<std::int16_t*>(into), bytes / kFrameBytes);
}

}  // namespace

struct Audio::Device {
    const Mp3Decoder* mp3 = nullptr;  // null leaves the music silent
    SDL_AudioDeviceID id = 0;
    Mixer mixer;
    std::map<std::string, std::shared_ptr<const Sound>> effects;  // null for a file that would not load
    struct Voice {
        unsigned id = 0;  // of the effect that it last played
        float gain = 1;
    };
    std::array<Voice, Mixer::kVoices> voices{};

    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device() {
        if (id) SDL_CloseAudioDevice(id);
    }

    // The mixer's state is changed only while the device's thread is not mixing.
    template <class Change>
    auto locked(Change&& change) {
        SDL_LockAudioDevice(id);
        struct Unlock {
            SDL_AudioDeviceID id;
            ~Unlock() { SDL_UnlockAudioDevice(id); }
        } unlock{id};
        return change(mixer);
    }

    std::shared_ptr<const Sound> effect(const std::string& path) {
        const auto [entry, isNew] = effects.try_emplace(path);
        if (isNew) entry->second = loadSound(files::fullPath(path));
        if (isNew && !entry->second) {
            logLine("cannot load sound " + path);
            files::reportUnreadable(path);
        }
        return entry->second;
    }
};

std::unique_ptr<Audio::Device> Audio::openMixerDevice() {
    silenceSoundSystem();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    auto device = std::make_unique<Device>();
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kDeviceChannels;
    wanted.samples = kBufferFrames;
    wanted.callback = feed;
    wanted.userdata = &device->mixer;
    // Whatever the card takes, SDL turns these frames into.
    device->id = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device->id) return nullptr;
    device->mp3 = mp3Decoder();
    SDL_PauseAudioDevice(device->id, 0);
    return device;
}

struct Audio::Opening {
    std::future<std::unique_ptr<Device>> device;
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
        opened.set_value(openMixerDevice());
        SDL_TLSCleanup();  // SDL frees what it keeps for a thread, such as its last error, only for threads of its own
        scheduler().post([this] { takeOpenedDevice(); });
    });
}

void Audio::takeOpenedDevice() {
    if (!m_opening) return;  // closed meanwhile
    m_device = std::exchange(m_opening, nullptr)->device.get();
    if (!m_device) return logLine("no sound device; the game is silent");
    if (m_musicPath.empty()) return;
    startMusic();
    if (m_musicPaused) m_device->locked([](Mixer& mixer) { mixer.setMusicPaused(true); });
}

void Audio::closeDevice() {
    if (m_opening) m_device = std::exchange(m_opening, nullptr)->device.get();
    m_device.reset();
}

void Audio::playMusic(const std::string& path, bool loop) {
    stopMusic();
    if (!files::exists(path)) return logLine("cannot load music " + path);
    m_musicPath = path;
    m_musicLoops = loop;
    if (m_device) startMusic();
}

void Audio::startMusic() {
    std::unique_ptr<MusicSource> track =
        m_device->mp3 ? Mp3Track::open(*m_device->mp3, files::fullPath(m_musicPath)) : nullptr;
    if (!track) return logLine("cannot load music " + m_musicPath);
    m_device->locked([&](Mixer& mixer) {
        mixer.setMusicVolume(m_musicVolume);
        mixer.playMusic(std::move(track), m_musicLoops);
    });
}

void Audio::stopMusic() {
    m_musicPath.clear();
    m_musicPaused = false;
    if (m_device) m_device->locked([](Mixer& mixer) { mixer.stopMusic(); });
}

void Audio::pauseMusic() {
    m_musicPaused = true;
    if (m_device) m_device->locked([](Mixer& mixer) { mixer.setMusicPaused(true); });
}

void Audio::resumeMusic() {
    m_musicPaused = false;
    if (m_device) m_device->locked([](Mixer& mixer) { mixer.setMusicPaused(false); });
}

void Audio::setMusicVolume(float volume) {
    m_musicVolume = volume;
    if (m_device) m_device->locked([volume](Mixer& mixer) { mixer.setMusicVolume(volume); });
}

unsigned Audio::playEffect(const std::string& path, bool loop, float gain) {
    const unsigned id = ++m_lastEffectId;
    std::shared_ptr<const Sound> sound = m_device ? m_device->effect(path) : nullptr;
    if (!sound) return id;
    const int voice =
        m_device->locked([&](Mixer& mixer) { return mixer.play(std::move(sound), loop, m_effectsVolume * gain); });
    if (voice >= 0) m_device->voices[static_cast<std::size_t>(voice)] = {id, gain};
    return id;
}

void Audio::stopEffect(unsigned id) {
    if (!m_device || id == 0) return;
    m_device->locked([&](Mixer& mixer) {
        for (int voice = 0; voice < Mixer::kVoices; ++voice) {
            if (m_device->voices[static_cast<std::size_t>(voice)].id == id) mixer.halt(voice);
        }
    });
}

void Audio::pauseAllEffects() {
    if (m_device) m_device->locked([](Mixer& mixer) { mixer.pauseVoices(); });
}

void Audio::resumeAllEffects() {
    if (m_device) m_device->locked([](Mixer& mixer) { mixer.resumeVoices(); });
}

void Audio::setEffectsVolume(float volume) {
    m_effectsVolume = volume;
    if (!m_device) return;
    m_device->locked([&](Mixer& mixer) {
        for (int voice = 0; voice < Mixer::kVoices; ++voice)
            mixer.setVolume(voice, volume * m_device->voices[static_cast<std::size_t>(voice)].gain);
    });
}

std::optional<Audio::Playing> Audio::playing() const {
    if (!m_device) return std::nullopt;
    return m_device->locked([](const Mixer& mixer) {
        return Playing{
            .music = mixer.hasMusic(), .musicPaused = mixer.isMusicPaused(), .effects = mixer.playingVoices()};
    });
}

Audio& audio() {
    static auto* instance = new Audio();
    return *instance;
}

}  // namespace engine
