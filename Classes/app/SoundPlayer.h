#pragma once

#include <map>
#include <string>

// Music per screen, effects by name, the party's footsteps, and the player's two switches.
class SoundPlayer {
public:
    static SoundPlayer* getInstance();

    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // ---- Music. What is asked for while music is off starts when it is switched on. ----
    void playBgMusic(const std::string& path);
    void playMenuMusic();
    void playCastleMusic();
    void playMapMusic();
    void playBattleMusic(bool boss);
    void stopBgMusic();
    void pauseBgMusic();
    void resumeBgMusic();
    bool isPlayingBackGroundMusic() const;

    // ---- Effects ----
    void playAudio(const std::string& name);  // a row of the audio table
    unsigned playEffectByPath(const std::string& path, bool loop = false);
    void stopEffect(const std::string& path);  // the last looping play of the path
    void playMoveStep();
    void stopMoveStep();

    // ---- Switches, stored in the save ----
    bool isMusicOn() const { return m_musicOn; }
    bool isSoundOn() const { return m_soundOn; }
    void setMusicOn(bool on);
    void setSoundOn(bool on);

private:
    static constexpr float kDefaultVolume = 0.5f;

    SoundPlayer();

    bool m_soundOn;
    bool m_musicOn;
    float m_savedEffectsVolume = kDefaultVolume;
    float m_savedMusicVolume = kDefaultVolume;
    int m_footstepIndex = 1;
    unsigned m_footstepEffect = 0;
    std::string m_pendingMusic;
    std::map<std::string, unsigned> m_loopingEffects;
};
