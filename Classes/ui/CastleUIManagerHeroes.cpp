/*
 * Opens the hero sheet and the lists beside it, and answers which hero is selected or focused.
 * showHeroDetail routes each request by type and style, and openHeroSheet records both in
 * m_herolistType and m_heroDetailStyle before it reuses or builds the sheet. The recorded type
 * later decides which panel stepHero, getSeletedHero and clearHeadlistAgent talk to: the head
 * list, the hero bar or the map control. The remaining methods build head icons and change the
 * focused hero.
 */
#include <algorithm>

#include <fmt/format.h>

#include "castle/buildings/HeroBarDialog.h"
#include "castle/heroes/HeadListLayer.h"
#include "castle/heroes/HeroDetailDialog.h"
#include "castle/items/Bag.h"
#include "config/ids/Careers.h"
#include "config/ids/Traits.h"
#include "dungeon/map/DungeonEnums.h"
#include "dungeon/scene/MapControlDialog.h"
#include "dungeon/scene/MapHeroSelect.h"
#include "player/PlayerManager.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr float kSheetHeightShare = 0.538f;
constexpr float kSheetLeftMargin = 30;

// In the order of their pictures' numbers.
constexpr std::array kHeadCareers = {career::kCrusader,    career::kAssassin,   career::kAlchemist,
                                     career::kPriest,      career::kGunner,     career::kKnight,
                                     career::kWitchHunter, career::kWyrmcaller, career::kSeer};

void addQualityFrame(Node& head, int quality) {
    if (quality <= 0) return;
    Sprite* frame = kit::sprite(fmt::format("head_quality_{}.png", quality));
    // Only the widths are matched: a frame picture 120 wide on a head 90 wide is scaled to 0.75 in
    // both directions.
    frame->setScale(head.getContentSize().width / frame->getContentSize().width);
    frame->setPosition(head.getContentSize().center());
    head.addChild(frame, 1, "colorKuang");
}

HeroData* heroAt(const HeroList& heroes, int index, enumLocationType& where) {
    const int last = static_cast<int>(heroes.size()) - 1;
    if (index < 0 || index > last) return nullptr;
    // A lone hero has no place in a line, so where keeps what the caller put there. With four
    // heroes, index 0 is Front, 3 is Back, and 1 and 2 are Middle.
    if (last > 0)
        where = index == 0      ? enumLocationType::Front
                : index == last ? enumLocationType::Back
                                : enumLocationType::Middle;
    return heroes[index];
}

}  // namespace

HeadListLayer* CastleUIManager::createHeadListLayer() {
    if (canOpen(tag::kHeadList)) {
        HeadListLayer* list = HeadListLayer::create();
        if (!list) return nullptr;
        list->setUIPos(getPosAt(1, 0.53f), anchor::kLeft, m_scaleFactor);
        getMainScene()->addChild(list, zorder::kHeadList, tag::kHeadList);
    }
    return findOnScene<HeadListLayer>(tag::kHeadList);
}

// Asking through this getter may build the list, so code that should touch only an existing one
// uses findOnScene instead, as hideHeadList does.
HeadListLayer* CastleUIManager::getHeadListLayer() {
    return createHeadListLayer();
}

HeadListLayer* CastleUIManager::showHeadlist(DragAgent* /*unused*/) {
    HeadListLayer* list = getHeadListLayer();
    if (!list) return nullptr;
    // The slide moves the layer, so the layout is pinned to the layer's own origin, wherever that was left.
    if (!list->getIsDialogShowing()) {
        list->setPosition({});
        list->setUIPos({}, anchor::kLeft, m_scaleFactor);
    }
    list->showDialog(DialogAniRight);
    return list;
}

void CastleUIManager::hideHeadList(bool remove) {
    if (auto* list = findOnScene<HeadListLayer>(tag::kHeadList)) list->hideDialog(remove);
}

void CastleUIManager::moveOutHeadList() {
    if (HeadListLayer* list = getHeadListLayer()) list->moveOut(true);
}

// The panel to detach follows from m_herolistType. Outside the hero bar it is the head list, which
// for MapControl is hidden as well.
void CastleUIManager::clearHeadlistAgent() {
    if (m_herolistType == HeroDetailType::HeroBar) {
        if (HeroBarDialog* bar = getHeroBar()) bar->setAgent(nullptr);
        return;
    }
    if (auto* list = findOnScene<HeadListLayer>(tag::kHeadList)) list->setAgent(nullptr);
    if (m_herolistType == HeroDetailType::MapControl) hideHeadList(false);
}

HeroDetailDialog* CastleUIManager::showHeroDetail(HeroDetailType type, HeroDetailStyle style) {
    // openHeroSheet adds to the main scene without a check of its own, so a missing scene has to
    // stop here.
    if (!getMainScene()) {
        printAssertInfo("m_MainScene == NULL");
        return nullptr;
    }
    if (type == HeroDetailType::HeadList && style == HeroDetailStyle::BesideBag) return showHeroBesideBag();
    if (type == HeroDetailType::HeadList && style == HeroDetailStyle::BesideHeadList) return showHeroBesideHeadList();

    const bool besideDungeonBag = type == HeroDetailType::MapControl && style == HeroDetailStyle::BesideBag;
    if (besideDungeonBag) showBagDialog(ContainerBag, {}, false);
    HeroDetailDialog* sheet = openHeroSheet(type, style);

    // The bag was opened before the sheet, and the modal layer passes from the sheet to the bag
    // only after both calls.
    if (besideDungeonBag) {
        hideModalLayer(sheet);
        showModalLayer(getBagDialog(), true);
    } else if (type == HeroDetailType::MapControl && style == HeroDetailStyle::Centred) {
        showModalLayer(sheet, true);
    } else if (type == HeroDetailType::HeroBar && style == HeroDetailStyle::WithHeroBar) {
        if (HeroBarDialog* bar = getHeroBar()) bar->setAgent(sheet);
    }
    return sheet;
}

HeroDetailDialog* CastleUIManager::showHeroBesideBag() {
    showBagDialog(ContainerBag, {}, false);
    showModalLayer(getBagDialog(), true);

    const enumUIStatus screen = getUIStatus(true);
    // all_of holds for an empty roster too, so having no heroes counts the same as having only
    // dead ones. The toast is limited to the castle and the dungeon selection, and this method
    // leaves the bag open behind it.
    const bool nobodyLives = std::ranges::all_of(PlayerManager::sharedInstance()->getRoster(), &HeroData::isDead);
    if (nobodyLives && (screen == UIStatusCastle || screen == UIStatusDungeonSelect)) {
        kit::toastMsg("nohero");
        return nullptr;
    }
    HeroDetailDialog* sheet = openHeroSheet(HeroDetailType::HeadList, HeroDetailStyle::BesideBag);
    hideModalLayer(getHeadListLayer());
    return sheet;
}

HeroDetailDialog* CastleUIManager::showHeroBesideHeadList() {
    HeadListLayer* list = showHeadlist();
    // Only an empty roster stops the sheet here; a roster of dead heroes still gets one. The list
    // has already been shown, so clearing the focus hides it again when the hero button holds that
    // focus.
    if (PlayerManager::sharedInstance()->getRoster().empty() && getUIStatus(true) == UIStatusCastle) {
        kit::toastMsg("nohero");
        clearFocusFButton(false);
        return nullptr;
    }
    HeroDetailDialog* sheet = openHeroSheet(HeroDetailType::HeadList, HeroDetailStyle::BesideHeadList);
    hideModalLayer(getBagDialog());
    showModalLayer(list, true);
    return sheet;
}

// An open sheet only changes hands: it keeps its place.
HeroDetailDialog* CastleUIManager::openHeroSheet(HeroDetailType type, HeroDetailStyle style) {
    // Recorded before the reuse check, because an open sheet taken over by another panel must
    // answer to that panel from now on.
    m_herolistType = type;
    m_heroDetailStyle = style;
    if (HeroDetailDialog* open = getHeroDetailDialog()) return open;

    HeroDetailDialog* sheet = HeroDetailDialog::create();
    if (!sheet) return nullptr;
    getMainScene()->addChild(sheet, zorder::kHeroDetail, tag::kHeroDetail);
    // Set only on a new sheet. Moving between the bag and the head list needs no update, since
    // both styles give true.
    sheet->setIsCheckToEquipment(style == HeroDetailStyle::BesideBag || style == HeroDetailStyle::BesideHeadList);
    if (style == HeroDetailStyle::Centred) {
        sheet->setUIPos(getPosAt(0.5f, kSheetHeightShare), anchor::kCenter, m_scaleFactor);
        sheet->showDialog(DialogAniNone);
    } else {
        sheet->setUIPos({kSheetLeftMargin, getPosAt(0, kSheetHeightShare).y}, anchor::kLeft, m_scaleFactor);
        sheet->showDialog(DialogAniLeft);
    }
    return sheet;
}

void CastleUIManager::hideHeroDetail() {
    hideDialogByTag(tag::kHeroDetail);
}

void CastleUIManager::refreshHeroDetail() {
    if (HeroDetailDialog* sheet = getHeroDetailDialog()) sheet->refreshUI();
}

void CastleUIManager::refreshEquipUI() {
    if (HeroDetailDialog* sheet = getHeroDetailDialog()) sheet->refreshEquipUI();
}

void CastleUIManager::checkPrevHero() {
    stepHero(false);
}

void CastleUIManager::checkNextHero() {
    stepHero(true);
}

void CastleUIManager::stepHero(bool forward) {
    // A generic lambda serves all three panel types, which need only offer these two methods, and
    // a missing panel is skipped.
    const auto step = [forward](auto* panel) {
        if (panel) forward ? panel->showNextHeroInfo() : panel->showPrevHeroInfo();
    };
    switch (m_herolistType) {
        case HeroDetailType::HeadList: return step(getHeadListLayer());
        case HeroDetailType::HeroBar: return step(getHeroBar());
        case HeroDetailType::MapControl: return step(getMapControlDialog());
    }
}

HeroData* CastleUIManager::getSeletedHero(enumLocationType& where) {
    where = enumLocationType::None;
    PlayerManager* player = PlayerManager::sharedInstance();
    switch (m_herolistType) {
        case HeroDetailType::HeadList: {
            // An empty roster returns before the list is fetched, so the index 0 set below has a
            // hero behind it.
            HeadListLayer* list = player->getRoster().empty() ? nullptr : getHeadListLayer();
            if (!list) return nullptr;
            // A stale selection is reset in the list itself: with index 4 selected and one of five
            // heroes gone, 4 >= 4 selects 0. The hero bar's index is not repaired and yields null
            // when out of range.
            if (list->getSelectedIndex() < 0 || list->getSelectedIndex() >= std::ssize(player->getRoster()))
                list->setSelectedIndex(0);
            return heroAt(player->getRoster(), list->getSelectedIndex(), where);
        }
        case HeroDetailType::HeroBar: {
            const HeroBarDialog* bar = getHeroBar();
            return bar ? heroAt(player->getTavernHeroes(), bar->getSelectedIndex(), where) : nullptr;
        }
        case HeroDetailType::MapControl: {
            MapHeroSelect* party = getMapControlDialog() ? getMapControlDialog()->getHeroSelect() : nullptr;
            return party ? party->getSelectHeroData(where) : nullptr;
        }
    }
    return nullptr;
}

std::string CastleUIManager::getIconFileByRoleId(int unitId) {
    // The position in kHeadCareers is the picture's number less one: kCrusader at 0 gives
    // headicon_1.png, kSeer at 8 gives headicon_9.png. Reordering the table would swap the faces,
    // and a career outside it gives an empty name.
    const int index = indexOf(kHeadCareers, career::of(unitId));
    return index < 0 ? "" : fmt::format("headicon_{}.png", index + 1);
}

Sprite* CastleUIManager::getHeadIcon(int unitId, int quality) {
    Sprite* head = kit::sprite(getIconFileByRoleId(unitId));
    head->setCascadeOpacityEnabled(true);
    addQualityFrame(*head, quality);
    return head;
}

void CastleUIManager::loadHeadIconTexture(ImageView* image, int unitId, int quality) {
    if (!image) return;
    image->loadTexture(getIconFileByRoleId(unitId));
    // The old quality frame is a child, so it has to go before a new one is added. Anything else
    // attached to the image goes with it.
    image->removeAllChildren();
    addQualityFrame(*image, quality);
}

// Goes by the list's getFocusHero, not by the selected index that getSeletedHero uses. Callers
// must expect null, for one when there is no list.
HeroData* CastleUIManager::focusedHero() {
    const HeadListLayer* list = getHeadListLayer();
    return list ? list->getFocusHero() : nullptr;
}

void CastleUIManager::eraseFocusHero() {
    if (HeadListLayer* list = getHeadListLayer()) list->eraseFocusHero();
}

void CastleUIManager::recoverHP() {
    HeroData* hero = focusedHero();
    if (!hero) return;
    hero->setCurrentHp(hero->getProperty(EnumBaseProperty::MaxHp, PropComeFrom::Current));
    PlayerManager::sharedInstance()->saveHero(hero);
}

void CastleUIManager::addChara2Hero(bool good) {
    HeroData* hero = focusedHero();
    if (!hero) return;
    // Good and bad traits start at their own first id but share kPoolSize, so both runs of ids
    // must be that long and without gaps.
    hero->addCharactorById((good ? trait::kFirstGood : trait::kFirstBad) + engine::random::index(trait::kPoolSize));
    PlayerManager::sharedInstance()->saveHero(hero);
}

void CastleUIManager::clearAllBadChara() {
    if (HeroData* hero = focusedHero()) hero->clearBadCharactor();
}
