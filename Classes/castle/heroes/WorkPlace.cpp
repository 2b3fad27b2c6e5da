#include "castle/heroes/WorkPlace.h"

#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

const char* placeKey(AppointStatus status) {
    switch (status) {
        case AppointHealing: return "appoint_healing";
        case AppointInnWine:
        case AppointInnCasino:
        case AppointInnBed: return "appoint_entertainment";
        case AppointHunting1:
        case AppointHunting2:
        case AppointHunting3: return "appoint_hunting";
        case AppointOutdoor: return "appoint_outdoor";
        default: return nullptr;
    }
}

}  // namespace

bool isHunting(AppointStatus status) {
    return status == AppointHunting1 || status == AppointHunting2 || status == AppointHunting3;
}

std::string workPlace(const HeroData& hero) {
    const char* key = placeKey(hero.getAppointStatus());
    const int daysLeft = PlayerManager::sharedInstance()->caculateLeftWatingDay(&hero);
    if (!key || (isHunting(hero.getAppointStatus()) && daysLeft <= 0)) return {};
    // Some packs end the place with a blank of their own; the brackets bring the language's spacing.
    std::string place = kit::uiText(key);
    place.erase(place.find_last_not_of(' ') + 1);
    return kit::bracketed(place, formatText(kit::uiText("leftTime"), daysLeft));
}

// Names where the hero is, as the hero sheet does, so that the player knows where to look: a journey that the keep
// sent the hero on by itself is otherwise found nowhere in the town.
std::string busyRefusal(const HeroData& hero) {
    std::string place = workPlace(hero);
    if (place.empty())
        place = kit::uiText(isHunting(hero.getAppointStatus()) ? "appoint_hunting_complete" : "appoint_go_instance");
    return formatText(kit::msgText("currentHeroIsBusy"), hero.getName(), place);
}
