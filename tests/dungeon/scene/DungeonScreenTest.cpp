/*
 * Checks how ScrollFloorLayer covers a scrolling floor with two tiles. loadBg lays the pair out
 * from the layer's current x, and updateBgPos later moves a tile that has left the view to the
 * other side, so x has to be set before either call.
 */
#include "dungeon/scene/ScrollFloorLayer.h"
#include "tests/support/GameFixture.h"

namespace {

using namespace engine;

class DungeonScreenParts : public GameFixture {
protected:
    DungeonScreenParts() {
        loadGroup("battle");
        frames().addAtlas("pack/map_shiyan/map_shiyan0.plist");
    }

    static std::vector<Sprite*> tilesOf(const ScrollFloorLayer& layer) {
        std::vector<Sprite*> tiles;
        for (Node* child : layer.getChildren()) {
            // Tiles are known by their z order of -1, and the cast relies on sprites being the
            // only children at that depth.
            if (child->getLocalZOrder() == -1) tiles.push_back(static_cast<Sprite*>(child));
        }
        return tiles;
    }
    static std::vector<float> xsOf(const ScrollFloorLayer& layer) {
        std::vector<float> xs;
        for (const Sprite* tile : tilesOf(layer)) xs.push_back(tile->getPositionX());
        return xs;
    }
};

TEST_F(DungeonScreenParts, TheFloorsTwoTilesStartAtTheScrolledTileAndGoRoundOneAtATime) {
    ScrollFloorLayer* layer = ScrollFloorLayer::create(0, 0, enumDungeonType::Laboratory, nullptr);
    screen()->addChild(layer);
    // A tile is 1365 wide. At -2000 one whole tile has gone by, so the pair starts at 1365; a
    // positive x counts as no scrolling.
    for (const auto& [x, tiles] : {std::pair{-2000.0f, std::vector<float>{1365, 2730}},
                                   {500.0f, std::vector<float>{0, 1365}},
                                   {0.0f, std::vector<float>{0, 1365}}}) {
        layer->setPositionX(x);
        layer->loadBg(3);
        EXPECT_EQ(xsOf(*layer), tiles) << x;
    }
    for (const Sprite* tile : tilesOf(*layer)) {
        EXPECT_EQ(tile->getPositionY(), 230);
        EXPECT_EQ(tile->getChildrenCount(), 1) << "a floor below the top has its wall strip";
        EXPECT_EQ(tile->isVisible(), tile->getPositionX() == 0) << "without end walls only room 0 shows";
    }

    layer->setPositionX(-1365);
    layer->updateBgPos();
    EXPECT_EQ(xsOf(*layer), (std::vector<float>{0, 1365})) << "a tile exactly one width out stays";
    // One unit further the first tile jumps two widths, from 0 to 2730. Child order stays, so the
    // list is not sorted.
    layer->setPositionX(-1366);
    layer->updateBgPos();
    EXPECT_EQ(xsOf(*layer), (std::vector<float>{2730, 1365}));
    EXPECT_FALSE(tilesOf(*layer).front()->isVisible());
    // Scrolling back moves both tiles two widths left: 2730 to 0 and 1365 to -1365.
    layer->setPositionX(1);
    layer->updateBgPos();
    EXPECT_EQ(xsOf(*layer), (std::vector<float>{0, -1365}));

    layer->loadBg(1);
    for (const Sprite* tile : tilesOf(*layer)) EXPECT_EQ(tile->getChildrenCount(), 0) << "the top floor has none";
}

}  // namespace
