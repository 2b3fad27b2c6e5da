/*
 * Shows one skill in a box: title, description, slot diagram and the lines from skill_text. The
 * load methods clear the box, add their lines and end in layOut, which measures and shows it. The
 * diagram is entered as a line holding only a zone name; getCustomZoneHeight and getCustomNode
 * answer to that name with its size and a node drawn from m_skill. getLanchSlotUI gives out a
 * variant of the drawing without a box.
 */
#include "castle/heroes/SkillBox.h"

#include "battle/skill/SkillData.h"
#include "castle/heroes/SkillText.h"
#include "config/ConfigManager.h"
#include "config/GameData.h"
#include "dungeon/map/DungeonEnums.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"

using namespace engine;
using skill_text::kFontSize;
using skill_text::words;

namespace {

constexpr char kDiagramZone[] = "c_custom_skill_standslot";
constexpr Size kDiagramSize{300, 35};
constexpr float kDiagramMiddle = 17;
constexpr float kSlotStep = 20;
constexpr int kTitleSize = 28;

// Returns the x of the first slot after it.
float addCaption(Node& diagram, const std::string& key, float x) {
    Label* caption = kit::label(kit::msgText(key), 20, colors::kGray);
    caption->setAnchorPoint(anchor::kLeft);
    caption->setPosition(x, kDiagramMiddle);
    diagram.addChild(caption);
    // The width is cut to a whole number: a caption 47.6 wide at 0 puts the first slot at 67.
    return x + static_cast<int>(caption->getContentSize().width) + kSlotStep;
}

void addMark(Node& diagram, const char* picture, float x) {
    Sprite* mark = kit::sprite(picture);
    mark->setPosition(x, kDiagramMiddle);
    diagram.addChild(mark);
}

// How a blow that reaches several enemies is drawn: the skill box joins two neighbouring targets, the training
// ground marks every target but the front one as joined to the slot before it.
enum class Joins { Neighbours, AllButFront };

// Like the battle line, both sides have their front slot towards the middle.
Node* makeDiagram(const SkillData& skill, Joins joins) {
    Node* diagram = Node::create();
    diagram->setContentSize(kDiagramSize);
    const float standX = addCaption(*diagram, "text_stand", 0);
    // Placed in reverse, so that slot 0 stands furthest right, nearest to the targets, whose slots
    // run from left to right.
    for (int slot = 0; slot < battle::kSlotCount; ++slot) {
        addMark(*diagram, contains(skill.launchSlot, slot) ? "zhanwei_xiao1.png" : "zhanwei_xiao3.png",
                standX + kSlotStep * (battle::kBackSlot - slot));
    }

    using enum enumTargetType;
    // Skills aimed at the caster or at allies get no enemy side.
    if (isAnyOf(skill.getTargetType(), Self, OneAlly, AllAllies, NearbyAllies)) return diagram;
    const bool hitsAll = isAnyOf(skill.getTargetType(), AllEnemies, SharedAmongEnemies);
    // Half way along, or a slot's step after the back slot where a long first caption has pushed the slots on.
    const float aimFrom = std::max(kDiagramSize.width / 2, standX + kSlotStep * (battle::kBackSlot + 1));
    const float aimX = addCaption(*diagram, "text_aim", aimFrom);
    for (int slot = 0; slot < battle::kSlotCount; ++slot) {
        const bool isAimedAt = contains(skill.targetSlot, slot);
        const float x = aimX + kSlotStep * slot;
        addMark(*diagram, isAimedAt ? "zhanwei_xiao4.png" : "zhanwei_xiao3.png", x);
        // With targets 1 and 3, AllButFront joins both, while Neighbours joins neither, since
        // slots 0 and 2 are not aimed at. For slot 0 Neighbours asks after slot -1, which the
        // diagram does not have.
        const bool joined = joins == Joins::AllButFront ? slot > 0 : contains(skill.targetSlot, slot - 1);
        if (hitsAll && isAimedAt && joined) {
            addMark(*diagram, "zhanwei_xiao6.png", x - kSlotStep / 2);
        }
    }
    return diagram;
}

}  // namespace

SkillBox* SkillBox::create() {
    return make<SkillBox>();
}

void SkillBox::loadSkillInfo(SkillData* skill) {
    const skillConfigInfo* record = skill ? skill->getConfig() : nullptr;
    if (!record) return loadDoNothingInfo();
    // Set before any line is added, because getCustomNode draws from it and addEffectLine does
    // nothing without it.
    m_skill = skill;
    if (skill->isExchange()) return loadExchangeInfo();

    const int level = skill->getSkillLevel();
    clearInfo();
    addLine(level >= 1 ? kit::nameAndLevel(localName(*record), level) : localName(*record) + " " + words("not_learn"),
            colors::kWhite, kTitleSize);
    addSpace(0, 10);
    addLine(localText(record->description), colors::kWhite, kFontSize, false, false, Align::Left);
    addLine(kDiagramZone, kit::kTitleColor, kFontSize, true);
    for (const SkillLine& line : skill_text::describe(*skill)) addLine(line.text, line.color, kFontSize);
    layOut();
}

void SkillBox::loadExchangeInfo() {
    clearInfo();
    // The text comes from the record of kExchangeSkill, not from the skill passed in. Without that
    // record the box holds just the cooldown line.
    if (const skillConfigInfo* record = GameData::getSkillInfoFromMap(battle::kExchangeSkill)) {
        addHeading(localName(*record), localText(record->description), Align::Left);
    }
    addLine(words("no_cooldown"), skill_text::kCooldownBlue, kFontSize);
    layOut();
}

void SkillBox::loadDoNothingInfo() {
    clearInfo();
    addHeading(words("donothing_title"), words("donothing_detail"), Align::Center);
    layOut();
}

void SkillBox::addEffectLine(const std::vector<EffectItem>& effects, bool compare,
                             const std::vector<EffectItem>& next) {
    // Needs a skill stored by loadSkillInfo. The lines join whatever the box already holds:
    // clearing and laying out are left to the caller. Without compare, an empty list stands in for
    // the next effects.
    if (!m_skill) return;
    for (const SkillLine& line :
         skill_text::describeEffects(*m_skill, effects, compare ? next : std::vector<EffectItem>())) {
        const std::string text = line.increase.empty() ? line.text : line.text + " \t " + line.increase;
        addLine(text, line.color, kFontSize, false, line.marked);
    }
}

void SkillBox::addHeading(const std::string& title, const std::string& description, Align alignment) {
    addLine(title, colors::kWhite, kTitleSize);
    addLine(description, colors::kWhite, kFontSize, false, false, alignment);
}

void SkillBox::layOut() {
    caculateRect({kDiagramSize.width, 0});
    show();
}

Size SkillBox::getCustomZoneHeight(const std::string& zone) {
    return zone == kDiagramZone ? kDiagramSize : Size();
}

Node* SkillBox::getCustomNode(const std::string& zone) {
    return zone == kDiagramZone && m_skill ? makeDiagram(*m_skill, Joins::Neighbours) : nullptr;
}

// Hands back a node without a parent, which the caller has to add somewhere, or null without a
// skill.
Node* SkillBox::getLanchSlotUI(const SkillData* skill) {
    if (!skill) return nullptr;
    Node* diagram = makeDiagram(*skill, Joins::AllButFront);
    diagram->setAnchorPoint(anchor::kBottom);
    return diagram;
}

void SkillBox::onModalTouched() {
    // Has to run before the removal, which may release the last reference to the box.
    agentClosed();
    removeFromParent();
}
