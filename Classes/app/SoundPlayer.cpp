/*
 * Puts the player's music and sound switches between the game and the engine's audio. Music
 * requests all pass through playBgMusic, which plays the path or holds it back; effects pass
 * through playEffectByPath, which remembers the id of a looping play so that it can be stopped by
 * path. Both switches are read from storage when the single instance is first asked for, so
 * storage must be usable by then.
 */
#include "app/SoundPlayer.h"

#include "config/GameData.h"
#include "engine/Engine.h"
#include "storage/KeyValueDAO.h"

using namespace engine;

namespace {

constexpr char kMusicKey[] = "IsMusicOn";
constexpr char kSoundKey[] = "IsSoundOn";
constexpr int kFootstepSounds = 2;

// Empty for a name that the audio table lacks.
std::string effectPath(const std::string& name) {
    const baseAudioInfo* effect = GameData::getAudioInfoFromMap(name);
    return effect ? "sound/" + effect->path : std::string();
}

}  // namespace

SoundPlayer* SoundPlayer::getInstance() {
    static auto* const instance = new SoundPlayer();
    return instance;
}

// The engine's volumes are left as they are until a switch changes them.
SoundPlayer::SoundPlayer()
    : m_soundOn(KeyValueDAO::loadIntValue(kSoundKey) != 0), m_musicOn(KeyValueDAO::loadIntValue(kMusicKey) != 0) {}

// ---- Music ----

void SoundPlayer::playBgMusic(const std::string& path) {
    if (m_musicOn) {
        audio().playMusic(path);
    } else {
        // Only the latest request is kept; it waits for setMusicOn.
        m_pendingMusic = path;
    }
}

void SoundPlayer::playMenuMusic() {
    playBgMusic("sound/bgm/bgm_title.mp3");
}

void SoundPlayer::playCastleMusic() {
    playBgMusic("sound/bgm/bgm_home.mp3");
}

void SoundPlayer::playMapMusic() {
    playBgMusic("sound/bgm/bgm_map.mp3");
}

void SoundPlayer::playBattleMusic(bool boss) {
    playBgMusic(boss ? "sound/bgm/bgm_boss.mp3" : "sound/bgm/bgm_battle.mp3");
}

void SoundPlayer::stopBgMusic() {
    audio().stopMusic();
    // Otherwise the music just stopped for would start when the switch is turned on.
    m_pendingMusic.clear();
}

void SoundPlayer::pauseBgMusic() {
    audio().pauseMusic();
}

void SoundPlayer::resumeBgMusic() {
    audio().resumeMusic();
}

bool SoundPlayer::isPlayingBackGroundMusic() const {
    return audio().isMusicPlaying();
}

// ---- Effects ----

void SoundPlayer::playAudio(const std::string& name) {
    if (const std::string path = effectPath(name); !path.empty()) playEffectByPath(path);
}

unsigned SoundPlayer::playEffectByPath(const std::string& path, bool loop) {
    if (!m_soundOn) return 0;
    if (!loop) return audio().playEffect(path);
    // The map holds one id for each path, so the earlier loop is stopped before its id is
    // overwritten.
    stopEffect(path);
    return m_loopingEffects[path] = audio().playEffect(path, true);
}

void SoundPlayer::stopEffect(const std::string& path) {
    if (m_loopingEffects.contains(path)) audio().stopEffect(m_loopingEffects.at(path));
}

void SoundPlayer::playMoveStep() {
    const std::string path = effectPath(formatText("CF_Footstep%d", m_footstepIndex));
    // Alternates between the two feet: 1 % 2 + 1 is 2, and 2 % 2 + 1 is 1.
    m_footstepIndex = m_footstepIndex % kFootstepSounds + 1;
    if (path.empty()) return;
    stopMoveStep();  // or the other foot's loop would run on with nobody holding its id
    m_footstepEffect = playEffectByPath(path, true);
}

void SoundPlayer::stopMoveStep() {
    audio().stopEffect(m_footstepEffect);
}

// ---- Switches ----

void SoundPlayer::setMusicOn(bool on) {
    // The volume is read only when going from on to off. Switching off twice would otherwise save
    // the 0 set below.
    if (m_musicOn && !on) m_savedMusicVolume = audio().getMusicVolume();
    m_musicOn = on;
    KeyValueDAO::saveIntValue(kMusicKey, on);
    audio().setMusicVolume(on ? m_savedMusicVolume : 0);
    // m_musicOn must be true by now, or playBgMusic would put the path back in waiting. The
    // exchange empties the pending path before it is played.
    if (on && !m_pendingMusic.empty()) playBgMusic(std::exchange(m_pendingMusic, {}));
}

void SoundPlayer::setSoundOn(bool on) {
    if (m_soundOn && !on) m_savedEffectsVolume = audio().getEffectsVolume();
    m_soundOn = on;
    KeyValueDAO::saveIntValue(kSoundKey, on);
    audio().setEffectsVolume(on ? m_savedEffectsVolume : 0);
}
