/*
 * Links a building to the head list: while open, the dialog is the list's agent, so a tapped head
 * reaches onHeroTapped(), and closing clears the agent again. putToWork() and setFree() change a
 * hero's status and save it through saveIfHoused().
 */
#include "castle/buildings/HeroServiceDialog.h"

#include "app/Messages.h"
#include "castle/Services.h"
#include "castle/heroes/HeadListLayer.h"
#include "castle/heroes/WorkPlace.h"
#include "model/HeroData.h"
#include "tasks/TipController.h"

using namespace engine;
using namespace services;

namespace {

// The hero sheet opens over a building, so a hero in a slot may have been dismissed. Saving would bring it back.
void saveIfHoused(HeroData& hero, const std::string& startDay = {}) {
    if (contains(profile().getRoster(), &hero)) profile().saveHero(&hero, startDay);
}

}  // namespace

void HeroServiceDialog::onClickedItem(Object* item) {
    if (auto* hero = dynamic_cast<HeroData*>(item)) onHeroTapped(*hero);
}

void HeroServiceDialog::onOpened() {
    if (HeadListLayer* heads = ui().getHeadListLayer()) heads->setAgent(this);
    ui().showHeadlist();
}

void HeroServiceDialog::onClosed() {
    if (auto* heads = ui().findOnScene<HeadListLayer>(tag::kHeadList)) heads->setAgent(nullptr);
    ui().hideHeadList(false);
}

void HeroServiceDialog::startHints() {
    notifications().observe(this, msg::kTutorialDialogHided, [this] { m_tipController->showNextTip(1); });
    // With a lesson open the first hint waits for the observer above; otherwise it is shown at
    // once.
    if (!isLessonOpen()) m_tipController->showNextTipOnHeadList(1);
}

std::string HeroServiceDialog::busyText(const HeroData& hero) {
    return busyRefusal(hero);
}

void HeroServiceDialog::refreshHeadMarks() {
    if (HeadListLayer* heads = ui().getHeadListLayer()) heads->refreshHeroStatus();
}

// Status and starting day are set before the save, so the record includes them. The day goes into
// the hero as a number and to saveHero() as text.
void HeroServiceDialog::putToWork(HeroData& hero, AppointStatus status) {
    hero.setAppointStatus(status);
    hero.setIsPrepared(false);
    hero.setStartWatingDay(profile().getDay());
    saveIfHoused(hero, std::to_string(profile().getDay()));
}

void HeroServiceDialog::setFree(HeroData& hero) {
    hero.setAppointStatus(AppointStandby);
    saveIfHoused(hero);
}
