/*
 * Taps an item's icon at its world position, after turning to the item's page when that position
 * lies outside the page view.
 */
#include "tests/play/campaign/BagPages.h"

#include "castle/Services.h"
#include "model/ItemGOModel.h"
#include "model/ItemGameObject.h"

using namespace engine;
using namespace services;

namespace play {

void tapBagItem(Driver& driver, const ItemGameObject* icon) {
    const ItemGOModel& bag = *inventory().getItemGOModel(ContainerBag);
    if (!Driver::find("Bag/pageView")->containsWorldPoint(icon->getNode()->getWorldPosition())) {
        // Positions count from 1: with 20 places a page, 20 is on page 1 and 21 on page 2.
        const int page = (icon->getItem()->getPosID() - 1) / (bag.getNumOfRows() * bag.getNumOfCols()) + 1;
        driver.tap(formatText("Bag/btn_page_%d", page));
        driver.wait(0.6f);
    }
    driver.tap(icon->getNode()->getWorldPosition());
}

}  // namespace play
