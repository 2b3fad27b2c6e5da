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

    std::unique_ptr<Device> m_device;
    std::string m_musicPath;
    float m_musicVolume = 1;
    float m_effectsVolume = 1;
    unsigned m_lastEffectId = 0;
    bool m_musicPaused = false;
};

Audio& audio();

}  // namespace engine
