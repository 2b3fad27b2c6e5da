/*
 * Writes a row for each hero of the party and later carries the outcome over to the heroes
 * themselves. The rows read the traits and the returns from death gathered while the traits were
 * settled, so that step has to come first. A row foresees the level that the pay brings without
 * touching the hero; saveHeroState is where experience, health and the move to the dead are
 * applied and saved.
 */
#include <cmath>

#include "castle/Services.h"
#include "config/Records.h"
#include "config/ids/Traits.h"
#include "dungeon/drops/DropsManager.h"
#include "dungeon/entry/SettlementScene.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "tasks/TaskManager.h"

using namespace engine;
using namespace services;

namespace {

constexpr char kExperienceLine[] = "lc_exp_txt";
constexpr char kGainedLine[] = "lc_charactor_txt";
constexpr char kLostLine[] = "lc_lose_charactor_txt";

std::string experienceText(const HeroData& hero, int base) {
    return SettlementScene::experienceLine(
        base, settlement::shownMultiplier(profile().getExpBlessCount(), settlement::experienceTraitFactor(hero)));
}

// The first match wins, which matters for a hero back from death: they return with 1 health and
// would otherwise be called near dead.
std::pair<const char*, Color> fateOf(const HeroData& hero, bool isBackFromDeath) {
    if (hero.isDead()) return {"msg_hero_dead", colors::kRed};
    // A hero the party saw fall is not just hurt: the row says that death let go of them.
    if (isBackFromDeath) return {"msg_hero_back_from_death", colors::kYellow};
    // Health is a float, so anything less than 0.1 away from 1 counts: 1.05 is near death, 1.2 is
    // not.
    if (std::abs(hero.getCurrentHp(true) - 1) < 0.1f) return {"msg_hero_near_dead", colors::kYellow};
    return {"msg_hero_survive", colors::kGreen};
}

// The trait rides on its text as the user object, which is how onClickedHeroItem finds what to
// explain.
Text* writeTrait(Widget* row, const char* line, const char* verbKey, CharactorData* trait, Color color) {
    Text* text = writeText(row, line, kit::msgText(verbKey) + " " + trait->getNameStr(), color);
    text->setUserObject(trait);
    return text;
}

// The card shows each hero as the run leaves them, as it shows who lives: the level is the one that the pay brings.
void writeHeading(Widget* row, const HeroData& hero, int level, bool isBackFromDeath) {
    CastleUIManager::loadHeadIconTexture(row->require<ImageView>("head_icon"), hero.getUnitId(), hero.getQuality());
    writeText(row, "lc_name_text", hero.getName(), kit::kTitleColor);
    kit::keepValuesClear(
        {{row->require("LC_Text_lv"), writeText(row, "level_text", std::to_string(level), colors::kGreen)}});
    const auto [fateKey, fateColor] = fateOf(hero, isBackFromDeath);
    writeText(row, "lc_islive_txt", kit::msgText(fateKey), fateColor);
}

// The level-up mark stands after the experience line, wherever that line went, and names the level reached.
void placeLevelUp(Widget* row, bool shown, int newLevel) {
    // Read after writeOutcomeLines has moved the line, or the mark would stand at the line's old
    // place.
    const Node* experience = row->require(kExperienceLine);
    auto* levelUp = row->require<Text>("LC_upgrade_text");
    levelUp->setVisible(shown);
    if (shown) levelUp->setString(formatText(kit::msgText("levelUpTo"), newLevel));
    levelUp->setPositionY(experience->getPositionY());
    kit::placeRightOf(levelUp, experience, 20);
}

}  // namespace

// The fallen count in the average with the level they had. Levels 4, 5 and 5 make 14, and 14 / 3
// gives 4, since the division drops the remainder. An empty party rates as 0.
int SettlementScene::levelExperience(const baseLevelInfo& level, const HeroList& party, int owedToEach) {
    int levels = 0;
    for (const HeroData* hero : party) {
        // Cut to whole points: 15 owed to a hero with a factor of 1.5 comes to 22.
        const auto owed = static_cast<int>(owedToEach * settlement::experienceTraitFactor(*hero));
        levels += hero->isDead() ? hero->getLevel() : settlement::levelAfterGaining(*hero, owed);
    }
    const int average = party.empty() ? 0 : levels / static_cast<int>(party.size());
    return settlement::baseExperience(
        DropsManager::getOriginExp(level.difficult_lv),
        DropsManager::calculatePlusFactor(static_cast<float>(level.difficult_lv), static_cast<float>(average)),
        level.refresh == static_cast<int>(enumMapMode::Endless));
}

// A multiplier of exactly 1 is left out: a base of 120 ends in +120, and with 1.5 in +120  x1.5.
// The base itself is shown unmultiplied.
std::string SettlementScene::experienceLine(int base, double multiplier) {
    return formatShown(multiplier == 1 ? "%s +%d" : "%s +%d  x%.1f", kit::msgText("value"), base, multiplier);
}

int SettlementScene::baseExperience() const {
    return m_level ? levelExperience(*m_level, profile().getSelectedHeroList()) : 0;
}

void SettlementScene::loadHeroList() {
    auto* list = require<ListView>("hero_list");
    auto* model = require<Widget>("hero_list_item");
    list->setItemModel(model);
    for (const HeroData* hero : profile().getSelectedHeroList()) fillHeroRow(list->pushBackDefaultItem(), *hero);
    model->setVisible(false);
    list->setDirection(ScrollDirection::None);
    list->setIsSpecialLogic(true);
    list->onItem([this](ListEvent event) { onClickedHeroItem(event); });
    list->addEventMoveListener([this](ListEvent event) { onClickedHeroItem(event); });
}

void SettlementScene::fillHeroRow(Widget* row, const HeroData& hero) const {
    row->setTouchEnabled(true);
    // The dead earn nothing even from a won run, and nobody earns from any other outcome.
    const bool earns = !hero.isDead() && m_settleType == SETTLE_WIN;
    const int granted = settlement::grantedExperience(baseExperience(), profile().getExpBlessCount(),
                                                      settlement::experienceTraitFactor(hero));
    const int reached = earns ? settlement::levelAfterGaining(hero, granted) : hero.getLevel();
    writeHeading(row, hero, reached, m_backFromDeath.contains(hero.getGlobalId()));
    writeOutcomeLines(row, hero, earns);
    placeLevelUp(row, earns && hero.isCanUpgrade(baseExperience()), reached);
}

void SettlementScene::writeOutcomeLines(Widget* row, const HeroData& hero, bool earns) const {
    // The layout's three lines are places, filled from the top by those that have something to say.
    std::vector<Vec2> places;
    // The places are noted before show moves a line. A living hero of a won run with a new trait
    // and no lost one gets the trait on the first place and the experience on the second.
    for (const char* name : {kExperienceLine, kGainedLine, kLostLine}) {
        places.push_back(row->require(name)->getPosition());
        row->require(name)->setVisible(false);
    }
    // Uses up one place per call, so three calls are the limit. That holds: one gained trait, one
    // lost trait, then either the death message or the experience, as earns is false for the dead.
    const auto show = [&places](Text* line) {
        line->setPosition(places.front());
        line->setVisible(true);
        places.erase(places.begin());
    };

    if (const auto gained = m_gainCharactorMap.find(hero.getGlobalId()); gained != m_gainCharactorMap.end()) {
        show(writeTrait(row, kGainedLine, "getChartor", gained->second,
                        gained->second->isGoodChara() ? kit::kGreen : colors::kRed));
    }
    if (const auto lost = m_loseCharactorMap.find(hero.getGlobalId()); lost != m_loseCharactorMap.end()) {
        show(writeTrait(row, kLostLine, "loseChartor", lost->second, colors::kRed));
    }
    if (hero.isDead()) show(writeText(row, kExperienceLine, kit::msgText("msg_2")));
    if (earns) show(writeText(row, kExperienceLine, experienceText(hero, baseExperience()), kit::kGreen));
}

void SettlementScene::onClickedHeroItem(ListEvent event) {
    // Both listeners of the list end up here, so any event but a press takes the bubble away.
    if (event != ListEvent::ItemPressed) return CastleUIManager::hideMsgBubbleOn(this);
    auto* list = require<ListView>("hero_list");
    const Widget* row = list->getItem(list->getCurSelectedIndex());
    if (!row) return;
    for (const char* name : {kGainedLine, kLostLine}) {
        Node* line = row->require(name);
        const auto* trait = line->getUserObject<CharactorData>();
        // A line without a trait has no user object and is passed over. The spot where the touch
        // began decides, so a press elsewhere on the row explains nothing.
        if (!trait || !line->containsWorldPoint(row->getTouchBeganPosition())) continue;
        CastleUIManager::showMsgBubbleOn(this, trait->getNameStr(), trait->getDesc(), winSize().center(),
                                         EnumOritation::Above, line, {300, 0});
        return;
    }
}

void SettlementScene::saveHeroState() {
    for (HeroData* hero : profile().getSelectedHeroList()) {
        hero->setAppointStatus(AppointStandby);
        if (hero->isDead()) {
            // A hero already among the dead is not listed a second time.
            if (!contains(profile().getDeadHeroes(), hero)) profile().getDeadHeroes().emplace_back(hero);
            eraseFirst(profile().getRoster(), hero);
            hero->setStartWatingDay(profile().getDay());
            profile().saveHero(hero, std::to_string(profile().getDay()));
            continue;
        }
        // A win pays and a give-up costs health. After any other outcome, or a give-up whose run
        // file was lost, survivors are saved with the experience and health they have.
        if (m_settleType == SETTLE_WIN) {
            hero->gainExp(settlement::grantedExperience(baseExperience(), profile().getExpBlessCount(),
                                                        settlement::experienceTraitFactor(*hero)));
        } else if (m_settleType == SETTLE_GIVE_UP && !m_isRunUnreadable) {
            const float maxHp = hero->getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Current);
            hero->setCurrentHp(settlement::hpAfterGivingUp(hero->getCurrentHp(true), maxHp));
        }
        profile().saveHero(hero);
    }

    // The level is marked before the tasks are checked, so that the check can count it. A level
    // completed earlier triggers neither.
    if (m_settleType == SETTLE_WIN && !profile().isCompleteLevel(profile().getPlayinglevel())) {
        profile().setCompleteLevel(profile().getPlayinglevel());
        TaskManager::getInstance()->checkNewTask(profile().getDiscoveryLv());
    }
}
