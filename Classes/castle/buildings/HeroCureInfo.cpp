/*
 * Builds the report line by line when the dialog is initialised: first what a newly reached level
 * unlocked, then the outcome and length of the run, then the stored hero records. The lines are
 * copies of a hidden model made by addLine(), so list and model must be set up before the first
 * one. The records live in the profile until the dialog hides, which empties them.
 */
#include "castle/buildings/HeroCureInfo.h"

#include <algorithm>

#include "app/Messages.h"
#include "castle/Services.h"
#include "config/GameData.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"

using namespace engine;
using namespace services;

namespace {

constexpr float kDateGap = 8;  // between the date and the close button

struct Ending {
    enumMissionState state;
    const char* messageKey;
    const char* picture;
};

// A state missing from this table is no error: addTeamInfo() then writes the duration without
// title or picture.
constexpr Ending kEndings[] = {
    {enumMissionState::Won, "win", "jiesuan_win.png"},
    {enumMissionState::GaveUp, "giveUp", "jiesuan_retreat.png"},
    {enumMissionState::Lost, "teamOver", "jiesuan_dead.png"},
};

ImageView* pictureOf(Widget* line) {
    return line->require<ImageView>("head_image");
}

// The pictures come in several sizes, and the line has room for one.
void fitPicture(Widget* line) {
    constexpr float kSide = 72;
    const Size size = pictureOf(line)->getContentSize();
    // The longer side becomes 72: a picture of 144 by 96 is scaled by 0.5 to 72 by 48. An empty
    // one keeps its scale, which avoids a division by zero.
    if (!size.isEmpty()) pictureOf(line)->setScale(kSide / std::max(size.width, size.height));
}

void showPicture(Widget* line, const char* picture) {
    pictureOf(line)->loadTexture(picture);
    fitPicture(line);
}

std::string withTrait(const char* key, int traitId) {
    return formatText(kit::uiText(key), CharactorData::create(traitId)->getNameStr());
}

}  // namespace

HeroCureInfo* HeroCureInfo::create() {
    return make<HeroCureInfo>("HeroCureInfo.csb");
}

// Chooses the words by where the hero was and whether it is now on standby. An empty text is a
// valid answer: refreshCureInfo() still adds the line, with name and portrait.
std::string HeroCureInfo::describe(const HeroCureStatus& record) {
    const bool isFree = record.toStatus == AppointStandby;
    switch (record.fromStatus) {
        case AppointInnWine:
        case AppointInnCasino:
        case AppointInnBed:
            // The health is cut, not rounded: 57.9 is shown as 57.
            return formatText(kit::uiText(isFree ? "cureComplete" : "curePartly"), static_cast<int>(record.hp));
        case AppointHealing:
            return isFree && GameData::getCharactorInfoFromMap(record.charId)
                       ? withTrait("cureDisadvantage", record.charId)
                       : "";
        case AppointOutdoor:
            if (!isFree) return {};
            // A journey without a trait has the id 0 and gets the plain text; for others
            // isGoodChara() picks which of two texts names the trait.
            if (record.charId == 0) return kit::uiText("travelingOver");
            return withTrait(CharactorData::isGoodChara(record.charId) ? "travelingOverGetGood" : "travelingOverDelBad",
                             record.charId);
        case AppointStandby: return record.toStatus == AppointOutdoor ? kit::uiText("someOneGoTraveling") : "";
        case AppointHunting1:
        case AppointHunting2:
        case AppointHunting3: return kit::uiText("huntComplete");
        default: return {};
    }
}

void HeroCureInfo::refreshCureInfo() {
    writeDate();
    auto* model = require<Widget>("default_item");
    m_list = require<ListView>("cure_info_list");
    m_list->removeAllItems();
    m_list->setItemModel(model);
    model->setVisible(false);

    addUnlockLines();
    addTeamInfo();
    for (const HeroCureStatus& record : profile().getHeroCureStatus()) {
        const HeroData* hero = profile().getHeroDataByGlobalID(record.heroGlobalId);
        // A record whose hero is not found is reported and passed over, so the remaining heroes
        // still get their lines.
        if (!hero) {
            kit::report("cureStatus.heroGlobalId get null");
            continue;
        }
        Widget* line = addLine(hero->getName(), describe(record));
        CastleUIManager::loadHeadIconTexture(pictureOf(line), hero->getUnitId(), hero->getQuality());
        fitPicture(line);
    }
}

void HeroCureInfo::writeDate() {
    const std::string format = config().getTesselUIInfo("tesselUIText", "HeroCureInfo", "LC_Text_day");
    // Days are counted from 0, so the day of the month needs the 1 added. If a month had 30 days,
    // day 65 would give month 2 and day 6.
    const int month = profile().getDay() / kDaysPerMonth;
    const int day = profile().getDay() % kDaysPerMonth + 1;
    // English gives the day first; every other language names the months gone first, as the town's calendar does.
    const bool dayFirst = strings().getCurLanguageStr() == "en";
    Text* date =
        writeText(this, "LC_Text_day", dayFirst ? formatText(format, day, month) : formatText(format, month, day));
    // Placed before its width is limited, because the room left depends on the date's final x.
    kit::placeRightOf(date, require("LC_Text_Lord_log"), 20);
    // The close button stands at the end of the title's row; a long date is set smaller rather than run under it.
    if (const Node* close = find("btnClose"); close && date) {
        // The left edge follows from the anchor: a button 60 wide, anchored at 0.5 and standing at
        // 600, begins at 570. A date at 300 then gets 570 - 8 - 300 = 262.
        const float closeLeft =
            close->getPositionX() - close->getAnchorPoint().x * close->getContentSize().width * close->getScale();
        date->getLabel()->setMaxWidth(std::max(0.0f, closeLeft - kDateGap - date->getPositionX()));
    }
}

void HeroCureInfo::addUnlockLines() {
    const int level = profile().getDiscoveryLv();
    const unLockInfo* unlock = GameData::getUnLockInfoFromMap(level);
    if (!unlock || profile().isUnLockLevel(level)) return;
    // Marked at once, so the next report on the same level adds no unlock lines. A level without
    // an entry returns earlier and stays unmarked.
    profile().setUnLockLevel(level);

    for (const auto& [captionKey, textKey] : {std::pair{"unlockedLevel", unlock->local_unlock_level},
                                              std::pair{"unlockedFunction", unlock->local_unlock_function}}) {
        const std::string unlocked = strings().getStringURI(textKey);
        if (unlocked.empty()) continue;
        Widget* line = addLine(kit::dialogText(captionKey), unlocked);
        showPicture(line, "icon_jiesuo.png");
        for (const char* name : {"hero_name", "cure_text"}) line->require<Text>(name)->setTextColor(kit::kGreen);
    }
}

void HeroCureInfo::addTeamInfo() {
    // Day 12 with an old day of 8 reports 4 days.
    const std::string duration = formatText(kit::uiText("reportDay"), profile().getDay() - profile().getOldDay());
    const Ending* ending = std::ranges::find(kEndings, profile().getMissionStatus(), &Ending::state);
    if (ending == std::end(kEndings)) {
        addLine("", duration);
    } else {
        showPicture(addLine(kit::msgText(ending->messageKey), duration), ending->picture);
    }
}

// Hands the line back so that the caller can add a picture or colours. It is shown explicitly
// because the model it copies is hidden.
Widget* HeroCureInfo::addLine(const std::string& name, const std::string& text) {
    Widget* line = m_list->pushBackDefaultItem();
    line->setVisible(true);
    writeText(line, "hero_name", name);
    writeText(line, "cure_text", text);
    return line;
}

void HeroCureInfo::onDialogHided() {
    // Emptied before the message is posted, so a listener finds no records left and the next
    // report does not repeat them.
    profile().getHeroCureStatus().clear();
    agentClosed();
    notifications().post(msg::kOnReportClosed);
}
