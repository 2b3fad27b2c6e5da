#pragma once

#include <string>

#include "engine/Engine.h"

class BaseDialog;

// The controls that the help overlay explains. The three named "control" also stand for their whole screen.
enum class enumTutoPlace : int {
    TUTO_MAP_CONTROL = 2,
    TUTO_MAP_GIVEUP = 3,
    TUTO_MAP_TASK = 4,
    TUTO_BATTLE_CONTROL = 5,
    TUTO_CASTLE_CONTROL = 7,
    TUTO_CASTLE_RES = 8,
    TUTO_CASTLE_START = 9,
    TUTO_CASTLE_TREASURE = 10,
    TUTO_CASTLE_TASK = 11,
    TUTO_CASTLE_HERO = 12,
    TUTO_CASTLE_BAG = 13,
    TUTO_CASTLE_SETTING = 14,
    TUTO_CASTLE_HELP = 15,
};

// The help overlay: dims a screen, cuts out its controls and lays an explaining picture over each.
class TutorialNode : public engine::Layer {
public:
    static TutorialNode* create(enumTutoPlace place);
    bool init(enumTutoPlace place);
    void onCloseClicked() { removeFromParent(); }

    static std::string getTutoTexture(enumTutoPlace place);
    // The shape of the hole in the dimming.
    static std::string getTutoBGTexture(enumTutoPlace place);

private:
    void createClipper();
    void explainMap();
    void explainCastle();
    void explainPanel(enumTutoPlace place, const BaseDialog* panel);
    void addTutorialSprite(enumTutoPlace place, engine::Vec2 position, engine::Vec2 anchor, float scale);
    void addCloseButton();

    engine::Node* m_stencil = nullptr;
};
