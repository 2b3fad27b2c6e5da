/*
 * Keeps the tutorial progress in memory and stores step states and passed lessons. The steps live
 * in a map by tutorial id, filled by loadTutorData or setLoginData; one of them has to run before
 * a step can be shown. showTutorial picks the step, hands it to the castle UI and marks it shown.
 * Lessons are numbered apart from that: checkPoint counts towards the running one, saves it when
 * passed and moves on.
 */
#include "tasks/TutorialManager.h"

#include <algorithm>
#include <array>
#include <set>

#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "config/ids/Careers.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "storage/KeyValueDAO.h"
#include "storage/TutorialDAO.h"
#include "tasks/TutorialData.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr char kCompleteLessonKey[] = "complete_lesson";
constexpr char kCompleteAllKey[] = "completeAllLesson";

struct LessonOpening {
    int tutorialId;
    float delay;
};
// Lesson n is at index n - 1: lesson 5 opens with step 107 after a delay of 1.1. A missing row
// would still compile and leave an id of 0 at the end.
constexpr std::array<LessonOpening, tutorial::kLessonCount> kLessonOpenings{{
    {101, 0.2f},
    {102, 0.2f},
    {109, 0.2f},
    {120, 0.2f},
    {107, 1.1f},
    {113, 0.2f},
    {115, 0.2f},
    {116, 0.2f},
    {117, 0.2f},
}};

struct LessonHero {
    int unitId;
    const char* skills;
    float runaway = 0;  // 0 keeps what the hero was born with, here and below
    float trap = 0;
    const char* nameKey = nullptr;
};
// The lessons pick their heroes from this list by index.
constexpr LessonHero kLessonHeroes[] = {
    {.unitId = career::kCrusader, .skills = "1_1:2_0:3_0:4_0", .runaway = 0.4f, .trap = 0.3f},
    {.unitId = career::kPriest, .skills = "9_0:10_0:11_0:12_0", .nameKey = "lesson_hero_name_1"},
    {.unitId = career::kPriest, .skills = "9_0:10_0:11_0:12_0", .nameKey = "lesson_hero_name_2"},
    {.unitId = career::kAssassin, .skills = "13_0:14_1:15_0:16_1", .runaway = 0.4f},
    {.unitId = career::kAlchemist, .skills = "5_1:6_0:7_1:8_0", .runaway = 0.2f},
};

bool isDiscovered(int tutorialId) {
    const baseTutorialInfo* record = GameData::getTutorialInfoFromMap(tutorialId);
    return record && PlayerManager::sharedInstance()->getDiscoveryLv() >= record->discovery;
}

bool isAnyHeroBadlyHurt() {
    return std::ranges::any_of(PlayerManager::sharedInstance()->getRoster(), [](const HeroData* hero) {
        // Exactly half is not yet badly hurt: of 20 points, 10 does not count and 9 does.
        return hero->getCurrentHp() < hero->getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final) / 2;
    });
}

void storeStatus(TutorialData& step, showStatus status) {
    step.status = status;
    TutorialDAO::updateTutorial(&step);
}

}  // namespace

TutorialManager* TutorialManager::getInstance() {
    static TutorialManager instance;
    return &instance;
}

TutorialManager::TutorialManager() {
    createLessonHero();
}

TutorialManager::~TutorialManager() = default;

void TutorialManager::loadTutorData() {
    m_tutorialDataMap.clear();
    const RowList rows = TutorialDAO::selectAllTutorial();
    if (dataRows(rows).empty()) kit::report("");
    for (const Row& row : dataRows(rows)) {
        const int id = row.integer("TutorialID");
        m_tutorialDataMap[id] =
            TutorialData::create(row.integer("GlobalID"), id, static_cast<showStatus>(row.integer("Status")));
    }
    loadIsCompleteAll();
    loadCompleteLesson();
}

void TutorialManager::setLoginData() {
    m_runningLessonId = 1;
    m_checkedPoint = 0;
    m_pointCount = 0;
    KeyValueDAO::saveIntValue(kCompleteLessonKey, 0);
    saveIsCompleteAll(false);

    m_tutorialDataMap.clear();
    std::vector<baseTutorialInfo> records;
    GameData::getAllTutorialInfo(records);
    int globalId = 0;
    for (const baseTutorialInfo& record : records) {
        TutorialData* step = TutorialData::create(++globalId, record.id, NOT_SHOWN);
        TutorialDAO::saveTutorial(step);
        m_tutorialDataMap[record.id] = step;
    }
}

void TutorialManager::loadIsCompleteAll() {
    m_isCompleteTutorial = KeyValueDAO::loadIntValue(kCompleteAllKey) != 0;
}

void TutorialManager::saveIsCompleteAll(bool complete) {
    m_isCompleteTutorial = complete;
    KeyValueDAO::saveIntValue(kCompleteAllKey, complete ? 1 : 0);
}

void TutorialManager::loadCompleteLesson() {
    m_completeLessonId = KeyValueDAO::loadIntValue(kCompleteLessonKey);
    m_checkedPoint = 0;
    // Three passed lessons give 4 as the running one; nine give 9, since there is no tenth.
    m_runningLessonId = m_completeLessonId < tutorial::kLessonCount ? m_completeLessonId + 1 : m_completeLessonId;
}

void TutorialManager::saveCurrentLesson() {
    m_completeLessonId = m_runningLessonId;
    KeyValueDAO::saveIntValue(kCompleteLessonKey, m_completeLessonId);
}

// With a point count of 3, two calls return false and the third passes the lesson; with 0 the
// first call does. The counter is not cleared here, so the caller has to set it back before the
// next lesson, or its first point could pass it at once.
bool TutorialManager::checkPoint() {
    if (++m_checkedPoint < m_pointCount) return false;
    saveCurrentLesson();
    // Must follow the save, which takes its number from the running lesson.
    ++m_runningLessonId;
    return true;
}

// The pointer is borrowed from the map, which loadTutorData and setLoginData empty.
TutorialData* TutorialManager::findStep(int tutorialId) const {
    const auto found = m_tutorialDataMap.find(tutorialId);
    return found == m_tutorialDataMap.end() ? nullptr : found->second.get();
}

TutorialData* TutorialManager::requireStep(int tutorialId) const {
    TutorialData* step = findStep(tutorialId);
    if (!step) kit::report(formatText("[error] illegal tid %d", tutorialId));
    return step;
}

bool TutorialManager::showTutorial(int tutorialId, bool force, float delay) {
    TutorialData* step = requireStep(tutorialId);
    if (!step || (!force && !isDiscovered(tutorialId))) return false;
    // Without force, a step already shown gives way to the next due one of its chain. With force,
    // the step asked for shows again.
    if (!force && step->status == SHOWN) step = nextDueStep(*step);
    if (!step) return false;

    CastleUIManager::sharedInstance()->showTutorialDialog(step, delay);
    storeStatus(*step, SHOWN);
    // Counted under the id asked for, even when a later step of the chain is shown.
    ++tutoShowCountMap[tutorialId];
    return true;
}

TutorialData* TutorialManager::nextDueStep(const TutorialData& shown) const {
    // A lesson's pages follow each other by their button, not by asking again.
    if (shown.type == TutorialData::kLessonPage) return nullptr;
    // Not null for a step from the map: the search returns its start or a follower that it has
    // found there.
    TutorialData* next = findStep(findSerialTutorId(shown.tutorialId));
    if (next->status != NOT_SHOWN || !isDiscovered(next->tutorialId)) return nullptr;
    // Held back, the step stays unseen and can come up at a later asking. This applies when it is
    // reached through its chain, not when an unseen one is asked for by its own id.
    if (next->tutorialId == tutorial::kWoundedHero && !isAnyHeroBadlyHurt()) return nullptr;
    return next;
}

// Follows nextId past shown steps. If 1 leads to 2 and 2 to 3, with 1 and 2 shown, the answer is
// 3. It is still 3 when that is shown too and leads nowhere, so the caller has to look at the
// status.
int TutorialManager::findSerialTutorId(int tutorialId) const {
    std::set<int> visited{tutorialId};
    for (int id = tutorialId;;) {
        const TutorialData* step = findStep(id);
        const baseTutorialInfo* record = GameData::getTutorialInfoFromMap(id);
        if (!step || !record || step->status != SHOWN) return id;
        const int next = record->nextId;
        const bool leadsOn = next > 0 && findStep(next) && GameData::getTutorialInfoFromMap(next);
        // The set ends a chain that loops: with 1 and 2 shown and leading to each other, a search
        // from 1 stops at 2.
        if (!leadsOn || !visited.insert(next).second) return id;
        id = next;
    }
}

void TutorialManager::tryToShowTutorial(int lessonId) {
    // The running number can be 0 or 10, so equality alone does not make a valid table index.
    if (lessonId != m_runningLessonId || lessonId < 1 || lessonId > tutorial::kLessonCount) return;
    const LessonOpening& opening = kLessonOpenings[lessonId - 1];
    showTutorial(opening.tutorialId, false, opening.delay);
}

void TutorialManager::resetTutorial(int tutorialId, bool shown) {
    TutorialData* step = requireStep(tutorialId);
    const showStatus status = shown ? SHOWN : NOT_SHOWN;
    if (step && step->status != status) storeStatus(*step, status);
}

void TutorialManager::createLessonHero() {
    m_lessonHeroes.clear();
    for (const LessonHero& row : kLessonHeroes) {
        HeroData* hero = createHero(row.unitId, row.skills, 1);
        if (!hero) continue;
        // createHero has already appended the hero, so these ids start at 1 while the list index
        // starts at 0.
        hero->setGlobalId(static_cast<int>(m_lessonHeroes.size()));
        // The lessons' own figures, which must outlast the gear that lesson 6 hands out.
        hero->fixBaseProperty(EnumBaseProperty::DeathRes, 0);
        if (row.runaway > 0) hero->fixBaseProperty(EnumBaseProperty::Runaway, row.runaway);
        if (row.trap > 0) hero->fixBaseProperty(EnumBaseProperty::Trap, row.trap);
        if (row.nameKey) hero->setName(kit::mapText(row.nameKey));
    }
}

// Also appends the hero to the lesson heroes, which hold it until createLessonHero empties the
// list. Null, with nothing appended, when the hero cannot be created.
HeroData* TutorialManager::createHero(int unitId, const std::string& skills, int level) {
    HeroData* hero = HeroData::create(unitId, level);
    if (!hero) return nullptr;
    hero->born(skills, level);
    hero->caculateFinalProperty(true);
    m_lessonHeroes.emplace_back(hero);
    return hero;
}
