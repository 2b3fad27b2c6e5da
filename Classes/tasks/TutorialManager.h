#pragma once

#include <map>
#include <string>

#include "engine/Engine.h"

class HeroData;
class TutorialData;

enum EnumLessonStatus : int { LESSON_IDLE = 0, LESSON_FAILED = 1, LESSON_RUNNING = 2 };

// Steps of the tutorial table that screens ask for by id.
namespace tutorial {
inline constexpr int kWelcome = 1;
inline constexpr int kDeveloper = 2;
inline constexpr int kTavern = 3;
inline constexpr int kInn = 4;
inline constexpr int kShop = 5;
inline constexpr int kSkillTraining = 6;
inline constexpr int kHospital = 7;
inline constexpr int kGraveyard = 8;
inline constexpr int kWoundedHero = 9;
inline constexpr int kWarehouse = 10;
inline constexpr int kTrapHurt = 111;
inline constexpr int kBagOpened = 114;
inline constexpr int kBagReminder = 119;
inline constexpr int kHealReminder = 121;

inline constexpr int kEquipmentLesson = 6;
inline constexpr int kLessonCount = 9;
}  // namespace tutorial

// The player's progress through the nine lessons and the one-time tutorials. The dungeon screen runs the lessons;
// this only keeps their numbers and their heroes.
class TutorialManager {
public:
    // The tables must be loaded first.
    static TutorialManager* getInstance();
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;
    ~TutorialManager();

    // --- Loading and saving ---
    void loadTutorData();
    // Starts the tutorial afresh.
    void setLoginData();
    void loadIsCompleteAll();
    void saveIsCompleteAll(bool complete);
    void loadCompleteLesson();
    void saveCurrentLesson();

    // --- One-time tutorials ---
    // Shows a step once. Asked for again, it leads on to the first unseen step of its chain. Says whether a step shows.
    bool showTutorial(int tutorialId, bool force = false, float delay = 0);
    // Shows the lesson's first page, if that lesson is running.
    void tryToShowTutorial(int lessonId);
    void resetTutorial(int tutorialId, bool shown);
    // The first unseen step from this one on, or else the chain's last.
    int findSerialTutorId(int tutorialId) const;

    // --- Lessons ---
    // Counts a check point; true when that passes the running lesson.
    bool checkPoint();
    bool IsAnyMoreLesson() const { return m_runningLessonId <= tutorial::kLessonCount; }
    int getRunningLessonId() const { return m_runningLessonId; }
    void setRunningLessonId(int lesson) { m_runningLessonId = lesson; }
    int getCompleteLessonId() const { return m_completeLessonId; }
    void setCompleteLessonId(int lesson) { m_completeLessonId = lesson; }
    int getPointCount() const { return m_pointCount; }
    void setPointCount(int count) { m_pointCount = count; }
    int getCheckedPoint() const { return m_checkedPoint; }
    void setCheckedPoint(int count) { m_checkedPoint = count; }
    bool getIsCompleteTutorial() const { return m_isCompleteTutorial; }
    void setIsCompleteTutorial(bool complete) { m_isCompleteTutorial = complete; }
    EnumLessonStatus getLessonStatus() const { return m_lessonStatus; }
    void setLessonStatus(EnumLessonStatus status) { m_lessonStatus = status; }

    // The five heroes from which the lessons pick by index. They are never saved.
    const engine::RefVector<HeroData>& getLessonHeroes() const { return m_lessonHeroes; }
    void createLessonHero();
    HeroData* createHero(int unitId, const std::string& skills, int level);

    std::map<int, int> getTutoShowCountMap() const { return tutoShowCountMap; }

    std::map<int, int> tutoShowCountMap;     // showings of each step since the lesson started
    std::map<int, int> lessonStartCountMap;  // starts of each lesson since the dungeon screen was entered

private:
    TutorialManager();
    TutorialData* findStep(int tutorialId) const;
    TutorialData* requireStep(int tutorialId) const;
    TutorialData* nextDueStep(const TutorialData& shown) const;

    int m_runningLessonId = 0;
    int m_completeLessonId = 0;
    int m_pointCount = 0;
    int m_checkedPoint = 0;
    bool m_isCompleteTutorial = false;
    EnumLessonStatus m_lessonStatus = LESSON_IDLE;
    std::map<int, engine::RefPtr<TutorialData>> m_tutorialDataMap;
    engine::RefVector<HeroData> m_lessonHeroes;
};
