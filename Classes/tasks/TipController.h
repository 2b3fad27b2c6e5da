#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Engine.h"

// One step of a hint sequence. Its id is its place in the sequence.
struct TipData {
    int id = 0;
    engine::RefPtr<engine::Node> node{};
    engine::Vec2 offset{};  // from the node's position, in fractions of its size
    std::string text{};
    int nextId = 0;
    std::string aniName{};  // empty: by the pointer's place on the screen
};

// A screen's one-time sequence of pointing hands. The screen reports freely what the player does; only a report that
// names the next step moves the sequence on. All controllers of a scene share one pointer.
class TipController : public engine::Object {
public:
    // Reported after the last step, it ends the sequence for good.
    static constexpr int kFinished = -1;
    // As a step's successor: only a jump leaves this step.
    static constexpr int kNoSuccessor = -2;

    static TipController* create();
    ~TipController() override;
    bool init();

    // --- The sequences (TipControllerSequences.cpp). `root` is the owner's layout, or for the last two the owner. ---
    void loadSkilltrainTips(engine::Node* root);
    void loadInnTips(engine::Node* root);
    void loadHospitalTips(engine::Node* root);
    void loadGraveyardTips(engine::Node* root);
    void loadInstanceTips(engine::Node* root);
    void loadGameIntroduceTips(engine::Node* root);
    void loadTutorialTips(engine::Node* root);
    // For the dungeon selection, whose head list is rebuilt after its sequence.
    void reloadHeadlistTipNode();

    // --- Reports. `target` takes the place of the step's own node. ---
    void showNextTip(int id, engine::Node* target = nullptr);
    // Points to where the head list will rest, while it is still sliding in.
    void showNextTipOnHeadList(int id, engine::Node* target = nullptr);
    // Allows for a panel that has `slide` yet to travel.
    void showNextTipOnShowAnimationDialog(int id, engine::Vec2 slide, engine::Node* target = nullptr);

    // --- Jumps ---
    void showSpecificTip(int id);
    void showSpecificTipOnShowAnimationDialog(int id, engine::Vec2 slide);

    // --- The pointer ---
    static void showTipAni(engine::Vec2 worldPoint, const std::string& text, std::string aniName);
    static void hideTipAni();
    static void hideTip() { hideTipAni(); }
    static void setTipVisible(bool visible);
    static bool isTipAniVisible();
    /// The world box of the words and their speech box while the pointer shows, else nothing.
    static std::optional<engine::Rect> shownSpeechBox();
    static engine::Vec2 getNodeWroldpt(const engine::Node* node, engine::Vec2 offset);

    // --- Whether the sequence has been seen through ---
    bool loadTipShowed(const std::string& key);
    bool isTipShowed() const { return m_tipShowed; }
    void saveTipShowed(bool showed);

private:
    struct Step;
    void loadSequence(const std::string& key, engine::Node* root, std::span<const Step> steps);
    // The node to point at when the report leads to a step, else null.
    engine::Node* advanceTo(int id, engine::Node* target);
    void jumpTo(int id);

    std::vector<TipData> m_tipList;
    TipData m_curTip;
    bool m_tipShowed = false;
    std::string m_tipShowedKey;
};
