/*
 * Keeps the player's heroes: loading, creating, hiring, dismissing, equipping and sorting them.
 * Heroes sit in a roster, a tavern list and a list of the dead, while the selected party refers to
 * heroes who are in the roster too. A hero's status and death flag decide which list it joins on
 * loading, so both must be right before saveHero writes the row. Most changes are made to the hero
 * in memory first and then saved, and several end with a message that hero data has changed.
 */
#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "app/Messages.h"
#include "battle/skill/SkillData.h"
#include "config/ConfigManager.h"
#include "config/TextUtil.h"
#include "config/ids/Careers.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/map/MapManager.h"
#include "model/EquipmentObject.h"
#include "model/ItemGOManager.h"
#include "model/Rules.h"
#include "player/LevelTables.h"
#include "player/PlayerManager.h"
#include "storage/BagDAO.h"
#include "storage/HeroDAO.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// The common careers, then the two that the tavern sees only later.
constexpr std::array heroPool3 = {career::kCrusader, career::kAssassin,   career::kPriest,
                                  career::kGunner,   career::kAlchemist,  career::kWitchHunter,
                                  career::kKnight,   career::kWyrmcaller, career::kSeer};
// Both smaller pools are cut from the front of the full one, so the order above matters: the first
// seven are common, the eighth is the Wyrmcaller and the ninth the Seer.
constexpr std::span<const int> heroPool2 = std::span(heroPool3).first(8);
constexpr std::span<const int> heroPool1 = std::span(heroPool3).first(7);
constexpr int kWyrmcallersFromLevel = 18;
constexpr int kSeersFromLevel = 36;
constexpr double kWyrmcallerRedrawChance = 0.6;
constexpr double kSeerRedrawChance = 0.8;
constexpr float kGiftToastHeight = 0.4f;

using Suite = std::array<int, kEquipmentSlots.size()>;
// Each row is one suite, one piece per equipment slot. The order within a row is free, because
// each piece names its own slot when it is put on.
constexpr std::array<Suite, 5> kSuites = {{
    {21003, 22003, 23002, 24003, 25003, 26003},
    {21005, 22005, 23020, 24005, 25005, 26005},
    {21006, 22007, 23044, 24021, 25031, 26007},
    {21008, 22032, 23040, 24024, 25032, 26024},
    {27046, 27047, 27048, 27049, 27050, 27051},
}};

// A work that the game does not have (a damaged save, or one from another build) would keep the hero busy for good.
AppointStatus appointmentOf(int stored) {
    constexpr AppointStatus kKnown[] = {AppointStandby,   AppointGoInstance, AppointHealing,  AppointInnWine,
                                        AppointInnCasino, AppointInnBed,     AppointHunting1, AppointHunting2,
                                        AppointHunting3,  AppointOutdoor,    AppointInBar};
    const auto known = std::ranges::find(kKnown, static_cast<AppointStatus>(stored));
    return known == std::end(kKnown) ? AppointStandby : *known;
}

HeroData* heroFromRow(const Row& row) {
    // A level outside the valid range is pulled to the nearest limit, so a stored 0 loads as 1.
    // The final properties are not worked out here; loadHeros does that once the hero has its
    // place.
    HeroData* hero = HeroData::create(row.integer("UnitID"), std::clamp(row.integer("Level"), 1, kMaxHeroLevel));
    hero->setGlobalId(row.integer("GlobalID"));
    hero->setExp(row.integer("Exp"));
    hero->setEquipmentBySerialStr(row.text("EquipmentStr"));
    hero->setSkillBySerialStr(row.text("SkillStr"), -1);
    hero->setCharactorBySerialStr(row.text("CharactorStr"));
    hero->setMapPropertyByStr(row.text("MapAbility"));
    hero->setAppointStatus(appointmentOf(row.integer("AppointStatus")));
    hero->setCurrentHp(row.real("CurrentHP"));
    hero->setIsDead(row.integer("IsDead") != 0);
    hero->setName(row.text("HeroName"));
    hero->setStandSlot(row.integer("StandSlot"));
    hero->setBuffStr(row.text("BuffStr"));
    return hero;
}

void readStartDay(HeroData& hero, const std::string& optional, const char* complaint) {
    // The report does not stop the loading: the hero still receives whatever number the text
    // yields.
    if (optional.empty()) kit::report(complaint);
    hero.setStartWatingDay(text::toInt(optional));
}

// Changes the hero in memory and removes the items, but does not save the hero. The caller must
// then save it or delete its row.
void discardEquipment(HeroData& hero) {
    for (const EnumEquipmentType slot : kEquipmentSlots) {
        ItemGOManager::getInstance()->removeItemGO(hero.getEquipment(slot));
        hero.assignEquipment(slot, nullptr);
    }
}

}  // namespace

void PlayerManager::saveHero(HeroData* hero, const std::string& optional) {
    const enumMapMode mode = MapManager::getInstance()->getMapMode();
    // During the tutorial and in battle nothing is written, so changes made then stay in memory
    // until a later save.
    if (!hero || mode == enumMapMode::Tutorial || mode == enumMapMode::Battle) return;

    std::string startDay = optional;
    if (isWaitingDayStatus(hero->getAppointStatus()) && optional.empty()) {
        // A start day of 0 counts as not set. It is reported, and the row is then saved with an
        // empty day.
        if (hero->getStartWatingDay() != 0) {
            startDay = std::to_string(hero->getStartWatingDay());
        } else {
            kit::report("[error] hero current appointStatus need set optional info");
        }
    } else if (hero->getAppointStatus() == AppointStandby && hero->isDead()) {
        // For a dead hero on standby the hero's own day replaces the one passed in, so it has to
        // be set on the hero before saving.
        startDay = std::to_string(hero->getStartWatingDay());
    }

    // An id without a row gets a new one. Saving a hero after its row was deleted would therefore
    // bring it back.
    if (HeroDAO::selectHeroByGlobalId(hero->getGlobalId())) {
        HeroDAO::updateHeroAll(hero, false, startDay);
    } else {
        HeroDAO::insertHero(hero, false, startDay);
    }
}

void PlayerManager::loadHeros() {
    forgetHeroes();
    const RowList rows = HeroDAO::selectHeros();
    for (const Row& row : dataRows(rows)) {
        HeroData* hero = heroFromRow(row);
        std::string startDay = row.text("Optional");
        // When the return to the castle is forced, heroes still out on a run are set to standby
        // before they are placed. The living then load as free roster members, the fallen go to
        // the dead, and none joins the selected party.
        if (m_isForceBackCastle && hero->getAppointStatus() == AppointGoInstance) {
            // Those who fell on the abandoned run are buried today.
            if (hero->isDead()) startDay = std::to_string(getDay());
            hero->setAppointStatus(AppointStandby);
            // The day must be on the hero before the save, because saveHero takes a dead hero's
            // day from there.
            hero->setStartWatingDay(text::toInt(startDay));
            saveHero(hero);
        }
        placeLoadedHero(hero, startDay);
        hero->caculateFinalProperty(false);
    }

    if (m_selectedHeroList.size() > kPartySize) kit::report("m_selectedHeroList.size() <= 4");
    if (m_tavernHeroes.size() > kTavernCapacity) m_tavernHeroes.resize(kTavernCapacity);
    loadTeamPresets();
    // Rows arrive in storage order, so the party is put back in its standing order. Heroes with
    // equal slots keep the order they had.
    std::ranges::stable_sort(m_selectedHeroList, {}, &HeroData::getStandSlot);
    DropsManager::getInstance()->caculateLuckRate();
    notifications().post(msg::kHeroDataChanged);
}

void PlayerManager::forgetHeroes() {
    for (HeroList* list : {&m_roster, &m_deadHeroes, &m_tavernHeroes, &m_selectedHeroList, &m_preparedHeroes}) {
        // The lists hold references to their heroes, and clearing them could release the last one
        // while the current frame still uses it.
        for (const HeroData* hero : *list) rules::keepUntilFrameEnds(hero);
        list->clear();
    }
}

// Tavern heroes and the dead on standby go to their own lists, everyone else to the roster. A hero
// who died on a run that is still open stays in the roster and also in the party.
void PlayerManager::placeLoadedHero(HeroData* hero, const std::string& optional) {
    constexpr char kNoStartDay[] = "The option can not be empty in the hospital";
    const AppointStatus status = hero->getAppointStatus();

    if (status == AppointInBar) {
        m_tavernHeroes.emplace_back(hero);
    } else if (status == AppointStandby && hero->isDead()) {
        readStartDay(*hero, optional, kNoStartDay);
        m_deadHeroes.emplace_back(hero);
    } else {
        m_roster.emplace_back(hero);
        if (isWaitingDayStatus(status)) readStartDay(*hero, optional, kNoStartDay);
    }

    if (status != AppointGoInstance) return;
    m_selectedHeroList.emplace_back(hero);
    if (!hero->isDead()) return;
    // While the run is being explored or fought, a fallen hero loses its buffs and needs no start
    // day; in other states the day is expected.
    if (m_quitStatus == enumQuitStatus::Exploring || m_quitStatus == enumQuitStatus::InBattle) {
        hero->setBuffStr("");
    } else {
        readStartDay(*hero, optional, "Death in a dungeon cannot be empty");
    }
}

int PlayerManager::generateGlobalId() const {
    return HeroDAO::nextHeroID();
}

// The third pool takes precedence over the second. A rare career is often swapped for a common
// one: in the second pool a Wyrmcaller is drawn one time in eight and kept in 0.4 of those, which
// makes 5 percent. The second draw uses the common pool, so it cannot yield a rare career.
int PlayerManager::getRandomHeroCareer(bool usePool2, bool usePool3) {
    const int drawn = engine::random::pick(usePool3 ? heroPool3 : usePool2 ? heroPool2 : heroPool1);
    const bool redraw = (drawn == career::kWyrmcaller && rules::chance(kWyrmcallerRedrawChance)) ||
                        (drawn == career::kSeer && rules::chance(kSeerRedrawChance));
    return redraw ? engine::random::pick(heroPool1) : drawn;
}

// Zero for career or quality means that it is drawn here. An owned hero joins the roster, another
// one the tavern.
HeroData* PlayerManager::createHero(int career, bool owned, const std::string& skillText, int level, int quality) {
    if (career == 0) {
        career = getRandomHeroCareer(getDiscoveryLv() >= kWyrmcallersFromLevel, getDiscoveryLv() >= kSeersFromLevel);
    }
    if (quality == 0) quality = DropsManager::rollHeroQuality(career);

    // Names of living, waiting and dead heroes are gathered before the new one joins a list, so
    // that born knows which are in use.
    std::vector<std::string> taken;
    for (const HeroList* heroes : {&m_roster, &m_tavernHeroes, &m_deadHeroes}) {
        for (const HeroData* other : *heroes) taken.push_back(other->getName());
    }
    // The unit id is the career number plus the quality.
    HeroData* hero = HeroData::create(career + quality, level);
    hero->born(skillText, level, taken);
    hero->setGlobalId(generateGlobalId());
    hero->caculateFinalProperty(false);
    // The status must be set before the save, since loading uses it to tell tavern heroes from
    // owned ones.
    if (!owned) hero->setAppointStatus(AppointInBar);
    (owned ? m_roster : m_tavernHeroes).emplace_back(hero);
    saveHero(hero);
    return hero;
}

HeroData* PlayerManager::gainHero(int unitId, int level, int quality) {
    HeroData* hero = createHero(career::of(unitId), true, "", 1, quality);
    // The hero is created at level 1 and then given the experience for the wanted level, so it
    // grows through gainExp like any other hero.
    hero->gainExp(experienceTable(level));
    for (SkillData* skill : hero->getSkills()) {
        // Skills are brought to the highest level that the hero's new level allows. This comes
        // after the experience, and the second save below records both.
        const int allowed = SkillData::maxLevelByCurHeroLevel(skill->getSkillId(), hero->getLevel());
        if (skill->getSkillLevel() == allowed) continue;
        skill->initWith(skill->getSkillId(), allowed, nullptr);
        skill->setOwnerData(hero);
    }
    saveHero(hero);

    const std::string rank =
        ConfigManager::sharedInstance()->getMonsterCharactor(fmt::format("h_quality_{}", hero->getQuality()));
    kit::toast(formatText(kit::msgText("gain_hero"), hero->getName(), rank), kGiftToastHeight);
    return hero;
}

bool PlayerManager::buyHero(HeroData* hero) {
    // The room is checked before the payment, so a full roster costs nothing. If gainGold refuses,
    // it shows its own toast and the hero stays in the tavern.
    if (m_roster.size() >= kMaxRosterSize) {
        kit::toast(formatText(kit::msgText("employee_reach_max"), kMaxRosterSize));
        return false;
    }
    if (!gainGold(-hero->getPrice(false))) return false;

    // Joining the roster first keeps a reference to the hero while the tavern list lets go of its
    // own.
    m_roster.emplace_back(hero);
    eraseFirst(m_tavernHeroes, hero);
    hero->setAppointStatus(AppointStandby);
    saveHero(hero);
    return true;
}

void PlayerManager::fireHero(HeroData* hero) {
    // The hero is still read after both lists have dropped it, so it must outlive them.
    rules::keepUntilFrameEnds(hero);
    gainGold(hero->getSellPrice());
    // Has to run while the hero is still in the roster, because deleteHero looks there for the
    // hero whose equipment it removes.
    deleteHero(hero->getGlobalId());
    eraseFirst(m_roster, hero);
    eraseFirst(m_preparedHeroes, hero);
    // Comes last: were the hero still in the roster, it would be saved along with the other
    // hunters and get its deleted row back.
    callOffHunt(hero->getAppointStatus());
}

// A hunt goes out three strong, so the others come home when one of them is dismissed, as if it were stopped.
void PlayerManager::callOffHunt(AppointStatus zone) {
    // Without this test, dismissing a hero from the inn, for example, would also send home the
    // others with the same status.
    if (!isAnyOf(zone, AppointHunting1, AppointHunting2, AppointHunting3)) return;
    for (HeroData* hunter : m_roster) {
        if (hunter->getAppointStatus() != zone) continue;
        hunter->setAppointStatus(AppointStandby);
        saveHero(hunter);
    }
    notifications().post(msg::kHeroDataChanged);
}

// A dead hero still wears its equipment, whose rows go with it.
void PlayerManager::deleteHero(int globalId) {
    HeroData* hero = getHeroDataByGlobalID(globalId);
    if (!hero) {
        const auto dead = std::ranges::find(m_deadHeroes, globalId, &HeroData::getGlobalId);
        if (dead != m_deadHeroes.end()) hero = dead->get();
    }
    if (hero) discardEquipment(*hero);
    HeroDAO::deleteHero(globalId);
}

void PlayerManager::killHero() {
    // The roster is emptied before the loop, which works on the heroes taken out of it.
    for (HeroData* hero : std::exchange(m_roster, {})) {
        // Death, standby and start day are set before the save: together they make the hero load
        // among the dead with its day intact.
        hero->setIsDead(true);
        hero->setAppointStatus(AppointStandby);
        hero->setStartWatingDay(getDay());
        m_deadHeroes.emplace_back(hero);
        saveHero(hero);
    }
    notifications().post(msg::kHeroDataChanged);
}

void PlayerManager::gainAllHeroExp(int exp) {
    for (HeroData* hero : m_roster) {
        hero->gainExp(exp);
        saveHero(hero);
    }
    notifications().post(msg::kHeroDataChanged);
}

// Raises nothing itself; it saves the hero if one of its skills has the given id. The hero is
// looked up in the roster, and for one who is not there saveHero receives null and does nothing.
void PlayerManager::levelUpHeroSkill(HeroData* hero, SkillData* skill) {
    const auto isRaised = [skill](const SkillData* own) { return own->getSkillId() == skill->getSkillId(); };
    if (std::ranges::any_of(hero->getSkills(), isRaised)) saveHero(getHeroDataByGlobalID(hero->getGlobalId()));
}

void PlayerManager::wearSuite(HeroData* hero, SuitesIndex suite, int level) {
    if (!hero) return;
    discardEquipment(*hero);
    // Saved even when nothing new goes on: the row must not name the identities of deleted items.
    hero->caculateFinalProperty(false);
    saveHero(hero);

    // Suites are numbered from 1. A 0 wraps round to a huge index, so the check below rejects it
    // like any number past the table, and the hero is left without equipment.
    const auto index = static_cast<std::size_t>(suite) - 1;
    if (index >= kSuites.size()) return;
    for (const int unitId : kSuites[index]) putEquipmentInContainer(hero, EquipmentObject::create(unitId, level));
}

// What the slot held before is not removed from storage here, so it should be empty, as wearSuite
// ensures by discarding first.
void PlayerManager::putEquipmentInContainer(HeroData* hero, EquipmentObject* equipment) {
    if (!hero || !equipment) return;
    const EnumEquipmentType slot = equipment->getLocationType();
    hero->assignEquipment(slot, ItemGameObject::create(equipment));
    equipment->setPosID(static_cast<int>(slot));
    equipment->setContainerType(ContainerHero);
    // The identity has to exist before the item and hero rows are written, as the hero's row
    // refers to its equipment by it. A piece that already has one keeps it.
    if (equipment->getIdentity() < 1) equipment->setIdentity(BagDAO::nextIdentity());
    BagDAO::insertItem(equipment);
    hero->caculateFinalProperty(false);
    saveHero(hero);
}

// Searches the roster alone, so a dead hero or one in the tavern gives null.
HeroData* PlayerManager::getHeroDataByGlobalID(int globalId) const {
    const auto found = std::ranges::find(m_roster, globalId, &HeroData::getGlobalId);
    return found == m_roster.end() ? nullptr : found->get();
}

int PlayerManager::getHeroCount(int quality, int unitId) const {
    return static_cast<int>(std::ranges::count_if(m_roster, [=](const HeroData* hero) {
        // The quality must match exactly, higher ones do not count. A unit id of 0 accepts any
        // career.
        return hero->getQuality() == quality && (unitId == 0 || hero->getCareer() == career::of(unitId));
    }));
}

void PlayerManager::getBest4Hero(HeroList& best, int count) const {
    // A copy is sorted, so the roster keeps its order, which also decides between equal scores.
    HeroList ranked = m_roster;
    std::ranges::stable_sort(ranked, std::greater{}, &HeroData::getScore);

    best.clear();
    std::set<int> careers;
    for (HeroData* hero : ranked) {
        // Takes the best hero of each career. With Knights at 90 and 80, a Priest at 70 and a
        // count of 2, the result is the first Knight and the Priest. With too few careers the list
        // stays shorter than asked.
        if (std::ssize(best) < count && careers.insert(hero->getCareer()).second) best.emplace_back(hero);
    }
}

// Ties go by the order of hiring, so that the list looks the same each time it is opened.
void PlayerManager::sortHeroByLevel() {
    // The negated level puts the highest first while the ids still ascend. The roster itself is
    // reordered, not a copy.
    std::ranges::sort(m_roster, {},
                      [](const HeroData* hero) { return std::pair(-hero->getLevel(), hero->getGlobalId()); });
}

void PlayerManager::sortHeroByCareer() {
    std::ranges::sort(m_roster, {}, [](const HeroData* hero) {
        // Careers ascend, and within one the better quality comes first, then the higher level.
        // The id settles the remaining ties.
        return std::tuple(hero->getCareer(), -hero->getQuality(), -hero->getLevel(), hero->getGlobalId());
    });
}
