#pragma once

#include <memory>
#include <string>

namespace engine {

// One music track and any number of effects. Without a device it keeps its state and stays silent.
// A missing file is silent too, and logged.
class Audio {
public:
    Audio();
    ~Audio();

    bool openDevice();
    // Opens the device on a thread of its own and takes it on the main thread in a later step. Until then the game
    // is silent, and the music asked for meanwhile starts with the device.
    void openDeviceAside();
    void closeDevice();

    void playMusic(const std::string& path, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const { return !m_musicPath.empty() && !m_musicPaused; }  // also at volume 0
    const std::string& getMusicPath() const { return m_musicPath; }
    float getMusicVolume() const { return m_musicVolume; }
    void setMusicVolume(float volume);  // 0..1

    // Gives a non-zero id. Stopping 0 or an effect that has ended is harmless.
    unsigned playEffect(const std::string& path, bool loop = false, float gain = 1);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);

private:
    struct Device;
    struct Opening;

    static std::unique_ptr<Device> openMixerDevice();  // null when there is no mixer or no device
    void takeOpenedDevice();
    void startMusic();

    std::unique_ptr<Device> m_device;
    std::unique_ptr<Opening> m_opening;  // while the device opens aside
    std::string m_musicPath;
    bool m_musicLoops = true;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned m_lastEffectId = 0;
    bool m_musicPaused = false;
};

Audio& audio();

}  // namespace engine
