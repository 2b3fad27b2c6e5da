/*
 * Loads the heroes' lines once, when the shared instance is first asked for, and looks them up by
 * career and situation. showHeroTalk derives the career from the actor's unit id and opens a
 * dialog only if there is something to say.
 */
#include "battle/flow/HeroTalkManager.h"

#include <algorithm>

#include "battle/actor/RoundActor.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "config/ids/Careers.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"

HeroTalkManager* HeroTalkManager::sharedInstance() {
    static HeroTalkManager instance;
    return &instance;
}

HeroTalkManager::HeroTalkManager() {
    for (int id = 1; id <= GameData::getHeroTalkInfoMapSize(); ++id) {
        const baseHeroTalkInfo* row = GameData::getHeroTalkInfoFromMap(id);
        if (!row) continue;
        // The order of these fields must match the values of HeroSituation, because getHeroTalk
        // uses the situation as an index into them.
        m_talks.push_back(
            {row->career,
             {row->inbar_or_join, row->activity_1, row->activity_2, row->activity_3, row->in_hospital,
              row->in_graveyard, row->fight_or_begin, row->advantage_or_win, row->poor_or_fail, row->dead}});
    }
}

// The table holds text keys, so a line is read in the language in force when it is said.
std::string HeroTalkManager::getHeroTalk(int career, HeroSituation situation) const {
    const auto found = std::ranges::find(m_talks, career, &HeroTalkData::career);
    if (found == m_talks.end()) return {};
    const std::string& line = found->lines[static_cast<std::size_t>(situation)];
    // A line marked as none is returned without translation, so showHeroTalk can still recognise
    // it and stay silent.
    return text::isNone(line) ? line : localText(line);
}

void HeroTalkManager::showHeroTalk(RoundActor* hero, HeroSituation situation) const {
    const std::string line = getHeroTalk(career::of(hero->getUnitID()), situation);
    if (!text::isNone(line)) CastleUIManager::sharedInstance()->showHeroTalkDailog(hero, line);
}
