// The party on the floor: standing in its slots, walking in file, and passing through gates.

#include <algorithm>

#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "dungeon/Services.h"
#include "dungeon/map/EventResult.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/MapHeroSelect.h"
#include "dungeon/scene/SceneConstants.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/HeroData.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"

using namespace engine;
using namespace dungeon;

namespace {

// Loads the party onto the current floor and moves it, with the player action from `control()`
// deciding which movement a step makes. `stepParty` advances the heroes a little at a time, and
// the floor layer slides the opposite way to keep the leader still on the screen. Longer moves
// (into a gate, out of one, into new slots) clear each walking hero's reached flag, set an action
// and start a timer. That timer runs `checkArrival`, which waits for every living hero's flag and
// then finishes whatever the action calls for. Hero positions are in floor coordinates, and
// `toFloor` converts screen places to them.
constexpr float kWalkStep = 12;
constexpr float kFollowGap = 120;  // a follower sets off when the gap is wider
constexpr float kRestGap = 100;    // and halts when it is narrower

constexpr Vec2 kGateThreshold{0, 100};
constexpr float kGateStep = 15;
// Must stay larger than `kGateStep`: a hero 20 or more away moves 15 and cannot overshoot, and one
// nearer is put on the target.
constexpr float kGateSnap = 20;
constexpr float kGateFadeDistance = 100;
constexpr float kGateFadeSeconds = 0.3f;

constexpr float kSlotSnap = 5;
constexpr float kSlotWalkSeconds = 0.6f;
constexpr float kArrivalInterval = 0.1f;

constexpr std::array kLessonsWithOpeningHint{1, 2, 3, 6, 9};

// Starts or halts one follower, without moving it. The band between the two gaps prevents flicker:
// at 110 a standing hero stays and a closing one keeps going. While the party walks, a starting
// follower takes the party's facing; otherwise it heads for the hero ahead.
void follow(RoundActor& hero, const RoundActor& ahead, const RoundActor& leader, bool walking) {
    const Vec2 gap = ahead.getPosition() - hero.getPosition();
    if (hero.getMoveSpeed() == 0) {
        if (gap.length() > kFollowGap) hero.startMove(ScrollMapScene::getMoveSpeed(walking ? Vec2() : gap));
        return;
    }
    // After a quick turn a follower can be left heading away from the hero ahead, and would never get near.
    const bool hasCaughtUp = gap.length() < kRestGap || gap.x * hero.getMoveSpeed() < 0;
    // While walking, a speed unlike the leader's, as after a turn, halts the follower; a later
    // call starts it again the new way if its gap is still wide enough.
    if (walking ? hero.getMoveSpeed() != leader.getMoveSpeed() : hasCaughtUp) hero.stopMove();
}

// Moves a hero one fixed step straight towards the target, vertically too. From 47 away it goes to
// 32, then 17, and the next call snaps it into place and sets the flag `checkArrival` waits for.
// The early return also keeps a zero distance out of the division below.
void approach(RoundActor& hero, Vec2 target, bool fadesOut) {
    const Vec2 way = target - hero.getPosition();
    if (way.length() < kGateSnap) {
        hero.setPosition(target);
        hero.stopMove();
        hero.setIsReachDes(true);
        return;
    }
    // The flag lets the fade start once per passage instead of at every step; `moveHeroToGate`
    // clears it for the next one.
    if (fadesOut && way.length() < kGateFadeDistance && !hero.getIsStartFadeOut()) {
        hero.setIsStartFadeOut(true);
        ActionCreator::doFadeOut(hero.getArmature(), kGateFadeSeconds, false);
    }
    if (hero.getMoveSpeed() == 0) hero.startMove(ScrollMapScene::getMoveSpeed(way));
    hero.setPosition(hero.getPosition() + way * (kGateStep / way.length()));
}

}  // namespace

// ---- Who is there

void ScrollMapScene::loadHero2ScrollMap(int lesson) {
    if (mapModel().isTutorial()) return mapModel().loadTutorialRole(lesson);

    const HeroList& party = profile().getSelectedHeroList();
    // A wrong party size is reported, but loading goes on with whatever heroes there are.
    if (party.empty() || std::ssize(party) > kPartySize) kit::report(formatText("a party of %d", party.size()));
    heroList.clear();
    for (HeroData* hero : party) {
        RoundActor* fighter = RoundActor::create(hero);
        if (!fighter) continue;
        placeHero(fighter);
        fighter->loadBuffStr(hero->getBuffStr());
    }
    // The base version is named on purpose: the override in this class would also write the slots
    // back to the profile.
    RoundBattleScene::sortRoleByStandSlot(EnumCampMask::HeroMask);
    mapModel().updateHeroZoder();
}

void ScrollMapScene::placeHero(RoundActor* hero) {
    hero->setActualWidth(static_cast<float>(formation().getSlotWidth()));
    hero->bindSpriteWithFile();
    hero->setAnchorPoint(anchor::kBottom);
    heroList.push_back(hero);
    // A dead hero stays in `heroList` but is not put on the floor, so code that walks that list
    // must check for the dead.
    if (!hero->getIsDead()) m_currentFloorLayer->addChild(hero, 0);
    hero->initBehaviorTree(this);
    hero->hideHealthBar();
}

// Returns the first hero in list order, skipping the dead unless `any` is set. The result is null
// when nobody qualifies, so callers must check it.
RoundActor* ScrollMapScene::getFirstOne(bool any) const {
    for (RoundActor* hero : heroList) {
        if (any || !hero->getIsDead()) return hero;
    }
    return nullptr;
}

Vec2 ScrollMapScene::getTeamLocation() const {
    const std::vector<RoundActor*> heroes = livingHeroes();
    if (heroes.empty()) return toFloor({winSize().width / 2, battle::kGroundY});
    Vec2 sum;
    for (const RoundActor* hero : heroes) sum += hero->getPosition();
    return sum / static_cast<float>(heroes.size());
}

// Takes the floor's scroll off x and leaves y alone: with the layer at -300, screen x 480 is floor
// x 780. The result goes stale as soon as the floor moves.
Vec2 ScrollMapScene::toFloor(const Vec2& screenPos) const {
    return screenPos - Vec2(m_currentFloorLayer ? m_currentFloorLayer->getPositionX() : 0, 0);
}

// Asks the living heroes in order and stops at the first whose trait triggers, so one call
// announces at most one hero. Null means an unknown trait or no success.
RoundActor* ScrollMapScene::tryTriggerCharactor(int traitId) {
    const charactorInfo* trait = GameData::getCharactorInfoFromMap(traitId);
    if (!trait) return nullptr;
    for (RoundActor* hero : livingHeroes()) {
        if (!hero->triggerCharactor(traitId)) continue;
        ui().showImportantInfo(
            localized(trait->desc), 2.0f * profile().getTimeScale(),
            CastleUIManager::getHeadIcon(hero->getUnitID(), static_cast<int>(hero->getQualityLevel())));
        ui().showHeroTalkDailog(hero, localized(trait->word));
        return hero;
    }
    return nullptr;
}

// ---- Stand slots

void ScrollMapScene::sortRoleByStandSlot(EnumCampMask camp) {
    RoundBattleScene::sortRoleByStandSlot(camp);
    if (camp != EnumCampMask::HeroMask || control().isInBattle()) return;
    // Loops over a copy, so nothing done to the profile's list during saving can disturb the loop.
    // Only heroes whose slot changed are saved.
    for (HeroData* hero : HeroList(profile().getSelectedHeroList())) {
        const RoundActor* fighter = hero->getActor();
        if (!fighter || fighter->getStandingSlot() == hero->getStandSlot()) continue;
        hero->setStandSlot(fighter->getStandingSlot());
        profile().saveHero(hero);
    }
}

void ScrollMapScene::moveAllHeroToStandSlot(bool animate) {
    // The leader always walks in the middle of the window. Any other place would shift it along the floor, perhaps
    // through a barrier.
    const Vec2 centring{winSize().width / 2 - formation().getScrollMapPosBySlot(0).x, 0};
    // With a window 960 wide and slot 0 at x 600, the centring is -120: slot 0 lands on 480 and
    // the other slots shift equally, keeping their spacing.
    for (RoundActor* hero : heroList) {
        const Vec2 slot = toFloor(formation().getScrollMapPosBySlot(hero->getStandingSlot()) + centring);
        hero->setTargetPos(slot);
        // The dead and those already within `kSlotSnap` are placed at once and count as arrived,
        // so the poll does not wait for them.
        if (animate && !hero->getIsDead() && hero->getPosition().distance(slot) >= kSlotSnap) {
            walkToSlot(hero, slot);
        } else {
            hero->setPosition(slot);
            hero->setIsReachDes(true);
        }
    }
    if (!animate) return;
    // The buttons stay off until the arrival poll gives control back through `regainControl`.
    enableMoveButtons(false, false);
    scheduleArrivalPoll();
}

void ScrollMapScene::walkToSlot(RoundActor* hero, const Vec2& target) {
    hero->setIsReachDes(false);
    hero->setTargetPos(target);
    ActionCreator::runMoveToLocation(hero, target, kSlotWalkSeconds, [hero] { hero->setIsReachDes(true); });
}

void ScrollMapScene::rearrangeParty() {
    // Has to come before the action is set below, because `stopMove` resets it to Idle and
    // `checkArrival` would then not return control.
    stopMove(true);
    sortRoleByStandSlot(EnumCampMask::HeroMask);
    m_restoreStandButton->setVisible(false);
    control().setPlayerAction(PlayerAction::Rearranging);
    moveAllHeroToStandSlot(true);
}

// ---- Walking

float ScrollMapScene::getMoveSpeed(const Vec2& direction) {
    const float speed = kWalkStep * profile().getTimeScale();
    if (direction != Vec2()) return direction.x >= 0 ? speed : -speed;
    const EFaceOritation face = control().getHeroFace();
    return face == EFaceOritation::Right ? speed : face == EFaceOritation::Left ? -speed : 0;
}

void ScrollMapScene::stepParty() {
    updateTeamPos(false);
    if (m_currentFloorLayer) m_currentFloorLayer->updateBgPos();
    if (control().getPlayerAction() == PlayerAction::Walking) updateHeroMapPos();
}

void ScrollMapScene::updateTeamPos(bool followersOnly) {
    const RoundActor* leader = getFirstOne(false);
    if (!leader) return;

    const PlayerAction action = control().getPlayerAction();
    const float before = leader->getPositionX();
    // An idle party is still walked, so that followers can close up after the leader has halted.
    if (action == PlayerAction::Idle || (action == PlayerAction::Walking && !control().getIsForbideMove())) {
        walkParty(followersOnly, action == PlayerAction::Walking);
    } else if (isAnyOf(action, PlayerAction::IntoGate, PlayerAction::OutOfGate)) {
        walkThroughGate(action == PlayerAction::IntoGate);
    }

    // The floor moves the other way, so that the leader keeps its place on the screen.
    const float step = leader->getPositionX() - before;
    // On leaving a gate the targets are screen places converted anew at each step. If the floor
    // followed the leader, its target would recede by as much as it advanced and it would never
    // arrive.
    if (step == 0 || action == PlayerAction::OutOfGate) return;
    // A leader going from 500 to 512 takes a floor at -200 to -212.
    m_currentFloorLayer->setPositionX(m_currentFloorLayer->getPositionX() - step);
    if (MapControlDialog* dialog = hud()) dialog->moveLineMap(leader->getPosition(), step / mapModel().getMapScale());
}

// With `followersOnly` the file closes up for a turn: the further back a hero walks, the more steps it takes.
void ScrollMapScene::walkParty(bool followersOnly, bool walking) {
    const std::vector<RoundActor*> file = livingHeroes();
    // Runs front to back, so each follower measures its gap to a hero that has already moved in
    // this pass. When closing up, the leader takes 0 steps, the second hero 1 and the third 2.
    for (int place = 0; place < std::ssize(file); ++place) {
        RoundActor& hero = *file[place];
        if (place > 0) follow(hero, *file[place - 1], *file.front(), walking);
        hero.moveStep(followersOnly ? place : 1);
    }
}

void ScrollMapScene::stopMove(bool all) {
    for (RoundActor* hero : livingHeroes()) {
        hero->stopMove();
        // Stopping the leader alone is enough for a normal halt: under the Idle action `follow`
        // halts the others as they catch up.
        if (!all) break;
    }
    control().setPlayerAction(PlayerAction::Idle);
    SoundPlayer::getInstance()->stopMoveStep();
}

// ---- Gates

void ScrollMapScene::walkThroughGate(bool entering) {
    for (RoundActor* hero : livingHeroes()) {
        if (hero->getIsReachDes()) continue;
        // The way in leads to a fixed point on the floor shared by all; the way out leads each
        // hero to its own place on the screen.
        const Vec2 target = entering ? m_gateNode->getPosition() + kGateThreshold
                                     : toFloor(formation().getHeroStandPosOutDoor(hero->getStandingSlot()));
        approach(*hero, target, entering);
    }
}

void ScrollMapScene::moveHeroToGate(ScrollMapNode* gate) {
    // A gate that leads nowhere is ignored; only the exit door needs no partner, as it ends the
    // run.
    if (gate->getType() != NodeType::exit_door && gate->getLinkedNodes().empty()) return;

    m_gateNode = gate;
    if (MapControlDialog* dialog = hud()) dialog->hideDialog(true);
    hideResourcePanel();
    m_restoreStandButton->setVisible(false);
    control().setPlayerAction(PlayerAction::IntoGate);
    checkGoHomeBtn();
    for (RoundActor* hero : livingHeroes()) {
        // A flag left set from an earlier walk would make `walkThroughGate` skip this hero and the
        // poll count it as arrived.
        hero->setIsReachDes(false);
        hero->setIsStartFadeOut(false);
        hero->hideAssistantIcon();
    }
    scheduleArrivalPoll();
}

void ScrollMapScene::moveHeroOutFromGate(ScrollMapNode* gate) {
    m_gateNode = gate;
    // The blocks belong to the place the party has left and must not hold it here.
    m_leftBlockNode = m_rightBlockNode = nullptr;
    for (RoundActor* hero : livingHeroes()) {
        hero->setPosition(gate->getPosition() + kGateThreshold);
        hero->setIsReachDes(false);
        ActionCreator::doFadeIn(hero->getArmature(), kGateFadeSeconds);
        hero->showAssistantIcon(true);
    }
    control().setPlayerAction(PlayerAction::OutOfGate);
    showMapControlDialog();
    showResourcePanel();
    enableMoveButtons(false, false);
    scheduleArrivalPoll();
}

ScrollMapNode* ScrollMapScene::getPairDoor() const {
    return m_gateNode && !m_gateNode->getLinkedNodes().empty() ? m_gateNode->getLinkedNodes().front().get() : nullptr;
}

// ---- Arriving

void ScrollMapScene::scheduleArrivalPoll() {
    schedule(timer::kArrival, kArrivalInterval, [this](float) { checkArrival(); });
}

void ScrollMapScene::checkArrival() {
    // With no living heroes the test holds as well, so the poll ends instead of running on.
    if (!m_isSceneReady || !std::ranges::all_of(livingHeroes(), &RoundActor::getIsReachDes)) return;

    // Comes before the switch, since a branch may lead to a new walk that schedules the same
    // timer; unscheduling afterwards would cancel that one.
    unschedule(timer::kArrival);
    switch (control().getPlayerAction()) {
        case PlayerAction::BackToMap:
            regainControl();
            if (MapControlDialog* bar = hud()) bar->getHeroSelect()->holdTaps();
            awardBattleExp();
            showOwedLevelComplete();
            break;
        case PlayerAction::Rearranging: regainControl(); break;
        case PlayerAction::IntoGate: passThroughGate(); break;
        case PlayerAction::OutOfGate: finishLeavingGate(); break;
        default: break;
    }
    updateHeroMapPos();
    mapModel().updateHeroZoder();
}

void ScrollMapScene::regainControl() {
    control().setPlayerAction(PlayerAction::Idle);
    // Both directions stay locked while a level-complete notice is still owed.
    enableMoveButtons(!m_isLevelCompleteOwed, !m_isLevelCompleteOwed);
    checkGoHomeBtn();
    checkNearItem(false);
}

int ScrollMapScene::owedBattleExp() const {
    // Each count of the blessing adds the base once more: 50 points with a count of 2 make 150.
    return control().getBattleExp() * (1 + control().getBlessCount(enumBless::Experience));
}

// Grants experience only after a won battle, but clears the total either way, so it cannot be paid
// twice or carried into the next battle.
void ScrollMapScene::payBattleExp() {
    const int experience = owedBattleExp();
    if (experience != 0 && m_lastBattleResult == EBattleResult::Won) grantPartyExp(experience);
    control().clearBattleExp();
}

void ScrollMapScene::awardBattleExp() {
    // Read before `payBattleExp` clears the total, because the amount is still needed for display.
    const int experience = owedBattleExp();
    payBattleExp();
    if (const RoundActor* leader = getFirstOne(false)) {
        const Vec2 feet = m_currentFloorLayer->convertToWorldSpace(getTeamLocation());
        presentation().showExpInfo(experience, feet + Vec2(0, leader->getBoundingBox().size.height));
        hideFightExperience();
    }
}

void ScrollMapScene::passThroughGate() {
    switch (m_gateNode->getType()) {
        case NodeType::up_door: return startCheckLayer(getcurrentFloor() + 1, false);
        case NodeType::down_door: return startCheckLayer(getcurrentFloor() - 1, false);
        case NodeType::hide_door_in:
        case NodeType::hide_door_out: return startEnterRoom();
        case NodeType::exit_door: profile().setMissionStatus(enumMissionState::Won); return leaveDungeon();
        default: break;
    }

    // The pair can be relied on here: `moveHeroToGate` turns away unlinked gates other than the
    // exit door, which the switch has dealt with.
    const ScrollMapNode& farEnd = *getPairDoor();
    setLamplight(true);
    if (farEnd.getFloor() == getcurrentFloor()) {
        // Near gate minus far gate: x 900 and 2500 give -1600, the shift that brings the far gate
        // to where the near one stood on the screen.
        moveObjectLayer(m_gateNode->getPosition() - farEnd.getPosition());
    } else {
        startCheckLayer(farEnd.getFloor(), true);
    }
}

void ScrollMapScene::finishLeavingGate() {
    m_isTeamOnMap = true;
    regainControl();
    control().updateLurkStatus();
    checkRoom(false);
    if (MapControlDialog* dialog = hud()) dialog->refreshHeroInfo();

    if (mapModel().isTutorial()) {
        TipController::hideTip();
        for (const int lesson : kLessonsWithOpeningHint) TutorialManager::getInstance()->tryToShowTutorial(lesson);
    }
    // The endless tower's lift shuts behind the party.
    if (m_gateNode->getIsOnceDoor()) useDevice(m_gateNode, 0);
}
