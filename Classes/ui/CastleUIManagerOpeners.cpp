/*
 * Opens the game's dialogs on the main scene and finds them again by tag. Buildings go through
 * openBuilding and most centred dialogs through openCentred, while those with their own placing or
 * order of steps add themselves. The openers check canOpen or the main scene before creating
 * anything, because the shared helpers use the scene unchecked. The getters search the scene on
 * each call, so no pointer is kept that could outlive its dialog.
 */
#include "castle/buildings/GraveYardDialog.h"
#include "castle/buildings/HeroBarDialog.h"
#include "castle/buildings/HeroCureInfo.h"
#include "castle/buildings/HospitalDialog.h"
#include "castle/buildings/HunterDialog.h"
#include "castle/buildings/InnDialog.h"
#include "castle/buildings/ShopDialog.h"
#include "castle/buildings/SkillTrian.h"
#include "castle/heroes/EnemyDetailDialog.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/items/Bag.h"
#include "castle/items/WareHouse.h"
#include "dungeon/scene/ForgingSysDialog.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/QuestionDialog.h"
#include "platform/TreasureDialog.h"
#include "settings/CloudSaveSetting.h"
#include "settings/GameDetailDialog.h"
#include "settings/GameSettingsDialog.h"
#include "settings/SwitchLanguageDialog.h"
#include "tasks/TaskDialog.h"
#include "tasks/TutorialData.h"
#include "tasks/TutorialDialog.h"
#include "tasks/TutorialNode.h"
#include "ui/CastleUIManager.h"

using namespace engine;

// A building's layout hangs from the middle of the window's left edge.
void CastleUIManager::openBuilding(BaseDialog* dialog, int zOrder, int dialogTag) {
    // Null is accepted, so callers can pass the result of create directly. The main scene is not
    // checked here: the caller must have done that.
    if (!dialog) return;
    dialog->setUIPos(getPosAt(0, 0.5f), anchor::kLeft, 1);
    getMainScene()->addChild(dialog, zOrder, dialogTag);
    dialog->showDialog(DialogAniNone);
}

// Like openBuilding, this accepts a null dialog but needs a main scene.
void CastleUIManager::openCentred(BaseDialog* dialog, int zOrder, int dialogTag, enumDialogAniType animation,
                                  bool react) {
    if (!dialog) return;
    dialog->placeAtCentre();
    getMainScene()->addChild(dialog, zOrder, dialogTag);
    dialog->showDialog(animation);
    // Must follow addChild: showModalLayer refuses a dialog without a parent and takes the layer's
    // z order from the dialog.
    showModalLayer(dialog, react);
}

void CastleUIManager::showShopUI(int zOrder, enumShopType shop) {
    if (canOpen(tag::kShop)) openBuilding(ShopDialog::create(shop), zOrder, tag::kShop);
}

void CastleUIManager::showForgingSysUI(int zOrder, int cellId) {
    if (!canOpen(tag::kForging)) return;
    ForgingSysDialog* forge = ForgingSysDialog::create();
    openBuilding(forge, zOrder, tag::kForging);
    // Checked again because openBuilding quietly accepts null. The cell is set once the dialog has
    // been shown.
    if (forge) forge->setCellid(cellId);
}

void CastleUIManager::showInn() {
    if (canOpen(tag::kInn)) openBuilding(InnDialog::create(), zorder::kBuilding, tag::kInn);
}

void CastleUIManager::showHospital() {
    if (canOpen(tag::kHospital)) openBuilding(HospitalDialog::create(), zorder::kBuilding, tag::kHospital);
}

void CastleUIManager::showHeroBar() {
    if (canOpen(tag::kHeroBar)) openBuilding(HeroBarDialog::create(), zorder::kBuilding, tag::kHeroBar);
}

void CastleUIManager::showGraveYard() {
    if (canOpen(tag::kGraveyard)) openBuilding(GraveYardDialog::create(), zorder::kBuilding, tag::kGraveyard);
}

void CastleUIManager::showSkillTrian() {
    if (canOpen(tag::kSkillTraining)) openBuilding(SkillTrian::create(), zorder::kBuilding, tag::kSkillTraining);
}

void CastleUIManager::showHuntZone() {
    if (canOpen(tag::kHunting)) openBuilding(HunterDialog::create(), zorder::kBuilding, tag::kHunting);
}

void CastleUIManager::showWarehouse() {
    if (canOpen(tag::kWarehouse)) openBuilding(WareHouse::create(), zorder::kBuilding, tag::kWarehouse);
}

void CastleUIManager::onSettingBtnClicked() {
    sharedInstance()->showGameSettings();
}

void CastleUIManager::showGameSettings() {
    if (!canOpen(tag::kSettings)) return;
    openCentred(GameSettingsDialog::create(), zorder::kSettings, tag::kSettings, DialogAniNone, true);
}

void CastleUIManager::showSwitchLanguageDialog() {
    if (!canOpen(tag::kLanguage)) return;
    openCentred(SwitchLanguageDialog::createSwitchPanel(), zorder::kLanguage, tag::kLanguage, DialogAniScale, false);
}

void CastleUIManager::showCloudSettingDialog() {
    if (getMainScene())
        openCentred(CloudSaveSetting::create(), zorder::kCloudSave, tag::kCloudSave, DialogAniNone, true);
}

// Placed by hand rather than through openCentred, so no modal layer is put beneath it here.
void CastleUIManager::showGameDetailMsg() {
    BaseDialog* details = getMainScene() ? GameDetailDialog::createGameDetail() : nullptr;
    if (!details) return;
    details->setUIPos(getPosAt(0.5f, 0.5f), anchor::kCenter, 1);
    getMainScene()->addChild(details, zorder::kNotice, tag::kGameDetail);
    details->showDialog(DialogAniScale);
}

void CastleUIManager::showEnemyDetail(RoundActor* fighter) {
    if (!canOpen(tag::kEnemyDetail)) return;
    openCentred(EnemyDetailDialog::create(fighter), zorder::kEnemyDetail, tag::kEnemyDetail, DialogAniNone, true);
}

void CastleUIManager::hideEnemyDetail() {
    hideDialogByTag(tag::kEnemyDetail);
}

// Returns the question dialog that is on the scene, which need not be the one asked for: if one is
// already open and canOpen refuses, questionId is ignored and the open dialog comes back. Null if
// there is none.
QuestionDialog* CastleUIManager::showQuestionDialog(int questionId) {
    if (canOpen(tag::kQuestion)) {
        openCentred(QuestionDialog::create(questionId), zorder::kMessage, tag::kQuestion, DialogAniScale, false);
    }
    return findOnScene<QuestionDialog>(tag::kQuestion);
}

// Added without a tag, so getDialogByTag cannot find it. It sits slightly above the middle of the
// window.
void CastleUIManager::showHeroCureInfo() {
    BaseDialog* report = getMainScene() ? HeroCureInfo::create() : nullptr;
    if (!report) return;
    report->setUIPos(getPosAt(0.5f, 0.53f), anchor::kCenter, 1);
    getMainScene()->addChild(report, zorder::kMessage);
    showModalLayer(report, true);
    report->showDialog(DialogAniNone);
}

void CastleUIManager::onGotoStore(Object* /*sender*/) {
    // The store needs a different z order over the dungeon map than elsewhere, so the status picks
    // between the two.
    const bool inDungeon = getUIStatus(true) == UIStatusDungeonMap;
    BaseDialog* store = canOpen(tag::kStore) ? TreasureDialog::createTreasure() : nullptr;
    if (!store) return;
    getMainScene()->addChild(store, inDungeon ? zorder::kStoreInDungeon : zorder::kStore, tag::kStore);
    store->showDialog(DialogAniScale);
}

void CastleUIManager::openTaskDialog() {
    BaseDialog* tasks = canOpen(tag::kTaskDialog) ? TaskDialog::createTask() : nullptr;
    if (!tasks) return;
    getMainScene()->addChild(tasks, zorder::kTaskDialog, tag::kTaskDialog);
    tasks->showDialog(DialogAniScale);
    // The dialog is on the scene by now, as showModalLayer requires.
    showModalLayer(tasks, true);
}

// Opens a new bag and returns it, or null if canOpen refuses, even though a bag may then be on
// screen. ContainerNone is taken as ContainerBag. Unlike a building, the bag is placed, shown and
// set up before it joins the scene.
Bag* CastleUIManager::openBag(EContainerType container, Vec2 point, bool foodOnly) {
    Bag* bag =
        canOpen(tag::kBag) ? Bag::create(container == ContainerNone ? ContainerBag : container, foodOnly) : nullptr;
    if (!bag) return nullptr;
    bag->setUIPos(point, anchor::kLeft, m_scaleFactor);
    bag->showDialog(DialogAniRight);
    // A bag for food only has its check boxes disabled; hideBagDialog enables them again.
    if (foodOnly) bag->setCheckBoxDisEnabled();
    getMainScene()->addChild(bag, zorder::kBag, tag::kBag);
    return bag;
}

// The result tells whether this call opened the bag, not whether one is visible.
bool CastleUIManager::showBagDialog(EContainerType container, Vec2 point, bool foodOnly) {
    const bool opened = openBag(container, point, foodOnly) != nullptr;
    // Looks the bag up again, so one that was already open gets the modal layer too. If there is
    // no bag, showModalLayer ignores the null.
    if (foodOnly) showModalLayer(getBagDialog(), true);
    return opened;
}

// If a bag is already open, openBag returns null and no modal layer is added, but the open bag is
// still returned.
Bag* CastleUIManager::showBagInSettle(EContainerType container) {
    showModalLayer(openBag(container, {}, false), true);
    return getBagDialog();
}

void CastleUIManager::hideBagDialog() {
    Bag* bag = getBagDialog();
    if (!bag) return;
    bag->hideDialog(true);
    // Undoes what opening for food only did; for other bags it is harmless to repeat.
    bag->setCheckBoxEnabled();
}

// An open dialog is reused: it loads the new tutorial and is placed and shown afresh. A delay of
// exactly 0 shows it now; other values are left to delayShow.
void CastleUIManager::showTutorialDialog(TutorialData* tutorial, float delay) {
    if (!getMainScene() || !tutorial) return;
    TutorialDialog* dialog = getTutorialDialog();
    if (dialog) {
        dialog->loadTutorial(tutorial);
    } else {
        dialog = TutorialDialog::create(tutorial);
        if (!dialog) return;
        getMainScene()->addChild(dialog, zorder::kTutorial, tag::kTutorialDialog);
        // Set only when the dialog is created here, so a reused one does not get its touch setting
        // from the new tutorial's type. A lesson page gets a layer with touch off.
        showModalLayer(dialog, tutorial->type != TutorialData::kLessonPage);
    }

    // Placed at full size: no point can be found in a node that is shrunk to nothing.
    dialog->setScale(1);
    dialog->setUIPos(getPosAt(0.5f, 0.5f), anchor::kCenter, 1);
    // Shrunk again after placing, so that it is not seen at full size while a delay runs.
    dialog->setScale(0);
    dialog->setPrefabScale(m_scaleFactor);
    dialog->lineUpWithRoom();
    if (delay == 0) {
        dialog->showDialog(DialogAniScale);
    } else {
        dialog->delayShow(delay);
    }
}

void CastleUIManager::showTutorialSprite(enumTutoPlace place) {
    if (!canOpen(tag::kTutorialPointer)) return;
    getMainScene()->addChild(TutorialNode::create(place), zorder::kTutorial, tag::kTutorialPointer);
}

Bag* CastleUIManager::getBagDialog() const {
    return findOnScene<Bag>(tag::kBag);
}

WareHouse* CastleUIManager::getWareHouse() const {
    return findOnScene<WareHouse>(tag::kWarehouse);
}

HeroBarDialog* CastleUIManager::getHeroBar() const {
    return findOnScene<HeroBarDialog>(tag::kHeroBar);
}

HeroDetailDialog* CastleUIManager::getHeroDetailDialog() const {
    return findOnScene<HeroDetailDialog>(tag::kHeroDetail);
}

MapControlDialog* CastleUIManager::getMapControlDialog() const {
    return findOnScene<MapControlDialog>(tag::kMapControl);
}

// The store carries kStore, the tag given in onGotoStore.
TreasureDialog* CastleUIManager::getTreasureDialog() const {
    return findOnScene<TreasureDialog>(tag::kStore);
}

TutorialDialog* CastleUIManager::getTutorialDialog() const {
    return findOnScene<TutorialDialog>(tag::kTutorialDialog);
}

BaseDialog* CastleUIManager::getDialogByTag(int dialogTag) const {
    return findOnScene<BaseDialog>(dialogTag);
}

// Does nothing when no dialog with this tag is on the scene, so callers need not check first.
void CastleUIManager::hideDialogByTag(int dialogTag) {
    if (BaseDialog* dialog = getDialogByTag(dialogTag)) dialog->hideDialog(true);
}
