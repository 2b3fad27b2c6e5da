/*
 * Lays out a sliding panel of buttons and number fields whose handlers act on the running battle.
 * The handlers are free functions that reach the battle through formation(), control() and
 * battle::presentation(), so they hold no panel state. Typed text is read at the click and
 * converted before it is handed on. Map actions go through dungeonScreen and do nothing when there
 * is no dungeon. init only sets the background, while initUI adds the buttons and reads the map
 * mode as it does so.
 */
#include "devtools/ControlPanel.h"

#include <algorithm>

#include "app/Loading.h"
#include "battle/BattleServices.h"
#include "config/TextUtil.h"
#include "devtools/ButtonCustom.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollFloorLayer.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/ItemObject.h"
#include "ui/UiKit.h"

using namespace engine;
using enum EnumCampMask;
using battle::control;
using battle::formation;

namespace {

constexpr float kSlideSeconds = 0.2f;
constexpr int kSpawnLevel = 1;
constexpr int kFirstUnit = 10000;
constexpr float kCheatColumn = 0.75f;
constexpr int kButtonFontSize = 16;
constexpr float kButtonScale = 2;
constexpr int kCaptionFontSize = 36;

struct SpawnButton {
    const char* title;
    int unitId;
    Vec2 at;
};

// Titles repeat, as with the four "boss" rows, so the unit id is what tells the entries apart.
// Positions are fractions of the window.
constexpr SpawnButton kSpawnButtons[] = {
    {"priest", 10200, {0, 0.75}},     {"gunner", 10300, {0, 0.65}},       {"assasin", 10100, {0, 0.55}},
    {"crusader", 10000, {0, 0.45}},   {"alchemist", 10400, {0, 0.4}},     {"demonhunter", 10500, {0.1, 0.75}},
    {"knight", 10600, {0.1, 0.65}},   {"dragonGirl", 10700, {0.1, 0.55}}, {"darkPriest", 10800, {0.1, 0.45}},
    {"lab1", 20000, {0.3, 0.8}},      {"lab2", 20100, {0.3, 0.7}},        {"lab3", 20200, {0.3, 0.6}},
    {"boss", 20300, {0.3, 0.5}},      {"boss2", 22000, {0.3, 0.4}},       {"castle1", 20400, {0.6, 0.8}},
    {"castle2", 20500, {0.6, 0.7}},   {"castle3", 20600, {0.6, 0.6}},     {"boss", 20700, {0.6, 0.5}},
    {"boss2", 22100, {0.6, 0.4}},     {"temple1", 20800, {0.4, 0.8}},     {"temple2", 20900, {0.4, 0.7}},
    {"temple3", 21000, {0.4, 0.6}},   {"boss", 21100, {0.4, 0.5}},        {"boss2", 22200, {0.4, 0.4}},
    {"dock1", 21300, {0.5, 0.8}},     {"dock2", 21400, {0.5, 0.7}},       {"dock3", 21500, {0.5, 0.6}},
    {"boss", 21600, {0.5, 0.5}},      {"boss2", 22300, {0.5, 0.4}},       {"crusader", 30010, {0.1, 0.1}},
    {"alchemist", 30410, {0.2, 0.1}}, {"assasin", 30110, {0.3, 0.1}},     {"priest", 30210, {0.4, 0.1}},
    {"gunner", 30310, {0.5, 0.1}},    {"demo", 30510, {0.6, 0.1}},        {"knight", 30610, {0.7, 0.1}},
};

// Clamping keeps the cast defined for huge input, and a float holds every whole number up to this
// limit exactly. 12.7 becomes 12, and 5000000 becomes 1000000.
int wholeNumber(float typed) {
    return static_cast<int>(std::clamp(typed, -1e6f, 1e6f));
}

// Null in a standalone battle.
ScrollMapScene* dungeonScreen() {
    return dynamic_cast<ScrollMapScene*>(battle::world());
}

void forEachLiving(EnumCampMask camp, const std::function<void(RoundActor&)>& function) {
    formation().runEveryRoleByMask(camp, [&](RoundActor* actor) {
        if (!actor->getIsDead()) function(*actor);
    });
}

void backToMenu() {
    Loading::gotoLoadingScene(battle::isStandalone() || battle::isTutorial() ? JUMP_TITLE_UNLOAD : JUMP_TITLE_RELOAD,
                              true);
}

void spawn(int unitId) {
    // An empty field reads as 0, so pressing OK without an id ends here.
    if (unitId < kFirstUnit) return;
    formation().loadUnit2BattleGround(formation().createActor(unitId, 0, true, kSpawnLevel), battle::kNextFreeSlot);
}

void recolour(float hue) {
    for (const EnumCampMask camp : {HeroMask, EnemyMask}) {
        // There is no check for death here, unlike in forEachLiving, so the tint isn't limited to
        // living actors.
        formation().runEveryRoleByMask(camp, [hue](RoundActor* actor) { actor->setArmatureHue(hue); });
    }
}

void hurtToOne(EnumCampMask camp) {
    forEachLiving(camp, [](RoundActor& actor) {
        // The hit is all health but one point: 250 gives 249. An actor at 1 or below is skipped,
        // so no zero or negative damage is sent.
        const float amount = actor.getCurrentHP() - 1;
        if (amount <= 0) return;
        actor.updateHP(amount, EDamageType::CriticalDamage, true, false);
        actor.showDamageAndUpdateHpBar(amount, EDamageType::CriticalDamage, false);
    });
}

void healFully(EnumCampMask camp) {
    forEachLiving(camp, [](RoundActor& actor) { actor.recover(1, false); });
}

void buffHeroes(EnumBuffID id, EnumBuffEffectType type, bool settle) {
    forEachLiving(HeroMask, [=](RoundActor& hero) {
        hero.pushBuff(Buff::createBuff(id, type, 20, 5), settle);
        battle::presentation().showEffectLabel(&hero, Buff::getFontTexture(id));
    });
}

void turnFace() {
    // A toggle: Left becomes Right, and whatever else is set becomes Left.
    control().setHeroFace(control().getHeroFace() == EFaceOritation::Left ? EFaceOritation::Right
                                                                          : EFaceOritation::Left);
}

// The battle stays stopped until it is started again.
void removeSide(EnumCampMask camp) {
    RoundBattleScene* scene = battle::world();
    if (!scene || control().getIsInCloseUp()) return;

    // The battle is halted and the controlled actor released before the lists change, so neither
    // goes on with an actor that is about to leave.
    control().setGameStatus(enumGameStatus::Stopped);
    control().setControlActor(nullptr, false);
    // This covers both sides, since the survivors' skills may still list the removed actors as
    // targets.
    for (RoundActor* actor : scene->everyone()) {
        for (SkillData* skill : actor->getSkillVector()) skill->m_protentialTargets.clear();
    }
    // exchange empties the scene's list first and the loop walks the old content, so changes to
    // the scene's list during removal can't disturb the iteration.
    for (RoundActor* actor : std::exchange(scene->listOf(camp), {})) {
        actor->removeFromParent();
        actor->setIsDead(true);
        control().forgetActor(actor);
    }
}

void fireMapEvent(int id) {
    const ScrollMapScene* screen = dungeonScreen();
    if (!screen) return;
    BattleUIManager::Loot loot;
    battle::presentation().triggerEvent(id, nullptr, loot, 1, {});
    // The event runs in any case; its loot needs a leader to mark the place where it drops, and
    // without one nothing is dropped.
    if (const RoundActor* leader = screen->getFirstOne(false)) {
        battle::presentation().dropItems(leader->getWorldPosition(), loot);
    }
}

void askQuestion(int id) {
    if (ScrollMapScene* screen = dungeonScreen()) screen->triggerAccident(id, true, -1);
}

// Stairs stand at alternate ends, so only a floor of the other parity can come next.
void jumpToFloor(int floor) {
    ScrollMapScene* screen = dungeonScreen();
    // Floors start at 2 here, which keeps floor - 2 from going negative below. An empty field
    // gives 0 and is ignored too.
    if (!screen || floor <= 1) return;
    ScrollFloorLayer& layer = *screen->getCurrentFloorLayer();
    // With a current index of 4, floor 7 is refused (5 and 7 are both odd) and floor 8 is
    // accepted.
    if ((layer.getFloorIndex() + 1) % 2 == floor % 2) {
        return kit::toast(floor % 2 == 1 ? "can't goto odd-number floor" : "can't goto even-number floor");
    }

    MapManager& map = *MapManager::getInstance();
    // Layer and map are both moved to two below the target, so that the target is prepared as what
    // comes next. For floor 8 they are set to 6, and the nodes fetched below are those at 7.
    layer.setFakeFloor(floor - 2);
    map.setCurrentUnmitedFloor(floor - 2);
    map.prepareNextUnlimitedFloorData(floor - 2);
    map.correctLocation();
    // The nodes at this index need their texture and touch handling attached here, after the data
    // has been prepared.
    for (ScrollMapNode* node : map.getNodes(floor - 1)) {
        node->bindTexture();
        screen->addTouchEventByType(node);
    }
}

}  // namespace

ControlPanel* ControlPanel::create() {
    return make<ControlPanel>();
}

bool ControlPanel::init() {
    // Only the translucent black background is set up here; the panel has no buttons until initUI
    // runs.
    return initWithColor({0, 0, 0, 100});
}

void ControlPanel::show() {
    m_isShow = true;
    // A slide still under way is stopped first, or two moves would pull at the position together.
    // The flag changes at once, not when the slide ends.
    stopAllActions();
    runAction(act::moveTo(kSlideSeconds, {}));
}

void ControlPanel::hide() {
    m_isShow = false;
    stopAllActions();
    // Hiding parks the panel one window height lower; it stays in the scene with its fields and
    // their text.
    runAction(act::moveTo(kSlideSeconds, {0, -winSize().height}));
}

void ControlPanel::addChildAt(Node* child, float xRatio, float yRatio, int tag) {
    child->setPosition(winSize().at({xRatio, yRatio}));
    // Tag 0 means that the caller gave none, so the child's own tag is left alone.
    if (tag != 0) child->setTag(tag);
    // Order 10 puts buttons above the input fields, which are added at order 0.
    addChild(child, 10);
}

void ControlPanel::addButton(const std::string& title, Vec2 at, std::function<void()> handler) {
    ButtonCustom* button = ButtonCustom::createWithText(title, kButtonFontSize);
    button->setScale(kButtonScale);
    button->onClick(std::move(handler));
    addChildAt(button, at.x, at.y);
}

EditBox* ControlPanel::addField(const std::string& name, Vec2 at, float width, const char* picture) {
    EditBox* field = EditBox::create({width, 30}, picture);
    field->setFontSize(20);
    field->setTextColor(colors::kWhite);
    field->setPosition(winSize().at(at));
    // The field is added under its name, so two fields of this panel should not share one.
    addChild(field, 0, name);
    return field;
}

void ControlPanel::addNumberRow(const std::string& caption, float y, float width, std::function<void(float)> handler) {
    Label* label = kit::label(caption, kCaptionFontSize);
    label->setPosition(winSize().at({0.05f, y}));
    addChild(label);

    const EditBox* field = addField(caption, {0.1f, y}, width);
    // The handler keeps a bare pointer to the field, which holds as long as field and button
    // remain children of the same panel. The text is read at each click; empty or unreadable input
    // arrives as 0, which spawn and jumpToFloor ignore but recolour applies.
    addButton("OK", {0.2f, y}, [field, handler = std::move(handler)] { handler(text::toFloat(field->getText())); });
}

void ControlPanel::initUI() {
    addButton("backToMenu", {0.05, 0.95}, backToMenu);
    addNumberRow("RoId:", 0.86f, 120, [](float id) { spawn(wholeNumber(id)); });
    addNumberRow("Hue:", 0.8f, 60, recolour);
    // The mode is checked once, while building; a panel built outside endless mode doesn't gain
    // this row later.
    if (MapManager::getInstance()->isEndless()) {
        addNumberRow("Goto:", 0.3f, 60, [](float floor) { jumpToFloor(wholeNumber(floor)); });
    }
    addMapRow();
    addHeroCheats();
    if (battle::isStandalone()) addStandaloneCheats();
}

// These buttons appear in a standalone battle too, where their handlers find no dungeon and
// return. Ids are read with toInt directly, so they skip the float conversion and the clamp of the
// number rows.
void ControlPanel::addMapRow() {
    const EditBox* event = addField("eventId", {0.05, 0.2}, 120);
    addButton("triggerEvent", {0.12, 0.2}, [event] { fireMapEvent(text::toInt(event->getText())); });
    const EditBox* question = addField("questionId", {0.3, 0.2}, 120, "healthbar_bg.png");
    addButton("showQuestion", {0.4, 0.2}, [question] { askQuestion(text::toInt(question->getText())); });
}

void ControlPanel::addHeroCheats() {
    addButton("damageEnemy", {kCheatColumn, 0.6}, [] { hurtToOne(EnemyMask); });
    addButton("recoverHero", {kCheatColumn, 0.5}, [] { healFully(HeroMask); });
    addButton("damageHero", {kCheatColumn, 0.45}, [] { hurtToOne(HeroMask); });
    addButton("getbleed", {kCheatColumn, 0.4},
              [] { buffHeroes(EnumBuffID::BuffBleed, EnumBuffEffectType::BuffHarm, true); });
    addButton("turnFace", {kCheatColumn, 0.35}, turnFace);
    addButton("gethot", {kCheatColumn, 0.3},
              [] { buffHeroes(EnumBuffID::BuffRegen, EnumBuffEffectType::BuffBenefit, false); });
}

void ControlPanel::addStandaloneCheats() {
    // This button and the next flip a flag on each click, so a second click restores the earlier
    // setting.
    addButton("set damage None", {0.3, 0.85}, [] { control().setTestNoneDamge(!control().getTestNoneDamge()); });
    addButton("No Cd", {0.5, 0.85}, [] { control().setNoSkillCd(!control().getNoSkillCd()); });
    // Capturing the entry by reference is sound because the table has static storage and outlives
    // the buttons.
    for (const SpawnButton& button : kSpawnButtons)
        addButton(button.title, button.at, [&button] { spawn(button.unitId); });

    // Both clear buttons below leave the battle stopped; this is the panel's button for setting it
    // going again.
    addButton("start game", {kCheatColumn, 0.85}, [] { control().restartGame(); });
    addButton("clearHero", {kCheatColumn, 0.75}, [] { removeSide(HeroMask); });
    addButton("clearMonster", {kCheatColumn, 0.7}, [] { removeSide(EnemyMask); });
    addButton("recoverEnemy", {kCheatColumn, 0.65}, [] { healFully(EnemyMask); });
}
