/*
 * Runs the forge's window, from the piece offered out of the bag to the piece raised by one level.
 * A message brings the tapped icon to showForgingEquip, which keeps it in m_selectedIcon, shows
 * the next level beside the present one and stores the materials in m_conditions. The button then
 * checks the limits and takes water and materials, or asks for gems when either is short. Both
 * ways of paying end in forge, which raises the piece and shows it again, so that prices and
 * materials match the new level.
 */
#include "dungeon/scene/ForgingSysDialog.h"

#include <algorithm>
#include <cmath>

#include "app/HueHelper.h"
#include "app/Messages.h"
#include "battle/view/ActionCreator.h"
#include "castle/items/ItemBox.h"
#include "dungeon/Services.h"
#include "dungeon/scene/SceneConstants.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "ui/UiKit.h"

using namespace engine;
using namespace dungeon;

namespace {

// The layout's widgets are numbered from 1 to this.
constexpr int kPropertyRows = 6;
constexpr int kPictureTag = 102;
constexpr Size kMaterialCell{72, 100};
constexpr Vec2 kLevelCorner{31, -69};
constexpr int kLevelFontSize = 20;
constexpr Color kChangeColor{0, 255, 0};

// The properties that grow with a level, in the order of their rows, with the keys of their names.
constexpr std::pair<EnumBaseProperty, const char*> kProperties[] = {
    {EnumBaseProperty::Attack, "ap"},         {EnumBaseProperty::HealPoint, "healPoint"},
    {EnumBaseProperty::MaxHp, "basehp"},      {EnumBaseProperty::Accuracy, "acc"},
    {EnumBaseProperty::Critical, "critical"}, {EnumBaseProperty::Dodge, "dodge"},
    {EnumBaseProperty::Protection, "prot"},   {EnumBaseProperty::CriticalRes, "cri_res"},
    {EnumBaseProperty::Speed, "speed"},       {EnumBaseProperty::Recovery, "rpr"},
};

float shownValue(const EquipmentObject& piece, EnumBaseProperty property) {
    // Damage and healing read at least 1, and a rate is turned into percent, so 0.05 reads 5. The
    // piece and its preview both pass through here, which keeps them comparable.
    const float value = piece.getProperty(property);
    if (EquipmentObject::isDamageorHeal(property)) return std::max(value, 1.0f);
    return EquipmentObject::isRateProperty(property) ? value * 100 : value;
}

// A row's figure as it reads: max HP cut to whole points, a float to tenths, the rest rounded to whole units.
double roundedAsShown(EnumBaseProperty property, float value) {
    if (property == EnumBaseProperty::MaxHp) return std::trunc(value);
    if (EquipmentObject::isFloatProperty(property)) return std::nearbyint(value * 10) / 10;
    return std::nearbyint(value);
}

std::string formatValue(EnumBaseProperty property, float value) {
    // Cuts the fraction just as roundedAsShown does. The two must agree, or the change beside a
    // row would not add up.
    if (property == EnumBaseProperty::MaxHp) return std::to_string(static_cast<int>(value));
    return formatShown(EquipmentObject::isFloatProperty(property) ? "%.1f" : "%.0f", value);
}

// The change that forging makes to a row, in the row's own precision, so that it reads what the row will read.
std::string formatChange(EnumBaseProperty property, double change) {
    const bool tenths = EquipmentObject::isFloatProperty(property);
    // Zero is printed apart because the signed formats would write it as +0.
    if (std::abs(change) < 1e-6) return formatShown(tenths ? "%.1f" : "%.0f", 0.0);
    return formatShown(tenths ? "%+.1f" : "%+.0f", change);
}

Widget* createMaterialCell(const SItemPair& need) {
    Widget* cell = Panel::create(kMaterialCell);
    const baseItemInfo* row = GameData::getItemInfoFromMap(need.unitId);
    // The same test as in hasMaterials, so what is grey here is what the button will name as
    // missing.
    const bool isShort = countInBag(need.unitId) < need.count;

    Sprite* picture = kit::sprite(row ? row->texture_file : std::string());
    // Centres the picture in the square at the top of the cell: 100 - 36 = 64 up, which leaves a
    // strip of 28 below for the count.
    picture->setPosition(kMaterialCell.width / 2, kMaterialCell.height - kMaterialCell.width / 2);
    if (isShort) picture->setProgram(kGreyProgram);
    cell->addChild(picture, 0, "sprite");

    Label* count = kit::label(formatText("%d", need.count), 24, isShort ? colors::kRed : colors::kWhite);
    count->setPosition(kMaterialCell.width / 2, 14);
    cell->addChild(count, 1);
    return cell;
}

}  // namespace

ForgingSysDialog* ForgingSysDialog::create() {
    return make<ForgingSysDialog>("ForgingDialog.csb");
}

ForgingSysDialog::ForgingSysDialog() = default;

ForgingSysDialog::~ForgingSysDialog() {
    // showPicture files its tints under this dialog's id, and they are given back together when
    // the dialog goes.
    HueHelper::getInstance()->releaseHues(getObjectId());
}

void ForgingSysDialog::initDialog() {
    Node* panel = require("ui_panel");
    // Anchor and position change together, so the panel stays where it was and the scaling spreads
    // from its left side.
    panel->setAnchorPoint(anchor::kLeft);
    panel->setPosition(panel->getContentSize().at(anchor::kLeft));
    panel->setScale(ui().getScaleFactor());
    // Kept because showPrice paints the price red when water is short and needs the layout's own
    // colour to go back to.
    m_priceColor = require<Text>("priceNum")->getTextColor();
    // Nothing is on the anvil yet; these and the property rows appear when a piece is chosen.
    for (const char* name : {"priceNum", "coin", "curLv_text", "upgradeLv_text"}) setShown(name, false);
    hideProperties();
}

void ForgingSysDialog::addEvents() {
    BaseDialog::addEvents();
    onClick("LC_Button_forging", [this] { onForgingButtonClicked(); });
    notifications().observe(this, msg::kSelectForgingEquip,
                            [this](Object* icon) { showForgingEquip(dynamic_cast<ItemGameObject*>(icon)); });
}

// While the forge is open, a tap in the bag offers the piece to it.
void ForgingSysDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    // This, the bag and the profile's flag are all undone in onDialogHided; a switch added here
    // needs its counterpart there.
    ui().setFButtonEnable(false);
    ui().showBagDialog(ContainerBag, {}, false);
    profile().setIsInForgingHouse(true);
}

void ForgingSysDialog::onDialogHided() {
    ui().setFButtonEnable(true);
    ui().hideItemGODetail();
    ui().hideBagDialog();
    profile().setIsInForgingHouse(false);
}

// ---- The piece on the anvil

EquipmentObject* ForgingSysDialog::equipment() const {
    // Null until a piece is chosen. askForDiamonds and forge use the result unchecked, so they may
    // run only after the button's handler has tested it.
    return m_selectedIcon ? m_selectedIcon->getEquipment() : nullptr;
}

void ForgingSysDialog::showForgingEquip(ItemGameObject* icon) {
    // Anything that is not equipment is ignored, and the piece shown before stays.
    if (!icon || !icon->getEquipment()) return;
    m_selectedIcon = icon;
    const EquipmentObject& piece = *equipment();
    // At the top level both labels show the same level.
    const int nextLevel = std::min(piece.getLevel() + 1, kMaxEquipmentLevel);

    setShown("LC_Text_hint", false);
    for (const auto& [name, level] :
         {std::pair{"curLv_text", piece.getLevel()}, std::pair{"upgradeLv_text", nextLevel}}) {
        setText(name, kit::levelText(level));
        setShown(name, true);
    }
    setText("LC_txt_equip_name", piece.getNameStr());
    require<Text>("LC_txt_equip_name")->setTextColor(ItemBox::getColorByLevel(piece.getQuality()));

    showPicture(piece);
    // The preview is a separate piece of the same unit and quality made one level higher; the
    // player's own piece is not touched until forge.
    showProperties(piece, *EquipmentObject::create(piece.getUnitID(), nextLevel, piece.getQuality()));
    showPrice(piece);
    // Stored because the button later charges this very list, so what is shown is what is taken.
    // It has to be worked out again whenever the level changes.
    m_conditions = forge::getConditionByEquipment(piece.getLevel(), piece.getQuality());
    refreshConditionList();
}

void ForgingSysDialog::showPicture(const EquipmentObject& piece) {
    Node* slot = require("equipslot");
    // Frame, picture and level label share one group, so removing it by its tag clears all of the
    // previous piece.
    slot->removeChildByTag(kPictureTag);
    Node* group = Node::create();
    group->setPosition(slot->getContentSize().center());
    slot->addChild(group, 10, kPictureTag);

    // A piece without a background file gets no frame, and the level label is then sized by the
    // picture instead.
    Sprite* frame = piece.getBgFile().empty() ? nullptr : kit::sprite(piece.getBgFile());
    if (frame) group->addChild(frame);
    Sprite* picture = kit::sprite(piece.getTextureFile());
    group->addChild(picture);
    // A hue of 0 means the picture keeps its own colours.
    if (piece.getHueValue() != 0) HueHelper::getInstance()->setHue(getObjectId(), picture, piece.getHueValue());

    Label* level =
        kit::iconLevelLabel(piece.getLevel(), kLevelFontSize, (frame ? frame : picture)->getContentSize().width);
    level->setPosition(picture->getPosition() + kLevelCorner);
    group->addChild(level, 2);
}

void ForgingSysDialog::hideProperties() {
    for (int row = 1; row <= kPropertyRows; ++row) {
        for (const char* name : {"attribute_%d", "green_text_%d", "upArrow_%d"}) setShown(formatText(name, row), false);
    }
}

void ForgingSysDialog::showProperties(const EquipmentObject& piece, const EquipmentObject& preview) {
    // The new piece may fill fewer rows than the last one, whose rows would otherwise stay on
    // screen.
    hideProperties();
    int row = 0;
    for (const auto& [property, nameKey] : kProperties) {
        // A property at zero is passed over before the row is counted, so the rows have no gaps.
        // After the sixth, further properties are left out.
        if (piece.getProperty(property) == 0 || ++row > kPropertyRows) continue;
        const float value = shownValue(piece, property);
        // Taken between the rounded figures, not the raw ones: max HP going from 104.6 to 105.2
        // reads 104 and then 105, so the change is 1 and not 0.6.
        const double change = roundedAsShown(property, shownValue(preview, property)) - roundedAsShown(property, value);
        const bool rises = change > 1e-6;

        // Finds the current row's widget from a name pattern and makes it visible, so only rows
        // that are filled appear.
        const auto shown = [&](const char* name) {
            Node* node = require(formatText(name, row));
            node->setVisible(true);
            return node;
        };
        kit::setText(shown("attribute_%d"),
                     kit::labelled(ConfigManager::sharedInstance()->getBagInfo(nameKey), formatValue(property, value)));
        kit::setText(shown("green_text_%d"), formatChange(property, change));
        require<Text>(formatText("green_text_%d", row))->setTextColor(kChangeColor);
        static_cast<Sprite*>(shown("upArrow_%d"))->setPicture(rises ? "greenplus.png" : "redReduce.png");
    }
}

void ForgingSysDialog::showPrice(const EquipmentObject& piece) {
    const int water = forge::getCostWaterByEquipment(piece.getDiamondPrice());
    const int owned = profile().getResource(enumResourceType::Water);
    setText("priceNum", formatText("%s / %s", kit::grouped(water), kit::grouped(owned)));
    // Short of water reads like short of a material.
    require<Text>("priceNum")->setTextColor(owned < water ? colors::kRed : m_priceColor);
    // The water price is 0 for a diamond price under 4, and then neither figure nor coin is shown.
    setShown("priceNum", water > 0);
    setShown("coin", water > 0);
}

void ForgingSysDialog::refreshConditionList() {
    ListView* list = require<ListView>("ListView_item");
    // Built anew each time, since forging changes both what is needed and what the bag still
    // holds.
    list->removeAllItems();
    for (const SItemPair& need : m_conditions) list->pushBackCustomItem(createMaterialCell(need));
}

// ---- Forging

void ForgingSysDialog::onForgingButtonClicked() {
    if (!m_forgeGuard.letThrough()) return;
    const EquipmentObject* piece = equipment();
    if (!piece) return kit::toastMsg("select_forging_equip");
    if (piece->getLevel() >= kMaxEquipmentLevel) return kit::toastMsg("maximum_level");
    // Uses are counted for the forge's cell, not for the piece, so changing the piece does not
    // bring new ones. All these refusals come before anything is spent.
    if (mapModel().getForgingTime(m_Cellid) >= forge::kUsesPerForge) return kit::toastMsg("forging_times");

    const int water = forge::getCostWaterByEquipment(piece->getDiamondPrice());
    // Both tests run before either result is acted on, so a party short of materials and of water
    // is told of both. hasMaterials shows its own message.
    const bool hasAllMaterials = hasMaterials();
    const bool hasWater = profile().getResource(enumResourceType::Water) >= water;
    if (!hasWater) {
        CastleUIManager::sharedInstance()->showWeakMsgInfo("", kit::msgText("moneyNotEnough"),
                                                           CastleUIManager::getPosAt(0.3f, 0.4f));
    }
    // Water and materials are taken together or not at all; one that is short leaves the other
    // untouched.
    if (!hasAllMaterials || !hasWater) return askForDiamonds();

    for (const SItemPair& need : m_conditions) {
        // A legendary piece of low level lists embers with a count of 0, which must not be used
        // up.
        if (need.count > 0) inventory().useItemByUnitId(need.unitId, ContainerBag, need.count);
    }
    profile().addResource(enumResourceType::Water, -water);
    forge();
}

// Names every material that is short, as the list shows each of them in red.
bool ForgingSysDialog::hasMaterials() const {
    std::vector<int> lacking;
    for (const SItemPair& need : m_conditions) {
        if (countInBag(need.unitId) < need.count) lacking.push_back(need.unitId);
    }
    if (lacking.empty()) return true;
    toastMissingItems(lacking);
    return false;
}

void ForgingSysDialog::askForDiamonds() {
    const int price = forge::getCostDiamondByEquipment(equipment()->getDiamondPrice());
    // With too few gems, or in the castle, no question is asked and the messages already shown are
    // the only answer.
    if (profile().getResource(enumResourceType::Gem) < price || ui().getUIStatus(false) == UIStatusCastle) return;
    kit::confirm(this, {.text = kit::msgText("forging_pay_diamond"),
                        .price = kit::Price{enumResourceType::Gem, price},
                        .onYes = [this, price] { onPayDiamondYes(price); },
                        .onNo = [] { playSound("deep_click"); },
                        .tag = kPopupTag});
}

void ForgingSysDialog::onPayDiamondYes(int price) {
    // The piece is forged only if the gems were really taken. Water and materials stay as they
    // are.
    if (kit::spendGems(price)) forge();
}

// Takes no payment itself, so each caller must have charged the party first.
void ForgingSysDialog::forge() {
    Node* slot = require("equipslot");
    ActionCreator::runBattleEffectOn(slot, "anim/ui/jinengshengjitx", slot->getContentSize().center(), true, 0, 100);
    playSound("levelup_skill");
    mapModel().addForgingTime(m_Cellid);

    // The level goes up before the icon's label and the window are refreshed, because both read it
    // from the piece. Showing the piece again also sets the next price and materials.
    equipment()->updateProperty(equipment()->getLevel() + 1);
    m_selectedIcon->resetLevelLabel(equipment()->getLevel());
    showForgingEquip(m_selectedIcon);
    // Sent last, so that whoever redraws the bag finds the new level and the materials already
    // gone.
    inventory().dispatchContentChangeEvent(ContainerBag);
}
