#include "castle/Services.h"
#include "dungeon/drops/DropsManager.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/Tags.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace play;

namespace {

// The forge's picture, as shares of its height from the bottom: the anvil and the hammer on it reach up to here.
constexpr float kAnvilTopShare = 0.5f;

// The level of the piece on the anvil hangs below its slot, and is read over the air, not across the hammer.
TEST(Forge, ThePiecesLevelStandsClearOfTheAnvil) {
    for (const char* language : {"en", "ru"}) {
        DriverOptions options;
        options.language = language;
        playGame(
            [language](Driver& driver) {
                enterCastle(driver);
                EquipmentObject* piece = DropsManager::getFixLevelEquipment(17, IQLegend, enumDropFrom::DFGamble, 0);
                services::inventory().tryAddItemGO(ItemGameObject::create(piece), ContainerBag);
                services::ui().showForgingSysUI(zorder::kBuilding, 0);
                driver.wait(1);
                driver.tap("=" + kit::levelText(17));
                driver.wait(0.5f);
                const Node* forge = Driver::find("forging_panel/dump_forge");
                const auto* level = Driver::find<Label>("equipslot/=" + kit::levelText(17));
                ASSERT_TRUE(forge && level) << language;
                const Rect picture = forge->getWorldBox();
                const Rect ink = level->getWorldTransform().apply(level->getInkBox());
                EXPECT_GE(ink.minY(), picture.minY() + kAnvilTopShare * picture.size.height) << language;
            },
            options);
    }
}

}  // namespace
