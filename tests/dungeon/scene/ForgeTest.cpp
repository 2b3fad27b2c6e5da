#include "castle/Services.h"
#include "dungeon/drops/DropsManager.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "tests/castle/TownPlay.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/MsgInfoBox.h"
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

// Two messages told at the forge, the first pushed up by the second, keep off its close button.
TEST(Forge, ToastsLeaveTheCloseButtonInSight) {
    for (const Size size : {Size{1024, 768}, Size{1792, 768}}) {
        DriverOptions options;
        options.frameSize = size;
        playGame(
            [](Driver& driver) {
                enterCastle(driver);
                services::ui().showForgingSysUI(zorder::kBuilding, 0);
                driver.wait(1);
                kit::toastMsg("maximum_level");
                kit::toastMsg("tempinvalid");
                const Rect close = Driver::find("forging_panel/btnClose")->getWorldBox();
                bool secondSeen = false;
                for (int step = 0; step < 50; ++step) {
                    driver.wait(0.1f);
                    for (const MsgInfoBox* toast : services::ui().getPendingToasts()) {
                        if (!toast->getParent() || toast->getActionCount() > 0) continue;
                        EXPECT_FALSE(toast->getWorldBox().intersects(close)) << step;
                        secondSeen = secondSeen || toast->isSameMsg("", kit::msgText("tempinvalid"));
                    }
                }
                EXPECT_TRUE(secondSeen) << "the second waits its turn, but comes";
            },
            options);
    }
}

}  // namespace
