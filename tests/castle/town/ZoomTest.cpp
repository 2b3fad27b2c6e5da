/*
 * Drives the town's camera and the drag and zoom layer directly and measures where their content
 * ends up in the window.
 */
#include "castle/town/SimpleCamera.h"
#include "castle/town/SimpleDragZoomLayer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Zoom : public EngineFixture {
protected:
    static Node* addContent(Size size) {
        Node* content = Node::create();
        content->setContentSize(size);
        scene()->addChild(content);
        return content;
    }
};

TEST_F(Zoom, TheCameraKeepsTheEdgeOutOfSightAndFindsItsWayBack) {
    Node* town = addContent(winSize());
    SimpleCamera camera;
    camera.setFocusNode(town);
    // The focus lies near a corner, where centring on it at double size would show what is beyond
    // the town's edge.
    const auto zoomOnCorner = [&] { camera.zoomIn({10, 10}, 0.5f, 2, director().getVisibleRect(), 0); };
    zoomOnCorner();
    // Asked for while the zoom in still runs, the way back is ignored.
    camera.zoomOutOrigin(0.3f);
    wait(1);
    EXPECT_EQ(camera.getCameraState(), ESCameraState::ZoomedIn);
    EXPECT_NEAR(town->getWorldBox().origin.length(), 0, 0.01);
    EXPECT_FLOAT_EQ(town->getScale(), 2);

    camera.zoomOutOrigin(0.3f);
    wait(0.1f);
    zoomOnCorner();
    wait(1);
    EXPECT_GT(town->getScale(), 1) << "an interrupted way back stays where it stopped";
    camera.zoomOutOrigin(0.3f);
    wait(1);
    EXPECT_FALSE(camera.isZooming());
    EXPECT_EQ(town->getWorldBox(), director().getVisibleRect());
}

TEST_F(Zoom, DraggingAndPinchingNeverShowAMargin) {
    Node* content = addContent(winSize() * 2);
    auto* layer = make<SimpleDragZoomLayer>();
    layer->setZoomContent(content);
    // Content twice the window's width can move left by one width at most, so -9000 stops there.
    layer->handleScrol({.location = {-9000, 500}});
    EXPECT_EQ(content->getPosition(), Vec2(-winSize().width, 0));

    layer->setIsContentScalable(true);
    // Fingers closing from 100 to 10 ask for a tenth: twice the window becomes a fifth of it,
    // which is refused. Closing to 50 halves it to an exact fit.
    layer->handlePitchZoom({{0, 0}, {100, 0}}, {{0, 0}, {10, 0}});
    EXPECT_FLOAT_EQ(content->getScale(), 1) << "too small to fill the window";
    layer->handlePitchZoom({{0, 0}, {100, 0}}, {{0, 0}, {50, 0}});
    EXPECT_EQ(content->getWorldBox(), director().getVisibleRect());
}

}  // namespace
