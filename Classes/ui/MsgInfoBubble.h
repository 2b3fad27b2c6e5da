#pragma once

#include <string>

#include "ui/DynamicExpandBox.h"
#include "ui/MsgInfo.h"
#include "ui/UiTypes.h"

// A speech bubble that pops open beside a point and shrinks away after three seconds.
class MsgInfoBubble : public DynamicExpandBox {
public:
    // The lines wrap at the size's width.
    static MsgInfoBubble* create(const std::string& title, const std::string& text, engine::Size size);
    bool init(MsgInfo message, engine::Size size);

    // With a life of 0 the bubble stays in its parent, shrunk to nothing, until someone removes it.
    void lanchAtPos(engine::Vec2 point, EnumOritation side, float life);
    void caculateRect(engine::Size wrap) override;

    engine::Node* getOwner() const { return m_owner; }
    void setOwner(engine::Node* owner) { m_owner = owner; }

private:
    engine::Vec2 keptInWindow(engine::Vec2 point) const;
    MsgInfo m_message;
    engine::Node* m_owner = nullptr;
};
