/*
 * Turns small constant tables into the step lists that a TipController walks through. Each load
 * method hands its save key and rows to loadSequence, which looks up nodes and texts at once, so
 * the layout must already be built. Rows count from 1, and nextId refers to that count. A sequence
 * already seen builds no list.
 */
#include "castle/heroes/HeadListLayer.h"
#include "config/ConfigManager.h"
#include "config/TextUtil.h"
#include "tasks/TipController.h"
#include "ui/CastleUIManager.h"

using namespace engine;

struct TipController::Step {
    const char* target;  // names from the root downwards, joined by "/"; or kHeadList
    Vec2 offset;
    const char* textKey;
    int nextId;
    const char* aniName = "";
    const char* textSection = "tip";
};

namespace {

constexpr const char* kHeadList = nullptr;
// The head list's row in loadInstanceTips: the nextId of the row before it, and the index that
// reloadHeadlistTipNode writes to. If that row moves, this number must follow.
constexpr int kPickPartyStep = 3;

// Null while the castle UI has no head list; the step is then stored without a node of its own.
Node* headListTipNode() {
    const HeadListLayer* list = CastleUIManager::sharedInstance()->getHeadListLayer();
    return list ? list->getTipNode() : nullptr;
}

Node* findTarget(Node* root, const char* path) {
    // A null path means the head list and has to be caught before the path is split as text.
    if (path == kHeadList) return headListTipNode();
    Node* node = root;
    for (const std::string& name : text::split(path, "/")) {
        if (!node) break;
        Node* child = node->getChildByName(name);
        node = child ? child : node->require(name);
    }
    return node;
}

}  // namespace

void TipController::loadSequence(const std::string& key, Node* root, std::span<const Step> steps) {
    m_tipShowedKey = key;
    if (loadTipShowed(key)) return;
    m_curTip = {.nextId = 1};
    // Place 0 holds a blank entry for the time before the first step, so the first row gets id 1,
    // the same as its index. The blank entry's nextId of 1 leads to that row.
    m_tipList = {m_curTip};
    for (const Step& step : steps) {
        m_tipList.push_back({.id = static_cast<int>(m_tipList.size()),
                             .node = findTarget(root, step.target),
                             .offset = step.offset,
                             .text = ConfigManager::sharedInstance()->getTextInfo(step.textSection, step.textKey),
                             .nextId = step.nextId,
                             .aniName = step.aniName});
    }
}

void TipController::loadSkilltrainTips(Node* root) {
    const Step steps[] = {
        {kHeadList, {-0.2f, 0.3f}, "tip_skilltrain_01", 2},
        {"ui_panel/Sprite_3_2", {0.5f, -0.5f}, "tip_skilltrain_02", 3, "tipAnim_2"},
        {"upgrade_panel/Button_upgrade", {-0.5f, -0.5f}, "tip_skilltrain_03", kFinished, "tipAnim_2"},
    };
    loadSequence("is_skilltrain_tip_showed", root, steps);
}

void TipController::loadInnTips(Node* root) {
    const Step steps[] = {
        {kHeadList, {-0.2f, 1}, "tip_inn_01", 2},
        {"ui_panel/Node_1", {0.2f, 0.5f}, "tip_inn_02", kFinished},
    };
    loadSequence("is_inn_tip_showed", root, steps);
}

void TipController::loadHospitalTips(Node* root) {
    const Step steps[] = {
        {kHeadList, {-0.2f, 0.3f}, "tip_hospital_01", 2, "tipAnim_4"},
        {"cure_detail_panel/charalist", {0.2f, -0.6f}, "tip_hospital_02", 3},
        {"cure_detail_panel/LC_Button_gougou", {0.5f, 0}, "tip_hospital_03", kFinished, "tipAnim_1"},
    };
    loadSequence("is_hospital_tip_showed", root, steps);
}

void TipController::loadGraveyardTips(Node* root) {
    const Step steps[] = {
        {"ui_panel/ListView_2", {-0.45f, 0.4f}, "tip_graveyard_01", 2},
        {"ui_panel/Panel_1/Button_2_0_0", {-0.3f, 0.5f}, "tip_graveyard_02", kFinished},
    };
    loadSequence("is_graveyard_tip_showed", root, steps);
}

void TipController::loadInstanceTips(Node* root) {
    const Step steps[] = {
        {"shiyans", {0.3f, 0}, "tip_instance_01", 2, "tipAnim_1"},
        {"level_list_panel", {-0.3f, -0.4f}, "tip_instance_02", kPickPartyStep},
        {kHeadList, {0.1f, -0.5f}, "tip_instance_03", 4},
        {"Button_start", {0.1f, 0.4f}, "tip_instance_04", kFinished},
    };
    loadSequence("is_instance_tip_showed", root, steps);
}

void TipController::loadGameIntroduceTips(Node* root) {
    const Step steps[] = {{"tip_startgame", {0.2f, 0.6f}, "tip_startGame_01", kFinished, "tipAnim_2"}};
    loadSequence("is_gameintro_tip_showed", root, steps);
}

// The first row has no successor, so reports end there; the second, at the same node with another
// text, is reached only by a jump to 2.
void TipController::loadTutorialTips(Node* root) {
    const Step steps[] = {
        {"taopao", {1, -0.5f}, "tip_tutorial_01", kNoSuccessor},
        {"taopao", {1, -0.8f}, "click_to_leave", kFinished, "", "msgInfo"},
    };
    loadSequence("is_tutorial_tip_showed", root, steps);
}

void TipController::reloadHeadlistTipNode() {
    // The size test passes over a list left empty because its sequence was seen. Call this only
    // for the dungeon's sequence: in another with three steps, index 3 is a different target, such
    // as the hospital's button.
    if (std::ssize(m_tipList) > kPickPartyStep) m_tipList[kPickPartyStep].node = headListTipNode();
}
