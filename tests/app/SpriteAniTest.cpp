/*
 * Plays frame effects on a unit that stands on a stage, then steps time and checks the frames
 * shown, the place, the size and the moment each effect goes. The fixture moves the package root
 * to a temporary folder, so an effect finds just the numbered pictures that its test has supplied.
 * Effects are looked up among the children of the unit or of the stage, depending on where the
 * player puts them. The coins are also played once from the real package, with the plain game
 * fixture.
 */
#include <gmock/gmock.h>

#include "app/SpriteAni.h"
#include "app/SpriteAniPlayer.h"
#include "tests/support/GameFixture.h"

using namespace engine;
using namespace testing;

namespace {

// Of the frame effects the package holds only the coins, so each test draws up the frames that it needs.
class FrameEffects : public GameFixture {
protected:
    // The picture is read while the root is still the package's. The initialiser runs before the
    // constructor's body, which then moves the root to the test's own folder.
    FrameEffects() : m_picture(*files::read("loading_3.png")) {
        files::setPackageRoot(m_dataDir.path());
        screen()->addChild(m_stage);
        m_unit->setPosition(30, 40);
        m_stage->addChild(m_unit, 5);
    }

    // Each frame gets the same picture, as the tests tell frames apart by their place in the
    // animation and not by their looks.
    void supply(const std::string& file) {
        std::filesystem::create_directories(std::filesystem::path(m_dataDir / file).parent_path());
        m_dataDir.write(file, m_picture);
    }

    // Pictures are numbered from 1 without leading zeros, after the path that the player itself
    // gives for the effect.
    void supplyEffect(const std::string& effect, int count) {
        for (int n = 1; n <= count; ++n) supply(SpriteAniPlayer::getAniPath(effect) + std::to_string(n) + ".png");
    }

    static std::vector<SpriteAni*> effectsOn(const Node* parent) {
        std::vector<SpriteAni*> found;
        for (Node* child : parent->getChildren()) {
            if (auto* effect = dynamic_cast<SpriteAni*>(child)) found.push_back(effect);
        }
        return found;
    }

    // Which of its frames the sprite shows, one after another, until it is gone.
    static std::vector<int> watch(const RefPtr<SpriteAni>& sprite) {
        std::vector<int> shown;
        for (step(); sprite->getParent(); step()) {
            const int index = indexOf(sprite->getAnimation().frames, sprite->getSpriteFrame());
            if (shown.empty() || shown.back() != index) shown.push_back(index);
        }
        return shown;
    }

    SpriteAniPlayer& m_player = *SpriteAniPlayer::getInstance();
    std::string m_picture;
    Node* m_stage = Node::create();
    Node* m_unit = Node::create();
};

TEST_F(FrameEffects, PlayThePicturesThatThereAreInEitherDirectionAndOnlyOnce) {
    for (const char* file : {"fx/08.png", "fx/09.png", "fx/11.png"}) supply(file);
    EXPECT_FALSE(SpriteAni::create("fx/10.png"));
    for (const bool reverse : {false, true}) {
        SpriteAni* sprite = SpriteAni::create("fx/08.png");
        m_stage->addChild(sprite);
        // Four pictures are asked for, from number 8 in two digits: 08, 09, 10 and 11. Number 10
        // was never supplied, so the animation has three frames, 0 to 2.
        sprite->initAni("fx/", 4, 0.1f, 1, false, 8, 2);
        sprite->playAni(false, reverse);
        // A second call while the first plays must change nothing, so it asks for the other
        // direction, which would show in the order of the frames.
        sprite->playAni(false, !reverse);
        EXPECT_EQ(watch(sprite), reverse ? std::vector({2, 1, 0}) : std::vector({0, 1, 2}));
    }
}

TEST_F(FrameEffects, ATimedOneLoopsUntilItsTimeIsUp) {
    supplyEffect("fx", 2);
    // Two frames of 0.1 seconds for 0.45 seconds: the changes fall at 0.1, 0.2, 0.3 and 0.4, and
    // the effect ends halfway through its fifth frame.
    m_player.playAniByTimeOnUnit("fx", m_unit, {}, 2, 0.1f, 0.45f, 0);
    SpriteAni* sprite = effectsOn(m_unit).at(0);
    EXPECT_EQ(sprite->getScaleX(), 1);
    EXPECT_THAT(watch(sprite), ElementsAre(0, 1, 0, 1, 0));
}

TEST_F(FrameEffects, StandWhereTheyAreToldAndAsLargeAsTheyAreTold) {
    supplyEffect("fireball_", 1);
    // Without a place of its own the fireball starts where the unit stands. It goes on the stage
    // beside the unit, at order 6, one above the unit's 5.
    m_player.playFireball(m_unit, {});
    m_player.playFireball(m_unit, {7, 8});
    EXPECT_EQ(effectsOn(m_stage).at(0)->getPosition(), m_unit->getPosition());
    EXPECT_EQ(effectsOn(m_stage).at(1)->getPosition(), Vec2(7, 8));
    EXPECT_EQ(effectsOn(m_stage).at(0)->getLocalZOrder(), 6);

    supplyEffect("hero_barracks_buff_", 1);
    // The aura goes on the unit itself, so its place is counted from the unit, and it is raised by
    // 50: 2 becomes 52.
    m_player.playBarrack(m_unit, {1, 2}, 1, 2.7f);
    const SpriteAni* aura = effectsOn(m_unit).at(0);
    EXPECT_EQ(aura->getPosition(), Vec2(1, 52));
    EXPECT_EQ(aura->getLocalZOrder(), 2);
    EXPECT_NEAR(aura->getBoundingBox().size.width, 360, 0.01f);

    supplyEffect("knifeGlare_", 1);
    // No time passes in this test, so the aura is still the unit's first effect and the two glares
    // follow it.
    m_player.playGroupGlare(m_unit, {}, 45);
    // kKeepRotation is no angle to turn to: the sprite stays at 0.
    m_player.playMonsterGlare(m_unit, {}, SpriteAniPlayer::kKeepRotation);
    EXPECT_EQ(effectsOn(m_unit).at(1)->getRotation(), 45);
    EXPECT_EQ(effectsOn(m_unit).at(1)->getScaleX(), 2);
    EXPECT_EQ(effectsOn(m_unit).at(2)->getRotation(), 0);
}

TEST_F(FrameEffects, EachNeedsItsOwnPicturesAndEndsOnTime) {
    struct Case {
        const char* effect;
        std::size_t frames;
        // How long the effect lasts, in seconds. Some plays are handed this time; for others it
        // follows from the frames, as 12 frames of 0.12 seconds make 1.44.
        float seconds;
        std::function<void(SpriteAniPlayer&, Node*)> play;
    };
    const Case cases[] = {
        {"explosion_air_", 10, 0.5f, [](auto& p, Node* n) { p.playExplosiongAir(n, {}); }},
        {"Halloween_hero_vhelsing_sniper_", 13, 0.65f, [](auto& p, Node* n) { p.playSkillTargetOnUnit(n, {}); }},
        {"fx_bullet_smoke_", 6, 0.3f, [](auto& p, Node* n) { p.playHitSmoke(n, {}); }},
        {"EarthquakeTower_HitSmoke_water_", 6, 5, [](auto& p, Node* n) { p.playBlizzard(n, {}); }},
        {"area_heal_", 14, 2, [](auto& p, Node* n) { p.playAreaTreatment(n, {}, 2, 50); }},
        {"Stage12_Dragon_fireBurn_", 5, 3, [](auto& p, Node* n) { p.playFire(n, {}, 3); }},
        {"fireball_", 12, 1.44f, [](auto& p, Node* n) { p.playFireball(n, {}); }},
        {"freeze_creepFlying_", 19, 2.28f, [](auto& p, Node* n) { p.playIceball(n, {}); }},
        {"knifeGlare_", 7, 0.84f, [](auto& p, Node* n) { p.playKnifeGlare(n, {}, 0); }},
        {"buffing_magic_small_", 22, 1, [](auto& p, Node* n) { p.playHolyShield(n, {}, 1, 50); }},
        {"hero_barracks_buff_", 26, 1, [](auto& p, Node* n) { p.playBarrack(n, {}, 1, 0); }},
        {"hero_priest_healFx_", 25, 1, [](auto& p, Node* n) { p.playAutoHeal(n, {}); }},
        {"poison_", 8, 0.8f, [](auto& p, Node* n) { p.playPoison(n, {}, 0, colors::kGreen); }},
        {"voodoo_skull_exlposion_", 7, 0.84f, [](auto& p, Node* n) { p.playDeadEffect(n, {}); }},
        {"rally_feedback_", 20, 2, [](auto& p, Node* n) { p.playMoveFlag(n, {}); }},
        {"NecromancerDeathKnight_Aura_", 30, 360, [](auto& p, Node* n) { p.playCrossFireDes(n, {}); }},
    };
    // Most effects go on the unit, but some on the stage, so the stage is looked at when the unit
    // has none.
    const auto playing = [this] { return effectsOn(effectsOn(m_unit).empty() ? m_stage : m_unit); };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.effect);
        each.play(m_player, m_unit);
        // The pictures supplied for earlier cases are still there, so this also shows that an
        // effect does not borrow those of another.
        EXPECT_THAT(playing(), IsEmpty());

        // One more than the longest effect uses, so the number of frames comes from the effect and
        // not from the pictures running out.
        supplyEffect(each.effect, 31);
        each.play(m_player, m_unit);
        // Looks just before the end and just after it. For 0.5 seconds that is at 0.445, when the
        // effect must still play, and 0.11 later, at 0.555, when it must be gone.
        wait(each.seconds * 0.99f - 0.05f);
        ASSERT_THAT(playing(), SizeIs(1));
        EXPECT_THAT(playing().front()->getAnimation().frames, SizeIs(each.frames));
        wait(each.seconds * 0.02f + 0.1f);
        // An effect left over here would be taken for the next case's, so the test stops.
        ASSERT_THAT(playing(), IsEmpty());
    }
}

TEST_F(FrameEffects, CoinsLeaveOneAfterAnotherAndLandBesideThePurse) {
    supplyEffect("gold", 6);
    // The counts fit one coin for each hundred, held between 3 and 15: 1000 gives 10, 99 and even
    // a negative amount give 3, and 100000 gives 15.
    for (const auto& [amount, count] : {std::pair(-5, 3), {99, 3}, {1000, 10}, {100000, 15}}) {
        m_player.playFlowergoldEffect(m_unit, {}, {500, 300}, amount);
        const std::vector<SpriteAni*> coins = effectsOn(m_unit);
        ASSERT_THAT(coins, SizeIs(count));
        // Held beyond its removal from the unit, because its last position is read after it has
        // landed and gone.
        const RefPtr<SpriteAni> last = coins.back();
        step(2);
        EXPECT_TRUE(coins.front()->isVisible());
        EXPECT_FALSE(last->isVisible());
        wait(3.5f);
        // The coins end 25 to the right of the target they were given.
        EXPECT_EQ(last->getPosition(), Vec2(525, 300));
        EXPECT_THAT(effectsOn(m_unit), IsEmpty());
    }
}

using PackedEffects = GameFixture;

TEST_F(PackedEffects, TheCoinsTurnThroughTheirSixPicturesOnTheWayToThePurse) {
    Node* unit = Node::create();
    screen()->addChild(unit);
    SpriteAniPlayer::getInstance()->playFlowergoldEffect(unit, {}, {500, 300}, 300);
    ASSERT_EQ(unit->getChildrenCount(), 3);
    for (const Node* child : unit->getChildren()) {
        const auto* coin = dynamic_cast<const SpriteAni*>(child);
        ASSERT_NE(coin, nullptr);
        EXPECT_THAT(coin->getAnimation().frames, SizeIs(6));
    }
    wait(3.5f);
    EXPECT_EQ(unit->getChildrenCount(), 0);
}

TEST_F(FrameEffects, IconsFlyForASecond) {
    // Of the three calls this one adds nothing, as its picture does not exist; hence the two icons
    // counted below.
    m_player.playEquipmentEffect(m_unit, {}, {100, 0}, "no such icon.png");
    m_player.playEquipmentEffect(m_unit, {}, {100, 0}, "gem_icon.png");
    m_player.playHolyWaterEffect(m_unit, {}, {100, 0});
    wait(0.5f);
    ASSERT_EQ(m_unit->getChildrenCount(), 2);
    EXPECT_NEAR(m_unit->getChildren().front()->getBoundingBox().size.width, 72, 0.01f);
    // Halfway through the second the icons are halfway from 0 to 100, so they fly at an even
    // speed.
    for (const Node* icon : m_unit->getChildren()) EXPECT_NEAR(icon->getPositionX(), 50, 2);
    wait(0.6f);
    EXPECT_EQ(m_unit->getChildrenCount(), 0);
}

}  // namespace
