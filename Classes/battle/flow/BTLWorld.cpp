/*
 * Builds fresh lists of a battle's fighters from its two sides.
 */
#include "battle/flow/BTLWorld.h"

using namespace engine;

std::vector<RoundActor*> BTLWorld::livingOf(EnumCampMask camp) const {
    std::vector<RoundActor*> living;
    // Any mask other than HeroMask reads the enemies' list.
    for (RoundActor* actor : camp == EnumCampMask::HeroMask ? heroList : enemyList) {
        if (!actor->getIsDead()) living.push_back(actor);
    }
    return living;
}

RefVector<RoundActor> BTLWorld::everyone() const {
    RefVector<RoundActor> all = heroList;
    all.insert(all.end(), enemyList.begin(), enemyList.end());
    return all;
}
