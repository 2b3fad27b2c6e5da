/*
 * Turns the answer to an event question into map events, and credits the party with experience.
 * The answer selects a result text, which is cut into parts, and each part is handed to the
 * presentation together with the loot list. When no part has an effect, a toast says so.
 */
#include "dungeon/map/EventResult.h"

#include "config/TextUtil.h"
#include "dungeon/Services.h"
#include "dungeon/entry/SettlementRules.h"
#include "model/HeroData.h"

using namespace engine;

namespace dungeon {
namespace {

std::string resultOf(int questionId, int answer) {
    const baseDialogInfo* question = GameData::getDialogInfoFromMap(questionId);
    if (!question) return {};
    switch (answer) {
        case 0: return question->result_1;
        case 1: return question->result_2;
        case 2: return question->result_3;
        default: kit::report("unknown choice"); return {};
    }
}

}  // namespace

void applyAnswer(int questionId, int answer, ScrollMapNode* node, Vec2 position, RefVector<ItemObject>& loot) {
    const std::string result = resultOf(questionId, answer);
    if (text::isNone(result)) return;

    bool didSomething = false;
    for (const std::string& part : text::split(result, ":")) {
        const int eventId = text::toInt(text::between(part, "(", ")"));
        const std::string count = text::between(part, "[", "]");
        // The |= does not short-circuit, so later events still run after one has succeeded.
        // "(12)[3]" triggers event 12 with count 3; without a bracketed count it is 1.
        didSomething |=
            presentation().triggerEvent(eventId, node, loot, count.empty() ? 1 : text::toInt(count), position);
    }
    if (!didSomething) kit::toastMsg("deviceDoNothing");
}

// Stored at once: a run resumed after the game was closed would otherwise hand the party its heroes as they were
// before the gain.
void grantPartyExp(int amount, int times) {
    for (HeroData* hero : HeroList(profile().getSelectedHeroList())) {
        if (hero->isDead()) continue;
        // The cast truncates before the multiplication: 15 at a factor of 1.5 gives 22, and two
        // times that is 44, not 45.
        hero->gainExp(times * static_cast<int>(amount * settlement::experienceTraitFactor(*hero)));
        profile().saveHero(hero);
    }
}

}  // namespace dungeon
