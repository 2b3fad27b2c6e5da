#pragma once

#include "model/HeroTypes.h"

// The picture that lies over the head of a hero at that work; null for one who is free or in a dungeon.
constexpr const char* workEmblem(AppointStatus status) {
    switch (status) {
        case AppointHealing: return "cover_hospital.png";
        case AppointInnWine: return "inn_wine.png";
        case AppointInnCasino: return "inn_casino.png";
        case AppointInnBed: return "inn_bed.png";
        case AppointHunting1:
        case AppointHunting2:
        case AppointHunting3: return "in_shoulie.png";
        case AppointOutdoor: return "in_xiuxing.png";
        default: return nullptr;
    }
}
