#pragma once

#include <string>

#include "engine/Engine.h"

// A scrolling list of battle messages, newest first. So far it only takes test lines, and no screen opens it.
class FightMsgNode : public engine::Layer {
public:
    static FightMsgNode* create();
    bool init(const std::string& layout);
    // Opens one on the main scene, unless it has one already.
    static void showFightMsgNode();

    void setUIPos(engine::Vec2 worldPoint, engine::Vec2 anchor, float scale);
    void hideDialog() { removeFromParent(); }
    void addItemToListView();
    // Breaks the message into lines of the list's width and sizes it to them.
    void formatTextString(engine::Text& message) const;

private:
    void addEvents();

    engine::Node* m_root = nullptr;
    engine::ListView* m_list = nullptr;
};
