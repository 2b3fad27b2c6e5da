/*
 * Shows the dead heroes as rows and sells, for water, a revival or the return of worn equipment. A
 * tap on a row makes its hero m_currentHero and slides the panel down; taps on the slots there
 * fill m_selectedEquips, from which the price follows. Both purchases pass through ask(), which
 * checks hero and water again at the moment of the yes. A row's index is also the index in the
 * profile's dead heroes, so refreshUI() must follow a change to that list. m_currentHero may be
 * null while m_isEquipPanelUp is true.
 */
#include "castle/buildings/GraveYardDialog.h"

#include <cmath>

#include "app/Messages.h"
#include "app/Shaders.h"
#include "castle/Services.h"
#include "castle/buildings/GradeColor.h"
#include "castle/heroes/HeadListLayer.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "tasks/TipController.h"
#include "tasks/TutorialManager.h"
#include "ui/YesNoDialog.h"

using namespace engine;
using namespace services;

namespace {

constexpr int kDaysUntilLost = 40;
constexpr float kWaterPerGold = 0.002f;

constexpr int kItemTag = 101;
constexpr int kRowFrameTag = 102;
constexpr int kChoiceTag = 103;
constexpr int kQuestionTag = 241;
// Both slides of the panel run under this tag, so that starting one stops the other.
constexpr int kMoveAction = 104;
constexpr float kOvershoot = 50;
constexpr Color kDetailColor{150, 150, 150};

enum Hint { kPickHero = 1, kRevive };

// A quality of 0 or less gives the career alone; quality 3 puts the text found under h_quality_3
// and a space before it.
std::string gradeAndCareer(const HeroData& hero) {
    if (hero.getQuality() <= 0) return hero.getCareerName();
    return config().getMonsterCharactor(formatText("h_quality_%d", hero.getQuality())) + " " + hero.getCareerName();
}

// Walks the whole subtree. A node that is no Sprite keeps its look, but its children are still
// visited.
void turnGrey(Node* node) {
    if (auto* picture = dynamic_cast<Sprite*>(node)) picture->setProgram(shader::kEtcGray);
    for (Node* child : node->getChildren()) turnGrey(child);
}

}  // namespace

GraveYardDialog* GraveYardDialog::create() {
    return make<GraveYardDialog>();
}

bool GraveYardDialog::init() {
    return initBuilding({"GraveYard.csb", building::kGraveyard, UIStatusGraveyard, "mudi", tutorial::kGraveyard});
}

// Rounds to the nearest whole water, with 1 as the least: a worth of 300 makes 0.6 and costs 1,
// 1700 makes 3.4 and costs 3, 1800 makes 3.6 and costs 4.
int GraveYardDialog::recoveryPrice(float worth) {
    const float water = worth * kWaterPerGold;
    return water < 1 ? 1 : static_cast<int>(std::lround(water));
}

void GraveYardDialog::initDialog() {
    BuildingDialog::initDialog();
    m_list = require<ListView>("ListView_2");
    m_heroPanel = require("Panel_1");
    // The panel starts where moveUp() leaves it, which agrees with the initial true of
    // m_isEquipPanelUp.
    m_heroPanel->setPosition(require("upPos")->getPosition());
    auto* model = require<Widget>("Panel_2");
    m_list->setItemModel(model);
    model->setVisible(false);
}

void GraveYardDialog::addEvents() {
    BuildingDialog::addEvents();
    m_list->onItem([this](ListEvent event) {
        if (event == ListEvent::ItemTapped) showHeroDetail(m_list->getCurSelectedIndex());
    });
    onClick("Button_6", [this] { moveUp(); });
    onClick("Button_2", [this] { buyHeroEquips(); });
    onClick("Button_2_0_0", [this] { buyDeadHero(); });
    for (const EnumEquipmentType slot : kEquipmentSlots) {
        Node* box = equipBox(slot);
        // A box takes a touch only if it begins inside, and the choice is toggled on release,
        // wherever the finger is by then.
        box->addTouchListener({.began = [box](const Touch& touch) { return box->containsWorldPoint(touch.location); },
                               .ended = [this, slot](const Touch&) { loadEquipSelect(slot); },
                               .swallow = true});
    }
    // When a lesson covers the opening, onOpened() leaves the hint out and it comes from here,
    // once the tutorial dialog is gone.
    notifications().observe(this, msg::kTutorialDialogHided, [this] { showFirstHint(); });
}

void GraveYardDialog::onOpened() {
    ui().hideHeadList(true);
    m_tipController->loadGraveyardTips(getRoot());
    if (!isLessonOpen()) showFirstHint();
    refreshUI();
}

void GraveYardDialog::onClosed() {
    ui().hideBagDialog();
}

void GraveYardDialog::showFirstHint() {
    if (!profile().getDeadHeroes().empty()) m_tipController->showNextTip(kPickHero);
}

void GraveYardDialog::refreshUI() {
    m_list->removeAllItems();
    for (HeroData* hero : profile().getDeadHeroes()) fillRow(m_list->pushBackDefaultItem(), hero);
    setShown("LC_nobody", profile().getDeadHeroes().empty());
}

void GraveYardDialog::fillRow(Widget* row, HeroData* hero) {
    row->setVisible(true);
    Sprite* head =
        addCentred(row->require("Image_4"), CastleUIManager::getHeadIcon(hero->getUnitId(), hero->getQuality()));
    head->setScale(0.8f);
    turnGrey(head);

    // A hero waiting since day 10 has 10 + 40 - 35 = 15 days left on day 35.
    const int daysLeft = hero->getStartWatingDay() + kDaysUntilLost - profile().getDay();
    writeText(row, "lc_hero_name", hero->getName(), gradeColor(hero->getQuality()));
    writeText(row, "lc_hero_career", gradeAndCareer(*hero), kDetailColor);
    writeText(row, "Text_3", std::to_string(hero->getLevel()), kDetailColor);
    writeText(row, "lc_deadinfo", formatText(kit::uiText("leftReviveDay"), daysLeft), colors::kGreen);
    // A day can pass while the row is up, and take its hero for good.
    kit::onClick(row->require<Button>("Button_del"), [this, hero = RefPtr<HeroData>(hero)] { delDeadHero(hero); });
}

void GraveYardDialog::showHeroDetail(int row) {
    Widget* tapped = m_list->getItem(row);
    // The delete button lies inside the row, so its taps are sorted out by where the finger was
    // lifted; otherwise the panel would come down along with the question.
    if (!tapped || tapped->require("Button_del")->containsWorldPoint(m_list->getTouchEndPosition())) return;
    // The dead can have become fewer than the rows on show. An index past their end redraws the
    // list instead of reaching at().
    if (row >= std::ssize(profile().getDeadHeroes())) return refreshUI();
    for (Widget* other : m_list->getItems()) other->require("Image_4")->removeChildByTag(kRowFrameTag);
    addCentred(tapped->require("Image_4"), kit::sprite("frame_touxiang.png"), 1, kRowFrameTag);
    m_currentHero = profile().getDeadHeroes().at(row);
    moveDown();
}

Node* GraveYardDialog::equipBox(EnumEquipmentType slot) const {
    return m_heroPanel->require(formatText("equipslot_%d", slot));
}

// Draws the slots afresh: emptying a box removes both the picture and the mark of choice. It needs
// a current hero.
void GraveYardDialog::refreshEquipBox() {
    for (const EnumEquipmentType slot : kEquipmentSlots) {
        Node* box = equipBox(slot);
        box->removeAllChildren();
        if (ItemGameObject* worn = m_currentHero->getEquipment(slot)) {
            // The slots stand in two rows: a level below the picture would lie under the row beneath.
            worn->setLabelOnPicture(true);
            addCentred(box, worn->getNode(), 1, kItemTag);
        }
        if (contains(m_selectedEquips, slot)) addCentred(box, kit::sprite("batch_select.png"), 1, kChoiceTag);
    }
    setText("text_heroname", m_currentHero->getName());
    setText("money_0_0", kit::grouped(m_currentHero->getGraveyardReviveWater()));
    setText("money", kit::grouped(getTotalRecoverEquipmentMoney()));
}

void GraveYardDialog::moveDown() {
    m_isEquipPanelUp = false;
    // The chosen slots belonged to the hero shown before, and the price drawn next is worked out
    // from them.
    m_selectedEquips.clear();
    refreshEquipBox();
    const Vec2 rest = require("downPos")->getPosition();
    m_heroPanel->stopActionByTag(kMoveAction);
    // The slide starts from the window's height even if the panel was already down, sinks 50 below
    // its rest and comes back. The hint waits until it stands still.
    m_heroPanel->setPosition(rest.x, winSize().height);
    m_heroPanel->runAction(act::sequence(act::moveTo(0.3f, rest - Vec2{0, kOvershoot}), act::moveTo(0.1f, rest),
                                         act::call([this] { m_tipController->showNextTip(kRevive); })),
                           kMoveAction);
}

void GraveYardDialog::moveUp() {
    // Set before the slide begins, so presses during its 0.2 seconds are already ignored.
    m_isEquipPanelUp = true;
    m_selectedEquips.clear();
    TipController::hideTip();
    const auto pointAtList = [this] {
        if (!profile().getDeadHeroes().empty()) m_tipController->showSpecificTip(kPickHero);
    };
    m_heroPanel->stopActionByTag(kMoveAction);
    m_heroPanel->runAction(act::sequence(act::moveTo(0.2f, require("upPos")->getPosition()), act::call(pointAtList)),
                           kMoveAction);
}

void GraveYardDialog::loadEquipSelect(EnumEquipmentType slot) {
    // The flag is tested first, because with the panel up there may be no hero to ask. Empty slots
    // are refused, so a chosen slot has a piece to price.
    if (m_isEquipPanelUp || !m_currentHero->getEquipment(slot)) return;
    if (!eraseFirst(m_selectedEquips, slot)) m_selectedEquips.push_back(slot);
    refreshEquipBox();
}

// The worths are added before rounding, so pieces bought together can cost less: two of 300 make
// 1.2 water and cost 1, while bought singly they cost 1 each. An empty choice costs 0, not the
// minimum of 1.
int GraveYardDialog::getTotalRecoverEquipmentMoney() const {
    float worth = 0;
    for (const EnumEquipmentType slot : m_selectedEquips) {
        worth += static_cast<float>(m_currentHero->getEquipment(slot)->getEquipment()->getGraveyardPrice());
    }
    return m_selectedEquips.empty() ? 0 : recoveryPrice(worth);
}

// The tag allows one question at a time. The amount is fixed when the question is asked, and that
// same amount is checked and paid on a yes.
void GraveYardDialog::ask(const std::string& text, int water, std::function<void()> onYes) {
    if (ui().findOnScene(kQuestionTag)) return;
    YesNoDialog* question =
        kit::confirm(this, {.text = text, .price = kit::Price{enumResourceType::Water, water}, .tag = kQuestionTag});
    if (!question) return;
    // Both questions are about the hero on the panel, whom a passing day can take from the graveyard meanwhile.
    question->setOnYesClick(this, [this, question, water, hero = m_currentHero, onYes = std::move(onYes)](Object*) {
        // Hero and water are both checked before anything is taken, so a refused yes costs
        // nothing.
        if (!contains(profile().getDeadHeroes(), hero)) {
            question->hideDialog(true);
            return forgetCurrentHero();
        }
        if (profile().getResource(enumResourceType::Water) < water) return ui().showGotoStoreRequire();
        question->hideDialog(true);
        profile().addResource(enumResourceType::Water, -water);
        onYes();
    });
}

void GraveYardDialog::buyHeroEquips() {
    if (m_isEquipPanelUp) return;
    if (m_selectedEquips.empty()) return kit::toast(config().getBagInfo("select_recover_equip"), kRefusalHeight);
    // Each chosen piece needs its own place: three pieces with two empty places are refused before
    // the question appears.
    if (inventory().getEmptyCount(ContainerBag) < std::ssize(m_selectedEquips))
        return kit::toastMsg("notEnoughSpace", 0.6f);
    ask(config().getBagInfo("warm_content_1"), getTotalRecoverEquipmentMoney(),
        [this] { onYesButtonClickedForEquip(); });
}

void GraveYardDialog::onYesButtonClickedForEquip() {
    for (const EnumEquipmentType slot : m_selectedEquips) {
        // This reference holds the piece on its way from the hero to the bag, since its name is
        // still read for the message.
        const RefPtr<ItemGameObject> piece = m_currentHero->getEquipment(slot);
        equipBox(slot)->removeAllChildren();
        inventory().exchangeContainer(piece, ContainerBag, -1, m_currentHero);
        playSound("chuanzhuangbei");
        ui().showWeakMsgInfo(kit::msgText("buyEquipSuccess"), piece->getItem()->getNameStr(),
                             windowAt(0.5f, kRefusalHeight));
    }
    // Must come before the redraw: these slots are bare now, and the price would be read through a
    // missing piece.
    m_selectedEquips.clear();
    refreshEquipBox();
}

void GraveYardDialog::buyDeadHero() {
    if (m_isEquipPanelUp) return;
    // The callback carries its own reference to the hero, so it revives the one asked about even
    // if the panel's hero changes.
    ask(config().getBagInfo("warm_content"), m_currentHero->getGraveyardReviveWater(),
        [this, hero = m_currentHero] { revive(hero); });
    m_tipController->showNextTip(TipController::kFinished);
}

// The hero is saved only after its state is set, so the record holds it alive, on standby and at
// full health. The rows are rebuilt last, from the shortened list of the dead.
void GraveYardDialog::revive(HeroData* hero) {
    hero->setCurrentHp(hero->getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Final));
    hero->setAppointStatus(AppointStandby);
    hero->setIsDead(false);
    profile().getRoster().emplace_back(hero);
    eraseFirst(profile().getDeadHeroes(), hero);
    profile().saveHero(hero);
    kit::toastMsg("aliveSuccess", kRefusalHeight);
    if (HeadListLayer* heads = ui().getHeadListLayer()) heads->refresh();
    forgetCurrentHero();
}

// The hero to delete travels with the question, so the panel's hero is the same however the question is closed.
void GraveYardDialog::delDeadHero(HeroData* hero) {
    if (ui().findOnScene(kQuestionTag)) return;
    if (!contains(profile().getDeadHeroes(), hero)) return refreshUI();
    const auto bury = [this, doomed = RefPtr<HeroData>(hero)] { onYesDelClicked(doomed); };
    kit::confirm(this, {.text = kit::uiText("del_hero_warning"), .onYes = bury, .tag = kQuestionTag});
}

void GraveYardDialog::onYesDelClicked(HeroData* hero) {
    // The hero may have left the graveyard while the question stood open, so this is tested again
    // before the record is deleted.
    if (!contains(profile().getDeadHeroes(), hero)) return forgetCurrentHero();
    profile().deleteHero(hero->getGlobalId());
    eraseFirst(profile().getDeadHeroes(), hero);
    forgetCurrentHero();
}

// moveUp() raises the flag before the hero is dropped, so the handlers of slots and buttons stop
// at the flag and do not reach a null hero.
void GraveYardDialog::forgetCurrentHero() {
    moveUp();
    m_currentHero = nullptr;
    refreshUI();
}
