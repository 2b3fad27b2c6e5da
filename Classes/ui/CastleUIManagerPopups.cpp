/*
 * Shows the detail boxes of items and skills near a given point, and compares a piece of equipment
 * with what the hero on the open sheet wears. One item box is reused from item to item, while a
 * skill box is made anew and first clears both kinds. Each box is filled, then placed by its size,
 * and last passed to correctBoxOverDevice.
 */
#include <algorithm>
#include <cmath>

#include "castle/heroes/HeroDetailDialog.h"
#include "castle/heroes/SkillBox.h"
#include "castle/items/Bag.h"
#include "castle/items/ItemBox.h"
#include "castle/items/WareHouse.h"
#include "config/ids/Careers.h"
#include "model/EquipmentObject.h"
#include "model/HeroData.h"
#include "model/ItemGameObject.h"
#include "ui/CastleUIManager.h"
#include "ui/ItemPopupRules.h"

using namespace engine;

namespace {

constexpr float kBesideDistance = 250;
constexpr float kAboveItem = 92;
constexpr float kAboveSkill = 65;
constexpr float kWindowMargin = 20;
constexpr float kSheetGap = 10;
constexpr char kBackdropName[] = "grey_bottom";

}  // namespace

// A null icon means hide. Null is also returned when the box already shows this very icon, so it
// does not mean that the box is closed.
ItemBox* CastleUIManager::showItemGODetail(ItemGameObject* icon, Vec2 point, int buttons, HeroData* hero) {
    if (!icon) hideItemGODetail();
    auto* box = findOnScene<ItemBox>(tag::kItemBox);
    if (!icon || !getMainScene() || (box && box->getItemGO() == icon)) return nullptr;

    if (!box) {
        box = ItemBox::create();
        box->setAnchorPoint(anchor::kCenter);
        getMainScene()->addChild(box, zorder::kItemBox, tag::kItemBox);
    }
    const ItemObject& item = *icon->getItem();
    box->loadItemInfo(icon, item_popup::buttonsFor(item, buttons, getUIStatus(true), getUIStatus(false)), hero);
    // The position depends on the box's content size, so the item is loaded first.
    box->setPosition(itemBoxPosition(*box, item, point));
    correctBoxOverDevice(box);
    return box;
}

Vec2 CastleUIManager::itemBoxPosition(const Node& box, const ItemObject& item, Vec2 point) const {
    const Vec2 centre = getPosAt(0.5f, 0.5f);
    // To the side with more room, at mid-height of the window. With the centre at 640, a point at
    // 300 gives 550 and one at 900 gives 650.
    const Vec2 beside{point.x + (point.x < centre.x ? kBesideDistance : -kBesideDistance), centre.y};

    const HeroDetailDialog* sheet = getHeroDetailDialog();
    if (sheet && m_heroDetailStyle == HeroDetailStyle::BesideBag && item.getContainerType() == ContainerBag) {
        // The sheet's right edge in whole units. With the edge at 500 and a box 300 wide, the
        // box's centre may not be left of 500 + 10 + 150 = 660.
        const float sheetEdge =
            std::trunc(std::trunc(sheet->getUIWorldPos().x) + sheet->getBackgroundSize().width * sheet->getScale());
        // Clear of the sheet, which shows what wearing the piece would change.
        return {std::max(beside.x, sheetEdge + kSheetGap + box.getContentSize().width / 2), beside.y};
    }
    if (getUIStatus(true) == UIStatusSettlement || item.getContainerType() != ContainerNone) return beside;

    // An item of a list: above it where there is room.
    const float half = box.getContentSize().height / 2;
    // For a window 640 high and a box of 200, the centre must stay below 520. A point at 300 gives
    // 492, so the box goes above; one at 350 gives 542, so the box goes to the right at the
    // point's own height.
    const Vec2 above = point + Vec2{0, kAboveItem + half};
    return above.y < std::trunc(winSize().height - half - kWindowMargin) ? above : point + Vec2{kBesideDistance, 0};
}

void CastleUIManager::hideItemGODetail() {
    if (!getMainScene()) return;
    getMainScene()->removeChildByTag(tag::kItemBox);
    // The reading panel hangs on the running scene, not on the main scene, so it needs its own
    // removal.
    if (Scene* running = director().getRunningScene()) running->removeChildByTag(tag::kReadingPanel);
}

SkillBox* CastleUIManager::showSkillDetail(SkillData* skill, Vec2 point) {
    hideItemGODetail();
    hideSkillDetail();
    if (!getMainScene()) return nullptr;

    SkillBox* box = SkillBox::create();
    box->loadSkillInfo(skill);
    box->setAnchorPoint(anchor::kCenter);
    getMainScene()->addChild(box, zorder::kSkillBox, tag::kSkillBox);

    const float half = box->getContentSize().height / 2;
    // Above the point, but with the top edge at least kWindowMargin below the window's top: in a
    // window 640 high, a box of 200 is centred no higher than 520.
    box->setPosition(point.x, std::min(point.y + kAboveSkill + half, winSize().height - kWindowMargin - half));
    correctBoxOverDevice(box);
    return box;
}

void CastleUIManager::hideSkillDetail() {
    if (Layer* scene = getMainScene()) scene->removeChildByTag(tag::kSkillBox);
}

// Compares with the piece worn in the same slot; an empty slot is passed as null. Nothing happens
// when quiet is set, no sheet is open or the icon holds no equipment.
void CastleUIManager::checkHeroData(ItemGameObject* icon, bool quiet) {
    HeroDetailDialog* sheet = getHeroDetailDialog();
    const EquipmentObject* piece = icon ? icon->getEquipment() : nullptr;
    if (quiet || !sheet || !piece) return;

    const ItemGameObject* worn = sheet->getItemGO(piece->getLocationType());
    const HeroData* hero = sheet->getHeroData();
    const bool healsByAttack = hero && career::isHealer(hero->getUnitId());
    sheet->checkEquipData(item_popup::differences(
        piece->getProperties(), worn ? &worn->getEquipment()->getProperties() : nullptr, healsByAttack));
    sheet->runBlinkSelectFame(piece->getLocationType(), true);
}

void CastleUIManager::removeCheckData() {
    HeroDetailDialog* sheet = getHeroDetailDialog();
    if (!sheet) return;
    sheet->removeCompareData();
    sheet->runBlinkSelectFame(EnumEquipmentType::Weapon, false);
}

// The name lookup makes a repeated call harmless. Factors multiply the node's size: 200 by 100
// with 1.2 and 1.5 gives 240 by 150.
void CastleUIManager::addGreyBottomTo(Node* node, float widthFactor, float heightFactor, int opacity) {
    if (!node || node->getChildByName(kBackdropName)) return;
    const Size size = node->getContentSize();
    NineSlice* backdrop =
        NineSlice::create("diban_renwumiaoshu.png", {size.width * widthFactor, size.height * heightFactor});
    backdrop->setPosition(size.center());
    backdrop->setOpacity(opacity);
    node->addChild(backdrop, -1, kBackdropName);
    // Lets the backdrop fade together with the node.
    node->setCascadeOpacityEnabled(true);
}

// The icon must not be null. An item in a bag or warehouse that is not open counts as not visible;
// one in neither counts as visible.
bool CastleUIManager::isItemVisible(const ItemGameObject* icon) const {
    const auto isOnShownPage = [icon](const ContainerDialog* dialog) {
        return dialog && dialog->IsInContainerZone(icon->getItem()->getPosID());
    };
    switch (icon->getItem()->getContainerType()) {
        case ContainerBag: return isOnShownPage(getBagDialog());
        case ContainerWareHouse: return isOnShownPage(getWareHouse());
        default: return true;
    }
}
