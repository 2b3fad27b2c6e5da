/*
 * Checks how the layout adapts to the device: scale factors for differently shaped frames, and
 * controls that move inwards when the reported safe area tells of a notch. The fixture tests feed
 * the Java side's answers in by hand and compare exact positions of loose buttons. The last test
 * plays a wide phone instead, and measures the castle's real controls and open dialogs against
 * both edges.
 */
#include "tests/model/ModelFixture.h"
#include "tests/play/Journeys.h"
#include "tests/support/PlayFixture.h"
#include "ui/BaseDialog.h"

using namespace engine;

namespace {

constexpr char kSafeArea[] = "DeviceSystem.GetSafeArea";
constexpr char kNotch[] = "44:1363";

class ScreenFit : public ModelFixture {
protected:
    static Button* buttonAt(float x) {
        Button* button = Button::create();
        button->setContentSize({60, 60});
        button->setPositionX(x);
        return button;
    }
};

TEST_F(ScreenFit, TheFactorsFollowTheDevicesShapeAndNavigationBar) {
    // The shape is measured against 1363 x 768: 1024 x 768 gives 1.333 / 1.775 = 0.751. In the
    // last row the navigation bar counts as width, 2448 x 1000, which gives 0.725; 2400 alone
    // would give 0.739 and miss the tolerance.
    const std::tuple<Size, float, float> cases[] = {{{1024, 768}, 0.751f, 0.751f},
                                                    {{1600, 1000}, 0.902f, 0.902f},
                                                    {{1750, 1000}, 1, 1},
                                                    {{2400, 1000}, 1, 0.7247f}};
    m_java.setAnswer(std::string(java::kUtilityClass) + ".getNavigationBarIHeight", 48);
    for (const auto& [frame, scale, special] : cases) {
        CastleUIManager::m_deviceResolution = frame;
        const RefPtr<CastleUIManager> service = construct<CastleUIManager>();
        EXPECT_NEAR(service->getScaleFactor(), scale, 0.001) << frame.width;
        EXPECT_NEAR(service->getSpecialFactor(), special, 0.001) << frame.width;
    }
}

TEST_F(ScreenFit, OnlyANotchMovesEdgeControlsAndOnlyThoseNearTheEdge) {
    struct Case {
        const char* safeArea;
        bool left;
        float x;
        float byService;  // which goes by the position, and adds its offset of 5
        float byDialog;   // which goes by the edge
    };
    // A moved button, 60 wide, ends with its edge 80 from the screen's: 80 + 30 = 110 on the left,
    // 1363 - 80 - 30 = 1253 on the right, and 5 more by the service. At x = 90 the centre is past
    // 80 but the left edge, 60, is not, so only the dialog's version moves it.
    const Case cases[] = {{kNotch, true, 50, 115, 110},      {kNotch, true, 90, 90, 110},
                          {kNotch, true, 200, 200, 200},     {kNotch, false, 1330, 1258, 1253},
                          {kNotch, false, 1200, 1200, 1200}, {"29:1363", true, 50, 50, 110}};
    for (const Case& c : cases) {
        m_java.setAnswer(kSafeArea, std::string(c.safeArea));
        Button* one = buttonAt(c.x);
        Button* other = buttonAt(c.x);
        ui().doAdjustLocation(one, c.left, {5, 0});
        BaseDialog::doAdjustLocation(other, c.left);
        EXPECT_EQ(one->getPositionX(), c.byService) << &c - cases;
        EXPECT_EQ(other->getPositionX(), c.byDialog) << &c - cases;
    }
}

TEST_F(ScreenFit, AFullWidthLayoutsTitleFollowsItsCloseButtonOutOfTheNotch) {
    // Only a layout of the full width moves: the button goes to 110 and the title 80 further, from
    // 100 to 180. One pixel less, or no safe area, and both stay.
    const std::tuple<const char*, float, float, float> cases[] = {
        {kNotch, 1363, 110, 180}, {kNotch, 1362, 40, 100}, {"", 1363, 40, 100}};
    for (const auto& [safeArea, width, closeX, titleX] : cases) {
        m_java.setAnswer(kSafeArea, std::string(safeArea));
        Node* layout = Node::create();
        layout->setContentSize({width, 768});
        layout->addChild(buttonAt(40), 0, "btnClose");
        layout->addChild(buttonAt(100), 0, "LC_sp_title");
        ui().correctSafeArena(layout);
        EXPECT_EQ(layout->getChildByName("btnClose")->getPositionX(), closeX) << safeArea << ' ' << width;
        EXPECT_EQ(layout->getChildByName("LC_sp_title")->getPositionX(), titleX) << safeArea << ' ' << width;
    }
}

TEST(NotchedPhone, TheCastlesControlsAndSlidingDialogsKeepClearOfBothEdges) {
    play::DriverOptions phone;
    phone.frameSize = {1664, 768};
    playGame(
        [](play::Driver& driver) {
            // Set before the castle is entered, so that its controls are placed with the notch
            // already known.
            driver.game().javaSide().setAnswer(kSafeArea, std::string(kNotch));
            play::enterCastle(driver);
            driver.tap("btn_beibao");
            driver.wait(0.5f);

            const Node* scene = CastleUIManager::sharedInstance()->getMainScene();
            // The gem icon sits inside the bottom bar, where the loop over the scene's direct
            // children would not find it.
            std::vector<const Node*> controls = {scene->getChildByTag(tag::kBottomBar)->getChildByTag(tag::kGemIcon)};
            for (const Node* child : scene->getChildren()) {
                if (dynamic_cast<const Button*>(child)) controls.push_back(child);
            }
            for (const char* dialog : {"Bag", "HeroDetailDialog"})
                controls.push_back(driver.find<BaseDialog>(dialog)->getRoot());

            for (const Node* control : controls) {
                EXPECT_GE(control->getWorldBox().minX(), kNotchMargin - 1) << control->getName();
                EXPECT_LE(control->getWorldBox().maxX(), winSize().width - kNotchMargin + 1) << control->getName();
            }
        },
        phone);
}

}  // namespace
