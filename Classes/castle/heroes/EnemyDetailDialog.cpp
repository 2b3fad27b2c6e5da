/*
 * Fills one sheet from a RoundActor and keeps that fighter in m_actor, which the loading steps and
 * the drop slots read. The fighter is stored before the layout is initialised, because initDialog
 * fills the sheet from it at once. Values, traits, skills and the figure are written on each
 * refresh, while the drops are looked up when their tab is opened. Each filled drop slot carries
 * its item as user object, and the touch handlers turn that into the floating details.
 */
#include "castle/heroes/EnemyDetailDialog.h"

#include <cmath>
#include <optional>

#include "app/HueHelper.h"
#include "battle/actor/ActorArmature.h"
#include "battle/actor/RoundActor.h"
#include "battle/skill/SkillData.h"
#include "castle/heroes/SheetParts.h"
#include "castle/heroes/StanceDiagram.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "dungeon/map/DungeonEnums.h"
#include "model/CharactorData.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// The key under which the figure's hue changes are registered with HueHelper, so that they can be
// released together.
constexpr unsigned kHueOwner = 1000000;
constexpr int kSkillRows = 5;
constexpr int kDropSlots = 3;
constexpr int kFigureTag = 1000;
constexpr float kTapSlack = 20;
constexpr char kDropPanel[] = "Panel_drop_equip";
constexpr char kNoDrops[] = "LC_no_drops";
// A drop slot holds the quality frame, the equipment's picture over it and its level beside.
constexpr int kDropFrameTag = 99;
constexpr int kDropIconTag = 100;
constexpr int kDropLevelTag = 98;
constexpr int kDropFrameZOrder = 10;
constexpr int kDropIconZOrder = 11;
constexpr int kDropLevelZOrder = 12;
constexpr int kDropLevelFontSize = 20;
// Counted from the centre of the icon: in a slot of 100 by 100 the level stands at (81, -19), just
// below the slot's lower edge.
constexpr Vec2 kDropLevelCorner{31, -69};
constexpr float kFigureHeight = 230;
constexpr float kFigureShare = 0.9f;

// Nothing for a property that the sheet leaves out.
std::optional<float> valueOf(const RoundActor& fighter, EnumBaseProperty property) {
    switch (property) {
        case EnumBaseProperty::Attack: return fighter.getDamage();
        case EnumBaseProperty::Speed: return fighter.getSpeed();
        case EnumBaseProperty::Protection: return fighter.getProtect();
        case EnumBaseProperty::Penetration: return fighter.getPenetration();
        case EnumBaseProperty::Dodge: return fighter.getDodge();
        case EnumBaseProperty::Accuracy: return fighter.getAcc();
        case EnumBaseProperty::Critical: return fighter.getCritical();
        case EnumBaseProperty::DeathRes: return fighter.getDeathRes();
        case EnumBaseProperty::CriticalRes: return fighter.getCriticalRes();
        case EnumBaseProperty::HealPoint: return fighter.getHealPoint();
        case EnumBaseProperty::Recovery: return fighter.getRecover();
        // showValues skips such a row, and its label keeps the text it had.
        default: return std::nullopt;
    }
}

// White for an unchanged value, green for a raised one, red for a lowered one: 10 to 12 is green,
// 10 to 8 red. The tolerance is absolute, so from about 16 upwards, where neighbouring floats lie
// further apart than it, any difference at all counts.
Color CompareData(float base, float current) {
    if (std::abs(current - base) <= 1e-6f) return colors::kWhite;
    return current > base ? colors::kGreen : colors::kRed;
}

}  // namespace

EnemyDetailDialog* EnemyDetailDialog::create(RoundActor* fighter) {
    auto* dialog = new EnemyDetailDialog();
    return adopt(dialog, dialog->initWithActor(fighter));
}

EnemyDetailDialog::~EnemyDetailDialog() {
    HueHelper::getInstance()->releaseHues(kHueOwner);
}

bool EnemyDetailDialog::initWithActor(RoundActor* fighter) {
    // The order matters: initDialog reads m_actor, and a null fighter ends the call before the
    // layout is touched.
    return loadEnemyDetail(fighter) && BaseDialog::init("EnemyDetailDialog.csb");
}

bool EnemyDetailDialog::loadEnemyDetail(RoundActor* fighter) {
    // A false result leaves m_actor as it was. For create that means failure, while
    // refreshNewEnemyDetail ignores it and redraws the fighter already held.
    if (!fighter || fighter == m_actor) return false;
    m_actor = fighter;
    return true;
}

void EnemyDetailDialog::initDialog() {
    kit::setAtOneSize({require("LC_drops"), require("LC_skills")});
    refreshNewEnemyDetail(m_actor);
}

void EnemyDetailDialog::addEvents() {
    BaseDialog::addEvents();
    onClick("Button_skill", [this] { showTab(true); });
    onClick("Button_tap", [this] { showTab(false); });
    auto* traits = require<ListView>("charactor_panel");
    const auto onTrait = [traits](ListEvent event) {
        // Whatever happens on the list first takes the old bubble away, and only a press puts up a
        // new one. The same handler serves both of watchList's callbacks.
        sheet::hideTraitBubble();
        if (event == ListEvent::ItemPressed) sheet::showTraitBubble(*traits);
    };
    sheet::watchList(*traits, onTrait, onTrait);
}

void EnemyDetailDialog::showDialog(enumDialogAniType type, int, int) {
    BaseDialog::showDialog(type);
    // The sheet opens on its skills each time, whichever tab was left open before.
    showTab(true);
}

void EnemyDetailDialog::onDialogHided() {
    agentClosed();
    // The trait bubble and the item details are shown through shared helpers, not by this dialog,
    // so they are taken down here along with it.
    sheet::hideTraitBubble();
    CastleUIManager::sharedInstance()->hideItemGODetail();
}

void EnemyDetailDialog::refreshNewEnemyDetail(RoundActor* fighter) {
    // The result doesn't matter here: for the same fighter the sheet is written again from its
    // present state. The drop slots are left to showTab.
    loadEnemyDetail(fighter);
    updateBaseInfo();
    loadSkill();
    loadEnemyArmature();
}

void EnemyDetailDialog::updateBaseInfo() {
    const ConfigManager* config = ConfigManager::sharedInstance();
    // The bar takes a percentage, so a ratio of 0.25 becomes 25.
    require<LoadingBar>("LoadingBar_blood")->setPercent(m_actor->getHpRatio() * 100);
    setText("Text_blood", formatText("%.0f/%.0f", m_actor->getCurrentHP(), m_actor->getMaxHP()));
    setText("lc_txt_name", m_actor->getCareer());
    setText("lc_txt_professional", config->getMonsterCharactor(m_actor->getTypeStr()));
    setText("txt_level", std::to_string(m_actor->getLevel()));
    const bool hasRank = m_actor->getQualityLevel() != EnumMonsterType::Normal;
    // The rank's text key is built from its number, so level 2 looks up "m_quality_2". A normal
    // monster gets an empty text, which also wipes the rank of a fighter shown earlier.
    setText("lc_txt_quality",
            hasRank ? config->getMonsterCharactor(formatText("m_quality_%d", m_actor->getQualityLevel())) : "");
    showValues();
    showTraits();
}

void EnemyDetailDialog::showValues() {
    // These are the values that the present ones are measured against for the arrows.
    const PropertyTable& loaded = m_actor->getLoadedProperties();
    for (const sheet::StatRow& row : sheet::statRows()) {
        const std::optional<float> value = valueOf(*m_actor, row.property);
        if (!value) continue;
        Text* label = require<Text>(row.label);
        label->setString(row.format(*value));
        // Penetration shows its figure but never an arrow.
        if (row.property == EnumBaseProperty::Penetration) continue;
        // A property that is absent from the loaded table has nothing to be compared with and gets
        // no arrow either.
        if (const auto base = loaded.find(row.property); base != loaded.end()) {
            sheet::showUpOrDownArrow(*label, CompareData(base->second, *value));
        }
    }
}

void EnemyDetailDialog::showTraits() {
    auto* list = require<ListView>("charactor_panel");
    // Without this, showing another fighter would add its traits below those of the former one.
    list->removeAllItems();
    for (CharactorData* trait : m_actor->getCharactors()) {
        list->pushBackCustomItem(sheet::makeTraitItem(trait, trait->isGoodChara() ? kit::kGreen : colors::kRed));
    }
    // The heading goes when there is no trait to stand under it.
    setShown("LC_text_chara", list->getItemCount() > 0);
}

void EnemyDetailDialog::loadSkill() {
    RefVector<SkillData> skills = m_actor->getSkillVector();
    // This works on the local list, so the fighter keeps its skills. The loop below reads
    // getConfig() without a check and relies on skills without one being gone.
    std::erase_if(skills, [](const SkillData* skill) { return skill->isExchange() || !skill->getConfig(); });
    StanceDiagram stance;
    for (int row = 1; row <= kSkillRows; ++row) {
        Text* name = require<Text>(formatText("skill_%d", row));
        Text* description = require<Text>(formatText("skill_describ_%d", row));
        // Rows count from 1 and skills from 0. With three skills, rows 1 to 3 are filled and 4 and
        // 5 hidden; a sixth skill would not be shown.
        const SkillData* skill = row <= std::ssize(skills) ? skills[row - 1].get() : nullptr;
        name->setVisible(skill != nullptr);
        description->setVisible(skill != nullptr);
        if (!skill) continue;

        const std::string words = localText(skill->getConfig()->description);
        kit::setText(name, localName(*skill->getConfig()));
        // A description may come back as the word "null", and the row then shows a placeholder
        // text.
        kit::setText(description, words == "null" ? "need a skill describe !" : words);
        // The name must have its text by now, since the description starts 20 to the right of it.
        // The wrapping width in turn needs that position: in a panel 500 wide, a description at
        // 180 wraps at 320.
        kit::placeRightOf(description, name, 20);
        description->getLabel()->setMaxWidth(name->getParent()->getContentSize().width - description->getPositionX());
        stance.addSlot(*skill, false);
    }
    // Runs once after the rows, and also when the fighter has no skill to show, so the diagram is
    // updated for every fighter.
    stance.updateLaunchAndTarget2(*getRoot());
}

void EnemyDetailDialog::loadEnemyArmature() {
    // The hues belong to the sprites of the former figure, so they are released before that figure
    // is replaced. The lambda below gives the scale: a figure 460 high gets 230 / 460 * 0.9 = 0.45
    // and stands 207 high.
    HueHelper::getInstance()->releaseHues(kHueOwner);
    // Every monster stands at nine tenths of the stand's height, however wide it is.
    Armature* figure = sheet::showFigure(*getRoot(), m_actor->getUnitID(), kFigureTag,
                                         [](Size size) { return kFigureHeight / size.height * kFigureShare; });
    if (!figure) return;

    // The colour is taken from the fighter's own figure in battle; a fighter without one counts as
    // white.
    const Color tint = m_actor->getArmature() ? m_actor->getArmature()->getColor() : colors::kWhite;
    figure->setColor(tint);
    const float hue = static_cast<float>(m_actor->getcurrentHue());
    // A tinted figure keeps its tint alone. The hue is applied only to a white one, and a hue of 0
    // would change nothing.
    if (tint != colors::kWhite || hue == 0) return;
    // The hue is set sprite by sprite, so every display of every bone has to be visited, not just
    // the figure.
    for (const Bone* bone : figure->getBones()) {
        for (Sprite* part : bone->getDisplays()) HueHelper::getInstance()->setHue(kHueOwner, part, hue);
    }
}

// Each tab shows the button that leads to the other.
void EnemyDetailDialog::showTab(bool skills) {
    setShown("Button_skill", !skills);
    setShown("Button_tap", skills);
    setShown("Panel_skill", skills);
    setShown(kDropPanel, !skills);
    // The notice is hidden for both tabs first. On the drops tab refreshEquipUI then decides
    // between the panel and the notice, and so may hide the panel shown a line earlier.
    setShown(kNoDrops, false);
    if (!skills) refreshEquipUI();
}

void EnemyDetailDialog::refreshEquipUI() {
    std::vector<const baseWeaponryInfo*> drops;
    GameData::getAllRandomLengendProto(static_cast<int>(enumDropFrom::DFMonster), m_actor->getUnitID(), drops);
    // Just one of the two shows: the panel with at least one drop, the notice with none.
    setShown(kDropPanel, !drops.empty());
    setShown(kNoDrops, drops.empty());
    for (int number = 1; number <= kDropSlots; ++number) {
        const baseWeaponryInfo* record = number <= std::ssize(drops) ? drops[number - 1] : nullptr;
        Node* slot = dropSlot(number);
        // Removal by tag takes only what an earlier call put in and leaves the slot's other
        // children alone. Without it the pictures would pile up each time the tab is opened.
        for (const int tag : {kDropFrameTag, kDropIconTag, kDropLevelTag}) slot->removeChildByTag(tag);
        // The sample item is made at the monster's level. Slots beyond the last record get none,
        // and records beyond the third are not shown.
        EquipmentObject* item = record ? EquipmentObject::bornByProto(record, m_actor->getLevel(), false) : nullptr;
        // onTouchBegan reads the item from here; for an empty slot the null replaces the item of
        // an earlier fighter.
        slot->setUserObject(item);
        slot->setVisible(item != nullptr);
        if (!item) continue;

        const Vec2 centre = slot->getContentSize().center();
        Sprite* frame = kit::sprite(item->getBgFile());
        frame->setPosition(centre);
        slot->addChild(frame, kDropFrameZOrder, kDropFrameTag);
        Sprite* icon = kit::sprite(item->getTextureFile());
        icon->setPosition(centre);
        slot->addChild(icon, kDropIconZOrder, kDropIconTag);
        Label* level = kit::iconLevelLabel(item->getLevel(), kDropLevelFontSize, frame->getContentSize().width);
        level->setPosition(icon->getPosition() + kDropLevelCorner);
        slot->addChild(level, kDropLevelZOrder, kDropLevelTag);
    }
}

Node* EnemyDetailDialog::dropSlot(int number) const {
    return require(formatText("equipslot_%d", number));
}

int EnemyDetailDialog::getSlot(Vec2 worldPoint) const {
    for (int number = 1; number <= kDropSlots; ++number) {
        // Visibility is checked up the whole tree, so a slot can't be hit while its panel is
        // hidden behind the skills tab.
        if (dropSlot(number)->isVisibleInTree() && dropSlot(number)->containsWorldPoint(worldPoint)) return number;
    }
    return -1;
}

// A drop's details show while the finger rests on it.
bool EnemyDetailDialog::onTouchBegan(const Touch& touch) {
    const int number = getSlot(touch.location);
    Node* slot = number > 0 ? dropSlot(number) : nullptr;
    // A slot counts as filled only when it has its frame as well as an item.
    auto* item = slot && slot->getChildByTag(kDropFrameTag) ? slot->getUserObject<ItemObject>() : nullptr;
    ItemGameObject* drop = item ? ItemGameObject::create(item) : nullptr;
    // Also called with null when the touch meets no drop.
    CastleUIManager::sharedInstance()->showItemGODetail(drop, touch.location);
    // A touch on a drop is claimed here and never reaches the base dialog's handler.
    return drop || BaseDialog::onTouchBegan(touch);
}

void EnemyDetailDialog::onTouchMoved(const Touch& touch) {
    // Measured from where the touch began: moving by (10, 10) is about 14 and keeps the details,
    // (15, 15) is about 21 and hides them.
    if (touch.location.distance(touch.start) > kTapSlack) CastleUIManager::sharedInstance()->hideItemGODetail();
}

void EnemyDetailDialog::onTouchEnded(const Touch& touch) {
    BaseDialog::onTouchEnded(touch);
    CastleUIManager::sharedInstance()->hideItemGODetail();
}
