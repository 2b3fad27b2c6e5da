/*
 * Puts words and numbers over fighters, with wording and colours taken from the art-font rows. A
 * label is styled through getArtColor, built by showArtFont, and then either queued on its fighter
 * by queueOverFighter or, on the map, sent up at once by riseOnMap. On the map words hang on the
 * fighter's parent and numbers on the main scene, so a search for labels still rising has to look
 * at both. prepareLabels builds the same kinds of label ahead of time, so its sizes and texts must
 * follow those of the show methods.
 */
#include <cmath>
#include <vector>

#include "battle/BattleServices.h"
#include "battle/flow/RoundBattleScene.h"
#include "battle/skill/SkillData.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/BattleArt.h"
#include "battle/view/BattleUIManager.h"
#include "battle/view/DamageLabel.h"
#include "battle/view/RoundBattleDialog.h"
#include "config/GameData.h"
#include "config/TextUtil.h"
#include "dungeon/map/MapManager.h"
#include "dungeon/scene/ScrollFloorLayer.h"
#include "dungeon/scene/ScrollMapScene.h"
#include "model/CharactorData.h"
#include "model/HeroData.h"
#include "player/PlayerManager.h"
#include "ui/UiKit.h"

using namespace engine;
using battle::control;

namespace {

// Measured in the space of the fighter's parent, except on the close-up stage, where
// queueOverFighter uses it as a height in the main scene.
constexpr float kLabelY = 500;
// clearRisingWordsFrom in BattleUIManager.cpp reckons with the same 200 as kLabelReach, so a
// change here belongs there too.
constexpr float kLabelRise = 200;
constexpr int kWordSize = 40;
constexpr int kNumberSize = 60;
constexpr int kCriticalHealSize = 90;
constexpr int kMapLabelZOrder = 999;  // over everything beside the fighter

// In a battle a fighter's labels wait their turn; on the map each rises by itself.
bool labelsAreQueued() {
    return control().isInBattle() || battle::isStandalone();
}

// Adds the world box of each rising label that is a direct child of the host; deeper nodes are not
// searched. A null host adds nothing, which lets callers pass a scene or parent that may be
// absent, and a label without a drawn box is passed over.
void collectRising(const Node* host, std::vector<Rect>& boxes) {
    if (!host) return;
    for (const Node* child : host->getChildren()) {
        if (child->getName() != BattleUIManager::kRisingLabelName) continue;
        if (const std::optional<Rect> box = DamageLabel::drawnBoxOf(*child)) boxes.push_back(*box);
    }
}

// The words and figures of a close party can start at one moment, such as every hero's level-up and heal after a
// fight: each keeps its fighter's x and stands under those that rise already, so that all of them read at once. The
// fighter's words and its numbers rise on different hosts, and keep clear of each other too.
void riseOnMap(Node& host, Node* label, Vec2 position, int zOrder, const Node* otherHost) {
    // The boxes are gathered before the new label gets its name and its parent, or it would find
    // itself among them and be placed under itself.
    std::vector<Rect> risen;
    collectRising(&host, risen);
    // When both hosts are the same node, a second pass would list every box twice.
    if (otherHost != &host) collectRising(otherHost, risen);
    label->setPosition(position);
    label->setName(BattleUIManager::kRisingLabelName);
    host.addChild(label, zOrder);
    DamageLabel::launchUnder(label, static_cast<float>(battle::timeScale()), kLabelRise, risen,
                             battle::presentation().topFurniture());
}

// The offsets are those of the centres of the two nodes, so both are expected to be anchored at
// their middle. The container gets no content size here; its origin is the centre of the pair.
Node* sideBySide(Node* left, Node* right) {
    const auto [labelX, iconX] = pairOffsets(left->getContentSize().width, right->getContentSize().width);
    left->setPosition(labelX, 0);
    right->setPosition(iconX, 0);
    Node* pair = Node::create();
    pair->addChild(left);
    pair->addChild(right);
    return pair;
}

// Gives the art-font key for a number. The switch has no default case, so a new kind needs its own
// line here, and also a place in the list in prepareLabels.
const char* numberStyleOf(EDamageType kind) {
    switch (kind) {
        case EDamageType::Damage: return art_font::kDamage;
        case EDamageType::CriticalDamage: return art_font::kCriticalDamage;
        case EDamageType::Absorbed: return art_font::kAbsorbed;
        case EDamageType::Heal: return art_font::kHeal;
        case EDamageType::CriticalHeal: return art_font::kCriticalHeal;
        case EDamageType::ReducedHeal: return art_font::kReducedHeal;
        case EDamageType::ArtFont: break;
    }
    return "";
}

}  // namespace

// `apart` is how far the seam between the two lies from the centre, and the wider one reaches
// across the centre. A word of 100 and an icon of 40 give half 70 and apart 30: the word stands at
// -20 and covers -70 to 30, the icon stands at 50 and covers 30 to 70. With the widths swapped
// they stand at -50 and 20.
PairOffsets pairOffsets(float labelWidth, float iconWidth) {
    const int half = static_cast<int>(labelWidth + iconWidth) / 2;
    const float apart = std::trunc(std::abs(iconWidth - static_cast<float>(half)));
    if (labelWidth >= iconWidth) return {-std::abs(apart - labelWidth / 2), apart + iconWidth / 2};
    return {-(apart + labelWidth / 2), std::abs(apart - iconWidth / 2)};
}

// Searches the rows one by one and takes the first whose InsteadIcon equals the key; the row's id
// plays no part. The texts are localized anew on each call.
ArtFontStyle BattleUIManager::getArtColor(const std::string& key) const {
    for (const auto& [id, row] : GameData::getArtFontInfoFromMap()) {
        if (row.InsteadIcon != key) continue;
        return {.text = battle::localized(row.local_desc),
                .prefix = battle::localized(row.prefix_desc),
                .icon = row.suffix_icon,
                .color = {row.fill[0], row.fill[1], row.fill[2]},
                .outline = {row.outline[0], row.outline[1], row.outline[2], row.outline[3]}};
    }
    // An unknown key yields empty texts and the green defaults of ArtFontStyle, so callers that
    // need a word must test `text`.
    return {};
}

Label* BattleUIManager::showArtFont(const std::string& text, Color color, Color outline, int size) const {
    constexpr float kOutline = 2;
    constexpr float kKerning = -5;  // the art-font words are set tight, at every size
    // A size of zero or less means the size of an ordinary word. The label comes back without a
    // parent, and the caller places it.
    Label* label = kit::label(text, size > 0 ? size : kWordSize);
    label->setTextColor(color);
    label->enableOutline(outline, kOutline);
    label->setKerning(kKerning);
    return label;
}

// The labels made here are never put on the screen. Glyphs depend on size and outline, so each
// label is built by the same helper and with the same constants as the one shown later.
void BattleUIManager::prepareLabels() const {
    constexpr char kDigits[] = "0123456789";
    for (const auto& [id, row] : GameData::getArtFontInfoFromMap()) {
        const ArtFontStyle style = getArtColor(row.InsteadIcon);
        if (!style.text.empty()) showArtFont(style.text, style.color, style.outline, kWordSize)->prepareGlyphs();
    }
    for (const EDamageType kind : {EDamageType::Damage, EDamageType::CriticalDamage, EDamageType::Absorbed,
                                   EDamageType::Heal, EDamageType::CriticalHeal, EDamageType::ReducedHeal}) {
        const ArtFontStyle style = getArtColor(numberStyleOf(kind));
        // All ten digits stand in for any value, and the prefix and its space are joined on as in
        // showDamageLabel.
        const std::string text = (style.prefix.empty() ? "" : style.prefix + " ") + kDigits;
        showArtFont(text, style.color, style.outline,
                    kind == EDamageType::CriticalHeal ? kCriticalHealSize : kNumberSize)
            ->prepareGlyphs();
    }

    // Uses skillNameLabel, which also makes the words of showSkillName's banner, so both agree on
    // font size. An id without a row is skipped.
    const auto prepareSkillName = [](int skillId) {
        if (const skillConfigInfo* row = GameData::getSkillInfoFromMap(skillId))
            skillNameLabel(battle::localized(row->local_name, row->name))->prepareGlyphs();
    };
    std::vector<std::string> names;
    for (const HeroData* hero : PlayerManager::sharedInstance()->getSelectedHeroList()) {
        names.push_back(hero->getName());
        for (const SkillData* skill : hero->getSkills()) prepareSkillName(skill->getSkillId());
    }
    // The dungeon's monsters, named as the panel names them, and the skills that they call out.
    for (const int unitId : MapManager::getInstance()->getMonsterUnitIds()) {
        const actorConfigInfo* unit = GameData::getActorInfoFromMap(unitId);
        if (!unit) continue;
        names.push_back(battle::nameWithKind(battle::localized(unit->local_name, unit->name), unit->type));
        for (const int skillId : text::splitInts(unit->skill)) prepareSkillName(skillId);
    }
    RoundBattleDialog::prepareGlyphs(names);
}

// Leaves the order and timing to the fighter's own queue. A fighter that has no parent gets no
// label, since its position would mean nothing.
void BattleUIManager::queueOverFighter(RoundActor& actor, Node* label) const {
    if (!actor.getParent()) return;
    // The close-up stage is zoomed, and its labels are not.
    const bool onStage = control().getIsInCloseUp() && m_mainScene;
    // On the stage the fighter's x is taken through world space into the scene's; elsewhere its
    // own x already fits.
    label->setPosition(onStage ? m_mainScene->convertToNodeSpace(actor.getWorldPosition()).x : actor.getPositionX(),
                       kLabelY);
    actor.addInfoLabel(label);
}

// The test for a parent also protects the map branch below, which dereferences it as the host.
void BattleUIManager::showEffectLabel(RoundActor* actor, const std::string& key) {
    if (actor->getIsDead() || !actor->getParent()) return;

    const ArtFontStyle style = getArtColor(key);
    Node* label = showArtFont(style.text, style.color, style.outline, kWordSize);
    // From here `label` may be the container of word and icon, so both are placed and moved as
    // one.
    if (!text::isNone(style.icon)) label = sideBySide(label, Sprite::createOrPlaceholder(style.icon));

    if (labelsAreQueued()) {
        queueOverFighter(*actor, label);
    } else {
        // The word is a sibling of the fighter, so the fighter's own x can be used without
        // conversion. The main scene is passed as the other host because the numbers rise there.
        riseOnMap(*actor->getParent(), label, {actor->getPositionX(), kLabelY}, kMapLabelZOrder, m_mainScene);
    }
}

void BattleUIManager::showPassiveCharaLabel(RoundActor* actor, const std::string& key, EOutlineColor color) {
    // Outside a battle a trait's word is let through only while one is starting; it then joins the
    // fighter's queue and never rises by itself.
    if (!labelsAreQueued() && control().getPlayerAction() != PlayerAction::BattleStart) return;

    ArtFontStyle style = getArtColor(key);
    // Any other colour leaves the row's own fill and outline in place.
    if (color == EOutlineColor::Green) {
        style.color = {183, 255, 0};
        style.outline = {61, 72, 39};
    } else if (color == EOutlineColor::Orange) {
        style.color = {225, 120, 0};
        style.outline = {92, 32, 0};
    }
    // The key is the trait's name in the player's language, so it can stand in for a missing row.
    queueOverFighter(*actor, showArtFont(style.text.empty() ? key : style.text, style.color, style.outline, kWordSize));
}

void BattleUIManager::showDamageLabel(RoundActor* actor, int value, EDamageType kind) {
    // During a battle a dead fighter still gets its number, so the blow that felled it can be
    // read; on the map the dead get none.
    if (actor->getIsDead() && !control().isInBattle()) return;

    const ArtFontStyle style = getArtColor(numberStyleOf(kind));
    const std::string text = (style.prefix.empty() ? "" : style.prefix + " ") + std::to_string(value);
    Label* label = showArtFont(text, style.color, style.outline,
                               kind == EDamageType::CriticalHeal ? kCriticalHealSize : kNumberSize);

    const bool critical = kind == EDamageType::CriticalDamage || kind == EDamageType::CriticalHeal;
    // The number starts enlarged and shrinks to its true size: from 1.5 times in 0.2 seconds, or
    // from twice in 0.3 for a critical one.
    ActionCreator::runShrinkAction(label, critical ? 0.3f : 0.2f, critical ? 2 : 1.5f, 1);

    if (labelsAreQueued()) {
        queueOverFighter(*actor, label);
    } else if (m_mainScene && actor->getParent()) {
        // The number hangs on the main scene and not beside the fighter, so its place is first
        // converted from the space of the fighter's parent. That parent is the other host here,
        // the reverse of showEffectLabel.
        riseOnMap(*m_mainScene, label, actor->getParent()->convertToWorldSpace({actor->getPositionX(), kLabelY}),
                  zorder::kTopmost, actor->getParent());
    }
}

// The screen's own panels, the buttons of the upper half of the window, and the line of a skill's banner across the
// whole window while one is up, since it slides along it.
std::vector<Rect> BattleUIManager::topFurniture() const {
    if (!m_mainScene) return {};
    std::vector<Rect> boxes = m_mainScene->topFurniture();
    for (const Rect& button : shownButtons()) {
        // The middle of the button decides: in a window 1000 high, one from 450 to 570 counts, as
        // its middle is at 510.
        if (button.midY() > winSize().height / 2) boxes.push_back(button);
    }
    for (const Rect& line : skillNameLines()) boxes.push_back(line);
    return boxes;
}

// Looks at the main scene for numbers and at the parent of the party's first fighter for words.
// Outside a dungeon, or with no such fighter, the scene alone is searched. The experience line has
// a name of its own and so is not counted.
bool BattleUIManager::isRisingOverParty() const {
    std::vector<Rect> rising;
    collectRising(m_mainScene, rising);
    const auto* dungeon = dynamic_cast<ScrollMapScene*>(m_mainScene);
    if (const RoundActor* leader = dungeon ? dungeon->getFirstOne(false) : nullptr)
        collectRising(leader->getParent(), rising);
    return !rising.empty();
}

void BattleUIManager::showExpInfo(int amount, Vec2 position) {
    constexpr float kSeconds = 4;
    if (amount <= 0 || !m_mainScene) return;

    const auto* dungeon = dynamic_cast<ScrollMapScene*>(m_mainScene);
    if (position == Vec2() && dungeon && dungeon->getCurrentFloorLayer()) {
        position = dungeon->getCurrentFloorLayer()->convertToWorldSpace(dungeon->getTeamLocation());
        // Lifts the line by the height of the first fighter, so that it starts above the party's
        // heads.
        if (const RoundActor* leader = dungeon->getFirstOne(false)) position.y += leader->getBoundingBox().size.height;
    }

    const std::string text = kit::mapText("gain_exp") + kit::grouped(amount);
    Label* label = kit::label(text, 32, colors::kGreen);
    label->setPosition(position);
    // The level-ups that this experience brought rise over the party first, and far faster than this line, which
    // would stand in their way: it comes up once they are gone.
    const float wait = isRisingOverParty() ? static_cast<float>(battle::timeScale()) : 0;
    // Hidden during the wait, the label is already a child of the scene under its name; act::show
    // brings it out afterwards.
    label->setVisible(wait == 0);
    label->runAction(act::sequence(act::delay(wait), act::show(),
                                   act::spawn(act::moveBy(kSeconds, {0, 100}), act::fadeOut(kSeconds)),
                                   act::removeSelf()));
    m_mainScene->addChild(label, zorder::kMessage, kExperienceLabelName);
}

// Without a row for the trait neither the banner nor the spoken line is queued.
void BattleUIManager::showCharactorInfo(RoundActor* actor, const CharactorData* fired) {
    constexpr float kSeconds = 2;
    const charactorInfo* row = GameData::getCharactorInfoFromMap(fired->getCharId());
    if (!row) return;

    control().pushTimeTask(enumActionType::Banner, 0, kSeconds, actor)->param = engine::formatText(
        kit::uiText("traitEffect"), kit::msgText("peculiarity") + fired->getNameStr(), battle::localized(row->info));
    // The line is pushed with twice the time scale where the banner has 0, to come after it: at a
    // scale of 2 that makes 4.
    control()
        .pushTimeTask(enumActionType::Talk, kSeconds * static_cast<float>(battle::timeScale()), kSeconds, actor)
        ->param = battle::localized(row->word);
}
