#pragma once

#include <string>

#include "ui/DynamicExpandBox.h"
#include "ui/MsgInfo.h"

// A toast, drawn from toast markup; or, through directShow(), a plain notice.
class MsgInfoBox : public DynamicExpandBox {
public:
    static constexpr char kToastFrame[] = "diaoldb.png";

    // The size's width is where a plain notice wraps.
    static MsgInfoBox* create(const std::string& title, const std::string& text, engine::Size size = {},
                              const std::string& frame = kToastFrame);
    bool init(MsgInfo message, engine::Size size, const std::string& frame);

    const MsgInfo& getMessage() const { return m_message; }
    bool isSameMsg(const std::string& title, const std::string& text) const;

    // How far a toast rises from its launch point as it comes in.
    static constexpr float kRise = 100;

    // Lays the toast out, once, so that it can be measured before it comes in.
    void prepare();
    // The toast queue drives these two.
    void moveIn(engine::Vec2 from);
    void moveOut(engine::Vec2 from);
    // Rises, waits and removes itself, without the queue.
    void lanchAtPos(engine::Vec2 from);
    // Lays the message out as plain wrapped lines; the caller places the box.
    void directShow();
    // The same for one green line about something newly unlocked.
    void addUnLockMsgAndShow(const std::string& text);
    // Null for a message with nothing to show.
    static engine::RichText* getRichText(const std::string& message);

    engine::Vec2 getlanchPos() const { return m_lanchPos; }
    void setlanchPos(engine::Vec2 point) { m_lanchPos = point; }
    float getboxDelayTime() const { return m_boxDelayTime; }
    void setboxDelayTime(float seconds) { m_boxDelayTime = seconds; }
    bool getisMovingIn() const { return m_isMovingIn; }
    bool getisMoveIn() const { return m_isMoveIn; }
    bool getisMovingOut() const { return m_isMovingOut; }
    bool getisMoveOut() const { return m_isMoveOut; }

protected:
    engine::Size getCustomZoneHeight(const std::string& zone) override;
    engine::Node* getCustomNode(const std::string& zone) override;

private:
    void queueMessage(bool asMarkup);
    void layOut(float wrapWidth);

    MsgInfo m_message;
    engine::Vec2 m_lanchPos;
    float m_boxDelayTime = 0;
    bool m_isPrepared = false;
    bool m_isMovingIn = false;
    bool m_isMoveIn = false;
    bool m_isMovingOut = false;
    bool m_isMoveOut = false;
};
